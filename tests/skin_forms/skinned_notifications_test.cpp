// The class library's notifications reaching the skinned controls and forms: the hot look
// of the edit and the combo box under the real mouse, the labels' enter and leave events,
// the form's answer to a control being entered, the repaint of the forms on application
// activation, a form's OnPaint drawing on the skinned client area, and double clicks on
// the push buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/alpha_commands.h"
#include "forms/provider/skin_provider.h"
#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "forms/controls/skinned_label.h"
#include "forms/controls/skinned_speed_button.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/input/mouse_tracking.h"
#include "skinned_controls_fixture.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

using namespace test_controls;

constexpr COLORREF kHotFill = RGB(200, 255, 200);

bool PumpUntil(const std::function<bool()>& done, DWORD ms = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return done();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

struct Events : TObject {
  std::vector<std::string> Seen;
  int Clicks = 0, DoubleClicks = 0;
  void Enter(TObject*) { Seen.push_back("enter"); }
  void Leave(TObject*) { Seen.push_back("leave"); }
  void Click(TObject*) { ++Clicks; }
  void DblClick(TObject*) { ++DoubleClicks; }
};

class SkinnedNotificationTest : public SkinnedControlTest {
 protected:
  void SetUp() override {
    SetCursorPos(0, 0);
    SkinnedControlTest::SetUp();
    Dialogs().MessageBox = [this](HWND, const std::string& text, const std::string&, UINT) {
      boxes.push_back(text);
      return IDOK;
    };
    // The edit's section has two states: COLOR inside when normal, HOTCOLOR when hot.
    auto& t = manager->Tables();
    for (const char* name : {"EDIT", "COMBOBOX"})
      t.EditSection(t.GetSkinIndex(name), [](TsGeneralData& s) {
        s.States = 2;
        s.HotColor = static_cast<int32_t>(kHotFill);
        s.Props[1].Color = static_cast<TColor>(kHotFill);
      });
    t.ComputeCachedIndexes();
  }
  void TearDown() override {
    SetCursorPos(0, 0);
    Pump();
    SkinnedControlTest::TearDown();
    ResetDialogs();
  }
  // The provider's tests need a whole skin: the project's own.
  void LoadProjectSkin() {
    qv_test::UseProjectSkin(manager);
    ASSERT_TRUE(manager->SkinReady());
  }
  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    PumpUntil([&] { return form->Active(); });
    Pump();
  }
  bool MoveTo(POINT p, TControl* expected) {
    SetCursorPos(p.x, p.y);
    return PumpUntil([&] { return MouseControl() == expected; });
  }
  static POINT Centre(TWinControl* c) {
    RECT r{};
    GetWindowRect(c->Handle(), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static POINT CentreOfGraphic(TControl* c) {
    POINT p{c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
    ClientToScreen(c->Parent()->Handle(), &p);
    return p;
  }
  // The frame corner as the control prints itself, and the inside just below the top
  // border in the cache the print came from.
  template <class T>
  static std::pair<COLORREF, COLORREF> Look(T* c) {
    auto b = Printed(c);
    return {CachePixel(b.get(), 0, 0), CachePixel(c->SkinData()->CacheBmp.get(), c->Width() / 2, 2)};
  }
  std::vector<std::string> boxes;
};

TEST_F(SkinnedNotificationTest, EditAndComboBoxShowTheirHotLookUnderTheRealMouse) {
  auto* edit = Create<TsEdit>(form);
  edit->SetBounds(10, 10, 120, 21);
  edit->SetParent(form);
  auto* combo = Create<TsComboBox>(form);
  combo->SetBounds(10, 60, 120, 21);
  combo->Items()->Add("5");
  combo->SetParent(form);
  ShowForm();
  const std::pair<COLORREF, COLORREF> normal{kEditFrame[0], kEditFill}, hot{kEditFrame[1], kHotFill};
  ASSERT_EQ(Look(edit), normal);

  ASSERT_TRUE(MoveTo(Centre(edit), edit));
  EXPECT_TRUE(edit->SkinData()->MouseAbove);
  EXPECT_EQ(Look(edit), hot);

  // Onto the combo box's own edit part: the edit leaves, the box is entered.
  HWND part = FindWindowExA(combo->Handle(), nullptr, "Edit", nullptr);
  ASSERT_NE(part, nullptr);
  RECT pr{};
  GetWindowRect(part, &pr);
  ASSERT_TRUE(MoveTo(POINT{pr.left + 4, (pr.top + pr.bottom) / 2}, combo));
  EXPECT_FALSE(edit->SkinData()->MouseAbove);
  EXPECT_EQ(Look(edit), normal);
  EXPECT_TRUE(combo->SkinData()->MouseAbove);
  EXPECT_EQ(Look(combo).first, kEditFrame[1]);
  // Over the box's own window beside the edit part: no leave.
  RECT cr{};
  GetWindowRect(combo->Handle(), &cr);
  MoveTo(POINT{cr.right - 3, (cr.top + cr.bottom) / 2}, combo);
  Pump();
  EXPECT_TRUE(combo->SkinData()->MouseAbove);

  // Off the program: COLOR again.
  ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));
  EXPECT_FALSE(combo->SkinData()->MouseAbove);
  EXPECT_EQ(Look(combo).first, kEditFrame[0]);
}

TEST_F(SkinnedNotificationTest, LabelsFireTheirEnterAndLeaveEventsUnderTheRealMouse) {
  auto* label = Create<TsLabel>(form);
  label->SetParent(form);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 120, 30);
  label->SetCaption("Beschriftung");
  Events events;
  label->OnMouseEnter = TNotifyEvent(&events, &Events::Enter);
  label->OnMouseLeave = TNotifyEvent(&events, &Events::Leave);
  ShowForm();
  ASSERT_TRUE(MoveTo(CentreOfGraphic(label), label));
  ASSERT_TRUE(MoveTo(POINT{5, 5}, nullptr));
  EXPECT_EQ(events.Seen, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(SkinnedNotificationTest, EnteringAControlMakesTheFormReleaseOtherHoveredSpeedButtons) {
  LoadProjectSkin();
  auto* provider = Create<TsSkinProvider>(form);
  auto* speed = Create<TsSpeedButton>(form);
  speed->SetParent(form);
  speed->SetBounds(200, 10, 40, 30);
  auto* edit = Create<TsEdit>(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 120, 21);
  ShowForm();
  speed->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(speed));
  ASSERT_TRUE(speed->SkinData()->MouseAbove);
  // The edit is entered without the button hearing that the mouse went.
  edit->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(edit));
  EXPECT_FALSE(speed->SkinData()->MouseAbove);
  // The one the mouse came to keeps it.
  speed->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(speed));
  EXPECT_TRUE(speed->SkinData()->MouseAbove);
  Free(provider);
}

