// What lies under the mouse on the layered border window of extended borders: the caption
// and title buttons (numbered and mapped as on the form's own frame, FrameHitTest), the
// sizing edges inside the shadow margins, the maximised MDI child's buttons, the title, the
// menu band and the grip; the shadow zone that belongs to nobody; the cursor of a hit code.
// The border window fills a TacBorderHitFrame and asks BorderHitTest, so that the rules can
// be checked without a window.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/frame/frame_hit_test.h"

namespace qv::skin {

// Everything the border window's hit test depends on, in border-window coordinates.
struct TacBorderHitFrame {
  TacHitFrame Buttons;          // caption buttons and rules; Minimized, Maximized, Sizable
  bool OwnerEnabled = true;
  int32_t Width = 0, Height = 0;  // the border window
  TacRect Shadow;
  int32_t FrameWidth = 0;       // WindowFrameWidth(owner, border, False)
  int32_t InnerFrameExt = 0;    // InnerFrameWidth(owner, border, True)
  int32_t CaptionHeightExt = 0; // the owner's caption height with extended borders
  int32_t MenuBand = 0;         // menu rows x menu height
  TacRect IconRect;
  bool GripCounts = false, GripImage = false;
  POINT GripPos{};
  TacRect ScrollCorner;  // between the form's two scroll bars (empty: not both shown)
};
// The hit code at P; Hot tells how the hovered caption button changes.
TacHitResult BorderHitTest(const TacBorderHitFrame& F, POINT P);
// The shadow zone belongs to nobody: True when P (border-window coordinates) lies outside
// the rectangle left after removing the shadow margins.
bool InShadowZone(int32_t Width, int32_t Height, const TacRect& Shadow, POINT P);
// The cursor of a hit code; nil for codes without one.
LPCSTR BorderCursorFor(int32_t HitCode);

}  // namespace qv::skin
