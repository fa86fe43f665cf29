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

#include <zlib.h>

#include "core/color_manager.h"
#include "core/picture.h"
#include "core/graphic_error.h"

namespace qv::skin {

inline constexpr uint32_t kColorNone = 0x1FFFFFFF;  // clNone
inline constexpr uint32_t kPngDefaultBackground = 0xFFFFFF;

// The process-wide CRC-32 table of PNG (ISO 3309, reflected polynomial $EDB88320).
const std::array<uint32_t, 256>& PngCrcTable();
// Standard CRC-32 continuation (inverted before and after); nil data gives 0.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* data, size_t size);
// The Paeth predictor: ties go to Left, then Above, then UpperLeft.
uint8_t PaethPredict(uint8_t left, uint8_t above, uint8_t upperLeft);

// Thin wrapper of a zlib inflate stream.
class TLZ77Decoder {
public:
  TLZ77Decoder(int flushKind, bool resetEachCall);
  ~TLZ77Decoder();
  TLZ77Decoder(const TLZ77Decoder&) = delete;
  TLZ77Decoder& operator=(const TLZ77Decoder&) = delete;

  void Start();  // inflateInit; raises "LZ77 decompression error." on failure
  // Inflates from Source (PackedSize bytes) into Dest (UnpackedSize bytes); both
  // pointers advance past what was used. Returns the zlib result.
  int Inflate(const uint8_t*& source, uint8_t*& dest, size_t packedSize, size_t unpackedSize);
  void Finish(); // inflateEnd; raises on failure; harmless when not started
  size_t AvailableInput() const { return stream_.avail_in; }
  size_t AvailableOutput() const { return stream_.avail_out; }
  int FlushKind() const { return flushKind_; }
  bool ResetEachCall() const { return resetEachCall_; }
  int LastResult() const { return lastResult_; }

private:
  z_stream stream_{};
  int lastResult_ = Z_OK;
  int flushKind_;
  bool resetEachCall_;
  bool started_ = false;
};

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

// The signature check and IHDR (plus gAMA when it comes before IEND). False when the
// data is not a PNG stream; raises only for a CRC error in IHDR or gAMA.
bool ProbePngHeader(const uint8_t* data, size_t size, PngImageProperties* properties);

// Decodes a whole PNG stream. Raises GraphicError on invalid data.
PngPicture DecodePng(const uint8_t* data, size_t size, const PngProgress& progress = {},
                     PngAlpha alpha = PngAlpha::Straight);

// Expands a decoded picture to plain 32-bit pixels: 32-bit pictures keep their alpha,
// all other formats are opaque; colour-table indexes without an entry give black.
TacSkinImage PngPictureToBgra32(PngPicture&& picture);
TacSkinImage DecodePngToBgra32(const uint8_t* data, size_t size, PngAlpha alpha = PngAlpha::Straight);

// Used after loading skin PNGs: every pixel of a 32-bit image that is exactly white with
// alpha 0 ($00FFFFFF) becomes 0. Rows start at firstRow, rowStep bytes apart (negative
// for bottom-up bitmaps).
void ClearWhiteTransparent(void* firstRow, ptrdiff_t rowStep, int width, int height);
inline void ClearWhiteTransparent(TacSkinImage& image) {
  if (!image.Empty()) ClearWhiteTransparent(image.Pixels.data(), image.RowStep(), image.Width, image.Height);
}

} // namespace qv::skin
