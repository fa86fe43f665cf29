// The change events that fonts, brushes and pens share, and TBrush and TPen: their
// properties, stored in layouts, and the GDI brush and pen made from them (declared in
// gui/graphics/graphics.h).
#include "gui/graphics/graphics.h"

#include "classes/publish.h"

namespace qv {

// The sender is the object itself: TCanvas::ObjectChanging compares it with its font, brush and
// pen to know which handle to let go.
void TGraphicsObject::Changing() { OnChanging(this); }
void TGraphicsObject::Changed() { OnChange(this); }

// ---- TBrush

static const std::vector<std::string> kBrushStyleNames{"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                       "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
QV_BEGIN_CLASS(TBrush, TPersistent)
  p.Int("Color", &TBrush::Color, &TBrush::SetColor);
  // Where both properties are set, Style has to come after Color, because SetColor turns a bsClear
  // brush solid again.
  p.Enum("Style", kBrushStyleNames, &TBrush::Style, &TBrush::SetStyle);
QV_END_CLASS

TBrush::~TBrush() {
  // Cleared first, so that FreeHandle calls no listener that is itself being destroyed.
  OnChanging = TNotifyEvent();
  FreeHandle();
}
// OnChanging runs while handle_ is still set, so a canvas that asks for Handle() from it gets the
// old brush and not a new one.
void TBrush::FreeHandle() { ReleaseHandle(handle_); }
void TBrush::SetColor(TColor v) {
  // A clear brush goes on even with the same colour, since setting a colour also makes it solid:
  // clWhite on a white bsClear brush gives bsSolid.
  if (v == color_ && style_ != bsClear) return;
  FreeHandle();
  color_ = v;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
  if (v == style_) return;
  FreeHandle();
  style_ = v;
  Changed();
}
HBRUSH TBrush::Handle() {
  if (!handle_) {
    LOGBRUSH lb{};
    lb.lbColor = ColorToRGB(color_);
    if (style_ == bsSolid) {
      lb.lbStyle = BS_SOLID;
    } else if (style_ == bsClear) {
      lb.lbStyle = BS_HOLLOW;
    } else {
      lb.lbStyle = BS_HATCHED;
      // Indexed by TBrushStyle. The two leading zeros hold the places of bsSolid and bsClear,
      // which are handled above, so bsHorizontal (2) finds HS_HORIZONTAL.
      static const int hatch[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
      lb.lbHatch = hatch[style_];
    }
    handle_ = CreateBrushIndirect(&lb);
  }
  return handle_;
}
void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    // Only the properties are copied, never the handle: two brushes sharing one would both delete
    // it. The next Handle() makes this brush its own.
    FreeHandle();
    color_ = b->color_;
    style_ = b->style_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TPen

static const std::vector<std::string> kPenStyleNames{"psSolid", "psDash", "psDot", "psDashDot",
                                                     "psDashDotDot", "psClear", "psInsideFrame"};
QV_BEGIN_CLASS(TPen, TPersistent)
  p.Int("Color", &TPen::Color, &TPen::SetColor);
  p.Enum("Style", kPenStyleNames, &TPen::Style, &TPen::SetStyle);
  p.Int("Width", &TPen::Width, &TPen::SetWidth);
QV_END_CLASS

TPen::~TPen() {
  OnChanging = TNotifyEvent();
  FreeHandle();
}
void TPen::FreeHandle() { ReleaseHandle(handle_); }
void TPen::SetColor(TColor v) {
  if (v == color_) return;
  FreeHandle();
  color_ = v;
  Changed();
}
void TPen::SetWidth(int v) {
  if (v == width_) return;
  FreeHandle();
  width_ = v;
  Changed();
}
void TPen::SetStyle(TPenStyle v) {
  if (v == style_) return;
  FreeHandle();
  style_ = v;
  Changed();
}
void TPen::SetMode(TPenMode v) {
  if (v == mode_) return;
  // The mode is no part of the HPEN, so the handle stays; TCanvas::RequiredPen puts the mode on
  // the DC.
  mode_ = v;
  Changed();
}
HPEN TPen::Handle() {
  if (!handle_) {
    // Indexed by TPenStyle, so the order must match that enum: psClear (5) finds PS_NULL.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
  }
  return handle_;
}
void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    FreeHandle();
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace qv
