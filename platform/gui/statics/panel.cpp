/*
 * Paints a container from the outside in: outer bevel, inner bevel, background, caption. One
 * rectangle runs through all the steps and each bevel shrinks it, so background and caption get
 * just what the frames leave.
 */
#include "gui/statics/panel.h"

#include "classes/publish.h"

namespace qv {

static const std::vector<std::string> kBevelNames{"bvNone", "bvLowered", "bvRaised", "bvSpace"};

QV_BEGIN_CLASS(TCustomPanel, TCustomControl)
  p.Enum("Alignment", AlignmentNames(), &TCustomPanel::Alignment, &TCustomPanel::SetAlignment);
  p.Enum("BevelInner", kBevelNames, &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner);
  p.Enum("BevelOuter", kBevelNames, &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter);
  p.Int("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth);
QV_END_CLASS

QV_SIMPLE_CLASS(TPanel, TCustomPanel)

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Replaces the inherited style set instead of adding to it: a flag not listed here is off.
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks |
                  csReplicatable);
  width_ = 185;
  height_ = 41;
  SetColor(clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  // Keeps the panel's own filling out of the areas its child windows cover.
  p.Style |= WS_CLIPCHILDREN;
}

// Draws nested one-pixel frames and shrinks r by one on each side per frame; a width of 0 or less
// draws nothing. From (0, 0, 185, 41), width 2 leaves (2, 2, 183, 39).
static void Frame3D(HDC dc, RECT& r, COLORREF top, COLORREF bottom, int width) {
  for (int i = 0; i < width; ++i) {
    HPEN tp = CreatePen(PS_SOLID, 1, top), bp = CreatePen(PS_SOLID, 1, bottom);
    HGDIOBJ old = SelectObject(dc, tp);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, bp);
    LineTo(dc, r.right - 1, r.bottom - 1);
    // LineTo leaves out its end point, so the line runs to left - 1 to reach the corner pixel.
    LineTo(dc, r.left - 1, r.bottom - 1);
    // A pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(tp);
    DeleteObject(bp);
    InflateRect(&r, -1, -1);
  }
}

void TCustomPanel::Paint() {
  RECT r = ClientRect();
  HDC dc = Canvas()->Handle();
  COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  // Only bvLowered swaps the two colours; bvSpace comes out like bvRaised.
  if (bevelOuter_ != bvNone)
    Frame3D(dc, r, bevelOuter_ == bvLowered ? sh : hi, bevelOuter_ == bvLowered ? hi : sh, bevelWidth_);
  if (bevelInner_ != bvNone)
    Frame3D(dc, r, bevelInner_ == bvLowered ? sh : hi, bevelInner_ == bvLowered ? hi : sh, bevelWidth_);
  Canvas()->Brush()->SetColor(Color());
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->FillRect(r);
  std::string caption = GetText();
  if (!caption.empty()) {
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->SetStyle(bsClear);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &r,
              DT_VCENTER | DT_SINGLELINE | AlignmentTextFlag(alignment_));
    SelectObject(dc, old);
  }
}

}  // namespace qv
