// One skinned scroll bar of an adapted window: its state, its metrics and its geometry
// (arrows, page areas and thumb), and the position a dragged thumb stands for. Ranges
// and positions are computed in 64 bits: a bar may span the whole 32-bit range.
#pragma once
#include <windows.h>

#include <cstdint>


namespace qv::skin {

class TsSkinManager;
class TacScrollWnd;

// Parts of a bar (also the scroll code sent for arrows and page areas).
enum : int32_t {
  kPartNone = -1,
  kPartFirstArrow = 0,
  kPartSecondArrow = 1,
  kPartPageBefore = 2,
  kPartPageAfter = 3,
  kPartThumb = 5,
};

class TacScrollBar {
 public:
  uint16_t ScrollFlags = 0;  // 8: the window has the bar's style bit
  uint8_t Shown = 0;         // the bar occupies non-client space now
  SCROLLINFO ScrollInfo{};
  int32_t ArrowSize = -1;    // >= 0 pixels; negative: -ArrowSize times the system size
  int32_t Thickness = -1;
  int32_t StartMargin = 0, EndMargin = 0;
  bool StartSwitch = false, EndSwitch = false;
  uint16_t Kind = SB_HORZ;   // SB_HORZ or SB_VERT
  int32_t MinThumb = 10;
  TacScrollWnd* Owner = nullptr;

  // Re-reads the bar's SCROLLINFO from Wnd (everything; cleared when the window has none).
  void ReadInfo(HWND Wnd);
};

enum : int32_t { kMetricArrow = 0, kMetricThickness = 1 };
// Kind kMetricArrow: arrow length, kMetricThickness: bar thickness. With UseSkin the arrow
// may grow to the skin's button image (when "SCROLLBTNLEFT" sets RESERVEDBOOLEAN).
int32_t GetScrollMetric(const TacScrollBar& Bar, int32_t Kind, bool UseSkin, TsSkinManager* Manager);

// Start (screen or window coordinates as R) and length of the thumb of a bar over R.
struct TacThumbGeometry {
  int32_t Start = 0;
  int32_t Len = 0;
};
TacThumbGeometry ThumbGeometry(const TacScrollBar& Bar, const RECT& R, int32_t Arrow);
// The part of the bar over R at (X, Y); kPartNone outside any part.
int32_t HitTestScrollBar(const TacScrollBar& Bar, const RECT& R, int32_t X, int32_t Y, int32_t Arrow);
// The scroll position a thumb stands for when it starts Offset pixels into a track of
// TrackLen pixels: from nMin to the last position at which a page still fits.
int64_t ThumbPosition(const SCROLLINFO& Info, int32_t Offset, int32_t TrackLen, int32_t ThumbLen);
// The last position at which a page still fits (nMax - nPage + 1, at least nMin).
int64_t MaxScrollPos(const SCROLLINFO& Info);
// MulDiv in 64 bits, rounded half away from zero; -1 for a zero divisor.
int64_t MulDiv64(int64_t A, int64_t B, int64_t C);

}  // namespace qv::skin
