#include "forms/frame/title_button_images.h"

#include "core/skin_section_names.h"
#include "core/skin_tables.h"

namespace qv::skin {

TacTitleButtonImages ChooseTitleButtonImages(const TacSkinTables& Tables, bool Big, bool CloseAlone) {
  auto own = [&Tables](const char* name) { return Tables.GetOwnMaskIndex(kGlobalInfoSection, name); };
  TacTitleButtonImages r;
  if (!Big) {
    r.Close = own("SICONCLOSE");
    r.Min = own("SICONMIN");
    r.Max = own("SICONMAX");
    r.Help = own("SICONHELP");
    if (!Tables.IsValidImgIndex(r.Help)) r.Help = own("BICONHELP");
    if (Tables.IsValidImgIndex(r.Close)) return r;
  }
  const int32_t alone = own("BICLOSEALONE");
  r.Close = CloseAlone && Tables.IsValidImgIndex(alone) ? alone : own("BICONCLOSE");
  r.Min = own("BICONMIN");
  r.Max = own("BICONMAX");
  r.Help = own("BICONHELP");
  r.Big = true;
  return r;
}

}  // namespace qv::skin
