// The skin provider as the owner of its form's border window: the border window asks the
// form's state through it, and the branches only a skinned form has (its hit-test event, the
// grip, the hide effect, screen snapping, the edge double-click stretch, the client hole as
// the provider lays the form out) run here.
#include "forms/provider/border/provider_border_owner.h"

#include <algorithm>

#include "forms/frame/caption_mouse_rules.h"
#include "forms/provider/paint/form_picture.h"
#include "forms/provider/skin_provider.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gui/controls/size_constraints.h"

namespace qv::skin {

// The provider's friend: it reads the frame's mouse state and keeps the stretch's bounds.
class TacProviderBorderOwner : public IacBorderOwner {
 public:
  explicit TacProviderBorderOwner(TsSkinProvider* P) : p_(P) {}
  HWND OwnerWindow() const override {
    TCustomForm* f = p_->OwnerForm();
    return TWinControl::HandleIfAllocated(f);
  }
  uint32_t OwnerStateFlags() const override { return p_->stateFlags_; }
  void PaintFrame() override { p_->PaintAll(); }
  void SetHotButton(int32_t Code, bool Repaint) override { p_->SetHotButton(Code, Repaint); }
  int32_t OwnerCaptionHeight(bool UseExtended) const override { return p_->CaptionHeight(UseExtended); }
  int32_t OwnerMenuHeight() const override { return p_->FrameLayout().MenuHeight; }
  int32_t OwnerMenuRows() const override { return p_->FrameLayout().MenuRows; }
  void StopButtonAnimations() override { p_->StopButtonAnimations(); }
  TacHitFrame CaptionButtons() const override {
    TacHitFrame f = p_->HitFrame();
    f.HasBorderWindow = false;  // the buttons are hit here, in border-window coordinates
    return f;
  }
  TsCommonData* OwnerSkinData() const override { return p_->SkinData(); }
  bool StartBlendOnMoving() override {
    p_->StartBlendOnMoving();
    return true;
  }

  int32_t OwnerHitTest(POINT Screen) override {
    if (!p_->OnExtHitTest) return 0;
    int code = 0;
    p_->OnExtHitTest(p_, code, Screen.x, Screen.y);
    return code;
  }
  bool OwnerHasGrip() const override { return true; }
  bool OwnerModal() const override { return p_->OwnerForm() && (p_->OwnerForm()->FormState() & fsModal); }
  bool HideInBorderWindow() const override { return p_->DrawNonClientArea(); }
  void AddOwnerStateFlags(uint32_t Flags) override { p_->stateFlags_ |= Flags; }
  bool PaintWholeOwner(TBitmap* Bmp) override {
    PaintFormToBitmap(Bmp, p_);
    return true;
  }
  bool ScreenSnap() const override { return p_->ScreenSnap(); }
  int32_t SnapBuffer() const override { return p_->SnapBuffer(); }
  void EndOutlineDrag(POINT Screen) override {
    if (p_->ResizeMode() == rmBorder) p_->EndOutlineDrag(Screen.x, Screen.y);
  }

