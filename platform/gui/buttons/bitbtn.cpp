/*
 * Draws a push button with a glyph and a caption on an owner-drawn BUTTON window. CreateParams
 * asks for owner drawing, so painting arrives as CN_DRAWITEM and Dispatch hands it to DrawItem.
 * The default look is only a flag here: SetButtonStyle stores it and repaints, and DrawItem turns
 * it into a frame.
 */
#include "gui/buttons/bitbtn.h"

#include "classes/publish.h"
#include "gui/buttons/button_layout.h"
#include "gui/buttons/glyph_frame.h"

namespace qv {

const std::vector<std::string>& ButtonLayoutNames() {
  static const std::vector<std::string> n{"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"};
  return n;
}

QV_BEGIN_CLASS(TBitBtn, TButton)
  p.Obj("Glyph", &TBitBtn::Glyph);
  p.Enum("Layout", ButtonLayoutNames(), &TBitBtn::Layout, &TBitBtn::SetLayout);
  p.Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin);
  p.Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs);
  p.Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing);
QV_END_CLASS

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(new TBitmap), canvas_(new TCanvas) {}
TBitBtn::~TBitBtn() = default;

void TBitBtn::CreateParams(TCreateParams& p) {
  TButton::CreateParams(p);
  p.Style = (p.Style & ~(BS_PUSHBUTTON | BS_DEFPUSHBUTTON)) | BS_OWNERDRAW;
}

void TBitBtn::Dispatch(TMessage& m) {
  if (m.Msg == CN_DRAWITEM) {
    DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam));
    // Reports the item as drawn; the base class does not see this message.
    m.Result = 1;
    return;
  }
  TButton::Dispatch(m);
}

void TBitBtn::SetButtonStyle(bool ADefault) {
  // The owner-drawn button keeps its style and draws the default frame itself.
  if (ADefault == isFocused_) return;
  isFocused_ = ADefault;
  Invalidate();
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& dis) {
  HDC dc = dis.hDC;
  RECT r = dis.rcItem;
  bool pressed = (dis.itemState & ODS_SELECTED) != 0;
  bool focused = (dis.itemState & ODS_FOCUS) != 0;
  UINT state = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0) | (!Enabled() ? DFCS_INACTIVE : 0);
  // Focus alone also brings the frame. It takes one pixel on each side, so r is shrunk before the
  // face is drawn.
  if (isFocused_ || focused) {
    // The default button's dark outer frame.
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
  }
  DrawFrameControl(dc, &r, DFC_BUTTON, state);
  // The canvas borrows the paint's device context until SetHandle(nullptr) below. Context and font
  // must both be set before TextExtent, or the caption would be measured with another font.
  canvas_->SetHandle(dc);
  canvas_->Font()->Assign(Font());
  canvas_->Brush()->SetStyle(bsClear);
  std::string caption = GetText();
  SIZE ts = canvas_->TextExtent(caption);
  RECT gr{}, tr{};
  LayOutGlyphAndCaption(r, GlyphFrameSize(glyph_.get(), numGlyphs_), ts, layout_, margin_, spacing_, gr, tr);
  // Glyph and caption move together by one pixel, so the contents follow the pushed face.
  if (pressed) {
    OffsetRect(&gr, 1, 1);
    OffsetRect(&tr, 1, 1);
  }
  // Without a glyph its rectangle has no width and nothing is drawn.
  if (gr.right > gr.left) {
    glyph_->SetTransparent(true);
    canvas_->StretchDraw(gr, glyph_.get());
  }
  if (!Enabled()) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  canvas_->TextOut(tr.left, tr.top, caption);
  canvas_->SetHandle(nullptr);
  if (focused) {
    RECT fr = r;
    // r has already lost one pixel to the frame, so in a 75 x 25 item this rectangle runs from 5,5
    // to 70,20.
    InflateRect(&fr, -4, -4);
    ::DrawFocusRect(dc, &fr);
  }
}

}  // namespace qv
