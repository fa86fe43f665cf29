#include "message_header.h"

#include <windows.h>

#include "rtl/sysutils.h"

namespace quorvel {

std::unique_ptr<qv::TMemIniFile> ReadMessageHeader(const std::string& FileName) {
  // The file's bytes in one read, shared with every kind of access so that the admin's
  // replacement is never the one kept waiting longer than this read.
  HANDLE f = CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return nullptr;
  std::string bytes;
  bool ok = qv::ReadHandleBytes(f, bytes, kMaxHeaderBytes, 16384);
  CloseHandle(f);
  if (!ok) return nullptr;
  qv::TStringList lines;
  lines.SetText(bytes);
  auto ini = std::make_unique<qv::TMemIniFile>(std::string());
  ini->SetStrings(&lines);
  return ini;
}

std::string MessageHeaderValue(qv::TMemIniFile& Header, const std::string& Key, const std::string& Default) {
  // As the profile functions read a value: section and key without regard to case, blanks
  // around the value dropped, one pair of enclosing quotes removed, at most 2047 characters.
  if (!Header.ValueExists("SET", Key)) return Default;
  std::string v = Header.ReadString("SET", Key, Default);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t b = 0, e = v.size();
  while (b < e && blank(v[b])) ++b;
  while (e > b && blank(v[e - 1])) --e;
  v = v.substr(b, e - b);
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  if (v.size() > 2047) v.resize(2047);
  return v;
}

}  // namespace quorvel
