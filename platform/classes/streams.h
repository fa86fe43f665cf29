// Byte streams of the class library: the abstract TStream and its file, handle, memory,
// string and resource kinds. Positions and sizes are 64-bit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "classes/object.h"

namespace qv {

// Seek origins.
enum : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// File open modes: one access mode combined with one share mode (or fmCreate).
enum : uint32_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,  // create or truncate, opened for reading and writing
};

class TStream : public TObject {
  QV_CLASS(TStream)
 public:
  // Transfer up to count bytes; the result is the number actually moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position; the result is the new position from the start.
  virtual int64_t Seek(int64_t offset, int origin) = 0;

  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  // Exactly count bytes, or EReadError / EWriteError.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source's current position; count 0 copies the whole source
  // from its start. The result is the number of bytes copied.
  int64_t CopyFrom(TStream* source, int64_t count);
};

// A stream over a system file handle that it does not own.
class THandleStream : public TStream {
  QV_CLASS(THandleStream)
 public:
  explicit THandleStream(void* handle) : handle_(handle) {}
  void* Handle() const { return handle_; }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  void SetSize(int64_t newSize) override;

 protected:
  void* handle_;
};

// A stream over a named file; it owns and closes the handle. Open failures raise
// EFOpenError, create failures EFCreateError, with the file name.
class TFileStream : public THandleStream {
  QV_CLASS(TFileStream)
 public:
  TFileStream(const std::string& fileName, uint32_t mode);
  ~TFileStream() override;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// A stream over a block of memory it does not manage itself (base of the memory and
// resource streams).
class TCustomMemoryStream : public TStream {
  QV_CLASS(TCustomMemoryStream)
 public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  int64_t Size() override { return size_; }
  const void* Memory() const { return memory_; }
  void SaveToStream(TStream* stream);
  void SaveToFile(const std::string& fileName);

 protected:
  void SetPointer(const void* memory, int64_t size);
  const uint8_t* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

// A growable stream in memory.
class TMemoryStream : public TCustomMemoryStream {
  QV_CLASS(TMemoryStream)
 public:
  int64_t Write(const void* buffer, int64_t count) override;
  void SetSize(int64_t newSize) override;
  using TCustomMemoryStream::Memory;
  void* Memory() { return data_.data(); }
  void Clear();
  void LoadFromStream(TStream* stream);
  void LoadFromFile(const std::string& fileName);

 private:
  std::vector<uint8_t> data_;
};

// A stream whose bytes are a string.
class TStringStream : public TStream {
  QV_CLASS(TStringStream)
 public:
  explicit TStringStream(std::string data = std::string()) : data_(std::move(data)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;
  void SetSize(int64_t newSize) override;
  const std::string& DataString() const { return data_; }
  std::string ReadString(int64_t count);
  void WriteString(const std::string& s) { WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }

 private:
  std::string data_;
  int64_t position_ = 0;
};

// Read-only access to an RCDATA resource of a module. A missing resource raises
// EResNotFound; writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
  QV_CLASS(TResourceStream)
 public:
  TResourceStream(void* module, const std::string& name);
  TResourceStream(void* module, int id);  // a numbered resource
  int64_t Write(const void* buffer, int64_t count) override;

 private:
  void Initialize(void* module, const char* name, const std::string& displayName);
};

}  // namespace qv
