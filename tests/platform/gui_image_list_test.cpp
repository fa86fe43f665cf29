// Image lists over the system list: size and images, errors, change links and updates,
// drawing icons with alpha into 32-bit bitmaps, shared lists, icons from .ico data and the
// stored-layout properties.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "gui/graphics/image_list.h"
#include "gui_test_support.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;

// A w x h 32-bit icon from pixel-order values (alpha in the top byte), mask clear.
HICON AlphaIcon(int w, int h, const std::vector<uint32_t>& px) {
  // The negative height makes the bitmap top-down, so px[0] is the top-left pixel and the values
  // run row by row.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The copy is as long as px, so px must hold exactly w * h values.
  std::memcpy(bits, px.data(), px.size() * 4);
  // Rows of a one-bit CreateBitmap mask are padded to 16 bits: a width of 4 takes 2 bytes a row, a
  // width of 17 takes 4. Zero bits hide nothing, which leaves the alpha values to decide.
  std::vector<uint8_t> maskBits(size_t(((w + 15) / 16) * 2 * h), 0);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, maskBits.data());
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies both bitmaps, so they are deleted here. The icon itself belongs to
  // the caller, who ends it with DestroyIcon.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

HICON SolidIcon(int w, int h, uint32_t pixel) { return AlphaIcon(w, h, std::vector<uint32_t>(size_t(w * h), pixel)); }

// A 32-bit bitmap filled with one pixel value.
std::unique_ptr<TBitmap> Filled(int w, int h, uint32_t pixel) {
  auto b = std::make_unique<TBitmap>();
  // The uint32_t writes below rely on four bytes per pixel.
  b->SetPixelFormat(pf32bit);
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint32_t*>(b->ScanLine(y));
    for (int x = 0; x < w; ++x) row[x] = pixel;
  }
  return b;
}

// The top byte is dropped because drawing may leave any alpha there; only the colours are
// compared. The bitmap must be 32-bit.
uint32_t PixelAt(TBitmap& b, int x, int y) { return static_cast<uint32_t*>(b.ScanLine(y))[x] & 0x00FFFFFF; }

// One colour of a 0xRRGGBB value: shift 16 is red, 8 green, 0 blue.
int Channel(uint32_t p, int shift) { return int((p >> shift) & 255); }

// Receiver for change events. The count and sender are stored before OnTold runs, so a callback
// that alters the list already finds this call counted.
class Counter : public TObject {
 public:
  void Changed(TObject* Sender) {
    ++Count;
    LastSender = Sender;
    if (OnTold) OnTold();
  }
  int Count = 0;
  TObject* LastSender = nullptr;
  std::function<void()> OnTold;
};

class ImageListTest : public testing::Test {
 protected:
  qv_test::DialogRecorder dialogs;
};

TEST_F(ImageListTest, IconsAreAddedReplacedRemovedAndCounted) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(list.Height(), 16);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.HandleAllocated());
  HICON red = SolidIcon(16, 16, 0xFFFF0000);
  EXPECT_EQ(list.AddIcon(red), 0);
  EXPECT_EQ(list.AddIcon(red), 1);
  // A null icon takes no place: the count below is still 2.
  EXPECT_EQ(list.AddIcon(nullptr), -1);
  EXPECT_EQ(list.Count(), 2);
  list.ReplaceIcon(1, red);
  // With two images the valid indexes are 0 and 1, so 2 tests the first one past the end.
  // Replacing throws there, while GetIcon answers null.
  EXPECT_THROW(list.ReplaceIcon(2, red), EInvalidOperation);
  EXPECT_THROW(list.ReplaceIcon(-1, red), EInvalidOperation);
  EXPECT_EQ(list.GetIcon(2), nullptr);
  EXPECT_EQ(list.GetIcon(-1), nullptr);
  HICON got = list.GetIcon(0);
  EXPECT_NE(got, nullptr);
  // The icon GetIcon hands out is the caller's to destroy, apart from the image in the list.
  DestroyIcon(got);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  // The remaining image moved down to index 0, so 1 is now past the end.
  EXPECT_THROW(list.Delete(1), EInvalidOperation);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  DestroyIcon(red);
}

