/*
 * Checks the parser of a fixed-layout memory block that carries a tag, a skin name, a folder and
 * the skin text. Block builds a valid image by hand, and each test changes its tag, length or
 * field contents before parsing. A field ends at its first zero byte or at its full size,
 * whichever comes first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/live_skin_block.h"

namespace qv::skin {
namespace {

std::vector<uint8_t> Block(uint32_t tag) {
  std::vector<uint8_t> b(kLiveSkinBlockSize, 0);
  std::memcpy(b.data(), &tag, 4);
  std::memcpy(b.data() + 4, "Snow Leopard", 12);
  // The copied lengths leave out the terminators; the zeroed block supplies them.
  std::memcpy(b.data() + 132, "c:\\Skins", 8);
  std::memcpy(b.data() + 645, "[GLOBALINFO]\r\nVERSION=7.05", 26);
  return b;
}

TEST(LiveSkinBlock, FieldsEndAtTheirZeroByte) {
  auto b = Block(0xA400);
  auto parsed = ParseLiveSkinBlock(b.data(), b.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->SkinName, "Snow Leopard");
  EXPECT_EQ(parsed->SkinDirectory, "c:\\Skins");
  EXPECT_EQ(parsed->SkinText, "[GLOBALINFO]\r\nVERSION=7.05");
}

TEST(LiveSkinBlock, FieldsWithoutZeroStopAtTheirSize) {
  auto b = Block(0xA400);
  // The name now runs right up to the directory, which must still be read separately.
  std::memset(b.data() + 4, 'n', kLiveSkinNameSize);
  std::memset(b.data() + 645, 't', kLiveSkinTextSize);
  auto parsed = ParseLiveSkinBlock(b.data(), b.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->SkinName, std::string(kLiveSkinNameSize, 'n'));
  EXPECT_EQ(parsed->SkinDirectory, "c:\\Skins");
  EXPECT_EQ(parsed->SkinText.size(), kLiveSkinTextSize);
}

TEST(LiveSkinBlock, RejectsOtherTagsSizesAndNull) {
  // The tag differs by one from the accepted 0xA400, at a correct size.
  auto b = Block(0xA401);
  EXPECT_FALSE(ParseLiveSkinBlock(b.data(), b.size()));
  b = Block(0xA400);
  EXPECT_FALSE(ParseLiveSkinBlock(b.data(), b.size() - 1));  // a short block is never read past its end
  EXPECT_FALSE(ParseLiveSkinBlock(b.data(), 16));
  EXPECT_FALSE(ParseLiveSkinBlock(nullptr, kLiveSkinBlockSize));
}

TEST(LiveSkinBlock, LongerBlockReadsItsKnownPartOnly) {
  auto b = Block(0xA400);
  const size_t known = b.size();
  // The text field ends without a zero byte; what follows the block is not part of it.
  std::fill(b.end() - static_cast<std::ptrdiff_t>(kLiveSkinTextSize), b.end(), 'T');
  // Growing comes after the fill, which counts back from the end of the known block.
  b.resize(known + 100, 'X');
  auto parsed = ParseLiveSkinBlock(b.data(), b.size());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->SkinText, std::string(kLiveSkinTextSize, 'T'));
}

}  // namespace
}  // namespace qv::skin
