// The list components: every list kind saved to a list file and read back, image items,
// wave objects, list references, single items from files, and damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "classes/layout_value.h"
#include "core/list_format.h"
#include "gui/lists/dcr_bitmap_list.h"
#include "gui/lists/dcr_container.h"
#include "gui/lists/dcr_image_list.h"
#include "gui/lists/dcr_image_list_connector.h"
#include "gui/lists/dcr_list_files.h"
#include "gui/lists/dcr_string_list.h"
#include "gui/lists/dcr_wave_list.h"
#include "gui/dcr_streams.h"
#include "gui/dcr_system_calls.h"
#include "gui/dcr_wave.h"
#include "gui/graphics/image_list.h"
#include "platform/gui_test_support.h"
#include "rtl/exceptions.h"
#include "support/temp_dir.h"

namespace qv::decor {
namespace {

// A RIFF wave of n samples, 8-bit mono PCM at 11025 Hz.
std::vector<uint8_t> WaveBytes(uint32_t samples, uint8_t fill = 0x80) {
  // The fill value goes into the whole buffer, but the lines below overwrite each of the 44 header
  // bytes, so it remains in the samples only. 0x80 is the silent level of 8-bit PCM.
  std::vector<uint8_t> w(44 + samples, fill);
  // RIFF numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) w[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(w.data(), "RIFF", 4);
  // The RIFF size leaves out its own tag and size field: 44 + samples - 8 = 36 + samples.
  put32(4, 36 + samples);
  std::memcpy(w.data() + 8, "WAVEfmt ", 8);
  // Length of the PCM format chunk: the 16 bytes from offset 20 to 35.
  put32(16, 16);
  w[20] = 1, w[21] = 0, w[22] = 1, w[23] = 0;
  put32(24, 11025);
  // Bytes per second equal the sample rate here, since one mono 8-bit sample takes one byte.
  put32(28, 11025);
  // Block align 1 at offset 32 and 8 bits per sample at 34, both 16-bit fields.
  w[32] = 1, w[33] = 0, w[34] = 8, w[35] = 0;
  std::memcpy(w.data() + 36, "data", 4);
  put32(40, samples);
  return w;
}

// Colours depend on position and seed, so tests can tell which pixel a copy came from: x drives
// the low byte in steps of 40, y the second byte in steps of 30, both wrapping at 256. With seed
// 9, pixel (20, 5) gets 809 & 0xFF = 0x29 and 159 = 0x9F, giving 0x409F29.
void Paint(TBitmap* b, int w, int h, uint32_t seed) {
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->Canvas()->SetPixel(x, y, static_cast<TColor>(((x * 40 + seed) & 0xFF) | (((y * 30 + seed) & 0xFF) << 8) | 0x400000));
}

// Receiver for change events. It keeps the senders in order of arrival, so a test can check both
// how often an event fired and which object sent it.
class ChangeCount : public TObject {
 public:
  void Hit(TObject* s) { senders.push_back(s); }
  std::vector<TObject*> senders;
};

// Gives each test its own dialog recorder and temporary directory, so files of the same name in
// different tests do not meet.
struct ListsFixture : ::testing::Test {
  qv_test::DialogRecorder dialogs;
  qv_test::TempDir dir{"decor"};
};

// Each of the five items gets its own width, colours, format, description and number, so a record
// read back into the wrong place is noticed. Odd items are compressed, which puts the 1-bit and
// 8-bit ones through compression and the others past it.
TEST_F(ListsFixture, BitmapListRoundTripsThroughAListFileInEveryPixelFormat) {
  TDCRBitmapList list(nullptr);
  const TDCRSavePixelFormat formats[] = {spfDefault, spfMono, spf4bit, spf8bit, spf16bit};
  for (int i = 0; i < 5; ++i) {
    auto* item = static_cast<TDCRBitmapListItem*>(list.Add());
    TBitmap b;
    Paint(&b, 10 + i, 7, 50 * i);
    item->SetBitmap(&b);
    item->SetPixelFormat(formats[i]);
    item->SetCompressed(i % 2 == 1);
    item->SetDescription("bild " + std::to_string(i));
    item->SetIdent(static_cast<uint16_t>(100 + i));
  }
  list.Add();  // an empty item: no payload
  const std::string file = dir.File("bilder.bmp");
  list.SaveToFile(file);
  // Both are filled from the file's header; no list object is needed to learn the kind and the
  // count.
  int32_t count = 0;
  std::vector<uint32_t> offsets;
  EXPECT_EQ(ListFileKind(file, count, &offsets), lkBitmapList);
  EXPECT_EQ(count, 6);
  TDCRBitmapList back(nullptr);
  back.LoadFromFile(file);
  ASSERT_EQ(back.Count(), 6);
  // Covers the five filled items only; the empty sixth is checked at the end. Pixels are not
  // compared here, since 1-, 4- and 8-bit images cannot hold every colour that Paint makes.
  for (int i = 0; i < 5; ++i) {
    TDCRBitmapListItem* a = list.Bitmap(i);
    TDCRBitmapListItem* b = back.Bitmap(i);
    EXPECT_EQ(b->Description(), a->Description());
    EXPECT_EQ(b->Ident(), a->Ident());
    EXPECT_EQ(b->Compressed(), a->Compressed());
    EXPECT_EQ(b->PixelFormat(), a->PixelFormat());
    EXPECT_EQ(b->Bitmap()->Width(), a->Bitmap()->Width());
    EXPECT_EQ(b->Bitmap()->Height(), 7);
  }
  // the default and 16-bit (stored as 24) formats keep every pixel
  EXPECT_EQ(back.Bitmap(0)->Bitmap()->Canvas()->Pixel(3, 2), list.Bitmap(0)->Bitmap()->Canvas()->Pixel(3, 2));
  // Item 4 is 14 by 7, so row 6 is its last one: rows lost at the end would show here.
  EXPECT_EQ(back.Bitmap(4)->Bitmap()->Canvas()->Pixel(5, 6), list.Bitmap(4)->Bitmap()->Canvas()->Pixel(5, 6));
  EXPECT_TRUE(back.Bitmap(5)->Bitmap()->Empty());
}

// Looks at the raw bytes of a single saved item: a flags byte, a 32-bit payload length, then the
// payload from byte 5 on, which is a whole BMP file.
TEST_F(ListsFixture, An8BitItemCarriesABMPImageWithA256EntryColourTable) {
  TDCRBitmapListItem item(nullptr);
  TBitmap b;
  Paint(&b, 9, 5, 3);
  item.SetBitmap(&b);
  item.SetPixelFormat(spf8bit);
  TMemoryStream m;
  item.SaveToStream(&m);
  const auto* p = static_cast<const uint8_t*>(m.Memory());
  // The item has neither description nor number and is not compressed, so no other flag is set.
  EXPECT_EQ(p[0], ifHasData | if8bit);
  // 32-bit length, then "BM", then the info header at 14 + 4
  EXPECT_EQ(p[5], 'B');
  EXPECT_EQ(p[6], 'M');
  // The pixel offset is the 32-bit field at byte 10 of a BMP file. Its two low bytes are enough
  // for the expected 1078 (0x0436).
  const uint32_t bitsOffset = p[5 + 10] | (p[5 + 11] << 8);
  // 14 bytes of file header, then 1064 = 40 bytes of info header + 256 colours of 4 bytes.
  EXPECT_EQ(bitsOffset, 14u + 1064u);
  // The bit count sits 14 bytes into the info header, which itself starts 14 bytes into the BMP.
  EXPECT_EQ(p[5 + 14 + 14], 8);  // bit count
}

TEST_F(ListsFixture, ImageListItemsRoundTripWithTheirMasks) {
  TDCRImageList list(nullptr);
  auto* item = static_cast<TDCRImageListItem*>(list.Add());
  // A new item already has an image size but no images. That size decides how AddImages cuts a
  // strip.
  EXPECT_EQ(item->Width(), 16);
  EXPECT_EQ(item->Height(), 16);
  EXPECT_EQ(item->ImageCount(), 0);
  EXPECT_EQ(item->MaskStrip()->Width(), 0);
  TBitmap strip;
  Paint(&strip, 48, 16, 9);
  item->AddImages(&strip);
  ASSERT_EQ(item->ImageCount(), 3);
  // Masking is switched on after the images were added, so the item has to make a mask for the
  // three it already holds; the checks below expect it to be as wide as the image strip.
  item->SetMasked(true);
  EXPECT_EQ(item->ImageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(item->Entry(i).Masked);
    // X is the image's left edge within the strip: 0, 16 and 32.
    EXPECT_EQ(item->Entry(i).X, 16 * i);
  }
  EXPECT_EQ(item->MaskStrip()->Width(), 48);
  EXPECT_EQ(item->MaskStrip()->Height(), 16);
  EXPECT_EQ(item->MaskStrip()->PixelFormat(), pf1bit);
  item->SetDescription("symbole");
  item->SetCompressed(true);
  list.Add();  // an empty image item
  const std::string file = dir.File("symbole.iml");
  list.SaveToFile(file);
  TDCRImageList back(nullptr);
  back.LoadFromFile(file);
  ASSERT_EQ(back.Count(), 2);
  TDCRImageListItem* b = back.Image(0);
  EXPECT_EQ(b->ImageCount(), 3);
  EXPECT_TRUE(b->Masked());
  EXPECT_EQ(b->Description(), "symbole");
  // The two counts differ in meaning: 0 is an item that exists but has no images, -1 is an index
  // with no item behind it.
  EXPECT_EQ(back.ImageCountOf(1), 0);
  EXPECT_EQ(back.ImageCountOf(2), -1);
  EXPECT_TRUE(back.IsValidImage(0, 2));
  EXPECT_FALSE(back.IsValidImage(0, 3));
  const RECT r = back.ImageRect(0, 2);
  // Image 2 starts after two images of 16 pixels.
  EXPECT_EQ(r.left, 32);
  // The point is relative to the image, not the strip: x = 4 in image 1 is strip column 16 + 4 =
  // 20.
  EXPECT_EQ(back.Pixel(POINT{4, 5}, 0, 1), static_cast<TColor>(strip.Canvas()->Pixel(20, 5)));
  TBitmap one;
  ASSERT_TRUE(IsValidListImage(&back, 0, 2));
  CopyListImage(&back, 0, 2, &one);
  EXPECT_EQ(one.Width(), 16);
  // Column 1 of the copied image 2 is strip column 2 * 16 + 1 = 33.
  EXPECT_EQ(one.Canvas()->Pixel(1, 1), strip.Canvas()->Pixel(33, 1));
  EXPECT_FALSE(IsValidListImage(&back, 0, 3));
}

// An append is refused when the image sizes differ or when the total grows too large. Each refusal
// is checked by its message too, because both raise the same exception class.
TEST_F(ListsFixture, ImageItemLimits) {
  TDCRImageListItem a(nullptr), other(nullptr);
  TBitmap strip;
  Paint(&strip, 32, 16, 1);
  a.AddImages(&strip);
  // The width must be set before the images go in: the same 32-pixel strip is then cut into four
  // images of 8 by 16, which do not fit the 16 by 16 images of the other item.
  other.SetWidth(8);
  other.AddImages(&strip);
  try {
    a.AppendImages(&other);
    // Reached only if nothing was thrown; without it the test would pass silently.
    ADD_FAILURE();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Ungültige Bildgröße");
  }
  TDCRImageListItem wide(nullptr);
  TBitmap big;
  // Exactly 2047 images of 16 pixels, still accepted in one strip. Only the width matters here, so
  // the bitmap is not painted.
  big.SetSize(2047 * 16, 16);
  wide.AddImages(&big);
  EXPECT_EQ(wide.ImageCount(), 2047);
  TDCRImageListItem two(nullptr);
  two.AddImages(&strip);
  try {
    // Would make 2049 images.
    wide.AppendImages(&two);
    ADD_FAILURE();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Zu viele Bilder");
  }
  EXPECT_EQ(wide.ImageCount(), 2047) << "a refused append changes nothing";
  // Sizes match and the count is small, so this one goes through: 2 + 2 images, the last starting
  // at 3 * 16 = 48.
  a.AppendImages(&two);
  EXPECT_EQ(a.ImageCount(), 4);
  EXPECT_EQ(a.Entry(3).X, 48);
}

// An image item holds exactly its images: a record whose strip is wider than its images is
// refused, and copying an item takes its images, not whatever its strip bitmap holds beyond.
TEST_F(ListsFixture, AnImageItemHoldsExactlyItsImages) {
  TBitmap strip;
  Paint(&strip, 64, 16, 3);
  TDCRImageListItem four(nullptr);
  four.AddImages(&strip);
  four.SetMasked(true);
  TDCRItemRecord record;
  // A valid record of four images in a 64-pixel strip, from which the broken ones below are made.
  four.ToRecord(record);
  for (int count : {2, 3, 5}) {
    // A fresh copy for each round, so the image count is the only thing that differs from the
    // valid record.
    TDCRItemRecord r = record;
    // With 2 or 3 the strip is wider than the images need, with 5 it is too narrow (80 pixels
    // wanted, 64 there). Both directions are refused.
    r.ImageCount = count;
    TDCRImageListItem item(nullptr);
    EXPECT_THROW(item.FromRecord(r), EReadError) << count;
    // The refused record must leave nothing behind, not even the images that would have fitted.
    EXPECT_EQ(item.ImageCount(), 0) << count;
  }
  TDCRImageListItem back(nullptr);
  // The unchanged record loads, which shows that the count alone caused the refusals.
  back.FromRecord(record);
  EXPECT_EQ(back.ImageCount(), 4);

  TDCRImageListItem two(nullptr);
  Paint(&strip, 32, 16, 5);
  two.AddImages(&strip);
  // Resizing the bitmap directly bypasses the item, so its image count stays 2 while the strip is
  // 64 wide.
  two.Strip()->SetSize(64, 16);  // a strip bitmap larger than its two images
  TDCRImageListItem copy(nullptr);
  copy.Assign(&two);
  EXPECT_EQ(copy.ImageCount(), 2);
  EXPECT_EQ(copy.Strip()->Width(), 32);
  // A wider bitmap handed in is cut into as many images as it holds.
  TDCRImageListItem added(nullptr);
  // Here the same bitmap is plain input without a count of its own, so its width decides: 64 / 16
  // = 4 images.
  added.AddImages(two.Strip());
  EXPECT_EQ(added.ImageCount(), 4);
}

// Both kinds are saved with an empty item among the filled ones. An empty item still takes up a
// record, and misjudging its length would spoil every record after it.
TEST_F(ListsFixture, WaveAndStringListsRoundTrip) {
  TDCRWaveList waves(nullptr);
  auto* w = static_cast<TDCRWaveListItem*>(waves.Add());
  TMemoryStream m;
  const auto bytes = WaveBytes(5000, 0x90);
  m.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the stream at its end; without this step the wave would load from an empty
  // rest.
  m.SetPosition(0);
  w->Wave()->LoadFromStream(&m);
  // Only the first wave is compressed, the third holds the same bytes uncompressed, so both ways
  // of storing are compared with the same source.
  w->SetCompressed(true);
  w->SetIdent(4);
  waves.Add();  // no data
  auto* w3 = static_cast<TDCRWaveListItem*>(waves.Add());
  // The first load has used up the stream, so it must go back to the start before it can serve
  // again.
  m.SetPosition(0);
  w3->Wave()->LoadFromStream(&m);
  waves.SaveToFile(dir.File("klang.wav"));
  TDCRWaveList wback(nullptr);
  wback.LoadFromFile(dir.File("klang.wav"));
  ASSERT_EQ(wback.Count(), 3);
  EXPECT_EQ(wback.Wave(0)->Wave()->Bytes(), bytes);
  EXPECT_EQ(wback.Wave(0)->Ident(), 4);
  EXPECT_TRUE(wback.Wave(1)->Wave()->Empty());
  EXPECT_EQ(wback.Wave(2)->Wave()->Bytes(), bytes) << "the record after an empty one is read correctly";

  TDCRStringList texts(nullptr);
  auto* s = static_cast<TDCRStringListItem*>(texts.Add());
  s->Items()->Add("Erste Zeile");
  // Umlauts lie outside ASCII and would show a change of encoding between saving and loading.
  s->Items()->Add("Zweite Zeile äöü");
  s->SetDescription("texte");
  texts.Add();
  texts.SaveToFile(dir.File("texte.txt"));
  TDCRStringList sback(nullptr);
  sback.LoadFromFile(dir.File("texte.txt"));
  ASSERT_EQ(sback.Count(), 2);
  EXPECT_EQ(sback.Strings(0)->Items()->Text(), s->Items()->Text());
  // An item without lines comes back with none, not with a single blank line.
  EXPECT_EQ(sback.Strings(1)->Items()->Count(), 0);
}

// The stored offsets count from the start of the stream, not of the container. A prefix before the
// container makes the two differ, so following an offset directly shows which one was written.
TEST_F(ListsFixture, ContainerStreamOffsetsArePositionsInTheStream) {
  TDCRStringList texts(nullptr);
  for (const char* t : {"eins", "zwei", "drei"}) static_cast<TDCRStringListItem*>(texts.Add())->Items()->Add(t);
  TMemoryStream m;
  m.WriteBuffer("prefix", 6);
  texts.SaveToStream(&m, true);
  // 6 bytes of prefix, 4 of item count and two offsets of 4 bytes each lead to position 18.
  m.SetPosition(6 + 4 + 4 * 2);  // the third offset
  const int32_t third = ReadInt32(&m);
  m.SetPosition(third);
  TDCRStringListItem item(nullptr);
  // Each record stands by itself: an item can load from its offset without the list being read
  // first.
  item.LoadFromStream(&m);
  EXPECT_EQ(item.Items()->Strings(0), "drei");
  m.SetPosition(6);
  TDCRStringList back(nullptr);
  back.LoadFromStream(&m, true);
  EXPECT_EQ(back.Count(), 3);
  // The reader uses up the container to its last byte, so data stored after it could be read next.
  EXPECT_EQ(m.Position(), m.Size());
  // The container copied into another stream at another position loads there just the same:
  // the reader passes over the offsets.
  for (int64_t at : {0, 2, 40}) {
    TMemoryStream moved;
    for (int64_t i = 0; i < at; ++i) moved.WriteBuffer("x", 1);
    // Leaves out the prefix but keeps the offsets unchanged, so they are now wrong by at - 6: 6
    // too large at position 0, 34 too small at position 40.
    moved.WriteBuffer(static_cast<const char*>(m.Memory()) + 6, m.Size() - 6);
    moved.SetPosition(at);
    TDCRStringList again(nullptr);
    again.LoadFromStream(&moved, true);
    // Stops on a wrong count, as the next check reads the third item.
    ASSERT_EQ(again.Count(), 3) << at;
    EXPECT_EQ(again.Strings(2)->Items()->Strings(0), "drei") << at;
    EXPECT_EQ(moved.Position(), moved.Size()) << at;
  }
}

// One item is picked out of a list file by its zero-based index, without a list to hold it. The
// kind the caller asks for has to match the file.
TEST_F(ListsFixture, LoadingOneItemFromAListFile) {
  TDCRStringList texts(nullptr);
  for (const char* t : {"eins", "zwei"}) static_cast<TDCRStringListItem*>(texts.Add())->Items()->Add(t);
  const std::string file = dir.File("texte.txt");
  texts.SaveToFile(file);
  TDCRStringListItem item(nullptr);
  EXPECT_TRUE(LoadListItemFromFile(file, lkStringList, nullptr, &item, 1));
  EXPECT_EQ(item.Items()->Strings(0), "zwei");
  // Without an item to load into the answer is False rather than an exception.
  EXPECT_FALSE(LoadListItemFromFile(file, lkStringList, nullptr, nullptr, 0));
  try {
    LoadListItemFromFile(file, lkWaveList, nullptr, &item, 0);
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The expected text keeps a literal %s: the file name is added at the end instead of replacing
    // the placeholder.
    EXPECT_EQ(std::string(e.what()), "Datei %s kann nicht geöffnet werden: " + file);
  }
  // The file holds indexes 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(LoadListItemFromFile(file, lkStringList, nullptr, &item, 2), EListError);
}

// Loading is all or nothing: the old items may go only once every new one has been read.
TEST_F(ListsFixture, ADamagedListFileLeavesTheListAsItWas) {
  TDCRStringList texts(nullptr);
  static_cast<TDCRStringListItem*>(texts.Add())->Items()->Add("bleibt");
  const std::string file = dir.File("kaputt.txt");
  TDCRStringList other(nullptr);
  // Three items against the list's one, so a half-finished load would also change the count.
  for (int i = 0; i < 3; ++i) static_cast<TDCRStringListItem*>(other.Add())->Items()->Add("x");
  other.SaveToFile(file);
  std::string bytes = qv_test::TempDir::ReadAll(file);
  // Cuts into the last record only. The header and the first two records stay good, so the error
  // comes after items have already been read.
  bytes.resize(bytes.size() - 3);
  qv_test::TempDir::WriteAll(file, bytes);
  EXPECT_THROW(texts.LoadFromFile(file), EReadError);
  ASSERT_EQ(texts.Count(), 1);
  EXPECT_EQ(texts.Strings(0)->Items()->Strings(0), "bleibt");
}

TEST_F(ListsFixture, AListMadeWithoutTheSetsStartUpRegistersItsItemClass) {
  // A stored layout's items are read by class name: a list registers its item class.
  const struct {
    const TClassInfo* item;
    // A function rather than a finished list, because the constructor must run after the class has
    // been unregistered.
    std::function<TComponent*()> make;
  } cases[] = {
      {&TDCRBitmapListItem::StaticClass(), [] { return new TDCRBitmapList(nullptr); }},
      {&TDCRImageListItem::StaticClass(), [] { return new TDCRImageList(nullptr); }},
      {&TDCRWaveListItem::StaticClass(), [] { return new TDCRWaveList(nullptr); }},
      {&TDCRStringListItem::StaticClass(), [] { return new TDCRStringList(nullptr); }},
  };
  for (const auto& c : cases) {
    // Other tests or start-up code may have registered the class already; removing it leaves the
    // list's constructor as the only one that can put it back.
    UnRegisterComponentClass(*c.item);
    ASSERT_EQ(FindClass(c.item->Name), nullptr);
    TComponent* list = c.make();
    // Compares addresses: the very same class information must be found, not just one of the same
    // name.
    EXPECT_EQ(FindClass(c.item->Name), c.item) << c.item->Name;
    Free(list);
    // Makes sure the class is registered for the tests that run after this one in the same
    // process.
    RegisterComponentClass(*c.item);
  }
}

TEST_F(ListsFixture, AListFileOfAnotherKindIsRefusedWithTheOpenErrorAndTheListStays) {
  TDCRStringList texts(nullptr);
  static_cast<TDCRStringListItem*>(texts.Add())->Items()->Add("bleibt");
  const std::string file = dir.File("fremd.txt");
  const struct {
    const char* name;
    // The length is given for each string because the bytes contain zeros, which would otherwise
    // end it early: 1 length byte + 8 of signature + 4 of count = 13.
    std::string bytes;
  } cases[] = {
      {"a wave list file", std::string("\x08" "DCRWVL30\x00\x00\x00\x00", 13)},
      {"an unknown signature", std::string("\x08" "XXXXXXXX\x00\x00\x00\x00", 13)},
      {"an unknown signature with a wild count", std::string("\x08" "DCRSLL31\xff\xff\xff\x7f", 13)},
  };
  // The kind must be judged before the count is used. The third case claims 0x7FFFFFFF items, so a
  // reader that went on to them would run into the end of the file and report a read error
  // instead.
  for (const auto& c : cases) {
    qv_test::TempDir::WriteAll(file, c.bytes);
    try {
      texts.LoadFromFile(file);
      ADD_FAILURE() << c.name;
    } catch (const EReadError&) {
      // This handler has to come before the general one, since EReadError is an Exception too and
      // would otherwise be caught there.
      ADD_FAILURE() << c.name << ": a stream error instead of the open error";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Datei %s kann nicht geöffnet werden: " + file) << c.name;
    }
    ASSERT_EQ(texts.Count(), 1) << c.name;
    EXPECT_EQ(texts.Strings(0)->Items()->Strings(0), "bleibt") << c.name;
  }
  // The list's own kind still loads from such a file.
  TDCRStringList other(nullptr);
  static_cast<TDCRStringListItem*>(other.Add())->Items()->Add("neu");
  other.SaveToFile(file);
  texts.LoadFromFile(file);
  // Loading replaces the old items: "neu" stands at index 0, where "bleibt" was.
  EXPECT_EQ(texts.Strings(0)->Items()->Strings(0), "neu");
}

TEST_F(ListsFixture, DecompressStreamRefusesANegativeBlockSizeInsteadOfLooping) {
  TMemoryStream src, dest;
  WriteInt32(&src, 4);
  // After the 4 bytes of this size have been read, a step of -4 would lead back to the same size,
  // again and again.
  WriteInt32(&src, -4);
  src.SetPosition(0);
  EXPECT_THROW(DecompressStream(&src, &dest), EReadError);
  // and a good stream round-trips through the class library's streams
  TMemoryStream plain, packed, back;
  const std::string text(100000, 'q');
  plain.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  plain.SetPosition(0);
  CompressStream(&plain, &packed, plain.Size());
  // 100000 equal characters pack very well; a result near the original size would mean the data
  // was merely copied.
  EXPECT_LT(packed.Size(), 2000);
  packed.SetPosition(0);
  DecompressStream(&packed, &back);
  EXPECT_EQ(back.Size(), static_cast<int64_t>(text.size()));
  // Decompressing stops exactly at the end of the packed data, so whatever follows in a stream
  // stays readable.
  EXPECT_EQ(packed.Position(), packed.Size());
}

// A stream far larger than anything worth reading whole: the given bytes, then zeros.
class HugeStream : public TStream {
 public:
  HugeStream(std::vector<uint8_t> head, int64_t size) : head_(std::move(head)), size_(size) {}
  int64_t Read(void* buffer, int64_t count) override {
    // Hands out no more than what is left, and 0 bytes once the position is at or past the end,
    // which Seek allows.
    const int64_t n = std::max<int64_t>(0, std::min(count, size_ - pos_));
    auto* out = static_cast<uint8_t*>(buffer);
    for (int64_t i = 0; i < n; ++i) {
      const int64_t at = pos_ + i;
      out[i] = at < static_cast<int64_t>(head_.size()) ? head_[static_cast<size_t>(at)] : 0;
    }
    pos_ += n;
    // Counted apart from the position, because seeking moves the position without reading
    // anything.
    read_ += n;
    return n;
  }
  // Read-only: reports that no byte was written.
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, int origin) override {
    // Origins as in the usual stream convention: 0 from the start, 1 from the current position,
    // anything else from the end.
    pos_ = origin == 0 ? offset : origin == 1 ? pos_ + offset : size_ + offset;
    return pos_;
  }
  int64_t Size() override { return size_; }
  int64_t BytesRead() const { return read_; }

