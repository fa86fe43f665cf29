/*
 * Paints the button as two independent layers, box first and arrow on top, so a skin that lacks
 * one of them still shows the other.
 */
#include "gdi/control_paint/combo_button.h"

#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "core/skin_section_names.h"
#include "gdi/paint/pix_rect_win.h"

namespace qv::skin {

void PaintComboButton(const TacSkinTables& t, const PixelView& Bmp, const TacBgSource& Bg, const RECT& b,
                      int32_t Height, int32_t State) {
  const int btn = t.Cached.ComboBtn;
  if (t.IsValidSkinIndex(btn))
    PaintSectionItem(t, btn, kComboBtnSection, Bg, State, ToPixRect(b), PixPoint{b.left, b.top}, Bmp,
                     t.GetTextureIndex(btn, kComboBtnSection, "PATTERN"),
                     t.GetTextureIndex(btn, kComboBtnSection, "HOTPATTERN"));
  // The arrow is the skin's combo box arrow, whatever section the box itself uses.
  if (const TsMaskData* arrow = t.MaskOrNull(t.Cached.ComboGlyph)) {
    const int32_t fw = MaskFrameWidth(*arrow), fh = MaskFrameHeight(*arrow);
    // Across, the arrow is centred on b; down, it is centred in Height counted from row 0 of Bmp,
    // not from b.top. A 17 pixel wide button with a 7 pixel frame puts it 5 pixels in.
    PaintSkinImageAt(Bmp, PixPoint{b.left + (RectWidth(b) - fw) / 2, (Height - fh) / 2}, State, 1, t, *arrow, Bg);
  }
}

}  // namespace qv::skin
