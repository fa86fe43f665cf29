// Fuzz target: the list-file and container-stream readers of the decorative set. Any input
// must read cleanly or end in EReadError; what reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/list_format.h"
#include "rtl/exceptions.h"

namespace {
bool Same(const qv::decor::TDCRItemRecord& a, const qv::decor::TDCRItemRecord& b) {
  return a.Description == b.Description && a.Ident == b.Ident && a.Payload == b.Payload && a.Mask == b.Mask &&
         a.Width == b.Width && a.Height == b.Height && a.ImageCount == b.ImageCount;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  using namespace qv::decor;
  const std::span<const uint8_t> bytes(data, size);
  int kind = lkUnknown;
  if (size >= 9) kind = ListKindOfSignature(bytes.first(9));
  if (kind == lkUnknown) kind = size ? data[0] % 5 : 0;
  try {
    std::vector<TDCRItemRecord> items;
    ReadListFile(bytes, kind, items);
    ByteWriter w;
    WriteListFile(w, kind, items);
    std::vector<TDCRItemRecord> back;
    ReadListFile(w.Bytes(), kind, back);
    if (back.size() != items.size()) __builtin_trap();
    for (size_t i = 0; i < items.size(); ++i)
      if (!Same(items[i], back[i])) __builtin_trap();
  } catch (const qv::EReadError&) {
  }
  try {
    ByteReader r(bytes);
    std::vector<TDCRItemRecord> items;
    ReadContainer(r, ItemKindOfList(kind), size % 2 == 0, items);
  } catch (const qv::EReadError&) {
  }
  return 0;
}
