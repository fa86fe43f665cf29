// Assigning a list or a list item to itself keeps what it holds.
#include <gtest/gtest.h>

#include "gui/lists/dcr_bitmap_list.h"
#include "gui/lists/dcr_image_list.h"
#include "gui/lists/dcr_string_list.h"
#include "gui/lists/dcr_wave_list.h"
#include "platform/gui_test_support.h"

namespace qv::decor {
namespace {

// Makes every pixel depend on its position, so a shifted or lost column shows as a wrong colour: x
// adds 3 per column and y adds 1 to the second byte. At (37, 5) that is 0x102030 + 111 + 0x500 =
// 0x10259F.
void PaintStrip(TBitmap* b, int w, int h) {
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Canvas()->SetPixel(x, y, static_cast<TColor>(0x102030 + x * 3 + y * 0x100));
}

TEST(ListSelfAssign, AnImageItemAssignedToItselfKeepsItsImages) {
  TDCRImageList list(nullptr);
  auto* item = static_cast<TDCRImageListItem*>(list.Add());
  item->SetMasked(true);
  TBitmap strip;
  PaintStrip(&strip, 48, 16);
  item->AddImages(&strip);
  item->SetDescription("drei");
  // Column 37 lies in the third 16-pixel image (32 to 47). The value is taken now because the
  // assignment below works on this same strip.
  const TColor before = static_cast<TColor>(item->Strip()->Canvas()->Pixel(37, 5));
  ASSERT_EQ(item->ImageCount(), 3);

  // Source and target are one object, so a copy that emptied the target first would have nothing
  // left to read.
  item->Assign(item);

  EXPECT_EQ(item->ImageCount(), 3);
  EXPECT_EQ(item->Strip()->Width(), 48);
  EXPECT_EQ(item->MaskStrip()->Width(), 48);
  EXPECT_TRUE(item->Masked());
  EXPECT_EQ(item->Description(), "drei");
  EXPECT_EQ(static_cast<TColor>(item->Strip()->Canvas()->Pixel(37, 5)), before);
}

// Each list kind, filled with two items and assigned to itself, still holds both.
TEST(ListSelfAssign, ListsAssignedToThemselvesKeepTheirItems) {
  TDCRImageList images(nullptr);
  TDCRBitmapList bitmaps(nullptr);
  TDCRWaveList waves(nullptr);
  TDCRStringList strings(nullptr);
  // Two base pointers to one object: owner adds and reads the items, list gives access to Assign.
  struct Case {
    const char* name;
    TDCRItemOwner* owner;
    TPersistent* list;
  } cases[] = {{"image list", &images, &images},
               {"bitmap list", &bitmaps, &bitmaps},
               {"wave list", &waves, &waves},
               {"string list", &strings, &strings}};
  for (const Case& c : cases) {
    c.owner->Add()->SetDescription("eins");
    c.owner->Add()->SetDescription("zwei");
    c.owner->SetDefaultCompressed(true);
    c.list->Assign(c.list);
    // Stops here on a wrong count, as Items(0) and Items(1) below need both items.
    ASSERT_EQ(c.owner->Count(), 2) << c.name;
    EXPECT_EQ(c.owner->Items(0)->Description(), "eins") << c.name;
    EXPECT_EQ(c.owner->Items(1)->Description(), "zwei") << c.name;
    EXPECT_TRUE(c.owner->DefaultCompressed()) << c.name;
  }
}

}  // namespace
}  // namespace qv::decor
