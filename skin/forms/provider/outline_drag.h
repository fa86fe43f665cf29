// The outline move or size of a skinned form (ResizeMode rmBorder): an inverted rectangle
// drawn on the screen follows the mouse, and the form takes its place on release.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv::skin {

class TsSkinProvider;

// Process-wide state of the outline move or size (one drag at a time).
struct TacOutlineDrag {
  bool Active = false;   // the drag draws its outline
  bool Pending = false;  // prepared, first mouse move not seen yet
  bool Move = false;     // moving, else sizing
  int32_t Kind = 0;      // the sizing edge as hit code, 0 none
  HDC DC = nullptr;
  int SavedDC = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t LastX = 0, LastY = 0;
  int32_t MinWidth = 0, MinHeight = 0;
  TsSkinProvider* Owner = nullptr;
};
extern TacOutlineDrag g_outline;
void OutlineMouseMove(TsSkinProvider& P, POINT Screen);
// Erases the outline and gives the desktop DC back.
void CloseOutline(TsSkinProvider& P);

}  // namespace qv::skin
