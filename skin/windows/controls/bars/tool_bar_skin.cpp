#include "windows/controls/bars/tool_bar_skin.h"

#include "core/section_paint.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// The glyph of the drop-down arrows, or nil when the skin has none.
const TsMaskData* ArrowGlyph(TsSkinManager* man) {
  if (!man) return nullptr;
  const TacSkinTables& t = man->Tables();
  return t.MaskOrNull(t.Cached.ScrollBtnBottom.Glyph);
}

// The BORDERSMASK image of a section, or nil.
const TsMaskData* BorderImageOf(TsSkinManager* man, const char* section) {
  return man ? SectionBorderImage(man->Tables(), section) : nullptr;
}

bool ManagerReady(TsSkinManager* man) { return man && man->Active() && man->SkinReady(); }

}  // namespace qv::skin
