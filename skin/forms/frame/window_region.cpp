/*
 * Decides what a form's window region should be and builds it. ChooseWindowRegion works on plain
 * flags and sizes alone; when it answers CutOut, the runs from CollectFrameCutRects go into
 * BuildFrameRegion. Nothing here puts a region on a window.
 */
#include "forms/frame/window_region.h"

#include "core/skin_image_region_runs.h"
#include "core/skin_loader.h"
#include "forms/frame/frame_geometry.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/layered/window_region_win.h"

namespace qv::skin {

TAOR CollectFrameCutRects(const TacSkinTables& Tables, int32_t FormBorderImage, int32_t TitleBorderImage,
                          int32_t TitleWidth, int32_t FormHeight) {
  TAOR runs;
  if (Tables.IsValidImgIndex(FormBorderImage)) {
    CollectFrameTransparentRuns(runs, TitleWidth, FormHeight, Tables,
                                Tables.Masks()[static_cast<size_t>(FormBorderImage)]);
  }
  if (Tables.IsValidImgIndex(TitleBorderImage))
    CollectTransparentRuns(runs, TitleWidth, Tables, Tables.Masks()[static_cast<size_t>(TitleBorderImage)], 0, false);
  return runs;
}

HRGN BuildFrameRegion(const TAOR& CutRects, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  HRGN rgn = RegionWithoutCutOuts(CutRects, Width, Height);
  if (rgn && (X || Y)) OffsetRgn(rgn, X, Y);
  return rgn;
}

TacRegionChoice ChooseWindowRegion(const TacRegionInput& In) {
  TacRegionChoice c;
  if (!In.DrawNonClient || In.NoRegion) return c;
  if (!In.HasFrame && !In.Minimized && !In.Sizable) return c;
  if (!In.FramePainted && In.OwnerKeepsRegion) return c;
  // Tested after the conditions that keep the region, so a docked form that meets one of them
  // keeps its region instead of losing it.
  if (In.Docked) {
    c.Kind = TacRegionKind::Remove;
    return c;
  }
  c.Kind = TacRegionKind::Rect;
  if (In.HasBorderWindow) {
    const int32_t f = In.FrameWidth;
    // With FrameWidth 8, InnerFrame 4 and CaptionHeight 22 the usual top is 4 + 22 + 8 = 34. A
    // zoomed skin caption leaves InnerFrame out and starts higher by the overlap.
    const int32_t t = In.ZoomedSkinCaption ? f + In.CaptionHeight - kZoomedCaptionOverlap : In.InnerFrame + In.CaptionHeight + f;
    c.Rect = {f, t, In.Width - f, In.Height - f};
  } else if (!In.Maximized || In.MaxConstraint || In.MDIChild) {
    c.Kind = TacRegionKind::CutOut;
  } else {
    // A plainly maximised form loses its frame strips on all four sides, so the corner runs are
    // not needed.
    c.Rect = {In.FrameWidth, In.InnerFrame, In.Width - In.FrameWidth, In.Height - In.InnerFrame};
  }
  return c;
}

}  // namespace qv::skin
