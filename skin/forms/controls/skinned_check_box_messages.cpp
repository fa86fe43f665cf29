// The skinned check box's messages: the skin's commands, focus and hover, and the press and
// release of mouse and space key that toggle the box (refused while read-only), with and
// without a skin. The system button keeps the state it had when the skin came.
#include "forms/controls/skinned_check_box.h"

#include <windowsx.h>

#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/control_tree.h"
#include "gdi/system/window_theme.h"
#include "gui/forms/forms.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

// ---------------------------------------------------------------- input

void TsCheckBox::ToggleOnRelease() {
  if (!pressed_) return;
  pressed_ = false;
  Toggle();
}

void TsCheckBox::FocusWithoutClick() {
  if (Focused() || !CanFocus()) return;
  SetClicksDisabled(true);
  ScopeExit clicksOn([this] { SetClicksDisabled(false); });  // OnEnter may raise
  SetFocus();
}

// Runs Op on the system button with its drawing switched off (only for a window that is
// visible: switching drawing on again would show a hidden one). Drawing comes back however
// Op ends: the handlers it reaches may raise.
template <class Op>
void TsCheckBox::WithoutSystemDrawing(Op&& op) {
  const bool visible = HandleAllocated() && (GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible) {
    TMessage off{WM_SETREDRAW, 0, 0, 0};
    DefaultHandler(off);
  }
  ScopeExit drawingOn([this, visible] {
    if (!visible) return;
    TMessage on{WM_SETREDRAW, 1, 0, 0};
    DefaultHandler(on);
  });
  op();
}

