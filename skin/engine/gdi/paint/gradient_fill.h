// Gradients on 32-bit bitmaps and device contexts: the vertical and horizontal ones through
// the pixel painters, the corner mode through the system's GradientFill (bound by name from
// msimg32.dll; InitSkinEngine binds it).
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/gradient.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

// The system's GradientFill, bound by name (null while unbound or missing).
namespace bound {
using GradientFillProc = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
extern GradientFillProc GradientFill;
}  // namespace bound
// Loads "msimg32.dll" and looks up "GradientFill"; true when bound. Unbind releases the library.
bool BindGradientFill();
void UnbindGradientFill();

// Gradients on a 32-bit bitmap: vertical and horizontal through the pixel painters, the
// corner mode (2) through GradientFill (nothing when it is not bound).
void PaintGradient(TBitmap* bmp, const RECT& r, const TsGradArray& stops, int32_t offset = 0);
// Four triangles between the corners and the centre of R, coloured by the first five stops.
bool PaintGradientCorners(HDC dc, const RECT& r, const TsGradArray& stops);

}  // namespace qv::skin
