// A caption button painted into a frame cache, forms and dialogs alike: the image and frame
// its look names (title_button_images.h) at the button's rectangle, and an added title
// button's glyph centred on it.
#pragma once
#include <cstdint>

#include "core/skin_utils.h"
#include "forms/frame/title_button_images.h"

namespace qv {
class TBitmap;
}

namespace qv::skin {

class TacSkinTables;

// The look's image at R's top-left over the cache's own pixels; nothing for a look without
// an image.
void PaintCaptionButtonLook(TBitmap* Cache, const TacRect& R, const TacCaptionButtonLook& Look,
                            const TacSkinTables& Tables);

// The glyph of an added title button centred in R, Shift pixels right and down (a pressed
// button's glyph moves by one): a 32-bit glyph blended by its alpha, another keyed on its
// bottom-left pixel.
void DrawTitleGlyph(TBitmap* Cache, TBitmap* Glyph, const TacRect& R, int32_t Shift);

}  // namespace qv::skin