bool TsCheckBox::HandleAlphaCmd(TMessage& Message) {
  TsCommonData* d = skinData_.get();
  const bool own = Message.LParam == reinterpret_cast<LPARAM>(d->GetSkinManager());
  if (AnswerAdapterQuestion(Message)) return true;
  switch (AlphaSubCommand(Message)) {
    case AC_NEWSKIN:
      if (!own) return false;
      CancelFade(FadeTimer, d);
      CommonWndProc(Message, d);
      return true;
    case AC_SKINREMOVED:
      if (!own) return false;
      CancelFade(FadeTimer, d);
      CommonWndProc(Message, d);
      if (HandleAllocated()) {
        SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(State()), 0);
        if (!Designing())
          if (TSetWindowThemeProc setTheme = SetWindowThemeProc()) setTheme(Handle(), nullptr, nullptr);
        Repaint();
      }
      return true;
    case AC_REFRESH:
      if (!own) return false;
      CancelFade(FadeTimer, d);
      CommonWndProc(Message, d);
      AdjustSize();
      if (HandleAllocated()) Repaint();
      return true;
    case AC_STOPANIMATION:
      CancelFade(FadeTimer, d);
      return true;
    case AC_PREPARECACHE:
      if (d->Skinned()) RebuildCache();
      return false;
    case AC_PARENTPAINTED:
      if (d->Skinned() && (d->Preparing() || d->PartlyCovered)) {
        d->ReleaseHold();
        if (HandleAllocated()) Repaint();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TsCheckBox::WndProc(TMessage& Message) {
  kept_.Observe(Message);
  TsCommonData* d = skinData_.get();
  if (Message.Msg == SM_ALPHACMD) {
    if (HandleAlphaCmd(Message)) return;
    if (CommonWndProc(Message, d)) return;
    TCustomCheckBox::WndProc(Message);
    return;
  }
  if (d->Skinned())
    SkinnedWndProc(Message);
  else
    UnskinnedWndProc(Message);
}

void TsCheckBox::UnskinnedWndProc(TMessage& Message) {
  if (ControlIsReady(this)) {
    switch (Message.Msg) {
      case WM_KEYDOWN:
      case WM_LBUTTONDOWN:
        pressed_ = true;
        break;
      case WM_KEYUP:
      case WM_LBUTTONUP:
        // The system button reports its click while it handles the release.
        TCustomCheckBox::WndProc(Message);
        pressed_ = false;
        return;
      case BM_SETSTATE:
        if (pressed_ && IsReadOnly() && !(ControlState() & csCreating)) return;
        break;
      case WM_LBUTTONDBLCLK:
        if (IsReadOnly()) return;
        break;
      case CN_COMMAND:
        // A read-only box takes no click from the system button, so the state, the
        // system's check and the click events never part.
        if (HIWORD(Message.WParam) == BN_CLICKED && IsReadOnly()) return;
        break;
      case CM_TEXTCHANGED:
        if (AutoSize()) AdjustSize();
        break;
      default:
        break;
    }
  }
  TCustomCheckBox::WndProc(Message);
}

void TsCheckBox::SkinnedWndProc(TMessage& Message) {
  TsCommonData* d = skinData_.get();
  // Focus and hover, whether ready or not.
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case CM_ENTER:
      if (!Enabled()) return;
      TCustomCheckBox::WndProc(Message);
      d->BgDirty = true;
      if (FadeTimer)
        FadeTimer->Step();
      else if (HandleAllocated())
        Repaint();
      return;
    case WM_KILLFOCUS:
    case CM_EXIT:
      if (!Enabled()) break;
      CancelFade(FadeTimer, d);
      {
        // The box has lost the focus even when OnExit raises: its hot and pressed looks go.
        ScopeExit left([this, d] {
          d->Focused = false;
          d->MouseAbove = false;
          pressed_ = false;
          d->Invalidate();
        });
        WithoutSystemDrawing([&] { TCustomCheckBox::WndProc(Message); });
      }
      return;
    case CM_MOUSEENTER:
      if (Enabled() && !d->MouseAbove) {
        d->MouseAbove = true;
        RepaintWithFade(FadeTimer, d, false, IsAnimEventEnabled(aeMouseEnter, animatEvents_, d->GetSkinManager()), 1);
      }
      break;
    case CM_MOUSELEAVE:
      if (Enabled()) {
        d->MouseAbove = false;
        pressed_ = false;
        RepaintWithFade(FadeTimer, d, false, IsAnimEventEnabled(aeMouseLeave, animatEvents_, d->GetSkinManager()), 1);
      }
      break;
    default:
      break;
  }
  if (!ControlIsReady(this)) {
    TCustomCheckBox::WndProc(Message);
    return;
  }
  if (CommonWndProc(Message, d)) return;
  if (!d->Skinned(true)) {
    TCustomCheckBox::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A box that drags by itself hands the press to the class library, which starts the
      // drag; the box is then neither pressed nor toggled.
      if (!Enabled() || DragMode() != dmManual) break;
      if (IsReadOnly()) return;
      pressed_ = true;
      RepaintWithFade(FadeTimer, d, true, IsAnimEventEnabled(aeMouseDown, animatEvents_, d->GetSkinManager()), 1);
      FocusWithoutClick();
      const TShiftState shift = KeysToShiftState(Message.WParam);
      if (Message.Msg == WM_LBUTTONDBLCLK)
        DblClick();
      else
        MouseDown(mbLeft, shift, GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      return;
    }
    case WM_LBUTTONUP:
      if (!Enabled()) break;
      if (IsReadOnly()) return;
      ToggleOnRelease();
      MouseUp(mbLeft, KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      return;
    case WM_KEYDOWN: {
      if (!Enabled() || Message.WParam != VK_SPACE) break;
      if (IsReadOnly()) return;
      pressed_ = true;
      FocusWithoutClick();
      Repaint();
      WORD key = static_cast<WORD>(Message.WParam);
      KeyDown(key, KeyboardStateToShiftState());
      return;
    }
    case WM_KEYUP: {
      if (!Enabled()) break;
      if (IsReadOnly()) return;
      ToggleOnRelease();
      WORD key = static_cast<WORD>(Message.WParam);
      KeyUp(key, KeyboardStateToShiftState());
      if (FadeTimer && FadeTimer->Enabled() && d->CacheBmp && d->CacheBmp->Width() != Width()) {
        CancelFade(FadeTimer, d);
        Repaint();
      }
      return;
    }
    case BM_SETCHECK:
      // Not for the system button while skinned (the skin removal hands it the state); a
      // fade still short of its last step ends. The change itself fades in on CM_CHANGED;
      // a state set without a click is shown at the next paint.
      if (FadeTimer && !FadeTimer->Finished()) CancelFade(FadeTimer, d);
      // A change that counts as a click fades in on the CM_CHANGED that follows, from the
      // picture still in the cache; any other is shown at the next paint.
      if (ClicksDisabled() || Loading()) d->BgDirty = true;
      Invalidate();
      return;
    case BM_GETCHECK:
      // The system button keeps the state it had when the skin came; whoever asks the
      // window gets the box's own.
      Message.Result = static_cast<LRESULT>(State());
      return;
    case WM_ENABLE:
    case WM_NCPAINT:
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_PAINT:
      PaintMessage(Message);
      return;
    case WM_PRINT:
      // The skinned picture is the print: the system button would print its own over it.
      d->ReleaseHold();
      PaintMessage(Message);
      Message.Result = 0;
      return;
    case CM_ENABLEDCHANGED:
      TCustomCheckBox::WndProc(Message);
      Repaint();
      return;
    case CM_TEXTCHANGED:
      if (AutoSize()) AdjustSize();
      Repaint();
      return;
    case CM_CHANGED:
      if (Designing())
        d->Invalidate();
      else
        RepaintWithFade(FadeTimer, d, true, IsAnimEventEnabled(aeMouseUp, animatEvents_, d->GetSkinManager()), 1);
      break;
    default:
      break;
  }
  TCustomCheckBox::WndProc(Message);
}

}  // namespace qv::skin