// Records the command messages a form gets.
struct CommandLog : TObject {
  TWndMethod Saved;
  std::vector<uint16_t> Commands;
  void Hook(TMessage& m) {
    if (m.Msg == SM_ALPHACMD) Commands.push_back(AlphaSubCommand(m));
    Saved(m);
  }
};

TEST_F(SkinnedNotificationTest, ApplicationActivationRepaintsTheForms) {
  LoadProjectSkin();
  auto* provider = Create<TsSkinProvider>(form);
  ShowForm();
  ASSERT_EQ(DefaultManager, manager);
  CommandLog log;
  log.Saved = form->WindowProc;
  form->WindowProc = TWndMethod(&log, &CommandLog::Hook);
  SendMessageA(Application->Handle(), WM_ACTIVATEAPP, 0, 0);
  Pump();
  EXPECT_EQ(std::count(log.Commands.begin(), log.Commands.end(), AC_REPAINTNOW), 0);
  SendMessageA(Application->Handle(), WM_ACTIVATEAPP, 1, 0);
  Pump();
  EXPECT_EQ(std::count(log.Commands.begin(), log.Commands.end(), AC_REPAINTNOW), 1);
  form->WindowProc = log.Saved;
  Free(provider);
}

struct Painter : TObject {
  TForm* Form = nullptr;
  int Calls = 0;
  void Paint(TObject*) {
    ++Calls;
    Form->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(10, 20, 250)));
    Form->Canvas()->FillRect(RECT{30, 30, 60, 60});
  }
};

