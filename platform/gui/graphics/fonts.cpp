// TFont: a font's properties, stored in layouts, and the HFONT made from them or adopted
// (declared in gui/graphics/graphics.h).
#include "gui/graphics/graphics.h"

#include "classes/publish.h"
#include "rtl/sysutils.h"

namespace qv {

// ---- TFont

static const std::vector<std::string> kFontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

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

void TFont::FreeHandle() {
  if (!handle_) return;
  ReleaseHandle(handle_, ownsHandle_);
  // The false of a borrowed font must not outlive its handle.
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
  // The fallback keeps a zero resolution from becoming the divisor in Size().
  return ppi ? ppi : 96;
}
// Height is negative for a positive size, and MulDiv rounds to the nearest: at 96 pixels per inch
// a height of -11 is 8.25, so 8 points, and SetSize(8) gives 10.67, so -11 again.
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
  // No FreeHandle here: TCanvas::RequiredFont sets the colour on the DC, so the HFONT stays valid.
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
    // Cuts the name to 31 characters and a closing zero; name_ keeps it whole.
    lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
    handle_ = CreateFontIndirectA(&lf);
    ownsHandle_ = true;
  }
  return handle_;
}

void TFont::SetHandle(HFONT h, bool Own) {
  // The same handle given again changes only who deletes it. Going on would release the very font
  // being adopted.
  if (h == handle_) {
    ownsHandle_ = Own;
    return;
  }
  FreeHandle();
  LOGFONTA lf{};
  // With a null handle the properties stay as they were, and the next Handle() makes a font from
  // them.
  if (h && GetObjectA(h, sizeof lf, &lf)) {
    height_ = lf.lfHeight;
    // The weight shrinks to one bit: a font of weight 600 reads as not bold, and is made with
    // FW_NORMAL once a property change has released the adopted handle.
    style_ = (lf.lfWeight >= FW_BOLD ? uint32_t{fsBold} : 0u) | (lf.lfItalic ? uint32_t{fsItalic} : 0u) |
             (lf.lfUnderline ? uint32_t{fsUnderline} : 0u) | (lf.lfStrikeOut ? uint32_t{fsStrikeOut} : 0u);
    charset_ = lf.lfCharSet;
    name_ = lf.lfFaceName;
  }
  handle_ = h;
  // Has to follow FreeHandle, which sets ownsHandle_ back to true.
  ownsHandle_ = Own;
  Changed();
}

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    // An adopted handle stays with its source; this font makes its own from the copied properties.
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

}  // namespace qv
