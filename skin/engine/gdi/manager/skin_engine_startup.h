// Start-up and shut-down of the skin engine's process-wide parts: the command message id,
// the guard against posted pointer commands (on the calling GUI thread), the skin utilities'
// system settings and the glow switch, GradientFill bound by name and the PNG picture format.
// The programs call InitSkinEngine once from their entry before any form is made, and
// DoneSkinEngine once before they end.
#pragma once

namespace qv::skin {

void InitSkinEngine();
void DoneSkinEngine();

}  // namespace qv::skin