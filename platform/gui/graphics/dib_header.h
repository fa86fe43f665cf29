// The info header of a device-independent bitmap, as the class library's bitmaps and the
// skin engine's pictures make and read their pixels.
#pragma once
#include <windows.h>

namespace qv {

// The info header of an uncompressed picture (BI_RGB, one plane, no colour table counted)
// Width pixels wide of BitCount bits a pixel; a negative Height stores the rows from the top.
BITMAPINFOHEADER DibInfoHeader(int Width, int Height, int BitCount);

}  // namespace qv
