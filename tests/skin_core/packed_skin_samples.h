// Packed skin files built by hand for the packed-skin tests and the fuzz target's seeds:
// containers of any shape, a round trip's entries and a table of damaged files.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/packed_skin.h"
#include "core/skin_errors.h"
#include "stand_in_decoder.h"

namespace qv::skin::test {

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf len = compressBound(data.size());
  std::vector<uint8_t> out(len);
  compress2(out.data(), &len, data.data(), data.size(), 9);
  out.resize(len);
  return out;
}

// A container built by hand: each entry's header and an arbitrary body.
struct RawEntry {
  std::string name;
  uint32_t size;
  std::vector<uint8_t> body;
};
inline std::vector<uint8_t> Raw(const std::vector<RawEntry>& entries, std::optional<uint32_t> count = std::nullopt) {
  std::vector<uint8_t> out = Bytes("ASzf");
  PutU32(out, count ? *count : static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) {
    PutU32(out, static_cast<uint32_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    PutU32(out, e.size);
    out.insert(out.end(), e.body.begin(), e.body.end());
  }
  return out;
}

// A zlib stream that names a preset dictionary.
inline std::vector<uint8_t> DictionaryStream(const std::vector<uint8_t>& data) {
  z_stream z{};
  deflateInit(&z, 9);
  const char dict[] = "dictionary words";
  deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dict), sizeof dict);
  std::vector<uint8_t> out(256 + data.size());
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The entries of the writer's round trip: the text, a picture of each kind and an empty one.
inline std::vector<TacPackEntry> RoundTripPackEntries() {
  return {
      {"options.DAT", Bytes("[GLOBALINFO]\nVERSION=7.05\n")},
      {"BUTTON.PNG", std::vector<uint8_t>(5000, 7)},
      {"master.bmp", MakeBmp24(5, 3, 0x102030)},
      {"EMPTY.PNG", {}},
  };
}

struct DamagedPackedSkin {
  const char* what;
  std::vector<uint8_t> bytes;
  const char* message;  // nullptr: a zlib error
};

// Damaged packed files and the error text each must raise.
inline std::vector<DamagedPackedSkin> DamagedPackedSkins() {
  auto good = Deflate(Bytes("hello world"));
  auto corrupt = good;
  corrupt[4] ^= 0x55;
  corrupt[5] ^= 0xAA;
  auto truncated = std::vector<uint8_t>(good.begin(), good.end() - 6);
  std::vector<uint8_t> noProgress = {0x78, 0xDA};  // a header and nothing after it
  std::vector<uint8_t> wrongMagic = Bytes("ASzF");
  PutU32(wrongMagic, 0);
  auto withName = [](uint32_t len) {
    auto b = Bytes("ASzf");
    PutU32(b, 1);
    PutU32(b, len);
    b.insert(b.end(), 20, 'x');
    return b;
  };
  return {
      {"empty", {}, kNotPackedSkinText},
      {"short magic", Bytes("ASz"), kNotPackedSkinText},
      {"wrong magic", wrongMagic, kNotPackedSkinText},
      {"no count", Bytes("ASzf"), kStreamReadErrorText},
      {"count beyond the data", Raw({{"A", 11, good}}, 2), kStreamReadErrorText},
      {"huge count", Raw({}, 0xFFFFFFFFu), kStreamReadErrorText},
      {"name longer than the data", withName(1000), kStreamReadErrorText},
      {"name over the cap", withName(0x7FFFFFFFu), kStreamReadErrorText},
      {"size but a broken stream", [] {
         auto b = Bytes("ASzf");
         PutU32(b, 1);
         PutU32(b, 1);
         b.push_back('A');
         b.insert(b.end(), 10, 0);
         return b;
       }(),
       nullptr},
      {"size over the cap", Raw({{"A", 0xFFFFFFF0u, good}}), kStreamReadErrorText},
      {"size beyond any ratio", Raw({{"A", 50000000u, good}}), kStreamReadErrorText},
      {"stream ends early", Raw({{"A", 100, good}}), kStreamReadErrorText},
      {"truncated stream", Raw({{"A", 11, truncated}}), kStreamReadErrorText},
      {"no progress", Raw({{"A", 11, noProgress}}), kStreamReadErrorText},
      {"corrupt deflate", Raw({{"A", 11, corrupt}}), nullptr},
      {"not zlib at all", Raw({{"A", 11, Bytes("plain text bytes")}}), nullptr},
      {"dictionary stream", Raw({{"A", 11, DictionaryStream(Bytes("hello world"))}}), nullptr},
  };
}

}  // namespace qv::skin::test
