/*
 * Draws an up-down control as two skinned halves with arrow glyphs, stacked or side by side by the
 * window's style. Mouse messages update the press flag and the manager's hot window, then send
 * WM_PAINT directly. Paint works out the state of each half from the cursor's position at that
 * moment, has the cache bitmap redrawn over the parent's background and copies it to the window.
 * The split used for hit testing must stay equal to the one used for drawing.
 */
#include "windows/controls/edits/spin_wnd.h"

#include <commctrl.h>

#include <algorithm>

#include "core/skin_image_paint.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gui/input/mouse_tracking.h"
#include "windows/base/adapter_background.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacSpinWnd::TacSpinWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                       bool Repaint)
    : TacMainWnd(Handle, Data, Manager, Section, Repaint) {
  LeftOffset = 0;
  MouseDown = false;
  UpState = 0;
  DownState = 0;
}

bool TacSpinWnd::Vertical() const { return (GetWindowLongA(CtrlHandle, GWL_STYLE) & UDS_HORZ) == 0; }

void TacSpinWnd::Halves(RECT& First, RECT& Second) const {
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  const int32_t w = RectWidth(wr), h = RectHeight(wr);
  if (Vertical()) {
    const int32_t left = std::min(LeftOffset, w);
    // The halves meet where the mouse changes from one to the other: an odd pixel goes
    // to the first, and no row is painted twice.
    First = RECT{left, 0, w, h - h / 2};
    Second = RECT{left, h - h / 2, w, h};
  } else {
    First = RECT{0, 0, w - w / 2, h};
    Second = RECT{w - w / 2, 0, w, h};
  }
}

void TacSpinWnd::WndProc(TMessage& m) {
  if (Released || !PaintingManager(SkinData)) {
    TacMainWnd::WndProc(m);
    return;
  }
  if (AnswerOwnPainting(m, [&] { Paint(m); })) return;
  // The press flag is updated before the inherited handling, so the WM_PAINT sent below for a
  // button message already shows the new state.
  FollowPress(m, CtrlHandle, MouseDown, true);
  if (m.Msg == WM_MOUSELEAVE) InvalidateRect(CtrlHandle, nullptr, FALSE);
  TacMainWnd::WndProc(m);
  if (Released) return;
  switch (m.Msg) {
    case WM_MOUSEMOVE:
      if (DefaultManager && !DefaultManager->Designing() && IsWindowEnabled(CtrlHandle)) {
        POINT p{};
        RECT wr{};
        GetCursorPos(&p);
        GetWindowRect(CtrlHandle, &wr);
        if (PtInRect(&wr, p)) {
          RequestMouseLeave(CtrlHandle, false);
          // A move inside the hot window still repaints, because the pointer may have crossed from
          // one half to the other.
          if (DefaultManager->HotWindow() == CtrlHandle)
            SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
          else
            DefaultManager->SetHotWindow(CtrlHandle);
        } else if (DefaultManager->HotWindow() == CtrlHandle) {
          DefaultManager->SetHotWindow(nullptr);
        }
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      SendMessageA(CtrlHandle, WM_PAINT, 0, 0);
      break;
    default:
      break;
  }
}

void TacSpinWnd::Paint(TMessage& m) {
  ReadGeometry();
  POINT p{};
  GetCursorPos(&p);
  if (PtInRect(&WindowRect, p)) {
    const int32_t w = WindowSize.cx, h = WindowSize.cy;
    // Same split as Halves, in screen coordinates: with top 100, bottom 121 and height 21 the
    // limit is 111, so y from 100 to 110 is the first half.
    const bool first = Vertical() ? p.y < WindowRect.bottom - h / 2 : p.x < WindowRect.right - w / 2;
    const int32_t pressed = 1 + (MouseDown ? 1 : 0);
    UpState = first ? pressed : 0;
    DownState = first ? 0 : pressed;
  } else {
    UpState = 0;
    DownState = 0;
  }
  PAINTSTRUCT ps;
  // BeginPaint serves only to clear the update region. The drawing uses the caller's DC or one
  // from GetDC, since a WM_PAINT sent without an invalid area would leave the DC of BeginPaint
  // clipped to nothing.
  const bool began = BeginPaint(CtrlHandle, &ps) != nullptr;
  SkinData->HoldWhilePreparing();
  if (!SkinData->HeldBack()) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    const bool own = dc == nullptr;
    if (own) dc = GetDC(CtrlHandle);
    if (dc) {
      SkinData->BgDirty = true;
      PrepareCache();
      const int32_t w = WindowSize.cx - LeftOffset, h = WindowSize.cy;
      if (SkinData->CacheBmp && w > 0 && h > 0)
        BitBlt(dc, LeftOffset, 0, w, h, SkinData->CacheBmp->Canvas()->Handle(), LeftOffset, 0, SRCCOPY);
      if (own) ReleaseDC(CtrlHandle, dc);
    }
  }
  if (began) EndPaint(CtrlHandle, &ps);
}

void TacSpinWnd::PrepareCache() {
  TsSkinManager* man = PaintingManager(SkinData);
  const int32_t w = WindowSize.cx, h = WindowSize.cy;
  if (!man || w <= 0 || h <= 0) return;
  const TacSkinTables& t = man->Tables();
  // A section the skin doesn't have is replaced for good in the skin data, so later paints find
  // the button section at once.
  if (t.GetSkinIndex(SkinData->SkinSection()) < 0) SkinData->SetSkinSection(kButtonSection);
  SkinData->SizeCacheBmp(w, h);
  TBitmap* cache = SkinData->CacheBmp.get();
  const PixelView v = PixelViewOf(cache);
  if (!v.Valid()) return;
  TacBgSource bg;
  PaintParentBackground(cache, CtrlHandle, WindowPos, bg);

  RECT halves[2];
  Halves(halves[0], halves[1]);
  const int32_t states[2] = {UpState, DownState};
  const bool vertical = Vertical();
  const TacCachedIndexes::Part* glyphs[2] = {vertical ? &t.Cached.ScrollBtnTop : &t.Cached.ScrollBtnLeft,
                                             vertical ? &t.Cached.ScrollBtnBottom : &t.Cached.ScrollBtnRight};
  for (int i = 0; i < 2; ++i) {
    const RECT& r = halves[i];
    const int32_t hw = RectWidth(r), hh = RectHeight(r);
    if (hw <= 0 || hh <= 0) continue;
    // Each half sits over the parent's background at its own place.
    PaintSkinDataItem(cache, SkinData, bg, states[i], r, POINT{WindowPos.x + r.left, WindowPos.y + r.top}, true);
    const int glyph = glyphs[i]->Glyph;
    if (!t.IsValidImgIndex(glyph)) continue;
    const TsMaskData& g = t.Masks()[static_cast<size_t>(glyph)];
    const int32_t frames = std::max<int32_t>(1, g.ImageCount);
    // Centres one frame of the glyph: a frame 7 wide in a half 17 wide starts 5 pixels from its
    // left edge.
    const PixPoint at{r.left + (hw - MaskFrameWidth(g)) / 2, r.top + (hh - MaskFrameHeight(g)) / 2};
    // A glyph with fewer frames than states shows its last one: with 2 frames, the pressed state 2
    // uses frame 1.
    PaintSkinImageAt(v, at, std::min(states[i], frames - 1), 1, t, g, MakeBgSource(v, 0, 0));
  }
  SkinData->BgDirty = false;
}

}  // namespace qv::skin