 private:
  std::vector<uint8_t> head_;
  int64_t size_;
  int64_t pos_ = 0;
  int64_t read_ = 0;
};

// Reading one item must not depend on how much follows it. The stream holds one real record and
// claims 3 GiB, so a reader that fetched the whole rest first would show in the count of bytes
// read.
TEST_F(ListsFixture, AnItemIsReadFromAStreamWithGigabytesAfterIt) {
  TDCRStringListItem source(nullptr);
  source.Items()->Add("klein");
  TMemoryStream record;
  source.SaveToStream(&record);
  std::vector<uint8_t> head(static_cast<size_t>(record.Size()));
  std::memcpy(head.data(), record.Memory(), head.size());
  // The cast matters: 3 << 30 does not fit a 32-bit int.
  HugeStream huge(head, int64_t(3) << 30);
  TDCRStringListItem item(nullptr);
  item.LoadFromStream(&huge);
  ASSERT_EQ(item.Items()->Count(), 1);
  EXPECT_EQ(item.Items()->Strings(0), "klein");
  EXPECT_EQ(huge.Position(), record.Size()) << "the stream stands just after the record";
  EXPECT_LT(huge.BytesRead(), int64_t(1) << 20) << "only what the record needs is read";
}

// Makes the file Size bytes long without writing the bytes (a sparse tail).
void Extend(const std::string& file, int64_t size) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // ASSERT macros return from the function they stand in, which is why this helper returns void.
  // They end only the helper, not the calling test.
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at;
  at.QuadPart = size;
  // Moving the pointer past the end does not change the file by itself; SetEndOfFile then makes
  // the current position its new end.
  ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
}

