/*
 * Paints a group box with its frame and caption from the skin, composed in the adapter's cache and
 * copied to the window or to a print context. PrepareCache lays the parent's background, the frame
 * and the caption over one another, using CaptionRect for the band the caption takes. Paint
 * rebuilds the cache on each unheld call, and WndProc routes paint, print and, in dialog mode, the
 * non-client paint to it. The window size must have been read before CaptionRect is called, since
 * its placement depends on it.
 */
#include "windows/controls/statics/group_box_wnd.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "core/pixel_blits.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/messages/control_tree.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/forms/forms.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacGroupBoxWnd::TacGroupBoxWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager,
                               const std::string& SkinSection, bool Repaint)
    : TacMainWnd(Handle, Data, Manager, SkinSection, Repaint) {}

void TacGroupBoxWnd::AfterConstruction() {
  TacMainWnd::AfterConstruction();
  // The default section is used only when the constructor was given none.
  if (SkinSection_.empty() && SkinData) SkinData->SetSkinSection(kGroupBoxSection);
}

// Creates the cache bitmap if needed, because the caption is measured on its canvas. The owner
// control's font comes before the window's own.
void TacGroupBoxWnd::ApplyFont() {
  if (!SkinData->CacheBmp) SkinData->InitCacheBmp();
  TCanvas* canvas = SkinData->CacheBmp->Canvas();
  if (SkinData->OwnerControl)
    canvas->Font()->Assign(SkinData->OwnerControl->Font());
  else if (HFONT f = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)))
    canvas->Font()->SetHandle(f, false);
}

// Measures the caption and adds the margins. A text of 60 by 13 gives left 6, right 74 and bottom
// 15; with right-to-left reading in a window 200 wide it gives left 126 and right 194, the same 6
// pixels from the other side. An empty caption still gives a band 6 high and 8 wide.
RECT TacGroupBoxWnd::CaptionRect() {
  ApplyFont();
  int tw = 0, th = 0;
  if (!Caption.empty()) {
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    HDC dc = canvas->Handle();
    HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
    RECT m{0, 0, 0, 0};
    DrawTextA(dc, Caption.c_str(), static_cast<int>(Caption.size()), &m, DT_CALCRECT | DT_CENTER);
    SelectObject(dc, old);
    tw = std::max<int>(RectWidth(m), 0);
    th = std::max<int>(RectHeight(m), 0);
  }
  const int W = WindowSize.cx;
  RECT c{};
  c.left = (GetWindowLongA(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) ? W - tw - 14 : 6;
  c.top = 0;
  c.bottom = std::max(4, th) + 2;
  c.right = c.left + tw + 8;
  // A caption too wide for the box is cut one pixel short of its right edge.
  if (c.right > W) c.right = W - 1;
  return c;
}

void TacGroupBoxWnd::PrepareCache() {
  ReadGeometry();
  SkinData->SizeCacheBmp(WindowSize.cx, WindowSize.cy);
  TBitmap* cache = SkinData->CacheBmp.get();
  const int W = cache->Width(), H = cache->Height();
  if (W == 0 || H == 0) return;
  const RECT c = CaptionRect();
  const int ch = RectHeight(c);
  TacBgSource bg;
  GetWindowBgSource(CtrlHandle, bg);
  HWND parent = GetParent(CtrlHandle);
  POINT pos{WindowRect.left, WindowRect.top};
  // The position within the parent is needed to pick the matching piece of its background.
  if (!parent || !ScreenToClient(parent, &pos)) return;  // stays dirty
  const PixelView view = PixelViewOf(cache);
  // Copies the parent's background from behind the box, or fills with its plain colour when it has
  // no pixels. The hole colour is replaced by the button face so that it does not show up as a
  // real colour.
  auto fillFromParent = [&](const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (bg.HasPixels())
      CopyPixels(view, r.left, r.top, bg.Bmp, pos.x + bg.X + r.left, pos.y + bg.Y + r.top, RectWidth(r),
                 RectHeight(r));
    else
      FillBitmapRect32(view, ToPixRect(r),
                       bg.FillColor == kHoleColor ? ColorToRGB(clBtnFace) : bg.FillColor);
  };
  fillFromParent(RECT{0, 0, W, c.bottom});
  // The frame begins at half the caption's height, so its top edge runs through the middle of the
  // text: a band of 15 starts it at 7. The strip above shows the parent.
  PaintSkinDataItem(cache, SkinData, bg, 0, RECT{0, ch / 2, W, H}, POINT{pos.x, pos.y + ch / 2}, true);
  if (!Caption.empty()) {
    // Clears the piece of the frame's top edge that lies behind the text.
    fillFromParent(c);
    TCanvas* canvas = cache->Canvas();
    // The caption is written in the window's own font when it has one (the band above was
    // measured with the canvas font, the owner control's).
    if (HFONT f = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0))) canvas->Font()->SetHandle(f, false);
    canvas->Brush()->SetStyle(bsClear);
    WriteSkinDataText(canvas, Caption.c_str(), IsWindowEnabled(CtrlHandle) != FALSE, c,
                      DT_SINGLELINE | DT_VCENTER | DT_CENTER, SkinData, false);
  }
  SkinData->BgDirty = false;
}

