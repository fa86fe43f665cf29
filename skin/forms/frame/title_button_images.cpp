/*
 * Looks up button images in the skin tables and turns a button's state into what is painted.
 * ChooseTitleButtonImages and RestoreButtonImage find the candidate images; CaptionButtonLook
 * picks one of the two for a button and settles its frame and dimming. A missing image is passed
 * along as an invalid index, and CaptionButtonLook answers it with an empty look.
 */
#include "forms/frame/title_button_images.h"

#include <windows.h>

#include "core/skin_section_names.h"
#include "core/skin_tables.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/frame_paint_rules.h"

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
    // The small close image decides for the whole set. With it, a missing small minimise or
    // maximise image is returned as it was found; without it, all four indices are overwritten
    // below and Big becomes true although small was asked for.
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

int32_t RestoreButtonImage(const TacSkinTables& Tables, int32_t SkinIndex, std::string_view SectionName) {
  const int32_t g = Tables.GetOwnMaskIndex(kGlobalInfoSection, "BICONNORM");
  if (Tables.IsValidImgIndex(g)) return g;
  const int32_t s = Tables.GetMaskIndex(SkinIndex, SectionName, "BICONNORM");
  return Tables.IsValidImgIndex(s) ? s : -1;
}

TacCaptionButtonLook CaptionButtonLook(const TacSkinTables& Tables, const TacCaptionButtonAsk& Ask) {
  TacCaptionButtonLook l;
  const bool restores = (Ask.HitCode == HTMAXBUTTON && Ask.Zoomed) || (Ask.HitCode == HTMINBUTTON && Ask.Iconic);
  const int32_t image = restores ? Ask.RestoreImage : Ask.Image;
  const TsMaskData* img = Tables.MaskOrNull(image);
  if (!img) return l;
  l.Image = image;
  // Pressed (2) on an image with two frames gives frame 1. The dimming below reads the requested
  // state instead of this limited one.
  l.Frame = ClampImageState(Ask.State, img->ImageCount);
  l.Dimmed = !Ask.Enabled || (Ask.State == 0 && !Ask.Active);
  return l;
}

int32_t CachedButtonState(const TacCaptionButtonState& Button) { return Button.Animation ? 0 : Button.State; }

}  // namespace qv::skin
