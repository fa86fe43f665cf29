/*
 * Keeps the choice of scroll bars for a grid window, applying it as window styles at creation and
 * through ShowScrollBar afterwards.
 */
#include "gui/edits/grids.h"

#include <string>
#include <vector>

#include "classes/publish.h"

namespace qv {

namespace {

bool ShowsHorz(TScrollStyle s) { return s == ssHorizontal || s == ssBoth; }
bool ShowsVert(TScrollStyle s) { return s == ssVertical || s == ssBoth; }
}  // namespace

QV_BEGIN_CLASS(TCustomGrid, TCustomControl)
  p.Enum("ScrollBars", ScrollStyleNames(), &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars);
QV_END_CLASS

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  width_ = 320;
  height_ = 120;
}

void TCustomGrid::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  if (ShowsHorz(scrollBars_)) p.Style |= WS_HSCROLL;
  if (ShowsVert(scrollBars_)) p.Style |= WS_VSCROLL;
}

void TCustomGrid::SetScrollBars(TScrollStyle v) {
  if (v == scrollBars_) return;
  scrollBars_ = v;
  // Without a window the stored value is enough, since CreateParams reads it when the window is
  // made; asking for Handle() is left to the case where one exists.
  if (!HandleAllocated()) return;
  // The window keeps its place and contents: only the bars come and go.
  ShowScrollBar(Handle(), SB_HORZ, ShowsHorz(v));
  ShowScrollBar(Handle(), SB_VERT, ShowsVert(v));
}

}  // namespace qv
