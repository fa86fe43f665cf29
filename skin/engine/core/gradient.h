// Gradients of skin sections: the description text (GRADIENTDATA), its stops and the
// vertical and horizontal painters, plain and mixed with a tiled texture. The corner mode
// (Mode 2) needs the system's GradientFill: the window glue installs its painter here while
// the function is bound, and without one corner gradients are not painted.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pixel_view.h"

namespace qv::skin {

struct TsGradStop {
  uint32_t Color1 = 0;  // colour order ($00BBGGRR) at the start of the band
  uint32_t Color2 = 0;  // colour at the end of the band
  uint8_t Percent = 0;  // share of the painted height (width), 0..100
  int32_t Mode = 0;     // first stop: 0 vertical, 1 horizontal, 2 corners and centre
};
using TsGradArray = std::vector<TsGradStop>;

// One field of a gradient text as the class library converts integers: optional blanks
// before, optional sign, decimal digits or "$"/"0x" hexadecimal; the value must fit 32 bits
// (hexadecimal up to $FFFFFFFF, read as its 32-bit pattern). False for anything else.
bool TryGradientInt(std::string_view field, int32_t& value);

// Decimal integers separated by ";" (empty fields do not count); every five make a stop:
// Color1; Color2; Percent; Mode; one value that is read but not stored. Trailing integers
// that do not fill a stop are ignored. Negative colours become 0, Percent is limited to
// 0..100. A field that is not an integer raises EConvertError ("'%s' ist kein gültiger
// Integerwert"); Stops then has its full length, filled up to the failing field, the rest 0.
void ParseGradientData(std::string_view text, TsGradArray& stops);
// The same without raising: false and the failing field in *badField.
bool TryParseGradientData(std::string_view text, TsGradArray& stops, std::string* badField = nullptr);

// Paints the corner mode into R (already limited to the picture): four triangles between the
// corners and the centre of R, coloured by the first five stops' Color1. True when painted.
using CornerGradientPainter = bool (*)(const PixelView& bmp, PixRect r, const TsGradArray& stops);
// Installs (or with nullptr removes) the corner painter; process-wide.
void SetCornerGradientPainter(CornerGradientPainter painter);

// Paints a vertical (Mode 0), horizontal (Mode 1) or corner (Mode 2, through the installed
// corner painter) gradient into R of a 32-bit picture. Offset shifts the start of a vertical
// gradient down (callers pass 0). Returns false, painting nothing, for other modes, a corner
// gradient without painter, empty stops or an empty area.
bool PaintGradient(const PixelView& bmp, PixRect r, const TsGradArray& stops, int32_t offset = 0);

// A vertical or horizontal gradient mixed with a texture tiled from TexRect of Tex (empty
// TexRect: the whole texture), Weight the texture's weight 0..255.
void PaintGradientTexture(const PixelView& bmp, PixRect r, const TsGradArray& stops,
                          const PixelView& tex, PixRect texRect, uint8_t weight);

}  // namespace qv::skin