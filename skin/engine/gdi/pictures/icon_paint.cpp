/*
 * Lets GDI draw an icon onto a 32-bit picture and then settles the alpha bytes by comparing each
 * pixel with a copy saved beforehand.
 */
#include "gdi/pictures/icon_paint.h"

#include <algorithm>
#include <vector>

#include "core/pixel_view.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

void DrawIconOpaque(TBitmap* Bmp, HICON Icon, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  if (!Bmp || !Icon || Width <= 0 || Height <= 0) return;
  const PixelView view = PixelViewOf(Bmp);
  // Clipped to the picture: an icon 16 wide at X = -4 covers columns 0 to 11. DrawIconEx still
  // gets the unclipped position.
  const PixRect area{std::max(X, 0), std::max(Y, 0), std::min(X + Width, view.Width), std::min(Y + Height, view.Height)};
  if (area.Right <= area.Left || area.Bottom <= area.Top) return;
  // The colours before the icon: what it does not change gets its saved pixel back.
  std::vector<uint32_t> saved;
  saved.reserve(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()));
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x) saved.push_back(view.At(x, y));
  GdiFlush();
  DrawIconEx(Bmp->Canvas()->Handle(), X, Y, Icon, Width, Height, 0, nullptr, DI_NORMAL);
  // GDI may batch its drawing, so it is flushed before the pixels are read directly.
  GdiFlush();
  size_t i = 0;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    for (int32_t x = area.Left; x < area.Right; ++x, ++i) {
      const uint32_t now = view.At(x, y);
      // Only the colour bits are compared: saved $80102030 and now $00102030 gives $80102030 back,
      // while a changed $00405060 becomes $FF405060.
      view.Set(x, y, (now & 0xFFFFFF) == (saved[i] & 0xFFFFFF) ? saved[i] : (now | 0xFF000000u));
    }
}

}  // namespace qv::skin
