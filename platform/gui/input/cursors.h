// The class library's cursor numbers: what a control's Cursor and DragCursor hold, and the
// cursor each stands for.
#pragma once
#include <windows.h>

namespace qv {

// Cursor numbers of the class library (the Screen's own cursors are numbered from 1 up).
enum : int {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
};
// The cursor of a cursor number: the system's cursor for the class library's numbers, the
// Screen's cursor for the others. Null for crNone.
HCURSOR CursorHandleOf(int Cursor);
// Makes the cursor names (crDrag, crHandPoint, ...) known to stored layouts.
void RegisterCursorIdents();

}  // namespace qv
