#include "core/png_reader.h"

#include <zlib.h>

#include "core/png_filters.h"
#include "core/row_kernels.h"
#include "rtl/zlib_inflate.h"

#include <algorithm>
#include <type_traits>
#include <cstring>
#include <memory>
#include <string>

namespace qv::skin {

namespace {

constexpr const char* kInvalidFormat = "Cannot load image. Invalid or unexpected PNG image format.";
constexpr const char* kCompressionScheme = "Cannot load image. The compression scheme is not supported for PNG files.";
constexpr const char* kCrcError = "Cannot load image. CRC error found in PNG file.";
constexpr const char* kPaletteInvalid = "Cannot load image. Palette in PNG file is invalid.";
constexpr const char* kInvalidColorFormat = "Invalid color format in PNG file.";
constexpr const char* kCompressionError = "Cannot load image. Compression error found in PNG file.";
constexpr const char* kExtraData = "Cannot load image. Extra compressed data found in PNG file.";
constexpr const char* kCriticalChunk = "Cannot load PNG image. Unexpected but critical chunk detected.";
constexpr const char* kLZ77Error = "LZ77 decompression error.";

constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu; // the format's own limit
// Inflated a piece at a time: zlib copies the last 32 KiB of each piece into its window, so the
// larger the piece the less it copies; 256 KiB still stays in the second-level cache until the
// rows are taken from it.
constexpr size_t kStagingSize = 256 * 1024;

[[noreturn]] void Invalid(const char* text) { throw GraphicError(GraphicError::Kind::InvalidGraphic, text); }
[[noreturn]] void ShortRead() { throw GraphicError(GraphicError::Kind::ReadError, kStreamReadErrorText); }

inline uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint32_t BigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// Chunk type as four characters, compared without regard to letter case.
struct ChunkType {
  uint8_t c[4]{};
  bool Is(const char* name) const {
    for (int i = 0; i < 4; ++i)
      if ((c[i] & 0xDF) != (uint8_t(name[i]) & 0xDF)) return false;
    return true;
  }
  bool Critical() const { return (c[0] & 0x20) == 0; }
};

// Adam7 passes: start column, column step, start row, row step, pixel mask.
struct Adam7Pass { uint32_t column, columnStep, row, rowStep; uint8_t mask; };
constexpr Adam7Pass kAdam7[7] = {
    {0, 8, 0, 8, 0x80}, {4, 8, 0, 8, 0x08}, {0, 4, 4, 8, 0x88}, {2, 4, 0, 4, 0x22},
    {0, 2, 2, 4, 0xAA}, {1, 2, 0, 2, 0x55}, {0, 1, 1, 2, 0xFF},
};

// MulDiv(row, 100, height): rounded to the nearest integer.
inline int MulDivPercent(uint32_t row, uint32_t height) { return int((uint64_t(row) * 100 + height / 2) / height); }

// Colour-table entries as plain 32-bit pixels (opaque); indexes without an entry give black.
using Bgra32Lut = std::array<uint32_t, 256>;
void FillBgra32Lut(const std::vector<PaletteEntry>& palette, Bgra32Lut& lut) {
  for (size_t i = 0; i < lut.size(); ++i) {
    if (i < palette.size()) {
      const PaletteEntry& e = palette[i];
      lut[i] = 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
    } else {
      lut[i] = 0xFF000000u;
    }
  }
}

// One bitmap row of 1, 4, 8 or 24 bits per pixel as plain 32-bit pixels.
void WidenRowToBgra32(const uint8_t* s, uint32_t* d, size_t w, int bits, const Bgra32Lut& lut) {
  switch (bits) {
  case 24: {
    size_t x = 0;
    // Four pixels from 12 bytes read as three words (the last one stays inside the row).
    for (; x + 4 <= w; x += 4, s += 12) {
      uint32_t a, b, c;
      std::memcpy(&a, s, 4);
      std::memcpy(&b, s + 4, 4);
      std::memcpy(&c, s + 8, 4);
      d[x] = 0xFF000000u | a;
      d[x + 1] = 0xFF000000u | a >> 24 | b << 8;
      d[x + 2] = 0xFF000000u | b >> 16 | c << 16;
      d[x + 3] = 0xFF000000u | c >> 8;
    }
    for (; x < w; ++x, s += 3) d[x] = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
    break;
  }
  case 8:
    for (size_t x = 0; x < w; ++x) d[x] = lut[s[x]];
    break;
  case 4:
    for (size_t x = 0; x < w; ++x) d[x] = lut[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
    break;
  case 1:
    for (size_t x = 0; x < w; ++x) d[x] = lut[(s[x >> 3] >> (7 - (x & 7))) & 1];
    break;
  default:
    break;
  }
}

// One row of 8-bit RGB samples as plain 32-bit pixels: what the colour manager's exchange of
// red and blue (to BGR) and WidenRowToBgra32's 24 bits make together, in one pass.
void RgbRowToBgra32(const uint8_t* s, uint32_t* d, size_t w) {
  size_t x = 0;
#ifdef QV_AVX2
  if (HasAvx2()) x = RgbToBgra32Avx2(d, s, w);
#endif
  for (s += 3 * x; x < w; ++x, s += 3) d[x] = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
}

class PngDecoder {
public:
  PngDecoder(const uint8_t* data, size_t size, const PngProgress& progress, PngAlpha alpha = PngAlpha::Straight)
      : data_(data), size_(size), progress_(progress), alpha_(alpha) {}

  bool Probe(PngImageProperties& props);
  PngPicture Decode();
  // Rows of plain 32-bit pixels wherever they can be made one row at a time (not with Adam7):
  // the picture keeps the format it would have, its storage holds the 32-bit rows.
  void WantBgra32() { bgra32_ = true; }
  bool MadeBgra32() const { return madeBgra32_; }

private:
  // Stream access.
  const uint8_t* Read(size_t n) {
    if (n > size_ - pos_) ShortRead();
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  void NextChunkHeader();
  void LoadChunkData();
  void SkipChunk();
  void ReadHeader(PngImageProperties& props);

  void PrepareConversion(uint8_t colorType, uint8_t bitDepth);
  void TakePalette();
  void TakeGamma();
  void TakeBackground();
  void TakeTransparency();
  void DecodeImageData();
  void InflateRow(uint8_t* buffer, size_t count);
  void FillStaging();
  void Progress(ProgressStage stage, int percent, const char* message) {
    if (progress_) progress_(stage, percent, message);
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  const PngProgress& progress_;
  PngAlpha alpha_;

  // Current chunk.
  uint32_t chunkLength_ = 0;
  ChunkType chunkType_;
  uint32_t crc_ = 0;
  const uint8_t* chunkData_ = nullptr;

  TColorManager colorManager_;
  TInflateStream inflater_;
  const uint8_t* pendingInput_ = nullptr; // bytes of the current IDAT not yet inflated
  size_t pendingSize_ = 0;
  bool streamEnded_ = false;
  // Inflated image data not yet taken by a row; its bytes are not set before inflate writes
  // them (a vector would clear them first).
  std::unique_ptr<uint8_t[]> staging_;
  size_t stagingSize_ = 0;
  void MakeStaging(size_t size) {
    staging_.reset(new uint8_t[size]);
    stagingSize_ = size;
  }
  size_t stageStart_ = 0;         // where the inflated data begins in it
  size_t stagePos_ = 0, stageLen_ = 0;
  uint64_t imageBytesLeft_ = 0;  // image data (filter bytes included) not yet inflated

  PngPicture picture_;
  size_t bytesPerPixel_ = 0;
  bool converterReady_ = false;
  bool imageDone_ = false;
  bool bgra32_ = false;
  bool madeBgra32_ = false;
};

void PngDecoder::NextChunkHeader() {
  const uint8_t* p = Read(8);
  chunkLength_ = BigEndian32(p);
  if (chunkLength_ > kMaxChunkLength) Invalid(kInvalidFormat);
  std::memcpy(chunkType_.c, p + 4, 4);
  crc_ = UpdateCrc(0, p + 4, 4);
  chunkData_ = nullptr;
}

void PngDecoder::LoadChunkData() {
  chunkData_ = Read(chunkLength_);
  // A zero-length chunk keeps the CRC over its type.
  if (chunkLength_ > 0) crc_ = UpdateCrc(crc_, chunkData_, chunkLength_);
  const uint32_t stored = BigEndian32(Read(4));
  if (stored != crc_) Invalid(kCrcError);
}

void PngDecoder::SkipChunk() {
  Read(chunkLength_);
  Read(4);
}

void PngDecoder::ReadHeader(PngImageProperties& props) {
  NextChunkHeader();
  if (!chunkType_.Is("IHDR") || chunkLength_ < 13) Invalid(kInvalidFormat);
  LoadChunkData();
  const uint8_t* d = chunkData_;
  props = PngImageProperties{};
  props.width = BigEndian32(d);
  props.height = BigEndian32(d + 4);
  if (!ImageSizeAllowed(props.width, props.height)) Invalid(kInvalidFormat);
  props.bitDepth = d[8];
  props.colorType = d[9];
  props.compression = d[10];
  props.filterMethod = d[11];
  props.interlaced = d[12] != 0;
  props.bitsPerSample = props.bitDepth;
  switch (props.colorType) {
  case 0: props.colorScheme = csG; props.samplesPerPixel = 1; break;
  case 2: props.colorScheme = csRGB; props.samplesPerPixel = 3; break;
  case 3: props.colorScheme = csIndexed; props.samplesPerPixel = 1; break;
  case 4: props.colorScheme = csGA; props.samplesPerPixel = 1; break;
  case 6: props.colorScheme = csRGBA; props.samplesPerPixel = 4; break;
  default: props.colorScheme = csUnknown; props.samplesPerPixel = 1; break;
  }
  const unsigned dataSamples = props.colorScheme == csGA ? 2 : props.samplesPerPixel;
  props.bitsPerPixel = uint8_t(std::min(255u, unsigned(props.bitDepth) * dataSamples));
  props.hasAlpha = props.colorScheme == csGA || props.colorScheme == csRGBA || props.colorScheme == csBGRA;
}

bool PngDecoder::Probe(PngImageProperties& props) {
  try {
    if (!HasPngSignature(data_, size_)) return false;
    pos_ = 8;
    ReadHeader(props);
    for (;;) {
      NextChunkHeader();
      if (chunkType_.Is("IEND")) break;
      if (chunkType_.Is("gAMA")) {
        LoadChunkData();
        if (chunkLength_ == 4) props.fileGamma = float(double(BigEndian32(chunkData_)) / 100000.0);
        break;
      }
      SkipChunk();
    }
  } catch (const GraphicError& e) {
    if (e.kind() == GraphicError::Kind::InvalidGraphic && std::strcmp(e.what(), kCrcError) == 0) throw;
    return false; // no IHDR, a zero or oversized image, or the data ends early
  }
  return true;
}

void PngDecoder::PrepareConversion(uint8_t colorType, uint8_t bitDepth) {
  ColorScheme source = csUnknown, target = csUnknown;
  int sourceSamples = 1, targetSamples = 1, targetBits = 8;
  size_t bpp = 0;
  const auto depthIn = [bitDepth](std::initializer_list<int> depths) {
    return std::find(depths.begin(), depths.end(), int(bitDepth)) != depths.end();
  };
  switch (colorType) {
  case 0:
    if (!depthIn({1, 2, 4, 8, 16})) Invalid(kInvalidColorFormat);
    source = csG; target = csG;
    targetBits = bitDepth == 2 ? 4 : bitDepth == 16 ? 8 : bitDepth;
    bpp = (bitDepth + 7) / 8;
    break;
  case 2:
    if (!depthIn({8, 16})) Invalid(kInvalidColorFormat);
    source = csRGB; target = csBGR; sourceSamples = targetSamples = 3;
    bpp = bitDepth * 3 / 8;
    break;
  case 3:
    if (!depthIn({1, 2, 4, 8})) Invalid(kInvalidColorFormat);
    source = csIndexed; target = csIndexed;
    targetBits = bitDepth == 2 ? 4 : bitDepth;
    bpp = 1;
    break;
  case 4:
    if (!depthIn({8, 16})) Invalid(kInvalidColorFormat);
    source = csGA; target = csIndexed;
    bpp = bitDepth * 2 / 8;
    break;
  case 6:
    if (!depthIn({8, 16})) Invalid(kInvalidColorFormat);
    source = csRGBA; target = csBGRA; sourceSamples = targetSamples = 4;
    bpp = bitDepth * 4 / 8;
    break;
  default:
    Invalid(kInvalidColorFormat);
  }
  colorManager_.SetSourceColorScheme(source);
  colorManager_.SetTargetColorScheme(target);
  colorManager_.SetSourceSamplesPerPixel(sourceSamples);
  colorManager_.SetTargetSamplesPerPixel(targetSamples);
  colorManager_.SetSourceBitsPerSample(bitDepth);
  colorManager_.SetTargetBitsPerSample(targetBits);
  picture_.pixelFormat = colorManager_.PixelFormatFor(true);
  if (colorType == 0 || colorType == 4) picture_.palette = colorManager_.MakeGreyPalette(false);
  bytesPerPixel_ = bpp;
  converterReady_ = true;
}

void PngDecoder::TakePalette() {
  if (chunkLength_ % 3 != 0) Invalid(kPaletteInvalid);
  LoadChunkData();
  if (picture_.properties.colorType != 3) return; // a suggested palette only
  if (chunkLength_ == 0) Invalid(kPaletteInvalid);
  PrepareConversion(picture_.properties.colorType, picture_.properties.bitDepth);
  // A repeated palette replaces the earlier one.
  picture_.palette = colorManager_.MakeColourPalette(chunkData_, 0, false, chunkLength_ / 3);
}

void PngDecoder::TakeGamma() {
  LoadChunkData();
  if (chunkLength_ != 4) return;
  const float fileGamma = float(double(BigEndian32(chunkData_)) / 100000.0);
  picture_.properties.fileGamma = fileGamma;
  colorManager_.BuildGammaTable(2.2f, fileGamma);
  colorManager_.SetTargetOptions(colorManager_.TargetOptions() | coApplyGamma);
}

void PngDecoder::TakeBackground() {
  LoadChunkData();
  const PngImageProperties& p = picture_.properties;
  const uint8_t* d = chunkData_;
  auto scale = [&p](uint32_t v) -> uint32_t {
    if (p.bitDepth == 2) return v * 15 / 3;
    if (p.bitDepth == 16) return v * 255 / 65535;
    return v;
  };
  switch (p.colorType) {
  case 0:
  case 4:
    if (chunkLength_ == 2) picture_.backgroundColor = scale(BigEndian16(d));
    break;
  case 2:
  case 6:
    if (chunkLength_ == 6) {
      auto c = [&](int i) { return std::min<uint32_t>(scale(BigEndian16(d + 2 * i)), 255); };
      picture_.backgroundColor = Rgb(c(0), c(1), c(2));
    }
    break;
  case 3:
    if (chunkLength_ == 1) picture_.backgroundColor = d[0];
    break;
  default: break;
  }
}

void PngDecoder::TakeTransparency() {
  LoadChunkData();
  const PngImageProperties& p = picture_.properties;
  const uint8_t* d = chunkData_;
  // Samples are brought to the 8-bit levels that the converted pixels have, so that
  // the transparent colour matches the pixels it names.
  auto level = [&p](uint32_t v) -> uint32_t {
    switch (p.bitDepth) {
    case 1: return (v & 1) * 255;
    case 2: return (v & 3) * 85;
    case 4: return (v & 15) * 17;
    case 16: return v * 255 / 65535;
    default: return std::min<uint32_t>(v, 255);
    }
  };
  switch (p.colorType) {
  case 0:
    if (chunkLength_ == 2) {
      const uint32_t v = level(BigEndian16(d));
      picture_.transparentColor = Rgb(v, v, v);
    }
    break;
  case 2:
    if (chunkLength_ == 6)
      picture_.transparentColor = Rgb(level(BigEndian16(d)), level(BigEndian16(d + 2)), level(BigEndian16(d + 4)));
    break;
  case 3: {
    const size_t n = std::min<size_t>(chunkLength_, 256);
    std::memcpy(picture_.alphaTable.data(), d, n);
    std::fill(picture_.alphaTable.begin() + n, picture_.alphaTable.end(), uint8_t(255));
    break;
  }
  default: break; // grey with alpha and RGBA carry their own alpha
  }
}

// Inflates ahead into the staging buffer (from stageStart_ on), never past the end of the
// image data, so that zlib mostly runs its fast path; rows are then taken from it.
void PngDecoder::FillStaging() {
  const size_t want = stageStart_ + size_t(std::min<uint64_t>(stagingSize_ - stageStart_, imageBytesLeft_));
  stagePos_ = stageLen_ = stageStart_;
  while (stageLen_ < want) {
    if (pendingSize_ == 0) {
      // The image data ends before the image does.
      if (!chunkType_.Is("IDAT")) Invalid(kCompressionError);
      LoadChunkData();
      pendingInput_ = chunkData_;
      pendingSize_ = chunkLength_;
      NextChunkHeader();
      continue; // an empty IDAT is legal
    }
    const TInflateStream::TStep step = inflater_.Step({pendingInput_, pendingSize_},
                                                      {staging_.get() + stageLen_, want - stageLen_});
    pendingSize_ -= step.Read;
    pendingInput_ += step.Read;
    stageLen_ += step.Written;
    const int result = step.ZlibCode;
    if (result == Z_STREAM_END) {
      streamEnded_ = true;
      break;
    }
    if (result != Z_OK) Invalid(kCompressionError);
  }
  imageBytesLeft_ -= stageLen_ - stageStart_;
}

void PngDecoder::InflateRow(uint8_t* buffer, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    if (stagePos_ < stageLen_) {
      const size_t n = std::min(count - filled, stageLen_ - stagePos_);
      std::memcpy(buffer + filled, staging_.get() + stagePos_, n);
      stagePos_ += n;
      filled += n;
      continue;
    }
    if (streamEnded_) break;
    FillStaging();
  }
  // After the end of the compressed stream: bytes left over, or a row still short.
  if (streamEnded_ && (pendingSize_ > 0 || filled < count)) Invalid(kExtraData);
}

void PngDecoder::DecodeImageData() {
  Progress(ProgressStage::psRunning, 0, "Transfering...");
  PngImageProperties& p = picture_.properties;
  if (!converterReady_) {
    if (p.colorType == 3) Invalid(kPaletteInvalid); // no colour table before the image data
    PrepareConversion(p.colorType, p.bitDepth);
  }
  const size_t samples = p.bitDepth == 16 ? bytesPerPixel_ / 2 : bytesPerPixel_;

  // The bitmap: rows of the chosen format, 4-byte aligned; or rows of 32-bit pixels, each
  // made in the chosen format first and then widened while it is in the cache.
  const uint64_t bits = uint64_t(BitsOfPixelFormat(picture_.pixelFormat));
  picture_.width = int(p.width);
  picture_.height = int(p.height);
  const size_t nativeRowBytes = size_t((uint64_t(p.width) * bits + 31) / 32 * 4);
  madeBgra32_ = bgra32_ && !p.interlaced;
  const bool widen = madeBgra32_ && picture_.pixelFormat != PixelFormat::pf32bit;
  picture_.rowBytes = madeBgra32_ ? size_t(p.width) * 4 : nativeRowBytes;
  picture_.storage.assign(picture_.rowBytes / 4 * size_t(p.height), 0);
  // 8-bit RGB without gamma is only red and blue exchanged on the way to 24 bits: such rows
  // are made 32-bit in one pass instead of two.
  const bool rgbInOnePass = widen && bits == 24 && p.bitDepth == 8 && !(colorManager_.TargetOptions() & coApplyGamma);
  // 8-bit grey (with or without alpha, which the grey format drops) is the grey sample itself
  // as the palette index: such rows go through the palette in one pass; the step between grey
  // samples, 0 for other rows.
  const size_t greyStep = widen && bits == 8 && p.bitDepth == 8 && (p.colorType == 0 || p.colorType == 4)
                              ? (p.colorType == 4 ? 2 : 1)
                              : 0;
  std::vector<uint8_t> nativeRow(widen && !rgbInOnePass && !greyStep ? nativeRowBytes : 0);
  Bgra32Lut lut{};
  if (widen) FillBgra32Lut(picture_.palette, lut);
  picture_.transparent = picture_.transparentColor != kColorNone;

  const uint64_t rowSize = (uint64_t(p.width) * p.bitDepth + 7) / 8 * samples;

  // The whole image data, filter bytes included.
  if (!p.interlaced) {
    imageBytesLeft_ = (rowSize + 1) * p.height;
  } else {
    imageBytesLeft_ = 0;
    for (const Adam7Pass& a : kAdam7) {
      if (a.column >= p.width || a.row >= p.height) continue;
      const uint64_t passWidth = (uint64_t(p.width) + a.columnStep - a.column - 1) / a.columnStep;
      const uint64_t rows = (uint64_t(p.height) - a.row + a.rowStep - 1) / a.rowStep;
      imageBytesLeft_ += ((passWidth * p.bitDepth + 7) / 8 * samples + 1) * rows;
    }
  }

  if (!p.interlaced) {
    // Rows are unfiltered and converted where they were inflated, one copy less: the staging
    // buffer holds whole rows (so none is split between two fills), with the row above the
    // first of them in front, zero above the image's first row and copied there before each
    // fill from the last row of the fill before.
    const size_t rowLength = size_t(rowSize) + 1; // with the filter byte
    const size_t rowsPerFill = std::max<size_t>(1, std::min<size_t>(kStagingSize / rowLength, p.height));
    MakeStaging(rowLength * (1 + rowsPerFill));
    std::memset(staging_.get(), 0, rowLength);
    stageStart_ = stagePos_ = stageLen_ = rowLength;
    const uint8_t* above = staging_.get();
    for (uint32_t y = 0; y < p.height; ++y) {
      if (stageLen_ - stagePos_ < rowLength) {
        // Fills hold whole rows, so a row is short only where the stream ended before the image.
        if (stagePos_ != stageLen_ || streamEnded_) Invalid(kExtraData);
        if (above != staging_.get()) std::memcpy(staging_.get(), above, rowLength);
        above = staging_.get();
        FillStaging();
        if (stageLen_ - stagePos_ < rowLength) Invalid(kExtraData);
      }
      uint8_t* row = staging_.get() + stagePos_;
      stagePos_ += rowLength;
      if (streamEnded_ && pendingSize_ > 0) Invalid(kExtraData); // bytes after the stream's end
      UndoPngFilter(row[0], row + 1, size_t(rowSize), bytesPerPixel_, above + 1);
      const uint8_t* source = row + 1;
      uint8_t* target = picture_.scanLine(int(y));
      if (rgbInOnePass) {
        RgbRowToBgra32(source, reinterpret_cast<uint32_t*>(target), p.width);
      } else if (greyStep) {
        auto* pixels = reinterpret_cast<uint32_t*>(target);
        for (size_t x = 0; x < p.width; ++x) pixels[x] = lut[source[x * greyStep]];
      } else {
        colorManager_.RowToTarget(&source, 0xFF, p.width, widen ? nativeRow.data() : target);
        if (widen)
          WidenRowToBgra32(nativeRow.data(), reinterpret_cast<uint32_t*>(target), p.width, int(bits), lut);
      }
      above = row;
      if (progress_) Progress(ProgressStage::psRunning, MulDivPercent(y, p.height), "");
    }
  } else {
    MakeStaging(size_t(std::min<uint64_t>(imageBytesLeft_, kStagingSize)));
    std::vector<uint8_t> rowA(size_t(rowSize) + 1, 0), rowB(size_t(rowSize) + 1, 0);
    uint8_t* current = rowA.data();
    uint8_t* previous = rowB.data();
    // Whole-byte pixels are converted by pass rows side by side (the converters' quick paths).
    const size_t pixelBytes = bits == 8 || bits == 24 || bits == 32 ? size_t(bits / 8) : 0;
    std::vector<uint8_t> passPixels(pixelBytes * p.width);
    for (int pass = 0; pass < 7; ++pass) {
      const Adam7Pass& a = kAdam7[pass];
      if (a.column >= p.width) continue;
      const uint64_t passWidth = (uint64_t(p.width) + a.columnStep - a.column - 1) / a.columnStep;
      const size_t passRow = size_t((passWidth * p.bitDepth + 7) / 8 * samples) + 1;
      std::fill(previous, previous + passRow, uint8_t(0));
      for (uint32_t y = a.row; y < p.height; y += a.rowStep) {
        InflateRow(current, passRow);
        UndoPngFilter(current[0], current + 1, passRow - 1, bytesPerPixel_, previous + 1);
        const uint8_t* source = current + 1;
        uint8_t* target = picture_.scanLine(int(y));
        if (pixelBytes == 0) {
          colorManager_.RowToTarget(&source, a.mask, p.width, target);
        } else {
          // The pass's pixels side by side, then each to its column.
          colorManager_.RowToTarget(&source, 0xFF, size_t(passWidth), passPixels.data());
          auto place = [&](auto size) {
            constexpr size_t n = decltype(size)::value;
            const uint8_t* from = passPixels.data();
            uint8_t* to = target + a.column * n;
            for (uint64_t k = 0; k < passWidth; ++k, from += n, to += a.columnStep * n) std::memcpy(to, from, n);
          };
          if (pixelBytes == 4) place(std::integral_constant<size_t, 4>{});
          else if (pixelBytes == 3) place(std::integral_constant<size_t, 3>{});
          else place(std::integral_constant<size_t, 1>{});
        }
        std::swap(current, previous);
        if (pass == 6 && progress_) Progress(ProgressStage::psRunning, MulDivPercent(y, p.height), "");
      }
    }
  }
  imageDone_ = true;
  // Remaining IDAT chunks are read and dropped.
  while (chunkType_.Is("IDAT")) {
    LoadChunkData();
    NextChunkHeader();
  }
}

PngPicture PngDecoder::Decode() {
  PngImageProperties probe;
  if (!Probe(probe)) Invalid(kInvalidFormat);

  pos_ = 8; // back to IHDR
  Progress(ProgressStage::psStarting, 0, "Preparing...");
  struct Finisher {
    PngDecoder* self;
    ~Finisher() {
      // Runs while an error may be on its way out: nothing here may raise.
      try { self->Progress(ProgressStage::psEnding, 0, ""); } catch (...) {}
    }
  } finisher{this};

  picture_ = PngPicture{};
  ReadHeader(picture_.properties);
  picture_.properties.fileGamma = probe.fileGamma;
  colorManager_.SetSourceOptions(coNeedByteSwap);
  if (alpha_ == PngAlpha::Premultiplied) colorManager_.SetTargetOptions(colorManager_.TargetOptions() | coPremultiply);
  if (picture_.properties.compression != 0) Invalid(kCompressionScheme);
  if (inflater_.InitCode() != Z_OK) throw GraphicError(GraphicError::Kind::GraphicCompression, kLZ77Error);

  NextChunkHeader();
  for (;;) {
    if (chunkType_.Is("IEND")) {
      if (size_ - pos_ >= 4) pos_ += 4;
      break;
    }
    if (chunkType_.Is("IDAT")) {
      if (!imageDone_) {
        DecodeImageData(); // stops at the header of the chunk after the image data
        continue;
      }
      LoadChunkData(); // a later run of image data is dropped
    } else if (imageDone_ && (chunkType_.Is("PLTE") || chunkType_.Is("gAMA") || chunkType_.Is("bKGD") ||
                              chunkType_.Is("tRNS"))) {
      // Colour chunks belong before the image data: after it they would recolour an image
      // already decoded (and no other reader takes them there). Checked and dropped.
      LoadChunkData();
    } else if (chunkType_.Is("PLTE")) {
      TakePalette();
    } else if (chunkType_.Is("gAMA")) {
      TakeGamma();
    } else if (chunkType_.Is("bKGD")) {
      TakeBackground();
    } else if (chunkType_.Is("tRNS")) {
      TakeTransparency();
    } else {
      if (chunkType_.Critical()) Invalid(kCriticalChunk);
      SkipChunk();
    }
    NextChunkHeader();
  }
  if (!imageDone_) Invalid(kInvalidFormat); // no image data at all
  picture_.bytesConsumed = pos_;
  picture_.premultiplied = alpha_ == PngAlpha::Premultiplied && picture_.pixelFormat == PixelFormat::pf32bit;
  return std::move(picture_);
}

} // namespace

bool PngStatedSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height) {
  if (!data || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  width = BigEndian32(data + 16);
  height = BigEndian32(data + 20);
  return true;
}

bool ProbePngHeader(const uint8_t* data, size_t size, PngImageProperties* properties) {
  if (!data) return false;
  PngProgress none;
  PngDecoder decoder(data, size, none);
  PngImageProperties props;
  const bool ok = decoder.Probe(props);
  if (ok && properties) *properties = props;
  return ok;
}

PngPicture DecodePng(const uint8_t* data, size_t size, const PngProgress& progress, PngAlpha alpha) {
  if (!data) Invalid(kInvalidFormat);
  PngDecoder decoder(data, size, progress, alpha);
  return decoder.Decode();
}

TacSkinImage PngPictureToBgra32(PngPicture&& picture) {
  TacSkinImage out;
  out.Width = picture.width;
  out.Height = picture.height;
  if (picture.pixelFormat == PixelFormat::pf32bit) {
    out.Pixels = std::move(picture.storage);
    return out;
  }
  out.Pixels.resize(size_t(picture.width) * size_t(picture.height));
  Bgra32Lut lut;
  FillBgra32Lut(picture.palette, lut);
  for (int y = 0; y < picture.height; ++y)
    WidenRowToBgra32(picture.scanLine(y), out.Row(y), size_t(picture.width), picture.bitsPerPixel(), lut);
  return out;
}

void ClearWhiteTransparent(void* firstRow, ptrdiff_t rowStep, int width, int height) {
  if (!firstRow || width <= 0 || height <= 0) return;
  auto* row = static_cast<uint8_t*>(firstRow);
  for (int y = 0; y < height; ++y, row += rowStep) {
    uint32_t* p = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < width; ++x)
      if (p[x] == 0x00FFFFFFu) p[x] = 0;
  }
}

TacSkinImage DecodePngToBgra32(const uint8_t* data, size_t size, PngAlpha alpha, PngBgra32Source* source) {
  if (!data) Invalid(kInvalidFormat);
  const PngProgress none;
  PngDecoder decoder(data, size, none, alpha);
  decoder.WantBgra32();
  PngPicture picture = decoder.Decode();
  if (source) *source = {picture.pixelFormat, picture.premultiplied};
  if (!decoder.MadeBgra32()) return PngPictureToBgra32(std::move(picture));
  TacSkinImage out;
  out.Width = picture.width;
  out.Height = picture.height;
  out.Pixels = std::move(picture.storage);
  return out;
}

} // namespace qv::skin
