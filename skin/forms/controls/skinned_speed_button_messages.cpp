// The skinned speed button's messages: the skin's commands, hover, the mouse's press and
// release with the fade they start, the drop-down menu, and what the button does after the
// platform has handled a message. Painting is in skinned_speed_button_paint.cpp.
#include "forms/controls/skinned_speed_button.h"

#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/control_tree.h"
#include "gui/forms/actions.h"
#include "gui/input/mouse_tracking.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

namespace {

// What the command-message handler did with a message.
constexpr int kNotMine = 0, kHandled = 1, kGoOn = 2;

}  // namespace

// ---------------------------------------------------------------- mouse

void TsSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SuspendHints();  // given back at the release, or by the drop-down menu's first item
  if (Button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown && dropdownMenu_ &&
      (X >= Width() - kDropDownWidth || !OnClick.Assigned())) {
    DropDown();
    return;
  }
  TSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TsSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TSpeedButton::ActionChange(Sender, CheckDefaults);
  if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
    if (a->ActionList() && a->ActionList()->Images()) SetImages(a->ActionList()->Images());
    SetImageIndex(a->ImageIndex());
  }
  skinData_->BgDirty = true;
  if (!Loading() && !Destroying()) Repaint();
}

void TsSpeedButton::DropDown() {
  PendingDropDownButton = this;
  StopAnimation();
  if (DropDownShowing) return;
  TsSkinManager* m = skinData_->GetSkinManager();
  if (m && m->MenuEngine()) m->MenuEngine()->SetPopupSkinned(dropdownMenu_, m->Active());
  DropDownShowing = true;
  MenuOpen = true;
  skinData_->BgDirty = true;
  const bool noClick = !OnClick.Assigned();
  if (noClick) SetState(bsDown);
  RedrawNow();
  // The menu's loop runs here; the button may be freed meanwhile.
  const std::shared_ptr<bool> alive = alive_;
  const POINT p = ClientToScreen(POINT{0, Height() + 1});
  dropdownMenu_->SetPopupComponent(this);
  {
    // However the menu ends (its handlers may raise): the menu's loop took the release, so a
    // menu that drew no skinned item gave no hints back.
    bool returned = false;
    ScopeExit menuClosed([this, &alive, &returned, noClick] {
      DropDownShowing = false;
      RestoreSuspendedHints();
      if (!*alive) return;
      MenuOpen = false;
      if (PendingDropDownButton == this) PendingDropDownButton = nullptr;
      if (returned || !noClick) return;
      // Raised: the button is let up here; a returned menu lets it up below.
      SetState(bsUp);
      skinData_->BgDirty = true;
      Invalidate();
    });
    dropdownMenu_->Popup(p.x, p.y);
    returned = true;
  }
  if (!*alive) return;
  // The menu's loop saw the mouse; the class library looks again where it is now (a
  // cursor gone from the button makes it leave).
  UpdateMouseControl();
  if (!*alive) return;
  if (noClick) SetState(bsUp);
  skinData_->BgDirty = true;
  if (!skinData_->Skinned())
    Repaint();
  else
    RedrawNow();
}

void TsSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  RestoreSuspendedHints();
  if (Button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown) {
    MenuOpen = false;
    if (PendingDropDownButton == this) PendingDropDownButton = nullptr;
  }
  TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TsSpeedButton::HandleHover(bool Enter) {
  TsCommonData& d = *skinData_;
  if (Enter) {
    if (!Enabled() || MouseInControl() || Designing()) return;
    OnMouseEnter(this);
    if (!d.MouseAbove) {
      d.MouseAbove = true;
      AnimateOrRedraw(false, IsAnimEventEnabled(aeMouseEnter, animatEvents_, d.GetSkinManager()));
    }
  } else {
    if (!Enabled() || !d.MouseAbove) return;
    OnMouseLeave(this);
    d.MouseAbove = false;
    if (State() == bsDown) SetState(bsUp);
    if (Visible()) AnimateOrRedraw(false, IsAnimEventEnabled(aeMouseLeave, animatEvents_, d.GetSkinManager()));
  }
}

// ---------------------------------------------------------------- messages

