// The window commands of a skinned form (WM_SYSCOMMAND; an MDI child's take their own way,
// named in the router): the restore after the hide effect and the maximise after the minimise
// animation run quietly; the outline drag takes move and size (rmBorder); after the command
// the frame and the hot caption button follow (an MDI parent's frame: the router's step in
// place of that), and Alt+Space opens the skinned system menu.
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/system/system_animation.h"

namespace qv::skin {

bool TsSkinProvider::WmSysCommand(TMessage& Message,
                                  bool (TsSkinProvider::*FrameFollowsElsewhere)(const TMessage&, HWND)) {
  SysCommand(Message, FrameFollowsElsewhere);
  return true;
}

void TsSkinProvider::SysCommand(TMessage& Message,
                                bool (TsSkinProvider::*FrameFollowsElsewhere)(const TMessage&, HWND)) {
  HWND wnd = ownerForm_->Handle();
  const WPARAM command = Message.WParam;
  const WPARAM family = command & 0xFFF0;
  const TacCallOutWatch still(*this);
  // An MDI child's commands never come here: the router hands them to MDIChildSysCommand.
  if (command == kScDragMove) {
    ownerForm_->Repaint();
  } else if (command == SC_RESTORE && (stateFlags_ & kHiddenByEffect)) {
    // Back from the hide effect: the picture is not animated out of the taskbar again.
    stateFlags_ &= ~kHiddenByEffect;
    if (borderForm_) borderForm_->ForgetShown();
    TacSystemAnimationOff quiet;
    CallSaved(Message);
    return;
  } else if (command == SC_MAXIMIZE && !ownerForm_->Parent() && FormEffectCalls().MinimizedByAnimation &&
             FormEffectCalls().MinimizedByAnimation(this)) {
    // Minimised by the animation: it plays backwards while the system maximises quietly.
    TacSystemAnimationOff quiet;
    if (FormEffectCalls().StartRestoreAnimation) FormEffectCalls().StartRestoreAnimation(this);
    CallSaved(Message);
    return;
  }
  if (PrepareOutlineFromCommand(command)) return;
  if (command == SC_RESTORE && !IsMainForm()) {
    TacSystemAnimationOff quiet;
    CallSaved(Message);
  } else {
    CallSaved(Message);
  }
  if (!still.Provider() || !ownerForm_->HandleAllocated()) return;
  // What follows the command: the router's step when it takes it (an MDI parent's frame),
  // else this.
  if (!(this->*FrameFollowsElsewhere)(Message, wnd)) {
    if (family == SC_MINIMIZE) {
      // Rebuilt at full size by the next frame paint.
      if (skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
    } else if (family == SC_MAXIMIZE || family == SC_RESTORE) {
      if (SysMenuRules().VisibleMax) HotButton = HTMAXBUTTON;
      SetHotButton(0, true);
      if (family == SC_RESTORE) {
        skinData_->BgDirty = true;
        if (HasFrame())
          RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        else
          SetWindowRgn(wnd, nullptr, TRUE);
      }
    } else if (family == SC_KEYMENU && Message.LParam == VK_SPACE && SystemMenu && HasFrame() &&
               (ownerForm_->BorderIcons() & biSystemMenu)) {
      // Alt+Space: the skinned system menu under the title-bar icon.
      const TacFrameLayout l = FrameLayout();
      RECT r{};
      GetWindowRect(wnd, &r);
      const TacRect icon = HitFrame().IconRect;
      PopupSystemMenu(r.left + l.FrameWidth, r.top + l.InnerBorderWidth(true) + icon.Height() + l.InnerFrame);
    }
  }
  if (still.Provider() && command == SC_MINIMIZE && MinimizeAnimationOn()) AnimPending = false;
}

}  // namespace qv::skin
