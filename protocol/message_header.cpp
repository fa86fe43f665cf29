// The message header "QUORVEL.INI" as the client reads it (declared in message_header.h).
#include "message_header.h"

#include <windows.h>

#include "rtl/profile_text.h"
#include "rtl/sysutils.h"

namespace quorvel {

TMessageHeader MessageHeaderFromBytes(const std::string& Bytes) {
  TMessageHeader h;
  if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    h.Text = qv::WideToAnsi(qv::Utf8ToWide(Bytes.substr(3)));
  } else if (Bytes.size() >= 2 && (Bytes.compare(0, 2, "\xFF\xFE") == 0 || Bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    const bool big = Bytes[0] == '\xFE';
    std::wstring w;
    for (size_t i = 2; i + 1 < Bytes.size(); i += 2) {
      unsigned lo = static_cast<unsigned char>(Bytes[i]), hi = static_cast<unsigned char>(Bytes[i + 1]);
      w.push_back(static_cast<wchar_t>(big ? (lo << 8 | hi) : (hi << 8 | lo)));
    }
    h.Text = qv::WideToAnsi(w);
  } else {
    h.Text = Bytes;
  }
  return h;
}

std::unique_ptr<TMessageHeader> ReadMessageHeader(const std::string& FileName) {
  // The file's bytes in one read, shared with every kind of access so that the admin's
  // replacement is never the one kept waiting longer than this read.
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return nullptr;
  std::string bytes;
  bool ok = qv::ReadHandleBytes(f, bytes, kMaxHeaderBytes, 16384);
  CloseHandle(f);
  if (!ok) return nullptr;
  return std::make_unique<TMessageHeader>(MessageHeaderFromBytes(bytes));
}

std::string MessageHeaderValue(const TMessageHeader& Header, const std::string& Key, const std::string& Default) {
  return qv::ProfileTextValue(Header.Text, kHeaderSection, Key, Default);
}

}  // namespace quorvel
