// One zlib stream inflated from a byte buffer: the bound on the output (a cap that fails, or a
// size wanted with the rest dropped), streams cut short or damaged, what follows the stream,
// one state serving stream after stream, and a stream inflated piece by piece.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rtl/zlib_inflate.h"

using namespace qv;

namespace {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf len = compressBound(uLong(data.size()));
  std::vector<uint8_t> out(len);
  EXPECT_EQ(compress2(out.data(), &len, data.data(), uLong(data.size()), 9), Z_OK);
  out.resize(len);
  return out;
}

std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + i / 251);
  return v;
}

struct Case {
  const char* name;
  size_t plain;             // bytes of the stream's content
  size_t maxOutput;
  TInflateOverflow overflow;
  size_t cut;               // compressed bytes taken away from the end (0: whole)
  TInflateStatus status;
  size_t produced;          // bytes in Out afterwards
};

TEST(ZlibInflate, BoundsAndFailures) {
  const Case cases[] = {
      {"fits the cap exactly", 5000, 5000, TInflateOverflow::Fail, 0, TInflateStatus::Ok, 5000},
      {"one byte over the cap", 5000, 4999, TInflateOverflow::Fail, 0, TInflateStatus::TooLong, 4999},
      {"cap zero, empty stream", 0, 0, TInflateOverflow::Fail, 0, TInflateStatus::Ok, 0},
      {"cap zero, one byte", 1, 0, TInflateOverflow::Fail, 0, TInflateStatus::TooLong, 0},
      {"grows far beyond its first buffer", 300000, 1000000, TInflateOverflow::Fail, 0, TInflateStatus::Ok, 300000},
      {"size wanted, rest dropped", 20000, 100, TInflateOverflow::Drop, 0, TInflateStatus::Ok, 100},
      {"size wanted zero", 20000, 0, TInflateOverflow::Drop, 0, TInflateStatus::Ok, 0},
      {"stream shorter than wanted", 50, 100, TInflateOverflow::Drop, 0, TInflateStatus::Ok, 50},
      {"cut short", 5000, 5000, TInflateOverflow::Fail, 4, TInflateStatus::Truncated, 5000},
      {"cut short while dropping", 5000, 10, TInflateOverflow::Drop, 4, TInflateStatus::Truncated, 10},
  };
  // Into a zeroing vector, and into one that leaves what it grows by unset, its memory
  // still holding other bytes: every byte kept must come from the stream.
  auto check = [&](auto out, const char* kind) {
    for (const Case& c : cases) {
      const std::vector<uint8_t> plain = Counting(c.plain);
      std::vector<uint8_t> z = Deflate(plain);
      z.resize(z.size() - c.cut);
      TInflater inflater;
      const TInflateResult r = inflater.Inflate(z, c.maxOutput, c.overflow, out);
      EXPECT_EQ(r.Status, c.status) << c.name << kind;
      ASSERT_EQ(out.size(), c.produced) << c.name << kind;
      EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin())) << c.name << kind;
      if (c.status == TInflateStatus::Ok) EXPECT_EQ(r.Consumed, z.size()) << c.name << kind;
      out.assign(400000, 0xEE);  // replaced, not added to
      out.resize(3);
    }
  };
  check(std::vector<uint8_t>{1, 2, 3}, "");
  std::vector<uint8_t, UnsetAllocator<uint8_t>> unset(400000, 0xEE);
  unset.resize(3);
  check(std::move(unset), " (unset)");
}

