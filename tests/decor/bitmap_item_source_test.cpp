// A bitmap item of a bitmap list with no picture of its own fetches it, once and only at
// run time, from the source its list names: an item of a bitmap list file, the program's
// bitmap resource, or a numbered bitmap file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/lists/dcr_bitmap_list.h"
#include "platform/gui_test_support.h"
#include "rtl/exceptions.h"
#include "classes/streams.h"
#include "support/temp_dir.h"

namespace qv::decor {
namespace {

class ChangeCount : public TObject {
 public:
  void Hit(TObject* s) { senders.push_back(s); }
  std::vector<TObject*> senders;
};

struct BitmapSourceFixture : ::testing::Test {
  qv_test::DialogRecorder dialogs;
  qv_test::TempDir dir{"decor_source"};

  static void Paint(TBitmap* b, int w, int h, TColor c) {
    b->SetPixelFormat(pf24bit);
    b->SetSize(w, h);
    b->Canvas()->Brush()->SetColor(c);
    b->Canvas()->FillRect(RECT{0, 0, w, h});
  }
  void WriteBitmapFile(const std::string& file, int w, int h, TColor c) {
    TBitmap b;
    Paint(&b, w, h, c);
    TFileStream f(file, fmCreate);
    b.SaveToStream(f);
  }
  // A list whose only item (identifier Ident) holds no picture.
  static TDCRBitmapListItem* EmptyItem(TDCRBitmapList& list, uint16_t Ident) {
    auto* item = static_cast<TDCRBitmapListItem*>(list.Add());
    item->SetIdent(Ident);
    return item;
  }
};

TEST_F(BitmapSourceFixture, AnItemOfABitmapListFileIsLoadedByItsIdent) {
  TDCRBitmapList saved(nullptr);
  const struct {
    int width;
    TColor colour;
  } pictures[] = {{5, clRed}, {6, clLime}, {8, clBlue}};
  for (const auto& p : pictures) Paint(static_cast<TDCRBitmapListItem*>(saved.Add())->Bitmap(), p.width, 4, p.colour);
  const std::string file = dir.File("bilder.bmp");
  saved.SaveToFile(file);

  TDCRBitmapList list(nullptr);
  list.SetSourcePrefix(ppFixed);
  list.SetSourceKind(1);
  list.SetSourceFileName(file);
  TDCRBitmapListItem* item = EmptyItem(list, 2);
  TBitmap* b = item->Picture();
  ASSERT_FALSE(b->Empty()) << "the item must reach its source";
  EXPECT_EQ(b->Width(), 8);
  EXPECT_EQ(b->Canvas()->Pixel(1, 1) & 0xFFFFFF, static_cast<TColor>(clBlue));
}

TEST_F(BitmapSourceFixture, ANumberedBitmapFileBesideTheSourceFile) {
  // Kind 4 with a fixed prefix: the source file's directory, its name's first three
  // characters, the identifier and ".bmp".
  WriteBitmapFile(dir.File("pic7.bmp"), 6, 3, clRed);
  TDCRBitmapList list(nullptr);
  list.SetSourcePrefix(ppFixed);
  list.SetSourceKind(4);
  list.SetSourceFileName(dir.File("pictures.dat"));
  TDCRBitmapListItem* item = EmptyItem(list, 7);
  ChangeCount changes;
  item->OnChange = TNotifyEvent(&changes, &ChangeCount::Hit);
  TBitmap* b = item->Picture();
  ASSERT_EQ(b->Width(), 6);
  EXPECT_EQ(b->Height(), 3);
  EXPECT_TRUE(changes.senders.empty()) << "the fill runs inside an update of its own";
}

TEST_F(BitmapSourceFixture, TheListsImageQueriesReachTheSource) {
  // Whoever asks the list for the item's image (a fill taking a picture from it, say) gets
  // the picture from the source.
  WriteBitmapFile(dir.File("pic3.bmp"), 6, 3, clRed);
  TDCRBitmapList list(nullptr);
  list.SetSourcePrefix(ppFixed);
  list.SetSourceKind(4);
  list.SetSourceFileName(dir.File("pictures.dat"));
  EmptyItem(list, 3);
  EXPECT_TRUE(IsValidListImage(&list, 0, 0));
  EXPECT_EQ(list.ImageDimension(0, 0), 6);
  EXPECT_EQ(list.ImageCountOf(0), 1);
  TBitmap copy;
  CopyListImage(&list, 0, 0, &copy);
  EXPECT_EQ(copy.Height(), 3);
}

TEST_F(BitmapSourceFixture, TheSourceIsTriedOnceAndAMissingFileIsReported) {
  TDCRBitmapList list(nullptr);
  list.SetSourcePrefix(ppFixed);
  list.SetSourceKind(4);
  list.SetSourceFileName(dir.File("pictures.dat"));
  TDCRBitmapListItem* item = EmptyItem(list, 9);
  EXPECT_THROW(item->Picture(), Exception) << "pic9.bmp does not exist";
  WriteBitmapFile(dir.File("pic9.bmp"), 6, 3, clRed);
  EXPECT_TRUE(item->Picture()->Empty()) << "the source is tried only once";
}

TEST_F(BitmapSourceFixture, NoSourceIsReadWhileDesigningWithoutASourceOrWithAPicture) {
  WriteBitmapFile(dir.File("pic1.bmp"), 6, 3, clRed);
  struct Case {
    const char* name;
    int kind;
    bool designing;
    bool hasPicture;
  } cases[] = {
      {"designing", 4, true, false},
      {"source kind 0", 0, false, false},
      {"the item has a picture", 4, false, true},
  };
  for (const Case& c : cases) {
    TDCRBitmapList list(nullptr);
    list.SetSourcePrefix(ppFixed);
    list.SetSourceKind(c.kind);
    list.SetSourceFileName(dir.File("pictures.dat"));
    TDCRBitmapListItem* item = EmptyItem(list, 1);
    if (c.hasPicture) Paint(item->Bitmap(), 2, 2, clBlue);
    if (c.designing) list.SetDesigning(true);
    TBitmap* b = item->Picture();
    EXPECT_EQ(b->Width(), c.hasPicture ? 2 : 0) << c.name;
    if (c.designing) {
      list.SetDesigning(false);
      EXPECT_EQ(item->Picture()->Width(), 6) << "at run time the same item loads its picture";
    }
  }
}

TEST_F(BitmapSourceFixture, AnItemWithoutAListHasNoSource) {
  TDCRBitmapListItem item(nullptr);
  item.SetIdent(1);
  EXPECT_TRUE(item.Picture()->Empty());
}

}  // namespace
}  // namespace qv::decor
