// The rules the mouse on the caption follows, for skinned forms and adopted dialogs alike:
// whether a drag by the caption blends on moving, what a double click on the caption does,
// and which press on a maximised window's caption is taken without moving the window.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv::skin {

// What a caption drag's blend on moving depends on.
struct TacCaptionDragBlend {
  bool Active = false;   // the manager's blend on moving is on
  uint8_t Value = 255;   // the level the window fades to
  bool Allowed = true;   // the window lets its drag blend (a form's AllowBlendOnMoving)
  bool Minimized = false;
  bool Maximized = false;
  bool MdiChild = false;
  // The press came to the window's border window: the drag moves the border window, with the
  // window waiting inside it, even when nothing fades...
  bool BorderWindow = false;
  // ... unless the desktop composes the windows and moves the pair without that.
  bool Composition = false;
};
// Whether a drag by the caption runs with the blend on moving: never while the blend is off,
// nor for a minimised or maximised window or an MDI child; otherwise for a fade that shows (a
// level under 255 that the window allows), and through a border window that must carry the
// drag (see BorderWindow).
bool CaptionDragBlends(const TacCaptionDragBlend& B);

// The system command a double click on the caption sends, 0 for none: a window that can be
// maximised or restored (CanMaxOrRestore) is restored when maximised or minimised and
// maximised otherwise; a minimised window is restored even without.
WPARAM CaptionDoubleClickCommand(bool CanMaxOrRestore, bool Minimized, bool Maximized);

// A press on a maximised window lies on its caption (which is not moved, only activated) when
// its height Y in the window is from Top up to Bottom, exclusive.
bool OnMaximizedCaption(int32_t Y, int32_t Top, int32_t Bottom);

}  // namespace qv::skin
