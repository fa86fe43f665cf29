/*
 * Turns the bytes of a skin picture into 32-bit pixels. KindOf picks the format, and
 * DecodeSkinImage passes the bytes to the decoder for it. Each decoder checks the stated size
 * against the pixel cap before it decodes, and returns an empty result for a picture beyond it.
 * Damaged content raises an exception instead, so callers have to expect both outcomes.
 */
#include "gdi/loading/skin_image_decoder.h"

#include <cstring>
#include <memory>
#include <optional>

#include "core/jpeg_reader.h"
#include "core/png_reader.h"
#include "core/skin_utils.h"
#include "gdi/pictures/png_graphic.h"
#include "gui/graphics/bmp_layout.h"
#include "rtl/consts.h"
#include "classes/streams.h"

namespace qv::skin {

namespace {

enum class ImageKind { Unknown, Png, Jpeg, Bmp };

// Content wins over the name: a file called "button.bmp" that starts with the PNG signature is
// read as PNG. The name is upper-cased and searched for the extension at any position, not just at
// its end.
ImageKind KindOf(const std::string& name, std::span<const uint8_t> b) {
  if (HasPngSignature(b.data(), b.size())) return ImageKind::Png;
  if (HasJpegSignature(b.data(), b.size())) return ImageKind::Jpeg;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return ImageKind::Bmp;
  const std::string u = UpperCase(name);
  if (ContainsText(u, ".PNG")) return ImageKind::Png;
  if (ContainsText(u, ".JPG") || ContainsText(u, ".JPEG")) return ImageKind::Jpeg;
  if (ContainsText(u, ".BMP")) return ImageKind::Bmp;
  return ImageKind::Unknown;
}

// The sides are 64-bit so that the product can't overflow: 65535 x 65535 is 4294836225, too much
// for 32 bits. A zero or negative side fails as well.
bool WithinCap(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= kSkinImagePixelCap; }

TacSkinImagePtr FromDecoded(TacSkinImage&& d) { return std::make_shared<TacSkinImage>(std::move(d)); }

TacDecodedImage DecodePng(std::span<const uint8_t> b, TacAlphaForm alpha) {
  try {
    // The size stated in IHDR first: a picture beyond the cap counts as missing.
    if (int64_t w = 0, h = 0; PngStatedSize(b.data(), b.size(), w, h) && !WithinCap(w, h)) return {};
    qv::skin::PngImageProperties props;
    // The early check passes over data whose size can't be read; the full header probe here
    // rejects it with an exception.
    if (!qv::skin::ProbePngHeader(b.data(), b.size(), &props))
      throw EInvalidGraphic("Cannot load image. Invalid or unexpected PNG image format.");
    if (!WithinCap(props.width, props.height)) return {};
    qv::skin::PngBgra32Source source;
    TacSkinImage pixels = qv::skin::DecodePngToBgra32(
        b.data(), b.size(),
        alpha == TacAlphaForm::Premultiplied ? qv::skin::PngAlpha::Premultiplied : qv::skin::PngAlpha::Straight,
        &source);
    // Besides the pixels, the result says whether the source was 32-bit and whether its colours
    // were premultiplied, as reported by the reader and not assumed from the request.
    return {FromDecoded(std::move(pixels)), source.pixelFormat == qv::skin::PixelFormat::pf32bit,
            source.premultiplied};
  } catch (const qv::skin::GraphicError& e) {
    RaiseGraphicError(e);
  } catch (const ColorConversionError& e) {
    throw EColorConversionError(e.what());
  }
}

TacDecodedImage DecodeJpeg(std::span<const uint8_t> b) {
  int64_t w = 0, h = 0;
  // Only a positive size beyond the cap ends here. A zero side goes on to ReadJpegSize, which runs
  // inside the try block.
  if (JpegStatedSize(b.data(), b.size(), w, h) && w > 0 && h > 0 && !WithinCap(w, h)) return {};
  try {
    const qv::skin::JpegSize size = qv::skin::ReadJpegSize(b.data(), b.size());
    if (!WithinCap(size.width, size.height)) return {};
    // The flag is false because JPEG carries no alpha.
    return {FromDecoded(qv::skin::DecodeJpeg(b.data(), b.size())), false};
  } catch (const qv::skin::GraphicError& e) {
    RaiseGraphicError(e);
  }
}

TacDecodedImage DecodeBmp(std::span<const uint8_t> b) {
  // The size from the info header first, so that nothing oversized is allocated.
  const std::optional<TBmpSizeFields> sizes = ReadBmpSizeFields(b.data(), b.size());
  if (!sizes) throw EInvalidGraphic(SInvalidBitmap);
  if (!WithinCap(sizes->Width, sizes->Height)) return {};
  TMemoryStream ms;
  ms.WriteBuffer(b.data(), int64_t(b.size()));
  ms.SetPosition(0);
  TBitmap bmp;
  bmp.LoadFromStream(ms);
  // Read before the conversion in the next step, after which every bitmap would report pf32bit.
  const bool has32 = bmp.PixelFormat() == pf32bit;
  bmp.SetPixelFormat(pf32bit);
  if (bmp.Empty()) return {};
  auto img = std::make_shared<TacSkinImage>();
  img->Width = bmp.Width();
  img->Height = bmp.Height();
  img->Pixels.resize(size_t(img->Width) * size_t(img->Height));
  // Copied row by row through ScanLine, so the result runs from top to bottom however the bitmap
  // stores its rows; a row is Width x 4 bytes.
  for (int32_t y = 0; y < img->Height; ++y) std::memcpy(&img->At(0, y), bmp.ScanLine(y), size_t(img->Width) * 4);
  return {img, has32};
}

}  // namespace

TacDecodedImage DecodeSkinImage(const std::string& name, std::span<const uint8_t> bytes, TacAlphaForm alpha) {
  switch (KindOf(name, bytes)) {
    case ImageKind::Png: return DecodePng(bytes, alpha);
    case ImageKind::Jpeg: return DecodeJpeg(bytes);
    case ImageKind::Bmp: return DecodeBmp(bytes);
    // Neither content nor name gave a format, so the picture counts as missing and nothing is
    // raised.
    default: return {};
  }
}

TacImageDecoder SkinImageDecoder() { return &DecodeSkinImage; }

}  // namespace qv::skin
