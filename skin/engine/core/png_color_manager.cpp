/*
 * Converts rows of packed image samples into scan lines of another depth or channel order, and
 * builds colour tables to go with them. The setters check and store the source and target
 * descriptions and raise changed_; the next RowToTarget then picks a row converter and keeps it
 * for the following rows. The converters and palette builders read the same stored depths, options
 * and gamma table. The setters do not rebuild that table, so the depths have to be set before
 * BuildGammaTable for it to match them. Under a mask the source advances over selected pixels
 * alone, while the target advances over every pixel.
 */
#include "core/png_color_manager.h"

#include "core/pixel_view.h"
#include "core/premultiply.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/sse2.h"

namespace qv::skin {

namespace {

constexpr const char* kBadDepth = "Color depth is invalid. Bits per sample must be 1, 2, 4, 8 or 16.";
constexpr const char* kBadSampleCount = "Sample count per pixel does not correspond to the given color scheme.";
constexpr const char* kIndexedMix = "Conversion between indexed and non-indexed pixel formats is not supported.";
constexpr const char* kNoConverter = "Color conversion failed. Could not find a proper method.";

// The top bit of the mask stands for pixel 0 and the pattern repeats every 8 pixels: mask 0x88
// selects pixels 0, 4, 8, 12 and so on.
inline bool PixelSelected(uint8_t mask, size_t i) { return (mask & (0x80u >> (i & 7))) != 0; }

// The shift needs bits below 32; the depths here are at most 16. Example: 4 bits give 15.
inline uint32_t MaxValue(unsigned bits) { return (uint32_t(1) << bits) - 1; }

// A big-endian 16-bit sample scaled to 8 bits, value div 257, from its two bytes: with
// value = hi * 256 + lo = hi * 257 + (lo - hi), the quotient is hi, one less when lo < hi.
inline uint8_t Div257(uint8_t hi, uint8_t lo) { return uint8_t(hi - (lo < hi ? 1 : 0)); }

#ifdef QV_SSE2
// Eight big-endian 16-bit samples (as loaded, high byte first) divided by 257, in 16-bit lanes.
inline __m128i Div257x8(__m128i v) {
  // A little-endian load puts the first (high) byte of each sample in the low half of its lane.
  // Both halves are 0..255, so the signed compare orders them correctly. Example: 0x1203 = 4611
  // has hi 18 and lo 3, giving 17, and 4611 div 257 is 17.
  const __m128i hi = _mm_and_si128(v, _mm_set1_epi16(0xFF)), lo = _mm_srli_epi16(v, 8);
  return _mm_add_epi16(hi, _mm_cmpgt_epi16(hi, lo));  // the compare gives -1 where lo < hi
}
#endif

// Big-endian 16-bit RGBA to 8-bit BGRA, every sample div 257.
void Rgba16ToBgra8(const uint8_t* s, uint8_t* d, size_t count) {
  size_t i = 0;
#ifdef QV_SSE2
  // Each round reads 32 bytes and writes 16; the bound keeps both inside the row, and the loop
  // below finishes the remaining 0 to 3 pixels.
  for (; i + 4 <= count; i += 4) {
    const __m128i a = Div257x8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8 * i)));
    const __m128i b = Div257x8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8 * i + 16)));
    // R G B A -> B G R A in both pixels of each register.
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xC6), 0xC6);
    const __m128i sb = _mm_shufflehi_epi16(_mm_shufflelo_epi16(b, 0xC6), 0xC6);
    // The lanes hold 0..255 already, so the saturating pack narrows them to bytes without changing
    // a value.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_packus_epi16(sa, sb));
  }
#endif
  // Without SSE2 this loop does the whole row; it yields the same bytes as the vector loop, so
  // where the row is split does not show.
  for (; i < count; ++i) {
    const uint8_t* p = s + 8 * i;
    uint8_t* q = d + 4 * i;
    q[0] = Div257(p[4], p[5]);
    q[1] = Div257(p[2], p[3]);
    q[2] = Div257(p[0], p[1]);
    q[3] = Div257(p[6], p[7]);
  }
}

