#include "gdi/manager/skin_engine_startup.h"

#include "gdi/pictures/alpha_image_list.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/gradient_fill.h"
#include "gdi/layered/glow_window.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/pictures/png_graphic.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/system/os_checks.h"
#include "gdi/system/shell_icons.h"
#include "gdi/system/window_theme.h"
#include "core/skin_records.h"
#include "gui/messages/reflected_messages.h"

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