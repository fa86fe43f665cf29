#pragma once
// Row colour conversion for the PNG reader: converts one row of source pixels into a
// bitmap scan line of the target format, optionally through a gamma table and only for
// the pixels selected by an 8-pixel mask (the interlace pass patterns).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/graphic_error.h"

namespace qv::skin {

enum ColorScheme : uint8_t {
  csUnknown = 0,
  csIndexed = 1,
  csG = 2,    // grey
  csGA = 3,   // grey with alpha
  csRGB = 4,
  csRGBA = 5,
  csBGR = 6,
  csBGRA = 7,
  csCMY = 8,
  csCMYK = 9,
  csCIELab = 10,
  csYCbCr = 11,
  csPhotoYCC = 12,
};

// Option bits of the source and target descriptions.
enum ConversionOption : uint8_t {
  coAlpha = 0x01,        // the scheme carries alpha (set by the converter choice)
  coApplyGamma = 0x02,   // target: colour samples pass the gamma table
  coNeedByteSwap = 0x04, // source: 16-bit samples are big-endian
  coPremultiply = 0x08,  // target: colour samples of a target with alpha times that alpha
                         // (premultiply.h), the pixel made and premultiplied in one go
};
using ConversionOptions = uint8_t;

// Bitmap pixel formats, as the class library names them.
enum class PixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

int BitsOfPixelFormat(PixelFormat format); // 0 for pfDevice and pfCustom

// One entry of a bitmap colour table.
struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

class TColorManager {
public:
  TColorManager();

  uint8_t SourceBitsPerSample() const { return sourceBPS_; }
  uint8_t TargetBitsPerSample() const { return targetBPS_; }
  uint8_t SourceSamplesPerPixel() const { return sourceSPP_; }
  uint8_t TargetSamplesPerPixel() const { return targetSPP_; }
  ColorScheme SourceColorScheme() const { return sourceScheme_; }
  ColorScheme TargetColorScheme() const { return targetScheme_; }
  ConversionOptions SourceOptions() const { return sourceOptions_; }
  ConversionOptions TargetOptions() const { return targetOptions_; }
  float FileGamma() const { return fileGamma_; }
  float DisplayGamma() const { return displayGamma_; }
  const std::array<uint8_t, 256>& GammaTable() const { return gammaTable_; }

  // Bits per sample: 1..16 (0 or more than 16 raises). Samples per pixel: 1..4.
  void SetSourceBitsPerSample(int bits);
  void SetTargetBitsPerSample(int bits);
  void SetSourceSamplesPerPixel(int samples);
  void SetTargetSamplesPerPixel(int samples);
  void SetSourceColorScheme(ColorScheme scheme);
  void SetTargetColorScheme(ColorScheme scheme);
  void SetSourceOptions(ConversionOptions options);
  void SetTargetOptions(ConversionOptions options);

  // Builds the gamma table; non-positive values fall back to 2.2 and 1.
  void BuildGammaTable(float displayGamma, float fileGamma);

  // Pixel format that suits the target (True) or the source description.
  PixelFormat PixelFormatFor(bool target) const;

  // Converts Count pixels of the interleaved row Source[0] into Target. Pixels whose
  // mask bit is clear are left as they are; the target position advances regardless.
  void RowToTarget(const uint8_t* const* source, uint8_t mask, size_t count, uint8_t* target);

  // Colour tables of indexed and grey targets (at most 256 entries).
  std::vector<PaletteEntry> MakeGreyPalette(bool reversed) const;
  // Format 0: consecutive red, green, blue bytes; 1: four bytes per entry (red, green,
  // blue, unused); 2: three planes of bytes; 4: three planes of 16-bit values.
  std::vector<PaletteEntry> MakeColourPalette(const uint8_t* data, int format, bool bgr, size_t count) const;

  bool SettingsChanged() const { return changed_; }

  [[noreturn]] static void Fail(const char* message);

private:
  using RowConverter = void (TColorManager::*)(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask);

  void ChooseRowConverter();
  void RowConvertBits(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask);
  void RowConvertIndexed16(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask);
  void RowConvertGray(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask);
  void RowConvertColour(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask);

  uint8_t sourceBPS_ = 8, targetBPS_ = 8;
  uint8_t sourceSPP_ = 3, targetSPP_ = 3;
  float fileGamma_ = 1.0f, displayGamma_ = 2.2f;
  std::array<uint8_t, 256> gammaTable_{};
  ColorScheme sourceScheme_ = csRGB, targetScheme_ = csBGR;
  ConversionOptions sourceOptions_ = 0, targetOptions_ = 0;

  RowConverter converter_ = nullptr;
  bool changed_ = true;
  bool swapRedBlue_ = false; // fixed by the converter choice for the colour converters
};

} // namespace qv::skin
