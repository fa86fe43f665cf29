/*
 * Turns a tab control's style bits and rectangles into the places where its tabs and page frame
 * are painted. Frame and strip share one edge, worked out from the page rectangle, so on the tabs'
 * side one begins exactly where the other ends. The functions keep no state, and the rectangles
 * passed to one call must use the same coordinates.
 */
#include "windows/controls/tab_geometry.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>

namespace qv::skin {

TacTabPosition TabPositionOf(LONG_PTR Style) {
  // The vertical style is tested first because TCS_RIGHT and TCS_BOTTOM are the same bit, which
  // means right only on a vertical control.
  if (Style & TCS_VERTICAL) return (Style & TCS_RIGHT) ? TacTabPosition::Right : TacTabPosition::Left;
  return (Style & TCS_BOTTOM) ? TacTabPosition::Bottom : TacTabPosition::Top;
}

TacTabKind TabKindOf(LONG_PTR Style) {
  // Tested before TCS_BUTTONS, since flat buttons normally carry both styles.
  if (Style & TCS_FLATBUTTONS) return TacTabKind::FlatButtons;
  if (Style & TCS_BUTTONS) return TacTabKind::Buttons;
  return TacTabKind::Tabs;
}

namespace {

// Where the page frame begins and the tab strip ends, on the side of the tabs.
LONG TabSideEdge(const RECT& Page, TacTabPosition Position) {
  // With Page.top at 25 the edge is 21: the strip ends there and the frame begins there.
  switch (Position) {
    case TacTabPosition::Top: return Page.top - 4;
    case TacTabPosition::Bottom: return Page.bottom + 1;
    case TacTabPosition::Left: return Page.left - 1;
    case TacTabPosition::Right: return Page.right + 1;
  }
  return 0;
}

}  // namespace

RECT PageFrameFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs) {
  RECT r{0, 0, Width, Height};
  if (!HasTabs) return r;
  const LONG edge = TabSideEdge(Page, Position);
  switch (Position) {
    case TacTabPosition::Top: r.top = edge; break;
    case TacTabPosition::Bottom: r.bottom = edge; break;
    case TacTabPosition::Left: r.left = edge; break;
    case TacTabPosition::Right: r.right = edge; break;
  }
  return r;
}

RECT TabStripFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs) {
  RECT r{0, 0, Width, Height};
  if (!HasTabs) return r;
  const LONG edge = TabSideEdge(Page, Position);
  switch (Position) {
    case TacTabPosition::Top: r.bottom = edge; break;
    case TacTabPosition::Bottom: r.top = edge; break;
    case TacTabPosition::Left: r.right = edge; break;
    case TacTabPosition::Right: r.left = edge; break;
  }
  return r;
}

RECT TabRectFromItem(const RECT& i, TacTabPosition Position, TacTabKind Kind, bool Selected) {
  // Buttons keep their item rectangle, and an empty item must not grow into a small visible tab.
  // For a Top tab, item {10, 2, 60, 22} gives {8, 0, 62, 24} when selected and {10, 2, 59, 26}
  // when not.
  if (Kind != TacTabKind::Tabs || IsRectEmpty(&i)) return i;
  switch (Position) {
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

int TabRowFromItem(const RECT& i, TacTabPosition Position, int Rows, const RECT& S) {
  if (Rows < 2) return 1;
  const int w = i.right - i.left, h = i.bottom - i.top;
  int row = 1;
  // Half a tab is added to round to the nearest row: on Top, height 20 and bottom 42 give (42 +
  // 10) / 20 = 2. Right and Bottom count back from Rows, so the row next to the page has the
  // highest number on all four sides. A zero size keeps row 1 and avoids dividing by zero.
  switch (Position) {
    case TacTabPosition::Top:
      if (h > 0) row = (i.bottom + h / 2) / h;
      break;
    case TacTabPosition::Left:
      if (w > 0) row = (i.right + w / 2) / w;
      break;
    case TacTabPosition::Right:
      if (w > 0) row = Rows - (i.right + w / 2 - S.left) / w + 1;
      break;
    case TacTabPosition::Bottom:
      if (h > 0) row = Rows - (i.bottom + h / 2 - S.top) / h + 1;
      break;
  }
  // A tab outside the rows would never be painted.
  return std::clamp(row, 1, Rows);
}

}  // namespace qv::skin
