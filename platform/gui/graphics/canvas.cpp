// TCanvas: drawing on a device context with the canvas's font, brush and pen, selected when
// needed and let go before they are released (declared in gui/graphics/graphics.h).
#include "gui/graphics/graphics.h"

#include "classes/publish.h"
#include "gui/graphics/rect_size.h"
#include "rtl/sysutils.h"

namespace qv {

// ---- TCanvas

QV_SIMPLE_CLASS(TCanvas, TPersistent)

TCanvas::TCanvas() : font_(new TFont), brush_(new TBrush), pen_(new TPen) {
  font_->OnChanging = TNotifyEvent(this, &TCanvas::ObjectChanging);
  brush_->OnChanging = TNotifyEvent(this, &TCanvas::ObjectChanging);
  pen_->OnChanging = TNotifyEvent(this, &TCanvas::ObjectChanging);
}

TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  if (!dc_) CreateHandle();
  if (!dc_) throw EInvalidOperation(SNoCanvasHandle);
  return dc_;
}

void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  if (dc_) DeselectHandles();
  dc_ = dc;
  selected_ = 0;
}

void TCanvas::DeselectHandles() {
  if (!dc_) return;
  if (selected_ & 1) SelectObject(dc_, oldFont_);
  if (selected_ & 2) SelectObject(dc_, oldBrush_);
  if (selected_ & 4) SelectObject(dc_, oldPen_);
  selected_ = 0;
}

// The handle of one of the canvas's objects is about to be released: a DC that holds it gets
// its earlier object back first. (Drawing code may have selected the handle itself, behind
// the canvas; what the DC holds is asked, not assumed.)
void TCanvas::ObjectChanging(TObject* Sender) {
  if (!dc_) return;
  if (Sender == font_.get())
    LetGo(1, OBJ_FONT, font_->Handle(), oldFont_, SYSTEM_FONT);
  else if (Sender == brush_.get())
    LetGo(2, OBJ_BRUSH, brush_->Handle(), oldBrush_, WHITE_BRUSH);
  else if (Sender == pen_.get())
    LetGo(4, OBJ_PEN, pen_->Handle(), oldPen_, BLACK_PEN);
}

void TCanvas::LetGo(uint32_t Bit, UINT Type, HGDIOBJ Own, HGDIOBJ Before, int Stock) {
  if (GetCurrentObject(dc_, Type) != Own) return;
  SelectObject(dc_, (selected_ & Bit) && Before && Before != Own ? Before : GetStockObject(Stock));
  selected_ &= ~Bit;
}

// What the DC held before the canvas selected its object; when the DC already held that
// very object (selected by drawing code behind the canvas), the DC's default stock object.
void TCanvas::RequiredFont() {
  HDC dc = Handle();
  HFONT own = font_->Handle();
  HGDIOBJ old = SelectObject(dc, own);
  if (!(selected_ & 1)) oldFont_ = old != own ? old : GetStockObject(SYSTEM_FONT);
  selected_ |= 1;
  SetTextColor(dc, ColorToRGB(font_->Color()));
}
void TCanvas::RequiredBrush() {
  HDC dc = Handle();
  HBRUSH own = brush_->Handle();
  HGDIOBJ old = SelectObject(dc, own);
  if (!(selected_ & 2)) oldBrush_ = old != own ? old : GetStockObject(WHITE_BRUSH);
  selected_ |= 2;
  if (brush_->Style() == bsSolid) {
    SetBkColor(dc, ColorToRGB(brush_->Color()));
    SetBkMode(dc, OPAQUE);
  } else {
    SetBkMode(dc, TRANSPARENT);
  }
}
void TCanvas::RequiredPen() {
  HDC dc = Handle();
  HPEN own = pen_->Handle();
  HGDIOBJ old = SelectObject(dc, own);
  if (!(selected_ & 4)) oldPen_ = old != own ? old : GetStockObject(BLACK_PEN);
  selected_ |= 4;
  SetROP2(dc, pen_->Mode() + 1);
}

void TCanvas::SetPenPos(POINT p) { MoveTo(p.x, p.y); }
void TCanvas::MoveTo(int x, int y) {
  MoveToEx(Handle(), x, y, nullptr);
  penPos_ = {x, y};
}
void TCanvas::LineTo(int x, int y) {
  RequiredPen();
  ::LineTo(Handle(), x, y);
  penPos_ = {x, y};
}
void TCanvas::FillRect(const RECT& r) {
  RequiredBrush();
  ::FillRect(Handle(), &r, brush_->Handle());
}
void TCanvas::FrameRect(const RECT& r) {
  RequiredBrush();
  ::FrameRect(Handle(), &r, brush_->Handle());
}
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  RequiredPen();
  RequiredBrush();
  ::Rectangle(Handle(), x1, y1, x2, y2);
}
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  RequiredPen();
  RequiredBrush();
  ::RoundRect(Handle(), x1, y1, x2, y2, x3, y3);
}
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  RequiredPen();
  RequiredBrush();
  ::Ellipse(Handle(), x1, y1, x2, y2);
}
void TCanvas::DrawFocusRect(const RECT& r) { ::DrawFocusRect(Handle(), &r); }
void TCanvas::TextOut(int x, int y, const std::string& text) {
  RequiredFont();
  RequiredBrush();
  ::ExtTextOutA(Handle(), x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  penPos_ = {x + TextWidth(text), y};
}
void TCanvas::TextRect(const RECT& r, int x, int y, const std::string& text) {
  RequiredFont();
  RequiredBrush();
  UINT opts = ETO_CLIPPED | (brush_->Style() != bsClear ? ETO_OPAQUE : 0);
  ::ExtTextOutA(Handle(), x, y, opts, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}
SIZE TCanvas::TextExtent(const std::string& text) {
  RequiredFont();
  SIZE s{0, 0};
  ::GetTextExtentPoint32A(Handle(), text.data(), static_cast<int>(text.size()), &s);
  return s;
}
void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  RECT r{x, y, x + graphic->Width(), y + graphic->Height()};
  graphic->Draw(this, r);
}
void TCanvas::StretchDraw(const RECT& r, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(this, r);
}
void TCanvas::CopyRect(const RECT& dest, TCanvas* source, const RECT& src) {
  ::StretchBlt(Handle(), dest.left, dest.top, RectWidth(dest), RectHeight(dest),
               source->Handle(), src.left, src.top, RectWidth(src), RectHeight(src), CopyMode);
}
COLORREF TCanvas::Pixel(int x, int y) { return ::GetPixel(Handle(), x, y); }
void TCanvas::SetPixel(int x, int y, TColor c) { ::SetPixel(Handle(), x, y, ColorToRGB(c)); }

}  // namespace qv