TEST_F(ImageListTest, SizesUnderOnePixelAreRefusedAndANewSizeEmptiesTheList) {
  TImageList list(nullptr);
  for (auto [w, h] : {std::pair{0, 16}, {16, 0}, {-3, 16}})
    EXPECT_THROW(list.SetSize(w, h), EInvalidOperation) << w << "x" << h;
  HICON icon = SolidIcon(16, 16, 0xFF00FF00);
  list.AddIcon(icon);
  list.SetSize(24, 20);
  EXPECT_EQ(list.Count(), 0);
  int w = 0, h = 0;
  // The system list is asked as well, and width and height differ so that swapped values would
  // show.
  ImageList_GetIconSize(list.Handle(), &w, &h);
  EXPECT_EQ(w, 24);
  EXPECT_EQ(h, 20);
  DestroyIcon(icon);
}

TEST_F(ImageListTest, SwitchingTheMaskKeepsTheImages) {
  TImageList list(nullptr);
  HICON icon = SolidIcon(16, 16, 0xFF0000FF);
  list.AddIcon(icon);
  list.AddIcon(icon);
  list.SetMasked(false);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.CreateFlags() & ILC_MASK, 0u);
  auto bmp = Filled(16, 16, 0xFF000000);
  // Index 1 is drawn to show that the second image kept its pixels too, not just its place in the
  // count.
  list.Draw(bmp->Canvas(), 0, 0, 1);
  EXPECT_EQ(PixelAt(*bmp, 5, 5), 0x0000FFu);
  DestroyIcon(icon);
}

TEST_F(ImageListTest, ChangeLinksHearEveryChangeOnceAndUpdatesReportOnce) {
  TImageList list(nullptr);
  Counter a, b, ev;
  TChangeLink la, lb;
  la.OnChange = TNotifyEvent(&a, &Counter::Changed);
  lb.OnChange = TNotifyEvent(&b, &Counter::Changed);
  list.OnChange = TNotifyEvent(&ev, &Counter::Changed);
  list.RegisterChanges(&la);
  list.RegisterChanges(&lb);
  list.RegisterChanges(&la);  // twice: still told once
  EXPECT_EQ(la.Sender(), &list);
  HICON icon = SolidIcon(16, 16, 0xFF000000);
  list.AddIcon(icon);
  EXPECT_EQ(a.Count, 1);
  EXPECT_EQ(b.Count, 1);
  EXPECT_EQ(ev.Count, 1);
  EXPECT_EQ(a.LastSender, &list);

  // Three different changes inside one update reach the links as a single report at EndUpdate,
  // taking the count from 1 to 2.
  list.BeginUpdate();
  list.AddIcon(icon);
  list.SetBkColor(clRed);
  list.ReplaceIcon(0, icon);
  EXPECT_EQ(a.Count, 1);
  list.EndUpdate();
  EXPECT_EQ(a.Count, 2);
  list.BeginUpdate();
  list.EndUpdate();  // nothing changed: nothing told
  EXPECT_EQ(a.Count, 2);

  list.UnRegisterChanges(&lb);
  EXPECT_EQ(lb.Sender(), nullptr);
  list.Clear();
  EXPECT_EQ(a.Count, 3);
  // The second link heard the first icon and the update, then was unregistered before Clear, so it
  // stays at 2 while the first reaches 3.
  EXPECT_EQ(b.Count, 2);
  DestroyIcon(icon);
}

