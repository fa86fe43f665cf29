// Asking a parent what lies behind a control: the command message AC_GETBGINFO with a
// request record, and the fallbacks for parents that do not answer (the parent paints itself
// into the asker's DC, or a plain colour).
#pragma once
#include <windows.h>

#include "core/bg_source.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/controls/controls.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

// The request's bitmap and DC as the window glue stores them.
inline TBitmap* RequestBitmap(const TacBgRequest& r) { return static_cast<TBitmap*>(r.Bmp); }
inline HDC RequestDC(const TacBgRequest& r) { return static_cast<HDC>(r.DC); }
inline RECT RequestRect(const TacBgRequest& r) { return ToRECT(r.R); }
inline void SetRequestRect(TacBgRequest& r, const RECT& v) { r.R = ToPixRect(v); }

// Asks the window Wnd. True when it answered; otherwise the request holds the fallback (the
// window painted into DC when the caller had preset PaintToDC, else the skin's global colour).
bool QueryWindowBackground(TacBgRequest& Request, HWND Wnd, bool PaintToDC);
// Asks a control: by SendMessage when it has a window, else by direct dispatch. The colour
// fallback is the control's own AC_GETBGCOLOR answer, or its Color.
bool QueryParentBackground(TacBgRequest& Request, TControl* Control, bool PaintToDC);

// A ready source on a 32-bit bitmap; a bitmap that has no pixels gives a source that is not
// ready (a "ready" answer always carries pixels).
TacBgSource MakeBgSource(TBitmap* Bmp, int32_t X, int32_t Y);
// The answer of a request as a source for the painters.
void BgRequestToSource(const TacBgRequest& Request, TacBgSource& Source);
// What lies behind the window Wnd: its parent window's answer; not ready without a parent.
void GetWindowBgSource(HWND Wnd, TacBgSource& Source);
// What lies behind Control, which has a parent: the parent control's answer.
void GetControlBgSource(TControl* Control, TacBgSource& Source);

}  // namespace qv::skin
