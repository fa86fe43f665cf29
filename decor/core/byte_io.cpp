/*
 * Moves little-endian values between memory and typed variables. The reader advances a position
 * through a span it does not own, and each length is compared with Remaining() before data is
 * touched. The writer grows its own vector; PatchI32 goes back to fill in a value that was unknown
 * when its place was reserved.
 */
#include "byte_io.h"

#include <cstring>

#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::decor {

void RaiseReadError() { throw EReadError(SReadError); }
void RaiseFormatError() { throw EReadError(SInvalidImage); }

void ByteReader::Seek(size_t pos) {
  if (pos > data_.size()) RaiseReadError();
  pos_ = pos;
}

void ByteReader::Read(void* dest, size_t n) {
  if (n > Remaining()) RaiseReadError();
  // An empty span may have a null pointer, which memcpy must not get even for zero bytes.
  if (n) std::memcpy(dest, data_.data() + pos_, n);
  pos_ += n;
}

std::span<const uint8_t> ByteReader::Take(size_t n) {
  if (n > Remaining()) RaiseReadError();
  // The result points into the reader's data and is valid only as long as that memory.
  auto s = data_.subspan(pos_, n);
  pos_ += n;
  return s;
}

uint8_t ByteReader::U8() {
  if (Remaining() < 1) RaiseReadError();
  return data_[pos_++];
}

int32_t ByteReader::I32() {
  uint8_t b[4];
  Read(b, 4);
  // Assembled unsigned, independent of the host's byte order: 01 02 00 00 gives 513.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

std::string ByteReader::ShortString() {
  const uint8_t n = U8();
  auto s = Take(n);
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

void ByteWriter::Write(const void* src, size_t n) {
  const auto* p = static_cast<const uint8_t*>(src);
  out_.insert(out_.end(), p, p + n);
}

void ByteWriter::I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                        static_cast<uint8_t>(u >> 24)};
  Write(b, 4);
}

void ByteWriter::PatchI32(size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  // at() throws std::out_of_range unless all four bytes were written before.
  for (int i = 0; i < 4; ++i) out_.at(at + i) = static_cast<uint8_t>(u >> (8 * i));
}

void ByteWriter::ShortString(const std::string& s) {
  const size_t n = s.size() > 255 ? 255 : s.size();
  U8(static_cast<uint8_t>(n));
  Write(s.data(), n);
}

}  // namespace qv::decor