TEST(ZlibInflate, DamagedDataIsZlibsError) {
  const std::vector<uint8_t> notZlib{1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> out;
  TInflateResult r = InflateBuffer(notZlib, 100, TInflateOverflow::Fail, out);
  EXPECT_EQ(r.Status, TInflateStatus::Failed);
  EXPECT_EQ(r.ZlibCode, Z_DATA_ERROR);
  // A wrong check sum at the end.
  std::vector<uint8_t> z = Deflate(Counting(1000));
  z.back() ^= 0x55;
  r = InflateBuffer(z, 1000, TInflateOverflow::Drop, out);
  EXPECT_EQ(r.Status, TInflateStatus::Failed);
  EXPECT_EQ(r.ZlibCode, Z_DATA_ERROR);
  // Nothing at all.
  EXPECT_EQ(InflateBuffer({}, 10, TInflateOverflow::Fail, out).Status, TInflateStatus::Truncated);
}

TEST(ZlibInflate, OneStateStreamAfterStreamAndWhatFollowsIsLeft) {
  const std::vector<uint8_t> a = Counting(3000), b(777, 0x42);
  std::vector<uint8_t> joined = Deflate(a);
  const size_t first = joined.size();
  const std::vector<uint8_t> zb = Deflate(b);
  joined.insert(joined.end(), zb.begin(), zb.end());
  joined.push_back(0xEE);  // what follows the second stream

  TInflater inflater;
  std::vector<uint8_t> out;
  TInflateResult r = inflater.Inflate(joined, a.size(), TInflateOverflow::Drop, out);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Consumed, first);
  EXPECT_EQ(out, a);
  // A failed stream in between does not spoil the next one.
  const std::vector<uint8_t> bad{0x78, 0x9C, 0xFF, 0xFF};
  EXPECT_FALSE(inflater.Inflate(bad, 10, TInflateOverflow::Fail, out).Ok());
  r = inflater.Inflate(std::span<const uint8_t>(joined).subspan(first), 1000, TInflateOverflow::Fail, out);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Consumed, zb.size());
  EXPECT_EQ(out, b);
}

// Input and output in parts of every size from 1 byte up: the same bytes come out, the
// stream ends exactly at its last compressed byte, and a damaged check value is refused.
TEST(ZlibInflate, StreamInPartsOfAnySize) {
  const std::vector<uint8_t> plain = Counting(70000);
  const std::vector<uint8_t> packed = Deflate(plain);
  for (size_t inPart : {size_t(1), size_t(7), size_t(4096), packed.size()}) {
    for (size_t outPart : {size_t(1), size_t(300), size_t(65536)}) {
      SCOPED_TRACE(testing::Message() << inPart << " in, " << outPart << " out");
      for (const bool damaged : {false, true}) {
        std::vector<uint8_t> in = packed;
        if (damaged) in[in.size() - 2] ^= 0x10;  // in the Adler-32 after the data
        TInflateStream stream;
        ASSERT_EQ(stream.InitCode(), Z_OK);
        std::vector<uint8_t> out(plain.size());
        size_t read = 0, written = 0;
        int rc = Z_OK;
        while (rc == Z_OK) {
          const size_t inSize = std::min(inPart, in.size() - read), outSize = std::min(outPart, out.size() - written);
          const TInflateStream::TStep s = stream.Step({in.data() + read, inSize}, {out.data() + written, outSize});
          ASSERT_LE(s.Read, inSize);
          ASSERT_LE(s.Written, outSize);
          read += s.Read;
          written += s.Written;
          rc = s.ZlibCode;
          if (rc == Z_BUF_ERROR && read < in.size()) rc = Z_OK;  // no room this time
        }
        EXPECT_EQ(written, plain.size());
        EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin()));
        EXPECT_EQ(rc, damaged ? Z_DATA_ERROR : Z_STREAM_END);
        if (!damaged) EXPECT_EQ(read, packed.size());
        EXPECT_EQ(stream.TotalRead(), read);
      }
    }
  }
}

// The checksum agrees with zlib's at lengths around the vector and block sizes, for bytes
// of all ones (the largest sums) and mixed ones, from any starting value.
TEST(ZlibInflate, Adler32AgreesWithZlib) {
  std::vector<uint8_t> ones(200000, 0xFF), mixed = Counting(200000);
  for (const size_t n : {0, 1, 15, 16, 17, 5535, 5536, 5537, 5552, 5553, 11072, 65536, 200000})
    for (const uint32_t start : {1u, 0x12345678u % 65521u, 65520u << 16 | 65520u})
      for (const std::vector<uint8_t>* bytes : {&ones, &mixed}) {
        SCOPED_TRACE(testing::Message() << n << " bytes from " << start);
        EXPECT_EQ(Adler32(start, bytes->data(), n), uint32_t(adler32(start, bytes->data(), uInt(n))));
      }
}

}  // namespace
