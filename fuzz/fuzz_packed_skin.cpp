// Fuzz target: the packed skin container reader. Any input must end in a clean unpack or
// an EacSkinError, never a crash, hang or unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/packed_skin.h"
#include "core/skin_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qv::skin::TacSkinConvertor conv;
  try {
    qv::skin::UnpackSkin(std::span<const uint8_t>(data, size), conv);
    for (const auto& img : conv.Images)
      if (img.Name.size() > qv::skin::kPackedNameCap || img.Data.size() > qv::skin::kPackedEntryCap) __builtin_trap();
  } catch (const qv::skin::EacSkinError&) {
    if (!conv.Images.empty() || conv.OptionsData) __builtin_trap();  // a failed unpack leaves nothing
  }
  return 0;
}
