// The main form's application window (its taskbar button) is shown before OnShow runs,
// so that an OnShow handler can hide it again.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/forms/forms.h"

namespace {

// Shows a main form while its owner, the application window, starts hidden, and checks which
// windows end up visible. OwnerHider serves as the OnShow handler: it notes whether the owner was
// already visible when the event ran and then hides it. The note is needed because a hidden owner
// at the end would not prove that it had been shown first.
class OwnerHider : public qv::TObject {
 public:
  void HideOwner(qv::TObject* Sender) {
    auto* form = static_cast<qv::TForm*>(Sender);
    ownerVisibleOnShow = IsWindowVisible(GetWindow(form->Handle(), GW_OWNER)) != FALSE;
    ShowWindow(GetWindow(form->Handle(), GW_OWNER), SW_HIDE);
  }
  bool ownerVisibleOnShow = false;
};

class FormShowOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override { qv::InitializeClassLibrary(); }
  void TearDown() override {
    if (form_) qv::Free(form_);
    ShowWindow(qv::Application->Handle(), SW_HIDE);
  }
  qv::TForm* form_ = nullptr;
};

TEST_F(FormShowOwnerTest, MainFormShowMakesTheApplicationWindowVisible) {
  qv::Application->CreateForm(form_);
  ASSERT_EQ(qv::Application->MainForm(), form_);
  ASSERT_EQ(GetWindow(form_->Handle(), GW_OWNER), qv::Application->Handle());
  // Hidden first, so that the visibility checked below has to come from Show.
  ShowWindow(qv::Application->Handle(), SW_HIDE);
  form_->Show();
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_TRUE(IsWindowVisible(qv::Application->Handle()));
}

TEST_F(FormShowOwnerTest, OnShowCanHideTheApplicationWindow) {
  qv::Application->CreateForm(form_);
  ShowWindow(qv::Application->Handle(), SW_HIDE);
  OwnerHider hider;
  form_->OnShow = qv::TNotifyEvent(&hider, &OwnerHider::HideOwner);
  form_->Show();
  EXPECT_TRUE(hider.ownerVisibleOnShow);
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  EXPECT_FALSE(IsWindowVisible(qv::Application->Handle()));
  // The owner must also be hidden after a second Show, with the handler still attached.
  form_->Hide();
  form_->Show();
  EXPECT_FALSE(IsWindowVisible(qv::Application->Handle()));
}

}  // namespace
