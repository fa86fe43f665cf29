// The image decoder of the skin loader: PNG through the PNG reader (32-bit pictures keep
// their alpha), JPEG through the JPEG reader and BMP through the class library's bitmap.
// The file's first bytes decide the format; a file whose content is none of the three is
// read by its extension (and fails there). Pictures beyond the loader's pixel cap count as
// missing and are never allocated. Asked for premultiplied alpha, the PNG reader premultiplies
// its 32-bit rows as it makes them (the other formats have no alpha to premultiply).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/skin_loader.h"

namespace qv::skin {

TacDecodedImage DecodeSkinImage(const std::string& name, std::span<const uint8_t> bytes,
                                TacAlphaForm alpha = TacAlphaForm::Straight);
TacImageDecoder SkinImageDecoder();

}  // namespace qv::skin