// Big-endian 16-bit RGB to 8-bit BGR, every sample div 257.
void Rgb16ToBgr8(const uint8_t* s, uint8_t* d, size_t count) {
  size_t i = 0;
#ifdef QV_SSE2
  // Eight pixels (48 bytes in, 24 out) at a time: the samples are divided in place order
  // into a small buffer, then red and blue change places.
  alignas(16) uint8_t t[32];
  for (; i + 8 <= count; i += 8) {
    const uint8_t* p = s + 6 * i;
    const __m128i a = Div257x8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const __m128i b = Div257x8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
    const __m128i c = Div257x8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)));
    _mm_store_si128(reinterpret_cast<__m128i*>(t), _mm_packus_epi16(a, b));
    // The third register holds the last 8 of the 24 samples. Packing it with itself merely fills
    // t[24..31], which the loop below does not read (its highest index is 23).
    _mm_store_si128(reinterpret_cast<__m128i*>(t + 16), _mm_packus_epi16(c, c));
    uint8_t* q = d + 3 * i;
    for (int k = 0; k < 8; ++k) {
      q[3 * k] = t[3 * k + 2];
      q[3 * k + 1] = t[3 * k + 1];
      q[3 * k + 2] = t[3 * k];
    }
  }
#endif
  for (; i < count; ++i) {
    const uint8_t* p = s + 6 * i;
    uint8_t* q = d + 3 * i;
    q[0] = Div257(p[4], p[5]);
    q[1] = Div257(p[2], p[3]);
    q[2] = Div257(p[0], p[1]);
  }
}

// Reads the field of `bits` bits (1..16, most significant bits first) at bit offset `pos`.
inline uint32_t ReadField(const uint8_t* row, size_t pos, unsigned bits) {
  // Collects the field piece by piece, each piece ending at a byte boundary, and touches no byte
  // past the field. Example: 4 bits at pos 6 take the low 2 bits of byte 0, then the top 2 bits of
  // byte 1.
  uint32_t v = 0;
  while (bits > 0) {
    const size_t byte = pos >> 3;
    const unsigned used = unsigned(pos & 7);
    const unsigned take = std::min(bits, 8u - used);
    const unsigned shift = 8u - used - take;
    v = (v << take) | ((row[byte] >> shift) & MaxValue(take));
    pos += take;
    bits -= take;
  }
  return v;
}

// Writes the field of `bits` bits at bit offset `pos`, leaving the other bits alone.
inline void WriteField(uint8_t* row, size_t pos, unsigned bits, uint32_t v) {
  // The mirror of ReadField: the highest remaining bits of v go out first, and bits of v above the
  // field are dropped. Example: v = 0xB, 4 bits at pos 4 of a byte 0x72 gives 0x7B.
  while (bits > 0) {
    const size_t byte = pos >> 3;
    const unsigned used = unsigned(pos & 7);
    const unsigned put = std::min(bits, 8u - used);
    const unsigned shift = 8u - used - put;
    const uint32_t part = (v >> (bits - put)) & MaxValue(put);
    const uint8_t fieldMask = uint8_t(MaxValue(put) << shift);
    // Clearing just the field keeps neighbouring pixels in the same byte, which an earlier
    // interlace pass may have written.
    row[byte] = uint8_t((row[byte] & ~fieldMask) | (part << shift));
    pos += put;
    bits -= put;
  }
}

// Built from single bytes, so p needs no alignment.
inline uint32_t Read16(const uint8_t* p, bool bigEndian) {
  return bigEndian ? (uint32_t(p[0]) << 8 | p[1]) : (uint32_t(p[1]) << 8 | p[0]);
}

// Output is low byte first whatever the byte order of the source samples.
inline void Write16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

inline bool IsIndexedLike(ColorScheme s) { return s == csIndexed || s == csG || s == csGA; }
// Grey with alpha counts as indexed-like on the source side but not here: such a source can go to
// a grey target, which drops the alpha, while a csGA target is refused for it.
inline bool IsIndexedTarget(ColorScheme s) { return s == csIndexed || s == csG; }
inline bool HasAlpha(ColorScheme s) { return s == csGA || s == csRGBA || s == csBGRA; }

} // namespace

