// The frame cache copied onto a window, forms and dialogs alike: the four strips that lie
// around the client area after the frame was painted, and one rectangle after one caption
// button was painted again.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/skin_utils.h"

namespace qv {
class TBitmap;
}

namespace qv::skin {

// The frame's four strips of a window Width x Height around Inner, the part of the window the
// frame leaves to the client (window coordinates): the top band over the whole width from
// FromY down to Inner's top, the left and right strips beside Inner, the bottom band below
// it. A strip left empty is not copied; so are the side strips when Inner has no height, and
// the bottom band when Inner's bottom lies above its top.
struct TacFrameStrips {
  TacRect Top, Left, Right, Bottom;
};
TacFrameStrips FrameStrips(int32_t Width, int32_t Height, const TacRect& Inner, int32_t FromY = 0);

// Each strip copied from Src to the same place in Dst, read (SrcX, SrcY) further in Src.
void CopyFrameStrips(HDC Dst, HDC Src, const TacFrameStrips& Strips, int32_t SrcX = 0, int32_t SrcY = 0);

// R of the frame cache shown on the window at the same place (a caption button painted
// again): copied to the window's DC while the window is visible.
void ShowCacheRect(HWND Wnd, TBitmap* Cache, const TacRect& R);

}  // namespace qv::skin
