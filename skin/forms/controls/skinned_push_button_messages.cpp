// The skinned push button's messages: the window procedure reads as a table of message and
// handler, in four steps: the skin's commands, the messages the button handles in every
// state, those of the button without an active skin, and those of the skinned button; what
// none of them takes goes to the common handler and the platform. The button's cache,
// painting and mouse are in skinned_push_button.cpp.
#include "forms/controls/push_button_kind.h"
#include "forms/controls/skinned_push_button.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/redraw_off_scope.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/layered/window_region_win.h"
#include "gui/forms/actions.h"
#include "gui/app/application.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

namespace {

// What the kind of button the body is made for answers.
template <class Base>
using Kind = TacPushButtonKind<Base>;


}  // namespace

template <class Base>
void TacSkinnedPushButton<Base>::WndProc(TMessage& m) {
  kept_.Observe(m);
  if (m.Msg == WM_KILLFOCUS && this->Destroying()) return;
  if (m.Msg == SM_ALPHACMD && SkinCommand(m)) return;
  if (AnyStateMessage(m)) return;
  if (!ControlIsReady(this) || !skinData_->Skinned(true)) {
    UnskinnedMessage(m);
    return;
  }
  const bool taken = m.Msg == SM_ALPHACMD ? SkinnedCommand(m) : SkinnedMessage(m);
  if (!taken) Continue(m);
}

// Each table answers whether it took the message (true: nothing else sees it).

template <class Base>
bool TacSkinnedPushButton<Base>::SkinCommand(TMessage& m) {
  if (AnswerAdapterQuestion(m)) return true;
  const bool own = m.LParam == reinterpret_cast<LPARAM>(skinData_->GetSkinManager());
  switch (AlphaSubCommand(m)) {
    case AC_NEWSKIN:
      if (own) TakeSkinCommand(m);
      return own;
    case AC_SKINREMOVED:
      if (!own || this->Destroying()) return false;
      SkinRemovedCommand(m);
      return true;
    case AC_REFRESH:
      if (own) RefreshCommand(m);
      return own;
    case AC_STOPANIMATION:
      CancelFadeNow();
      return true;
    case AC_PREPARECACHE:
      PrepareCache();
      return false;
    case AC_FADEFRAME:
      DropPendingRegion();
      return false;
    default:
      return false;
  }
}

template <class Base>
bool TacSkinnedPushButton<Base>::AnyStateMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_CREATE:
    case WM_DESTROY:
      WindowComesOrGoes();
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return !this->Enabled();  // a disabled button takes no press, not even a posted one
    case CN_COMMAND:
      return HIWORD(m.WParam) == BN_CLICKED && !this->Enabled();
    case BM_SETSTYLE:
      ButtonStyleSet(m);
      return true;
    case WM_KEYDOWN:
      return KeyPressed(m);
    case WM_KEYUP:
      return KeyReleased(m);
    case WM_TIMER:
      return TimerFired(m);
    default:
      return false;
  }
}

template <class Base>
void TacSkinnedPushButton<Base>::UnskinnedMessage(TMessage& m) {
  switch (m.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      HandleHover(m.Msg == CM_MOUSEENTER);
      break;
    case CN_DRAWITEM:
      DrawUnskinned(m);
      return;
    default:
      break;
  }
  Base::WndProc(m);
}

template <class Base>
bool TacSkinnedPushButton<Base>::SkinnedMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_MOVE:
      Moved();
      return false;
    case WM_SIZE:
      if (Kind<Base>::SizeHidesGlow) HideAllGlowWindows();
      return false;
    case WM_SETFOCUS:
    case CM_ENTER:
      return FocusEnters(m);
    case WM_KILLFOCUS:
    case CM_EXIT:
      return FocusLeaves(m);
    case WM_ENABLE:
      return true;
    case WM_SETTEXT:
      return TextSet(m);
    case WM_PAINT:
      return PaintMessage(m);
    case WM_ERASEBKGND:
    case WM_UPDATEUISTATE:
      if (!this->Visible()) return false;
      m.Result = Kind<Base>::EraseAnswer;
      return true;
    case WM_WINDOWPOSCHANGED:
      skinData_->BgDirty = true;
      return false;
    case WM_PRINT:
      if (Kind<Base>::PrintEndsUpdate) skinData_->ReleaseHold();
      PaintButton(reinterpret_cast<HDC>(m.WParam), false);
      return true;
    case CM_DIALOGCHAR:
      DialogChar(m);
      return false;
    case CM_FOCUSCHANGED:
      return FocusChanged(m);
    case CM_TEXTCHANGED:
      return TextChanged();
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      HandleHover(m.Msg == CM_MOUSEENTER);
      return false;
    case CM_UIACTIVATE:
      skinData_->ReleaseHold();
      return false;
    case CN_DRAWITEM:
      // The skinned button paints itself: the platform's owner drawing has nothing to do.
      m.WParam = 0;
      m.LParam = 0;
      m.Result = 1;
      return true;
    default:
      return false;
  }
}

