// An MDI child made by the MDI client and activated while it is being shown has its parent's
// frame and MDI client painted again (its items and buttons join the parent's line); an
// activation at any other time leaves the parent alone.
#include <gtest/gtest.h>

#include "adapter_fixture.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"

namespace qv::skin::test {
namespace {

// Activates the child from inside its own showing (the moment the window becomes visible),
// and counts the frame paints its parent's MDI client gets meanwhile.
struct TShowingWatch {
  HWND Child = nullptr, Client = nullptr;
  bool Activated = false;
  bool MarkSeen = false;
  TCustomForm* Form = nullptr;
  bool Counting = false;
  int ClientPaints = 0;
};
TShowingWatch g_watch;

LRESULT CALLBACK WatchShowing(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_watch.Child && m->message == WM_WINDOWPOSCHANGED && !g_watch.Activated) {
    const auto* wp = reinterpret_cast<const WINDOWPOS*>(m->lParam);
    if (wp && (wp->flags & SWP_SHOWWINDOW)) {
      g_watch.Activated = true;
      g_watch.MarkSeen = (g_watch.Form->FormState() & fsShowing) && (g_watch.Form->FormState() & fsCreatedMDIChild);
      g_watch.Counting = true;
      SendMessageW(g_watch.Child, WM_NCACTIVATE, 1, 0);
      g_watch.Counting = false;
    }
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

LRESULT CALLBACK CountClientPaints(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_watch.Client && m->message == WM_NCPAINT && g_watch.Counting)
    ++g_watch.ClientPaints;
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

class MDIChildShowingTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    g_watch = TShowingWatch{};
  }
  void TearDown() override {
    if (child) Free(child);
    if (parent) Free(parent);
    SkinnedForms().clear();
    ActiveChildProvider() = nullptr;
    ChildCreatedMaximized = false;
    g_watch = TShowingWatch{};
    AdapterTest::TearDown();
  }
  TForm* parent = nullptr;
  TForm* child = nullptr;
};

TEST_F(MDIChildShowingTest, AChildActivatedWhileItIsShownPaintsItsParentsFrameAgain) {
  parent = Create<TForm>(Application);
  parent->SetFormStyle(fsMDIForm);
  parent->SetBounds(40, 40, 500, 400);
  parent->HandleNeeded();
  ASSERT_TRUE(parent->ClientHandle());
  TsSkinProvider* provider = Create<TsSkinProvider>(parent);
  parent->Show();
  Pump(50);
  ASSERT_EQ(MDIParentProvider(), provider);
  ASSERT_TRUE(provider->MDIForm());

  child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(10, 10, 200, 150);
  Create<TsSkinProvider>(child);
  child->HandleNeeded();
  ASSERT_TRUE(child->FormState() & fsCreatedMDIChild);
  // The MDI client may show a new child at once; the form shows it itself below.
  ShowWindow(child->Handle(), SW_HIDE);
  Pump(20);
  g_watch.Child = child->Handle();
  g_watch.Client = parent->ClientHandle();
  g_watch.Form = child;
  HHOOK show = SetWindowsHookExW(WH_CALLWNDPROCRET, &WatchShowing, nullptr, GetCurrentThreadId());
  HHOOK paints = SetWindowsHookExW(WH_CALLWNDPROC, &CountClientPaints, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(show && paints);
  // Only the paints while the activation inside the showing is answered are counted.
  child->Show();
  UnhookWindowsHookEx(show);
  const int duringShow = g_watch.ClientPaints;
  ASSERT_TRUE(g_watch.Activated);
  EXPECT_TRUE(g_watch.MarkSeen);
  EXPECT_GT(duringShow, 0) << "the parent's MDI client was painted again";
  Pump(20);

  // Activated later (no longer being shown): the parent is left alone.
  g_watch.ClientPaints = 0;
  g_watch.Counting = true;
  SendMessageW(child->Handle(), WM_NCACTIVATE, 1, 0);
  g_watch.Counting = false;
  UnhookWindowsHookEx(paints);
  EXPECT_EQ(g_watch.ClientPaints, 0);
}

}  // namespace
}  // namespace qv::skin::test
