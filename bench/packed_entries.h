// The work a skin load cannot avoid, as a yardstick for the load: zlib's inflate over every
// entry of a packed skin file, each entry then handed to the caller (who decodes its image).
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "rtl/zlib_inflate.h"

namespace qv::bench {

// Calls Each(index, name, bytes) for every entry of Packed in order; Out holds the bytes.
template <class Each>
void InflateEachEntry(const std::vector<uint8_t>& Packed, std::vector<uint8_t>& Out, Each each) {
  auto le32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, &Packed[at], 4);
    return v;
  };
  size_t pos = 8;
  TInflater inflater;
  const uint32_t count = le32(4);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t nameLen = le32(pos);
    const std::string name(reinterpret_cast<const char*>(&Packed[pos + 4]), nameLen);
    pos += 4 + nameLen;
    const uint32_t size = le32(pos);
    pos += 4;
    const TInflateResult r = inflater.Inflate(std::span<const uint8_t>(Packed).subspan(pos), size,
                                              TInflateOverflow::Drop, Out);
    pos += r.Consumed;
    each(i, name, Out);
  }
}

}  // namespace qv::bench