// An LParam of 1 with a context in WParam means printing into that context; otherwise the whole
// window's context is used. The context from BeginPaint is not drawn on: the call is there to
// validate the window, and its EndPaint must follow even when painting is held back.
void TacGroupBoxWnd::Paint(TMessage& m) {
  ReadGeometry();
  PAINTSTRUCT ps{};
  const HDC painting = BeginPaint(CtrlHandle, &ps);
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack()) {
    const bool printing = m.LParam == 1 && m.WParam;
    HDC dc = printing ? reinterpret_cast<HDC>(m.WParam) : GetWindowDC(CtrlHandle);
    if (dc) {
      PrepareCache();
      TBitmap* cache = SkinData->CacheBmp.get();
      const int W = WindowSize.cx, H = WindowSize.cy;
      if (cache && !cache->Empty()) {
        // Saved because the clipping below must not stay on a context that belongs to the caller
        // when printing.
        const int saved = SaveDC(dc);
        if (DialogMode) {
          // The dialog's own drawing keeps the inside.
          int wl = 0, wr = 0, wb = 0;
          if (const TsMaskData* b = ControlBorderImage(SkinData)) {
            wl = b->WL;
            wr = b->WR;
            wb = b->WB;
          }
          const RECT c = CaptionRect();
          // With a window of 200 by 100, borders of 3 and a caption band of 15, the area from 3,
          // 15 to 197, 97 is left alone.
          ExcludeClipRect(dc, wl, RectHeight(c), W - wr, H - wb);
        }
        CopyCacheExcludingWindows(CtrlHandle, SkinData, POINT{0, 0}, RECT{0, 0, W, H}, dc, false, 0, 0);
        if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl))
          PaintGraphicControls(dc, owner, POINT{0, 0}, true);
        RestoreDC(dc, saved);
      }
      if (!printing) ReleaseDC(CtrlHandle, dc);
    }
    SendParentPaintedToWindows(CtrlHandle);
  }
  if (painting) EndPaint(CtrlHandle, &ps);
}

void TacGroupBoxWnd::WndProc(TMessage& m) {
  if (Released) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    switch (AlphaSubCommand(m)) {
      case AC_SKINREMOVED:
        // The control is no longer painted edge to edge by the skin, so its opaque style is taken
        // away before the base handles the removal.
        if (SkinData->OwnerControl)
          SkinData->OwnerControl->SetControlStyle(SkinData->OwnerControl->ControlStyle() & ~csOpaque);
        break;
      case AC_GETCONTAINERINFO: {
        ReadGeometry();
        const RECT c = CaptionRect();
        // The answer is the height of the caption band.
        m.Result = RectHeight(c);
        return;
      }
      default:
        break;
    }
    TacMainWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_SETTEXT:
      TacMainWnd::WndProc(m);
      // The base call may have released the adapter, so this is tested before the cache is marked
      // for the new caption.
      if (Released) return;
      SkinData->BgDirty = true;
      RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return;
    case WM_PAINT:
      if (DialogMode) break;
      Paint(m);
      m.Result = 0;
      return;
    case WM_ERASEBKGND:
      if (DialogMode) break;
      // The background is painted only when both parameters carry the same context. Any other
      // erase is just answered with 1, and WM_PAINT draws the box.
      if (m.WParam == static_cast<WPARAM>(m.LParam) && m.WParam) {
        if (SkinData->BgDirty) PrepareCache();
        // Tested again because PrepareCache can return early and leave the cache dirty; nothing is
        // copied from it then.
        if (!SkinData->BgDirty) {
          HDC dc = reinterpret_cast<HDC>(m.WParam);
          ReadGeometry();
          // A plain background needs one fill, while a complex one has to come from the cache.
          if (SkinData->ComplexBackground()) {
            if (TBitmap* cache = SkinData->CacheBmp.get(); cache && !cache->Empty())
              BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
          } else {
            HBRUSH br = CreateSolidBrush(GetWindowColor(CtrlHandle));
            RECT r{0, 0, WindowSize.cx, WindowSize.cy};
            FillRect(dc, &r, br);
            DeleteObject(br);
          }
        }
      }
      m.Result = 1;
      return;
    case WM_NCPAINT:
      if (DialogMode) {
        // The frame and the caption band from the skin; the paint validates the window, so
        // that the system's own group box does not draw its frame over them afterwards.
        TMessage empty{WM_PAINT, 0, 0, 0};
        Paint(empty);
        m.Result = 1;
        return;
      }
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(m.WParam) == WM_CREATE || LOWORD(m.WParam) == WM_DESTROY) {
        // The base sees the message first, and the new child is announced to the owner afterwards.
        // The return keeps the base from handling the message a second time below.
        TacMainWnd::WndProc(m);
        if (LOWORD(m.WParam) == WM_CREATE && SkinData->OwnerControl) SendChildAdded(SkinData->OwnerControl);
        return;
      }
      break;
    case WM_PRINT:
      // Forces a fresh picture, and the LParam of 1 tells Paint to use the context in WParam.
      SkinData->BgDirty = true;
      m.LParam = 1;
      Paint(m);
      return;
    default:
      break;
  }
  TacMainWnd::WndProc(m);
}

}  // namespace qv::skin
