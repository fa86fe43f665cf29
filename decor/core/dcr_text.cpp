/*
 * Tests byte strings and converts them in two reversible ways. Scrambling and unscrambling step
 * the same key sequence, because both feed the scrambled byte back into it. The six-bit form puts
 * the unpadded length in front, so the decoder can cut off the filler of the last group.
 */
#include "dcr_text.h"

#include "rtl/number_text.h"

namespace qv::decor {

bool IsBlank(const std::string& S) {
  for (char c : S)
    if (c != ' ') return false;
  return true;
}

bool MatchAt(const std::string& S, int Pos, const std::string& Sub) {
  // An empty S has no valid position, so even an empty Sub does not match there.
  if (Pos < 1 || static_cast<size_t>(Pos) > S.size()) return false;
  return S.compare(static_cast<size_t>(Pos - 1), Sub.size(), Sub) == 0 && S.size() - (Pos - 1) >= Sub.size();
}

std::string ScrambleText(const std::string& S, uint16_t Key) {
  std::string r(S.size(), '\0');
  uint16_t k = Key;
  for (size_t i = 0; i < S.size(); ++i) {
    // Only the key's high byte masks the character: key 0x1234 turns "A" (0x41) into 0x53, "S".
    const uint8_t c = static_cast<uint8_t>(static_cast<uint8_t>(S[i]) ^ (k >> 8));
    r[i] = static_cast<char>(c);
    // The unsigned factors matter: the product can exceed a signed int. The cast keeps the low 16
    // bits.
    k = static_cast<uint16_t>((k + c) * 52845u + 22719u);
  }
  return r;
}

std::string UnscrambleText(const std::string& S, uint16_t Key) {
  std::string r(S.size(), '\0');
  uint16_t k = Key;
  for (size_t i = 0; i < S.size(); ++i) {
    const uint8_t s = static_cast<uint8_t>(S[i]);
    r[i] = static_cast<char>(s ^ (k >> 8));
    // Feeding back the decoded byte instead would garble everything after the first character.
    k = static_cast<uint16_t>((k + s) * 52845u + 22719u);
  }
  return r;
}

std::string SixBitEncode(const std::string& S) {
  std::string padded = S;
  if (padded.empty()) {
    // Empty text still yields one group, "0: 8200", which decodes to nothing because its length is
    // 0.
    padded = std::string("  ") + '\0';
  } else {
    while (padded.size() % 3) padded += ' ';
  }
  // The length is taken before padding: "AB" is coded as "AB " and gives "2: @D8P".
  std::string r = std::to_string(S.size()) + ": ";
  for (size_t i = 0; i < padded.size(); i += 3) {
    const uint32_t c0 = static_cast<uint8_t>(padded[i]), c1 = static_cast<uint8_t>(padded[i + 1]),
                   c2 = static_cast<uint8_t>(padded[i + 2]);
    const uint32_t d = (c0 << 16) | (c1 << 8) | c2;
    r += static_cast<char>(48 + (c0 >> 2));
    r += static_cast<char>(48 + ((d >> 12) & 63));
    r += static_cast<char>(48 + ((d >> 6) & 63));
    r += static_cast<char>(48 + (c2 & 63));
  }
  return r;
}

bool TrySixBitDecode(const std::string& S, std::string& Result) {
  // Cleared before S is read, so S and Result must be different strings.
  Result.clear();
  const size_t sep = S.find(": ");
  if (sep == std::string::npos) return false;
  int32_t n = 0;
  if (!TryTextToInt(S.substr(0, sep), n) || n < 0) return false;
  const std::string body = S.substr(sep + 2);
  std::string bytes;
  for (size_t i = 0; i < body.size(); i += 4) {
    uint32_t d = 0;
    for (size_t j = 0; j < 4; ++j) {
      uint32_t v = 0;  // a short final group: the missing characters count as "0"
      if (i + j < body.size()) {
        const uint8_t c = static_cast<uint8_t>(body[i + j]);
        if (c < 48 || c > 48 + 63) return false;
        v = c - 48u;
      }
      d = (d << 6) | v;
    }
    bytes += static_cast<char>(d >> 16);
    bytes += static_cast<char>((d >> 8) & 255);
    bytes += static_cast<char>(d & 255);
  }
  if (static_cast<size_t>(n) > bytes.size()) return false;
  bytes.resize(static_cast<size_t>(n));
  Result = std::move(bytes);
  return true;
}

// A damaged text and a coded empty one look the same here; TrySixBitDecode tells them apart.
std::string SixBitDecode(const std::string& S) {
  std::string r;
  TrySixBitDecode(S, r);
  return r;
}

}  // namespace qv::decor
