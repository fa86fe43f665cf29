/*
 * Gives small adapters the picture behind their window, the manager to paint with and the state of
 * a mouse press. The background comes from a query to the parent, whose answer becomes a source
 * that is then copied or filled into the bitmap. Nothing is kept between calls: the source and the
 * press flag belong to the caller.
 */
#include "windows/base/adapter_background.h"

#include "core/pixel_blits.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

void PaintParentBackground(TBitmap* Bmp, HWND Wnd, POINT Pos, TacBgSource& Source) {
  Source = TacBgSource{};
  // Set before the early returns, so a caller without a usable bitmap gets no stale answer.
  Source.FillColor = kHoleColor;
  if (!Bmp) return;
  const PixelView v = PixelViewOf(Bmp);
  if (!v.Valid()) return;
  TacBgRequest req{};
  req.OffsetX = Pos.x;
  req.OffsetY = Pos.y;
  HWND parent = Wnd ? GetParent(Wnd) : nullptr;
  QueryWindowBackground(req, parent, false);
  BgRequestToSource(req, Source);
  if (Source.HasPixels()) {
    // Parts the parent's picture does not cover keep a plain colour.
    PaintSolidRect(Bmp->Canvas()->Handle(), RECT{0, 0, v.Width, v.Height}, GetSysColor(COLOR_BTNFACE));
    // For a window at (30, 20) and a source origin of (5, 5), copying starts at (35, 25) in the
    // parent's picture.
    CopyPixels(v, 0, 0, Source.Bmp, Source.X + Pos.x, Source.Y + Pos.y, v.Width, v.Height);
  } else {
    const uint32_t c = Source.FillColor == kHoleColor ? GetSysColor(COLOR_BTNFACE) : Source.FillColor;
    PaintSolidRect(Bmp->Canvas()->Handle(), RECT{0, 0, v.Width, v.Height}, c);
  }
}

TsSkinManager* PaintingManager(TsCommonData* SkinData) {
  if (!SkinData) return nullptr;
  TsSkinManager* m = SkinData->GetSkinManager();
  if (!m || m->Destroying() || !m->SkinReady()) return nullptr;
  return m;
}

void FollowPress(const TMessage& m, HWND Wnd, bool& MouseDown, bool OnCancelMode) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
      MouseDown = true;
      break;
    case WM_LBUTTONUP:
      MouseDown = false;
      break;
    case WM_CANCELMODE:
      if (!OnCancelMode) break;
      [[fallthrough]];
    case WM_CAPTURECHANGED:
      // A press that ends without its button-up must not stay pressed.
      if (MouseDown && GetCapture() != Wnd) {
        MouseDown = false;
        InvalidateRect(Wnd, nullptr, FALSE);
      }
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
