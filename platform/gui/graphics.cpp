/*
 * Wraps GDI fonts, brushes, pens, device contexts and bitmaps in objects, and keeps a picture that
 * holds one graphic of a registered class. Fonts, brushes and pens store a description and build
 * their GDI handle when it is first asked for; a setter that affects the handle drops it first,
 * and OnChanging lets the canvas take it out of its DC before it is deleted. The canvas selects
 * its objects just before drawing and gives the DC its earlier ones back when it lets go. A
 * bitmap's canvas draws on the bitmap's own memory DC, which must be released before the image is
 * freed.
 */
#include "gui/graphics.h"

#include <algorithm>
#include <cstring>

#include "classes/layout_reader.h"
#include "classes/layout_value.h"
#include "classes/publish.h"
#include "classes/streams.h"
#include "rtl/sysutils.h"

namespace qv {

COLORREF ColorToRGB(TColor c) {
  // These two are markers, not colours, so they pass through unchanged and must be caught before
  // the test for negative values.
  if (c == clNone || c == clDefault) return static_cast<COLORREF>(c);
  // A negative value names a system colour, with its index in the low byte: 0x8000000F asks for
  // index 15. The result follows the user's current colour scheme, so it should not be kept for
  // long.
  if (c < 0) return GetSysColor(c & 0xFF);
  return static_cast<COLORREF>(c);
}

void RegisterColorIdents() {
  static const struct { const char* name; TColor value; } colors[] = {
      {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
      {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
      {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
      {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
      {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
      {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
      {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk}, {"clNone", clNone}, {"clDefault", clDefault}};
  for (const auto& c : colors) RegisterIntegerIdent(c.name, c.value);
}

void TGraphicsObject::Changing() { OnChanging(this); }
void TGraphicsObject::Changed() { OnChange(this); }

// ---- TFont

static const std::vector<std::string> kFontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// Height and Size both publish height_, Size merely converting to and from points, so the one
// applied last wins.
QV_BEGIN_CLASS(TFont, TPersistent)
  p.Int("Charset", &TFont::Charset, &TFont::SetCharset);
  p.Int("Color", &TFont::Color, &TFont::SetColor);
  p.Int("Height", &TFont::Height, &TFont::SetHeight);
  p.Str("Name", &TFont::Name, &TFont::SetName);
  p.Int("Pitch", &TFont::Pitch, &TFont::SetPitch);
  p.Int("Size", &TFont::Size, &TFont::SetSize);
  p.Set("Style", kFontStyleNames, &TFont::Style, &TFont::SetStyle);
QV_END_CLASS

TFont::TFont() = default;
TFont::~TFont() {
  OnChanging = TNotifyEvent();  // whoever listens is going, or gone
  FreeHandle();
}

// Every setter that alters the HFONT comes through here before it stores the new value; Handle
// builds a fresh one later.
void TFont::FreeHandle() {
  if (!handle_) return;
  // Listeners must hear of this while handle_ is still valid: the canvas compares it with what its
  // DC holds, and GDI does not delete a font properly while a DC has it selected.
  Changing();
  if (ownsHandle_) DeleteObject(handle_);
  handle_ = nullptr;
  // A handle that was lent with SetHandle is gone now, and the next one will be built here and so
  // be owned.
  ownsHandle_ = true;
}

void TFont::SetName(const std::string& v) {
  if (v == name_) return;
  FreeHandle();
  name_ = v;
  Changed();
}
void TFont::SetHeight(int v) {
  if (v == height_) return;
  FreeHandle();
  height_ = v;
  Changed();
}
static int ScreenPPI() {
  HDC dc = GetDC(nullptr);
  int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  // Falls back to 96 so that the divisions in Size never see a zero.
  return ppi ? ppi : 96;
}
int TFont::Size() const { return -MulDiv(height_, 72, ScreenPPI()); }
void TFont::SetSize(int v) { SetHeight(-MulDiv(v, ScreenPPI(), 72)); }
void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  FreeHandle();
  style_ = v;
  Changed();
}
void TFont::SetColor(TColor v) {
  if (v == color_) return;
  // The colour is no part of an HFONT, so the handle stays; RequiredFont passes the colour to the
  // DC at the next drawing call.
  color_ = v;
  Changed();
}
void TFont::SetCharset(int v) {
  if (v == charset_) return;
  FreeHandle();
  charset_ = v;
  Changed();
}
void TFont::SetPitch(int v) {
  if (v == pitch_) return;
  FreeHandle();
  pitch_ = v;
  Changed();
}

// Builds the font from the stored fields on first use and keeps it until a setter drops it. The
// caller must not delete the handle, nor hold on to it across a change of the font.
HFONT TFont::Handle() {
  if (!handle_) {
    LOGFONTA lf{};
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
    lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(charset_);
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_);
    // Cuts a long name to LF_FACESIZE - 1 characters and always ends it with a null.
    lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
    handle_ = CreateFontIndirectA(&lf);
    ownsHandle_ = true;
  }
  return handle_;
}

// Takes over an existing font and reads its description back into the fields, so that later
// setters start from it. With Own false the handle is left alone when this object drops it. A null
// handle keeps the description, and Handle then builds a font from that.
void TFont::SetHandle(HFONT h, bool Own) {
  // Freeing first would destroy the very handle being passed in, so only the ownership changes
  // here.
  if (h == handle_) {
    ownsHandle_ = Own;
    return;
  }
  FreeHandle();
  LOGFONTA lf{};
  if (h && GetObjectA(h, sizeof lf, &lf)) {
    height_ = lf.lfHeight;
    // Weights are reduced to bold or not: 700 and above count as bold, 600 does not.
    style_ = (lf.lfWeight >= FW_BOLD ? uint32_t{fsBold} : 0u) | (lf.lfItalic ? uint32_t{fsItalic} : 0u) |
             (lf.lfUnderline ? uint32_t{fsUnderline} : 0u) | (lf.lfStrikeOut ? uint32_t{fsStrikeOut} : 0u);
    charset_ = lf.lfCharSet;
    name_ = lf.lfFaceName;
  }
  handle_ = h;
  ownsHandle_ = Own;
  Changed();
}

// Copies the description, never the handle, so each font builds and deletes its own. Sources of
// another kind are left to TPersistent.
void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    FreeHandle();
    name_ = f->name_;
    height_ = f->height_;
    style_ = f->style_;
    color_ = f->color_;
    charset_ = f->charset_;
    pitch_ = f->pitch_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TBrush

static const std::vector<std::string> kBrushStyleNames{"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                       "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
QV_BEGIN_CLASS(TBrush, TPersistent)
  p.Int("Color", &TBrush::Color, &TBrush::SetColor);
  p.Enum("Style", kBrushStyleNames, &TBrush::Style, &TBrush::SetStyle);
QV_END_CLASS

TBrush::~TBrush() {
  OnChanging = TNotifyEvent();
  FreeHandle();
}
void TBrush::FreeHandle() {
  if (!handle_) return;
  // The order matters as in TFont: the canvas has to put another brush into its DC before this one
  // is deleted.
  Changing();
  DeleteObject(handle_);
  handle_ = nullptr;
}
void TBrush::SetColor(TColor v) {
  // Setting a colour on a clear brush makes it solid, even when the colour is the one it already
  // has; that is why equality alone does not end the call.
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
// The style picks the GDI form: solid, hollow for bsClear, and a hatch for the rest. The colour is
// resolved at this point, so a system colour stays as it was when the handle was made.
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
      // Indexed by the style itself; the first two entries only fill the places of bsSolid and
      // bsClear, which are handled above. A new style needs an entry at its own position.
      static const int hatch[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
      lb.lbHatch = hatch[style_];
    }
    handle_ = CreateBrushIndirect(&lb);
  }
  return handle_;
}
void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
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
void TPen::FreeHandle() {
  if (!handle_) return;
  // Told before the deletion, so that the canvas can still recognise the pen in its DC and replace
  // it.
  Changing();
  DeleteObject(handle_);
  handle_ = nullptr;
}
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
  // The mode belongs to the DC and not to the HPEN, so the handle is kept; RequiredPen sets the
  // mode at the next drawing call.
  mode_ = v;
  Changed();
}
HPEN TPen::Handle() {
  if (!handle_) {
    // The entries are in the order of the style values, which index this table directly.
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

// ---- TCanvas

QV_SIMPLE_CLASS(TCanvas, TPersistent)

TCanvas::TCanvas() : font_(new TFont), brush_(new TBrush), pen_(new TPen) {
  // All three objects report to one handler, which tells them apart by Sender. Without this link a
  // changed font, brush or pen would be deleted while still selected in the DC.
  font_->OnChanging = TNotifyEvent(this, &TCanvas::ObjectChanging);
  brush_->OnChanging = TNotifyEvent(this, &TCanvas::ObjectChanging);
  pen_->OnChanging = TNotifyEvent(this, &TCanvas::ObjectChanging);
}

// Runs while the font, brush and pen still exist, so the DC has its earlier objects back before
// their handles are deleted.
TCanvas::~TCanvas() { SetHandle(nullptr); }

// Gives the DC, asking CreateHandle for one if none is set. CreateHandle is expected to call
// SetHandle, as the bitmap's canvas does; if there is still no DC, the caller gets an exception
// rather than a null handle.
HDC TCanvas::Handle() {
  if (!dc_) CreateHandle();
  if (!dc_) throw EInvalidOperation(SNoCanvasHandle);
  return dc_;
}

void TCanvas::SetHandle(HDC dc) {
  if (dc == dc_) return;
  // The old DC gets its objects back before it is forgotten. The canvas does not delete it:
  // whoever supplied a DC also releases it.
  if (dc_) DeselectHandles();
  dc_ = dc;
  // Nothing has been selected into the new DC yet, so the first Required call saves what that DC
  // holds.
  selected_ = 0;
}

// Puts back what the DC held before the canvas used it. In selected_ the bits 1, 2 and 4 stand for
// font, brush and pen; a clear bit means there is no saved object to restore.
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

// Replaces Own in the DC if it is really selected there. The saved object is used only when the
// bit is set and it differs from Own, else the stock object; putting Own back would leave it
// selected while it is deleted. Clearing the bit makes the next Required call save the DC's object
// anew.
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
  // Saved only on the first selection: a later call would find the canvas's own font in the DC and
  // lose the original.
  if (!(selected_ & 1)) oldFont_ = old != own ? old : GetStockObject(SYSTEM_FONT);
  selected_ |= 1;
  // Set on every call, because a colour change does not replace the font handle.
  SetTextColor(dc, ColorToRGB(font_->Color()));
}
void TCanvas::RequiredBrush() {
  HDC dc = Handle();
  HBRUSH own = brush_->Handle();
  HGDIOBJ old = SelectObject(dc, own);
  if (!(selected_ & 2)) oldBrush_ = old != own ? old : GetStockObject(WHITE_BRUSH);
  selected_ |= 2;
  // The background settings serve text and the gaps of hatched brushes as well as fills. That is
  // why the text methods call this too: a solid brush paints behind the letters, any other style
  // leaves the background showing.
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
  // GDI's raster operation codes start at 1 while the pen modes start at 0.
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
  // Only the recorded position moves to the end of the text; y stays on the line it was given.
  penPos_ = {x + TextWidth(text), y};
}
void TCanvas::TextRect(const RECT& r, int x, int y, const std::string& text) {
  RequiredFont();
  RequiredBrush();
  // The whole rectangle is filled with the background colour unless the brush is clear; text
  // outside the rectangle is cut off in both cases.
  UINT opts = ETO_CLIPPED | (brush_->Style() != bsClear ? ETO_OPAQUE : 0);
  ::ExtTextOutA(Handle(), x, y, opts, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}
// Selects the font first, since the measurement depends on the font in the DC. An empty text is
// zero wide.
SIZE TCanvas::TextExtent(const std::string& text) {
  RequiredFont();
  SIZE s{0, 0};
  ::GetTextExtentPoint32A(Handle(), text.data(), static_cast<int>(text.size()), &s);
  return s;
}
void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  // A null or empty graphic draws nothing and raises no error, so callers need not test for it.
  if (!graphic || graphic->Empty()) return;
  RECT r{x, y, x + graphic->Width(), y + graphic->Height()};
  graphic->Draw(this, r);
}
void TCanvas::StretchDraw(const RECT& r, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(this, r);
}
void TCanvas::CopyRect(const RECT& dest, TCanvas* source, const RECT& src) {
  ::StretchBlt(Handle(), dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
               source->Handle(), src.left, src.top, src.right - src.left, src.bottom - src.top, CopyMode);
}
COLORREF TCanvas::Pixel(int x, int y) { return ::GetPixel(Handle(), x, y); }
void TCanvas::SetPixel(int x, int y, TColor c) { ::SetPixel(Handle(), x, y, ColorToRGB(c)); }

// ---- TGraphic

QV_SIMPLE_CLASS(TGraphic, TPersistent)

void TGraphic::Changed() { OnChange(this); }
void TGraphic::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  Changed();
}
// Other programs may read the file meanwhile but not write it; the stream closes on return, also
// when loading throws.
void TGraphic::LoadFromFile(const std::string& fileName) {
  TFileStream s(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(s);
}

// ---- TBitmap

// The canvas of a bitmap: a memory DC with the bitmap selected, made on first use.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* b) : bitmap_(b) {}
  ~TBitmapCanvas() override { Release(); }
  // Undoes the memory DC in the order GDI needs: first the canvas's own objects go out, then the
  // bitmap is replaced by the one the DC was born with, and only then is the DC deleted.
  // Afterwards the bitmap can be deleted or selected elsewhere. The canvas object itself stays
  // usable and gets a new DC at its next use.
  void Release() {
    if (bitmap_->memDC_) {
      DeselectHandles();
      SetHandle(nullptr);
      SelectObject(bitmap_->memDC_, bitmap_->oldBitmap_);
      DeleteDC(bitmap_->memDC_);
      bitmap_->memDC_ = nullptr;
    }
  }

 protected:
  void CreateHandle() override { SetHandle(bitmap_->CanvasDC()); }

 private:
  TBitmap* bitmap_;
};

QV_SIMPLE_CLASS(TBitmap, TGraphic)

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() {
  // The canvas must go first, as its destructor still works on this bitmap's DC and image.
  canvas_.reset();
  FreeImage();
}

// Drops the image and what depends on it, but leaves the width and height for the caller to set. A
// handle that is not owned is only forgotten.
void TBitmap::FreeImage() {
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  // A bitmap that is still selected in a DC cannot be deleted, so the canvas lets go of it first.
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
  if (handle_ && owns_) DeleteObject(handle_);
  handle_ = nullptr;
  bits_ = nullptr;
  owns_ = true;
}

// Makes a palette from the colour table on first use and keeps it until the image is freed. The
// bitmap owns the result. Images that are no DIB section, or have more than 8 bits per pixel, have
// no colour table and give null.
HPALETTE TBitmap::Palette() {
  if (palette_ || !handle_) return palette_;
  DIBSECTION ds{};
  if (GetObjectA(handle_, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel > 8) return nullptr;
  RGBQUAD table[256];
  // GDI reads the table through a DC that has the DIB selected, not from the handle alone. It
  // returns the number of entries, at most 256 here.
  const UINT n = GetDIBColorTable(CanvasDC(), 0, 256, table);
  if (n == 0) return nullptr;
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (UINT i = 0; i < n; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  palette_ = CreatePalette(lp);
  return palette_;
}

static int BitsOf(TPixelFormat pf) {
  switch (pf) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    // Both 15 and 16 bits take two bytes per pixel, so the depth alone cannot tell these formats
    // apart.
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
  }
}

// Replaces the image with a new top-down DIB section of the given depth. It neither fills the
// pixels nor calls Changed nor sets format_; that is left to the callers. Negative sizes count as
// 0.
void TBitmap::CreateDIB(int w, int h, int bits, const RGBQUAD* palette, int paletteCount) {
  FreeImage();
  width_ = std::max(0, w);
  height_ = std::max(0, h);
  bitCount_ = bits;
  // GDI cannot make a bitmap without pixels, so an empty size is kept with no handle and is not an
  // error.
  if (width_ == 0 || height_ == 0) return;
  // The product is taken in 64 bits, as two int sizes could overflow. The limit is 2^28 pixels:
  // 16384 by 16384 still passes.
  if (static_cast<int64_t>(width_) * height_ > (int64_t(1) << 28)) throw EOutOfResources(SInvalidImageSize);
  std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = width_;
  bi->bmiHeader.biHeight = -height_;  // top-down
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = static_cast<WORD>(bits);
  bi->bmiHeader.biCompression = BI_RGB;
  int colors = bits <= 8 ? (1 << bits) : 0;
  // Entries beyond the given palette get the ramp as well, so the table is always full. For 4 bits
  // the ramp divides by 15, and entry 5 becomes 85; the last entry is always 255, white.
  for (int i = 0; i < colors; ++i) {
    if (palette && i < paletteCount)
      bi->bmiColors[i] = palette[i];
    else  // a grey ramp when no palette is given
      bi->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i * 255 / (colors - 1)), static_cast<BYTE>(i * 255 / (colors - 1)),
                                 static_cast<BYTE>(i * 255 / (colors - 1)), 0};
  }
  bi->bmiHeader.biClrUsed = static_cast<DWORD>(colors);
  handle_ = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (!handle_) throw EOutOfResources(SOutOfResources);
  owns_ = true;
}

// Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which take 8 words or
// 32 bytes rather than 30.
int TBitmap::RowStep() const { return ((width_ * bitCount_ + 31) / 32) * 4; }

// Makes a blank image of the new size; the old pixels are not carried over. The same size with an
// existing handle changes nothing.
void TBitmap::SetSize(int w, int h) {
  if (w == width_ && h == height_ && handle_) return;
  int bits = BitsOf(format_);
  CreateDIB(w, h, bits, nullptr, 0);
  // New pixels are white (alpha 0 in 32 bits).
  if (bits_) {
    // With the grey ramp as colour table, all bits set is the highest index, and that one is
    // white.
    if (bits <= 8)
      std::memset(bits_, 0xFF, static_cast<size_t>(RowStep()) * height_);
    else if (bits == 32)
      for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep());
        std::fill(row, row + width_, 0x00FFFFFFu);
      }
    else
      std::memset(bits_, 0xFF, static_cast<size_t>(RowStep()) * height_);
  }
  Changed();
}

// Changes the depth and keeps the picture. Without an image only the format is noted, and the next
// image is made with it. Going to 8 bits or fewer gives the new image the grey ramp as its table,
// so colours are not kept.
void TBitmap::SetPixelFormat(TPixelFormat pf) {
  if (pf == format_) return;
  int newBits = BitsOf(pf);
  if (!handle_ || width_ == 0 || height_ == 0) {
    format_ = pf;
    bitCount_ = newBits;
    return;
  }
  // Convert in place through GDI: draw the old image into a DIB of the new depth.
  HBITMAP oldHandle = handle_;
  bool oldOwns = owns_;
  // Cleared so that FreeImage, called from CreateDIB, does not delete the image that is still to
  // be copied.
  handle_ = nullptr;
  // A bitmap can be selected in only one DC at a time, so the canvas has to give up the old one
  // before it goes into src.
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
  int w = width_, h = height_;
  CreateDIB(w, h, newBits, nullptr, 0);
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HGDIOBJ os = SelectObject(src, oldHandle), od = SelectObject(dst, handle_);
  BitBlt(dst, 0, 0, w, h, src, 0, 0, SRCCOPY);
  SelectObject(src, os);
  SelectObject(dst, od);
  DeleteDC(src);
  DeleteDC(dst);
  // Finishes the batched drawing before the pixels are touched directly below.
  GdiFlush();
  if (newBits == 32)  // 24 to 32 bits: alpha 0
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep());
      for (int x = 0; x < w; ++x) row[x] &= 0x00FFFFFFu;
    }
  if (oldOwns) DeleteObject(oldHandle);
  format_ = pf;
  Changed();
}

