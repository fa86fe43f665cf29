#include <gtest/gtest.h>
#include <zlib.h>

// The portable build links zlib the same way in both configurations.
TEST(Pipeline, ZlibRoundTrip) {
  const char text[] = "Quorvel";
  unsigned char packed[64];
  uLongf packedLen = sizeof packed;
  ASSERT_EQ(compress(packed, &packedLen, reinterpret_cast<const Bytef*>(text), sizeof text), Z_OK);
  char out[16];
  uLongf outLen = sizeof out;
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out), &outLen, packed, packedLen), Z_OK);
  EXPECT_STREQ(out, text);
}