int BitsOfPixelFormat(PixelFormat format) {
  switch (format) {
  case PixelFormat::pf1bit: return 1;
  case PixelFormat::pf4bit: return 4;
  case PixelFormat::pf8bit: return 8;
  // 15-bit pixels are stored in 16-bit words, so both formats report 16.
  case PixelFormat::pf15bit:
  case PixelFormat::pf16bit: return 16;
  case PixelFormat::pf24bit: return 24;
  case PixelFormat::pf32bit: return 32;
  default: return 0;
  }
}

// Uses the member defaults, so a new object has a table for 8-bit samples with gammas 2.2 and 1
// before any setter is called.
TColorManager::TColorManager() { BuildGammaTable(displayGamma_, fileGamma_); }

void TColorManager::Fail(const char* message) { throw ColorConversionError(message); }

// The range test comes before the assignment, so a refused value leaves the old setting in place.
// An equal value does not raise changed_, and the chosen converter stays in use.
void TColorManager::SetSourceBitsPerSample(int bits) {
  if (bits <= 0 || bits > 16) Fail(kBadDepth);
  if (sourceBPS_ != bits) { sourceBPS_ = uint8_t(bits); changed_ = true; }
}

void TColorManager::SetTargetBitsPerSample(int bits) {
  if (bits <= 0 || bits > 16) Fail(kBadDepth);
  if (targetBPS_ != bits) { targetBPS_ = uint8_t(bits); changed_ = true; }
}

// Checks the range 1..4 alone; whether the count suits the colour scheme is not looked at until a
// converter is chosen.
void TColorManager::SetSourceSamplesPerPixel(int samples) {
  if (samples <= 0 || samples > 4) Fail(kBadSampleCount);
  if (sourceSPP_ != samples) { sourceSPP_ = uint8_t(samples); changed_ = true; }
}

void TColorManager::SetTargetSamplesPerPixel(int samples) {
  if (samples <= 0 || samples > 4) Fail(kBadSampleCount);
  if (targetSPP_ != samples) { targetSPP_ = uint8_t(samples); changed_ = true; }
}

void TColorManager::SetSourceColorScheme(ColorScheme scheme) {
  if (sourceScheme_ != scheme) { sourceScheme_ = scheme; changed_ = true; }
}

void TColorManager::SetTargetColorScheme(ColorScheme scheme) {
  if (targetScheme_ != scheme) { targetScheme_ = scheme; changed_ = true; }
}

// ChooseRowConverter rewrites the coAlpha bit in the stored options, so passing the same options
// again may count as a change when that bit differs from what the scheme implies.
void TColorManager::SetSourceOptions(ConversionOptions options) {
  if (sourceOptions_ != options) { sourceOptions_ = options; changed_ = true; }
}

void TColorManager::SetTargetOptions(ConversionOptions options) {
  if (targetOptions_ != options) { targetOptions_ = options; changed_ = true; }
}

void TColorManager::BuildGammaTable(float displayGamma, float fileGamma) {
  // NaN compares false: it falls back as well.
  if (!(displayGamma > 0) || !std::isfinite(displayGamma)) displayGamma = 2.2f;
  // Also replaces an infinite gamma. Both values are positive and finite from here on, so the
  // exponent below is defined and the cache comparison never meets a NaN.
  if (!(fileGamma > 0) || !std::isfinite(fileGamma)) fileGamma = 1.0f;
  displayGamma_ = displayGamma;
  fileGamma_ = fileGamma;
  changed_ = true;
  // Every decoder builds the same table on creation (256 calls of pow): the last table
  // built on this thread is kept for the next one of the same depths and gammas.
  struct Built {
    bool valid = false;
    uint8_t sourceBPS = 0, targetBPS = 0;
    float displayGamma = 0, fileGamma = 0;
    std::array<uint8_t, 256> table{};
  };
  // One copy per thread, so no lock is needed. The depths belong to the key because they set the
  // input and output ranges of the table.
  thread_local Built last;
  if (last.valid && last.sourceBPS == sourceBPS_ && last.targetBPS == targetBPS_ &&
      last.displayGamma == displayGamma && last.fileGamma == fileGamma) {
    gammaTable_ = last.table;
    return;
  }
  // The table always has 256 entries: it is indexed with 8-bit values whatever the
  // depths, so entries past the input range repeat the last value.
  const unsigned targetBits = std::min<unsigned>(targetBPS_, 8);
  const uint32_t n = sourceBPS_ >= 8 ? 255 : MaxValue(targetBits);
  const double out = targetBPS_ >= 8 ? 255.0 : double(MaxValue(targetBits));
  const double exponent = 1.0 / (double(fileGamma) * double(displayGamma));
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t x = std::min(i, n);
    // With 8-bit depths and gammas 2.2 and 1 the exponent is 1/2.2: entry 128 becomes
    // (128/255)^0.4545 * 255 = 186.4, stored as 186, while 0 and 255 map to themselves. n is at
    // least 1 because no depth is 0.
    double v = std::nearbyint(std::pow(double(x) / double(n), exponent) * out);
    if (!(v >= 0)) v = 0; // NaN guard
    gammaTable_[i] = uint8_t(std::min(v, out));
  }
  last = {true, sourceBPS_, targetBPS_, displayGamma, fileGamma, gammaTable_};
}

