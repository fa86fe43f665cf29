// The skin provider's window region: the corner cut-outs of the frame images collected, the
// region chosen for the form's state and handed to the window, and the region step at the
// start of a frame paint (the choice itself is ChooseWindowRegion, window_region.cpp).
//
// The region is built again only after a size or skin change (RegionDirty): applying it
// never re-arms it, so a region whose redraw arrives later cannot start another paint.
#include "core/skin_loader.h"
#include "forms/frame/frame_shadow.h"
#include "forms/provider/skin_provider.h"
#include "forms/frame/window_region.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/layered/window_region_win.h"
#include "gui/controls/size_constraints.h"

namespace qv::skin {

void TsSkinProvider::CollectCutRects() {
  TsSkinManager* m = SkinManager();
  CutRects.clear();
  if (!m || !ownerForm_ || !ownerForm_->HandleAllocated()) return;
  const TacSkinTables& t = m->Tables();
  const int32_t titleMask = TitleBorderMask(t, TitleSkinIndex(), TitleSkinName());
  const TacFrameLayout l = FrameLayout();
  CutRects = CollectFrameCutRects(t, skinData_->BorderMaskIndex, titleMask, l.TitleWidth(), l.WindowHeight);
}

HRGN TsSkinProvider::BuildRegion(int32_t X, int32_t Y) {
  const TacFrameLayout l = FrameLayout();
  return BuildFrameRegion(CutRects, X, Y, l.TitleWidth(), l.WindowHeight);
}

bool TsSkinProvider::ApplyWindowRegion(bool Repaint) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return false;
  HWND wnd = ownerForm_->Handle();
  const TacFrameLayout l = FrameLayout();
  TacRegionInput in;
  in.DrawNonClient = drawNonClientArea_;
  in.NoRegion = NoRegion;
  in.HasFrame = l.HasFrame;
  in.Sizable = IsSizable(wnd);
  in.Minimized = l.Minimized;
  in.Maximized = l.Maximized;
  in.FramePainted = FramePainted;
  if (!FramePainted && in.DrawNonClient && !in.NoRegion)
    in.OwnerKeepsRegion = SendMessageW(wnd, kRegionQueryMsg, kRegionQueryCode, 0) == static_cast<LRESULT>(kRegionQueryCode);
  // A form docked into another control leaves its shape to the dock site.
  in.Docked = ownerForm_->Parent() != nullptr && ownerForm_->DragKind() == dkDock;
  // A form with a largest size is not sized to the work area when maximised: it keeps its
  // shaped corners.
  const TSizeConstraints* limits = ownerForm_->Constraints();
  in.MaxConstraint = limits && (limits->MaxWidth() > 0 || limits->MaxHeight() > 0);
  in.HasBorderWindow = l.HasBorderWindow;
  in.ZoomedSkinCaption = ZoomedSkinCaption;
  in.MDIChild = l.MDIChild;
  in.FrameWidth = l.FrameWidth;
  in.InnerFrame = l.InnerFrame;
  in.CaptionHeight = l.CaptionHeight(false);
  in.Width = l.WindowWidth;
  in.Height = l.WindowHeight;
  const TacRegionChoice c = ChooseWindowRegion(in);
  switch (c.Kind) {
    case TacRegionKind::Keep:
      return false;
    case TacRegionKind::Remove:
      SetWindowRgn(wnd, nullptr, FALSE);
      return false;
    default:
      break;
  }
  InRegionUpdate = true;
  HRGN rgn = c.Kind == TacRegionKind::Rect ? CreateRectRgn(c.Rect.Left, c.Rect.Top, c.Rect.Right, c.Rect.Bottom)
                                           : BuildRegion(0, 0);
  const bool set = rgn && HandWindowRegion(wnd, rgn, Repaint);
  InRegionUpdate = false;
  return set;
}

// The region step at the start of a frame paint.
void TsSkinProvider::ApplyRegionBeforePaint(bool& PaintEnds) {
  PaintEnds = false;
  if (InRegionUpdate || !RegionDirty || !ownerForm_->HandleAllocated()) return;
  HWND wnd = ownerForm_->Handle();
  RegionDirty = false;
  RegionSize = SIZE{WindowRectWidth(wnd), WindowRectHeight(wnd)};
  if (HasFrame() || IsSizable(wnd) || IsIconic(wnd)) {
    CollectCutRects();
    // A form being shown at a place of its own gets the region quietly and this paint goes
    // on. Otherwise the region comes with a redraw of its own and this paint ends: the
    // redraw paints the frame with the region in place (the region is not built again for
    // it). Where no region was set, or no redraw was asked for during an animation, this
    // paint goes on, so the frame is never left unpainted.
    const bool beingShown = (ownerForm_->FormState() & fsShowing) && ownerForm_->Position() != poDefault &&
                            !IsZoomed(wnd);
    if (beingShown) {
      ApplyWindowRegion(false);
    } else {
      const bool repaint = !AnimationInProgress;
      PaintEnds = ApplyWindowRegion(repaint) && repaint;
    }
  } else {
    SetWindowRgn(wnd, nullptr, FALSE);
  }
}

}  // namespace qv::skin