// The file form of the check above: the list is saved normally and then stretched to over 1 GiB,
// so the header and the wanted item lie in the first few bytes and all the rest is filler.
TEST_F(ListsFixture, AListFilesHeaderAndOneItemAreReadFromAHugeFile) {
  TDCRStringList texts(nullptr);
  for (const char* t : {"eins", "zwei"}) static_cast<TDCRStringListItem*>(texts.Add())->Items()->Add(t);
  const std::string file = dir.File("gross.txt");
  texts.SaveToFile(file);
  Extend(file, (int64_t(1) << 30) + 4096);
  int32_t count = 0;
  std::vector<uint32_t> offsets;
  EXPECT_EQ(ListFileKind(file, count, &offsets), lkStringList);
  EXPECT_EQ(count, 2);
  // One offset for each item, although the file goes on far behind the last record.
  ASSERT_EQ(offsets.size(), 2u);
  TDCRStringListItem item(nullptr);
  EXPECT_TRUE(LoadListItemFromFile(file, lkStringList, nullptr, &item, 1));
  EXPECT_EQ(item.Items()->Strings(0), "zwei");
}

TEST_F(ListsFixture, MaskedImagesKeepTheirColoursOnACanvasThatDrewColouredText) {
  // One image: its left half red and opaque, its right half black and transparent.
  TDCRImageListItem item(nullptr);
  item.SetMasked(true);
  TBitmap image, mask;
  image.SetSize(16, 16);
  // The whole image is painted black first, then the left half red over it; in the other order the
  // black would cover the red.
  image.Canvas()->Brush()->SetColor(clBlack);
  image.Canvas()->FillRect(RECT{0, 0, 16, 16});
  image.Canvas()->Brush()->SetColor(clRed);
  image.Canvas()->FillRect(RECT{0, 0, 8, 16});
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(16, 16);
  // In the mask white means transparent and black opaque, so the right half stays white and the
  // left half is painted black over it.
  mask.Canvas()->Brush()->SetColor(clWhite);
  mask.Canvas()->FillRect(RECT{0, 0, 16, 16});
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(RECT{0, 0, 8, 16});
  item.AddImages(&image, &mask);
  ASSERT_EQ(item.ImageCount(), 1);
  // A mask strip given as a monochrome device bitmap (as a caller may hand one in): its
  // bits take the colours of the device context it is drawn on.
  std::vector<uint8_t> rows;
  // One bit per pixel and two bytes per row: 0x00 for the eight opaque pixels on the left, 0xFF
  // for the eight transparent ones on the right. CreateBitmap wants rows in whole 16-bit words,
  // which 16 pixels fill exactly.
  for (int y = 0; y < 16; ++y) rows.insert(rows.end(), {0x00, 0xFF});
  item.MaskStrip()->SetHandle(CreateBitmap(16, 16, 1, 1, rows.data()));
  // The target has written white text on a black brush before the image comes.
  TBitmap target;
  target.SetSize(16, 16);
  target.Canvas()->Brush()->SetColor(clLime);
  target.Canvas()->FillRect(RECT{0, 0, 16, 16});
  target.Canvas()->Font()->SetColor(clWhite);
  target.Canvas()->Brush()->SetColor(clBlack);
  // The point (40, 40) lies outside the 16 by 16 target, so no pixel changes, but the device
  // context has been used with white text on black. Windows draws 0 bits of a monochrome bitmap in
  // the text colour and 1 bits in the background colour, so with these colours the mask would come
  // out inverted unless drawing sets its own.
  target.Canvas()->TextOut(40, 40, "x");
  item.DrawImage(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(2, 8)), ColorToRGB(clRed)) << "the opaque part";
  EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(12, 8)), ColorToRGB(clLime)) << "the transparent part";
}