// Decides by sample count and depth, not by colour scheme. Combinations without a matching bitmap
// format, such as one sample of 5 to 7 bits or two samples per pixel, give pfCustom; one 16-bit
// sample gives pf8bit.
PixelFormat TColorManager::PixelFormatFor(bool target) const {
  const unsigned samples = target ? targetSPP_ : sourceSPP_;
  const unsigned bits = target ? targetBPS_ : sourceBPS_;
  switch (samples) {
  case 1:
    if (bits == 1) return PixelFormat::pf1bit;
    if (bits >= 2 && bits <= 4) return PixelFormat::pf4bit;
    if (bits >= 8) return PixelFormat::pf8bit;
    break;
  case 3:
    return bits <= 5 ? PixelFormat::pf15bit : PixelFormat::pf24bit;
  case 4:
    if (bits >= 8) return PixelFormat::pf32bit;
    break;
  default: break;
  }
  return PixelFormat::pfCustom;
}

void TColorManager::ChooseRowConverter() {
  // coAlpha follows the scheme and overrides what the caller passed; RowConvertColour relies on it
  // to decide whether a fourth sample is alpha.
  if (HasAlpha(sourceScheme_)) sourceOptions_ |= coAlpha; else sourceOptions_ &= uint8_t(~coAlpha);
  if (HasAlpha(targetScheme_)) targetOptions_ |= coAlpha; else targetOptions_ &= uint8_t(~coAlpha);
  // Cleared before the test that may throw. After a throw changed_ is still set, so the next row
  // runs the choice again instead of using an old converter.
  converter_ = nullptr;
  if (IsIndexedLike(sourceScheme_) != IsIndexedTarget(targetScheme_)) Fail(kIndexedMix);

  const unsigned sb = sourceBPS_, tb = targetBPS_;
  switch (sourceScheme_) {
  case csIndexed:
    // A depth of 9 to 15 bits finds a converter here only if the other side has 16; 12 to 8 bits,
    // for example, leaves converter_ null.
    if (sb <= 8 && tb <= 8) converter_ = &TColorManager::RowConvertBits;
    else if (sb == 16 || tb == 16) converter_ = &TColorManager::RowConvertIndexed16;
    break;
  case csG:
    // Grey goes through the bit packer as long as neither side has 16 bits. With a 16-bit side the
    // other must have 8 or 16, so 16 to 4 bits has no converter.
    if (sb != 16 && tb != 16) converter_ = &TColorManager::RowConvertBits;
    else if ((sb == 8 || sb == 16) && (tb == 8 || tb == 16)) converter_ = &TColorManager::RowConvertGray;
    break;
  case csGA:
    if ((sb == 8 || sb == 16) && (tb == 8 || tb == 16)) converter_ = &TColorManager::RowConvertGray;
    break;
  case csRGB:
  case csRGBA:
  case csBGR:
  case csBGRA: {
    const bool targetColour = targetScheme_ == csRGB || targetScheme_ == csRGBA || targetScheme_ == csBGR ||
                              targetScheme_ == csBGRA;
    // The sample counts are tested as well as the schemes because RowConvertColour reads and
    // writes at least three samples per pixel.
    if (targetColour && (sb == 8 || sb == 16) && tb == 8 && sourceSPP_ >= 3 && targetSPP_ >= 3) {
      const bool sourceBGR = sourceScheme_ == csBGR || sourceScheme_ == csBGRA;
      const bool targetBGR = targetScheme_ == csBGR || targetScheme_ == csBGRA;
      swapRedBlue_ = sourceBGR != targetBGR;
      converter_ = &TColorManager::RowConvertColour;
    }
    break;
  }
  default: // CMY, CMYK, CIE L*a*b*, YCbCr and PhotoYCC sources are not converted here.
    break;
  }
  // Also reached when nothing matched: later rows then fail on the null converter_ without
  // repeating the choice.
  changed_ = false;
}

