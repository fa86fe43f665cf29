#pragma once
// The skin engine's PNG reader, portable part: decodes a PNG byte buffer into bitmap
// rows of the pixel format the reader picks for the image (1, 4 or 8 bits with a colour
// table, 24 or 32 bits), exactly as the Windows picture class stores them, and into
// plain 32-bit pixels. Errors raise GraphicError with the reader's English texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/png_color_manager.h"
#include "core/picture.h"
#include "core/png_crc.h"
#include "core/graphic_error.h"

namespace qv::skin {

inline constexpr uint32_t kColorNone = 0x1FFFFFFF;  // clNone
inline constexpr uint32_t kPngDefaultBackground = 0xFFFFFF;

// The eight bytes every PNG stream begins with.
inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline bool HasPngSignature(const uint8_t* data, size_t size) {
  if (!data || size < sizeof kPngSignature) return false;
  for (size_t i = 0; i < sizeof kPngSignature; ++i)
    if (data[i] != kPngSignature[i]) return false;
  return true;
}


// Image properties read from IHDR (and gAMA).
struct PngImageProperties {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;     // bits per sample as stored
  uint8_t colorType = 0;    // IHDR colour type
  ColorScheme colorScheme = csUnknown;
  uint8_t bitsPerSample = 0;
  uint8_t samplesPerPixel = 0; // as declared to the colour manager (grey with alpha: 1)
  uint8_t bitsPerPixel = 0;    // bits of one pixel in the data
  uint8_t compression = 0;
  uint8_t filterMethod = 0;
  bool interlaced = false;
  bool hasAlpha = false;
  float fileGamma = 1.0f;
};

enum class ProgressStage { psStarting, psRunning, psEnding };
using PngProgress = std::function<void(ProgressStage stage, int percent, const char* message)>;

// How the rows of a 32-bit picture come out: with straight alpha, as the file has them, or
// premultiplied (premultiply.h) while each row is made. Pictures of the other formats have
// no alpha and come out the same either way.
enum class PngAlpha : uint8_t { Straight, Premultiplied };

// A decoded PNG as the picture class's bitmap holds it.
struct PngPicture {
  PngImageProperties properties;
  PixelFormat pixelFormat = PixelFormat::pfCustom;
  int width = 0;
  int height = 0;
  size_t rowBytes = 0;             // bytes of one row, a multiple of 4 (DIB layout)
  std::vector<uint32_t> storage;   // rows top-down, rowBytes apart
  std::vector<PaletteEntry> palette; // colour table of 1-, 4- and 8-bit formats
  uint32_t backgroundColor = kPngDefaultBackground; // platform colour value ($00BBGGRR)
  uint32_t transparentColor = kColorNone;           // from tRNS of grey and RGB images
  bool transparent = false;
  std::array<uint8_t, 256> alphaTable{};            // per-index alpha of tRNS (not applied)
  size_t bytesConsumed = 0;                         // bytes read up to and with IEND
  bool premultiplied = false;                       // 32-bit rows with premultiplied alpha

  uint8_t* scanLine(int y) { return reinterpret_cast<uint8_t*>(storage.data()) + rowBytes * size_t(y); }
  const uint8_t* scanLine(int y) const {
    return reinterpret_cast<const uint8_t*>(storage.data()) + rowBytes * size_t(y);
  }
  int bitsPerPixel() const { return BitsOfPixelFormat(pixelFormat); }
};

// The image size IHDR states, read without any check (not even the signature's); false
// when the stream does not begin with an IHDR chunk.
bool PngStatedSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);

// The signature check and IHDR (plus gAMA when it comes before IEND). False when the
// data is not a PNG stream; raises only for a CRC error in IHDR or gAMA.
bool ProbePngHeader(const uint8_t* data, size_t size, PngImageProperties* properties);

// Decodes a whole PNG stream. Raises GraphicError on invalid data.
PngPicture DecodePng(const uint8_t* data, size_t size, const PngProgress& progress = {},
                     PngAlpha alpha = PngAlpha::Straight);

// Expands a decoded picture to plain 32-bit pixels: 32-bit pictures keep their alpha,
// all other formats are opaque; colour-table indexes without an entry give black.
TacSkinImage PngPictureToBgra32(PngPicture&& picture);
// What the picture class would have held of a PNG decoded straight to 32-bit pixels.
struct PngBgra32Source {
  PixelFormat pixelFormat = PixelFormat::pfCustom;
  bool premultiplied = false;
};
// The same pixels as PngPictureToBgra32(DecodePng(...)), most rows widened as they are made.
TacSkinImage DecodePngToBgra32(const uint8_t* data, size_t size, PngAlpha alpha = PngAlpha::Straight,
                               PngBgra32Source* source = nullptr);

// Used after loading skin PNGs: every pixel of a 32-bit image that is exactly white with
// alpha 0 ($00FFFFFF) becomes 0. Rows start at firstRow, rowStep bytes apart (negative
// for bottom-up bitmaps).
void ClearWhiteTransparent(void* firstRow, ptrdiff_t rowStep, int width, int height);
inline void ClearWhiteTransparent(TacSkinImage& image) {
  if (!image.Empty()) ClearWhiteTransparent(image.Pixels.data(), image.RowStep(), image.Width, image.Height);
}

} // namespace qv::skin
