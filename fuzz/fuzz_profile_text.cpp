// Fuzz target: the profile-text look-up that the client runs on every poll over a header
// anyone with write access to the share can write. Each input is looked up as it is, and
// grown to a MiB (as much of a header as a client reads) by repeating its lines after the
// first: a look-up whose time grows faster than the text runs into the fuzzer's timeout
// there (scripts/fuzz.sh gives this target a short one). A value found is at most 2047
// characters of one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/profile_text.h"

namespace {

constexpr size_t kHeaderBytes = 1 << 20;
const char* const kKeys[] = {"TIME", "SENDER", "DATETIME", "SELECTION", "RECEIVE_ALL", "RECEIVE_MACHINE",
                             "RECEIVE_USER"};

void Check(std::string_view text, const char* key) {
  static const std::string kDefault = "\x01" "default";
  const std::string v = qv::ProfileTextValue(text, "SET", key, kDefault);
  if (v == kDefault) return;
  if (v.size() > 2047 || v.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : kKeys) Check(text, key);
  if (size == 0) return 0;

  // The first line once, then the rest (or, without a rest, the whole input) over and over.
  const size_t lf = text.find('\n');
  std::string_view head = lf == std::string_view::npos ? std::string_view() : text.substr(0, lf + 1);
  std::string_view body = text.substr(head.size());
  if (body.empty()) {
    body = text;
    head = std::string_view();
  }
  std::string big;
  big.reserve(kHeaderBytes + body.size());
  big.append(head);
  while (big.size() < kHeaderBytes) big.append(body);
  big.resize(kHeaderBytes);
  Check(big, kKeys[size % 7]);
  return 0;
}
