/*
 * Moves stored bytes through cursors. A reader works on a memory span or, when source_ is set,
 * pulls from a source through a read-ahead buffer; pos_ counts the bytes handed out, not those
 * pulled. Lengths are checked before copying, and failures end in an exception.
 */
#include "rtl/byte_io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv {

void RaiseReadError() { throw EReadError(SReadError); }
void RaiseFormatError() { throw EReadError(SInvalidImage); }

void ByteReader::Fail() const {
  fail_();
  RaiseReadError();  // a failure handler that returned
}

size_t ByteReader::Remaining() const {
  if (!source_) return data_.size() - pos_;
  const uint64_t left = (buffer_.size() - bufferPos_) + source_->Available();
  // Where size_t has 32 bits, a large source is reported as SIZE_MAX instead of wrapping to a
  // small number.
  return left > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(left);
}

void ByteReader::Seek(size_t pos) {
  if (source_ || pos > data_.size()) Fail();
  pos_ = pos;
}

// Overwrites the buffer, so it may run only when all of it has been handed out.
void ByteReader::Fill() {
  buffer_.resize(readAhead_);
  const size_t got = source_->ReadSome(buffer_.data(), buffer_.size());
  buffer_.resize(got);
  bufferPos_ = 0;
  // The source delivered less than Available promised; going on would loop forever in Read.
  if (got == 0) Fail();
}

void ByteReader::Read(void* dest, size_t n) {
  // What is already read ahead needs no question to the source.
  if (source_ && n <= buffer_.size() - bufferPos_) {
    // memcpy must not get a null pointer even for zero bytes, and an empty buffer may have one.
    if (n) std::memcpy(dest, buffer_.data() + bufferPos_, n);
    bufferPos_ += n;
    pos_ += n;
    return;
  }
  if (n > Remaining()) Fail();
  if (!source_) {
    if (n) std::memcpy(dest, data_.data() + pos_, n);
    pos_ += n;
    return;
  }
  auto* out = static_cast<uint8_t*>(dest);
  size_t left = n;
  while (left > 0) {
    if (bufferPos_ == buffer_.size()) {
      // A large piece goes straight into its place; small ones through the buffer.
      if (left >= readAhead_) {
        const size_t got = source_->ReadSome(out, left);
        if (got == 0) Fail();
        out += got;
        left -= got;
        pos_ += got;
        continue;
      }
      Fill();
    }
    const size_t k = std::min(left, buffer_.size() - bufferPos_);
    std::memcpy(out, buffer_.data() + bufferPos_, k);
    bufferPos_ += k;
    out += k;
    left -= k;
    pos_ += k;
  }
}

std::span<const uint8_t> ByteReader::Take(size_t n) {
  if (source_ && n <= buffer_.size() - bufferPos_) {
    std::span<const uint8_t> s(buffer_.data() + bufferPos_, n);
    bufferPos_ += n;
    pos_ += n;
    return s;
  }
  // Checked before taken_ grows, so a damaged length fails here instead of asking for a huge
  // block.
  if (n > Remaining()) Fail();
  if (!source_) {
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  // The piece reaches past the buffered bytes, so it is put together in taken_, which the next
  // such call overwrites.
  taken_.resize(n);
  Read(taken_.data(), n);
  return std::span<const uint8_t>(taken_.data(), n);
}

void ByteReader::Skip(size_t n) {
  if (n > Remaining()) Fail();
  if (!source_) {
    pos_ += n;
    return;
  }
  // A source cannot jump, so the bytes are read and dropped: 10000 go as 4096, 4096 and 1808.
  uint8_t scratch[4096];
  while (n > 0) {
    const size_t k = std::min(n, sizeof scratch);
    Read(scratch, k);
    n -= k;
  }
}

uint8_t ByteReader::U8() {
  if (!source_) {
    if (Remaining() < 1) Fail();
    return data_[pos_++];
  }
  uint8_t v = 0;
  Read(&v, 1);
  return v;
}

int32_t ByteReader::I32() {
  uint8_t b[4];
  Read(b, 4);
  return static_cast<int32_t>(LoadLE32(b));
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

void ByteWriter::I32(int32_t v) { AppendLE32(out_, static_cast<uint32_t>(v)); }

void ByteWriter::PatchI32(size_t at, int32_t v) {
  // The first test keeps the subtraction from wrapping. With 10 bytes written, 6 is the last
  // position accepted.
  if (at > out_.size() || out_.size() - at < 4) throw std::out_of_range("ByteWriter::PatchI32");
  StoreLE32(out_.data() + at, static_cast<uint32_t>(v));
}

void ByteWriter::ShortString(const std::string& s) {
  // The length must fit its one byte: a text of 300 bytes is stored as 255 and its first 255
  // bytes.
  const size_t n = s.size() > 255 ? 255 : s.size();
  U8(static_cast<uint8_t>(n));
  Write(s.data(), n);
}

}  // namespace qv
