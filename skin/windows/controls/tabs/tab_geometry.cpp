/*
 * Computes tab control geometry from plain values, without asking a window. The style bits give
 * the side and the kind of the tabs; the rest works on a TacTabLayout. Page frame and tab strip
 * come from a single cut, so they meet without gap or overlap, and the row calculation measures
 * from that same strip.
 */
#include "windows/controls/tabs/tab_geometry.h"
#include "gdi/paint/pix_rect_win.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>

namespace qv::skin {

TacTabPosition TabPositionOf(LONG_PTR Style) {
  // TCS_VERTICAL has to be tested first, because TCS_RIGHT and TCS_BOTTOM are the same bit and
  // only the vertical flag tells them apart.
  if (Style & TCS_VERTICAL) return (Style & TCS_RIGHT) ? TacTabPosition::Right : TacTabPosition::Left;
  return (Style & TCS_BOTTOM) ? TacTabPosition::Bottom : TacTabPosition::Top;
}

TacTabKind TabKindOf(LONG_PTR Style) {
  // Flat buttons are normally set together with TCS_BUTTONS, so the flat bit is tested first;
  // otherwise they would count as plain buttons.
  if (Style & TCS_FLATBUTTONS) return TacTabKind::FlatButtons;
  if (Style & TCS_BUTTONS) return TacTabKind::Buttons;
  return TacTabKind::Tabs;
}

namespace {

// Where the page frame begins and the tab strip ends, on the side of the tabs.
LONG TabSideEdge(const RECT& Page, TacTabPosition Position) {
  switch (Position) {
    case TacTabPosition::Top: return Page.top - 4;
    case TacTabPosition::Bottom: return Page.bottom + 1;
    case TacTabPosition::Left: return Page.left - 1;
    case TacTabPosition::Right: return Page.right + 1;
  }
  return 0;
}

// The window cut at the page frame's edge on the tabs' side: the page frame on one side, the
// tab strip on the other. Without tabs both are the whole window.
void CutAtTabSide(const TacTabLayout& L, RECT& Frame, RECT& Strip) {
  Frame = Strip = RECT{0, 0, L.Width, L.Height};
  if (L.TabCount <= 0) return;
  // With tabs on top, a 200x100 window and Page.top 26, the edge is 22: the strip covers 0 to 22
  // and the frame 22 to 100.
  const LONG edge = TabSideEdge(L.Page, L.Position);
  switch (L.Position) {
    case TacTabPosition::Top: Frame.top = Strip.bottom = edge; break;
    case TacTabPosition::Bottom: Frame.bottom = Strip.top = edge; break;
    case TacTabPosition::Left: Frame.left = Strip.right = edge; break;
    case TacTabPosition::Right: Frame.right = Strip.left = edge; break;
  }
}

}  // namespace

RECT PageFrameOf(const TacTabLayout& L) {
  RECT frame{}, strip{};
  CutAtTabSide(L, frame, strip);
  return frame;
}

RECT TabStripOf(const TacTabLayout& L) {
  RECT frame{}, strip{};
  CutAtTabSide(L, frame, strip);
  return strip;
}

// For a top item of (10, 2, 60, 22) the selected tab becomes (8, 0, 62, 24), overlapping its
// neighbours, and an unselected one (10, 2, 59, 26).
RECT TabRectOf(const TacTabLayout& L, const RECT& i, bool Selected) {
  if (L.Kind != TacTabKind::Tabs || IsRectEmpty(&i)) return i;
  switch (L.Position) {
    case TacTabPosition::Top:
      return Selected ? RECT{i.left - 2, i.top - 2, i.right + 2, i.bottom + 2} : RECT{i.left, i.top, i.right - 1, i.bottom + 4};
    case TacTabPosition::Bottom:
      return Selected ? RECT{i.left - 2, i.top - 3, i.right + 2, i.bottom + 1} : RECT{i.left, i.top - 2, i.right - 1, i.bottom};
    case TacTabPosition::Left:
      return Selected ? RECT{i.left - 1, i.top - 2, i.right + 3, i.bottom + 1} : RECT{i.left, i.top - 1, i.right + 3, i.bottom};
    case TacTabPosition::Right:
      return Selected ? RECT{i.left - 3, i.top - 2, i.right + 1, i.bottom + 2}
                      : RECT{i.left - 2, i.top - 1, i.right - 1, i.bottom};
  }
  return i;
}

// Row 1 is the one farthest from the page on every side. Adding half a tab before dividing rounds
// to the nearest row, so small offsets don't matter: on top, bottom 42 with height 20 gives 52 /
// 20 = 2. Right and bottom count backwards from the strip's start: with two rows, S.top 80, bottom
// 122 and height 20, 52 / 20 = 2 and the row is 2 - 2 + 1 = 1. A tab without extent keeps row 1.
int TabRowOf(const TacTabLayout& L, const RECT& i) {
  const int rows = L.Rows;
  if (rows < 2) return 1;
  const RECT S = TabStripOf(L);
  const int w = RectWidth(i), h = RectHeight(i);
  int row = 1;
  switch (L.Position) {
    case TacTabPosition::Top:
      if (h > 0) row = (i.bottom + h / 2) / h;
      break;
    case TacTabPosition::Left:
      if (w > 0) row = (i.right + w / 2) / w;
      break;
    case TacTabPosition::Right:
      if (w > 0) row = rows - (i.right + w / 2 - S.left) / w + 1;
      break;
    case TacTabPosition::Bottom:
      if (h > 0) row = rows - (i.bottom + h / 2 - S.top) / h + 1;
      break;
  }
  // A tab outside the rows would never be painted.
  return std::clamp(row, 1, rows);
}

}  // namespace qv::skin
