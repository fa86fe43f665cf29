// A form through a skin change: with a border window, before the new skin is loaded its
// whole picture under the old skin is kept, shown in the border window while the form is
// frozen, and handed to the skin-change animation as the picture it fades from; once the
// forms thaw, the frame and the window are redrawn under the new skin.
#include "gdi/layered/layered_windows.h"
#include "forms/provider/paint/form_picture.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/layered/window_region_win.h"
#include "rtl/os_version.h"

namespace qv::skin {

void TsSkinProvider::TakeSkinChangeSnapshot() {
  stateFlags_ |= kSkinChanging;
  PaintAll();  // the cache under the old skin, if it was out of date
  TBitmap* cache = skinData_ ? skinData_->CacheBmp.get() : nullptr;
  if (!cache || cache->Width() <= 0 || cache->Height() <= 0) return;
  if (!SkinChangeBitmap)
    SkinChangeBitmap = NewBitmap32(cache->Width(), cache->Height());
  else if (SkinChangeBitmap->Width() != cache->Width() || SkinChangeBitmap->Height() != cache->Height())
    SkinChangeBitmap->SetSize(cache->Width(), cache->Height());
  // The frame as the cache holds it, then the whole form over it.
  BitBlt(SkinChangeBitmap->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  PaintFormToBitmap(SkinChangeBitmap.get(), this);
}

void TsSkinProvider::ShowSkinChangeSnapshot() {
  TacBorderForm* border = borderForm_.get();
  HWND bw = BorderWindowOf(border);
  if (!bw || !SkinChangeBitmap) return;
  UpdateLayeredFromBitmap(bw, SkinChangeBitmap.get(), 255, nullptr);
  HandWindowRegion(bw, border->BuildRegion(0, 0), false);
}

void TsSkinProvider::EndSkinChange(bool) {
  stateFlags_ &= ~kSkinChanging;
  // A snapshot the animation did not take over is not needed any more.
  SkinChangeBitmap.reset();
  // A maximised form with a border window is shown maximised again for the new frame,
  // without showing itself for the moment (and without taking the activation away).
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd || !borderForm_ || !IsZoomed(wnd)) return;
  HWND active = GetActiveWindow();
  const LONG style = GetWindowLongW(wnd, GWL_STYLE);
  SetWindowLongW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
  ShowWindow(wnd, SW_SHOWMAXIMIZED);
  SetWindowLongW(wnd, GWL_STYLE, GetWindowLongW(wnd, GWL_STYLE) | (style & WS_VISIBLE));
  if (active && active != GetActiveWindow() && IsWindow(active)) SetActiveWindow(active);
}

void TsSkinProvider::RedrawAfterSkinChange(bool WithChildren) {
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return;
  HWND wnd = ownerForm_->Handle();
  skinData_->BgDirty = true;
  FrameDirty = true;
  RegionDirty = HasFrame();
  if (OSVersionSource()().Major < 6) {
    // Older systems keep the old skin's region until the next size change: the new skin's
    // cut-outs go on at once.
    SetWindowRgn(wnd, nullptr, FALSE);
    CollectCutRects();
    ApplyWindowRegion(false);
  }
  RedrawWindow(wnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | (WithChildren ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
  if (borderForm_) borderForm_->UpdateBorderWindow(true, 255);
}

}  // namespace qv::skin
