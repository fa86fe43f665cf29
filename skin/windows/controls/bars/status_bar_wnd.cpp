/*
 * Paints a status bar by composing the whole window, border included, in the cache bitmap of
 * SkinData and copying that to the screen. WndProc sends paint, erase and print requests to
 * PaintAll, which has PrepareCache rebuild the picture: first the background and section, then one
 * PaintPanel call per part. The part rectangles are asked from the native control, while texts,
 * alignment and font come from OwnerBar, so without OwnerBar the bar shows its panels but no text.
 * CopyBorder shares the same cache and rebuilds it only when it is dirty or absent.
 */
#include "windows/controls/bars/status_bar_wnd.h"

#include <commctrl.h>

#include <vector>

#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/paint/window_dc.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacStatusBarWnd::TacStatusBarWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                 const std::string& SkinSection, bool Repaint)
    : TacMainWnd(Handle, SkinData, SkinManager, SkinSection.empty() ? std::string(kStatusBarSection) : SkinSection,
                 Repaint) {}

void TacStatusBarWnd::AfterConstruction() {
  TacMainWnd::AfterConstruction();
  // Stays null when the owner control is not a TStatusBar, so later code tests it before use.
  OwnerBar = SkinData ? dynamic_cast<TStatusBar*>(SkinData->OwnerControl) : nullptr;
}

