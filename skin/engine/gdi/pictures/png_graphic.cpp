/*
 * Decodes PNG data into a class library bitmap, blends it onto canvases and makes icons of it.
 * Loading reads the rest of the stream into memory, hands it to the portable decoder and copies
 * the result over in TakePicture, with decoder errors turned into the class library's exceptions.
 * Drawing works on a buffer that starts as a copy of the canvas, so the blend has something to mix
 * with. CreateIconOver reuses Draw for its colour bitmap, and both icon methods may convert the
 * picture itself to 32 bits.
 */
#include "gdi/pictures/png_graphic.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "classes/publish.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/pictures/icon_masks.h"
#include "rtl/consts.h"
#include "classes/streams.h"

namespace qv::skin {

using qv::skin::GraphicError;
using qv::skin::PngPicture;

QV_SIMPLE_CLASS(TPNGGraphic, TBitmap)

namespace {

// More than any picture the reader accepts can take up in a stream.
constexpr int64_t kMaxPngStreamBytes = int64_t(1) << 30;

int BitsOf(qv::skin::PixelFormat pf) { return qv::skin::BitsOfPixelFormat(pf); }

}  // namespace

void RaiseGraphicError(const GraphicError& e) {
  switch (e.kind()) {
    case GraphicError::Kind::ReadError: throw EReadError(SReadError);
    case GraphicError::Kind::GraphicCompression: throw EGraphicCompression(e.what());
    default: throw EInvalidGraphic(e.what());
  }
}

TPNGGraphic::TPNGGraphic() = default;

// Copies a decoded picture into this bitmap. Format and size come first, because the colour table,
// RowStep and ScanLine belong to the bitmap they create; an unsupported depth raises before
// anything is changed.
void TPNGGraphic::TakePicture(PngPicture& pic) {
  TPixelFormat pf;
  switch (BitsOf(pic.pixelFormat)) {
    case 1: pf = pf1bit; break;
    case 4: pf = pf4bit; break;
    case 8: pf = pf8bit; break;
    case 24: pf = pf24bit; break;
    case 32: pf = pf32bit; break;
    default: throw EInvalidGraphic(SInvalidGraphic);
  }
  SetPixelFormat(pf);
  SetSize(pic.width, pic.height);
  const int bits = BitsOf(pic.pixelFormat);
  if (bits <= 8) {
    // The table always has its full 2^bits entries: a 4-bit picture with 10 palette colours gets 6
    // black ones at the end, so no index lacks a defined colour.
    std::vector<RGBQUAD> table(size_t(1) << bits, RGBQUAD{0, 0, 0, 0});
    for (size_t i = 0; i < table.size() && i < pic.palette.size(); ++i)
      table[i] = RGBQUAD{pic.palette[i].blue, pic.palette[i].green, pic.palette[i].red, 0};
    SetDIBColorTable(Canvas()->Handle(), 0, UINT(table.size()), table.data());
  }
  // Rows may be padded differently on the two sides, so never more than the decoder's row holds is
  // copied.
  const size_t n = std::min(size_t(RowStep()), pic.rowBytes);
  for (int y = 0; y < pic.height; ++y) std::memcpy(ScanLine(y), pic.scanLine(y), n);
  properties_ = pic.properties;
  alphaTable_ = pic.alphaTable;
  background_ = TColor(pic.backgroundColor);
  SetTransparentColor(pic.transparent ? TColor(pic.transparentColor) : clDefault);
  SetTransparent(pic.transparent);
}

void TPNGGraphic::LoadFromStream(TStream& stream) {
  if (copyingBitmap_) {  // the inherited Assign hands over a BMP stream
    TBitmap::LoadFromStream(stream);
    return;
  }
  // The old picture and its properties go before decoding starts, so a failed load leaves an empty
  // picture and not the previous one.
  SetHandle(nullptr);
  SetTransparent(false);
  properties_ = {};
  alphaTable_.fill(0);
  background_ = clWhite;
  const int64_t start = stream.Position();
  // A position at or past the end gives 0 bytes, which the decoder then gets as an empty buffer;
  // the upper limit bounds the allocation.
  const int64_t left = std::clamp<int64_t>(stream.Size() - start, 0, kMaxPngStreamBytes);
  std::vector<uint8_t> data(static_cast<size_t>(left));
  if (left > 0) stream.ReadBuffer(data.data(), left);
  try {
    PngPicture pic = qv::skin::DecodePng(data.data(), data.size());
    TakePicture(pic);
    // ReadBuffer went on to the end of the data, so the position is moved back to just behind the
    // picture: a start of 100 and 5000 bytes consumed give 5100.
    stream.SetPosition(start + static_cast<int64_t>(pic.bytesConsumed));
  } catch (const GraphicError& e) {
    // A failed decode puts the stream back where it was before the error is raised as a class
    // library exception.
    stream.SetPosition(start);
    RaiseGraphicError(e);
  } catch (const ColorConversionError& e) {
    stream.SetPosition(start);
    throw EColorConversionError(e.what());
  }
  Changed();
}

// A TPNGGraphic source passes both tests: its properties are copied first, then its pixels through
// the inherited Assign. Reflected is not taken over.
void TPNGGraphic::Assign(TPersistent* Source) {
  if (auto* png = dynamic_cast<TPNGGraphic*>(Source)) {
    properties_ = png->properties_;
    alphaTable_ = png->alphaTable_;
    background_ = png->background_;
  }
  if (dynamic_cast<TBitmap*>(Source)) {
    copyingBitmap_ = true;
    try {
      TBitmap::Assign(Source);
    } catch (...) {
      // The flag must be cleared on failure too, or the next PNG stream would be read as a BMP.
      copyingBitmap_ = false;
      throw;
    }
    copyingBitmap_ = false;
    return;
  }
  TBitmap::Assign(Source);
}

void TPNGGraphic::Draw(TCanvas* canvas, const RECT& r) {
  if (!canvas || Empty()) return;
  if (PixelFormat() != pf32bit) {
    TBitmap::Draw(canvas, r);
    return;
  }
  // The differences are taken in 64 bits, since extreme RECT coordinates would overflow 32; empty,
  // reversed or oversized rectangles draw nothing.
  const int64_t w64 = int64_t(r.right) - r.left, h64 = int64_t(r.bottom) - r.top;
  if (w64 <= 0 || h64 <= 0 || w64 > INT32_MAX || h64 > INT32_MAX) return;
  const int w = int(w64), h = int(h64);
  // The mirror image needs half the height below the picture: h = 33 gives 16 more rows, 49 in
  // all.
  const int extra = reflected_ ? h / 2 : 0;
  if (int64_t(h) + extra > INT32_MAX) return;
  std::unique_ptr<TBitmap> buffer = NewBitmap32(w, h + extra);
  const HDC target = canvas->Handle();
  const HDC bdc = buffer->Canvas()->Handle();
  // The canvas pixels, including the strip for the reflection, are fetched first because the
  // picture is blended onto them in the buffer.
  BitBlt(bdc, 0, 0, w, h + extra, target, r.left, r.top, SRCCOPY);
  // Only this branch passes reflected_ on. In the stretched one the extra rows keep the copied
  // canvas pixels and go back as they came.
  if (w == Width() && h == Height()) {
    DrawBitmap32(RECT{0, 0, w, h}, RECT{0, 0, w, h}, buffer.get(), this, TacBgSource{}, false, clNone, 0, reflected_);
  } else {
    // Colour and alpha are stretched separately: the colour plainly, the alpha channel as a
    // grey picture with averaging, then put back.
    std::unique_ptr<TBitmap> colour = NewBitmap32(w, h);
    const HDC cdc = colour->Canvas()->Handle();
    SetStretchBltMode(cdc, COLORONCOLOR);
    StretchBlt(cdc, 0, 0, w, h, Canvas()->Handle(), 0, 0, Width(), Height(), SRCCOPY);
    std::unique_ptr<TBitmap> alpha = NewBitmap32(Width(), Height());
    const PixelView self = PixelViewOf(this), a = PixelViewOf(alpha.get());
    for (int y = 0; y < a.Height; ++y)
      for (int x = 0; x < a.Width; ++x) {
        const uint32_t v = self.At(x, y) >> 24;
        // The alpha is repeated in all three colour bytes, $80 giving $808080, so the averaging
        // stretch treats it like any grey.
        a.Set(x, y, v | v << 8 | v << 16);
      }
    std::unique_ptr<TBitmap> alphaStretched = NewBitmap32(w, h);
    const HDC adc = alphaStretched->Canvas()->Handle();
    SetStretchBltMode(adc, HALFTONE);
    // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the brush can
    // be misaligned.
    SetBrushOrgEx(adc, 0, 0, nullptr);
    StretchBlt(adc, 0, 0, w, h, alpha->Canvas()->Handle(), 0, 0, Width(), Height(), SRCCOPY);
    const PixelView c = PixelViewOf(colour.get()), as = PixelViewOf(alphaStretched.get());
    // The stretched alpha is read from the green byte and moved to the top: colour $00102030 with
    // grey $00404040 gives $40102030.
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x) c.Set(x, y, (c.At(x, y) & 0x00FFFFFF) | ((as.At(x, y) >> 8) & 0xFF) << 24);
    DrawBitmap32(RECT{0, 0, w, h}, RECT{0, 0, w, h}, buffer.get(), colour.get(), TacBgSource{}, false, clNone, 0,
                 false);
  }
  BitBlt(target, r.left, r.top, w, h + extra, bdc, 0, 0, SRCCOPY);
  GdiFlush();
}

