// The outline move or size of a skinned form (ResizeMode rmBorder): an inverted rectangle
// drawn on the screen follows the mouse, and the form takes its place on release. The form
// holds the mouse throughout, so one drag runs at a time.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/skin_utils.h"

namespace qv::skin {

// The outline of a sizing drag whose window lies at Window: the edges that Kind names (a
// sizing hit code; 0 the right and bottom ones) moved by the mouse's offset (Dx, Dy) from
// where the drag began, each kept the smallest size (MinWidth, MinHeight) away from its
// opposite edge; the other edges stay where Outline has them.
TacRect SizedOutline(TacRect Outline, const TacRect& Window, int32_t Kind, int32_t Dx, int32_t Dy, int32_t MinWidth,
                     int32_t MinHeight);

class TacOutlineDrag {
 public:
  TacOutlineDrag() = default;
  TacOutlineDrag(const TacOutlineDrag&) = delete;
  TacOutlineDrag& operator=(const TacOutlineDrag&) = delete;

  // The outline is drawn.
  bool Active() const { return active_; }
  // What the next drag does: move the window (Move), or size it at the edge Kind (a sizing
  // hit code); its first mouse move is still to come.
  void Prepare(bool Move, int32_t Kind);
  // Draws the outline around the window Wnd, with the mouse at Screen; the window's size
  // stays at least MinWidth x MinHeight.
  void Begin(HWND Wnd, POINT Screen, int32_t MinWidth, int32_t MinHeight);
  // The outline follows the mouse to Screen.
  void Track(HWND Wnd, POINT Screen);
  // The mouse released at Screen: the outline goes, the mouse is given back and the window
  // takes the outline's place (a sizing drag that never saw the mouse move keeps the size).
  void End(HWND Wnd, POINT Screen);
  // The outline goes; the window stays.
  void Cancel(HWND Wnd);
  // Draws the outline inverted, a moving one at (X, Y): the same outline drawn twice is gone.
  void Draw(HWND Wnd, int32_t X, int32_t Y) const;

 private:
  // Erases the outline and gives the desktop DC back.
  void Close(HWND Wnd);

  bool active_ = false;   // the drag draws its outline
  bool pending_ = false;  // prepared, first mouse move not seen yet
  bool move_ = false;     // moving, else sizing
  int32_t kind_ = 0;      // the sizing edge as hit code, 0 none
  HDC dc_ = nullptr;
  int savedDC_ = 0;
  TacRect outline_;
  POINT last_{};
  int32_t minWidth_ = 0, minHeight_ = 0;
};

}  // namespace qv::skin
