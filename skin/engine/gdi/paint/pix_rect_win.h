// The system's RECT and the engine's PixRect, one into the other: the same four edges in the
// same order, right and bottom exclusive. RectWidth and RectHeight measure both (the RECT's
// from gui/graphics/rect_size.h, the PixRect's from core/skin_utils.h).
#pragma once
#include <windows.h>

#include "core/pixel_view.h"
#include "gui/graphics/rect_size.h"

namespace qv::skin {

using qv::RectHeight;
using qv::RectWidth;

constexpr PixRect ToPixRect(const RECT& R) {
  return PixRect{int32_t(R.left), int32_t(R.top), int32_t(R.right), int32_t(R.bottom)};
}
constexpr RECT ToRECT(const PixRect& R) { return RECT{LONG(R.Left), LONG(R.Top), LONG(R.Right), LONG(R.Bottom)}; }

}  // namespace qv::skin
