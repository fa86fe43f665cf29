// The skin provider's mouse handling over the frame: hit testing, the caption buttons,
// moving and sizing.
#include "forms/skin_provider.h"

namespace qv::skin {

bool TsSkinProvider::MouseMessage(TMessage&) { return false; }

}  // namespace qv::skin
