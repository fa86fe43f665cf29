#include "gui/forms/frames.h"

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "rtl/sysutils.h"

namespace qv {

QV_SIMPLE_CLASS(TCustomFrame, TScrollingWinControl)
QV_SIMPLE_CLASS(TFrame, TCustomFrame)

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TCustomFrame::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  std::string text;
  if (!GetFrameLayout(text)) return;
  TLayoutObject layout = ParseLayout(text);
  // The name comes from where the frame is placed (two frames of one class on one form
  // must not both take the stored name).
  layout.Name.clear();
  ReadLayout(this, layout);
}

bool TCustomFrame::GetFrameLayout(std::string& Text) {
  // The base classes have no layout of their own.
  if (ClassType().Name == std::string("TFrame") || ClassType().Name == std::string("TCustomFrame")) return false;
  return LoadLayoutResource(UpperCase(ClassName()), Text);
}

void TCustomFrame::CreateParams(TCreateParams& p) {
  TScrollingWinControl::CreateParams(p);
  p.Style |= WS_CLIPCHILDREN;
}

}  // namespace qv
