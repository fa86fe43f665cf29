// Little-endian byte cursors over memory or a stream, for the stored formats of the skin
// engine and the decorative set: reading checks every length against what is left and
// raises EReadError "Stream-Read-Fehler".
// No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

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
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  // Reads from a source, at most ReadAhead bytes beyond what it has handed out.
  explicit ByteReader(ByteSource& source, size_t ReadAhead = 64 * 1024) : source_(&source), readAhead_(ReadAhead) {}
  // The bytes handed out so far.
  size_t Position() const { return pos_; }
  size_t Remaining() const;
  void Seek(size_t pos);  // memory only; EReadError beyond the end
  void Read(void* dest, size_t n);
  // The next n bytes; valid until the next call on the reader.
  std::span<const uint8_t> Take(size_t n);
  // Passes over n bytes.
  void Skip(size_t n);
  uint8_t U8();
  int32_t I32();
  uint32_t U32() { return static_cast<uint32_t>(I32()); }
  // A length byte and that many bytes.
  std::string ShortString();

 private:
  void Fill();  // refills the read-ahead buffer of a source
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  ByteSource* source_ = nullptr;
  size_t readAhead_ = 0;
  std::vector<uint8_t> buffer_;  // read ahead from the source
  size_t bufferPos_ = 0;
  std::vector<uint8_t> taken_;  // what Take handed out when it was not in the buffer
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

// Raises EReadError with the class library's stream read text.
[[noreturn]] void RaiseReadError();
// Raises EReadError "Ungültiges Stream-Format" for a value out of its range.
[[noreturn]] void RaiseFormatError();

}  // namespace qv
