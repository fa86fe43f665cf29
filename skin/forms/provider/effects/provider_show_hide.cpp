// The show and hide effects of a skinned form: the show animation after the form's window
// comes up (the form held layered and its children's drawing held until it runs), the hide
// animation from the frame picture when the window hides or closes, the snapshot and border
// window that keep the form's picture on screen meanwhile, and the fade-out of a form without
// a skin of its own.
#include <vector>

#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/paint/form_picture.h"
#include "forms/provider/skin_change/provider_live_skin.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/layered/window_region_win.h"

namespace qv::skin {

namespace {

TacFormHide* HideEffect(TsSkinManager* M) { return M ? M->AnimEffects()->FormHide() : nullptr; }

bool HideEffectWanted(TsSkinManager* M) {
  TacFormHide* h = HideEffect(M);
  return h && h->Active() && h->Time() > 0;
}

// The frame cache holds a picture of the form that the hide effect can show (a minimise
// empties it; the next frame paint makes it again).
bool HasFramePicture(const TsCommonData* D) { return D && D->CacheBmp && !D->CacheBmp->Empty(); }

// The visible windowed children of Form stop drawing; their windows are noted, so that
// their drawing comes back even when the form or its provider is gone meanwhile.
void HoldRedrawOfChildren(TWinControl* Form, std::vector<HWND>& Held) {
  for (int i = 0; i < Form->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Form->Controls(i));
    if (w && w->Visible() && w->HandleAllocated()) {
      Held.push_back(w->Handle());
      w->Perform(WM_SETREDRAW, 0, 0);
    }
  }
}

void ReleaseRedrawOfChildren(std::vector<HWND>& Held) {
  std::vector<HWND> held;
  held.swap(Held);
  for (HWND w : held)
    if (IsWindow(w)) SendMessageW(w, WM_SETREDRAW, 1, 0);
}

}  // namespace

// ---------------------------------------------------------------- unskinned forms

void TsSkinProvider::UnskinnedAfterSteps(const TMessage& Message) {
  if (Message.Msg != WM_WINDOWPOSCHANGED || !ownerForm_ || !ownerForm_->HandleAllocated()) return;
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  TsSkinManager* m = SkinManager();
  HWND wnd = ownerForm_->Handle();
  if (!pos || !(pos->flags & SWP_HIDEWINDOW) || !m || !m->Active() || !LayeredWindowsAvailable() || IsIconic(wnd) ||
      InHideEffect || !drawNonClientArea_ || !HideEffectWanted(m))
    return;
  // A form without a skin of its own (its section is not in the skin) still fades out.
  const TacCallOutWatch still(*this);
  // This form's fade gets a timer of its own: one still fading another form runs on.
  if (FormEffectCalls().ForgetHideTimer) FormEffectCalls().ForgetHideTimer();
  InHideEffect = true;
  if (FormEffectCalls().HideForm) FormEffectCalls().HideForm(this);
  if (!still.Provider()) return;
  if (ownerForm_->HandleAllocated()) SetLayeredMode(ownerForm_->Handle(), false);
  InHideEffect = false;
}

// ---------------------------------------------------------------- show and hide effects