void TColorManager::RowToTarget(const uint8_t* const* source, uint8_t mask, size_t count, uint8_t* target) {
  // The choice and its errors come before the test for an empty row, so an unsupported combination
  // raises even with count 0. A null row or target is skipped silently.
  if (changed_) ChooseRowConverter();
  if (!converter_) Fail(kNoConverter);
  if (count == 0 || !source || !source[0] || !target) return;
  (this->*converter_)(source[0], target, count, mask);
}

// Indexed and grey rows of up to 8 bits per sample (grey: up to 15), packed most
// significant bits first on both sides.
void TColorManager::RowConvertBits(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask) {
  const unsigned sb = sourceBPS_, tb = targetBPS_;
  const bool grey = sourceScheme_ != csIndexed;
  // Equal depths need no arithmetic, so the packed bytes are copied, the last one whole: 10 pixels
  // of 1 bit copy (10 + 7) / 8 = 2 bytes. A partial mask cannot use this, as its source pixels are
  // packed together and must be spread out.
  if (sb == tb && mask == 0xFF) {
    std::memcpy(target, source, (count * sb + 7) / 8);
    return;
  }
  const uint32_t sourceMax = MaxValue(sb), targetMax = MaxValue(tb);
  auto convert = [&](uint32_t v) -> uint32_t {
    // Grey levels are scaled to the new range, 4-bit 7 becoming 7 * 255 / 15 = 119 in 8 bits. An
    // index is a position in a table, not a brightness, so it keeps its value and loses just the
    // bits that do not fit.
    return grey ? uint32_t(uint64_t(v) * targetMax / sourceMax) : (v & targetMax);
  };
  if (sb == 8 && tb == 8) {
    for (size_t i = 0, s = 0; i < count; ++i)
      if (PixelSelected(mask, i)) target[i] = uint8_t(convert(source[s++]));
    return;
  }
  size_t s = 0; // source pixel index
  for (size_t i = 0; i < count; ++i) {
    // A skipped pixel uses up no source field: s counts selected pixels while i fixes the target
    // position.
    if (!PixelSelected(mask, i)) continue;
    const uint32_t v = ReadField(source, s * sb, sb);
    ++s;
    WriteField(target, i * tb, tb, convert(v));
  }
}

// Indexed rows with a 16-bit side: copy or swap, or scale between 16 and n bits.
void TColorManager::RowConvertIndexed16(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask) {
  const unsigned sb = sourceBPS_, tb = targetBPS_;
  // The option affects 16-bit samples alone; narrower fields are always read most significant bits
  // first.
  const bool bigEndian = (sourceOptions_ & coNeedByteSwap) != 0;
  size_t s = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!PixelSelected(mask, i)) continue;
    uint32_t v = sb == 16 ? Read16(source + 2 * s, bigEndian) : ReadField(source, s * sb, sb);
    ++s;
    // Unlike RowConvertBits, depth changes here scale the value: 16-bit 32768 becomes 32768 * 15 /
    // 65535 = 7 in 4 bits, and 4-bit 7 becomes 7 * 65535 / 15 = 30583 in 16 bits.
    if (sb == 16 && tb == 16) Write16(target + 2 * i, v);
    else if (sb == 16) WriteField(target, i * tb, tb, uint32_t(uint64_t(v) * MaxValue(tb) / 65535));
    else Write16(target + 2 * i, uint32_t(uint64_t(v) * 65535 / MaxValue(sb)));
  }
}

