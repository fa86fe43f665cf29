/*
 * Decides from the passed values alone: no window is touched and no state kept, so the calls need
 * no order.
 */
#include "forms/frame/caption_mouse_rules.h"

namespace qv::skin {

bool CaptionDragBlends(const TacCaptionDragBlend& B) {
  if (!B.Active || B.Minimized || B.Maximized || B.MdiChild) return false;
  // At 255 the window stays fully opaque, so no fade would show.
  const bool fades = B.Value != 255 && B.Allowed;
  return fades || (B.BorderWindow && !B.Composition);
}

WPARAM CaptionDoubleClickCommand(bool CanMaxOrRestore, bool Minimized, bool Maximized) {
  if (CanMaxOrRestore) return Minimized || Maximized ? SC_RESTORE : SC_MAXIMIZE;
  return Minimized ? SC_RESTORE : 0;
}

bool OnMaximizedCaption(int32_t Y, int32_t Top, int32_t Bottom) { return Y >= Top && Y < Bottom; }

}  // namespace qv::skin
