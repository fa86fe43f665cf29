// List files and container streams: every list kind written and read back, the DIB layout,
// and a table of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/block_stream.h"
#include "core/dib_file.h"
#include "core/list_format.h"
#include "decor_core/decor_fixtures.h"
#include "rtl/exceptions.h"

namespace qv::decor {
namespace {

using qv_test::ListItem;
using qv_test::SampleListItems;

// Hands out its bytes a few at a time, as a slow stream would, and counts what it gave.
class TrickleSource : public ByteSource {
 public:
  // The vector is held by reference: it must outlive the source and keep its size while the source
  // is in use.
  TrickleSource(const std::vector<uint8_t>& data, size_t piece) : data_(data), piece_(piece) {}
  // Reports all that is left, not just the next piece, so a reader can check a length against it
  // before the bytes have arrived.
  uint64_t Available() override { return data_.size() - pos_; }
  size_t ReadSome(void* dest, size_t n) override {
    // The smallest of the three limits applies. At the end the last one is 0, so the call copies
    // nothing and returns 0.
    const size_t k = std::min({n, piece_, data_.size() - pos_});
    std::memcpy(dest, data_.data() + pos_, k);
    pos_ += k;
    return k;
  }
  // Counts what was pulled out of the source, including bytes the reader has buffered but not yet
  // handed out; the reader's own Position leaves those out.
  size_t Given() const { return pos_; }

 private:
  const std::vector<uint8_t>& data_;
  size_t piece_;
  size_t pos_ = 0;
};

TEST(ByteReaderOnASource, ReadsRecordsAsFromMemoryAndOnlyWhatItReadsAhead) {
  std::vector<TDCRItemRecord> items(40);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].Flags = ifHasData | (i % 3 == 0 ? ifCompressed : 0);
    items[i].Description = "Nr. " + std::to_string(i);
    items[i].Ident = static_cast<uint32_t>(i);
    // Payloads grow from 100 to 100 + 39 * 37 = 1543 bytes, so with pieces of 5 bytes and the
    // small read-aheads each record has to be put together from many reads.
    items[i].Payload.assign(100 + i * 37, static_cast<uint8_t>(i));
  }
  ByteWriter w;
  WriteContainer(w, ikString, items, true);
  const size_t size = w.Bytes().size();
  // Bytes() gives access to the writer's own buffer, so this lengthens it in place. The extra
  // bytes keep the end of the source from stopping a reader that takes too much.
  w.Bytes().resize(size + 100000, 0xEE);  // what follows the container
  for (size_t readAhead : {size_t(1), size_t(7), size_t(4096)}) {
    TrickleSource source(w.Bytes(), 5);
    ByteReader r(source, readAhead);
    std::vector<TDCRItemRecord> back;
    ReadContainer(r, ikString, true, back);
    ASSERT_EQ(back.size(), items.size()) << readAhead;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(back[i].Description, items[i].Description);
      EXPECT_EQ(back[i].Payload, items[i].Payload);
    }
    EXPECT_EQ(r.Position(), size) << "the reader hands out exactly the container";
    EXPECT_LE(source.Given(), size + readAhead) << "and takes no more than it reads ahead";
    // Remaining includes the bytes already buffered, so the result is the same for every
    // read-ahead size.
    EXPECT_EQ(r.Remaining(), w.Bytes().size() - size);
  }
  // A record cut short is a read error, not a read beyond the source.
  std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().begin() + static_cast<long>(size / 2));
  // The cut falls at half the container, while the count at its start still promises all 40
  // records.
  TrickleSource source(cut, 3);
  ByteReader r(source, 16);
  std::vector<TDCRItemRecord> back;
  EXPECT_THROW(ReadContainer(r, ikString, true, back), EReadError);
  EXPECT_THROW(r.Seek(0), EReadError) << "a source cannot go back";
}

// a is the record read back and b the one written. The flags are compared with ItemFlags because
// the writer derives them from the fields; the flags set in b may lack some, such as the one for
// an Ident.
void ExpectSame(const TDCRItemRecord& a, const TDCRItemRecord& b, TDCRItemKind kind) {
  EXPECT_EQ(a.Flags, ItemFlags(b, kind));
  // The length of a description is stored in one byte, so the sample's 300 characters come back as
  // 255.
  EXPECT_EQ(a.Description, b.Description.substr(0, 255));
  EXPECT_EQ(a.Ident, b.Ident);
  if (kind == ikImage) {
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.ImageCount, b.ImageCount);
    EXPECT_EQ(a.Masked, b.Masked);
    // An image item without pictures comes back without a payload, whatever b holds, and a mask
    // needs both a picture and Masked.
    EXPECT_EQ(a.Payload, b.ImageCount ? b.Payload : std::vector<uint8_t>());
    EXPECT_EQ(a.Mask, b.ImageCount && b.Masked ? b.Mask : std::vector<uint8_t>());
  } else {
    EXPECT_EQ(a.Payload, (b.Flags & ifHasData) ? b.Payload : std::vector<uint8_t>());
  }
}

