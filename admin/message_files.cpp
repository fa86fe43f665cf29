#include "message_files.h"

#include <windows.h>

#include <algorithm>

#include "message_header.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/file_utils.h"
#include "rtl/sysutils.h"
#include "share_access.h"

namespace admin {

namespace {

// About a second of retries in short steps: long enough for a client that reads the file
// at that moment, short enough for the administrator waiting on "Senden".
constexpr int kAttempts = 20;
constexpr DWORD kRetryPauseMs = 50;

bool Transient(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// What an attempt on a file asks for: another one after a pause, or none.
enum class TAttempt { Done, Again };

// Runs Attempt, and again after a pause of kRetryPauseMs while it asks for it, kAttempts
// times at most; what the last attempt left is the result.
template <class F>
void WithRetries(F&& attempt) {
  for (int n = 1; attempt() == TAttempt::Again && n < kAttempts; ++n) ShareAccess().Pause(kRetryPauseMs);
}

// How reading a file that is there went.
enum class TReadOutcome { Read, NotOpened, NotRead, Directory };

// The file's first Limit bytes (and whether there were more), tried again for about a
// second while another program holds it. A missing file reads as empty.
TReadOutcome ReadExisting(const std::string& name, std::string& bytes, size_t limit, bool& cut, bool& exists) {
  bytes.clear();
  cut = false;
  exists = false;
  TReadOutcome outcome = TReadOutcome::NotOpened;
  WithRetries([&] {
    HANDLE f = ShareAccess().OpenFile(name, GENERIC_READ, OPEN_EXISTING);
    if (f == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) {
        outcome = TReadOutcome::Read;
        return TAttempt::Done;
      }
      if (qv::DirectoryExists(name)) {
        outcome = TReadOutcome::Directory;
        return TAttempt::Done;
      }
      outcome = TReadOutcome::NotOpened;
      return Transient(error) ? TAttempt::Again : TAttempt::Done;
    }
    std::string read;
    bool ok = qv::ReadHandleBytes(f, read, limit + 1, 65536);
    CloseHandle(f);
    if (!ok) {
      outcome = TReadOutcome::NotRead;
      return TAttempt::Again;
    }
    exists = true;
    cut = read.size() > limit;
    if (cut) read.resize(limit);
    bytes = std::move(read);
    outcome = TReadOutcome::Read;
    return TAttempt::Done;
  });
  return outcome;
}

// Writes Bytes as the whole content of an open file.
bool WriteHandle(HANDLE f, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1u << 20)), written = 0;
    if (!WriteFile(f, bytes.data() + at, chunk, &written, nullptr) || written == 0) return false;
    at += written;
  }
  return SetEndOfFile(f) != FALSE;
}

// The local temporary folder as the system names it (from TMP, TEMP, ...), with its final
// backslash.
std::string TempFolder() {
  std::string folder(MAX_PATH + 1, '\0');
  DWORD n = GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
  if (n > folder.size()) {
    folder.assign(n, '\0');
    n = GetTempPathA(n, folder.data());
  }
  folder.resize(n < folder.size() ? n : 0);
  return folder;
}

// The header as the profile functions leave it after writing the keys into the present
// text: done on a scratch copy in the local temporary folder Folder, so the share sees one
// write. False when the folder cannot be used.
bool ComposeHeader(const std::string& folder, const std::string& present,
                   const std::vector<std::pair<std::string, std::string>>& keys, std::string& header) {
  header.clear();
  char scratch[MAX_PATH + 16] = {0};
  if (folder.empty() || folder.size() > MAX_PATH || !GetTempFileNameA(folder.c_str(), "QVH", 0, scratch)) return false;
  bool ok = false;
  HANDLE f = CreateFileA(scratch, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    ok = WriteHandle(f, present);
    ok = CloseHandle(f) && ok;
  }
  for (const auto& [key, value] : keys)
    ok = ok && WritePrivateProfileStringA(quorvel::kHeaderSection, key.c_str(), value.c_str(), scratch);
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, scratch);
  if (ok) {
    f = CreateFileA(scratch, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ok = f != INVALID_HANDLE_VALUE && qv::ReadHandleBytes(f, header);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  }
  DeleteFileA(scratch);
  return ok;
}

// One send's way of putting files into the folder.
class TFolderWriter {
 public:
  // Puts Bytes into place as the file Target; false when neither way worked. Changed tells
  // whether the target may have been touched.
  bool Put(const std::string& target, const std::string& bytes, bool& changed) {
    changed = false;
    if (qv::DirectoryExists(target)) return false;  // in the way for good
    if (!inPlace_) {
      const std::string temp = target + kTempSuffix;
      HANDLE f = ShareAccess().OpenFile(temp, GENERIC_WRITE, CREATE_ALWAYS);
      if (f == INVALID_HANDLE_VALUE) {
        // No right to create files here: in place from now on.
        inPlace_ = true;
      } else {
        bool written = WriteHandle(f, bytes);
        written = CloseHandle(f) && written;
        if (written && Move(temp, target)) {
          changed = true;
          return true;
        }
        ShareAccess().DeleteFile(temp);
        if (moveRefused_) inPlace_ = true;
      }
    }
    return WriteInPlace(target, bytes, changed);
  }

