// Little-endian numbers in bytes, and byte cursors over memory or a stream for the stored
// formats of the skin engine and the decorative set: reading checks every length against
// what is left and raises the reader's error (EReadError "Stream-Read-Fehler" unless the
// format names its own). No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

// Little-endian numbers at p (which holds at least their size).
inline uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void StoreLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Appends v's four bytes.
inline void AppendLE32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  StoreLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

// Raises EReadError with the class library's stream read text.
[[noreturn]] void RaiseReadError();
// Raises EReadError "Ungültiges Stream-Format" for a value out of its range.
[[noreturn]] void RaiseFormatError();
// What a reader does when it is asked for more than there is: raises, never returns.
using TReadFailure = void (*)();

// Where a reader gets its bytes from when they are not all in memory (a stream): the
// reader pulls them in pieces as it goes, so it never holds more than it has read ahead.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The bytes the source still holds.
  virtual uint64_t Available() = 0;
  // Reads up to n bytes; the number read.
  virtual size_t ReadSome(void* dest, size_t n) = 0;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data, TReadFailure Fail = &RaiseReadError) : data_(data), fail_(Fail) {}
  // Reads from a source, at most ReadAhead bytes beyond what it has handed out.
  explicit ByteReader(ByteSource& source, size_t ReadAhead = 64 * 1024)
      : source_(&source), readAhead_(ReadAhead), fail_(&RaiseReadError) {}
  // The bytes handed out so far.
  size_t Position() const { return pos_; }
  size_t Remaining() const;
  void Seek(size_t pos);  // memory only; EReadError beyond the end
  void Read(void* dest, size_t n);
  // The next n bytes; valid until the next call on the reader.
  std::span<const uint8_t> Take(size_t n);
  // The bytes not yet handed out (memory only; empty on a source).
  std::span<const uint8_t> Rest() const { return source_ ? std::span<const uint8_t>() : data_.subspan(pos_); }
  // Passes over n bytes.
  void Skip(size_t n);
  uint8_t U8();
  int32_t I32();
  uint32_t U32() { return static_cast<uint32_t>(I32()); }
  // A length byte and that many bytes.
  std::string ShortString();

 private:
  void Fill();  // refills the read-ahead buffer of a source
  [[noreturn]] void Fail() const;
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  ByteSource* source_ = nullptr;
  size_t readAhead_ = 0;
  std::vector<uint8_t> buffer_;  // read ahead from the source
  size_t bufferPos_ = 0;
  std::vector<uint8_t> taken_;  // what Take handed out when it was not in the buffer
  TReadFailure fail_;
};

class ByteWriter {
 public:
  std::vector<uint8_t>& Bytes() { return out_; }
  const std::vector<uint8_t>& Bytes() const { return out_; }
  size_t Position() const { return out_.size(); }
  void Write(const void* src, size_t n);
  void U8(uint8_t v) { out_.push_back(v); }
  void I32(int32_t v);
  void PatchI32(size_t at, int32_t v);
  // Cut to 255 bytes.
  void ShortString(const std::string& s);

 private:
  std::vector<uint8_t> out_;
};

}  // namespace qv