TEST(ListFormat, ListFilesOfEveryKindRoundTrip) {
  for (int kind : {lkImageList, lkBitmapList, lkWaveList, lkStringList, lkGraphicList}) {
    const auto items = SampleListItems(kind);
    ByteWriter w;
    WriteListFile(w, kind, items);
    const auto& file = w.Bytes();
    // the header names the kind and points at each record
    ByteReader r(file);
    const TDCRListHeader h = ReadListHeader(r);
    EXPECT_EQ(h.Kind, kind == lkImageList ? lkImageList : kind);
    ASSERT_EQ(h.Count, static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      // A fresh reader for each item goes straight to its offset, counted from the start of the
      // file. A wrong table entry shows up here even where reading the records one after another
      // would succeed.
      ByteReader at(file);
      at.Seek(h.Offsets[i]);
      TDCRItemRecord one;
      ReadItemRecord(at, ItemKindOfList(kind), one);
      ExpectSame(one, items[i], ItemKindOfList(kind));
    }
    std::vector<TDCRItemRecord> back;
    ReadListFile(file, kind, back);
    ASSERT_EQ(back.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) ExpectSame(back[i], items[i], ItemKindOfList(kind));
  }
}

std::vector<uint8_t> Header(const char* sig, std::initializer_list<int32_t> ints);

// A list file whose records stand in another order than its offset table names them, with
// a gap between them.
std::vector<uint8_t> ReorderedListFile(const std::vector<TDCRItemRecord>& items) {
  ByteWriter w;
  // The signature is stored with its length in front, so it takes 9 bytes; with the count the
  // table starts at 13.
  w.U8(8);
  w.Write("DCRSLL30", 8);
  w.I32(static_cast<int32_t>(items.size()));
  const size_t table = w.Position();
  // Placeholders: where a record starts is known only when it is about to be written.
  for (size_t i = 0; i < items.size(); ++i) w.I32(0);
  w.U8(0xEE);  // the gap
  // Runs from the last item down to item 0. The comparison comes before the decrement, so the
  // unsigned index is not used after it wraps.
  for (size_t i = items.size(); i-- > 0;) {
    // Must come before the record is written, while Position is still its first byte.
    w.PatchI32(table + 4 * i, static_cast<int32_t>(w.Position()));
    WriteItemRecord(w, ikString, items[i]);
  }
  return w.Bytes();
}

TEST(ListFormat, RecordsAreReadAtTheirOffsets) {
  const auto items = SampleListItems(lkStringList);
  // With a single item there would be no other order to test.
  ASSERT_GE(items.size(), 2u);
  const std::vector<uint8_t> file = ReorderedListFile(items);
  std::vector<TDCRItemRecord> back;
  ReadListFile(file, lkStringList, back);
  ASSERT_EQ(back.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) ExpectSame(back[i], items[i], ikString);
  // From a stream, too, and the reader stands behind the last record.
  TrickleSource source(file, 5);
  ByteReader r(source, 16);
  ReadListFile(r, lkStringList, back);
  ASSERT_EQ(back.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) ExpectSame(back[i], items[i], ikString);
  // Item 0 stands last in this file and a source cannot go back, so the records have to be taken
  // in file order, not in the order of the table.
  EXPECT_EQ(r.Position(), file.size());
}

TEST(ListFormat, OffsetsIntoTheTableOrAnotherRecordAreFormatErrors) {
  const std::vector<uint8_t> rec = {ifIdent, 5, 0, 0, 0};  // one record of 5 bytes
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"into the count", Header("DCRSLL30", {1, 9}) + rec},
      {"into the table", Header("DCRSLL30", {1, 13}) + rec},
      {"two items at one offset", Header("DCRSLL30", {2, 21, 21}) + rec},
      {"into the middle of a record", Header("DCRSLL30", {2, 21, 23}) + rec},
  };
  // The count lies at 9 to 12 and the table starts at 13. With two items the records start at 13 +
  // 2 * 4 = 21, and the first covers 21 to 25, so 23 falls inside it.
  for (const Case& c : cases) {
    std::vector<TDCRItemRecord> items;
    EXPECT_THROW(ReadListFile(c.file, lkStringList, items), EReadError) << c.name;
  }
  std::vector<TDCRItemRecord> items;
  // The same record at its proper place, 13 + 4 = 17, is accepted, so the refusals above come from
  // the offsets and not from the record.
  ReadListFile(Header("DCRSLL30", {1, 17}) + rec, lkStringList, items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Ident, 5u);
}

