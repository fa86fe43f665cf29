// Streams: the shared TStream operations and the handle, file, memory, string and resource
// streams.
#include "classes/streams.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "rtl/sysutils.h"

namespace qv {

// Class information without published properties. (THandleStream's handle constructor
// would take a component pointer, so the component helpers do not fit here.)
#define QV_STREAM_CLASS(Cls, ParentName)                  \
  const TClassInfo& Cls::StaticClass() {                   \
    static const TClassInfo ci = [] {                      \
      TClassInfo c;                                        \
      c.Name = #Cls;                                       \
      c.Parent = &ParentName::StaticClass();               \
      return c;                                            \
    }();                                                   \
    return ci;                                             \
  }

// The static info is created on the first StaticClass call and fetches its parent's in turn, so
// the order of these lines does not matter. Create stays null, which means these classes cannot be
// constructed through the class information.
QV_STREAM_CLASS(TStream, TObject)
QV_STREAM_CLASS(THandleStream, TStream)
QV_STREAM_CLASS(TFileStream, THandleStream)
QV_STREAM_CLASS(TCustomMemoryStream, TStream)
QV_STREAM_CLASS(TMemoryStream, TCustomMemoryStream)
QV_STREAM_CLASS(TStringStream, TStream)
QV_STREAM_CLASS(TResourceStream, TCustomMemoryStream)
#undef QV_STREAM_CLASS

// ---------------------------------------------------------------------------------------
// TStream

int64_t TStream::Size() {
  // The size is found by seeking to the end, so the old position is noted first and restored
  // afterwards.
  const int64_t pos = Seek(0, soFromCurrent);
  const int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

// A resize is ignored unless a derived stream overrides this.
void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A short transfer raises although the bytes obtained so far have already moved the stream
  // position. A count of 0 succeeds without calling Read.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
  // A count of 0 means the whole source from its start; any other count copies from the source's
  // current position. The target is written at its own current position in both cases.
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  const int64_t result = count;
  constexpr int64_t kChunk = 0xF000;
  // The buffer is no larger than needed and holds at least one byte, even for an empty source.
  // Copying 100000 bytes uses one chunk of 61440 and one of 38560.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min(count, kChunk) > 0 ? std::min(count, kChunk) : 1));
  while (count > 0) {
    const int64_t n = std::min(count, kChunk);
    // If the source ends early this raises, and the chunks already written remain in the target.
    source->ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// THandleStream, TFileStream

int64_t THandleStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t total = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // ReadFile takes a 32-bit length, so large requests are split into pieces of at most 1 GiB.
    const DWORD want = static_cast<DWORD>(std::min<int64_t>(count, 0x40000000));
    DWORD got = 0;
    // Returns -1 only if nothing was read before the failure; otherwise the caller gets the
    // partial count. ReadBuffer turns either into an exception.
    if (!ReadFile(static_cast<HANDLE>(handle_), p, want, &got, nullptr)) return total == 0 ? -1 : total;
    total += got;
    p += got;
    count -= got;
    // A piece shorter than requested means no more data for now, such as at the end of the file.
    if (got < want) break;
  }
  return total;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t total = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const DWORD want = static_cast<DWORD>(std::min<int64_t>(count, 0x40000000));
    DWORD put = 0;
    // Same convention as Read: -1 if the first piece fails, else the count written so far.
    if (!WriteFile(static_cast<HANDLE>(handle_), p, want, &put, nullptr)) return total == 0 ? -1 : total;
    total += put;
    p += put;
    count -= put;
    if (put < want) break;
  }
  return total;
}

int64_t THandleStream::Seek(int64_t offset, int origin) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = offset;
  // An unknown origin counts as the beginning here, whereas the memory and string streams leave
  // their position alone.
  const DWORD method = origin == soFromCurrent ? FILE_CURRENT : origin == soFromEnd ? FILE_END : FILE_BEGIN;
  if (!SetFilePointerEx(static_cast<HANDLE>(handle_), dist, &pos, method)) return -1;
  return pos.QuadPart;
}

void THandleStream::SetSize(int64_t newSize) {
  // SetEndOfFile cuts or extends the file at the current file pointer, so the seek must come
  // first. The position stays at the new end.
  Seek(newSize, soFromBeginning);
  if (!SetEndOfFile(static_cast<HANDLE>(handle_))) RaiseLastOSError();
}

TFileStream::TFileStream(const std::string& fileName, uint32_t mode)
    : THandleStream(INVALID_HANDLE_VALUE), fileName_(fileName) {
  static const DWORD kShare[5] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE};
  // Bits 4 to 7 of the mode select the sharing: 0x20 gives index 2, which lets others read.
  // Indexes 0, 1 and those above 4 share nothing.
  const uint32_t shareIndex = (mode & 0xF0) >> 4;
  const DWORD share = shareIndex < 5 ? kShare[shareIndex] : 0;
  HANDLE h;
  if ((mode & fmCreate) == fmCreate) {
    // CREATE_ALWAYS empties an existing file of that name.
    h = CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw EFCreateError(Format(SFCreateError, {fileName}));
  } else {
    static const DWORD kAccess[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    const uint32_t access = mode & 3;
    // The low two bits select read, write or both; the value 3 has no entry in the table and is
    // refused before it is used as an index.
    if (access > 2) throw EFOpenError(Format(SFOpenError, {fileName}));
    h = CreateFileA(fileName.c_str(), kAccess[access], share, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw EFOpenError(Format(SFOpenError, {fileName}));
  }
  handle_ = h;
}

TFileStream::~TFileStream() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(static_cast<HANDLE>(handle_));
}

