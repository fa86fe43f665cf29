// Gradient texts from skins: the parser must either give stops or raise the conversion
// error, and the painters must stay inside the picture whatever the stops say.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtl/exceptions.h"
#include "core/gradient.h"
#include "core/picture.h"
#include "core/skin_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::skin::TsGradArray stops;
  try {
    qv::skin::ParseGradientData(text, stops);
  } catch (const qv::EConvertError&) {
    // Stops keep their full length, partly filled: paint them anyway.
  } catch (const qv::skin::EacSkinConvertError&) {
    // A field that is not a number: the same.
  }
  static qv::skin::TacSkinImage bmp(23, 17), tex(5, 4);
  const int32_t seed = size ? data[0] : 0;
  const qv::skin::PixRect r{(seed & 7) - 3, (seed >> 3 & 7) - 3, 5 + (seed % 29), 4 + (seed % 19)};
  qv::skin::PaintGradient(bmp.View(), r, stops, (seed & 1) ? 0 : seed - 128);
  qv::skin::PaintGradientTexture(bmp.View(), r, stops, tex.View(), {}, uint8_t(seed));
  return 0;
}
