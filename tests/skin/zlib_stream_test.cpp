// The zlib reading stream: inflating from another stream, stopping right after the
// compressed data, seeking, and the errors.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "gdi/zlib_stream.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;
using namespace qv::skin;

std::vector<uint8_t> Deflate(const std::string& text, const std::string& dictionary = std::string()) {
  z_stream z{};
  deflateInit(&z, 9);
  // The dictionary has to be set between deflateInit and the first deflate call; the stream then
  // names it in its header, and a reader cannot go on without it.
  if (!dictionary.empty())
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
  // Z_FINISH is called just once, so the buffer must hold the whole result; the 64 spare bytes
  // leave room for the dictionary's mark in the header.
  std::vector<uint8_t> out(compressBound(static_cast<uLong>(text.size())) + 64);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Sample(size_t n) {
  std::string s;
  // Repeatable text that shifts by one more letter every 13 characters: index 13 gives (91 + 1) %
  // 26 = 14, an 'o'. It repeats after 338 characters, so a long sample packs into far fewer bytes
  // than n.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return s;
}

// prefix, compressed data, suffix in one memory stream, positioned at the data.
struct Fixture {
  TMemoryStream source;
  int64_t start = 0, end = 0;
  Fixture(const std::vector<uint8_t>& packed, const std::string& prefix = "HEAD", const std::string& suffix = "TAIL") {
    source.WriteBuffer(prefix.data(), static_cast<int64_t>(prefix.size()));
    start = source.Position();
    source.WriteBuffer(packed.data(), static_cast<int64_t>(packed.size()));
    end = source.Position();
    source.WriteBuffer(suffix.data(), static_cast<int64_t>(suffix.size()));
    // The reader starts where the source stands when it is made, so the position goes back from
    // the suffix to the data.
    source.SetPosition(start);
  }
};

TEST(ZlibStream, ReadsInChunksAndLeavesTheSourceRightAfterTheData) {
  std::string text = Sample(200000);  // more than one 64 KB input buffer
  Fixture f(Deflate(text));
  TZDecompressionStream z(&f.source);
  int progress = 0;
  struct Counter : TObject {
    int* n;
    void Tick(TObject*) { ++*n; }
  } counter;
  counter.n = &progress;
  z.OnProgress = TNotifyEvent(&counter, &Counter::Tick);
  std::string got;
  // 200000 is 257 x 777 + 311, so the text does not end on a full buffer.
  char buf[777];
  for (;;) {
    int64_t n = z.Read(buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, text);
  EXPECT_GE(progress, 1);
  // However much input was taken ahead, the source must stand directly behind the compressed data,
  // so that what follows can be read from it.
  EXPECT_EQ(f.source.Position(), f.end);
  char tail[4];
  f.source.ReadBuffer(tail, 4);
  EXPECT_EQ(std::string(tail, 4), "TAIL");
}

TEST(ZlibStream, TwoStreamsBackToBack) {
  std::vector<uint8_t> a = Deflate("erster Eintrag"), b = Deflate("zweiter");
  std::vector<uint8_t> both = a;
  both.insert(both.end(), b.begin(), b.end());
  Fixture f(both, "", "");
  std::string first(14, '\0'), second(7, '\0');
  {
    TZDecompressionStream z(&f.source);
    z.ReadBuffer(first.data(), 14);
    // Asking for a fifteenth letter must not run into the second stream; first is compared further
    // down, which also shows that nothing was written over it.
    EXPECT_EQ(z.Read(first.data(), 1), 0);  // the end of the first stream
  }
  TZDecompressionStream z2(&f.source);
  z2.ReadBuffer(second.data(), 7);
  EXPECT_EQ(first, "erster Eintrag");
  EXPECT_EQ(second, "zweiter");
}

TEST(ZlibStream, SeekRules) {
  std::string text = Sample(30000);
  Fixture f(Deflate(text));
  TZDecompressionStream z(&f.source);
  EXPECT_EQ(z.Seek(100, soFromCurrent), 100);          // forward: read and discarded
  EXPECT_EQ(z.Seek(20000, soFromBeginning), 20000);    // beyond what was produced
  char c;
  z.ReadBuffer(&c, 1);
  EXPECT_EQ(c, text[20000]);
  EXPECT_EQ(z.Seek(0, soFromEnd), 30000);              // the whole size
  EXPECT_EQ(z.Seek(0, soFromBeginning), 0);            // starts over at the data, not the source's start
  z.ReadBuffer(&c, 1);
  EXPECT_EQ(c, text[0]);
  // The position is 1 here. One step back is refused although it would land on 0, which the seek
  // from the beginning above could reach. From the end, an offset past it and one before it are
  // both refused.
  for (auto [offset, origin] : {std::pair<int64_t, int>{-1, soFromCurrent}, {5, soFromEnd}, {-3, soFromEnd}}) {
    EXPECT_THROW(z.Seek(offset, origin), EZDecompressionError) << offset << "/" << origin;
  }
  z.Seek(5000, soFromBeginning);
  EXPECT_THROW(z.Seek(10, soFromBeginning), EZDecompressionError);  // backwards
}

TEST(ZlibStream, WriteAndDamagedDataRaise) {
  Fixture f(Deflate("abc"));
  TZDecompressionStream z(&f.source);
  try {
    z.Write("x", 1);
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
  }
  std::vector<uint8_t> bad = Deflate(Sample(5000));
  // Every seventh byte from index 10 is changed; the two header bytes and the checksum in the last
  // four stay whole, so the damage lies in the data between.
  for (size_t i = 10; i < bad.size() - 6; i += 7) bad[i] ^= 0x5A;
  Fixture g(bad);
  TZDecompressionStream zb(&g.source);
  std::vector<char> out(5000);
  try {
    zb.Read(out.data(), 5000);
    FAIL() << "no error";
  } catch (const EZDecompressionError& e) {
    EXPECT_LT(e.Code, 0);
    EXPECT_FALSE(std::string(e.what()).empty());
  }
}

TEST(ZlibStream, DictionaryStreamsAndTruncatedDataEndCleanly) {
  Fixture f(Deflate(Sample(1000), "woerterbuch"));
  TZDecompressionStream z(&f.source);
  char buf[100];
  EXPECT_THROW(z.Read(buf, sizeof buf), EZDecompressionError);  // never loops waiting
  std::vector<uint8_t> cut = Deflate(Sample(100000));
  cut.resize(cut.size() / 2);
  Fixture g(cut, "", "");
  TZDecompressionStream zc(&g.source);
  std::vector<char> out(100000);
  // Read reports what half the input yields as a short count; ReadBuffer wants the full number of
  // bytes and raises instead.
  int64_t got = zc.Read(out.data(), 100000);
  EXPECT_GT(got, 0);
  EXPECT_LT(got, 100000);  // what could be produced, no more
  EXPECT_THROW(zc.ReadBuffer(out.data(), 100000), EReadError);
}

}  // namespace