TEST_F(ImageListTest, ALinkLeavingWhileBeingToldAndFreedLinksAndListsAreSafe) {
  auto list = std::make_unique<TImageList>(nullptr);
  Counter a, b;
  auto la = std::make_unique<TChangeLink>();
  TChangeLink lb;
  la->OnChange = TNotifyEvent(&a, &Counter::Changed);
  lb.OnChange = TNotifyEvent(&b, &Counter::Changed);
  list->RegisterChanges(la.get());
  list->RegisterChanges(&lb);
  // The first link unregisters the second while it is told.
  a.OnTold = [&] { list->UnRegisterChanges(&lb); };
  // Links are told in the order they registered, so the second one is gone before its turn and
  // must not be called.
  list->SetBlendColor(clBlue);
  EXPECT_EQ(a.Count, 1);
  EXPECT_EQ(b.Count, 0);
  a.OnTold = nullptr;
  la.reset();  // a freed link leaves the list
  list->SetBlendColor(clRed);
  EXPECT_EQ(a.Count, 1);
  // Registered again so that the list has a link to let go of when it is freed.
  list->RegisterChanges(&lb);
  list.reset();  // a freed list leaves its links without sender
  EXPECT_EQ(lb.Sender(), nullptr);
}

TEST_F(ImageListTest, DrawingIconsWithAlphaIntoA32BitBitmap) {
  TImageList list(nullptr);
  list.SetSize(4, 1);
  // Opaque blue, half-transparent red, fully transparent green, opaque white.
  HICON icon = AlphaIcon(4, 1, {0xFF0000FF, 0x80FF0000, 0x0000FF00, 0xFFFFFFFF});
  list.AddIcon(icon);
  DestroyIcon(icon);
  // The bitmap is larger than the 4 x 1 image, which leaves a border to check for stray drawing.
  auto bmp = Filled(6, 3, 0xFF404040);
  list.Draw(bmp->Canvas(), 1, 1, 0);
  // GDI may batch drawing calls; the flush finishes them before the pixels are read straight from
  // memory.
  GdiFlush();
  EXPECT_EQ(PixelAt(*bmp, 1, 1), 0x0000FFu);
  EXPECT_EQ(PixelAt(*bmp, 3, 1), 0x404040u);
  EXPECT_EQ(PixelAt(*bmp, 4, 1), 0xFFFFFFu);
  const uint32_t half = PixelAt(*bmp, 2, 1);
  // Alpha 0x80 is 128 of 255: red becomes 128 + 31 = 159, green and blue keep 31 of the grey. The
  // tolerance of 2 allows for rounding.
  EXPECT_NEAR(Channel(half, 16), 0xFF * 128 / 255 + 0x40 * 127 / 255, 2);
  EXPECT_NEAR(Channel(half, 8), 0x40 * 127 / 255, 2);
  EXPECT_NEAR(Channel(half, 0), 0x40 * 127 / 255, 2);
  // Outside the image nothing changes; an index outside the list draws nothing.
  EXPECT_EQ(PixelAt(*bmp, 0, 1), 0x404040u);
  EXPECT_EQ(PixelAt(*bmp, 1, 0), 0x404040u);
  list.Draw(bmp->Canvas(), 0, 2, 5);
  EXPECT_EQ(PixelAt(*bmp, 1, 2), 0x404040u);
}

TEST_F(ImageListTest, ASharedSystemListOutlivesTheListThatSharedIt) {
  TImageList owner(nullptr);
  HICON icon = SolidIcon(16, 16, 0xFF00FF00);
  owner.AddIcon(icon);
  {
    TImageList sharer(nullptr);
    // Sharing is switched on before the handle is set, so the inner list leaves the system list
    // alive when its block ends. The owner can then still add an icon.
    sharer.SetShareImages(true);
    sharer.SetHandle(owner.Handle());
    EXPECT_EQ(sharer.Count(), 1);
  }
  EXPECT_EQ(owner.AddIcon(icon), 1);
  EXPECT_EQ(owner.Count(), 2);
  DestroyIcon(icon);
}

TEST_F(ImageListTest, BackgroundColourMapsNoneAndDefault) {
  TImageList list(nullptr);
  for (TColor c : {clNone, clDefault, TColor(clRed), TColor(0x123456)}) {
    // The property gives back the colour as it was set, clNone and clDefault included; only the
    // system list gets the mapped value.
    list.SetBkColor(c);
    EXPECT_EQ(list.BkColor(), c);
    EXPECT_EQ(ImageList_GetBkColor(list.Handle()), ImageListColor(c));
  }
  EXPECT_EQ(ImageListColor(clNone), CLR_NONE);
  EXPECT_EQ(ImageListColor(clDefault), CLR_DEFAULT);
  EXPECT_EQ(ImageListColor(clBtnFace), GetSysColor(COLOR_BTNFACE));
}

