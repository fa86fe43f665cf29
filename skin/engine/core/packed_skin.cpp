#include "core/packed_skin.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/skin_errors.h"
#include "core/skin_utils.h"
#include "rtl/byte_io.h"
#include "rtl/zlib_inflate.h"

namespace qv::skin {

void TacSkinConvertor::Clear() {
  ImageCount = 0;
  Images.clear();
  OptionsData.reset();
}

const TacImageItem* TacSkinConvertor::FindImage(std::string_view name) const {
  for (const auto& item : Images)
    if (SameText(item.Name, name)) return &item;
  return nullptr;
}

namespace {

[[noreturn]] void RaiseStreamError() { throw EacSkinStreamError(kStreamReadErrorText); }

[[noreturn]] void ZFail(int rc) { throw EZDecompressionError(zError(rc), rc); }

// Inflates one zlib stream from `in` into exactly `size` bytes, then on to the stream's
// end; returns the number of compressed bytes consumed.
template <class Allocator>
size_t InflateEntry(TInflater& inf, std::span<const uint8_t> in, uint32_t size, std::vector<uint8_t, Allocator>& out) {
  const TInflateResult r = inf.Inflate(in, size, TInflateOverflow::Drop, out);
  // No input left before the stream's end: the container was cut short; so was a stream that
  // ended before the stored size was produced.
  if (r.Status == TInflateStatus::Truncated || (r.Ok() && out.size() != size))
    throw EacSkinStreamError(kStreamReadErrorText);
  if (!r.Ok()) ZFail(r.ZlibCode);
  return r.Consumed;
}

}  // namespace

void UnpackSkin(std::span<const uint8_t> source, TacSkinConvertor& conv) {
  conv.Clear();
  try {
    ByteReader r(source, &RaiseStreamError);
    if (r.Remaining() < 4 || std::memcmp(source.data(), kPackedSkinMagic, 4) != 0)
      throw EacSkinError(kNotPackedSkinText);
    r.Skip(4);
    uint32_t count = r.U32();
    // Every entry needs at least its two lengths and a zlib header and trailer.
    if (count > r.Remaining() / 14) throw EacSkinStreamError(kStreamReadErrorText);
    conv.ImageCount = static_cast<int32_t>(count) - 1;
    conv.Images.reserve(count);
    TInflater inflater;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t nameLen = r.U32();
      if (nameLen > kPackedNameCap || nameLen > r.Remaining()) throw EacSkinStreamError(kStreamReadErrorText);
      const std::span<const uint8_t> nameBytes = r.Take(nameLen);
      const std::string_view name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
      uint32_t size = r.U32();
      // Deflate cannot expand more than about 1032:1.
      uint64_t bound = static_cast<uint64_t>(r.Remaining()) * 1032u + 64u;
      if (size > kPackedEntryCap || size > bound) throw EacSkinStreamError(kStreamReadErrorText);
      // Each entry is inflated where it stays (the text's bytes, or a new image item made in
      // its place in the list).
      if (SameText(name, "OPTIONS.DAT")) {
        std::vector<uint8_t>& data = conv.OptionsData.emplace();
        r.Skip(InflateEntry(inflater, r.Rest(), size, data));
      } else {
        TacImageItem& item = conv.Images.emplace_back();
        const size_t dot = name.rfind('.');
        item.IsBitmap = dot != std::string_view::npos && SameText(name.substr(dot), ".BMP");
        item.Name.assign(name);
        r.Skip(InflateEntry(inflater, r.Rest(), size, item.Data));
      }
    }
  } catch (...) {
    conv.Clear();
    throw;
  }
}

bool LoadPackedFile(const std::string& fileName, std::unique_ptr<TacSkinConvertor>& conv) {
  TacUnsetBytes bytes;  // read over whole: not zeroed first
  if (!ReadFileBytes(fileName, bytes)) return false;
  if (!conv) conv = std::make_unique<TacSkinConvertor>();
  try {
    UnpackSkin(bytes, *conv);
  } catch (const EacSkinError& e) {
    if (std::string_view(e.what()) == kNotPackedSkinText) conv.reset();
    throw;
  }
  return true;
}

std::vector<uint8_t> WritePackedSkin(const std::vector<TacPackEntry>& entries) {
  std::vector<uint8_t> out(kPackedSkinMagic, kPackedSkinMagic + 4);
  AppendLE32(out, static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) {
    AppendLE32(out, static_cast<uint32_t>(e.Name.size()));
    out.insert(out.end(), e.Name.begin(), e.Name.end());
    AppendLE32(out, static_cast<uint32_t>(e.Data.size()));
    uLongf len = compressBound(static_cast<uLong>(e.Data.size()));
    std::vector<uint8_t> packed(len);
    int rc = compress2(packed.data(), &len, e.Data.data(), static_cast<uLong>(e.Data.size()), 9);
    if (rc != Z_OK) throw EZDecompressionError(zError(rc), rc);
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(len));
  }
  return out;
}

}  // namespace qv::skin