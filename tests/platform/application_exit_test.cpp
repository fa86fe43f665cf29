// The end of the class library: the application frees the forms it owns while it is still
// whole (its window answers, its hooks are heard and can be taken out), and the alive token
// of a component turns false when its freeing begins and stays readable afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/component.h"
#include "gui/forms/forms.h"
#include "gui_test_support.h"

namespace qv {
namespace {

constexpr UINT kProbe = WM_APP + 0x31;

// What a component saw of the application while it was freed.
struct ExitSeen {
  bool AppWindow = false;  // the application's window still existed
  int Probes = 0;          // the hook heard a message sent to that window
  bool Unhooked = false;   // the hook could be taken out (and no longer hears anything)
  bool MainFormKnown = false;
};
std::vector<ExitSeen> g_seen;

// Hooks the application's window as a skin manager does, and takes the hook out when it
// is freed.
class THookingComponent : public TComponent {
 public:
  THookingComponent(TComponent* AOwner, HWND AppWnd) : TComponent(AOwner), appWnd_(AppWnd) {
    Application->HookMainWindow(TMessageHook(this, &THookingComponent::Hook));
  }
  ~THookingComponent() override {
    ExitSeen s;
    s.AppWindow = IsWindow(appWnd_) != FALSE;
    const WPARAM me = reinterpret_cast<WPARAM>(this);
    if (s.AppWindow) SendMessageA(appWnd_, kProbe, me, 0);
    s.Probes = probes_;
    Application->UnhookMainWindow(TMessageHook(this, &THookingComponent::Hook));
    if (s.AppWindow) SendMessageA(appWnd_, kProbe, me, 0);
    s.Unhooked = s.AppWindow && probes_ == s.Probes;
    s.MainFormKnown = Application->MainForm() != nullptr;
    g_seen.push_back(s);
  }
  bool Hook(TMessage& m) {
    if (m.Msg == kProbe && m.WParam == reinterpret_cast<WPARAM>(this)) ++probes_;
    return false;
  }

 private:
  HWND appWnd_;
  int probes_ = 0;
};

class ApplicationExitTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeClassLibrary(); }
  void TearDown() override { InitializeClassLibrary(); }  // a new application for the next case
};

TEST_F(ApplicationExitTest, FormsOwnedByTheApplicationGoWhileItIsWhole) {
  g_seen.clear();
  const HWND appWnd = Application->Handle();
  TForm* main = nullptr;
  TForm* other = nullptr;
  Application->CreateForm(main);
  Application->CreateForm(other);
  ASSERT_EQ(Application->MainForm(), main);
  // One on the main form, one on another form, one owned by the application itself.
  new THookingComponent(main, appWnd);
  new THookingComponent(other, appWnd);
  new THookingComponent(Application, appWnd);
  main->Show();
  other->Show();
  qv_test::PumpPending();

  FinalizeClassLibrary();
  EXPECT_EQ(Application, nullptr);
  EXPECT_FALSE(IsWindow(appWnd));
  ASSERT_EQ(g_seen.size(), 3u);
  for (size_t i = 0; i < g_seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(g_seen[i].AppWindow);
    EXPECT_EQ(g_seen[i].Probes, 1);
    EXPECT_TRUE(g_seen[i].Unhooked);
  }
  // The main form is forgotten when it goes, not before: the components freed before it
  // (the application's own, the other form's) still find it.
  EXPECT_TRUE(g_seen[0].MainFormKnown);
}

TEST(ComponentAliveToken, TurnsFalseWhenTheFreeingBeginsAndOutlivesTheComponent) {
  // Freed by itself, and freed with its owner.
  auto* owner = new TComponent(nullptr);
  auto* owned = new TComponent(owner);
  auto* alone = new TComponent(nullptr);
  const auto ownerAlive = owner->AliveToken();
  const auto ownedAlive = owned->AliveToken();
  const auto aloneAlive = alone->AliveToken();
  EXPECT_EQ(owner->AliveToken(), ownerAlive) << "one token per component";
  EXPECT_TRUE(*ownerAlive && *ownedAlive && *aloneAlive);
  Free(alone);
  EXPECT_FALSE(*aloneAlive);
  EXPECT_TRUE(*ownerAlive);
  Free(owner);
  EXPECT_FALSE(*ownerAlive);
  EXPECT_FALSE(*ownedAlive);
}

}  // namespace
}  // namespace qv
