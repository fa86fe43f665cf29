// Where the tabs and the page frame of a tab control sit: the tabs' side and look from the
// window's style, the page frame and the tab strip from the page rectangle, a tab's painted
// rectangle and row from its item rectangle.
#pragma once
#include <windows.h>

namespace qv::skin {

enum class TacTabPosition { Top, Bottom, Left, Right };
enum class TacTabKind { Tabs, Buttons, FlatButtons };
TacTabPosition TabPositionOf(LONG_PTR Style);
TacTabKind TabKindOf(LONG_PTR Style);
// The page frame inside the window's (0, 0, Width, Height): with tabs, the tabs' side moved
// to the page rectangle.
RECT PageFrameFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs);
// Where the tabs lie.
RECT TabStripFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs);
// The painted rectangle of a tab from its item rectangle.
RECT TabRectFromItem(const RECT& Item, TacTabPosition Position, TacTabKind Kind, bool Selected);
// The row of a tab (1 is the row painted first); 1 with fewer than two rows.
int TabRowFromItem(const RECT& Item, TacTabPosition Position, int Rows, const RECT& Strip);

}  // namespace qv::skin
