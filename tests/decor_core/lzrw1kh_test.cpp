// The LZRW1/KH block codec and the block-compressed stream around it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/block_stream.h"
#include "core/lzrw1kh.h"
#include "decor_core/decor_fixtures.h"
#include "rtl/exceptions.h"

namespace qv::decor {
namespace {

// The encoder gets no output capacity, so the buffer must start out larger than the input by the
// slack; the returned size then trims it to the real block.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(in.size() + kLZRWCompressSlack);
  out.resize(LZRWCompress(in.data(), out.data(), in.size()));
  return out;
}

// Returns the decoder's own result: the number of bytes produced, or -1 for a refused block. After
// a refusal, out keeps its full capacity, so callers must check the result before using it.
long Decompress(const std::vector<uint8_t>& block, std::vector<uint8_t>& out, size_t capacity) {
  out.assign(capacity, 0);
  // Give the decoder exactly the block, so that a read past it is a sanitizer error.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[block.size() ? block.size() : 1]);
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes. The decoder is still told the true size of 0.
  if (!block.empty()) std::memcpy(exact.get(), block.data(), block.size());
  const long n = LZRWDecompress(exact.get(), out.data(), block.size(), capacity);
  if (n >= 0) out.resize(static_cast<size_t>(n));
  return n;
}

TEST(LZRW, RoundTripsVariedData) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"one byte", {42}},
      {"random 1000", qv_test::RandomBytes(1000, 1)},
      {"random full block", qv_test::RandomBytes(kLZRWMaxBlock, 2)},
      {"text 32781", qv_test::TextBytes(32781, 3)},
      {"text full block", qv_test::TextBytes(kLZRWMaxBlock, 4)},
      {"picture", qv_test::PictureBytes(40000)},
      {"zeros full block", std::vector<uint8_t>(kLZRWMaxBlock, 0)},
      {"run of 4095", std::vector<uint8_t>(4095, 7)},
      {"run of 4096", std::vector<uint8_t>(4096, 7)},
      {"run of 15", std::vector<uint8_t>(15, 7)},
      {"run of 16", std::vector<uint8_t>(16, 7)},
  };
  // Runs of every length around the item limits, separated by other bytes.
  std::vector<uint8_t> runs;
  // Each run's byte value equals its length, so neighbouring runs never merge: 1, 2 2, 3 3 3 and
  // so on, 780 bytes in total.
  for (int len = 1; len < 40; ++len) runs.insert(runs.end(), static_cast<size_t>(len), static_cast<uint8_t>(len));
  cases.push_back({"runs 1..39", runs});
  // A short pattern repeated: overlapping back-references.
  std::vector<uint8_t> pattern;
  for (int i = 0; i < 5000; ++i) pattern.push_back("abcab"[i % 5]);
  cases.push_back({"pattern abcab", pattern});
  // Matches exactly 4095 bytes back (the farthest distance) and 4096 (out of reach).
  std::vector<uint8_t> far = qv_test::RandomBytes(9000, 5);
  // Source 0 and target 4095 are 4095 apart, the largest value a 12-bit distance can hold. The
  // next copy goes from 4404 to 8500, which is 4096 and must be encoded some other way. The noise
  // around them offers hardly any other matches.
  std::memcpy(far.data() + 4095, far.data(), 30);
  std::memcpy(far.data() + 8500, far.data() + 4404, 30);
  cases.push_back({"far matches", far});

  for (const Case& c : cases) {
    const std::vector<uint8_t> block = Compress(c.data);
    // One flag byte is the largest permitted growth, because data that does not shrink is stored
    // as it is.
    ASSERT_LE(block.size(), c.data.size() + 1) << c.name;
    std::vector<uint8_t> back;
    ASSERT_EQ(Decompress(block, back, kLZRWMaxBlock), static_cast<long>(c.data.size())) << c.name;
    EXPECT_EQ(back, c.data) << c.name;
  }
}

