// The skin's own extended frame (a skin whose BORDERMODE is 1): its extended-border image is
// the whole outer frame, title band included, and is laid over the frame cache instead of a
// shadow under it. Also the alpha correction made for such a frame while glowing is switched
// off for the process (the layered frame would otherwise show its tinted soft parts too
// faint).
#pragma once
#include <cstdint>

#include "core/pixel_view.h"

namespace qv::skin {

// Template (the extended-border image's state frame) stretched over the whole Cache by
// nine parts with Margins (the image's border widths, the same inside the template and in
// the cache); the centre is not drawn: there the cache keeps its pixels and they become
// opaque (a hole pixel takes alpha 0). Everything outside the centre is the template's.
void LayExtendedFrame(const PixelView& Cache, const PixelView& Template, const PixRect& Margins);

// One pixel ($AARRGGBB) as the no-glow correction gives it: an opaque pixel, a hole ($FF00FF)
// or a grey one (its largest difference P between two colour channels is 0) stays; another loses a
// sixteenth of each colour channel (c - c div 16) and gets alpha A + 2 (255 - A) sqrt(P / 255),
// rounded to the nearest integer (halves to even) and kept within 0..255.
uint32_t NoGlowPixel(uint32_t Pixel);
// NoGlowPixel on every pixel of Cache.
void ApplyNoGlowCorrection(const PixelView& Cache);

}  // namespace qv::skin