TEST_F(SkinnedNotificationTest, FormOnPaintDrawsOnTheSkinnedClientArea) {
  LoadProjectSkin();
  auto* provider = Create<TsSkinProvider>(form);
  Painter painter;
  painter.Form = form;
  form->OnPaint = TNotifyEvent(&painter, &Painter::Paint);
  ShowForm();
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_GT(painter.Calls, 0);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  HDC dc = GetDC(form->Handle());
  const COLORREF shown = GetPixel(dc, 45, 45);
  ReleaseDC(form->Handle(), dc);
  EXPECT_EQ(shown, RGB(10, 20, 250));
  // Printing the form runs the handler into the printer's DC as well.
  auto printed = NewBitmap32(form->Width(), form->Height());
  const int before = painter.Calls;
  SendMessageA(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()),
               PRF_CLIENT | PRF_NONCLIENT);
  EXPECT_EQ(painter.Calls, before + 1);
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  RECT wr{};
  GetWindowRect(form->Handle(), &wr);
  EXPECT_EQ(CachePixel(printed.get(), origin.x - wr.left + 45, origin.y - wr.top + 45), RGB(10, 20, 250));
  form->OnPaint = TNotifyEvent();
  Free(provider);
}

// A quick double click with the real mouse.
void DoubleClickAt(POINT p) {
  SetCursorPos(p.x, p.y);
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dwFlags = in[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = in[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(4, in, sizeof(INPUT));
}

TEST_F(SkinnedNotificationTest, DoubleClickOnEitherPushButtonIsTwoClicks) {
  auto* button = Create<TsButton>(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 80, 25);
  auto* bit = Create<TsBitBtn>(form);
  bit->SetParent(form);
  bit->SetBounds(10, 60, 80, 25);
  Events onButton, onBit;
  button->OnClick = TNotifyEvent(&onButton, &Events::Click);
  button->OnDblClick = TNotifyEvent(&onButton, &Events::DblClick);
  bit->OnClick = TNotifyEvent(&onBit, &Events::Click);
  bit->OnDblClick = TNotifyEvent(&onBit, &Events::DblClick);
  ShowForm();
  DoubleClickAt(Centre(button));
  EXPECT_TRUE(PumpUntil([&] { return onButton.Clicks == 2; }));
  Pump();
  EXPECT_EQ(onButton.DoubleClicks, 0);
  DoubleClickAt(Centre(bit));
  PumpUntil([&] { return onBit.Clicks >= 2; }, 1000);
  Pump();
  // The bitmap button keeps the class library's rule for buttons: a double click is a
  // second click.
  EXPECT_EQ(onBit.Clicks, 2);
  EXPECT_EQ(onBit.DoubleClicks, 0);
}

TEST_F(SkinnedNotificationTest, DefaultLookMovesWithTheFocusBetweenSkinnedButtons) {
  auto* edit = Create<TsEdit>(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 120, 21);
  auto* ok = Create<TsButton>(form);
  ok->SetParent(form);
  ok->SetBounds(10, 60, 80, 25);
  ok->SetDefault(true);
  auto* other = Create<TsBitBtn>(form);
  other->SetParent(form);
  other->SetBounds(100, 60, 80, 25);
  ShowForm();
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(ok->IsDefault);
  EXPECT_FALSE(other->IsDefault);
  EXPECT_EQ(ok->VisualState(), 1);  // the default button looks hot without the mouse
  other->SetFocus();
  Pump();
  EXPECT_FALSE(ok->IsDefault);
  EXPECT_TRUE(other->IsDefault);
  EXPECT_TRUE(other->IsFocused());  // the bitmap button recorded it too
  // The skinned button keeps its owner-drawn window.
  EXPECT_EQ(GetWindowLongA(ok->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(ok->IsDefault);
  EXPECT_FALSE(other->IsDefault);
}

}  // namespace
}  // namespace qv::skin