TEST(ListFormat, ContainerStreamsWithAndWithoutOffsets) {
  const auto items = SampleListItems(lkStringList);
  for (bool offsets : {false, true}) {
    ByteWriter w;
    WriteContainer(w, ikString, items, offsets);
    ByteReader r(w.Bytes());
    std::vector<TDCRItemRecord> back;
    ReadContainer(r, ikString, offsets, back);
    // Both forms must be used up to the last byte; a table skipped wrongly would leave bytes over
    // or run short.
    EXPECT_EQ(r.Remaining(), 0u);
    ASSERT_EQ(back.size(), 3u);
    ExpectSame(back[0], items[0], ikString);
    ExpectSame(back[1], items[1], ikString);
  }
  ByteWriter empty;
  WriteContainer(empty, ikBitmap, {}, true);
  // Without items there is no table either, even when offsets are asked for: the four bytes are
  // the count 0.
  EXPECT_EQ(empty.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// A container is read the same wherever in a stream it stands: its offsets are positions in
// the stream it was written to, and the reader passes over them.
TEST(ListFormat, AContainerIsReadWhereverItStands) {
  const auto items = SampleListItems(lkStringList);
  ASSERT_GE(items.size(), 2u);
  // Written behind 300 bytes of another stream: the offsets count those bytes.
  ByteWriter w;
  for (int i = 0; i < 300; ++i) w.U8(0xAA);
  WriteContainer(w, ikString, items, true);
  // Starts at the count, so the container can be put anywhere while its table keeps the old
  // positions.
  const std::vector<uint8_t> container(w.Bytes().begin() + 300, w.Bytes().end());
  {
    ByteReader r(container);
    // Steps over the count to the first table entry. In the stream it was written to, the first
    // record stands at 300 + 4 + 3 * 4 = 316.
    r.Seek(4);
    EXPECT_GE(r.U32(), 300u) << "the first offset is a position in the stream written to";
  }
  struct Case {
    const char* name;
    size_t prefix;
    uint32_t table;  // what the table holds; 0 keeps the written offsets
  } cases[] = {{"at the stream's start", 0, 0},
               {"at another position", 7, 0},
               {"where it was written", 300, 0},
               {"with a table pointing anywhere", 5, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.prefix, 0x55);
    bytes.insert(bytes.end(), container.begin(), container.end());
    // A value other than 0 just switches the overwriting on; each entry behind the four bytes of
    // the count is then filled with 0xFF.
    if (c.table)
      for (size_t i = 0; i < items.size(); ++i) std::memset(&bytes[c.prefix + 4 + 4 * i], 0xFF, 4);
    bytes.push_back(0xEE);  // what follows the container
    ByteReader r(bytes);
    // Skip moves forward only, so the same call works for the reader on a source below.
    r.Skip(c.prefix);
    std::vector<TDCRItemRecord> back;
    ReadContainer(r, ikString, true, back);
    ASSERT_EQ(back.size(), items.size()) << c.name;
    for (size_t i = 0; i < items.size(); ++i) ExpectSame(back[i], items[i], ikString);
    EXPECT_EQ(r.Remaining(), 1u) << c.name << ": the reader stands behind the container";
    // From a stream, too.
    TrickleSource source(bytes, 3);
    ByteReader s(source, 8);
    s.Skip(c.prefix);
    ReadContainer(s, ikString, true, back);
    ASSERT_EQ(back.size(), items.size()) << c.name;
    // If the last description is right, each record before it was read at its full length.
    EXPECT_EQ(back.back().Description, items.back().Description.substr(0, 255)) << c.name;
  }
}

TEST(ListFormat, AContainerCutShortOrWithABadCountIsRefused) {
  const std::vector<uint8_t> rec = {ifIdent, 5, 0, 0, 0};  // one record of 5 bytes
  // ints holds the count and the table entries, records says how many records really follow; the
  // damaged cases make the two disagree.
  auto container = [&rec](std::initializer_list<int32_t> ints, size_t records) {
    ByteWriter w;
    for (int32_t v : ints) w.I32(v);
    std::vector<uint8_t> b = w.Bytes();
    for (size_t i = 0; i < records; ++i) b.insert(b.end(), rec.begin(), rec.end());
    return b;
  };
  const std::vector<uint8_t> bad[] = {
      container({-1}, 0),           // a negative count
      container({2, 0, 0}, 1),      // a record missing
      container({1}, 0),            // the table missing
      container({0x10000000}, 1)};  // a count beyond what the stream holds
  for (const auto& b : bad) {
    ByteReader r(b);
    std::vector<TDCRItemRecord> items;
    // The count 0x10000000 would need a table of 1 GB. It has to end as EReadError like the rest;
    // a failed allocation would be another exception and fail the test.
    EXPECT_THROW(ReadContainer(r, ikString, true, items), EReadError);
  }
  // The table holds zeros, which point at no record, and the container is still read: the records
  // are taken one after another.
  const std::vector<uint8_t> good = container({2, 0, 0}, 2);
  ByteReader r(good);
  std::vector<TDCRItemRecord> items;
  ReadContainer(r, ikString, true, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Ident, 5u);
}

TEST(ListFormat, AnItemWithoutDataIsOnlyItsHeaderAndTheNextRecordFollows) {
  ByteWriter w;
  WriteItemRecord(w, ikWave, ListItem(0, "", 5, {}));
  // No flag was passed in, yet ifIdent is written because the Ident is not 0. No length follows,
  // as the item has no data.
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{ifIdent, 5, 0, 0, 0}));
  WriteItemRecord(w, ikWave, ListItem(ifHasData, "", 0, {1, 2}));
  ByteReader r(w.Bytes());
  TDCRItemRecord a, b;
  ReadItemRecord(r, ikWave, a);
  ReadItemRecord(r, ikWave, b);
  // Had the reader expected a payload length for the first item, it would have taken it from the
  // second record and both checks would fail.
  EXPECT_TRUE(a.Payload.empty());
  EXPECT_EQ(b.Payload, (std::vector<uint8_t>{1, 2}));
}

