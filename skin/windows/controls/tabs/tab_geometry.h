// Where the tabs and the page frame of a tab control sit: the tabs' side and look from the
// window's style; the page frame, the tab strip, a tab's painted rectangle and its row
// computed from a TacTabLayout, a snapshot of everything they depend on, which the adapter
// reads from its window once (and the tests fill by hand).
#pragma once
#include <windows.h>

namespace qv::skin {

enum class TacTabPosition { Top, Bottom, Left, Right };
enum class TacTabKind { Tabs, Buttons, FlatButtons };
TacTabPosition TabPositionOf(LONG_PTR Style);
TacTabKind TabKindOf(LONG_PTR Style);

// What the tab geometry depends on.
struct TacTabLayout {
  int Width = 0;  // the window's size
  int Height = 0;
  RECT Page{};  // the page rectangle inside the window (0, 0, Width, Height)
  TacTabPosition Position = TacTabPosition::Top;
  TacTabKind Kind = TacTabKind::Tabs;
  int TabCount = 0;
  int Rows = 1;  // rows of tabs
};

// The page frame inside the window: with tabs, the tabs' side moved to the page rectangle;
// without, the whole window.
RECT PageFrameOf(const TacTabLayout& Layout);
// Where the tabs lie: the window up to the page frame on the tabs' side; without tabs, the
// whole window.
RECT TabStripOf(const TacTabLayout& Layout);
// The painted rectangle of a tab from its item rectangle (tabs grow over the page frame, the
// selected one most; buttons and empty items stay as they are).
RECT TabRectOf(const TacTabLayout& Layout, const RECT& Item, bool Selected);
// The row of a tab from its item rectangle (1 is the row painted first, always within the
// rows); 1 with fewer than two rows.
int TabRowOf(const TacTabLayout& Layout, const RECT& Item);

}  // namespace qv::skin
