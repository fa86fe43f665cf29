// Glow windows: a borderless, click-through, layered tool window around a control that
// shows the section's glow image (property GLOW0 for the name "GLOW") in nine slices,
// slightly larger than the control. The process keeps the shown glows in one list; a glow
// is named by a handle that carries its slot and the slot's generation, so a handle kept
// after its glow was hidden (or after all glows were hidden) never names a newer glow.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "classes/object.h"
#include "core/skin_loader.h"
#include "gdi/messages/window_proc_hook.h"
#include "gui/forms/forms.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsSkinManager;
struct TacGlowPlacement;

// One shown glow: a borderless form of the engine (Tag -98, never skinned) made layered,
// click-through and non-activating, showing the glow picture. PrepareImage makes that
// picture; a descendant may paint another one.
class TacGlowEffect : public TObject {
 public:
  explicit TacGlowEffect(TsSkinManager* Manager);
  ~TacGlowEffect() override;

  // Makes, places and shows the window for the control's screen rectangle R and its visible
  // part Clip (nothing when the window exists already). False when nothing could be shown.
  bool Show(const RECT& R, const RECT& Clip, HWND OwnerWnd);
  // The full picture of Width x Height into GlowBitmap: fully transparent, with state 0 of
  // the glow image (GlowImageIndex) stretched over it in nine slices when the index is valid.
  virtual void PrepareImage(int32_t Width, int32_t Height);
  // The glow form's window procedure: the mouse falls through to the windows below.
  void WndProc(TMessage& Message);

  TForm* Window = nullptr;  // owned
  TsSkinManager* SkinManager = nullptr;
  int32_t GlowImageIndex = -1;
  int32_t Margin = 0;
  std::unique_ptr<TBitmap> GlowBitmap;  // while showing

 private:
  TacWindowProcHookPtr hook_;  // WndProc in front of the window's own
};

// Largest side of a glow window; larger requests are refused.
inline constexpr int32_t kMaxGlowSide = 8192;

// Where a glow window goes and how large it is, from the control's screen rectangle R, its
// visible part Clip (control coordinates), the image borders and the margin. Empty (W or H
// not above 0) when nothing is left to show.
struct TacGlowPlacement {
  int32_t X = 0, Y = 0, W = 0, H = 0;
  int32_t Dx = 0, Dy = 0;  // the part of the full picture that is shown starts here
};
TacGlowPlacement CalcGlowPlacement(const RECT& R, const RECT& Clip, int32_t WL, int32_t WT, int32_t WR,
                                   int32_t WB, int32_t Margin);

// The full picture of a glow of Width x Height: fully transparent, with state 0 of the glow
// image stretched over it in nine slices.
std::unique_ptr<TBitmap> PrepareGlowImage(int32_t Width, int32_t Height, const TacSkinTables& Tables,
                                          const TsMaskData& Image);

// Shows a glow around R and returns its handle, or -1 (no layered windows, no glow image,
// nothing visible, too large). Alpha is accepted and not used. A nil Manager is the default.
int ShowGlowWindow(const RECT& R, const RECT& Clip, const std::string& Section, const std::string& MaskName,
                   int32_t Margin, uint8_t Alpha, HWND OwnerWnd, TsSkinManager* Manager);
// Shows Glow (its manager, image index and margin set) around R and keeps it in the glow
// list; its handle, or -1 (nothing shown, the glow freed).
int ShowGlowEffect(TacGlowEffect* Glow, const RECT& R, const RECT& Clip, HWND OwnerWnd);
// Frees the glow of Handle; unknown and stale handles are ignored.
void HideGlowWindowByHandle(int Handle);
// Frees every glow.
void HideEveryGlowWindow();
// The glow of a handle (nil for unknown and stale handles).
TacGlowEffect* GlowEffectOf(int Handle);
// The window of a shown glow (nil for unknown handles), and how many are shown.
HWND GlowWindowHandle(int Handle);
int ShownGlowCount();

// Fills the glow seam of the skin data (GlowHooks) and clears it again; the start-up of
// the engine calls these. Uninstalling hides every glow.
void InstallGlowWindows();
void UninstallGlowWindows();

}  // namespace qv::skin
