/*
 * Publishes the menu options' accessors by name and creates the extra line's font, which each
 * options object owns until its destruction.
 */
#include "gdi/menus/menu_options.h"

#include "classes/publish.h"

namespace qv::skin {

QV_BEGIN_CLASS(TacMenuSupport, TPersistent)
  p.Str("IcoLineSkin", &TacMenuSupport::IcoLineSkin, &TacMenuSupport::SetIcoLineSkin);
  p.Bool("UseExtraLine", &TacMenuSupport::UseExtraLine, &TacMenuSupport::SetUseExtraLine);
  // The 32 repeats the member's initial value.
  p.Int("ExtraLineWidth", &TacMenuSupport::ExtraLineWidth, &TacMenuSupport::SetExtraLineWidth, 32);
  p.Obj("ExtraLineFont", &TacMenuSupport::ExtraLineFont);
QV_END_CLASS

TacMenuSupport::TacMenuSupport() : extraLineFont_(new TFont) {}
TacMenuSupport::~TacMenuSupport() = default;

}  // namespace qv::skin
