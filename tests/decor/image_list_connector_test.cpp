// The connector: image lists of the class library presented through the decorative lists'
// multi-list interface, shared, followed through change links and read from a layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/lists/dcr_image_list_connector.h"
#include "gui/lists/dcr_list_classes.h"
#include "gui/dcr_objects.h"
#include "gui/graphics/image_list.h"
#include "platform/gui_test_support.h"

namespace qv::decor {
namespace {

// Adds one image of Width x Height filled with Color to List.
void AddSolid(TCustomImageList* list, TColor color) {
  TBitmap image, mask;
  image.SetSize(list->Width(), list->Height());
  image.Canvas()->Brush()->SetColor(color);
  image.Canvas()->FillRect(RECT{0, 0, list->Width(), list->Height()});
  // In an icon mask a black (0) bit marks an opaque pixel, so the all-black mask lets the whole
  // colour square through.
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(list->Width(), list->Height());
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(RECT{0, 0, list->Width(), list->Height()});
  ICONINFO ii{TRUE, 0, 0, mask.Handle(), image.Handle()};
  // CreateIconIndirect copies both bitmaps, so they stay owned by the TBitmaps, and the icon must
  // be destroyed here.
  HICON icon = CreateIconIndirect(&ii);
  list->AddIcon(icon);
  DestroyIcon(icon);
}

class ChangeLog : public TObject {
 public:
  // Keeps the senders in call order, so a test can check both who notified and how often.
  void Hit(TObject* s) { senders.push_back(s); }
  TNotifyEvent Event() { return TNotifyEvent(this, &ChangeLog::Hit); }
  std::vector<TObject*> senders;
};

struct ConnectorFixture : ::testing::Test {
  ConnectorFixture() {
    // The size comes first because AddSolid makes its bitmaps from the list's Width and Height.
    // Image 0 is then red and image 1 blue, both 12 x 10.
    symbols.SetSize(12, 10);
    AddSolid(&symbols, clRed);
    AddSolid(&symbols, clBlue);
  }
  qv_test::DialogRecorder dialogs;
  TImageList symbols{nullptr};
};

TEST_F(ConnectorFixture, TwoDecorativeListsShareOneImageListOfTheClassLibrary) {
  TDCRImageListConnector first(nullptr), second(nullptr);
  ChangeLog firstLog, secondLog;
  first.OnChange = firstLog.Event();
  second.OnChange = secondLog.Event();
  first.ImageLists()->AddList(&symbols);
  second.ImageLists()->AddList(&symbols);
  for (TDCRImageListConnector* c : {&first, &second}) {
    EXPECT_EQ(c->ListCount(), 1);
    EXPECT_FALSE(c->IsEmptyList());
    EXPECT_EQ(c->ImageCountOf(0), 2);
    // A list index out of range gives -1, which differs from the 0 of an item that has no list.
    EXPECT_EQ(c->ImageCountOf(1), -1);
    EXPECT_EQ(c->ImageDimension(0, 0), 12);
    // The last argument picks the dimension: 0 gave the width 12, 1 gives the height 10.
    EXPECT_EQ(c->ImageDimension(0, 1), 10);
    EXPECT_TRUE(c->IsValidImage(0, 1));
    EXPECT_FALSE(c->IsValidImage(0, 2));
    EXPECT_EQ(c->ListCanvas(0), nullptr);
    EXPECT_EQ(c->ListPalette(0), nullptr);
    // Image 0 is red at this point, yet white is expected: an image's colour cannot be learnt from
    // the connector's Pixel.
    EXPECT_EQ(c->Pixel(POINT{1, 1}, 0, 0), 0xFFFFFF);
    TBitmap copy;
    CopyListImage(c, 0, 1, &copy);
    EXPECT_EQ(ColorToRGB(copy.Canvas()->Pixel(5, 5)), ColorToRGB(clBlue));
  }
  // A change of the shared list reaches both.
  firstLog.senders.clear();
  secondLog.senders.clear();
  // The logs were emptied first because attaching the list may already have notified. One added
  // image must then give each connector exactly one event, sent by the connector itself and not by
  // the shared list.
  AddSolid(&symbols, clLime);
  EXPECT_EQ(firstLog.senders, std::vector<TObject*>{&first});
  EXPECT_EQ(secondLog.senders, std::vector<TObject*>{&second});
  EXPECT_EQ(second.ImageCountOf(0), 3);
}

TEST_F(ConnectorFixture, ItemsAreNamedAndAFreedListIsClearedEverywhere) {
  auto* owned = new TImageList(nullptr);
  owned->SetName("Werkzeuge");
  AddSolid(owned, clYellow);
  // List index 0 is the yellow list, 1 the fixture's symbols and 2 an item with no list.
  TDCRImageListConnector c(nullptr);
  TDCRBorImageListItem* a = c.ImageLists()->AddList(owned);
  TDCRBorImageListItem* b = c.ImageLists()->AddList(&symbols);
  TDCRBorImageListItem* none = c.ImageLists()->AddList(nullptr);
  EXPECT_EQ(a->DisplayName(), "Werkzeuge") << "the list's name";
  b->SetName("Symbole");
  EXPECT_EQ(b->DisplayName(), "Symbole") << "its own name first";
  EXPECT_EQ(none->DisplayName(), "TDCRBorImageListItem") << "the collection's default";
  EXPECT_EQ(c.ListItem(1)->Description(), "Symbole");
  EXPECT_EQ(c.ListItem(0)->Description(), "Werkzeuge");
  // ListItem returns the same object for different indices and its description follows the last
  // index asked for, so read what is needed before the next call.
  EXPECT_EQ(c.ListItem(0), c.ListItem(1)) << "one shared item";
  EXPECT_EQ(c.ListItem(3), nullptr);
  EXPECT_EQ(c.ImageCountOf(2), 0) << "an item without a list has no images";
  EXPECT_FALSE(c.IsValidImage(2, 0));

  // An alpha blend that takes its picture through the connector.
  TDCRAlphaObject blend;
  blend.SetListIndex(1);
  blend.SetImageIndex(0);
  blend.SetImageList(&c);
  // The width 12 is that of the fixture's symbols at list index 1; both indices were already set
  // when the connector was attached.
  EXPECT_EQ(blend.FillObject()->ListBitmap()->Width(), 12);

  ChangeLog log;
  c.OnChange = log.Event();
  Free(owned);
  // The collection item outlives its list: its reference is cleared, it keeps index 0 with no
  // images, and its description falls back to the class name.
  EXPECT_EQ(a->ImageList(), nullptr);
  EXPECT_EQ(c.ImageCountOf(0), 0);
  EXPECT_EQ(c.ListItem(0)->Description(), "TDCRBorImageListItem");
  EXPECT_FALSE(log.senders.empty()) << "the connector tells of the change";
}

TEST_F(ConnectorFixture, DrawingGoesThroughTheClassLibrarysList) {
  TDCRImageListConnector c(nullptr);
  c.ImageLists()->AddList(&symbols);
  TBitmap target;
  target.SetSize(40, 40);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(RECT{0, 0, 40, 40});
  c.DrawAt(target.Canvas(), 2, 3, 0, 1);
  // Image 1 drawn at (2, 3) covers x 2 to 13 and y 3 to 12, so (5, 5) lies inside it.
  EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(5, 5)), ColorToRGB(clBlue));
  RECT drawn{};
  c.DrawInRect(target.Canvas(), RECT{20, 20, 40, 40}, drawn, 0, 0, 0);
  EXPECT_EQ(drawn.left, 20);
  // The 20 x 20 rectangle does not stretch the image: 20 + 12 gives the right edge 32.
  EXPECT_EQ(drawn.right, 32) << "the image's own size at the rectangle's corner";
  EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(25, 25)), ColorToRGB(clRed));
  const RECT r = c.ImageRect(0, 1);
  EXPECT_EQ(r.right, 12);
  EXPECT_EQ(r.bottom, 10);
}