// Gives direct access to row y, counted from the top. The pointer is good until the image is
// replaced. It throws for a row out of range and for images without direct access, such as device
// bitmaps and bottom-up DIBs.
void* TBitmap::ScanLine(int y) {
  if (!bits_ || y < 0 || y >= height_) throw EInvalidGraphicOperation(Format(SListIndexError, {y}));
  // GDI may still hold drawing calls in its batch; without the flush the caller could read old
  // pixels.
  GdiFlush();
  return static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep();
}

HBITMAP TBitmap::Handle() {
  // A size without an image gets its white pixels here, on first demand.
  if (!handle_ && width_ > 0 && height_ > 0) SetSize(width_, height_);
  return handle_;
}

// Adopts a bitmap and takes size, depth and pixel access from it. With Own false the caller keeps
// the duty to delete it. A null handle leaves an empty bitmap of size 0 by 0.
void TBitmap::SetHandle(HBITMAP h, bool Own) {
  FreeImage();
  handle_ = h;
  owns_ = Own;
  DIBSECTION ds{};
  BITMAP bm{};
  // GetObject fills the whole DIBSECTION only for DIB sections; for a device bitmap it returns the
  // smaller BITMAP, which the next branch reads.
  if (h && GetObjectA(h, sizeof ds, &ds) == sizeof ds) {
    width_ = ds.dsBm.bmWidth;
    height_ = std::abs(ds.dsBmih.biHeight);
    bitCount_ = ds.dsBm.bmBitsPixel;
    bits_ = ds.dsBm.bmBits;
    // ScanLine counts rows down from the first byte, which would turn a bottom-up image upside
    // down.
    if (ds.dsBmih.biHeight > 0) bits_ = nullptr;  // bottom-up: no direct row access
  } else if (h && GetObjectA(h, sizeof bm, &bm)) {
    width_ = bm.bmWidth;
    height_ = bm.bmHeight;
    bitCount_ = bm.bmBitsPixel;
    bits_ = nullptr;
  } else {
    width_ = height_ = 0;
  }
  switch (bitCount_) {
    case 1: format_ = pf1bit; break;
    case 4: format_ = pf4bit; break;
    case 8: format_ = pf8bit; break;
    case 16: format_ = pf16bit; break;
    case 32: format_ = pf32bit; break;
    default: format_ = pf24bit; break;
  }
  Changed();
}