TEST_F(ListsFixture, SettingAnItemsBitmapNotifiesOnce) {
  TDCRBitmapList list(nullptr);
  auto* item = static_cast<TDCRBitmapListItem*>(list.Add());
  ChangeCount c;
  // Hooked up after the item was added, so only events from SetBitmap are counted.
  item->OnChange = TNotifyEvent(&c, &ChangeCount::Hit);
  TBitmap b;
  Paint(&b, 5, 4, 3);
  item->SetBitmap(&b);
  // The new bitmap changes size, format and pixels at once, yet the listener hears of it a single
  // time.
  EXPECT_EQ(c.senders.size(), 1u);
  EXPECT_EQ(item->Bitmap()->Width(), 5);
}

TEST_F(ListsFixture, ListsGiveThePaletteOfBitmapsWithAColourTable) {
  TDCRBitmapList list(nullptr);
  auto* item = static_cast<TDCRBitmapListItem*>(list.Add());
  TBitmap b;
  // An 8-bit bitmap has a colour table, from which a palette can be made; the 24-bit one further
  // down has none.
  b.SetPixelFormat(pf8bit);
  b.SetSize(4, 4);
  item->SetBitmap(&b);
  HPALETTE p = list.ListPalette(0);
  ASSERT_NE(p, nullptr);
  // Asked without a buffer, GetPaletteEntries returns the number of entries in the palette.
  EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 256u);
  EXPECT_EQ(list.ListPalette(0), p) << "owned by the bitmap, made once";
  // The list has one item only, so index 1 gives no palette rather than an error.
  EXPECT_EQ(list.ListPalette(1), nullptr);
  TBitmap deep;
  Paint(&deep, 4, 4, 1);
  item->SetBitmap(&deep);
  EXPECT_EQ(list.ListPalette(0), nullptr) << "no colour table";
}