template <class Base>
void TacSkinnedPushButton<Base>::Continue(TMessage& m) {
  if (CommonWndProc(m, skinData_.get())) return;
  Base::WndProc(m);
  AfterPlatform(m);
}

template <class Base>
void TacSkinnedPushButton<Base>::AfterPlatform(TMessage& m) {
  TsCommonData& d = *skinData_;
  const bool shown = this->Visible();
  switch (m.Msg) {
    case WM_SETFONT:
      if (shown) {
        d.ReleaseHold();
        d.Invalidate();
      }
      break;
    case CM_CANCELMODE:
      HideGlowWindow(d.GlowIndex);
      break;
    case CM_VISIBLECHANGED:
      if (!this->Destroying() && (Kind<Base>::HiddenChangesTaken || shown)) {
        d.BgDirty = true;
        d.ReleaseHold();
        if (shown) this->Repaint();
      }
      break;
    case CM_ENABLEDCHANGED:
      if (shown && !this->Destroying()) {
        d.ReleaseHold();
        d.Invalidate();
      }
      break;
    case CM_ACTIONUPDATE:
      if (auto* a = dynamic_cast<TCustomAction*>(this->Action())) this->SetEnabled(a->Enabled());
      break;
    default:
      break;
  }
}

// The whole button painted again from a new cache.
template <class Base>
void TacSkinnedPushButton<Base>::RepaintAnew() {
  skinData_->BgDirty = true;
  this->Repaint();
}

// ---------------------------------------------------------------- the skin's commands

// The fade ends and the common handler takes the command.
template <class Base>
void TacSkinnedPushButton<Base>::TakeSkinCommand(TMessage& m) {
  CancelFadeNow();
  CommonWndProc(m, skinData_.get());
}

// Back to the classic look: the window loses the region the skin's corners cut.
template <class Base>
void TacSkinnedPushButton<Base>::SkinRemovedCommand(TMessage& m) {
  TakeSkinCommand(m);
  DropPendingRegion();
  firstRegion_ = true;
  if (!this->HandleAllocated()) return;
  HandWindowRegion(this->Handle(), nullptr, false);
  ForgetWindowRegion();
  this->Repaint();
}

template <class Base>
void TacSkinnedPushButton<Base>::RefreshCommand(TMessage& m) {
  TakeSkinCommand(m);
  // A button not shown (its form frozen for the skin change, which redraws the form with its
  // children as it thaws, or hidden, which the showing repaints) is not invalidated and
  // updated for nothing: two trips to the system each under Wine.
  if (!skinData_->PrintingDC && this->HandleAllocated() && IsWindowVisible(this->Handle())) this->Repaint();
}