// Hands the bitmap to the caller, who must delete it from now on. The canvas releases it first so
// that it can be selected into another DC; this object is left empty.
HBITMAP TBitmap::ReleaseHandle() {
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
  HBITMAP h = handle_;
  handle_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  return h;
}

HDC TBitmap::CanvasDC() {
  if (!memDC_) {
    memDC_ = CreateCompatibleDC(nullptr);
    // The DC's initial bitmap is remembered because it has to go back in before the DC is deleted.
    oldBitmap_ = SelectObject(memDC_, Handle());
  }
  return memDC_;
}

// The canvas is owned by the bitmap and lives as long as it does; only its DC comes and goes with
// the image.
TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
  return canvas_.get();
}

// An explicit colour wins; clDefault means the colour of the bottom left pixel, read anew at each
// call, so it follows changes to the picture.
TColor TBitmap::TransparentColor() const {
  if (transparentColor_ != clDefault) return transparentColor_;
  if (width_ == 0 || height_ == 0) return clDefault;
  // Reading a pixel may first have to create the canvas and its DC, which a const object does not
  // allow.
  auto* self = const_cast<TBitmap*>(this);
  return static_cast<TColor>(::GetPixel(self->Canvas()->Handle(), 0, height_ - 1));
}

// Stretches the whole bitmap into the rectangle. A transparent bitmap leaves out pixels of the
// transparent colour and ignores the canvas's CopyMode, which only the plain copy uses.
void TBitmap::Draw(TCanvas* canvas, const RECT& r) {
  if (Empty()) return;
  HDC src = Canvas()->Handle();
  HDC dst = canvas->Handle();
  int w = r.right - r.left, h = r.bottom - r.top;
  if (transparent_) {
    ::TransparentBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_, ColorToRGB(TransparentColor()) & 0xFFFFFF);
  } else {
    // When shrinking, this mode drops surplus rows and columns instead of combining their bits,
    // which would spoil colours.
    SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_, canvas->CopyMode);
  }
}

