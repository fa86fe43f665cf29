/*
 * Draws a caption button's skin image and an added title button's glyph into a frame cache. Both
 * go over what the cache already holds, so the title has to be painted there first.
 */
#include "forms/frame/caption_button_paint.h"

#include "core/skin_image_paint.h"
#include "core/skin_tables.h"
#include "forms/frame/frame_paint_rules.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

void PaintCaptionButtonLook(TBitmap* Cache, const TacRect& R, const TacCaptionButtonLook& Look,
                            const TacSkinTables& Tables) {
  const TsMaskData* img = Tables.MaskOrNull(Look.Image);
  if (!Cache || !img) return;
  PaintSkinImageAt(PixelViewOf(Cache), PixPoint{R.Left, R.Top}, Look.Frame, Look.PaintMode(), Tables, *img,
                   CacheAsBackground(Cache));
}

void DrawTitleGlyph(TBitmap* Cache, TBitmap* Glyph, const TacRect& R, int32_t Shift) {
  if (!Cache || !Glyph || Glyph->Width() <= 0 || Glyph->Height() <= 0) return;
  // Shift is added on both axes: a 16-pixel glyph in a 21-pixel button starts 2 pixels in, or 3
  // when Shift is 1.
  const int32_t x = R.Left + (RectWidth(R) - Glyph->Width()) / 2 + Shift;
  const int32_t y = R.Top + (RectHeight(R) - Glyph->Height()) / 2 + Shift;
  if (Glyph->PixelFormat() == pf32bit) {
    const RECT dst{x, y, x + Glyph->Width(), y + Glyph->Height()};
    const RECT src{0, 0, Glyph->Width(), Glyph->Height()};
    DrawAlphaBitmap(dst, src, Cache, Glyph, TacBgSource{}, false);
  } else {
    // The key colour is read from the glyph itself, so its bottom-left pixel must belong to the
    // background.
    const TColor key = static_cast<TColor>(GetPixel(Glyph->Canvas()->Handle(), 0, Glyph->Height() - 1));
    CopyBitmapKeyed(Cache, Glyph, x, y, key);
  }
}

}  // namespace qv::skin
