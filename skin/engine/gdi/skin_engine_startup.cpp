#include "gdi/skin_engine_startup.h"

#include "gdi/alpha_image_list.h"
#include "gdi/alpha_message.h"
#include "gdi/alpha_message_guard.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/png_graphic.h"
#include "gdi/skin_effects.h"
#include "gdi/skin_utils_win.h"

namespace qv {

void InitSkinEngine() {
  InitAlphaMessage();
  skin::InstallAlphaCmdGuard();
  InitSkinUtils();
  skin::InitGlowSwitch();  // needs IsWow64 bound
  BindGradientFill();  // without msimg32 the corner gradients are simply not painted
  RegisterPNGGraphic();
  skin::RegisterAlphaImageList();
}

void DoneSkinEngine() {
  skin::RemoveAlphaCmdGuard();
  UnregisterPNGGraphic();
  UnbindGradientFill();
  DoneSkinUtils();
}

}  // namespace qv