TEST(ListFormat, SignaturesAndExtensions) {
  const uint8_t sll[9] = {8, 'D', 'C', 'R', 'S', 'L', 'L', '3', '0'};
  EXPECT_EQ(ListKindOfSignature(sll), lkStringList);
  const uint8_t shortLen[9] = {7, 'D', 'C', 'R', 'S', 'L', 'L', '3', '0'};
  EXPECT_EQ(ListKindOfSignature(shortLen), lkUnknown) << "the length byte is part of the signature";
  const uint8_t iml[9] = {8, 'D', 'C', 'R', 'I', 'M', 'L', '3', '0'};
  EXPECT_EQ(ListKindOfSignature(iml), lkImageList) << "the first of two equal entries wins";
  const char* ext[] = {"iml", "bmp", "wav", "txt", "*", "bmp", ""};
  // The index into ext is the kind itself. A kind outside the table, such as 9 below, gives an
  // empty text, without a dot even when one is asked for.
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(ListKindExtension(k, false), ext[k]);
  EXPECT_EQ(ListKindExtension(3, true), ".txt");
  EXPECT_EQ(ListKindExtension(9, true), "");
}

// The first number is the count and the others are offsets, so a file with one offset has 9 + 4 +
// 4 = 17 bytes and a record added to it stands at 17.
std::vector<uint8_t> Header(const char* sig, std::initializer_list<int32_t> ints) {
  ByteWriter w;
  w.U8(8);
  w.Write(sig, 8);
  for (int32_t v : ints) w.I32(v);
  return w.Bytes();
}

