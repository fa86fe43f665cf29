// The skin provider's painting: the frame rendered into the provider's cache bitmap and
// copied to the window, the client background and the window region.
#include "forms/skin_provider.h"

namespace qv::skin {

bool TsSkinProvider::PaintMessage(TMessage&) { return false; }

void TsSkinProvider::RedrawCaptionButton(int32_t) {}

}  // namespace qv::skin
