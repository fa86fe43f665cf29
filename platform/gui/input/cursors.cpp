/*
 * Turns cursor numbers into system cursor handles and makes the cursor names known as integer
 * identifiers. A lookup tries the fixed table first, then the cursors held by Screen, and ends at
 * the arrow when there is no Screen yet.
 */
#include "gui/input/cursors.h"

#include "classes/layout_reader.h"
#include "gui/app/screen.h"

namespace qv {

HCURSOR CursorHandleOf(int Cursor) {
  static const struct {
    int number;
    LPCSTR id;
  } kSystem[] = {
      {crDefault, IDC_ARROW},     {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},     {crIBeam, IDC_IBEAM},
      {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},     {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},
      {crUpArrow, IDC_UPARROW},   {crHourGlass, IDC_WAIT},    {crDrag, IDC_ARROW},      {crNoDrop, IDC_NO},
      {crHSplit, IDC_SIZEWE},     {crVSplit, IDC_SIZENS},     {crMultiDrag, IDC_ARROW}, {crSQLWait, IDC_WAIT},
      {crNo, IDC_NO},             {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},    {crHandPoint, IDC_HAND},
      {crSizeAll, IDC_SIZEALL},
  };
  // Answered before the table, since a null handle is the wanted result here: Windows then shows
  // no cursor.
  if (Cursor == crNone) return nullptr;
  // The table wins over Screen, so a number listed in it cannot be redefined there. These are
  // shared system cursors, which callers must not destroy.
  for (const auto& s : kSystem)
    if (s.number == Cursor) return LoadCursorA(nullptr, s.id);
  if (Screen) return Screen->Cursors(Cursor);
  return LoadCursorA(nullptr, IDC_ARROW);
}

void RegisterCursorIdents() {
  static const struct {
    const char* name;
    int number;
  } kCursors[] = {
      {"crDefault", crDefault}, {"crNone", crNone},         {"crArrow", crArrow},       {"crCross", crCross},
      {"crIBeam", crIBeam},     {"crSizeNESW", crSizeNESW}, {"crSizeNS", crSizeNS},     {"crSizeNWSE", crSizeNWSE},
      {"crSizeWE", crSizeWE},   {"crUpArrow", crUpArrow},   {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
      {"crNoDrop", crNoDrop},   {"crHSplit", crHSplit},     {"crVSplit", crVSplit},     {"crMultiDrag", crMultiDrag},
      {"crSQLWait", crSQLWait}, {"crNo", crNo},             {"crAppStart", crAppStart}, {"crHelp", crHelp},
      {"crHandPoint", crHandPoint}, {"crSizeAll", crSizeAll},
  };
  // Includes crNone, which the handle table lacks.
  for (const auto& c : kCursors) RegisterIntegerIdent(c.name, c.number);
}

}  // namespace qv
