// Which skin images the title's close, maximise, minimise and help buttons take: the big
// ones ("BICON...") or the small ones ("SICON..."), all from "GLOBALINFO". The form's frame
// and the skinned dialog both choose through ChooseTitleButtonImages.
#pragma once
#include <cstdint>

namespace qv::skin {

class TacSkinTables;

struct TacTitleButtonImages {
  int32_t Close = -1, Max = -1, Min = -1, Help = -1;
  bool Big = false;  // the big images were taken (asked for, or the skin lacks the small close)
};

// Big: the caller asks for the big images. Otherwise the small ones are taken (help falling
// back to "BICONHELP"), unless the skin has no small close image: then the big ones after all.
// With the big images, CloseAlone (no minimise and no maximise button) gives the close button
// "BICLOSEALONE" when the skin has it, else "BICONCLOSE".
TacTitleButtonImages ChooseTitleButtonImages(const TacSkinTables& Tables, bool Big, bool CloseAlone);

}  // namespace qv::skin