// BMP files: BITMAPFILEHEADER, an info header (core, info or later), palette, bits.
void TBitmap::LoadFromStream(TStream& stream) {
  BITMAPFILEHEADER fh{};
  stream.ReadBuffer(&fh, sizeof fh);
  if (fh.bfType != 0x4D42) throw EInvalidGraphic(SInvalidBitmap);
  // Offsets in the file header count from its own first byte. Keeping that position lets a bitmap
  // be read from the middle of a stream.
  int64_t start = stream.Position() - static_cast<int64_t>(sizeof fh);
  uint32_t hdrSize = 0;
  stream.ReadBuffer(&hdrSize, 4);
  // The smallest valid header is the 12-byte core header; the upper limit keeps a damaged size
  // from causing a large allocation.
  if (hdrSize < 12 || hdrSize > 1024) throw EInvalidGraphic(SInvalidBitmap);
  std::vector<uint8_t> hdr(std::max<size_t>(hdrSize, sizeof(BITMAPINFOHEADER)), 0);
  std::memcpy(hdr.data(), &hdrSize, 4);
  stream.ReadBuffer(hdr.data() + 4, hdrSize - 4);
  BITMAPINFOHEADER bih{};
  int paletteEntrySize = 4;
  if (hdrSize == 12) {  // OS/2 core header
    auto* core = reinterpret_cast<BITMAPCOREHEADER*>(hdr.data());
    bih.biSize = sizeof bih;
    bih.biWidth = core->bcWidth;
    bih.biHeight = core->bcHeight;
    bih.biPlanes = 1;
    bih.biBitCount = core->bcBitCount;
    bih.biCompression = BI_RGB;
    paletteEntrySize = 3;
  } else {
    std::memcpy(&bih, hdr.data(), sizeof bih);
    // Later headers are cut down to the 40-byte form, and the size must say so: GDI looks for the
    // colours right after the number of bytes given here.
    bih.biSize = sizeof bih;
  }
  // A negative height marks a top-down file; the sign stays in bih for the row order, while h is
  // the number of rows.
  int w = bih.biWidth, h = std::abs(bih.biHeight);
  int bits = bih.biBitCount;
  if (w <= 0 || h <= 0 || w > 32768 || h > 32768 ||
      !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
    throw EInvalidGraphic(SInvalidBitmap);
  // A count of 0 means a full table, and larger counts are capped at what the depth can address.
  // With 4 bits, 0 gives 16 entries, 10 gives 10 and 300 gives 16.
  int colors = bits <= 8 ? (bih.biClrUsed ? static_cast<int>(std::min<DWORD>(bih.biClrUsed, 1u << bits)) : 1 << bits) : 0;
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 12, 0);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader = bih;
  if (bih.biCompression == BI_BITFIELDS && hdrSize == sizeof(BITMAPINFOHEADER))
    stream.ReadBuffer(bi->bmiColors, 12);
  else if (bih.biCompression == BI_BITFIELDS)
    std::memcpy(bi->bmiColors, hdr.data() + 40, 12);
  for (int i = 0; i < colors; ++i) {
    uint8_t q[4] = {0, 0, 0, 0};
    stream.ReadBuffer(q, paletteEntrySize);
    bi->bmiColors[i] = RGBQUAD{q[0], q[1], q[2], 0};
  }
  // The bits need not follow the palette directly. An offset of 0 means that they do, so the
  // stream stays where it is.
  if (fh.bfOffBits) stream.SetPosition(start + fh.bfOffBits);
  int64_t stride = ((static_cast<int64_t>(w) * bits + 31) / 32) * 4;
  // Compressed data has no fixed row length, so its size comes from the header, limited to what
  // the stream still holds. Uncompressed data must be there in full, or the check below throws
  // before anything is allocated for it.
  int64_t dataSize = (bih.biCompression == BI_RLE4 || bih.biCompression == BI_RLE8)
                         ? std::min<int64_t>(bih.biSizeImage, stream.Size() - stream.Position())
                         : stride * h;
  if (dataSize <= 0 || dataSize > stream.Size() - stream.Position()) throw EInvalidGraphic(SInvalidBitmap);
  std::vector<uint8_t> data(static_cast<size_t>(dataSize));
  stream.ReadBuffer(data.data(), dataSize);

  // Run-length data is expanded by GDI into 24 bits.
  int outBits = (bih.biCompression == BI_RLE4 || bih.biCompression == BI_RLE8) ? 24 : bits;
  // A 16-bit BI_RGB DIB holds 5 bits per colour, so a file with 5-6-5 masks would lose a bit of
  // green; 32 bits keep it.
  if (bits == 16 && bih.biCompression == BI_BITFIELDS) outBits = 32;
  format_ = outBits == 1 ? pf1bit : outBits == 4 ? pf4bit : outBits == 8 ? pf8bit : outBits == 16 ? pf16bit
          : outBits == 32 ? pf32bit : pf24bit;
  CreateDIB(w, h, outBits, colors ? bi->bmiColors : nullptr, colors);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle_);
  bi->bmiHeader.biSizeImage = static_cast<DWORD>(dataSize);
  // GDI does the conversion here: it expands run-length data, applies masks and turns bottom-up
  // rows over, so that the DIB section ends up top-down.
  SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, data.data(), bi, DIB_RGB_COLORS);
  SelectObject(dc, old);
  DeleteDC(dc);
  GdiFlush();
  // In a bottom-up file the row order is reversed: with 3 rows, row 0 of the image comes from row
  // 2 of the data.
  if (bits == 32 && bih.biCompression == BI_RGB && bih.biHeight > 0) {
    // SetDIBitsToDevice drops nothing for 32 bits, but copy rows directly to keep alpha.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep(),
                  data.data() + static_cast<size_t>(h - 1 - y) * stride, static_cast<size_t>(w) * 4);
  } else if (bits == 32 && bih.biCompression == BI_RGB) {
    // The file is top-down like the image, so rows match one to one.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep(),
                  data.data() + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4);
  }
  Changed();
}