void TacStatusBarWnd::PrepareCache() {
  ReadGeometry();
  TacBgSource bg;
  if (SkinData->OwnerControl) {
    SkinData->InitCacheBmp();
    SkinData->GetParentBgSource(bg);
  } else {
    SkinData->SizeCacheBmp(WindowSize.cx, WindowSize.cy);
    GetWindowBgSource(CtrlHandle, bg);
  }
  TBitmap* cache = SkinData->CacheBmp.get();
  if (cache->Width() <= 0 || cache->Height() <= 0) return;
  PaintSkinDataItem(cache, SkinData, bg, 0, RECT{0, 0, cache->Width(), cache->Height()}, WindowPos, true);
  // Index -1 stands for the whole bar in simple mode.
  if (SendMessageA(CtrlHandle, SB_ISSIMPLE, 0, 0)) {
    PaintPanel(-1, RECT{0, 1, cache->Width() - 1, cache->Height() - 1});
  } else {
    const int n = static_cast<int>(SendMessageA(CtrlHandle, SB_GETPARTS, 0, 0));
    for (int i = 0; i < n; ++i) {
      RECT r{};
      if (!SendMessageA(CtrlHandle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
      InflateRect(&r, -1, -1);
      PaintPanel(i, r);
    }
  }
  // Lets CopyBorder reuse this picture instead of composing it again.
  SkinData->BgDirty = false;
}

// Draws the panel's image into the cache and its text on top. The text does not depend on the skin
// being ready, so it is reached even when the image block is skipped.
void TacStatusBarWnd::PaintPanel(int Index, const RECT& R) {
  TBitmap* cache = SkinData->CacheBmp.get();
  TsSkinManager* man = SkinData->GetSkinManager();
  const bool simple = Index < 0;
  const int parts = static_cast<int>(SendMessageA(CtrlHandle, SB_GETPARTS, 0, 0));
  if (man && man->SkinReady() && man->Tables().IsValidSkinIndex(SkinData->SectionIndex)) {
    const TacSkinTables& t = man->Tables();
    const PixelView cv = PixelViewOf(cache);
    const int panelMask = man->GetMaskIndex(SkinData->SectionIndex, SkinData->SkinSectionRef(), "STATUSPANELMASK");
    if (t.IsValidImgIndex(panelMask)) {
      const PixRect pr = simple ? PixRect{0, 0, cache->Width(), cache->Height()} : ToPixRect(R);
      PaintSkinImageRect(cv, pr, MakeBgSource(cv, 0, 0), t, t.Masks()[static_cast<size_t>(panelMask)], 0, false);
    } else if (!simple && Index < parts - 1) {
      const int divSection = man->GetSkinIndex(kDividerSection);
      if (const TsMaskData* divider = SectionBorderImage(t, kDividerSection)) {
        const int w = MaskFrameWidth(*divider) - 1;
        const int h = cache->Height() - 2;
        if (w > 0 && h > 0) {
          auto bmp = NewBitmap32(w, h);
          // With R.right 100 and a frame 3 wide, w is 2 and the divider covers columns 98 and 99.
          const int x = R.right - w;
          BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), x, R.top, SRCCOPY);
          PaintSectionItem(t, divSection, kDividerSection, MakeBgSource(cv, x, R.top), 0, PixRect{0, 0, w, h},
                           PixPoint{0, 0}, PixelViewOf(bmp.get()));
          BitBlt(cache->Canvas()->Handle(), x, 1, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        }
      }
    }
  }

  // The steps leave a margin around the text: R {1,1,99,19} ends as {4,2,94,17}.
  RECT tr = R;
  InflateRect(&tr, -1, -1);
  tr.bottom -= 1;
  tr.left += 2;
  tr.right -= 4;
  if (!OwnerBar || parts == 0) return;
  // In simple mode the bar shows its SimpleText (the window text is the first part's).
  std::string text;
  TAlignment align = taLeftJustify;
  if (simple) {
    text = OwnerBar->SimpleText();
  } else if (OwnerBar->Panels()->Count() == 0) {
    text = OwnerBar->SimpleText();
  } else if (Index < OwnerBar->Panels()->Count()) {
    TStatusPanel* p = OwnerBar->Panels()->Items(Index);
    if (p->Style() == psOwnerDraw) return;
    text = p->Text();
    align = p->Alignment();
  }
  if (text.empty()) return;
  TCanvas* c = cache->Canvas();
  // The font has to be set before FitTextEllipsis measures with this canvas.
  c->Font()->Assign(OwnerBar->Font());
  std::string fitted;
  FitTextEllipsis(c, text, RectWidth(tr), fitted);
  if (fitted.empty()) return;
  c->Brush()->SetStyle(bsClear);
  WriteSkinDataText(c, fitted.c_str(), OwnerBar->Enabled(), tr,
                    GetTextAlignFlags(OwnerBar, align) | DT_SINGLELINE | DT_VCENTER, SkinData, false);
}

void TacStatusBarWnd::PaintAll(HDC DC, bool ClientDC) {
  PrepareCache();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache || cache->Width() <= 0 || cache->Height() <= 0) return;
  const TacWindowDC target(CtrlHandle, DC);
  if (!target) return;
  // For a window at (100,200) whose client area starts at (102,202), org becomes (2,2), and the
  // cache is copied to (-2,-2) so that its border falls outside the client DC.
  POINT org{0, 0};
  if (ClientDC && !target.Own()) {
    // A client DC starts at the client's origin, inside the bar's border.
    MapWindowPoints(CtrlHandle, nullptr, &org, 1);
    org.x -= WindowRect.left;
    org.y -= WindowRect.top;
  }
  BitBlt(target.Handle(), -org.x, -org.y, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TacStatusBarWnd::CopyBorder(HDC DC) {
  ReadGeometry();
  if (!OwnerBar || OwnerBar->BorderWidth() <= 0) return;
  if (SkinData->BgDirty || !SkinData->CacheBmp) PrepareCache();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache || cache->Width() <= 0) return;
  const TacWindowDC dc(CtrlHandle, DC);
  if (dc) CopyCacheBorder(dc.Handle(), SkinData, WindowSize.cx, WindowSize.cy, OwnerBar->BorderWidth());
}

void TacStatusBarWnd::WndProc(TMessage& m) {
  if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) OwnerBar = nullptr;  // the bar may go with its window
  const bool skinned = !Released && SkinData && SkinData->Skinned(true);
  if (!skinned) {
    TacMainWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_PAINT: {
      if (m.WParam) {
        PaintAll(reinterpret_cast<HDC>(m.WParam), true);
        m.Result = 0;
        return;
      }
      PaintThroughErase(CtrlHandle);
      m.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      PaintAll(reinterpret_cast<HDC>(m.WParam), true);
      // A result of 1 tells Windows the background is done, so it does not fill over the picture.
      m.Result = 1;
      return;
    case WM_NCPAINT:
      if (!AnimationInProgress) CopyBorder(nullptr);
      m.Result = 0;
      return;
    case WM_PRINT:
      PaintAll(reinterpret_cast<HDC>(m.WParam));
      m.Result = 0;
      return;
    default:
      break;
  }
  TacMainWnd::WndProc(m);
  // A new size moves the parts and the right edge, so the whole bar is repainted, not just the
  // strip uncovered. Released is tested again because the base procedure ran in between.
  if (!Released && m.Msg == WM_SIZE) RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace qv::skin
