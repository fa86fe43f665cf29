#include "message_header.h"

#include <windows.h>

#include "rtl/sysutils.h"

namespace quorvel {

namespace {

// The characters the profile functions drop around lines, names and values.
bool ProfileSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

bool SameName(const char* p, size_t n, const std::string& name) {
  if (n != name.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = p[i], b = name[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// A name or value ends at its first zero byte, as the profile functions keep it.
size_t UpToZero(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] == '\0') return i;
  return n;
}

std::string WideToAnsi(const std::wstring& w) {
  if (w.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace

TMessageHeader MessageHeaderFromBytes(const std::string& Bytes) {
  TMessageHeader h;
  if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    const std::string body = Bytes.substr(3);
    int n = MultiByteToWideChar(CP_UTF8, 0, body.data(), static_cast<int>(body.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, body.data(), static_cast<int>(body.size()), &w[0], n);
    h.Text = WideToAnsi(w);
  } else if (Bytes.size() >= 2 && (Bytes.compare(0, 2, "\xFF\xFE") == 0 || Bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    const bool big = Bytes[0] == '\xFE';
    std::wstring w;
    for (size_t i = 2; i + 1 < Bytes.size(); i += 2) {
      unsigned lo = static_cast<unsigned char>(Bytes[i]), hi = static_cast<unsigned char>(Bytes[i + 1]);
      w.push_back(static_cast<wchar_t>(big ? (lo << 8 | hi) : (hi << 8 | lo)));
    }
    h.Text = WideToAnsi(w);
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
  if (bytes.size() > kMaxHeaderBytes) bytes.resize(kMaxHeaderBytes);
  return std::make_unique<TMessageHeader>(MessageHeaderFromBytes(bytes));
}

std::string MessageHeaderValue(const TMessageHeader& Header, const std::string& Key, const std::string& Default) {
  const std::string& t = Header.Text;
  const char* s = t.data();
  const size_t size = t.size();
  bool inSection = false;
  size_t pos = 0;
  while (pos < size) {
    size_t start = pos;
    size_t end = t.find_first_of("\r\n", pos);
    end = end == std::string::npos ? size : end + 1;
    pos = end;
    while (start < end && ProfileSpace(s[start])) ++start;
    while (end > start && ProfileSpace(s[end - 1])) --end;
    if (start >= end) continue;

    if (s[start] == '[') {
      size_t close = t.rfind(']', end - 1);
      if (close != std::string::npos && close > start) {
        // Only the first section of the name is looked in.
        if (inSection) return Default;
        size_t b = start + 1, e = close;
        while (b < e && ProfileSpace(s[b])) ++b;
        while (e > b && ProfileSpace(s[e - 1])) --e;
        inSection = SameName(s + b, UpToZero(s + b, e - b), "SET");
        continue;
      }
      // "[" without "]" is read as a key line.
    }
    if (!inSection) continue;

    size_t equals = t.find('=', start);
    const bool hasValue = equals != std::string::npos && equals < end;
    size_t nameEnd = hasValue ? equals : end;
    while (nameEnd > start && ProfileSpace(s[nameEnd - 1])) --nameEnd;
    if (!SameName(s + start, UpToZero(s + start, nameEnd - start), Key)) continue;
    if (!hasValue) return Default;

    size_t vb = equals + 1;
    while (vb < end && ProfileSpace(s[vb])) ++vb;
    std::string v(s + vb, UpToZero(s + vb, end - vb));
    // One pair of enclosing quotes goes, with the buffer's 2047 characters as the
    // profile functions count them: the closing quote is dropped only when the rest fits.
    constexpr size_t kBuffer = 2048;
    bool quoted = v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0];
    if (quoted) v.erase(0, 1);
    const size_t rest = v.size();
    if (v.size() > kBuffer - 1) v.resize(kBuffer - 1);
    if (quoted && kBuffer >= rest && !v.empty()) v.pop_back();
    return v;
  }
  return Default;
}

}  // namespace quorvel