// Writes an uncompressed BMP with a 40-byte header at the bitmap's own depth. LoadFromStream reads
// this form back, and Assign relies on the pair.
void TBitmap::SaveToStream(TStream& stream) {
  int bits = bitCount_;
  int colors = bits <= 8 ? 1 << bits : 0;
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = width_;
  bih.biHeight = height_;
  bih.biPlanes = 1;
  bih.biBitCount = static_cast<WORD>(bits);
  bih.biCompression = BI_RGB;
  int64_t stride = RowStep();
  bih.biSizeImage = static_cast<DWORD>(stride * height_);
  std::vector<RGBQUAD> palette(static_cast<size_t>(colors));
  // The table is read through the canvas's DC, since the DIB has to be selected in one for this.
  if (colors && Handle()) GetDIBColorTable(Canvas()->Handle(), 0, static_cast<UINT>(colors), palette.data());
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // The bits start after 14 + 40 bytes of headers and the palette: at 54 for 24 bits, and at 54 +
  // 1024 = 1078 for 8 bits.
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + sizeof bih + colors * sizeof(RGBQUAD));
  fh.bfSize = fh.bfOffBits + bih.biSizeImage;
  stream.WriteBuffer(&fh, sizeof fh);
  stream.WriteBuffer(&bih, sizeof bih);
  if (colors) stream.WriteBuffer(palette.data(), static_cast<int64_t>(colors * sizeof(RGBQUAD)));
  if (bits_) {
    GdiFlush();
    // The positive height in the header promises the bottom row first, while memory holds the top
    // row first.
    for (int y = height_ - 1; y >= 0; --y)
      stream.WriteBuffer(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * stride, stride);
  }
}

