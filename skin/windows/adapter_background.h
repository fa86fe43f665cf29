// What lies behind a small adapted window, copied into a picture of the window's size: the
// parent's answer to the background query (its picture, or its colour).
#pragma once
#include <windows.h>

#include "core/bg_source.h"
#include "gui/graphics.h"

namespace qv::skin {

class TsCommonData;
class TsSkinManager;

// The parent's background behind Wnd, which stands at Pos in the parent's client area,
// over the whole of Bmp (a 32-bit bitmap); Source receives the answer for the painters.
void PaintParentBackground(TBitmap* Bmp, HWND Wnd, POINT Pos, TacBgSource& Source);
// The manager an adapter paints with when it has a loaded skin; nil otherwise.
TsSkinManager* PaintingManager(TsCommonData* SkinData);

}  // namespace qv::skin