// The commands only a skinned button takes.
template <class Base>
bool TacSkinnedPushButton<Base>::SkinnedCommand(TMessage& m) {
  TsCommonData& d = *skinData_;
  switch (AlphaSubCommand(m)) {
    case AC_PARENTPAINTED:
      if (d.TakeParentPainted(TacWaitTest::Preparing, false) == TacParentPainted::Ready) this->Repaint();
      return true;
    case AC_SETPAINTURGENT:
      if (d.PaintUrgent) PrepareCache();
      CommonWndProc(m, &d);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- in every state

// A deferred paint's timer dies with the window: forgotten, so that the new window arms its
// own instead of checking every later paint off with no retry. A new window starts without
// the old one's region.
template <class Base>
void TacSkinnedPushButton<Base>::WindowComesOrGoes() {
  if (this->HandleAllocated()) KillTimer(this->Handle(), kDeferredPaintTimer);
  deferredPaint_ = false;
  ForgetWindowRegion();
}

// The class library's default-button style: remembered, the window stays owner-drawn.
template <class Base>
void TacSkinnedPushButton<Base>::ButtonStyleSet(TMessage& m) {
  IsDefault = (m.WParam & 0xF) == BS_DEFPUSHBUTTON;
  m.WParam = (m.WParam & ~WPARAM(0xF)) | BS_OWNERDRAW;
  Base::WndProc(m);
  skinData_->Invalidate();
}

// A disabled button takes no key; space presses it.
template <class Base>
bool TacSkinnedPushButton<Base>::KeyPressed(TMessage& m) {
  if (!this->Enabled()) return true;
  if (m.WParam != VK_SPACE) return false;
  Base::WndProc(m);
  if (skinData_->Skinned(true) && !this->Destroying()) RepaintAnew();
  return true;
}

// Releasing space clicks the button (its handlers may take the window with them).
template <class Base>
bool TacSkinnedPushButton<Base>::KeyReleased(TMessage& m) {
  if (m.WParam != VK_SPACE) return false;
  if (!this->Enabled()) return true;
  Base::WndProc(m);
  if (skinData_->Skinned(true) && !this->Destroying() && this->HandleAllocated()) RepaintAnew();
  return true;
}

// The paint deferred during an animation, once the animation is over.
template <class Base>
bool TacSkinnedPushButton<Base>::TimerFired(TMessage& m) {
  if (m.WParam != kDeferredPaintTimer) return false;
  if (!AnimationInProgress) {
    KillTimer(this->Handle(), kDeferredPaintTimer);
    deferredPaint_ = false;
    skinData_->BgDirty = true;
    InvalidateRect(this->Handle(), nullptr, FALSE);
  }
  return true;
}

// ---------------------------------------------------------------- without an active skin

// The owner drawing: the platform's while the button is named in a skin that is not active
// (by kind), else the classic look.
template <class Base>
void TacSkinnedPushButton<Base>::DrawUnskinned(TMessage& m) {
  if (skinData_->Skinned(false)) {
    if (Kind<Base>::PlatformDrawsInactive) Base::WndProc(m);
    return;
  }
  if (m.LParam) DrawClassic(*reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam));
  m.Result = 1;
}

// ---------------------------------------------------------------- skinned

// A button whose section lets the parent show through shows the parent's picture at its new
// place.
template <class Base>
void TacSkinnedPushButton<Base>::Moved() {
  TsCommonData& d = *skinData_;
  if (const TsGeneralData* s = d.Section(); s && (s->Transparency > 0 || (s->HotTransparency > 0 && d.ControlIsActive())))
    RepaintAnew();
}

// The platform takes the focus with drawing off; the focused look follows (by the fade when
// one runs).
template <class Base>
bool TacSkinnedPushButton<Base>::FocusEnters(TMessage& m) {
  if (!this->Visible()) return false;
  if (this->Enabled() && !this->Destroying() && !focusReentry_) {
    {
      RedrawOffScope off(TWinControl::HandleIfAllocated(this));
      FlagScope reentry(focusReentry_, true);
      Base::WndProc(m);
    }
    if (FadeTimer)
      FadeTimer->Step();
    else
      skinData_->Invalidate();
  } else {
    Base::WndProc(m);
  }
  return true;
}

// The platform lets the focus go with drawing off; the button loses its focused look and glow.
template <class Base>
bool TacSkinnedPushButton<Base>::FocusLeaves(TMessage& m) {
  if (!this->Visible()) return false;
  TsCommonData& d = *skinData_;
  if (this->Enabled() && !this->Destroying()) {
    CancelFadeNow();
    {
      RedrawOffScope off(TWinControl::HandleIfAllocated(this));
      Base::WndProc(m);
    }
    if (d.Skinned()) {
      d.Focused = false;
      d.Invalidate();
      HideGlowWindow(d.GlowIndex);
    }
  } else {
    Base::WndProc(m);
  }
  return true;
}

// A caption set while showing is set with drawing off, by kind (the cache paints it).
template <class Base>
bool TacSkinnedPushButton<Base>::TextSet(TMessage& m) {
  if (!Kind<Base>::CaptionSetUnseen || !this->Showing()) return false;
  CancelFadeNow();
  RedrawOffScope off(TWinControl::HandleIfAllocated(this));
  Base::WndProc(m);
  return true;
}

template <class Base>
bool TacSkinnedPushButton<Base>::PaintMessage(TMessage& m) {
  if (!this->Visible() || !this->Parent()) return false;
  PaintButton(reinterpret_cast<HDC>(m.WParam), m.WParam == 0);
  m.Result = 0;
  return true;
}

// Space pressed on the focused button (the dialog's key): the fade ends, the pressed look
// shows at once.
template <class Base>
void TacSkinnedPushButton<Base>::DialogChar(const TMessage& m) {
  if (m.WParam != VK_SPACE || !this->Enabled() || !this->HandleAllocated() || GetFocus() != this->Handle()) return;
  CancelFadeNow();
  skinData_->BgDirty = true;
  HideGlowWindow(skinData_->GlowIndex);
  this->Repaint();
}

// The form's focus moved: the platform's handling with drawing off, unless the button is
// itself taking the focus.
template <class Base>
bool TacSkinnedPushButton<Base>::FocusChanged(TMessage& m) {
  if (!this->Visible()) return false;
  RedrawOffScope off(TWinControl::HandleIfAllocated(this), !focusReentry_);
  Base::WndProc(m);
  return true;
}

template <class Base>
bool TacSkinnedPushButton<Base>::TextChanged() {
  if (this->Destroying() || !(Kind<Base>::HiddenChangesTaken || this->Visible())) return false;
  skinData_->Invalidate();
  return true;
}

template void TacSkinnedPushButton<TButton>::WndProc(TMessage&);
template void TacSkinnedPushButton<TBitBtn>::WndProc(TMessage&);

}  // namespace qv::skin
