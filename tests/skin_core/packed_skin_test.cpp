#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/packed_skin.h"
#include "core/skin_errors.h"
#include "core/skin_utils.h"
#include "packed_skin_samples.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {

using test::Bytes;
using test::Deflate;
using test::DictionaryStream;
using test::PutU32;
using test::Raw;

// An entry's bytes as a plain vector, to compare.
std::vector<uint8_t> Plain(const TacImageItem& item) { return {item.Data.begin(), item.Data.end()}; }

TEST(PackedSkin, RoundTripThroughTheWriter) {
  const std::vector<TacPackEntry> entries = test::RoundTripPackEntries();
  std::vector<uint8_t> packed = WritePackedSkin(entries);
  EXPECT_EQ(packed, WritePackedSkin(entries));  // reproducible
  TacSkinConvertor c;
  UnpackSkin(packed, c);
  ASSERT_TRUE(c.OptionsData);
  EXPECT_EQ(*c.OptionsData, entries[0].Data);
  EXPECT_EQ(c.ImageCount, 3);
  ASSERT_EQ(c.Images.size(), 3u);
  EXPECT_EQ(c.Images[0].Name, "BUTTON.PNG");
  EXPECT_EQ(Plain(c.Images[0]), entries[1].Data);  // entries back to back, lengths not stored
  EXPECT_FALSE(c.Images[0].IsBitmap);
  EXPECT_TRUE(c.Images[1].IsBitmap);
  EXPECT_EQ(Plain(c.Images[1]), entries[2].Data);
  EXPECT_TRUE(c.Images[2].Data.empty());  // an entry of size 0 reads as empty
  EXPECT_EQ(c.FindImage("Master.BMP"), &c.Images[1]);
  EXPECT_EQ(c.FindImage("NONE.BMP"), nullptr);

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
  EXPECT_EQ(Plain(c.Images[0]), std::vector<uint8_t>(10, 'q'));
  EXPECT_EQ(*c.OptionsData, Bytes("abc"));
}

TEST(PackedSkin, DamagedContainers) {
  for (const test::DamagedPackedSkin& c : test::DamagedPackedSkins()) {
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

// Whole files read at their length: empty, small and one past a read block; a folder and a
// missing file give no bytes (a folder once raised a stream error out of the packed load).
TEST(PackedSkin, ReadFileBytesReadsWholeFiles) {
  for (size_t n : {size_t(0), size_t(1), size_t(70000)}) {
    std::vector<uint8_t> want(n);
    for (size_t i = 0; i < n; ++i) want[i] = uint8_t(i * 7 + i / 251);
    const std::string path = QUORVEL_BINARY_DIR "/read-file-bytes.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(want.data()), std::streamsize(n));
    std::vector<uint8_t> got = {1, 2, 3};
    EXPECT_TRUE(ReadFileBytes(path, got));
    EXPECT_EQ(got, want) << n;
    // A buffer that is not zeroed as it grows: every byte still comes from the file.
    TacUnsetBytes unset(n + 5, 0xEE);
    unset.clear();
    EXPECT_TRUE(ReadFileBytes(path, unset));
    EXPECT_TRUE(std::ranges::equal(unset, want)) << n;
  }
  std::vector<uint8_t> got = {1};
  EXPECT_FALSE(ReadFileBytes(QUORVEL_BINARY_DIR "/no-such-file.bin", got));
  EXPECT_TRUE(got.empty());
  got = {1};
  EXPECT_FALSE(ReadFileBytes(QUORVEL_BINARY_DIR, got));  // a folder cannot be read
  EXPECT_TRUE(got.empty());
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