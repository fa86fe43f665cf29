#include "forms/border/border_form.h"
#include "gdi/messages/control_tree.h"
#include "forms/animations/form_animations.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/frame/caption_mouse_rules.h"
#include "gdi/layered/layered_windows.h"
#include "forms/animations/move_blend.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "windows/dialogs/dialog_animations.h"
#include "windows/dialogs/dialog_wnd.h"

namespace qv::skin {

namespace {

// The dialog adapter as the owner of its border window.
class TacDialogBorderOwner : public TObject, public IacBorderOwner {
 public:
  explicit TacDialogBorderOwner(TacDialogWnd* D) : d_(D) {}
  HWND OwnerWindow() const override { return d_->CtrlHandle; }
  uint32_t OwnerStateFlags() const override { return d_->StateFlags; }
  void PaintFrame() override { d_->PaintAll(); }
  void SetHotButton(int32_t Code, bool Repaint) override { d_->SetHotButton(Code, Repaint); }
  int32_t OwnerCaptionHeight(bool UseExtended) const override { return d_->CaptionHeight(UseExtended); }
  int32_t OwnerMenuHeight() const override { return 0; }
  int32_t OwnerMenuRows() const override { return 0; }
  void StopButtonAnimations() override { d_->FreeButtonAnimations(); }
  // A dialog's border offers close (with a system menu) and help (with context help) only:
  // its system menu shows neither maximise nor minimise.
  TacHitFrame CaptionButtons() const override {
    // Where the frame as it is now has them, not where the last layout put them.
    const TacCaptionButtonRects buttons = d_->ButtonRects(d_->FrameLayout());
    TacHitFrame f;
    f.Rules.VisibleClose = d_->HasSysMenu();
    f.Help = d_->HasHelpButton();
    f.CloseRect = buttons.Close;
    f.HelpRect = buttons.Help;
    RECT icon{};
    d_->GetIconRect(icon);
    f.IconRect = ToPixRect(icon);
    return f;
  }
  TsCommonData* OwnerSkinData() const override { return d_->SkinData; }
  // A press on the border window's caption: the border window carries the drag (composed
  // desktop or not), except for a maximised or minimised dialog.
  bool StartBlendOnMoving() override {
    TsSkinManager* m = d_->SkinManager;
    if (!m || !m->AnimEffects()) return false;
    const TacBlendOnMoving* blend = m->AnimEffects()->BlendOnMoving();
    HWND wnd = d_->CtrlHandle;
    if (!CaptionDragBlends({.Active = blend->Active(),
                            .Value = blend->BlendValue(),
                            .Minimized = wnd && IsIconic(wnd),
                            .Maximized = wnd && IsZoomed(wnd),
                            .BorderWindow = true}))
      return false;
    d_->StartBlendOnMoving();
    return true;
  }