void TBitmap::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    format_ = b->format_;
    // The BMP stream used below does not carry the transparency settings, so they are copied
    // separately.
    transparent_ = b->transparent_;
    transparentColor_ = b->transparentColor_;
    if (b->Empty()) {
      FreeImage();
      width_ = b->width_;
      height_ = b->height_;
      Changed();
      return;
    }
    // Going through a stream gives this bitmap pixels and a handle of its own. LoadFromStream
    // replaces the old image and calls Changed, so neither is done here.
    TMemoryStream ms;
    b->SaveToStream(ms);
    ms.SetPosition(0);
    LoadFromStream(ms);
    return;
  }
  TGraphic::Assign(Source);
}

// ---- TPicture

QV_SIMPLE_CLASS(TPicture, TPersistent)

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() { OnChange(this); }

namespace {
struct TFileFormat {
  std::string Extension, Description, ClassName;
  TGraphicFactory Create;
};
// The list is made on the first call, so classes can register while other static objects are still
// being initialised.
std::vector<TFileFormat>& FileFormats() {
  static std::vector<TFileFormat> formats;
  return formats;
}
// A new graphic of the class registered under the name, else a TBitmap.
std::unique_ptr<TGraphic> NewGraphicOfClass(const std::string& ClassName) {
  if (TGraphicFactory f = TPicture::FactoryForClass(ClassName)) return std::unique_ptr<TGraphic>(f());
  return std::make_unique<TBitmap>();
}
}  // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  const std::string& ClassName, TGraphicFactory Create) {
  auto& formats = FileFormats();
  // One extension has one entry: registering it again replaces the entry in its place. A class may
  // have several entries under different extensions.
  for (auto& f : formats)
    if (SameText(f.Extension, Extension)) {
      f = {Extension, Description, ClassName, Create};
      return;
    }
  formats.push_back({Extension, Description, ClassName, Create});
}