 private:
  bool Move(const std::string& temp, const std::string& target) {
    // A target that another program holds open for a moment is tried again.
    bool moved = false;
    DWORD error = 0;
    WithRetries([&] {
      moved = ShareAccess().ReplaceFile(temp, target) != FALSE;
      if (moved) return TAttempt::Done;
      error = GetLastError();
      return Transient(error) ? TAttempt::Again : TAttempt::Done;
    });
    if (!moved) moveRefused_ = error == ERROR_ACCESS_DENIED;
    return moved;
  }

  static bool WriteInPlace(const std::string& target, const std::string& bytes, bool& changed) {
    // Only a file held open is tried again: a refusal stays one.
    HANDLE f = INVALID_HANDLE_VALUE;
    WithRetries([&] {
      f = ShareAccess().OpenFile(target, GENERIC_WRITE, OPEN_ALWAYS);
      if (f != INVALID_HANDLE_VALUE) return TAttempt::Done;
      const DWORD error = GetLastError();
      return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? TAttempt::Again : TAttempt::Done;
    });
    if (f == INVALID_HANDLE_VALUE) return false;
    changed = true;
    bool ok = WriteHandle(f, bytes);
    return CloseHandle(f) && ok;
  }

  bool inPlace_ = false;
  bool moveRefused_ = false;
};

}  // namespace

void WriteMessageFiles(const std::string& Folder, const std::vector<std::pair<std::string, std::string>>& Keys,
                       const std::string& Text) {
  const std::string headerName = quorvel::MessageHeaderPath(Folder);
  const std::string textName = quorvel::MessageTextPath(Folder);
  const auto headerError = [&] { return qv::EIniFileException(qv::Format(qv::SIniFileWriteError, {headerName})); };
  const auto textError = [&] { return qv::EFCreateError(qv::Format(qv::SFCreateError, {textName})); };

  // The new header, from the present one's first MiB (what a client reads of it), cut after
  // its last complete line.
  std::string present, header;
  bool cut = false, exists = false;
  if (ReadExisting(headerName, present, quorvel::kMaxHeaderBytes, cut, exists) != TReadOutcome::Read)
    throw headerError();
  // What to put back should the header be left half written (all of it when it was read whole).
  const std::string presentRead = present;
  const bool presentWhole = !cut;
  // The new header must fit into what a client reads: the copy is cut shorter until it does.
  const std::string tempFolder = TempFolder();
  size_t limit = present.size();
  for (int round = 0;; ++round) {
    if (cut || limit < present.size()) {
      size_t lineEnd = present.find_last_of("\r\n", limit == 0 ? 0 : limit - 1);
      present.resize(lineEnd == std::string::npos || limit == 0 ? 0 : lineEnd + 1);
    }
    if (!ComposeHeader(tempFolder, present, Keys, header))
      throw qv::EFCreateError(qv::Format(STempFolderError, {qv::ExcludeTrailingPathDelimiter(tempFolder)}));
    if (header.size() <= quorvel::kMaxHeaderBytes || present.empty()) break;
    const size_t excess = header.size() - quorvel::kMaxHeaderBytes;
    limit = round < 3 && excess < present.size() ? present.size() - excess : 0;
  }

  // The previous text, to be put back should the header fail; a text that cannot be kept
  // is not replaced, and the box says why.
  std::string previous;
  bool hadText = false;
  switch (ReadExisting(textName, previous, kMaxPreviousTextBytes, cut, hadText)) {
    case TReadOutcome::Read:
      if (cut) throw qv::EFCreateError(qv::Format(SPreviousTextTooLarge, {textName}));
      break;
    case TReadOutcome::NotOpened:
      throw qv::EFOpenError(qv::Format(qv::SFOpenError, {textName}));
    case TReadOutcome::NotRead:
      throw qv::EReadError(qv::Format(SFileReadError, {textName}));
    case TReadOutcome::Directory:
      throw textError();
  }

  TFolderWriter writer;
  // The previous text back in place, or the new one removed when there was none.
  const auto restoreText = [&] {
    bool ignored = false;
    if (hadText)
      writer.Put(textName, previous, ignored);
    else
      ShareAccess().DeleteFile(textName);
  };
  bool changed = false;
  if (!writer.Put(textName, Text, changed)) {
    if (changed) restoreText();
    throw textError();
  }
  if (!writer.Put(headerName, header, changed)) {
    // A header written in place and broken off is put back as it was read.
    if (changed && exists && presentWhole) {
      bool ignored = false;
      writer.Put(headerName, presentRead, ignored);
    } else if (changed && !exists) {
      ShareAccess().DeleteFile(headerName);
    }
    restoreText();
    throw headerError();
  }
}

}  // namespace admin