class TConnectorRoot : public TComponent {
  QV_CLASS(TConnectorRoot)
 public:
  using TComponent::TComponent;
};
QV_SIMPLE_CLASS(TConnectorRoot, TComponent)

TEST_F(ConnectorFixture, AConnectorIsReadFromALayoutWithItsLists) {
  // The layout names its classes as text, so they must be registered before ReadLayout can create
  // them.
  RegisterComponentClass(TConnectorRoot::StaticClass());
  RegisterComponentClass(TImageList::StaticClass());
  RegisterListClasses();
  const std::string layout =
      "object Root: TConnectorRoot\n"
      "  object Bilder: TImageList\n"
      "    Width = 8\n"
      "    Height = 8\n"
      "  end\n"
      "  object Verbinder: TDCRImageListConnector\n"
      "    ImageLists = <\n"
      "      item\n"
      "        ImageList = Bilder\n"
      "        Name = 'Klein'\n"
      "      end>\n"
      "    Left = 65556\n"
      "    Top = 3\n"
      "  end\n"
      "end\n";
  auto* root = Create<TConnectorRoot>(nullptr);
  ReadLayout(root, ParseLayout(layout));
  auto* c = root->Find<TDCRImageListConnector>("Verbinder");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->ListCount(), 1);
  EXPECT_EQ(c->BorList(0), root->Find<TImageList>("Bilder"));
  EXPECT_EQ(c->ImageLists()->Item(0)->DisplayName(), "Klein");
  // 65556 is 1 * 65536 + 20, so the low word is 20.
  EXPECT_EQ(c->DesignLeft(), 20) << "the low word of the design position";
  EXPECT_EQ(c->DesignTop(), 3);
  Free(root);  // the lists and the connector go in any order
}

}  // namespace
}  // namespace qv::decor
