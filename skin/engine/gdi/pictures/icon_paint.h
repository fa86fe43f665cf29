// An icon drawn onto a 32-bit picture that is shown with its alpha (a frame cache): the
// pixels the icon paints become opaque, those it leaves unchanged keep their own alpha.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv {
class TBitmap;
}

namespace qv::skin {

// Icon drawn at (X, Y) in Width x Height (DrawIconEx, DI_NORMAL); the part outside the
// picture is left out.
void DrawIconOpaque(TBitmap* Bmp, HICON Icon, int32_t X, int32_t Y, int32_t Width, int32_t Height);

}  // namespace qv::skin