  void OwnerDoubleClick(TacBorderForm& Border, int32_t Hit, TMessage& Message) override {
    if (!p_->OwnerForm()) return;
    TCustomForm* form = p_->OwnerForm();
    HWND o = Border.OwnerWnd();
    if (!o) return;
    switch (Hit) {
      case HTCAPTION:
        // The form's own rule; the provider may be freed by the command.
        Message.WParam = 0;
        p_->CaptionDoubleClick(o);
        return;
      case HTSYSMENU:
        // The form may be freed by the command: nothing of this object is touched after it.
        SendMessageW(o, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
      case HTLEFT:
      case HTRIGHT:
      case HTTOP:
      case HTBOTTOM: {
        if (form->BorderStyle() != bsSizeable) return;
        RECT work{};
        GetWorkArea(work);
        const bool horizontal = Hit == HTLEFT || Hit == HTRIGHT;
        const uint32_t flag = horizontal ? kStretchedHorz : kStretchedVert;
        // The bounds before the stretch are the provider's: they outlive this window.
        RECT& normal = p_->NormalBounds;
        int32_t left = form->Left(), top = form->Top(), width = form->Width(), height = form->Height();
        const bool restore = (p_->stateFlags_ & flag) != 0;
        if (restore) {
          if (horizontal) {
            left = normal.left;
            width = RectWidth(normal);
          } else {
            top = normal.top;
            height = RectHeight(normal);
          }
          p_->stateFlags_ &= ~flag;
        } else {
          if (horizontal) {
            normal.left = left;
            normal.right = left + width;
            const int32_t extra = FrameWidthExtra(&Border);
            left = work.left + extra;
            width = RectWidth(work) - 2 * extra;
          } else {
            normal.top = top;
            normal.bottom = top + height;
            const int32_t title = TitleHeightExtra(&Border), frame = FrameWidthExtra(&Border);
            top = work.top + title;
            height = RectHeight(work) - title - frame;
          }
        }
        form->SetBounds(left, top, width, height);
        // Set after the stretch itself: the provider's bookkeeping of later moves must not
        // take this one for a move of the user's.
        if (!restore) p_->stateFlags_ |= flag;
        Border.UpdateBorderWindow(true, 255);
        return;
      }
      default:
        return;
    }
  }

  bool CaptionPressed(TacBorderForm& Border) override {
    TsSkinManager* m = Border.SkinManager();
    if (!m || !m->AnimEffects()) return false;
    TacBlendOnMoving* blend = m->AnimEffects()->BlendOnMoving();
    HWND o = OwnerWindow();
    const TCustomForm* form = p_->OwnerForm();
    if (!CaptionDragBlends({.Active = blend->Active(),
                            .Value = blend->BlendValue(),
                            .Allowed = p_->AllowBlendOnMoving(),
                            .Minimized = o && IsIconic(o),
                            .Maximized = o && IsZoomed(o),
                            .MdiChild = form && form->FormStyle() == fsMDIChild,
                            .BorderWindow = true,
                            .Composition = IsDwmCompositionEnabled()}))
      return false;
    StartBlendOnMoving();
    return true;
  }

  bool HoldBorderUpdate(TacBorderForm& Border, HWND Owner) override {
    if (p_->Destroying() || !p_->OwnerForm() || p_->OwnerForm()->Destroying()) {
      // Frees the border window: nothing of it may follow.
      p_->SyncBorderWindow(false);
      return true;
    }
    // Not while the form's skin data is being updated, while an animation covers the
    // form, or while the screen arranges its forms.
    TsCommonData* d = Border.SkinData;
    if (d->InUpdate() || p_->AnimPending || d->HeldBack() || !p_->DrawNonClientArea() ||
        (Screen && Screen->AlignLevel() == 1))
      return true;
    if (!IsWindowVisible(Owner) && (p_->stateFlags_ == 0 || p_->stateFlags_ == kInNCActivate)) {
      ShowWindow(Border.Handle(), SW_HIDE);
      return true;
    }
    return false;
  }

  bool ZoomedSkinCaption() const override { return p_->ZoomedSkinCaption; }
  bool TrimZoomedBottom() const override { return true; }

  bool ClientHole(uint32_t Flags, int32_t NewWidth, int32_t NewHeight, SIZE Client, RECT& Hole) override {
    int32_t cw = Client.cx, ch = Client.cy;
    const TacFrameLayout l = p_->FrameLayout();
    TCustomForm* form = p_->OwnerForm();
    if ((Flags & kBorderFollowsSize) && form && !form->Showing()) {
      // The border follows a size change of a form that is not shown: the hole takes the
      // new size when it lies above the form's minimum size, else the client as the last
      // size change left it.
      const TSizeConstraints* c = form->Constraints();
      const int32_t minWidth = c ? c->MinWidth() : 0, minHeight = c ? c->MinHeight() : 0;
      if (NewWidth > minWidth && NewHeight > minHeight) {
        RECT wr{};
        GetWindowRect(OwnerWindow(), &wr);
        cw = std::max<int32_t>(0, NewWidth - (RectWidth(wr) - cw));
        ch = std::max<int32_t>(0, NewHeight - (RectHeight(wr) - ch));
      } else {
        cw = RectWidth(p_->LastClientRect);
        ch = RectHeight(p_->LastClientRect);
      }
    }
    Hole.left = l.ClientOffsetX();
    Hole.top = l.ClientOffsetY();
    Hole.right = Hole.left + cw + l.VScrollThickness;
    Hole.bottom = Hole.top + ch + l.HScrollThickness;
    Hole.top -= l.MenuRows * l.MenuHeight;
    return true;
  }

 private:
  TsSkinProvider* p_;
};

std::unique_ptr<IacBorderOwner> NewProviderBorderOwner(TsSkinProvider* Provider) {
  return std::make_unique<TacProviderBorderOwner>(Provider);
}

}  // namespace qv::skin