void TPicture::UnregisterGraphicClass(const std::string& ClassName) {
  auto& formats = FileFormats();
  // Removes the class under every extension it was registered for.
  std::erase_if(formats, [&](const TFileFormat& f) { return SameText(f.ClassName, ClassName); });
}

TGraphicFactory TPicture::FactoryForExtension(const std::string& Extension) {
  for (const auto& f : FileFormats())
    if (SameText(f.Extension, Extension)) return f.Create;
  return nullptr;
}

TGraphicFactory TPicture::FactoryForClass(const std::string& ClassName) {
  // With several entries for a class, the earliest one decides.
  for (const auto& f : FileFormats())
    if (SameText(f.ClassName, ClassName)) return f.Create;
  return nullptr;
}

// The picture keeps a copy, so the caller still owns g. Null empties the picture. Changed runs in
// each case.
void TPicture::SetGraphic(TGraphic* g) {
  if (!g) {
    graphic_.reset();
  } else {
    // A copy of the same class when that class is registered, else a bitmap copy.
    std::unique_ptr<TGraphic> copy = NewGraphicOfClass(g->ClassName());
    // The copy is complete before the old graphic is destroyed, so g may be the picture's own
    // graphic, and a failing Assign leaves the picture as it was.
    copy->Assign(g);
    graphic_ = std::move(copy);
  }
  Changed();
}