HICON TPNGGraphic::CreateIcon(bool MaskFromCorner) {
  if (Empty()) return nullptr;
  const int w = Width(), h = Height();
  HBITMAP mask = nullptr;
  if (MaskFromCorner || PixelFormat() != pf32bit) {
    // The conversion has to come before the pixel view and before Handle() below, so that mask and
    // icon are made from the same 32-bit pixels.
    SetPixelFormat(pf32bit);
    const PixelView v = PixelViewOf(this);
    if (!v.Valid()) return nullptr;
    // The comparison takes all 32 bits, so a pixel of the corner's colour but with another alpha
    // stays outside the mask.
    const uint32_t corner = v.At(0, 0);
    mask = MakeMask(w, h, [&](int x, int y) { return v.At(x, y) == corner; });
  } else {
    // No mask bit is set here: the alpha channel of the colour bitmap gives the icon its shape.
    mask = MakeMask(w, h, [](int, int) { return false; });
  }
  return IconOverMask(Handle(), mask);
}

HICON TPNGGraphic::CreateIconOver(TColor Color) {
  if (Empty()) return nullptr;
  const int w = Width(), h = Height();
  std::unique_ptr<TBitmap> colour = NewBitmap32(w, h);
  const PixelView c = PixelViewOf(colour.get());
  // A TColor has red in the low byte, the pixels have it in the third, so the two are exchanged:
  // clRed, $0000FF, becomes $FFFF0000.
  const uint32_t fill = 0xFF000000u | ExchangeRedBlue(ColorToRGB(Color) & 0x00FFFFFF);
  for (int y = 0; y < h; ++y) std::fill(c.Row(y), c.Row(y) + w, fill);
  if (PixelFormat() != pf32bit) {
    SetPixelFormat(pf32bit);
    // The alpha has to be set up before Draw, which blends with it, and before the mask, which
    // tests it for 0.
    MakeOpaqueButHoles(PixelViewOf(this));
  }
  const bool wasReflected = reflected_;
  reflected_ = false;  // the icon shows the picture only
  Draw(colour->Canvas(), RECT{0, 0, w, h});
  reflected_ = wasReflected;
  const PixelView v = PixelViewOf(this);
  HBITMAP mask = MakeMask(w, h, [&](int x, int y) { return (v.At(x, y) >> 24) == 0; });
  return IconOverMask(colour->Handle(), mask);
}

void ClearWhiteTransparent(TBitmap* Bmp) {
  const PixelView v = PixelViewOf(Bmp);
  if (!v.Valid()) return;
  qv::skin::ClearWhiteTransparent(v.FirstRow, v.RowStep, v.Width, v.Height);
}

void RegisterPNGGraphic() {
  TPicture::RegisterFileFormat("png", kPngFormatDescription, "TPNGGraphic",
                               []() -> TGraphic* { return new TPNGGraphic; });
}

// The name must be the one given to RegisterFileFormat.
void UnregisterPNGGraphic() { TPicture::UnregisterGraphicClass("TPNGGraphic"); }

}  // namespace qv::skin
