// The skin provider as the owner of its form's border window (IacBorderOwner).
#pragma once
#include <memory>

#include "forms/border/border_form.h"

namespace qv::skin {

class TsSkinProvider;

// The adapter through which the border window of Provider's form serves that form.
std::unique_ptr<IacBorderOwner> NewProviderBorderOwner(TsSkinProvider* Provider);

}  // namespace qv::skin