TEST_F(ListsFixture, AssignCopiesTheDrawingSettingsOfAnImageItem) {
  TDCRImageListItem a(nullptr), b(nullptr);
  EXPECT_EQ(a.DrawSettings(), TDCRImageDrawSettings{});
  EXPECT_EQ(a.DrawSettings().DrawStyle, 2);
  // The style 0 differs from the default 2, so a copy that left the target at its defaults would
  // not compare equal.
  TDCRImageDrawSettings other{0, clRed, clBlue, 1, 1};
  a.SetDrawSettings(other);
  b.Assign(&a);
  EXPECT_EQ(b.DrawSettings(), other);
}

TEST_F(ListsFixture, ImagesOfOlderLayoutsAreReadFromTheHiddenBitmap) {
  TBitmap strip;
  Paint(&strip, 48, 16, 5);
  TMemoryStream bmp;
  strip.SaveToStream(bmp);
  TLayoutValue v;
  v.kind = TLayoutValue::Kind::Binary;
  const uint32_t size = static_cast<uint32_t>(bmp.Size());
  // The binary value is a 32-bit length followed by a complete BMP file; both parts are put
  // together by hand here.
  v.Binary.assign(reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
  v.Binary.insert(v.Binary.end(), static_cast<uint8_t*>(bmp.Memory()), static_cast<uint8_t*>(bmp.Memory()) + bmp.Size());
  TDCRImageListItem item(nullptr);
  TFiler filer;
  // Defining the properties only enters the readers under their names. Nothing is loaded until the
  // reader found for "Bitmap" is called with the value.
  item.DefineProperties(filer);
  const TFiler::Reader* r = filer.Find("Bitmap");
  ASSERT_NE(r, nullptr);
  (*r)(v);
  EXPECT_EQ(item.ImageCount(), 3);
  TBitmap one;
  ASSERT_TRUE(item.CopyImage(1, &one));
  // The strip is cut at the default width of 16, so column 2 of image 1 is strip column 18.
  EXPECT_EQ(one.Canvas()->Pixel(2, 3), strip.Canvas()->Pixel(18, 3));
}

TEST_F(ListsFixture, ImagesOfOtherImageListsAreCheckedAndCopiedByTheirIndex) {
  TImageList plain(nullptr);
  plain.SetSize(8, 8);
  for (TColor c : {clRed, clBlue}) {
    TBitmap b;
    b.SetSize(8, 8);
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect(RECT{0, 0, 8, 8});
    // The colour bitmap stands in both handle fields at first; the mask field gets the monochrome
    // bitmap as soon as that is painted.
    ICONINFO ii{TRUE, 0, 0, b.Handle(), b.Handle()};
    TBitmap m;
    m.SetPixelFormat(pf1bit);
    m.SetSize(8, 8);
    // Black in an icon's mask means opaque, so the whole square shows its colour.
    m.Canvas()->Brush()->SetColor(clBlack);
    m.Canvas()->FillRect(RECT{0, 0, 8, 8});
    ii.hbmMask = m.Handle();
    HICON icon = CreateIconIndirect(&ii);
    plain.AddIcon(icon);
    // An icon from CreateIconIndirect belongs to the caller. The list goes on being used after
    // this, so its images do not depend on the icon.
    DestroyIcon(icon);
  }
  ASSERT_EQ(plain.Count(), 2);
  EXPECT_FALSE(IsValidListImage(nullptr, 0, 0));
  EXPECT_TRUE(IsValidListImage(&plain, 0, 1));
  EXPECT_FALSE(IsValidListImage(&plain, 0, 2));
  TBitmap copy;
  CopyListImage(&plain, 0, 1, &copy);
  // Red was added first, so index 1 is the blue image.
  EXPECT_EQ(ColorToRGB(copy.Canvas()->Pixel(3, 3)), ColorToRGB(clBlue));
  CopyListImage(&plain, 0, 1, nullptr);  // nothing to copy into: nothing happens
}

// Which list and image index names an image, as a fill asks it: the same rule in every
// decorative list (an index from 0 to below the list's image count, a list index in range),
// but the bitmap list, whose item is one picture that any index names.
TEST_F(ListsFixture, EveryListNamesItsImagesByOneRule) {
  TDCRImageList images(nullptr);
  TBitmap strip;
  Paint(&strip, 32, 16, 3);
  static_cast<TDCRImageListItem*>(images.Add())->AddImages(&strip);  // two images
  images.Add();                                                       // none
  TDCRBitmapList bitmaps(nullptr);
  // Paints straight into the item's own picture instead of handing in a bitmap.
  Paint(static_cast<TDCRBitmapListItem*>(bitmaps.Add())->Picture(), 5, 4, 7);
  bitmaps.Add();  // an empty picture
  TImageList plain(nullptr);
  plain.SetSize(16, 16);
  for (int i = 0; i < 2; ++i) {
    TBitmap image, mask;
    Paint(&image, 16, 16, 11);
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(16, 16);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(RECT{0, 0, 16, 16});
    ICONINFO ii{TRUE, 0, 0, mask.Handle(), image.Handle()};
    HICON icon = CreateIconIndirect(&ii);
    plain.AddIcon(icon);
    DestroyIcon(icon);
  }
  TDCRImageListConnector connector(nullptr);
  connector.ImageLists()->AddList(&plain);  // two images
  // An entry that exists but refers to no list: its index is in range, yet it has no images.
  connector.ImageLists()->AddList(nullptr);
  // The table below is written for exactly two images in each of these lists, so the test stops if
  // they were not set up that way.
  ASSERT_EQ(images.ImageCountOf(0), 2);
  ASSERT_EQ(plain.Count(), 2);

  struct Case {
    const char* what;
    TCustomImageList* list;
    // listIndex picks the item or connected list, index the image within it. A plain image list
    // has a single level and passes over listIndex, as its case with 5 shows.
    int listIndex, index;
    bool valid;
  } cases[] = {
      {"image list: first image", &images, 0, 0, true},
      {"image list: last image", &images, 0, 1, true},
      {"image list: past the last", &images, 0, 2, false},
      {"image list: no image", &images, 0, -1, false},
      {"image list: an item without images", &images, 1, 0, false},
      {"image list: list past the last", &images, 2, 0, false},
      {"image list: no list", &images, -1, 0, false},
      {"connector: last image", &connector, 0, 1, true},
      {"connector: past the last", &connector, 0, 2, false},
      {"connector: no image", &connector, 0, -1, false},
      {"connector: an item without a list", &connector, 1, 0, false},
      {"connector: list past the last", &connector, 2, 0, false},
      {"connector: no list", &connector, -1, 0, false},
      {"plain list: last image, any list", &plain, 5, 1, true},
      {"plain list: past the last", &plain, 0, 2, false},
      {"plain list: no image", &plain, 0, -1, false},
      {"bitmap list: the picture", &bitmaps, 0, 0, true},
      {"bitmap list: the picture by any index", &bitmaps, 0, 3, true},
      {"bitmap list: the picture by -1", &bitmaps, 0, -1, true},
      {"bitmap list: an empty picture", &bitmaps, 1, 0, false},
      {"bitmap list: list past the last", &bitmaps, 2, 0, false},
      {"bitmap list: no list", &bitmaps, -1, 0, false},
  };
  for (const Case& c : cases) {
    // Adds the name of the case to each failure message in this round.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsValidListImage(c.list, c.listIndex, c.index), c.valid);
    // What is valid is copied; what is not leaves the picture as it was.
    TBitmap copy;
    if (c.valid) {
      CopyListImage(c.list, c.listIndex, c.index, &copy);
      EXPECT_FALSE(copy.Empty());
    }
  }
  // The counts behind the rule: -1 for a list out of range, but 0 in the bitmap list.
  EXPECT_EQ(images.ImageCountOf(2), -1);
  EXPECT_EQ(connector.ImageCountOf(2), -1);
  EXPECT_EQ(connector.ImageCountOf(1), 0);
  // The bitmap list answers 0 both for a missing item and for an empty picture, so its count
  // cannot tell the two apart.
  EXPECT_EQ(bitmaps.ImageCountOf(2), 0);
  EXPECT_EQ(bitmaps.ImageCountOf(1), 0);
}

TEST_F(ListsFixture, MakeDIBFileNeedsABitmap) {
  try {
    MakeDIBFile(nullptr, nullptr, 0);
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The message is compared as well, because the general class Exception alone would not show
    // which error was raised.
    EXPECT_STREQ(e.what(), "Bitmap ist ungültig");
  }
}

// ---- waves ----

struct SoundLog {
  // One entry for each sound that reached the system, holding the flags it was started with.
  std::vector<UINT> flags;
  UINT devices = 1;
};
// Global because the replaced system calls capture nothing and can only reach their log this way.
// The fixture resets it before each test.
SoundLog sounds;

struct WaveFixture : ::testing::Test {
  // Replaces the two sound calls, so no test needs a sound device or makes a noise. The device
  // count is looked up at each call, so a test can change it halfway through.
  WaveFixture() {
    sounds = SoundLog();
    DecorSystem().WaveDevices = [] { return sounds.devices; };
    DecorSystem().PlaySoundMemory = [](const void*, UINT f) {
      sounds.flags.push_back(f);
      return TRUE;
    };
  }
  // Puts the real system calls back, so later tests do not run into these replacements.
  ~WaveFixture() override { ResetDecorSystem(); }
  static void Load(TDCRWave& w, const std::vector<uint8_t>& bytes) {
    TMemoryStream m;
    // An empty vector may have no data pointer to pass on; the stream then simply stays empty.
    if (!bytes.empty()) m.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    m.SetPosition(0);
    w.LoadFromStream(&m);
  }
};

// Three ways a load can end without a usable wave: wrong contents and a header cut short raise
// different exceptions and leave the old wave alone, while an empty source is no error and clears
// it.
TEST_F(WaveFixture, A44ByteRiffWaveLoadsAndOtherBytesKeepThePreviousWave) {
  TDCRWave w;
  // No samples at all: the header by itself counts as a wave.
  Load(w, WaveBytes(0));
  EXPECT_EQ(w.Size(), 44);
  TDCRWaveFormat f;
  TMemoryStream m;
  m.WriteBuffer(w.Bytes().data(), 44);
  EXPECT_TRUE(IsRiffWave(&m, &f));
  EXPECT_TRUE(f.PCM);
  EXPECT_TRUE(f.Mono);
  EXPECT_EQ(f.SampleRate, 11025u);
  // Writing had left the stream at 44, so the check itself goes back to the start and a load can
  // follow directly.
  EXPECT_EQ(m.Position(), 0);
  // Longer than a full header, so the wrong contents are the reason for the refusal and not the
  // length.
  std::vector<uint8_t> text(60, 'x');
  try {
    Load(w, text);
    ADD_FAILURE();
  } catch (const EDCRInvalidWave& e) {
    EXPECT_STREQ(e.what(), "TDCRWave: Datei %s kann nicht geöffnet werden");
  }
  EXPECT_EQ(w.Size(), 44) << "the previous wave stays";
  // The tag is right but the stream ends inside the size field, which makes it a read error
  // instead of a wrong format.
  std::vector<uint8_t> cut = {'R', 'I', 'F', 'F', 1, 2};
  EXPECT_THROW(Load(w, cut), EDCRErrorCheckingWave);
  EXPECT_EQ(w.Size(), 44);
  Load(w, {});
  EXPECT_TRUE(w.Empty()) << "an empty source clears the wave";
}

TEST_F(WaveFixture, PlayModesAndNoDevice) {
  TDCRWave w;
  EXPECT_FALSE(w.Play(wpmSync)) << "no data";
  Load(w, WaveBytes(100));
  EXPECT_TRUE(w.Play(wpmSync));
  EXPECT_TRUE(w.Play(wpmAsync));
  EXPECT_TRUE(w.Play(wpmLoop));
  // A mode that does not exist plays like wpmSync.
  EXPECT_TRUE(w.Play(9));
  // PlaySound flags: 6 is memory (4) with no default sound (2), 7 adds asynchronous (1), 15 adds
  // the loop (8), which works only together with asynchronous. There are four entries for five
  // calls, since the call without data never reached the system.
  EXPECT_EQ(sounds.flags, (std::vector<UINT>{6, 7, 15, 6}));
  sounds.devices = 0;
  EXPECT_FALSE(w.Play(wpmSync));
  // Without a device the sound is not even handed to the system.
  EXPECT_EQ(sounds.flags.size(), 4u);
}

TEST_F(WaveFixture, AssignCopiesTheBytes) {
  TDCRWave a, b;
  Load(a, WaveBytes(10, 0x11));
  b.Assign(&a);
  EXPECT_EQ(b.Bytes(), a.Bytes());
  // Assigning nothing is allowed and clears the wave.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST_F(WaveFixture, AWrongTagIsAnsweredBeforeTheRestOfTheHeaderIsRead) {
  // Short streams: a tag that does not match answers False; a stream that ends before a tag
  // could be compared is a read error.
  const struct {
    const char* name;
    // Built with explicit lengths, since the size fields contain zero bytes.
    std::string bytes;
    bool error;
  } cases[] = {
      {"another first tag", std::string("RIFX", 4), false},
      {"no WAVE after the size", std::string("RIFF\x10\0\0\0AVI ", 12), false},
      {"no format chunk after WAVE", std::string("RIFF\x10\0\0\0WAVEdata", 16), false},
      {"ends inside the size", std::string("RIFF\x10\0", 6), true},
      {"ends after WAVE", std::string("RIFF\x10\0\0\0WAVE", 12), true},
      {"ends inside the format", std::string("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22), true},
  };
  for (const auto& c : cases) {
    TMemoryStream m;
    m.WriteBuffer(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    // Starts in the middle on purpose: the tag can match only if the check goes to the start of
    // the stream by itself.
    m.SetPosition(3);
    if (c.error) {
      EXPECT_THROW(IsRiffWave(&m, nullptr), EDCRErrorCheckingWave) << c.name;
    } else {
      EXPECT_FALSE(IsRiffWave(&m, nullptr)) << c.name;
    }
    EXPECT_EQ(m.Position(), 0) << c.name << ": rewound in every case";
  }
}

TEST_F(WaveFixture, AHeaderOf34BytesIsEnoughAndAWaveFileIsOpenedForItself) {
  std::vector<uint8_t> bytes = WaveBytes(0);
  // The block align takes up bytes 32 and 33, so the bits per sample at 34 are not needed to
  // recognise a wave.
  bytes.resize(34);  // up to the block align
  TMemoryStream m;
  m.WriteBuffer(bytes.data(), 34);
  TDCRWaveFormat f;
  EXPECT_TRUE(IsRiffWave(&m, &f));
  EXPECT_EQ(f.SampleRate, 11025u);
  // Cuts the block align in half, which turns the same header into a read error.
  bytes.resize(33);
  TMemoryStream cut;
  cut.WriteBuffer(bytes.data(), 33);
  EXPECT_THROW(IsRiffWave(&cut, &f), EDCRErrorCheckingWave);

  qv_test::TempDir dir("wave");
  const std::string file = dir.File("klang.wav");
  const std::vector<uint8_t> wave = WaveBytes(20, 0x33);
  qv_test::TempDir::WriteAll(file, std::string(wave.begin(), wave.end()));
  TDCRWave w;
  w.LoadFromFile(file);
  EXPECT_EQ(w.Size(), static_cast<int64_t>(wave.size()));
  // While another reader has the file open it cannot be loaded; the wave keeps its data.
  HANDLE reader = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // The other handle allows shared reading, so the failure comes from the wave asking for the file
  // for itself.
  EXPECT_THROW(w.LoadFromFile(file), EFOpenError);
  // Closed before the temporary directory goes, since Windows does not delete a file held open
  // like this.
  CloseHandle(reader);
  EXPECT_EQ(w.Size(), static_cast<int64_t>(wave.size()));
}

// ---- references and the global container ----

TEST(ListReferences, OnlyTheGlobalContainersListsAreStored) {
  // A stored layout can name only lists that can be found again later. The global container's
  // bitmap and image lists have fixed names for this; any other list, even one of the same kind,
  // gives an empty reference.
  qv_test::DialogRecorder dialogs;
  TDCRContainer container(nullptr);
  DCRContainer = &container;
  TDCRBitmapList own(nullptr);
  EXPECT_EQ(ImageListReference(container.BitmapList()), "DCRBML30");
  EXPECT_EQ(ImageListReference(container.ImageList()), "DCRIML30");
  EXPECT_EQ(ImageListReference(&own), "");
  EXPECT_EQ(ImageListOfReference("DCRBML30"), container.BitmapList());
  EXPECT_EQ(ImageListOfReference("DCRIML30"), container.ImageList());
  // The name belongs to the wave list, which is not an image list, so it leads nowhere here.
  EXPECT_EQ(ImageListOfReference("DCRWVL30"), nullptr);
  EXPECT_EQ(ImageListOfReference(""), nullptr);
  // The container is local to this test, so the global pointer must not outlive it.
  DCRContainer = nullptr;
}

TEST(ListChanges, WhileDesigningAnotherContainersListIsCopiedIntoTheGlobalOne) {
  qv_test::DialogRecorder dialogs;
  TDCRContainer global(nullptr), other(nullptr);
  DCRContainer = &global;
  static_cast<TDCRStringListItem*>(other.StringList()->Add())->Items()->Add("zur Laufzeit");
  EXPECT_EQ(global.StringList()->Count(), 0) << "not while the program runs";
  // From here on, changes in this container's lists are carried over to the global one.
  other.SetDesigning(true);
  auto* item = static_cast<TDCRStringListItem*>(other.StringList()->Add());
  item->Items()->Add("entworfen");
  item->SetDescription("neu");
  // The global list was empty and now holds both items: the copy takes the whole list, including
  // the one added at run time, not just the new item.
  ASSERT_EQ(global.StringList()->Count(), 2);
  // Text and description were set after the item had been added, so these changes arrive in the
  // copy as well.
  EXPECT_EQ(global.StringList()->Strings(1)->Items()->Text(), "entworfen\r\n");
  EXPECT_EQ(global.StringList()->Strings(1)->Description(), "neu");
  global.SetDesigning(true);
  static_cast<TDCRStringListItem*>(global.StringList()->Add());  // the global one copies nothing
  // The copying goes one way: adding to the global list leaves the other container with its own
  // two items.
  EXPECT_EQ(other.StringList()->Count(), 2);
  DCRContainer = nullptr;
}

TEST(ListChanges, AnItemChangeReachesItsContainersOnChange) {
  TDCRStringList list(nullptr);
  ChangeCount c;
  auto* item = static_cast<TDCRStringListItem*>(list.Add());
  // Set after the item was added, so the change of description is the first event that can be
  // counted.
  list.OnChange = TNotifyEvent(&c, &ChangeCount::Hit);
  item->SetDescription("neu");
  // Has to stop the test on failure, since back() on an empty vector is undefined.
  ASSERT_FALSE(c.senders.empty());
  // The list passes on the item as the sender, so a listener on the list learns which item has
  // changed.
  EXPECT_EQ(c.senders.back(), item);
  Free(item);
  EXPECT_EQ(list.Count(), 0) << "a freed item leaves its list";
}

}  // namespace
}  // namespace qv::decor
