// Fuzz target of the skin engine's PNG reader, with libpng 1.6 as the oracle: when
// both accept an input, the 32-bit pixels must be the same. Rows premultiplied as they are
// made must give the straight picture premultiplied.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/png_reader.h"
#include "core/skin_records.h"
#include "../tests/skin_core_native/libpng_reference.h"

using namespace qv::skin;

namespace {

// Mutations rarely keep chunk CRCs right, which would stop most inputs at the first
// chunk: the harness writes the right CRC into every complete chunk, except for one
// input size in eight, which keeps the CRC checks themselves under test.
std::vector<uint8_t> WithFixedCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(data, data + size);
  if ((size & 7) == 0) return out;
  size_t pos = 8;
  while (pos + 12 <= out.size()) {
    const uint32_t len = uint32_t(out[pos]) << 24 | uint32_t(out[pos + 1]) << 16 | uint32_t(out[pos + 2]) << 8 | out[pos + 3];
    if (len > out.size() - pos - 12) break;
    const uint32_t crc = UpdateCrc(0, out.data() + pos + 4, size_t(len) + 4);
    uint8_t* c = out.data() + pos + 8 + len;
    c[0] = uint8_t(crc >> 24);
    c[1] = uint8_t(crc >> 16);
    c[2] = uint8_t(crc >> 8);
    c[3] = uint8_t(crc);
    pos += size_t(len) + 12;
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t rawSize) {
  const std::vector<uint8_t> input = WithFixedCrcs(raw, rawSize);
  const uint8_t* data = input.data();
  const size_t size = input.size();
  // Keep the fuzzer's memory bounded: skip headers that ask for very large images.
  PngImageProperties props;
  try {
    if (ProbePngHeader(data, size, &props) && uint64_t(props.width) * props.height > (1u << 22)) return 0;
  } catch (const GraphicError&) {
  }
  TacSkinImage ours;
  bool ok = false;
  try {
    ours = DecodePngToBgra32(data, size);
    ok = true;
  } catch (const GraphicError&) {
  } catch (const ColorConversionError&) {
  }
  if (!ok) return 0;
  {
    TacSkinImage want = ours;
    PremultiplyAlpha(want);
    const TacSkinImage premultiplied = DecodePngToBgra32(data, size, PngAlpha::Premultiplied);
    if (premultiplied.Width != want.Width || premultiplied.Height != want.Height || premultiplied.Pixels != want.Pixels) {
      std::fprintf(stderr, "premultiplied rows differ from the premultiplied picture\n");
      std::abort();
    }
  }
  const pngref::Result ref = pngref::Decode(data, size);
  if (!ref.ok) return 0;
  if (ref.image.Width != ours.Width || ref.image.Height != ours.Height || ref.image.Pixels != ours.Pixels) {
    std::fprintf(stderr, "PNG reader and libpng disagree on the pixels\n");
    std::abort();
  }
  return 0;
}
