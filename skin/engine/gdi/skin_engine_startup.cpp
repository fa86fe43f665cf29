#include "gdi/skin_engine_startup.h"

#include "gdi/alpha_image_list.h"
#include "gdi/alpha_message.h"
#include "gdi/bg_request.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/gradient_fill.h"
#include "gdi/glow_window.h"
#include "gdi/layered_windows.h"
#include "gdi/png_graphic.h"
#include "gdi/skin_effects.h"
#include "gdi/skin_manager.h"
#include "gdi/skinned_forms.h"
#include "gdi/os_checks.h"
#include "gdi/shell_icons.h"
#include "gdi/window_theme.h"
#include "core/skin_records.h"
#include "gui/reflected_messages.h"

namespace qv::skin {

namespace {
// The skin tables' system colours come from the running system, as everywhere else.
TColor SystemColor(int index) { return static_cast<TColor>(GetSysColor(index)); }
}  // namespace

void InitSkinEngine() {
  SetSkinColorResolver(&SystemColor);
  InitAlphaMessage();
  // InitAlphaMessage made the command messages with a pointer pointer messages of the class
  // library, whose guard drops posted ones: the thread that starts the engine gets one.
  GuardPointerMessages();
  BindSetWindowTheme();
  BindWow64Check();
  skin::InitGlowSwitch();  // needs IsWow64 bound
  BindLayeredWindowFunctions();
  InstallGlowWindows();
  BindGradientFill();  // without msimg32 the corner gradients are simply not painted
  RegisterPNGGraphic();
  skin::RegisterAlphaImageList();
  InitSkinManagerUnit();  // decodes the shadow pictures: after the PNG format
  LoadAppShellIcons();
}

void DoneSkinEngine() {
  DoneSkinnedFormsUnit();
  FreeAppShellIcons();
  DoneSkinManagerUnit();
  SetSkinColorResolver(nullptr);
  UnregisterPNGGraphic();
  UnbindGradientFill();
  UninstallGlowWindows();
  UnbindLayeredWindowFunctions();
  ReleaseWow64Check();
  ReleaseSetWindowTheme();
}

}  // namespace qv::skin