// Activation, caption and icon changes of a skinned form. The system draws its own caption
// while it handles these messages; the skinned one is kept on screen throughout: under a
// cover form or with redrawing switched off while the system works, then the frame is
// painted again, and a border window (extended borders) shows the new state as well.
#include "gdi/layered/layered_windows.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/redraw_off_scope.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

void TsSkinProvider::DropCaptionCaches() {
  captionGlowActive_.reset();
  captionGlowInactive_.reset();
}

void TsSkinProvider::NcActivate(TMessage& Message, void (TsSkinProvider::*Between)()) {
  HWND wnd = ownerForm_->Handle();
  const bool showing = ownerForm_->Showing() && IsWindowVisible(wnd);
  const TacCallOutWatch still(*this);
  stateFlags_ |= kInNCActivate;
  // Cleared however this ends, an exception of the form's handler included (unless the
  // handler freed the provider).
  const ScopeExit activated([&] {
    if (still.Provider()) stateFlags_ &= ~kInNCActivate;
  });
  // A parent keeps its title active while its active MDI child is.
  FormActive = Message.WParam != 0 || MDIKeepsTitleActive();
  skinData_->BgDirty = true;
  skinData_->ReleaseHold();
  // The system must not paint its own caption over the skinned one (LParam -1).
  TMessage quiet = Message;
  if (drawNonClientArea_) quiet.LParam = -1;
  if (showing) {
    const bool composition = IsDwmCompositionEnabled();
    const bool menuLine = HasMainMenuLine();
    bool redrawOff = false, covered = false;
    if (composition) {
      redrawOff = AnimPending || menuLine;
    } else if (AnimPending || autoSetupPending_) {
      redrawOff = true;
    } else if ((!borderForm_ || menuLine) && !ownerForm_->OnPaint) {
      ShowCoverForm(false);
      covered = CoverForm != nullptr;
    }
    if (borderForm_ && !AnimPending && !composition) ApplyWindowRegion(false);
    const bool autoCreated = autoSetupPending_;
    {
      // However the form's own handler ends, an exception included, the window gets its
      // drawing back and the cover goes. The handler may have freed the provider: then only
      // the drawing comes back (the cover went with the provider).
      const ScopeExit uncover([&] {
        if (covered && still.Provider()) RemoveCoverForm();
      });
      const RedrawOffScope redraw(wnd, redrawOff);
      CallSaved(quiet);
    }
    Message.Result = quiet.Result;
    if (!still.Provider()) return;
    if (!composition && autoCreated && IsWindow(wnd))
      RedrawWindow(wnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  } else {
    CallSaved(quiet);
    Message.Result = quiet.Result;
    if (!still.Provider()) return;
  }
  if (FormDestroying() || !ownerForm_->HandleAllocated()) return;
  // The router's step between the form's handling and the frame's (an MDI child's set-up).
  (this->*Between)();
  if (!still.Window()) return;
  // A layered window without a running animation paints its frame now.
  if (!animTimer_ && WindowLayered(wnd)) SendMessageW(wnd, WM_NCPAINT, 1, 0);
  if (!still.Provider()) return;
  if (ownerForm_->FormState() & fsCreating) return;
  // Beside a maximised child's buttons the parent's line is measured again (its title was
  // kept active above).
  if (HasFrame() && HasMDIButtons() && (Message.WParam != 0 || MDIKeepsTitleActive())) MenuRows = -1;
  // A minimise timer stays with the provider between runs: only a running one holds the frame.
  if (!animTimer_ || !animTimer_->Enabled()) {
    if (showing && drawNonClientArea_) SendMessageW(wnd, WM_NCPAINT, 1, 0);
    if (!still.Provider()) return;
    if (borderForm_) borderForm_->UpdateBorderWindow(true, 255);
  }
  TsSkinManager* m = SkinManager();
  if (!(m && m->Designing())) UpdateMenus(Skinned());
  EnsureMenuLineMeasured();
  if (Skinned()) EnsureAdapter();
}

void TsSkinProvider::CaptionTextChange(TMessage& Message, bool (TsSkinProvider::*PassedOnElsewhere)(TMessage&)) {
  HWND wnd = ownerForm_->Handle();
  // The form's own handler of the new text may free the provider: nothing of it is touched
  // after that.
  const TacCallOutWatch still(*this);
  DropCaptionCaches();
  if ((this->*PassedOnElsewhere)(Message)) {
    // Passed on by the router's step (a maximised MDI child's, under its parent's cover).
  } else if (IsDwmCompositionEnabled()) {
    CallSaved(Message);
    if (!still.Provider()) return;
    RepaintNonClient();
  } else {
    skinData_->BgDirty = true;
    FrameDirty = true;
    ShowCoverForm(false);
    const bool covered = CoverForm != nullptr;
    // The cover goes however the form's handler ends, an exception included.
    const ScopeExit uncover([&] {
      if (covered && still.Provider()) RemoveCoverForm();
    });
    CallSaved(Message);
    if (!still.Provider()) return;
    // The skinned caption is drawn below the cover before it goes.
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
    if (!still.Provider()) return;
  }
  if (still.Provider() && borderForm_) borderForm_->UpdateBorderWindow(true, 255);
}

void TsSkinProvider::IconChange(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const bool redrawOff = !IsDwmCompositionEnabled();
  const TacCallOutWatch still(*this);
  {
    // Drawing comes back however the form's handler ends, an exception included.
    const RedrawOffScope redraw(wnd, redrawOff);
    CallSaved(Message);
  }
  if (still.Provider()) RepaintNonClient();
}

// ---------------------------------------------------------------- the messages

bool TsSkinProvider::WmNcActivate(TMessage& Message, void (TsSkinProvider::*Between)()) {
  if (FormDestroying()) return false;
  NcActivate(Message, Between);
  return true;
}

bool TsSkinProvider::WmSetText(TMessage& Message, bool (TsSkinProvider::*PassedOnElsewhere)(TMessage&)) {
  if (!FormShowing(ownerForm_->Handle()) || !drawNonClientArea_ || (ownerForm_->FormState() & fsCreating)) return false;
  CaptionTextChange(Message, PassedOnElsewhere);
  return true;
}

bool TsSkinProvider::WmSetIcon(TMessage& Message) {
  if (!FormShowing(ownerForm_->Handle()) || Loading() || Message.LParam == 0 || AnimationInProgress || AnimPending)
    return false;
  IconChange(Message);
  return true;
}

}  // namespace qv::skin
