// The PNG reader against libpng 1.6: the same pixels for every generated image, and
// for every file of the folder named by PNG_CORPUS_DIR (when set).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/png_reader.h"
#include "skin_core/png_test_encoder.h"
#include "skin_core_native/libpng_reference.h"

using namespace qv::skin;
using pngtest::Bytes;

namespace {

struct Outcome {
  bool ok = false;
  std::string error;
  TacSkinImage image;
};

// Only the reader's two expected exception types count as a rejection; any other escapes and fails
// the running test. ok is set after the decode, so a throw leaves it false.
Outcome Ours(const Bytes& png) {
  Outcome o;
  try {
    o.image = DecodePngToBgra32(png.data(), png.size());
    o.ok = true;
  } catch (const GraphicError& e) {
    o.error = e.what();
  } catch (const ColorConversionError& e) {
    o.error = e.what();
  }
  return o;
}

// Empty when equal, else a description of the first difference.
std::string Compare(const TacSkinImage& a, const TacSkinImage& b) {
  // Sizes are compared first, so the loop below can index both images with one set of bounds.
  if (a.Width != b.Width || a.Height != b.Height)
    return "size " + std::to_string(a.Width) + "x" + std::to_string(a.Height) + " vs " + std::to_string(b.Width) +
           "x" + std::to_string(b.Height);
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel %d,%d: %08X vs libpng %08X", x, y, a.At(x, y), b.At(x, y));
        return text;
      }
  return {};
}

} // namespace

TEST(PngAgainstLibpng, GeneratedImages) {
  // The widths include 1, 2 and 13, which do not fill whole bytes at 1 bit per pixel, and 1x1
  // leaves most interlace passes empty.
  const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {2, 9}, {8, 8}, {13, 7}, {64, 33}};
  int checked = 0;
  for (auto [colorType, depth] : pngtest::AllFormats())
    for (bool interlaced : {false, true})
      for (auto [w, h] : sizes)
        for (int variant = 0; variant < 3; ++variant) {
          SCOPED_TRACE(testing::Message() << "type " << colorType << " depth " << depth << " interlaced "
                                          << interlaced << " " << w << "x" << h << " variant " << variant);
          // Variant 2 passes 5 instead of 256, in step with the palette below, which is cut to at
          // most 5 colours.
          const auto img = pngtest::MakeImage(w, h, colorType, depth, interlaced, w + h * 3 + uint32_t(variant),
                                              variant == 2 ? 5 : 256);
          pngtest::Options o;
          // Gives 1, 3 and 5 pieces for variants 0, 1 and 2.
          o.idatPieces = 1 + variant * 2;
          // Variant 0 has no gAMA. The values here and below stand for file gammas of 1.0 and 0.6,
          // so the reference uses exponents of about 0.45 and 0.76.
          if (variant == 1) o.before.push_back({"gAMA", pngtest::Be32(100000)});
          if (variant == 2) {
            o.before.push_back({"gAMA", pngtest::Be32(60000)});
            o.filter = 4;
            // The palette must also fit the depth: 2 colours at 1 bit, 4 at 2 bits, 5 at 4 or 8
            // bits.
            if (colorType == 3) o.palette = pngtest::MakePalette(std::min(5, 1 << depth));
            // The reference keeps indexed pixels opaque whatever tRNS says, so this fails if the
            // reader starts to apply it.
            if (colorType == 3) o.before.push_back({"tRNS", {1, 2}});
          }
          const Bytes png = pngtest::Encode(img, o);
          const pngref::Result ref = pngref::Decode(png.data(), png.size());
          // If the reference rejects a generated image there is nothing to compare with, so the
          // test stops here.
          ASSERT_TRUE(ref.ok) << ref.error;
          const Outcome ours = Ours(png);
          ASSERT_TRUE(ours.ok) << ours.error;
          EXPECT_EQ(Compare(ours.image, ref.image), "");
          ++checked;
        }
  // 15 formats, 2 interlace modes, 5 sizes and 3 variants make 450 images; a format dropped from
  // the list would show up here.
  EXPECT_EQ(checked, 15 * 2 * 5 * 3);
}

