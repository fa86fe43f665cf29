// Minimising the main form minimises the application: the application window (the taskbar
// button) goes iconic through its own window procedure, so that its hooks see the command,
// and the forms it owns go and come back with it.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "gui/forms/forms.h"

namespace {

// Sends system commands to real form windows and reads the outcome back with IsIconic and
// IsWindowVisible. The fixture frees up to two forms made through Application, where the first one
// created becomes the main form. A recorder hooked into the application window notes the commands
// that arrive there. One test minimises the main form and restores through the application window;
// the other minimises the second form and expects the rest to stay put.
class SysCommandRecorder : public qv::TObject {
 public:
  bool Hook(qv::TMessage& m) {
    // The system uses the low four bits of WParam itself, so they are masked off before the value
    // is compared with an SC_ constant.
    if (m.Msg == WM_SYSCOMMAND) commands.push_back(m.WParam & 0xFFF0);
    // False lets the message go on, so the window still goes iconic after being recorded.
    return false;
  }
  std::vector<WPARAM> commands;
};

class FormMinimizeTest : public ::testing::Test {
 protected:
  void SetUp() override { qv::InitializeClassLibrary(); }
  void TearDown() override {
    // Application outlives the fixture, so the hook must go before recorder_ is destroyed.
    qv::Application->UnhookMainWindow(qv::TMessageHook(&recorder_, &SysCommandRecorder::Hook));
    if (IsIconic(qv::Application->Handle())) ShowWindow(qv::Application->Handle(), SW_RESTORE);
    if (other_) qv::Free(other_);
    if (main_) qv::Free(main_);
    ShowWindow(qv::Application->Handle(), SW_HIDE);
  }
  qv::TForm* main_ = nullptr;
  qv::TForm* other_ = nullptr;
  SysCommandRecorder recorder_;
};

TEST_F(FormMinimizeTest, MainFormMinimisesTheApplicationWindowAndRestoreBringsTheFormsBack) {
  qv::Application->CreateForm(main_);
  qv::Application->CreateForm(other_);
  ASSERT_EQ(qv::Application->MainForm(), main_);
  qv::Application->HookMainWindow(qv::TMessageHook(&recorder_, &SysCommandRecorder::Hook));
  main_->Show();
  other_->Show();
  HWND app = qv::Application->Handle();
  ASSERT_TRUE(IsWindowVisible(app));

  SendMessageA(main_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(app));
  EXPECT_FALSE(IsIconic(main_->Handle())) << "the form itself is not minimised, the application is";
  EXPECT_FALSE(IsWindowVisible(main_->Handle()));
  EXPECT_FALSE(IsWindowVisible(other_->Handle()));
  // Checked before the restore below, which sends the application window another system command.
  ASSERT_EQ(recorder_.commands.size(), 1u);
  EXPECT_EQ(recorder_.commands[0], static_cast<WPARAM>(SC_MINIMIZE));

  // The taskbar button restores it.
  SendMessageA(app, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(app));
  EXPECT_TRUE(IsWindowVisible(main_->Handle()));
  EXPECT_TRUE(IsWindowVisible(other_->Handle()));
  EXPECT_FALSE(IsIconic(main_->Handle()));
}

TEST_F(FormMinimizeTest, AnotherFormMinimisesOnlyItself) {
  qv::Application->CreateForm(main_);
  qv::Application->CreateForm(other_);
  main_->Show();
  other_->Show();
  SendMessageA(other_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(other_->Handle()));
  EXPECT_FALSE(IsIconic(qv::Application->Handle()));
  EXPECT_TRUE(IsWindowVisible(main_->Handle()));
}

}  // namespace