TEST(LZRW, CompressesTextAndStoresNoise) {
  const auto text = qv_test::TextBytes(32781, 9);
  EXPECT_LT(Compress(text).size(), text.size() / 2);
  EXPECT_EQ(Compress(text)[0], kLZRWCompressedFlag);
  const auto noise = qv_test::RandomBytes(32781, 9);
  const auto stored = Compress(noise);
  EXPECT_EQ(stored.size(), noise.size() + 1);
  EXPECT_EQ(stored[0], kLZRWStoredFlag);
}

TEST(LZRW, TwentyEqualBytesBecomeOneRunItem) {
  // After the flag 0x40, the command word 0x8000 marks the first item as a copy. Its distance of 0
  // means a run instead: a 12-bit count, here 0x004, plus 16 gives 20, followed by the byte to
  // repeat.
  EXPECT_EQ(Compress(std::vector<uint8_t>(20, 0xAB)),
            (std::vector<uint8_t>{0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 0xAB}));
}

TEST(LZRW, BlocksOfFiveBytesOrFewerAreStored) {
  for (size_t n = 0; n <= 5; ++n) {
    const std::vector<uint8_t> in(n, 'x');
    // The extra element is the flag's place, so n = 0 expects a block of just 0x80.
    std::vector<uint8_t> expected(n + 1, 'x');
    expected[0] = 0x80;
    EXPECT_EQ(Compress(in), expected) << n;
  }
  EXPECT_EQ(Compress({1, 2, 3}), (std::vector<uint8_t>{0x80, 1, 2, 3}));
}

TEST(LZRW, AStoredBlockOfOneByteYieldsNothing) {
  std::vector<uint8_t> out;
  // A lone stored flag is a valid empty result, unlike a block of no bytes at all, which gives -1.
  EXPECT_EQ(Decompress({0x80}, out, 100), 0);
}

TEST(LZRW, DamagedBlocksAreRefusedWithoutReadingOrWritingOutsideTheirBuffers) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    size_t capacity;
  };
  // Command words come high byte first and are used from the top bit down: 0 is a literal, 1 a
  // copy. In the run case, 0x0F 0xFF means 4095 + 16 = 4111 bytes, more than the 4000 allowed. The
  // last case uses up all 16 bits on the literals a to p, so the decoder needs a second word and
  // finds only half of it.
  const Case cases[] = {
      {"empty block", {}, 100},
      {"compressed flag only", {0x40}, 100},
      {"command word cut", {0x40, 0x80}, 100},
      {"copy item cut after one byte", {0x40, 0x80, 0x00, 0x01}, 100},
      {"run item cut after three bytes", {0x40, 0x80, 0x00, 0x00, 0x00, 0x04}, 100},
      {"match before the output start", {0x40, 0x00 | 0x40, 0x00, 'a', 0x00, 0x20}, 100},  // literal, then distance 2
      {"match at output start", {0x40, 0x80, 0x00, 0x00, 0x10}, 100},                          // distance 1, no output
      {"run beyond capacity", {0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'z'}, 4000},
      {"literals beyond capacity", {0x40, 0x00, 0x00, 'a', 'b', 'c'}, 2},
      {"stored beyond capacity", {0x80, 1, 2, 3, 4}, 3},
      {"next command word cut",
       {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x80},
       100},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Decompress(c.block, out, c.capacity), -1) << c.name;
  }
}

TEST(LZRW, MatchesRepeatOverlappingPatterns) {
  // literal 'a', 'b', then a match of 7 bytes at distance 2: "ababababa"
  std::vector<uint8_t> out;
  // 0x2000 makes the third item the copy. Its bytes 0x00 0x24 hold distance 2 in the upper 12 bits
  // and length 4 + 3 = 7 in the low nibble. Only two bytes exist when the copy starts, so it must
  // go forward byte by byte and read what it has just written.
  ASSERT_EQ(Decompress({0x40, 0x20, 0x00, 'a', 'b', 0x00, 0x24}, out, 100), 9);
  EXPECT_EQ(std::string(out.begin(), out.end()), "ababababa");
}

// ---- block-compressed streams ----

std::vector<uint8_t> Blocks(const std::vector<uint8_t>& data, int codec) {
  ByteWriter w;
  CompressBlocks(data, codec, w);
  return w.Bytes();
}

