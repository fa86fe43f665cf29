// The window commands a click on a skinned caption button sends: the main form's minimise
// runs without the hide effect (the minimise is no hide), another form's with it as it is;
// the help button asks for context help and gives its hover up.
#include <gtest/gtest.h>

#include <vector>

#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

LPARAM Pack(POINT p) { return MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)); }

// Records the system commands it gets and the provider's hide-effect flag at that moment;
// context help is answered here (the system's help mode is not started).
class TCommandRecordingForm : public TForm {
 public:
  using TForm::TForm;
  struct Command {
    WPARAM Code;
    bool InHideEffect;
  };
  std::vector<Command> commands;
  TsSkinProvider* provider = nullptr;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_SYSCOMMAND) {
      commands.push_back({m.WParam & 0xFFF0, provider && Internals(provider).InHideEffect()});
      if ((m.WParam & 0xFFF0) == SC_CONTEXTHELP) return;
    }
    TForm::Dispatch(m);
  }
};

class CaptionButtonCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    InitializeClassLibrary();
    InitSkinEngine();
    // An application of its own, whose main form the test makes.
    saved_ = Application;
    app_ = new TApplication(nullptr);
    Application = app_;
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    Free(manager);
    Application = saved_;
    Free(app_);  // and its forms
    SetControlExceptionHandler([](TObject* Sender, const std::exception& E) {
      if (Application) Application->HandleException(Sender, E);
    });
    SkinnedForms().clear();
    qv_test::PumpMessages();
  }
  // A shown form with a provider; the first one made is the main form.
  TCommandRecordingForm* MakeForm(uint32_t Icons, int Left) {
    TCommandRecordingForm* f = nullptr;
    Application->CreateForm(f);
    f->SetBorderStyle(bsSizeable);
    f->SetBorderIcons(Icons);
    f->SetBounds(Left, 150, 300, 200);
    f->provider = Create<TsSkinProvider>(f);
    f->Show();
    qv_test::PumpMessages(30);
    Internals(f->provider).FrameDirty() = true;
    f->provider->SkinData()->BgDirty = true;
    RedrawWindow(f->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    qv_test::PumpMessages(20);
    return f;
  }
  // Press and release over the centre of a caption button.
  static void Click(TCommandRecordingForm* f, const TacCaptionButtonState& b, LRESULT expected) {
    RECT r;
    GetWindowRect(f->Handle(), &r);
    const POINT p{r.left + (b.Rect.Left + b.Rect.Right) / 2, r.top + (b.Rect.Top + b.Rect.Bottom) / 2};
    ASSERT_EQ(SendMessageW(f->Handle(), WM_NCHITTEST, 0, Pack(p)), expected);
    SendMessageW(f->Handle(), WM_NCLBUTTONDOWN, static_cast<WPARAM>(expected), Pack(p));
    ASSERT_EQ(GetCapture(), f->Handle());
    POINT c = p;
    ScreenToClient(f->Handle(), &c);
    SendMessageW(f->Handle(), WM_LBUTTONUP, 0, Pack(c));
    qv_test::PumpMessages(20);
  }

  TsSkinManager* manager = nullptr;

 private:
  TApplication* saved_ = nullptr;
  TApplication* app_ = nullptr;
};

TEST_F(CaptionButtonCommandsTest, MainFormMinimisesWithoutItsHideEffect) {
  TCommandRecordingForm* main = MakeForm(biSystemMenu | biMinimize | biMaximize, 100);
  TCommandRecordingForm* other = MakeForm(biSystemMenu | biMinimize | biMaximize, 500);
  ASSERT_EQ(Application->MainForm(), main);
  for (TCommandRecordingForm* f : {main, other}) {
    const bool isMain = f == main;
    SCOPED_TRACE(isMain ? "main form" : "other form");
    Click(f, Internals(f->provider).ButtonMin(), HTMINBUTTON);
    ASSERT_EQ(f->commands.size(), 1u);
    EXPECT_EQ(f->commands[0].Code, static_cast<WPARAM>(SC_MINIMIZE));
    EXPECT_EQ(f->commands[0].InHideEffect, isMain);
    EXPECT_FALSE(Internals(f->provider).InHideEffect()) << "the flag is put back";
    EXPECT_EQ(Internals(f->provider).HotButton(), 0);
  }
}

TEST_F(CaptionButtonCommandsTest, HelpButtonAsksForContextHelp) {
  TCommandRecordingForm* f = MakeForm(biSystemMenu | biHelp, 100);
  ASSERT_FALSE(Internals(f->provider).ButtonHelp().Rect.Empty()) << "the title bar shows a help button";
  Click(f, Internals(f->provider).ButtonHelp(), HTHELP);
  ASSERT_EQ(f->commands.size(), 1u);
  EXPECT_EQ(f->commands[0].Code, static_cast<WPARAM>(SC_CONTEXTHELP));
  EXPECT_EQ(Internals(f->provider).HotButton(), 0);
  EXPECT_EQ(Internals(f->provider).ButtonHelp().State, 0);
  EXPECT_FALSE(Internals(f->provider).CaptionButtonDown());
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
}

}  // namespace
}  // namespace qv::skin
