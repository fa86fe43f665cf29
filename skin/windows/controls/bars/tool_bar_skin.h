// What both tool bar adapters read of the skin: the glyph of the drop-down arrows, the
// border image of a section, and whether the manager's skin is ready to paint with.
#pragma once
#include "core/skin_records.h"

namespace qv::skin {

class TsSkinManager;

// The glyph of the drop-down arrows, or nil when the skin has none.
const TsMaskData* ArrowGlyph(TsSkinManager* man);
// The BORDERSMASK image of a section, or nil.
const TsMaskData* BorderImageOf(TsSkinManager* man, const char* section);
// The manager is active and its skin is ready to paint with.
bool ManagerReady(TsSkinManager* man);

}  // namespace qv::skin