TEST(ListFormat, DamagedListFilesRaiseReadErrors) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  ByteWriter good;
  WriteListFile(good, lkStringList, SampleListItems(lkStringList));
  // Where the record itself is damaged, its offset 17 is correct, so that the reader gets as far
  // as the damage. The bytes 0xFC, 0xFF, 0xFF, 0xFF are -4, lowest byte first.
  std::vector<Case> cases = {
      {"cut inside the signature", {8, 'D', 'C'}},
      {"count missing", Header("DCRSLL30", {})},
      {"negative count", Header("DCRSLL30", {-1})},
      {"count beyond the file", Header("DCRSLL30", {0x10000000})},
      {"offset beyond the file", Header("DCRSLL30", {1, 5000, 0})},
      {"other signature", Header("DCRWVL30", {0})},
      {"unknown signature", Header("XXXXXXXX", {0})},
      {"description cut", Header("DCRSLL30", {1, 17}) + std::vector<uint8_t>{ifDescription, 200, 'a'}},
      {"negative payload length", Header("DCRSLL30", {1, 17}) + std::vector<uint8_t>{ifHasData, 0xFC, 0xFF, 0xFF, 0xFF}},
      {"payload beyond the file", Header("DCRSLL30", {1, 17}) + std::vector<uint8_t>{ifHasData, 100, 0, 0, 0, 1}},
      {"compressed block size -4", Header("DCRSLL30", {1, 17}) + std::vector<uint8_t>{ifHasData | ifCompressed, 4, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}},
  };
  auto cut = good.Bytes();
  // The last sample item has 50 bytes of uncompressed payload, so taking 10 away damages that
  // record and leaves the ones before it whole.
  cut.resize(cut.size() - 10);
  cases.push_back({"last record cut", cut});
  for (const Case& c : cases) {
    std::vector<TDCRItemRecord> items;
    EXPECT_THROW(ReadListFile(c.file, lkStringList, items), EReadError) << c.name;
  }
}

TEST(ListFormat, DamagedImageItemsRaiseReadErrors) {
  // The columns follow the order in the record, where the height is stored before the width.
  struct Case {
    const char* name;
    int32_t height, width, count;
  } cases[] = {{"width 0", 16, 0, 1},       {"negative height", -1, 16, 1}, {"too many images", 16, 16, 2049},
               {"negative count", 16, 16, -1}, {"huge width", 16, 0x7FFFFFFF, 1}};
  for (const Case& c : cases) {
    ByteWriter w;
    // The record is written by hand, since its sizes are to reach the reader exactly as the table
    // gives them. Flags of 0 mean that no description or Ident comes before the sizes.
    w.U8(0);
    w.I32(c.height);
    w.I32(c.width);
    w.I32(4);
    w.U8(0);
    w.I32(c.count);
    w.I32(0);
    ByteReader r(w.Bytes());
    TDCRItemRecord item;
    EXPECT_THROW(ReadItemRecord(r, ikImage, item), EReadError) << c.name;
  }
}

TEST(DIBLayout, SizesByKind) {
  auto l8 = DIBLayout(10, 4, 256, 24);
  ASSERT_TRUE(l8);
  EXPECT_EQ(l8->BitCount, 8);
  // The header's 40 bytes and 256 palette entries of 4 bytes each.
  EXPECT_EQ(l8->InfoSize, 1064u);
  // A row of 10 pixels at 8 bits is filled up to a multiple of four, 12 bytes.
  EXPECT_EQ(l8->ImageSize, 4u * 12u);
  EXPECT_EQ(l8->FileSize, 14u + 1064u + 48u);
  // Two colours need a palette of 2 * 4 bytes after the 40 of the header.
  EXPECT_EQ(DIBLayout(10, 4, 2, 24)->InfoSize, 48u);
  EXPECT_EQ(DIBLayout(10, 4, 65536, 24)->BitCount, 24) << "16 bits are written as 24";
  EXPECT_EQ(DIBLayout(10, 4, 0, 32)->BitCount, 24);
  // At 24 bits there is no palette, so the header stands alone.
  EXPECT_EQ(DIBLayout(10, 4, 0, 32)->InfoSize, 40u);
  EXPECT_FALSE(DIBLayout(10, 4, 3, 24));
  // sizes that overflow 32 bits are refused, not wrapped
  EXPECT_FALSE(DIBLayout(100000, 100000, 0, 24));
  // One row of 0x7FFFFFFF pixels at 3 bytes each is already more than 32 bits can hold, before the
  // height comes in.
  EXPECT_FALSE(DIBLayout(0x7FFFFFFF, 2, 0, 24));
  EXPECT_FALSE(DIBLayout(-1, 2, 0, 24));
  // Room for the file header of 14 bytes and the info header of 40; the palette is not part of
  // what is written here.
  uint8_t h[54];
  WriteBmpHeaders(*l8, h);
  EXPECT_EQ(h[0], 'B');
  EXPECT_EQ(h[1], 'M');
  // The offset of the pixels is stored lowest byte first and counts the palette too: 14 + 1064 =
  // 1078, or 0x36 and 0x04.
  EXPECT_EQ(h[10] | (h[11] << 8), 14 + 1064);
  // The bit count is 14 bytes into the info header, which itself starts at 14.
  EXPECT_EQ(h[14 + 14], 8);
}

}  // namespace
}  // namespace qv::decor
