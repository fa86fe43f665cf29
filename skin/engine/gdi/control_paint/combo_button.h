// The drop-down button of a skinned combo box: the skin's combo button section with the
// combo box's arrow glyph centred on it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/bg_source.h"
#include "core/skin_tables.h"

namespace qv::skin {

// Paints the button into Bmp over rectangle Button (Bmp's coordinates) in State (0 normal,
// 1 hot, 2 pressed): the COMBOBTN section when the skin has it, then the COMBOBOX arrow
// centred across the button and vertically across the control's Height. Bg is what lies
// behind the button.
void PaintComboButton(const TacSkinTables& Tables, const PixelView& Bmp, const TacBgSource& Bg, const RECT& Button,
                      int32_t Height, int32_t State);

}  // namespace qv::skin
