// What lies under the mouse on a skinned frame: which caption button, which sizing edge,
// the caption, the icon, the menu line or the grip. The provider fills a TacHitFrame from
// its form and its laid-out buttons and asks FrameHitTest; the arithmetic stays here so that
// it can be checked for any skin and any form without a window.
//
// All points are frame coordinates: screen coordinates minus the frame's screen origin.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/skin_utils.h"
#include "forms/frame/frame_geometry.h"
#include "forms/frame/sys_menu_rules.h"
#include "gui/forms/forms.h"

namespace qv::skin {

// Left/top inclusive, right/bottom exclusive (as PtInRect).
inline bool RectHolds(const TacRect& R, POINT P) {
  return P.x >= R.Left && P.x < R.Right && P.y >= R.Top && P.y < R.Bottom;
}

struct TacHitTitleButton {
  TacRect Rect;
  bool Visible = true, Enabled = true;
};

// A frame as the hit test sees it.
struct TacHitFrame {
  TacSysMenuRules Rules;
  bool Help = false;            // biHelp in the form's BorderIcons
  bool Minimized = false, Maximized = false;
  bool Sizable = false;         // WS_THICKFRAME
  bool HasBorderWindow = false; // the border window hit-tests the frame itself
  TacRect CloseRect, MaxRect, MinRect, HelpRect;
  std::vector<TacHitTitleButton> TitleButtons;
  int32_t Width = 0, Height = 0;  // the form's window size
  int32_t EdgeWidth = 0;          // WindowFrameWidth (extended)
  int32_t InnerFrame = 0;         // InnerFrameWidth (not extended)
  int32_t InnerFrameExt = 0;      // InnerFrameWidth (extended)
  int32_t CaptionHeight = 0;      // caption height (not extended)
  int32_t MenuHeight = 0, MenuRows = 0;
  TacRect IconRect;
  bool MDIButtons = false;
  TacRect MDICloseRect, MDIRestoreRect, MDIMinRect;
  bool GripCounts = false;        // the grip is shown
  bool GripImage = false;         // the skin has a grip image
  POINT GripPos{};                // top-left of the grip image (frame coordinates)
  TacRect ScrollCorner{};         // the square between two skinned scroll bars (frame), or empty
};

// The system caption buttons present, left of one another from the right: close first,
// then maximise, minimise, help. Their hit codes in that order.
std::vector<int32_t> PresentSystemButtons(const TacHitFrame& F);

// Position number of the button under P (1 = the first system button, the title buttons
// after the system buttons), 0 none.
int32_t ButtonIndexAt(const TacHitFrame& F, POINT P);

// How the hit test leaves the hovered button.
enum TacHotChange {
  hcNone,   // unchanged
  hcSet,    // HotCode becomes the hovered button
  hcEdge,   // a sizing edge: no button is hovered any more (HotButton -1)
};
struct TacHitResult {
  int32_t Code = HTCLIENT;
  TacHotChange Hot = hcNone;
  int32_t HotCode = 0;
};
TacHitResult FrameHitTest(const TacHitFrame& F, POINT P);

// Where the frame's hit test leaves the system's own answer (the client, the caption, the
// menu line, nowhere).
bool SystemAnswersHit(int32_t Code);
// The hovered button once the mouse has moved to where the frame's hit test answered R: the
// button it sets, none (-1) on a sizing edge, none (0) where the system's answer stands.
// False when the hover stays as it is (Hot untouched).
bool HoverAfterMove(const TacHitResult& R, int32_t& Hot);

// The sizing hit code of a point on the frame's edges (top before bottom, left before
// right; a corner where two meet), 0 on none.
int32_t EdgeHitCode(bool Top, bool Bottom, bool Left, bool Right);
// Whether P presses the grip: shown (GripCounts) or in the square between the skinned scroll
// bars, the skin having a grip image, P at or below and right of its top-left.
bool GripHit(bool GripCounts, const TacRect& ScrollCorner, bool GripImage, POINT GripPos, POINT P);

// The maximised MDI child's button under P (101 close, 102 restore, 103 minimise), 0 none.
int32_t MDIButtonAt(const TacHitFrame& F, POINT P);

// Caption-button hit codes of the system buttons.
bool IsSystemButtonCode(int32_t Code);
// Title button i answers 1000 + i.
inline constexpr int32_t kTitleButtonCodeBase = 1000;
// SC_MOVE | HTCAPTION: the system command that drags a window by its caption, as a press
// on a skinned caption asks it.
inline constexpr WPARAM kScDragMove = SC_MOVE | HTCAPTION;

}  // namespace qv::skin