std::vector<uint8_t> Unblock(const std::vector<uint8_t>& stream, int codec, size_t cap = kMaxPayload) {
  ByteReader r(stream);
  std::vector<uint8_t> out;
  DecompressBlocks(r, codec, out, cap);
  // A good stream must be consumed to its last byte. When decoding throws, this check is not
  // reached and the exception goes to the caller.
  EXPECT_EQ(r.Remaining(), 0u);
  return out;
}

TEST(BlockStream, RoundTripsAcrossBlockBoundariesWithBothCodecs) {
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, qv_test::TextBytes(32781, 1), qv_test::TextBytes(32782, 2), qv_test::PictureBytes(100000),
      qv_test::RandomBytes(70000, 3)};
  for (int codec : {kCodecLZRW, kCodecZlib}) {
    for (const auto& in : inputs) {
      const auto stream = Blocks(in, codec);
      EXPECT_EQ(Unblock(stream, codec), in) << "codec " << codec << " size " << in.size();
      // the total counts every byte after it
      ByteReader r(stream);
      // The total leaves out its own four bytes.
      EXPECT_EQ(static_cast<size_t>(r.I32()), stream.size() - 4);
    }
  }
  // 32781-byte blocks for codec 0: two blocks for 32782 bytes
  const auto two = Blocks(qv_test::RandomBytes(32782, 4), kCodecLZRW);
  ByteReader r(two);
  r.I32();
  EXPECT_EQ(r.I32(), 32782);  // stored first block: 32781 + flag
}

// Lays out 32-bit values back to back, so in the cases below the first is the stream's total and
// the second a block size.
std::vector<uint8_t> Le(std::initializer_list<int32_t> values) {
  ByteWriter w;
  for (int32_t v : values) w.I32(v);
  return w.Bytes();
}

TEST(BlockStream, DamagedStreamsRaiseReadErrors) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
  };
  // With size -4, the four bytes of the size field and the block's length cancel out, leaving the
  // position where it was.
  std::vector<Case> cases = {
      {"total cut", {1, 0}},
      {"negative total", Le({-1})},
      {"total beyond the data", Le({100, 4})},
      {"block size -4 (would never advance)", Le({4, -4})},
      {"block size 0", Le({4, 0})},
      {"block size beyond the total", Le({5, 2})},
      {"block size above the codec's limit", Le({8, 65537, 0})},
  };
  auto good = Blocks(qv_test::TextBytes(1000, 5), kCodecLZRW);
  auto damaged = good;
  // Bytes 0 to 3 are the total, 4 to 7 the block size and 8 the flag. In a compressed block, index
  // 9 is thus the high half of the first command word, and inverting it swaps literal and copy for
  // the first eight items.
  damaged[9] ^= 0xFF;  // inside the first block's items
  cases.push_back({"damaged items", damaged});
  auto cut = good;
  cut.resize(cut.size() - 3);
  cases.push_back({"stream cut short", cut});
  for (const Case& c : cases) EXPECT_THROW(Unblock(c.stream, kCodecLZRW), EReadError) << c.name;
  // a damaged block can still decode to something; what matters is that nothing runs away
  EXPECT_THROW(Unblock(Blocks(std::vector<uint8_t>(100000, 1), kCodecLZRW), kCodecLZRW, 99999), EReadError)
      << "output limit";
}

TEST(BlockStream, ZlibCodecHasAnOutputCap) {
  const std::vector<uint8_t> zeros(200000, 0);
  const auto z = ZBlockCompress(zeros);
  // The cap is inclusive: exactly 200000 bytes pass, while one less is refused with an error and
  // not cut short.
  EXPECT_EQ(ZBlockDecompress(z, 200000), zeros);
  EXPECT_THROW(ZBlockDecompress(z, 199999), EReadError);
  EXPECT_THROW(ZBlockDecompress(z), EReadError) << "more than one block's worth";
  auto cut = z;
  cut.resize(cut.size() / 2);
  EXPECT_THROW(ZBlockDecompress(cut, 200000), EReadError);
  EXPECT_THROW(ZBlockDecompress(std::vector<uint8_t>{1, 2, 3, 4}, 100), EReadError);
}

}  // namespace
}  // namespace qv::decor