void TsSkinProvider::ShowEffect(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const TacCallOutWatch still(*this);
  TsSkinManager* m = SkinManager();
  stateFlags_ &= ~kHiddenByEffect;
  // The border window follows the form again (it held the form's picture for the hide).
  if (borderForm_) borderForm_->ForgetShown();
  if (PreviewMode && (!Application || !Application->MainForm() || IsMainForm())) PreviewHandshake(wnd);
  UpdateMenus(skinData_->Skinned(false));
  if (adapter_) adapter_->ScanControls(nullptr);
  TacFormShow* show = m ? m->AnimEffects()->FormShow() : nullptr;
  AnimPending = show && show->Active() && wnd != PreviewWnd;
  bool layered = false;
  // Taken out of sight by the layered mode's end: the animation shows the window.
  bool waitsForAnimation = false;
  std::vector<HWND> heldChildren;
  // An error below (a handler of the show, the animation), or the provider freed by one,
  // leaves the form visible and painted, not layered at alpha 1, out of sight or with its
  // children's drawing held.
  struct Unwind {
    TsSkinProvider* P;
    HWND Wnd;
    const TacCallOutWatch& Still;
    const bool& Layered;
    const bool& WaitsForAnimation;
    std::vector<HWND>& Held;
    bool Armed = true;
    ~Unwind() {
      if (!Armed) return;
      if (Still.Provider()) {
        P->AnimPending = false;
        P->ShowPending = false;
        if (P->skinData_) P->skinData_->ReleaseHold();
      }
      ReleaseRedrawOfChildren(Held);
      if (!IsWindow(Wnd)) return;
      if (Layered) RemoveExStyle(Wnd, WS_EX_LAYERED);
      // The window's form is alive while its window is (the form destroys it).
      TWinControl* form = TWinControl::FindControl(Wnd);
      if (WaitsForAnimation && form && form->Showing() && !(GetWindowLongW(Wnd, GWL_STYLE) & WS_VISIBLE))
        SendMessageW(Wnd, WM_SETREDRAW, 1, 0);
      RedrawWindow(Wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  } unwind{this, wnd, still, layered, waitsForAnimation, heldChildren};
  if (AnimPending) {
    skinData_->Hold(kHoldShow);
    ShowPending = true;
    // Layered with alpha 1: shown but practically invisible until the animation runs.
    layered = SetLayeredMode(wnd, true);
    if (layered) {
      ApplyWindowRegion(false);
      InRegionUpdate = false;
    }
    HoldRedrawOfChildren(ownerForm_, heldChildren);
  } else {
    skinData_->ReleaseHold();
  }
  SyncBorderWindowToSkin();
  CallSaved(Message);
  if (!still.Provider()) return;
  CheckScrollAdapter();
  if (AnimPending) {
    ReleaseRedrawOfChildren(heldChildren);
    if (layered) {
      SetLayeredMode(wnd, false);
      waitsForAnimation = true;
    }
    layered = false;
    AnimPending = false;
    if (FormEffectCalls().ShowForm) FormEffectCalls().ShowForm(this, show->Time(), 255, show->Mode());
    if (!still.Provider()) return;
    ShowPending = false;
    // Whatever the animation left undone: the form ends painted in full.
    skinData_->ReleaseHold();
    if (IsWindowVisible(wnd) && !WindowLayered(wnd)) {
      skinData_->BgDirty = true;
      FrameDirty = true;
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
  }
  unwind.Armed = false;
  if (stateFlags_ & kHiddenByEffect) {
    // The border window, made or hidden while the form was still invisible, took that hide
    // for one by the hide effect and held its picture: the form is shown, the border window
    // follows it again.
    stateFlags_ &= ~kHiddenByEffect;
    if (borderForm_) {
      borderForm_->ForgetShown();
      borderForm_->UpdateBorderWindow(true, 255);
    }
  }
}

void TsSkinProvider::PrepareHidePicture() {
  // (Only with a frame picture: the callers check it.)
  stateFlags_ |= kHiddenByEffect;
  PaintFormToBitmap(skinData_->CacheBmp.get(), this);
  if (TacBorderForm* border = BorderWithWindow(borderForm_.get())) {
    HWND bw = border->Handle();
    border->HoldShown();
    HandWindowRegion(bw, border->BuildRegion(0, 0), false);
    UpdateLayeredFromBitmap(bw, skinData_->CacheBmp.get(), 255, nullptr);
    ShowQuietly(bw, HWND_TOP);
  }
}

void TsSkinProvider::DropSnapshot() { FreeAndNil(SnapshotForm); }

bool TsSkinProvider::HideOnPosChanging(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  // (Swallowed before this while a region is set or the form is read: RouteMessage.)
  TsSkinManager* m = SkinManager();
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (pos && m && LayeredWindowsAvailable() && drawNonClientArea_ && !InHideEffect) {
    if ((pos->flags & SWP_HIDEWINDOW) && HasFramePicture(skinData_.get()) && !IsIconic(wnd) && m->MinimizeState() != 2 &&
        HideEffectWanted(m) && !(stateFlags_ & kHiddenByEffect)) {
      PrepareHidePicture();
      if (!borderForm_) {
        DropSnapshot();
        SnapshotForm = MakeSnapshotForm(wnd);
      }
    } else if (TacBorderForm* border = borderForm_.get();
               border && pos->cx != 0 && pos->cy != 0 && (pos->flags & SWP_NOACTIVATE) &&
               !(pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) &&
               (pos->cx < LastClientRect.right || pos->cy < LastClientRect.bottom) && !SkinnedScrollBarShown() &&
               BorderWindowOf(border)) {
      // Shrinking: the border window's hole follows before the form is placed behind it.
      stateFlags_ |= kBorderFollowsSize;
      HWND bw = border->Handle();
      HandWindowRegion(bw, border->BuildRegion(pos->cx, pos->cy), false);
      SetZOrderQuietly(wnd, bw);
      stateFlags_ &= ~kBorderFollowsSize;
    }
  }
  CallSaved(Message);
  return true;
}

void TsSkinProvider::HideOnPosChanged(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  TsSkinManager* m = SkinManager();
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (!pos || !m || !LayeredWindowsAvailable() || !drawNonClientArea_) {
    CallSaved(Message);
    return;
  }
  FollowCaptionZoom();
  if (!InHideEffect && (pos->flags & SWP_HIDEWINDOW) && HasFramePicture(skinData_.get()) && !IsIconic(wnd)) {
    if (m->MinimizeState() == 2) {
      if (IsMainForm() && MinimizeAnimationOn()) {
        if (PassOnFirst(Message, TacStillThere::Provider)) AnimPending = false;
        return;
      }
    } else if (HideEffectWanted(m)) {
      // Under composition the window goes practically invisible (layered at alpha 1), so
      // that the system shows no hide of its own; the animation shows the form's picture.
      const bool layered = IsDwmCompositionEnabled() && SetLayeredMode(wnd, true);
      const TacCallOutWatch still(*this);
      CallSaved(Message);
      if (!still.Provider()) return;
      InHideEffect = true;
      if (FormEffectCalls().HideForm) FormEffectCalls().HideForm(this);
      if (!still.Provider()) return;
      // The layered mode ends with the hide: left on, the next show would bring the form
      // back at alpha 1.
      if (layered && ownerForm_->HandleAllocated()) RemoveExStyle(wnd, WS_EX_LAYERED);
      if (!(Application && Application->Terminated())) InHideEffect = false;
      // A snapshot the animation did not take over does not stay on screen.
      DropSnapshot();
      return;
    }
  }
  // The window is gone without the effect: nothing keeps its picture on screen.
  if (pos->flags & SWP_HIDEWINDOW) DropSnapshot();
  if (!PassOnFirst(Message, TacStillThere::Form)) return;
  if (borderForm_ && !(pos->flags & (SWP_NOREDRAW | SWP_FRAMECHANGED)) && !(stateFlags_ & 0x80))
    borderForm_->UpdateBorderWindow(false, 255);
}

// ---------------------------------------------------------------- the messages

bool TsSkinProvider::WmClose(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  if (!HideEffectWanted(SkinManager()) || !drawNonClientArea_ || (stateFlags_ & kHiddenByEffect)) return false;
  // A minimised form, or one without a frame picture, simply disappears: a border window
  // held for the hide would show a picture of the closed form that nothing takes away.
  if (IsIconic(wnd) || !HasFramePicture(skinData_.get())) return false;
  PrepareHidePicture();
  if (!PassOnFirst(Message, TacStillThere::Window) || !IsWindowVisible(wnd) || !(stateFlags_ & kHiddenByEffect)) return true;
  // The close was refused: the form stays, so it is not "hidden by the effect" (its next
  // hide makes its own picture, a restore is an ordinary one) and the border window
  // follows it again. The cache holds the form's picture now: the frame is rebuilt.
  stateFlags_ &= ~kHiddenByEffect;
  skinData_->BgDirty = true;
  if (borderForm_) {
    borderForm_->ForgetShown();
    borderForm_->UpdateBorderWindow(true, 255);
  }
  return true;
}

bool TsSkinProvider::CmShowingChanged(TMessage& Message) {
  if (!drawNonClientArea_ || !ownerForm_->Showing() || !skinData_->Skinned(false)) {
    // Without the show effect the controls whose windows came with the showing still
    // get their window adapters (the effect scans them itself).
    if (adapter_ && ownerForm_->Showing()) adapter_->ScanControls(nullptr);
    return false;
  }
  ShowEffect(Message);
  return true;
}

// ---------------------------------------------------------------- the window shown and hidden

bool TsSkinProvider::ParentOpeningShowsPlainly(const TMessage& Message) const {
  // The main form coming back with its owner while the minimise animation is on: the
  // animation brings it back, the show is passed on and nothing else happens.
  return Message.Msg == WM_SHOWWINDOW && Message.LParam == SW_PARENTOPENING && ownerForm_ &&
         ownerForm_->FormStyle() != fsMDIChild && MinimizeAnimationOn() && IsMainForm();
}

bool TsSkinProvider::WmShowWindow(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  if (ownerForm_->FormStyle() != fsMDIChild) {
    if (Message.WParam == 1 && IsDwmCompositionEnabled() && !AnimationInProgress && !WindowLayered(wnd))
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
    if (ParentOpeningShowsPlainly(Message)) {
      CallSaved(Message);
      return true;
    }
  }
  if (!PassOnFirst(Message)) return true;
  if (Message.WParam == 1 && ownerForm_->Parent() && ownerForm_->FormStyle() != fsMDIChild) {
    skinData_->SkinState &= static_cast<uint16_t>(~1u);
    skinData_->BgDirty = true;
  }
  return true;
}

bool TsSkinProvider::CmVisibleChanged(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Provider)) return true;
  if (Message.WParam == 0) {
    if (!FormDestroying() && skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
    StopButtonAnimations();
  } else if (ownerForm_->Parent()) {
    SendParentPainted(ownerForm_);
  }
  return true;
}

}  // namespace qv::skin
