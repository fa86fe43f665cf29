// Telling the forms of a theme change: every form hears $B0D6; a visible form passes it to
// its controls and performs WM_THEMECHANGED on its windowed controls and on itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "gui/buttons/button.h"
#include "gui/dcr_application.h"
#include "gui/dcr_theme_manager.h"
#include "gui/dcr_system.h"
#include "gui/forms/forms.h"
#include "platform/gui_test_support.h"

namespace qv::decor {
namespace {

// Both classes below append to this one list in order of arrival, so a test clears it just before
// the call it examines; messages from creating or showing a window could otherwise satisfy a later
// check.
std::vector<std::string> heard;

void Note(const std::string& who, UINT msg) {
  if (msg == kDCRThemeChangedMessage) heard.push_back(who + ":B0D6");
  if (msg == WM_THEMECHANGED) heard.push_back(who + ":themechanged");
}

class TThemeForm : public TForm {
  QV_CLASS(TThemeForm)
 public:
  using TForm::TForm;
  // The entry is made before the inherited Dispatch runs, so messages sent while handling this one
  // come after it in the list. Name() is read at that moment, which is why the tests name their
  // forms first.
  void Dispatch(TMessage& m) override {
    Note(Name(), m.Msg);
    TForm::Dispatch(m);
  }
};
QV_SIMPLE_CLASS(TThemeForm, TForm)

class TThemeButton : public TButton {
  QV_CLASS(TThemeButton)
 public:
  using TButton::TButton;
  void Dispatch(TMessage& m) override {
    Note(Name(), m.Msg);
    TButton::Dispatch(m);
  }
};
QV_SIMPLE_CLASS(TThemeButton, TButton)

TEST(ThemeChange, FormsAndTheirWindowedControlsAreTold) {
  qv_test::DialogRecorder dialogs;
  TDCRApplication app;
  auto* shown = Create<TThemeForm>(nullptr);
  shown->SetName("Shown");
  // Far outside the primary screen: Show still makes the form visible as far as the notification
  // is concerned.
  shown->SetBounds(-2000, -2000, 200, 100);
  auto* button = Create<TThemeButton>(shown);
  button->SetName("Button");
  button->SetParent(shown);
  auto* hidden = Create<TThemeForm>(nullptr);
  hidden->SetName("Hidden");
  shown->Show();
  heard.clear();
  app.NotifyThemeChange();
  auto has = [](const std::string& s) { return std::find(heard.begin(), heard.end(), s) != heard.end(); };
  EXPECT_TRUE(has("Shown:B0D6"));
  EXPECT_TRUE(has("Hidden:B0D6"));
  EXPECT_TRUE(has("Button:B0D6")) << "broadcast to the controls of a visible form";
  EXPECT_TRUE(has("Button:themechanged"));
  EXPECT_TRUE(has("Shown:themechanged"));
  EXPECT_FALSE(has("Hidden:themechanged")) << "an invisible form is only told once";
  Free(hidden);
  Free(shown);
  qv_test::PumpPending();
}

TEST(ThemeChange, SwitchingThemesOffTellsTheFormsOnlyAtRunTime) {
  qv_test::DialogRecorder dialogs;
  auto* form = Create<TThemeForm>(nullptr);
  form->SetName("Form");
  BindThemeLibrary();
  const bool bound = ThemeLibraryBound();
  for (bool designing : {false, true}) {
    // Without a theme library the loop ends before an application is made. The skip waits until
    // after the clean-up because GTEST_SKIP returns from the test at once.
    if (!bound) break;
    TDCRApplication app;
    if (designing) app.SetDesigning(true);
    heard.clear();
    app.SetUseThemes(false);
    EXPECT_FALSE(app.UseThemes());
    // The form was never shown, so its own $B0D6 is the entry to look for.
    const bool told = std::find(heard.begin(), heard.end(), "Form:B0D6") != heard.end();
    EXPECT_EQ(told, !designing) << (designing ? "designing" : "run time");
  }
  UnbindThemeLibrary();
  Free(form);
  if (!bound) GTEST_SKIP() << "no theme library on this machine";
  qv_test::PumpPending();
}

// A theme change reaching the theme manager's window closes every cached theme handle and
// takes the application's theme setting afresh.
TEST(ThemeChange, TheThemeManagerClosesItsHandlesWhenTheThemeChanges) {
  // Handles made up for the test must not reach the theme library.
  const bool wasBound = ThemeLibraryBound();
  UnbindThemeLibrary();
  TDCRXPThemeManager::FreeInstance();
  TDCRXPThemeManager* m = TDCRXPThemeManager::Instance();
  ASSERT_TRUE(IsWindow(m->Window()));
  // Handle(i) yields a reference, so the slots can be written from here. The first, middle and
  // last of the 25 get 0x1000, 0x100C and 0x1018; a closing loop that stopped short would leave
  // the last one for the check below.
  for (int i : {0, 12, 24}) m->Handle(i) = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x1000 + i));
  SendMessageA(m->Window(), WM_THEMECHANGED, 0, 0);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(m->Handle(i), nullptr) << i;
  EXPECT_EQ(m->UseThemesCopy(), DCRApplication != nullptr && DCRApplication->UseThemes());
  // Other messages get the system's answer.
  EXPECT_EQ(SendMessageA(m->Window(), WM_GETTEXTLENGTH, 0, 0), 0);
  // The manager made while the library was unbound goes before the library is bound again.
  TDCRXPThemeManager::FreeInstance();
  EXPECT_FALSE(TDCRXPThemeManager::InstanceMade());
  if (wasBound) BindThemeLibrary();
}

}  // namespace
}  // namespace qv::decor