 private:
  TacDialogWnd* d_;
};

}  // namespace

IacBorderOwner* TacDialogWnd::BorderOwner() {
  if (!borderOwner_) borderOwner_ = std::make_unique<TacDialogBorderOwner>(this);
  return borderOwner_.get();
}

void TacDialogWnd::SyncBorderForm() {
  const bool wanted = SkinManager && SkinManager->Active() && SkinManager->ExtendedBorders() && CtrlHandle &&
                      IsWindow(CtrlHandle) && !Released;
  if (!wanted) {
    FreeBorderForm();
    return;
  }
  if (BorderForm) return;
  auto* owner = dynamic_cast<TacDialogBorderOwner*>(BorderOwner());
  BorderForm = new TacBorderForm(owner);
  BorderForm->SkinData = SkinData;
  // The frame is drawn around the window now: new cache size and region.
  if (SkinData) SkinData->BgDirty = true;
  RegionDirty = true;
  UpdateBorderForm(true);
}

void TacDialogWnd::UpdateBorderForm(bool Repaint) {
  if (!BorderForm) return;
  HWND bw = BorderWindowOf(BorderForm);
  // A hidden dialog takes its frame along (an owned window stays when its owner is hidden).
  if (bw && !(StateFlags & kBlendOnMoving) && (!CtrlHandle || !IsWindowVisible(CtrlHandle))) {
    if (IsWindowVisible(bw)) ShowWindow(bw, SW_HIDE);
    return;
  }
  BorderForm->UpdateBorderWindow(Repaint, 255);
}

void TacDialogWnd::FreeBorderForm() {
  if (!BorderForm) return;
  // A blend still running ends first: its timer holds the border window.
  if (StateFlags & kBlendOnMoving) StopBlendOnMoving();
  TacBorderForm* b = BorderForm;
  BorderForm = nullptr;
  delete b;
  // The frame is drawn inside the window again.
  if (SkinData) SkinData->BgDirty = true;
  RegionDirty = true;
}

void TacDialogWnd::StartBlendOnMoving() {
  if (StateFlags & kBlendOnMoving) return;
  HWND wnd = CtrlHandle;
  if (!wnd || !IsWindow(wnd) || !SkinManager || !SkinManager->AnimEffects()) return;
  StateFlags |= kBlendOnMoving;
  TacBlendOnMoving* blend = SkinManager->AnimEffects()->BlendOnMoving();
  TacBorderForm* border = BorderWithWindow(BorderForm);
  TacMoveTimer* old = MoveTimer;
  MoveTimer = nullptr;
  TacMoveTimer* timer =
      NewMoveTimer(old, Application, wnd, border, nullptr, blend->BlendValue(),
                   DialogBlendOnMovingStep(blend->BlendValue()));
  MoveTimer = timer;
  HWND bw = nullptr;
  if (border) {
    // The border window shows the whole dialog (frame and client) while it is dragged; the
    // dialog itself waits invisible.
    border->UpdateBorderWindow(true, 255);
    border->HoldWhileDragged(true);
    bw = BorderWindowOf(border);
    HWND above = GetWindow(bw, GW_HWNDPREV);
    SetZOrderQuietly(wnd, above ? above : HWND_TOP);
  }
  const HWND moving = BeginMoveBlend(timer, wnd, bw, kRedrawAll);
  // The adapter may be freed inside the loop (the skin removed): then its destructor has
  // ended the blend.
  DragWhileBlending(moving, AliveToken(), [this] {
    if (StateFlags & kBlendOnMoving) StopBlendOnMoving();
  });
}

void TacDialogWnd::StopBlendOnMoving() {
  HWND wnd = CtrlHandle;
  TacMoveTimer* timer = MoveTimer;
  TacBorderForm* border = BorderWithWindow(BorderForm);
  HaltMoveTimer(timer);
  const bool alive = wnd && IsWindow(wnd);
  if (border && alive) {
    ReturnFromBorderWindow(wnd, BorderWindowOf(border), SkinData ? SkinData->CacheBmp.get() : nullptr,
                           POINT{border->OwnerLeft(), border->OwnerTop()},
                           [this] { StateFlags &= ~kBlendOnMoving; });
    SetFocus(wnd);
    RedrawWindow(wnd, nullptr, nullptr, kRedrawAll);
  } else {
    StateFlags &= ~kBlendOnMoving;
    UnlayerUnderSnapshot(wnd);
  }
  if (timer) {
    MoveTimer = nullptr;
    FreeMoveTimer(timer);
  }
  if (border) {
    border->HoldWhileDragged(false);
    // Back in front of the dialog with its hole over the client area.
    if (alive) border->UpdateBorderWindow(true, 255);
  }
}

void TacDialogWnd::RunShowAnimation() {
  TsSkinManager* m = SkinManager;
  if (!m || !m->AnimEffects() || !CtrlHandle) return;
  TacDialogShow* show = m->AnimEffects()->DialogShow();
  if (!show->Active() || show->Time() == 0) return;
  char text[512] = {};
  GetWindowTextA(CtrlHandle, text, sizeof(text));
  Caption = text;
  if (Provider) Provider->AdaptChildren(CtrlHandle);
  AnimShowDialog(this, show->Time(), 255, show->Mode());
}

void TacDialogWnd::RunHideAnimation() {
  TsSkinManager* m = SkinManager;
  if (!m || !m->AnimEffects() || !CtrlHandle) return;
  TacFormHide* hide = m->AnimEffects()->DialogHide();
  if (!hide->Active() || hide->Time() == 0) return;
  AnimHideDialog(this);
  SetLayeredMode(CtrlHandle, false);
  FreeBorderForm();
}

void TacDialogWnd::CaptureBeforeHide() {
  TsSkinManager* m = SkinManager;
  if (!m || !m->AnimEffects() || !SkinData || !CtrlHandle || !IsWindowVisible(CtrlHandle)) return;
  TacFormHide* hide = m->AnimEffects()->DialogHide();
  if (!hide->Active() || hide->Time() == 0) return;
  if (!SkinData->CacheBmp || SkinData->CacheBmp->Empty() || SkinData->BgDirty) PaintAll();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache || cache->Empty()) return;
  CopyDialogImage(this, cache, true);
  if (HWND bw = BorderWindowOf(BorderForm)) {
    // The border window shows the whole dialog from now on, until the hide animation takes
    // it over.
    SetWindowRgn(bw, nullptr, FALSE);
    UpdateLayeredFromBitmap(bw, cache, 255, nullptr);
  } else {
    FreeAndNil(SnapshotForm);
    SnapshotForm = MakeSnapshotForm(CtrlHandle);
  }
}

void TacDialogWnd::FreeEffects() {
  if (StateFlags & kBlendOnMoving) StopBlendOnMoving();
  FreeAndNil(MoveTimer);
  FreeBorderForm();
  FreeAndNil(SnapshotForm);
}

TForm* TacDialogWnd::TakeSnapshotForm() {
  TForm* f = SnapshotForm;
  SnapshotForm = nullptr;
  return f;
}

}  // namespace qv::skin
