// What sets the two skinned push buttons apart: the plain button (TButton) and the bitmap
// button (TBitBtn) share one body (skinned_push_button.cpp), which asks these answers and
// never which kind of button it is. The two kinds differ in every answer, each at its own
// place. What a user or a program can tell apart: a double click reaches the bitmap button
// as one (the plain button's class takes none; both click twice), a mouse-up without a
// press of the button's own reaches only the bitmap button's OnMouseUp, the bitmap button's
// platform keeps its default look itself, and while the skin is being loaded only the
// bitmap button's platform draws its face. The others change when a change is painted
// (at once or at the next paint, with drawing off), not what the button shows: every
// cache paint takes the control's font, and the classic face has no hot look.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/buttons/bitbtn.h"
#include "gui/buttons/button.h"

namespace qv::skin {

template <class Base>
struct TacPushButtonKind;

template <>
struct TacPushButtonKind<TButton> {
  // Control styles dropped from the platform's: the button is not opaque and takes no
  // double clicks.
  static constexpr uint32_t DroppedStyles = csOpaque | csDoubleClicks;
  // The cache takes the control's font when the button is constructed (else once loaded).
  static constexpr bool FontAtConstruction = false;
  // A change of what the button shows is painted at once (else at its next paint).
  static constexpr bool ContentPaintedAtOnce = false;
  // A new image index is painted without an image list too.
  static constexpr bool ImageIndexWithoutList = false;
  // The platform records the default-button state as well.
  static constexpr bool PlatformKeepsDefault = false;
  // A mouse-up with no press of the button's own is passed on (ending a running fade).
  static constexpr bool StrayMouseUpPassedOn = false;
  // Without an active skin, entering or leaving repaints the button.
  static constexpr bool UnskinnedHoverRepaints = true;
  // Visibility and caption changes are taken in while the button is hidden too.
  static constexpr bool HiddenChangesTaken = true;
  // Named in the skin while the skin is not active, the platform draws the item.
  static constexpr bool PlatformDrawsInactive = false;
  // A new size hides the glow windows.
  static constexpr bool SizeHidesGlow = true;
  // A caption set while showing is set with drawing off (the cache paints it afterwards).
  static constexpr bool CaptionSetUnseen = false;
  // The answer to WM_ERASEBKGND and WM_UPDATEUISTATE while shown.
  static constexpr LRESULT EraseAnswer = 1;
  // WM_PRINT ends an update in progress and prints a fresh picture.
  static constexpr bool PrintEndsUpdate = true;
};

template <>
struct TacPushButtonKind<TBitBtn> {
  static constexpr uint32_t DroppedStyles = csOpaque;
  static constexpr bool FontAtConstruction = true;
  static constexpr bool ContentPaintedAtOnce = true;
  static constexpr bool ImageIndexWithoutList = true;
  static constexpr bool PlatformKeepsDefault = true;
  static constexpr bool StrayMouseUpPassedOn = true;
  static constexpr bool UnskinnedHoverRepaints = false;
  static constexpr bool HiddenChangesTaken = false;
  static constexpr bool PlatformDrawsInactive = true;
  static constexpr bool SizeHidesGlow = false;
  static constexpr bool CaptionSetUnseen = true;
  static constexpr LRESULT EraseAnswer = 0;
  static constexpr bool PrintEndsUpdate = false;
};

}  // namespace qv::skin
