/*
 * Holds the arithmetic of the skinned scroll bars, which works for both directions by choosing the
 * axis from the bar's kind. ReadInfo fetches the window's scroll state, ThumbGeometry turns it
 * into pixels, HitTestScrollBar names the part under a point, and ThumbPosition turns a dragged
 * thumb back into a position.
 */
#include "windows/scroll/scroll_bar.h"

#include <algorithm>

#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

void TacScrollBar::ReadInfo(HWND Wnd) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(Wnd, Kind, &si)) {
    // A failed query leaves an empty range instead of the values of an earlier call.
    si = SCROLLINFO{};
    si.cbSize = sizeof(si);
  }
  ScrollInfo = si;
}

// Rounds to the nearest whole number, halves away from zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2
// gives -4. A zero divisor gives -1.
int64_t MulDiv64(int64_t A, int64_t B, int64_t C) {
  if (C == 0) return -1;
  // The operands come from 32-bit values and pixel sizes: the product stays in range.
  const int64_t p = A * B;
  const bool neg = (p < 0) != (C < 0);
  const int64_t ap = p < 0 ? -p : p, ac = C < 0 ? -C : C;
  const int64_t q = (ap + ac / 2) / ac;
  return neg ? -q : q;
}

int32_t GetScrollMetric(const TacScrollBar& Bar, int32_t Kind, bool UseSkin, TsSkinManager* Manager) {
  const bool horz = Bar.Kind == SB_HORZ;
  if (Kind == kMetricThickness) {
    if (Bar.Thickness >= 0) return Bar.Thickness;
    // A negative value counts system sizes instead of pixels: -2 means twice the system thickness.
    // ArrowSize works the same way.
    return -Bar.Thickness * GetSystemMetrics(horz ? SM_CYHSCROLL : SM_CXVSCROLL);
  }
  if (Bar.ArrowSize >= 0) return Bar.ArrowSize;
  // The arrow length of both bars is counted from the one system value of the arrows.
  int32_t l = GetSystemMetrics(SM_CXHSCROLL);
  if (UseSkin && Manager && Manager->SkinReady()) {
    const auto& t = Manager->Tables();
    const int left = t.Cached.ScrollBtnLeft.Section;
    if (t.IsValidSkinIndex(left) && t.Sections()[static_cast<size_t>(left)].ReservedBoolean) {
      const int img = horz ? t.Cached.ScrollBtnLeft.Border : t.Cached.ScrollBtnTop.Border;
      if (t.IsValidImgIndex(img)) {
        const TsMaskData& m = t.Masks()[static_cast<size_t>(img)];
        // A skin image can lengthen the arrow but not make it shorter than the system's.
        l = std::max(l, horz ? MaskFrameWidth(m) : MaskFrameHeight(m));
      }
    }
  }
  return -Bar.ArrowSize * l;
}

// For a 200-pixel bar at 0 with 17-pixel arrows, the track is 166. Range 0 to 99 with page 10
// gives a 17-pixel thumb if MinThumb is no larger, and position 45 puts it 75 pixels into the
// track, at 92.
TacThumbGeometry ThumbGeometry(const TacScrollBar& Bar, const RECT& R, int32_t Arrow) {
  const SCROLLINFO& si = Bar.ScrollInfo;
  const bool horz = Bar.Kind == SB_HORZ;
  const int64_t track = int64_t(horz ? RectWidth(R) : RectHeight(R)) - 2 * int64_t(Arrow);
  const int64_t count = int64_t(si.nMax) - si.nMin + 1;
  int64_t len;
  if (si.nPage == 0)
    len = Arrow;
  else if (count > 0)
    len = std::max<int64_t>(MulDiv64(si.nPage, track, count), Bar.MinThumb);
  else
    len = 0;
  int64_t offset = 0;
  if (count > 0) {
    // A page as large as the range makes the divisor zero; the resulting -1 is raised to 0 by the
    // next line.
    offset = MulDiv64(int64_t(si.nPos) - si.nMin, track - len, count - std::max<int64_t>(1, si.nPage));
    offset = std::max<int64_t>(offset, 0);
    if (offset >= track - len) offset = track - len;
  }
  TacThumbGeometry g;
  g.Len = static_cast<int32_t>(std::clamp<int64_t>(len, INT32_MIN, INT32_MAX));
  g.Start = static_cast<int32_t>((horz ? R.left : R.top) + int64_t(Arrow) + offset);
  return g;
}

int32_t HitTestScrollBar(const TacScrollBar& Bar, const RECT& R, int32_t X, int32_t Y, int32_t Arrow) {
  const bool horz = Bar.Kind == SB_HORZ;
  // Along the bar: p in [lo, hi); across it: q in [qlo, qhi).
  const int32_t p = horz ? X : Y, q = horz ? Y : X;
  const int32_t lo = horz ? R.left : R.top, hi = horz ? R.right : R.bottom;
  const int32_t qlo = horz ? R.top : R.left, qhi = horz ? R.bottom : R.right;
  if (q < qlo || q >= qhi) return kPartNone;
  const int32_t len = hi - lo;
  // On a bar too short for both arrows each takes half: with length 20 and arrows of 17, both get
  // 10.
  const int32_t a = 2 * Arrow < len ? Arrow : len / 2;
  if (p >= lo && p < lo + a) return kPartFirstArrow;
  if (p >= hi - a && p < hi) return kPartSecondArrow;
  const TacThumbGeometry g = ThumbGeometry(Bar, R, Arrow);
  // A thumb that fills the track cannot move, so only the arrows react.
  if (g.Len >= len - 2 * Arrow) return kPartNone;
  if (p >= g.Start && p < g.Start + g.Len) return kPartThumb;
  if (p >= lo + a && p < g.Start) return kPartPageBefore;
  if (p >= g.Start + g.Len && p < hi - a) return kPartPageAfter;
  return kPartNone;
}

// The last position that still shows a full page: range 0 to 99 with page 10 ends at 90.
int64_t MaxScrollPos(const SCROLLINFO& Info) {
  const int64_t page = Info.nPage > 0 ? int64_t(Info.nPage) - 1 : 0;
  return std::max<int64_t>(Info.nMin, int64_t(Info.nMax) - page);
}

// Reverses ThumbGeometry: offset 75 on a 166-pixel track with a 17-pixel thumb gives 45 again for
// that range.
int64_t ThumbPosition(const SCROLLINFO& Info, int32_t Offset, int32_t TrackLen, int32_t ThumbLen) {
  const int64_t range = int64_t(Info.nMax) - Info.nMin;
  if (range < 1) return Offset;
  const int64_t span = MaxScrollPos(Info) - Info.nMin;
  const int64_t free = int64_t(TrackLen) - ThumbLen;
  if (free <= 0) return Info.nMin;
  if (Offset >= free) return MaxScrollPos(Info);
  return Info.nMin + std::clamp<int64_t>(MulDiv64(Offset, span, free), 0, span);
}

}  // namespace qv::skin
