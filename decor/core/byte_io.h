// Little-endian byte cursors over memory for the decorative set's stored formats: reading
// checks every length against what is left and raises EReadError "Stream-Read-Fehler".
// No windows.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv::decor {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  void Seek(size_t pos);  // EReadError beyond the end
  void Read(void* dest, size_t n);
  std::span<const uint8_t> Take(size_t n);  // the next n bytes, without copying
  uint8_t U8();
  int32_t I32();
  uint32_t U32() { return static_cast<uint32_t>(I32()); }
  // A length byte and that many bytes.
  std::string ShortString();

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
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

}  // namespace qv::decor