int TsSpeedButton::HandleAlpha(TMessage& m) {
  TsCommonData& d = *skinData_;
  const bool own = m.LParam == reinterpret_cast<LPARAM>(d.GetSkinManager());
  if (AnswerAdapterQuestion(m)) return kHandled;
  switch (AlphaSubCommand(m)) {
    case AC_NEWSKIN:
      if (!own) return kNotMine;
      CommonWndProc(m, &d);
      if (d.Skinned()) SetControlStyle(ControlStyle() | csOpaque);
      return kHandled;
    case AC_SKINREMOVED:
      if (!own || Destroying()) return kNotMine;
      StopAnimation();
      CommonWndProc(m, &d);
      SetControlStyle(ControlStyle() & ~csOpaque);
      if (Visible()) Repaint();
      return kGoOn;
    case AC_REFRESH:
      if (!own) return kNotMine;
      CommonWndProc(m, &d);
      if (Visible()) Repaint();
      return kHandled;
    case AC_PARENTPAINTED:
      if (d.TakeParentPainted(TacWaitTest::Preparing, false) == TacParentPainted::NotWaiting) return kNotMine;
      RedrawNow();
      return kHandled;
    case AC_REPAINTNOW:
      d.ReleaseHold();
      d.BgDirty = true;
      RedrawNow();
      return kGoOn;
    case AC_DROPDOWNMENUSHOWN:
      d.BgDirty = true;
      RedrawNow();
      return kHandled;
    default:
      break;
  }
  // The rest only while skinned and ready (placed on a parent, not loading or going).
  if (!d.Skinned() || !ControlIsReady(this)) return kNotMine;
  switch (AlphaSubCommand(m)) {
    case AC_QUERYPREPARING:
      m.Result = d.HeldBack() ? 1 : 0;
      return kHandled;
    case AC_REPAINTSECTION:
      RedrawNow();
      return kHandled;
    case AC_STOPANIMATION:
      // The animation's last frame is the finished cache: nothing to draw again.
      StopAnimation();
      return kHandled;
    default:
      return kNotMine;
  }
}

void TsSpeedButton::WndProc(TMessage& m) {
  if (!skinData_) {
    TSpeedButton::WndProc(m);
    return;
  }
  TsCommonData& d = *skinData_;
  if (m.Msg == SM_ALPHACMD) {
    const int r = HandleAlpha(m);
    if (r == kHandled) return;
    if (r == kGoOn || !CommonWndProc(m, &d)) TSpeedButton::WndProc(m);
    return;
  }
  if (d.Skinned()) {
    switch (m.Msg) {
      case CM_MOUSEENTER:
        HandleHover(true);
        break;
      case CM_MOUSELEAVE:
        HandleHover(false);
        break;
      case WM_SIZE:
      case WM_WINDOWPOSCHANGED:
        if (Visible()) d.BgDirty = true;
        break;
      case WM_ERASEBKGND:
        m.Result = 1;
        return;
      case CM_TEXTCHANGED:
        if (ShowCaption()) {
          d.BgDirty = true;
          TSpeedButton::WndProc(m);
          RedrawNow();
          return;
        }
        break;
      case WM_LBUTTONUP:
        if (AnimTimer && AnimTimer->Frame && AnimTimer->Frame->Width() == Width()) {
          StopAnimation();
          d.BgDirty = true;
          RedrawNow();
        }
        break;
      default:
        break;
    }
  } else if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
    const bool enter = m.Msg == CM_MOUSEENTER;
    if (enter && Enabled() && !MouseInControl()) {
      d.MouseAbove = true;
      OnMouseEnter(this);
    } else if (!enter && Enabled() && MouseInControl()) {
      d.MouseAbove = false;
      OnMouseLeave(this);
      if (State() == bsDown) SetState(bsUp);
    }
  }
  const UINT msg = m.Msg;
  // A drop-down menu or an event handler may free the button inside the platform's part.
  const std::shared_ptr<bool> alive = alive_;
  TSpeedButton::WndProc(m);
  if (!*alive || !skinData_ || !d.Skinned()) return;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!MenuOpen) AnimateOrRedraw(true, IsAnimEventEnabled(aeMouseDown, animatEvents_, d.GetSkinManager()));
      break;
    case WM_LBUTTONUP:
      if (Designing() || Destroying()) {
        m.Result = 1;
        break;
      }
      AnimateOrRedraw(true, IsAnimEventEnabled(aeMouseUp, animatEvents_, d.GetSkinManager()));
      break;
    case CM_VISIBLECHANGED:
      d.MouseAbove = false;
      break;
    case CM_ENABLEDCHANGED:
      // A disabled button is not under the mouse; enabled again under it, it is.
      d.MouseAbove = MouseInControl();
      if (!Loading()) {
        d.BgDirty = true;
        RedrawNow();
      }
      break;
    case CM_BUTTONPRESSED:
      d.BgDirty = true;
      RedrawNow();
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