// ---------------------------------------------------------------------------------------
// TCustomMemoryStream, TMemoryStream

void TCustomMemoryStream::SetPointer(const void* memory, int64_t size) {
  // Only the address is kept, so the memory must stay valid until the pointer is replaced. The
  // position is not touched.
  memory_ = static_cast<const uint8_t*>(memory);
  size_ = size;
}

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
  // Seek may leave the position outside the data, so both bounds are checked here. With 10 bytes
  // and position 8, a request for 5 returns 2.
  if (count <= 0 || position_ < 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, int origin) {
  // The result is not clamped: with 10 bytes, offset -4 from the end gives 6, and offset 3 gives
  // 13, from where a read returns nothing.
  switch (origin) {
    case soFromBeginning: position_ = offset; break;
    case soFromCurrent: position_ += offset; break;
    case soFromEnd: position_ = size_ + offset; break;
    default: break;
  }
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
  // Writes the whole content regardless of the position, which stays as it was.
  if (size_ > 0) stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0) return 0;
  const int64_t end = position_ + count;
  // Growing may move the storage, so it must happen before the target address is taken. With 4
  // bytes and position 6, writing 2 bytes makes the size 8 and leaves bytes 4 and 5 zero.
  if (end > size_) SetSize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  return count;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  // New bytes are zero, also the gap left by a write beyond the end.
  data_.resize(static_cast<size_t>(newSize));
  // The base class reads through its own pointer, which must be renewed after each resize because
  // the vector may have reallocated.
  SetPointer(data_.data(), newSize);
  if (position_ > newSize) position_ = newSize;
}

void TMemoryStream::Clear() {
  data_.clear();
  // clear alone keeps the capacity; this asks the vector to give the memory back.
  data_.shrink_to_fit();
  SetPointer(nullptr, 0);
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  // The source is read from its start wherever it stood, and is left at its end. The previous
  // content is replaced and this stream is rewound for reading.
  stream->SetPosition(0);
  const int64_t count = stream->Size();
  SetSize(count);
  if (count != 0) stream->ReadBuffer(data_.data(), count);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// ---------------------------------------------------------------------------------------
// TStringStream

int64_t TStringStream::Read(void* buffer, int64_t count) {
  const int64_t size = static_cast<int64_t>(data_.size());
  if (count <= 0 || position_ < 0 || position_ >= size) return 0;
  const int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TStringStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0) return 0;
  const size_t end = static_cast<size_t>(position_ + count);
  // The text grows only when the write passes its end; a gap left by an earlier seek is filled
  // with zero characters. Writes inside the text overwrite in place.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(&data_[static_cast<size_t>(position_)], buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int64_t TStringStream::Seek(int64_t offset, int origin) {
  switch (origin) {
    case soFromBeginning: position_ = offset; break;
    case soFromCurrent: position_ += offset; break;
    case soFromEnd: position_ = static_cast<int64_t>(data_.size()) + offset; break;
    default: break;
  }
  return position_;
}

void TStringStream::SetSize(int64_t newSize) {
  data_.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
  if (position_ > newSize) position_ = newSize;
}

std::string TStringStream::ReadString(int64_t count) {
  const int64_t size = static_cast<int64_t>(data_.size());
  if (count <= 0 || position_ < 0 || position_ >= size) return std::string();
  // Takes at most what is left after the position, so a large count returns the rest. The position
  // is shared with Read and Write.
  const int64_t n = std::min(count, size - position_);
  std::string r = data_.substr(static_cast<size_t>(position_), static_cast<size_t>(n));
  position_ += n;
  return r;
}

// ---------------------------------------------------------------------------------------
// TResourceStream

TResourceStream::TResourceStream(void* module, const std::string& name) {
  Initialize(module, name.c_str(), name);
}

TResourceStream::TResourceStream(void* module, int id) {
  // A numeric id is passed to Windows disguised as a pointer and must not be read as text, so the
  // error message gets its own name, such as "#101" for 101.
  Initialize(module, MAKEINTRESOURCEA(id), "#" + std::to_string(id));
}

void TResourceStream::Initialize(void* module, const char* name, const std::string& displayName) {
  HMODULE mod = static_cast<HMODULE>(module);
  HRSRC res = FindResourceA(mod, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL data = res ? LoadResource(mod, res) : nullptr;
  // A failure in any of the three steps leaves p null and ends in the same EResNotFound.
  const void* p = data ? LockResource(data) : nullptr;
  if (!p) throw EResNotFound(Format(SResNotFound, {displayName}));
  // The stream reads the module's resource memory directly without a copy, so the module must stay
  // loaded while the stream is in use.
  SetPointer(p, SizeofResource(mod, res));
}

int64_t TResourceStream::Write(const void*, int64_t) {
  // Raises for any count, even 0, since the data belongs to the module's resources.
  throw EStreamError(SCantWriteResourceStream);
}

}  // namespace qv