TEST(PngAgainstLibpng, DamagedImagesNeverDecodeDifferently) {
  // Flip bits of the filtered rows and of the compressed stream (chunks keep valid
  // CRCs): whenever both readers accept, the pixels agree.
  int bothAccepted = 0;
  // Covers 8-bit RGBA, 16-bit RGB, 4-bit indexed and 1-bit grey, all interlaced.
  for (auto [colorType, depth] : {std::pair{6, 8}, std::pair{2, 16}, std::pair{3, 4}, std::pair{0, 1}}) {
    const auto img = pngtest::MakeImage(11, 6, colorType, depth, true);
    const Bytes filtered = pngtest::FilteredData(img);
    const Bytes compressed = pngtest::Deflate(filtered);
    std::vector<Bytes> damaged;
    // The damage is done before compression, so the zlib stream itself stays valid and the change
    // reaches the unfiltering code, as a wrong filter byte or sample. The bit moves with the
    // offset: bytes 0, 3, 6 and 9 have bits 0, 3, 6 and 1 flipped.
    for (size_t i = 0; i < filtered.size(); i += 3) {
      Bytes f = filtered;
      f[i] ^= uint8_t(0x01 << (i % 8));
      damaged.push_back(pngtest::EncodeCompressed(img, pngtest::Deflate(f)));
    }
    // Here the compressed bytes are hit, every one in turn, which tests inflating and its
    // checksum; many of these copies may be rejected.
    for (size_t i = 0; i < compressed.size(); ++i) {
      Bytes c = compressed;
      c[i] ^= uint8_t(0x01 << (i % 8));
      damaged.push_back(pngtest::EncodeCompressed(img, c));
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
      const pngref::Result ref = pngref::Decode(damaged[i].data(), damaged[i].size());
      const Outcome ours = Ours(damaged[i]);
      // A copy accepted by only one reader is passed over and does not fail the test.
      if (ref.ok && ours.ok) {
        ++bothAccepted;
        EXPECT_EQ(Compare(ours.image, ref.image), "") << "damaged copy " << i;
      }
    }
  }
  // Without this, the test would also pass if no damaged copy were ever accepted by both readers.
  EXPECT_GT(bothAccepted, 0);
}

// PNG_CORPUS_DIR=folder: every file libpng accepts must decode to the same pixels; the
// others must raise cleanly. One line per file that differs.
TEST(PngAgainstLibpng, CorpusFolder) {
  const char* dir = std::getenv("PNG_CORPUS_DIR");
  // An empty value counts as not set.
  if (!dir || !*dir) GTEST_SKIP() << "PNG_CORPUS_DIR not set";
  int files = 0, mismatches = 0, acceptanceDiffers = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    const pngref::Result ref = pngref::Decode(png.data(), png.size());
    const Outcome ours = Ours(png);
    const std::string name = entry.path().string();
    // Files of any kind are tried; one that both readers reject falls through both branches and is
    // only counted in files.
    if (ref.ok && ours.ok) {
      const std::string diff = Compare(ours.image, ref.image);
      if (!diff.empty()) {
        ++mismatches;
        std::printf("DIFFERS %s: %s\n", name.c_str(), diff.c_str());
      }
    } else if (ref.ok != ours.ok) {
      ++acceptanceDiffers;
      // The message printed is that of the reader that refused the file.
      std::printf("%s %s: %s\n", ref.ok ? "REJECTED-ONLY-BY-US" : "ACCEPTED-ONLY-BY-US", name.c_str(),
                  ref.ok ? ours.error.c_str() : ref.error.c_str());
    }
  }
  std::printf("corpus: %d files, %d pixel mismatches, %d accepted by one reader only\n", files, mismatches,
              acceptanceDiffers);
  // Differences in acceptance are reported above but do not fail the test; only differing pixels
  // do.
  EXPECT_EQ(mismatches, 0);
}
