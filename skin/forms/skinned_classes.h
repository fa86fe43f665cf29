// The stored layouts of the programs name the skin manager, the skin provider and the
// skinned controls by class; this registers them all for reading layouts.
#pragma once

namespace qv::skin {

void RegisterSkinnedFormClasses();

}  // namespace qv::skin