// Gives the picture's bitmap and, if it holds nothing or another kind of graphic, replaces that
// with a new empty TBitmap, without calling Changed. The picture owns the result, which is valid
// until the graphic is replaced.
TBitmap* TPicture::Bitmap() {
  auto* b = dynamic_cast<TBitmap*>(graphic_.get());
  if (!b) {
    b = new TBitmap;
    graphic_.reset(b);
  }
  return b;
}

// Picks the class by extension, with TBitmap for a missing or unregistered one.
void TPicture::LoadFromFile(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("\\/");
  std::string ext;
  // A dot counts only after the last slash: in C:\a.b\file it belongs to the folder, so there is
  // no extension. The extension is looked up without its dot.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext = fileName.substr(dot + 1);
  TGraphicFactory f = ext.empty() ? nullptr : FactoryForExtension(ext);
  std::unique_ptr<TGraphic> b(f ? f() : new TBitmap);
  b->LoadFromFile(fileName);
  // Replaced only after loading has succeeded; if the file cannot be read, the old graphic
  // remains.
  graphic_ = std::move(b);
  Changed();
}

// Accepts another picture or a bare graphic; both end in SetGraphic, which copies. An empty source
// picture empties this one.
void TPicture::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPicture*>(Source)) {
    SetGraphic(p->graphic_.get());
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(Source);
}

// "Data": one length-prefixed class name, then the graphic's own stream; a TBitmap's
// stream is its 32-bit size followed by a BMP file.
void TPicture::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Data", [this](const TLayoutValue& v) {
    const auto& d = v.Binary;
    // The first byte is the length of the class name, so the data must hold at least that many
    // bytes more.
    if (v.kind != TLayoutValue::Kind::Binary || d.empty() || d[0] + 1u > d.size())
      throw EReadError(SInvalidBinary);
    std::string cls(reinterpret_cast<const char*>(d.data() + 1), d[0]);
    // TBitmap needs no registration because NewGraphicOfClass falls back to it. Any other unknown
    // name must fail here, or its data would be read as a BMP.
    if (!SameText(cls, "TBitmap") && !FactoryForClass(cls)) throw EInvalidGraphic(SInvalidGraphic);
    // For TBitmap the name fills bytes 1 to 7, the size starts at 8 and the BMP file at 12.
    size_t at = 1u + d[0];
    if (d.size() < at + 4) throw EReadError(SInvalidBinary);
    uint32_t size;
    std::memcpy(&size, d.data() + at, 4);
    at += 4;
    // Compared by subtraction, as at is known to lie within the data; adding at to a huge size
    // could wrap around. Bytes after the graphic are ignored.
    if (size > d.size() - at) throw EReadError(SInvalidBinary);
    TMemoryStream ms;
    ms.WriteBuffer(d.data() + at, size);
    ms.SetPosition(0);
    std::unique_ptr<TGraphic> b = NewGraphicOfClass(cls);
    b->LoadFromStream(ms);
    // Reached only when the stream was read without an exception, so bad data leaves the earlier
    // graphic in place.
    graphic_ = std::move(b);
    Changed();
  });
}

}  // namespace qv