// ---- .ico data

std::vector<uint8_t> Ico32(int w, int h, uint32_t pixel) {
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
  // Mask rows in icon data are padded to 32 bits, unlike the 16 bits CreateBitmap takes: a width
  // of 16 needs 4 bytes.
  const uint32_t maskRow = uint32_t(((w + 31) / 32) * 4);
  // Header, pixels and mask: for 16 x 16 that is 40 + 1024 + 64 = 1128 bytes.
  const uint32_t bytes = 40 + uint32_t(w * h * 4) + maskRow * uint32_t(h);
  put16(0); put16(1); put16(1);
  out.push_back(uint8_t(w)); out.push_back(uint8_t(h)); out.push_back(0); out.push_back(0);
  // The image starts at 22, after the 6-byte directory header and this one 16-byte entry.
  put16(1); put16(32); put32(bytes); put32(22);
  // The height is doubled because it counts the colour rows and the mask rows together.
  put32(40); put32(uint32_t(w)); put32(uint32_t(h * 2)); put16(1); put16(32);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < w * h; ++i) put32(pixel);
  for (uint32_t i = 0; i < maskRow * uint32_t(h); ++i) out.push_back(0);
  return out;
}

TEST_F(ImageListTest, IconsFromIcoDataAndBrokenIcoDataGivesNone) {
  const std::vector<uint8_t> good = Ico32(16, 16, 0xFF102030);
  HICON icon = CreateIconFromIcoData(good.data(), good.size(), 16, 16);
  ASSERT_NE(icon, nullptr);
  DestroyIcon(icon);

  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"truncated directory", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
  // The entry still claims 1128 bytes from offset 22, but only 1050 of the file's 1150 are left.
  cases.push_back({"truncated image", std::vector<uint8_t>(good.begin(), good.end() - 100)});
  auto badType = good;
  badType[2] = 2;  // a cursor file
  cases.push_back({"not an icon", badType});
  auto badOffset = good;
  // Bytes 18 to 21 hold the image offset, low byte first, so it becomes 65535, far past the end.
  badOffset[18] = 0xFF;
  badOffset[19] = 0xFF;
  cases.push_back({"offset outside", badOffset});
  auto hugeSize = good;
  hugeSize[22 + 4] = 0;
  hugeSize[22 + 5] = 0x10;  // 4096 pixels wide in the entry's header
  cases.push_back({"header larger than the entry", hugeSize});
  for (const Case& c : cases) {
    HICON i = CreateIconFromIcoData(c.data.data(), c.data.size(), 16, 16);
    EXPECT_EQ(i, nullptr) << c.what;
    // EXPECT_EQ does not stop the loop, so an icon made against expectation is still destroyed.
    if (i) DestroyIcon(i);
  }
}

// ---- Stored layouts

class TIlRoot : public TComponent {
 public:
  using TComponent::TComponent;
};

TEST_F(ImageListTest, AStoredLayoutSetsTheListsProperties) {
  TIlRoot root(nullptr);
  // The sizes differ from the 16 x 16 a new list starts with, so a property the reader passed over
  // would show.
  ReadLayout(&root, ParseLayout(
                        "object Root: TIlRoot\n"
                        "  object Images: TImageList\n"
                        "    Width = 24\n"
                        "    Height = 20\n"
                        "    BkColor = clRed\n"
                        "    DrawingStyle = dsTransparent\n"
                        "    Masked = False\n"
                        "    AllocBy = 8\n"
                        "  end\n"
                        "end\n"));
  auto* list = root.Find<TImageList>("Images");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Width(), 24);
  EXPECT_EQ(list->Height(), 20);
  EXPECT_EQ(list->BkColor(), clRed);
  EXPECT_EQ(list->DrawingStyle(), dsTransparent);
  EXPECT_FALSE(list->Masked());
  EXPECT_EQ(list->AllocBy(), 8);
}

}  // namespace