// Grey and grey-with-alpha rows of 8 or 16 bits: the grey sample only.
void TColorManager::RowConvertGray(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask) {
  const unsigned sb = sourceBPS_, tb = targetBPS_;
  const bool bigEndian = (sourceOptions_ & coNeedByteSwap) != 0;
  const size_t samples = sourceScheme_ == csGA ? 2 : 1;
  // Steps over the alpha sample too: 16-bit grey with alpha advances 4 bytes, though just the
  // first 2 are read.
  const size_t sourceStep = samples * (sb / 8);
  const uint8_t* src = source;
  for (size_t i = 0; i < count; ++i) {
    if (!PixelSelected(mask, i)) continue;
    uint32_t v = sb == 16 ? Read16(src, bigEndian) : src[0];
    src += sourceStep;
    // 257 is 65535 / 255, so widening 8 bits and narrowing again returns the same value: 18 * 257
    // = 4626, and 4626 div 257 = 18.
    if (sb == 16 && tb == 8) v /= 257; // value * 255 div 65535
    else if (sb == 8 && tb == 16) v *= 257; // value * 65535 div 255
    if (tb == 16) Write16(target + 2 * i, v);
    else target[i] = uint8_t(v);
  }
}

// RGB(A) and BGR(A) rows of 8 or 16 bits into 8-bit colour targets.
void TColorManager::RowConvertColour(const uint8_t* source, uint8_t* target, size_t count, uint8_t mask) {
  const unsigned sb = sourceBPS_;
  const size_t sourceSamples = sourceSPP_, targetSamples = targetSPP_;
  const bool sourceAlpha = (sourceOptions_ & coAlpha) && sourceSamples >= 4;
  const bool targetAlpha = (targetOptions_ & coAlpha) && targetSamples >= 4;
  const bool gamma = (targetOptions_ & coApplyGamma) != 0;
  const bool swap = swapRedBlue_;
  // Needs a target with real alpha; for three samples, or four under a scheme without alpha, the
  // option has no effect.
  const bool premultiply = (targetOptions_ & coPremultiply) && targetAlpha;

  // Shortcuts for full rows whose one change is the red and blue exchange. A layout matching
  // neither case below falls through to the general loop.
  if (mask == 0xFF && sb == 8 && !gamma && swap) {
    if (sourceSamples == 4 && targetSamples == 4 && sourceAlpha && targetAlpha) {
      if (premultiply) {
        PremultiplyPixels<true>(target, source, count);
        return;
      }
      ExchangeRedBluePixels(target, source, count);
      return;
    }
    if (sourceSamples == 3 && targetSamples == 3) {
      // Source and target must not overlap: target[3 * i] is written before source[3 * i] is read.
      for (size_t i = 0; i < count; ++i) {
        target[3 * i] = source[3 * i + 2];
        target[3 * i + 1] = source[3 * i + 1];
        target[3 * i + 2] = source[3 * i];
      }
      return;
    }
  }

  const bool bigEndian = (sourceOptions_ & coNeedByteSwap) != 0;
  // The helpers assume big-endian samples and always exchange red and blue, hence both conditions.
  // Their division equals the div 257 of the general loop, so either route gives the same bytes.
  if (mask == 0xFF && sb == 16 && bigEndian && !gamma && swap) {
    if (sourceSamples == 4 && targetSamples == 4 && sourceAlpha && targetAlpha) {
      Rgba16ToBgra8(source, target, count);
      if (premultiply) PremultiplyPixels(target, target, count);
      return;
    }
    if (sourceSamples == 3 && targetSamples == 3) {
      Rgb16ToBgr8(source, target, count);
      return;
    }
  }
  const size_t sampleBytes = sb / 8;
  const size_t sourceStep = sourceSamples * sampleBytes;
  const uint8_t* g = gammaTable_.data();
  const uint8_t* src = source;
  uint8_t* dst = target;
  // dst moves on for every pixel, src for selected ones alone; that places the packed pixels of an
  // interlace pass at their columns in the full row.
  for (size_t i = 0; i < count; ++i, dst += targetSamples) {
    if (!PixelSelected(mask, i)) continue;
    uint32_t c[4];
    for (size_t k = 0; k < 3; ++k) {
      // Samples are cut to 8 bits before the lookup, since the gamma table has 256 entries.
      uint32_t v = sb == 16 ? Read16(src + 2 * k, bigEndian) / 257 : src[k];
      c[k] = gamma ? g[v] : v;
    }
    // Alpha bypasses the gamma table because it is coverage, not brightness; a source without
    // alpha counts as opaque.
    c[3] = sourceAlpha ? (sb == 16 ? Read16(src + 6, bigEndian) / 257 : src[3]) : 255;
    src += sourceStep;
    dst[0] = uint8_t(swap ? c[2] : c[0]);
    dst[1] = uint8_t(c[1]);
    dst[2] = uint8_t(swap ? c[0] : c[2]);
    // A fourth target byte is always filled, with 255 when the target scheme has no alpha.
    if (targetSamples >= 4) dst[3] = uint8_t(targetAlpha ? c[3] : 255);
    // Comes after gamma, so the corrected colours are what alpha scales. It runs on one pixel at a
    // time because unselected neighbours must stay untouched, and those done in an earlier pass
    // would otherwise be multiplied twice.
    if (premultiply) PremultiplyPixels(dst, dst, 1);
  }
}

