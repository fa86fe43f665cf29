#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "core/packed_skin.h"
#include "core/skin_errors.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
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
std::vector<uint8_t> Raw(const std::vector<RawEntry>& entries, std::optional<uint32_t> count = std::nullopt) {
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
std::vector<uint8_t> DictionaryStream(const std::vector<uint8_t>& data) {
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

TEST(PackedSkin, RoundTripThroughTheWriter) {
  std::vector<TacPackEntry> entries = {
      {"options.DAT", Bytes("[GLOBALINFO]\nVERSION=7.05\n")},
      {"BUTTON.PNG", std::vector<uint8_t>(5000, 7)},
      {"master.bmp", test::MakeBmp24(5, 3, 0x102030)},
      {"EMPTY.PNG", {}},
  };
  std::vector<uint8_t> packed = WritePackedSkin(entries);
  EXPECT_EQ(packed, WritePackedSkin(entries));  // reproducible
  TacSkinConvertor c;
  UnpackSkin(packed, c);
  ASSERT_TRUE(c.OptionsData);
  EXPECT_EQ(*c.OptionsData, entries[0].Data);
  EXPECT_EQ(c.ImageCount, 3);
  ASSERT_EQ(c.Images.size(), 3u);
  EXPECT_EQ(c.Images[0].Name, "BUTTON.PNG");
  EXPECT_EQ(c.Images[0].Data, entries[1].Data);  // entries back to back, lengths not stored
  EXPECT_FALSE(c.Images[0].IsBitmap);
  EXPECT_TRUE(c.Images[1].IsBitmap);
  EXPECT_EQ(c.Images[1].Data, entries[2].Data);
  EXPECT_TRUE(c.Images[2].Data.empty());  // an entry of size 0 reads as empty
  EXPECT_EQ(c.FindImage("Master.BMP"), &c.Images[1]);
  EXPECT_EQ(c.FindImage("NONE.BMP"), nullptr);

  test::WriteSeed("fuzz_packed_skin", "roundtrip.asz", packed);
  test::WriteSeed("fuzz_packed_skin", "single.asz", WritePackedSkin({{"Options.dat", Bytes("[A]\nX=1\n")}}));
}

TEST(PackedSkin, OnlyTheSkinText) {
  TacSkinConvertor c;
  UnpackSkin(WritePackedSkin({{"Options.dat", Bytes("[A]")}}), c);
  EXPECT_EQ(c.ImageCount, 0);
  EXPECT_TRUE(c.Images.empty());
  ASSERT_TRUE(c.OptionsData);
  UnpackSkin(WritePackedSkin({{"A.BMP", Bytes("x")}}), c);  // no text: no error
  EXPECT_FALSE(c.OptionsData);
}

TEST(PackedSkin, StreamWithTrailingDataIsReadToItsEnd) {
  // The stored size is smaller than the stream: the reader still moves past the whole
  // stream, so the next header is found.
  std::vector<uint8_t> big(3000, 'q');
  auto bytes = Raw({{"A.PNG", 10, Deflate(big)}, {"Options.dat", 3, Deflate(Bytes("abc"))}});
  TacSkinConvertor c;
  UnpackSkin(bytes, c);
  ASSERT_EQ(c.Images.size(), 1u);
  EXPECT_EQ(c.Images[0].Data, std::vector<uint8_t>(10, 'q'));
  EXPECT_EQ(*c.OptionsData, Bytes("abc"));
}

TEST(PackedSkin, DamagedContainers) {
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
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;  // nullptr: a zlib error
  } cases[] = {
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
  for (auto& c : cases) {
    TacSkinConvertor conv;
    conv.ImageCount = 5;
    try {
      UnpackSkin(c.bytes, conv);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(c.message, nullptr) << c.what << ": " << e.what();
    } catch (const EacSkinError& e) {
      if (c.message) EXPECT_STREQ(e.what(), c.message) << c.what;
      else ADD_FAILURE() << c.what << ": " << e.what();
    }
    EXPECT_TRUE(conv.Images.empty()) << c.what;
    EXPECT_FALSE(conv.OptionsData) << c.what;
    EXPECT_EQ(conv.ImageCount, 0) << c.what;
    test::WriteSeed("fuzz_packed_skin", std::string("damaged-") + std::to_string(&c - cases), c.bytes);
  }
}

TEST(PackedSkin, DictionaryErrorKeepsZlibCode) {
  try {
    TacSkinConvertor conv;
    UnpackSkin(Raw({{"A", 11, DictionaryStream(Bytes("hello world"))}}), conv);
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(e.Code, Z_NEED_DICT);
    EXPECT_STREQ(e.what(), zError(Z_NEED_DICT));
  }
}

TEST(PackedSkin, LoadPackedFile) {
  std::unique_ptr<TacSkinConvertor> conv;
  EXPECT_FALSE(LoadPackedFile(QUORVEL_BINARY_DIR "/no-such-skin.asz", conv));
  EXPECT_FALSE(conv);
  std::string path = QUORVEL_BINARY_DIR "/packed-test-wrong.asz";
  {
    std::ofstream(path, std::ios::binary) << "NOPE and more";
  }
  conv = std::make_unique<TacSkinConvertor>();
  EXPECT_THROW(LoadPackedFile(path, conv), EacSkinError);
  EXPECT_FALSE(conv);  // no convertor is left behind
  std::string good = QUORVEL_BINARY_DIR "/packed-test-good.asz";
  auto bytes = WritePackedSkin({{"Options.dat", Bytes("[A]")}});
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_TRUE(LoadPackedFile(good, conv));
  ASSERT_TRUE(conv);
  EXPECT_TRUE(conv->OptionsData);
}

TEST(PackedSkin, LoadsThroughTheLoader) {
  std::vector<TacPackEntry> entries = {
      {"Options.dat", Bytes("[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n[BUTTON]\nBORDERSMASK=!BTN.BMP!3!0!0\n")},
      {"master.bmp", test::MakeBmp24(6, 6, 0x111111)},
      {"BTN.BMP", test::MakeBmp24(9, 3, 0x222222)},
  };
  TacSkinConvertor c;
  UnpackSkin(WritePackedSkin(entries), c);
  TacSkinFiles files;
  files.Packed = &c;
  files.SkinFolder = "c:\\Skins\\";
  std::string text(c.OptionsData->begin(), c.OptionsData->end());
  auto t = LoadSkinTables(text, files, test::StandInDecoder());
  EXPECT_EQ(t->MasterBitmap->Width, 6);
  ASSERT_EQ(t->Masks().size(), 1u);
  EXPECT_EQ(t->Masks()[0].WL, 1);  // 9 div (3 x 3)
  EXPECT_EQ(t->SkinData.SkinFolder, "c:\\Skins\\");
}

}  // namespace
}  // namespace qv::skin