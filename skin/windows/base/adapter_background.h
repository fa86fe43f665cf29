// What lies behind a small adapted window, copied into a picture of the window's size: the
// parent's answer to the background query (its picture, or its colour).
#pragma once
#include <windows.h>

#include "core/bg_source.h"
#include "gui/graphics/graphics.h"
#include "gui/messages/messages.h"

namespace qv::skin {

class TsCommonData;
class TsSkinManager;

// The parent's background behind Wnd, which stands at Pos in the parent's client area,
// over the whole of Bmp (a 32-bit bitmap); Source receives the answer for the painters.
void PaintParentBackground(TBitmap* Bmp, HWND Wnd, POINT Pos, TacBgSource& Source);
// The manager an adapter paints with when it has a loaded skin; nil otherwise.
TsSkinManager* PaintingManager(TsCommonData* SkinData);

// What an adapter that draws the whole window from its cache answers at once: WM_PAINT
// (through Paint), the erase and the frame paint. True when the message was answered.
template <typename PaintFn>
bool AnswerOwnPainting(TMessage& m, PaintFn Paint) {
  switch (m.Msg) {
    case WM_PAINT:
      Paint();
      m.Result = 0;
      return true;
    case WM_ERASEBKGND:
      m.Result = 1;
      return true;
    case WM_NCPAINT:
      m.Result = 0;
      return true;
    default:
      return false;
  }
}

// Follows a mouse press on Wnd: set on button-down, cleared on button-up, and cleared with
// the window repainted when the capture went elsewhere before the button-up (also on
// WM_CANCELMODE with OnCancelMode).
void FollowPress(const TMessage& m, HWND Wnd, bool& MouseDown, bool OnCancelMode);

}  // namespace qv::skin