std::vector<PaletteEntry> TColorManager::MakeGreyPalette(bool reversed) const {
  const unsigned bits = std::min<unsigned>(unsigned(targetBPS_) * targetSPP_, 8);
  const unsigned entries = 1u << bits;
  // The bit count is 1 to 8, so the divisor is at least 1. With 4 bits there are 16 entries 17
  // apart: entry 7 has level 119 and entry 15 has 255.
  const unsigned step = 255 / (entries - 1);
  const bool gamma = (targetOptions_ & coApplyGamma) != 0;
  std::vector<PaletteEntry> palette(entries);
  for (unsigned i = 0; i < entries; ++i) {
    const unsigned level = i * step;
    // The table is indexed by the 8-bit level, not by the entry number.
    const uint8_t v = gamma ? gammaTable_[level] : uint8_t(level);
    // Reversed fills from the far end, so entry 0 gets the brightest level.
    palette[reversed ? entries - 1 - i : i] = PaletteEntry{v, v, v, 0};
  }
  return palette;
}

std::vector<PaletteEntry> TColorManager::MakeColourPalette(const uint8_t* data, int format, bool bgr,
                                                           size_t count) const {
  // A bitmap colour table for 8-bit pixels has at most 256 entries. No length of data is passed,
  // so the caller must supply enough bytes: 3 per entry for formats 0 and 2, 4 for format 1 and 6
  // for format 4. Null data gives an empty palette.
  count = std::min<size_t>(count, 256);
  std::vector<PaletteEntry> palette;
  if (!data) return palette;
  palette.resize(count);
  const bool gamma = (targetOptions_ & coApplyGamma) != 0;
  const bool bigEndian = (sourceOptions_ & coNeedByteSwap) != 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t r, g, b;
    switch (format) {
    case 1: r = data[4 * i]; g = data[4 * i + 1]; b = data[4 * i + 2]; break;
    case 2: r = data[i]; g = data[count + i]; b = data[2 * count + i]; break;
    case 4:
      r = Read16(data + 2 * i, bigEndian) / 257;
      g = Read16(data + 2 * (count + i), bigEndian) / 257;
      b = Read16(data + 2 * (2 * count + i), bigEndian) / 257;
      break;
    // Any format value other than 1, 2 and 4 is read as consecutive red, green, blue bytes.
    default: r = data[3 * i]; g = data[3 * i + 1]; b = data[3 * i + 2]; break;
    }
    if (gamma) { r = gammaTable_[r]; g = gammaTable_[g]; b = gammaTable_[b]; }
    // With bgr set, the red field of the entry holds blue and the blue field red. All channels
    // share one gamma table, so exchanging after the lookup gives the same result as before it.
    if (bgr) std::swap(r, b);
    palette[i] = PaletteEntry{uint8_t(r), uint8_t(g), uint8_t(b), 0};
  }
  return palette;
}

} // namespace qv::skin
