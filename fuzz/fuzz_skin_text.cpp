// Fuzz target: the skin text reader with its image descriptors, inheritance and look-ups.
// Files named by the text resolve to a few tiny in-memory pictures; the last input byte
// chooses the hue and saturation. Any input must end in loaded tables, an EacSkinError or
// the conversion error of a gradient text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/exceptions.h"
#include "core/skin_errors.h"
#include "core/skin_loader.h"

namespace {

qv::skin::TacDecodedImage Picture(const std::string& name, std::span<const uint8_t> bytes) {
  auto img = std::make_shared<qv::skin::TacSkinImage>();
  img->Width = bytes.empty() ? 0 : 3 + bytes[0] % 60;
  img->Height = bytes.size() < 2 ? 0 : 2 + bytes[1] % 40;
  img->Pixels.assign(static_cast<size_t>(img->Width) * img->Height, 0xFF336699u);
  if (!img->Pixels.empty()) img->Pixels[0] = 0x00FF00FFu;
  return {img, name.find(".PNG") != std::string::npos};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t knobs = data[size - 1];
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::skin::TacSkinFiles files;
  files.SkinFolder = "skin/";
  files.ReadFile = [](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    if (path.size() < 6) return std::nullopt;
    return std::vector<uint8_t>(path.end() - 2, path.end());  // two bytes that size the picture
  };
  qv::skin::TacSkinLoadOptions options;
  options.HueOffset = (knobs & 0x0F) * 30 - 200;
  options.Saturation = (knobs >> 4) * 20 - 150;
  if (knobs & 1) options.CommonSections = {"[XTRA]", "PARENTCLASS=BUTTON", "GLYPH=A#(0,0,4,4)(1)", "IMG=X.BMP"};
  try {
    auto t = qv::skin::LoadSkinTables(text, files, Picture, options);
    for (size_t i = 0; i < t->Sections().size(); ++i) {
      const auto& s = t->Sections()[i];
      t->GetMaskIndex(static_cast<int>(i), s.SectionName, "GLYPHMASK");
      t->GetTextureIndex(static_cast<int>(i), s.SectionName, "PATTERN");
    }
    for (size_t i = 0; i < t->Masks().size(); ++i) {
      t->MaskWidthLeft(static_cast<int>(i));
      t->MaskWidthBottom(static_cast<int>(i));
      qv::skin::MaskFrameHeight(t->Masks()[i]);
    }
    t->GetHighLightColor(true);
    qv::skin::ComputeShadowInfo(*t, true, true);
  } catch (const qv::skin::EacSkinError&) {
  } catch (const qv::EConvertError&) {  // a gradient text that does not convert
  }
  return 0;
}
