#include "gdi/menus/skinable_menus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "classes/published_props.h"
#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/graphics/image_list.h"
#include "rtl/os_version.h"
#include "rtl/sys_locale.h"
#include "skin_core/paint_fixtures.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

// Colours of the hand-made skin (platform order $BBGGRR).
constexpr TColor kMenuBg = 0xC80000;      // MAINMENU: blue
constexpr TColor kIcoLine = 0x00C800;     // ICOLINE: green
constexpr TColor kItem = 0x0000C8;        // MENUITEM normal: red
constexpr TColor kItemHot = 0x00C8C8;     // MENUITEM hot: yellow
constexpr TColor kBorder = 0x404040;      // the border image's frame
constexpr TColor kToolbar = 0xC8C800;     // TOOLBAR: cyan
constexpr TColor kExtra = 0xC800C8;       // EXTRALINE: magenta-ish

uint32_t Px(TColor c) { return ExchangeRedBlue(static_cast<uint32_t>(c)) & 0xFFFFFF; }
uint32_t At(TBitmap* b, int x, int y) { return PixelViewOf(b).At(x, y) & 0xFFFFFF; }

// A 9 x 9 frame image, 3 pixels wide, with its four corner pixels transparent.
TsMaskData BorderImage() {
  const uint32_t f = Px(kBorder), h = test::H;
  std::vector<uint32_t> px(81, f);
  px[0] = px[8] = px[72] = px[80] = h;
  TsMaskData m = test::OwnImage(test::Image(9, 9, px), 1, 0, 3, 3, 3, 3, 0);
  m.SectionName = "MAINMENU";
  m.PropertyName = "BORDERSMASK";
  return m;
}

class MenuEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = Create<TsSkinManager>(nullptr);
    ASSERT_TRUE(manager->IsDefault());
    engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
    ASSERT_TRUE(engine);
    manager->MenuSupport()->SetIcoLineSkin("ICOLINE");
    menu = Create<TPopupMenu>(nullptr);
    for (const char* c : {"Open the message window now", "-", "Quit"}) {
      auto* i = Create<TMenuItem>(menu);
      i->SetCaption(c);
      menu->Items()->Add(i);
    }
  }
  void TearDown() override {
    ClearPopupBgCache();
    Free(menu);
    Free(manager);
    MSG m;
    while (PeekMessageA(&m, nullptr, SM_DRAWMENUBORDER, SM_DRAWMENUBORDER2, PM_REMOVE)) {
    }
  }
  // The skin: with itemOpaque the normal item paints its own colour, else it lets the menu
  // background through.
  void InstallSkin(bool itemOpaque, bool border = true) {
    TsGeneralData item = test::Section("MENUITEM", kItem, itemOpaque ? 0 : 100, 2);
    item.Props[1].Color = kItemHot;
    item.Props[1].Transparency = 0;
    std::vector<TsGeneralData> sections{test::Section("MAINMENU", kMenuBg, 0), test::Section("ICOLINE", kIcoLine, 0),
                                        item, test::Section("TOOLBAR", kToolbar, 0),
                                        test::Section("EXTRALINE", kExtra, 0)};
    TsMaskArray masks;
    if (border) masks.push_back(BorderImage());
    auto& t = manager->Tables();
    t.SetTables(std::move(masks), {}, std::move(sections));
    t.SkinData.SkinReady = true;
    t.ComputeCachedIndexes();
    engine->ForgetBorderWidth();
    engine->SetActive(true);
    ClearPopupBgCache();
  }
  TMenuItem* Item(int i) { return menu->Items()->Items(i); }
  // Draws the item into a fresh bitmap of its size, as the system would for a menu whose
  // window is not known.
  std::unique_ptr<TBitmap> Draw(TMenuItem* item, UINT state, int w = 120, int h = 22) {
    auto b = NewBitmap32(w, h);
    engine->DrawPopupItem(item, b->Canvas(), RECT{0, 0, w, h}, state);
    GdiFlush();
    return b;
  }
  void Measure(TMenuItem* item, int& w, int& h) {
    HDC dc = GetDC(nullptr);
    TCanvas c;
    {
      TCanvasDCLease lease(&c, dc);
      engine->MeasurePopupItem(item, &c, w, h);
    }
    ReleaseDC(nullptr, dc);
  }
  int TextHeightW() {
    HDC dc = GetDC(nullptr);
    TCanvas c;
    int h;
    {
      TCanvasDCLease lease(&c, dc);
      c.Font()->Assign(Screen->MenuFont());
      h = c.TextHeight("W");
    }
    ReleaseDC(nullptr, dc);
    return h;
  }
  TsSkinManager* manager = nullptr;
  TsSkinableMenus* engine = nullptr;
  TPopupMenu* menu = nullptr;
};

TEST_F(MenuEngineTest, ItemHeightsFollowTextGlyphAndDividerRules) {
  InstallSkin(false);
  const int text = static_cast<int>(std::nearbyint(TextHeightW() * 1.25));
  int w = 0, h = 0;
  Measure(Item(0), w, h);
  EXPECT_EQ(h, std::max(text, 16) + 4);
  Measure(Item(1), w, h);
  EXPECT_EQ(h, 2) << "a plain divider is two pixels high";
  Item(1)->SetCaption("-Extras-");
  Measure(Item(1), w, h);
  EXPECT_EQ(h, text + 4) << "a titled divider ignores the glyph height";
  // A tall bitmap of its own makes the item as tall as the bitmap plus the margins.
  Item(2)->Bitmap()->SetSize(20, 40);
  Measure(Item(2), w, h);
  EXPECT_EQ(h, 44);
}

TEST_F(MenuEngineTest, WidthsCountGlyphsShortcutAndFirstColumnExtraLine) {
  InstallSkin(false);
  int plainW = 0, h = 0;
  Measure(Item(0), plainW, h);
  Item(0)->SetShortCut(scCtrl | 'O');
  int withShortcut = 0;
  Measure(Item(0), withShortcut, h);
  EXPECT_GT(withShortcut, plainW);
  // Item width = 2 x glyph + text + 3 x margin + spacing: an empty caption leaves 32 + 6 + 8.
  Item(0)->SetShortCut(0);
  Item(0)->SetCaption("");
  int empty = 0;
  Measure(Item(0), empty, h);
  EXPECT_EQ(empty, 2 * 16 + 3 * 2 + 8);

  manager->MenuSupport()->SetUseExtraLine(true);
  ClearPopupBgCache();
  int first = 0, second = 0;
  Measure(Item(0), first, h);
  EXPECT_EQ(first, empty + 32) << "without a handler the extra line is shown, 32 wide";
  Item(2)->SetBreak(mbBreak);
  Item(2)->SetCaption("");
  Measure(Item(2), second, h);
  EXPECT_EQ(second, empty) << "items of the second column are not widened";
}

TEST_F(MenuEngineTest, SkinSelectionMenuNeverHasAnExtraLine) {
  InstallSkin(false);
  manager->MenuSupport()->SetUseExtraLine(true);
  Item(0)->SetName("SkinSelectItem");
  Item(0)->SetCaption("");
  int w = 0, h = 0;
  Measure(Item(0), w, h);
  EXPECT_EQ(w, 2 * 16 + 3 * 2 + 8);
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, nullptr, e));
  EXPECT_FALSE(e.ExtraLine);
}

TEST_F(MenuEngineTest, ExtraLineWithoutHandlerShowsTheDefaultCaptionBesideTheIconColumn) {
  InstallSkin(false);
  manager->MenuSupport()->SetUseExtraLine(true);
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 150, 300, nullptr, e));
  ASSERT_TRUE(e.ExtraLine);
  TBitmap* b = e.Bmp.get();
  // The strip lies inside the border, 32 wide; the icon column follows it.
  EXPECT_EQ(At(b, 4, 5), Px(kExtra));
  EXPECT_EQ(At(b, 34, 5), Px(kExtra));
  EXPECT_EQ(At(b, 36, 5), Px(kIcoLine));
  // "Use OnGetExtraLineData event" is written upwards, ending 12 pixels above the bottom:
  // many pixels of text in the strip, none in its last rows.
  int text = 0, below = 0;
  for (int y = 3; y < 297; ++y)
    for (int x = 3; x < 35; ++x)
      if (At(b, x, y) != Px(kExtra)) (y >= 297 - 10 ? below : text)++;
  EXPECT_GT(text, 50);
  EXPECT_EQ(below, 0);
  // The text is taller than wide: it runs along the strip.
  int top = 300, bottom = 0, left = 40, right = 0;
  for (int y = 3; y < 297; ++y)
    for (int x = 3; x < 35; ++x)
      if (At(b, x, y) != Px(kExtra)) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  EXPECT_GT(bottom - top, 3 * (right - left));
}

TEST_F(MenuEngineTest, NormalItemShowsIconColumnAndMenuBackground) {
  InstallSkin(false);
  auto b = Draw(Item(0), 0);
  // Left of the text: the icon column (Margin + 16 + Spacing = 26 wide from the border).
  EXPECT_EQ(At(b.get(), 2, 1), Px(kIcoLine));
  EXPECT_EQ(At(b.get(), 21, 20), Px(kIcoLine));
  // Right end of the item: the menu's background.
  EXPECT_EQ(At(b.get(), 110, 1), Px(kMenuBg));
}

// A checked item without a picture of its own shows the skin's check glyph: "RADIOCHECKED"
// for a radio item, else "CHECK", else "BOXCHECKED", each only as the skin's own global
// image; at (Margin, centred), its second frame while selected.
TEST_F(MenuEngineTest, CheckedItemsShowTheSkinsCheckGlyph) {
  constexpr uint32_t kRadio[2] = {0xFF102030u, 0xFF112233u};
  constexpr uint32_t kCheck[2] = {0xFF405060u, 0xFF445566u};
  constexpr uint32_t kBox[2] = {0xFF708090u, 0xFF778899u};
  // A glyph of two 8 x 8 frames of one colour each.
  auto glyph = [](const char* section, const char* name, const uint32_t (&c)[2]) {
    std::vector<uint32_t> px(16 * 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) px[size_t(y) * 16 + x] = c[x / 8];
    TsMaskData m = test::OwnImage(test::Image(16, 8, px), 2, 0, 0, 0, 0, 0, 0);
    m.SectionName = section;
    m.PropertyName = name;
    return m;
  };
  struct Case {
    const char* what;
    bool radio, radioImage, checkImage, radioElsewhere;
    uint32_t expected;  // 0: no glyph
  } cases[] = {
      {"radio item", true, true, true, false, kRadio[0]},
      {"radio item, no radio image", true, false, true, false, kCheck[0]},
      {"plain item", false, true, true, false, kCheck[0]},
      {"plain item, only the box", false, true, false, false, kBox[0]},
      {"radio image of another section", true, false, false, true, kBox[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallSkin(false);
    auto& t = manager->Tables();
    TsMaskArray masks = t.Masks();
    if (c.radioImage) masks.push_back(glyph("GLOBALINFO", "RADIOCHECKED", kRadio));
    if (c.radioElsewhere) masks.push_back(glyph("MENUITEM", "RADIOCHECKED", kRadio));
    if (c.checkImage) masks.push_back(glyph("GLOBALINFO", "CHECK", kCheck));
    masks.push_back(glyph("GLOBALINFO", "BOXCHECKED", kBox));
    std::vector<TsGeneralData> sections = t.Sections();
    sections.push_back(test::Section("GLOBALINFO", kMenuBg, 0));
    t.SetTables(std::move(masks), {}, std::move(sections));
    t.ComputeCachedIndexes();
    ClearPopupBgCache();
    Item(0)->SetRadioItem(c.radio);
    // At (Margin, (22 - 8) / 2) = (2, 7) in the item.
    auto b = Draw(Item(0), ODS_CHECKED);
    EXPECT_EQ(At(b.get(), 2 + 3, 7 + 3) | 0xFF000000u, c.expected);
    EXPECT_NE(At(b.get(), 2 + 3, 7 + 9) | 0xFF000000u, c.expected) << "below the glyph";
    auto selected = Draw(Item(0), ODS_CHECKED | ODS_SELECTED);
    const uint32_t hot = c.expected == kRadio[0] ? kRadio[1] : c.expected == kCheck[0] ? kCheck[1] : kBox[1];
    EXPECT_EQ(At(selected.get(), 2 + 3, 7 + 3) | 0xFF000000u, hot);
    auto unchecked = Draw(Item(0), 0);
    EXPECT_NE(At(unchecked.get(), 2 + 3, 7 + 3) | 0xFF000000u, c.expected) << "no glyph without the check";
  }
  Item(0)->SetRadioItem(false);
}

TEST_F(MenuEngineTest, SelectedItemIsHotAndDisabledItemIsFadedTowardTheBackground) {
  InstallSkin(true);
  auto hot = Draw(Item(0), ODS_SELECTED);
  EXPECT_EQ(At(hot.get(), 110, 1), Px(kItemHot));
  auto normal = Draw(Item(0), 0);
  EXPECT_EQ(At(normal.get(), 110, 1), Px(kItem));
  Item(0)->SetEnabled(false);
  // A disabled item does not turn hot, and is 40 % item, 60 % background.
  auto disabled = Draw(Item(0), ODS_SELECTED | ODS_GRAYED | ODS_DISABLED);
  const uint32_t p = At(disabled.get(), 110, 1);
  const int red = (p >> 16) & 0xFF, blue = p & 0xFF;
  EXPECT_NEAR(red, 0.4 * 0xC8, 2);
  EXPECT_NEAR(blue, 0.6 * 0xC8, 2);
}

TEST_F(MenuEngineTest, TitledDividerShowsItsWordOverTheToolbarSection) {
  InstallSkin(false);
  Item(1)->SetCaption("-Extras-");
  auto b = Draw(Item(1), 0, 120, 22);
  // The TOOLBAR section fills the item inside a one-pixel frame from the background.
  EXPECT_EQ(At(b.get(), 3, 11), Px(kToolbar));
  EXPECT_EQ(At(b.get(), 116, 3), Px(kToolbar));
  // The word is written centred: some pixels in the middle differ from the section.
  int textPixels = 0;
  for (int x = 40; x < 80; ++x)
    for (int y = 4; y < 18; ++y) textPixels += At(b.get(), x, y) != Px(kToolbar);
  EXPECT_GT(textPixels, 10);
  int leftText = 0;
  for (int x = 2; x < 25; ++x)
    for (int y = 4; y < 18; ++y) leftText += At(b.get(), x, y) != Px(kToolbar);
  EXPECT_EQ(leftText, 0) << "the word is centred, not left-aligned";
}

TEST_F(MenuEngineTest, BorderRequestIsNotPostedAgainWhileOnePending) {
  InstallSkin(false);
  HWND app = Application->Handle();
  ASSERT_TRUE(app);
  Draw(Item(0), 0);
  Draw(Item(2), 0);
  Draw(Item(0), ODS_SELECTED);
  int posted = 0;
  MSG m;
  LPARAM first = 0;
  while (PeekMessageA(&m, app, SM_DRAWMENUBORDER, SM_DRAWMENUBORDER, PM_REMOVE)) {
    if (!posted) first = m.lParam;
    ++posted;
  }
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(first, reinterpret_cast<LPARAM>(Item(0)));
  // Once answered, the next draw may ask again.
  Draw(Item(0), 0);
  EXPECT_TRUE(PeekMessageA(&m, app, SM_DRAWMENUBORDER, SM_DRAWMENUBORDER, PM_REMOVE));
}

// A popup window standing in for the menu window.
struct PopupWindow {
  HWND wnd = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, -2000, -2000, 100, 60, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ~PopupWindow() { DestroyWindow(wnd); }
  bool In(int x, int y) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(wnd, r);
    const bool in = kind != ERROR && PtInRegion(r, x, y);
    DeleteObject(r);
    return in;
  }
  bool HasRegion() {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(wnd, r);
    DeleteObject(r);
    return kind != ERROR;
  }
};

TEST_F(MenuEngineTest, DrawMenuBorderRequestWithAStrangePointerIsIgnored) {
  InstallSkin(false);
  // A menu whose picture is cached for a window; the window's region is taken away again,
  // so any region the request set would show.
  PopupWindow w;
  ASSERT_TRUE(w.wnd);
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, w.wnd, e));
  SetWindowRgn(w.wnd, nullptr, FALSE);
  ASSERT_FALSE(w.HasRegion());
  MSG m;
  while (PeekMessageA(&m, nullptr, SM_DRAWMENUBORDER, SM_DRAWMENUBORDER2, PM_REMOVE)) {
  }
  const TBitmap* picture = PopupBgCache().at(0).Bmp.get();
  const uint32_t frame = At(e.Bmp.get(), 1, 30);
  // Pointers that are no live menu item (any process can post the message): a plain int,
  // nil, and an item that has been freed.
  int notAnItem = 0;
  auto* gone = Create<TMenuItem>(menu);
  gone->SetCaption("Weg");
  menu->Items()->Add(gone);
  Free(gone);
  for (LPARAM p : {reinterpret_cast<LPARAM>(&notAnItem), LPARAM(0), reinterpret_cast<LPARAM>(gone)}) {
    engine->ApplyItemPopupRegion(p);
    EXPECT_FALSE(w.HasRegion()) << "no region was set";
    ASSERT_EQ(PopupBgCache().size(), 1u) << "no picture was built";
    EXPECT_EQ(PopupBgCache()[0].Bmp.get(), picture) << "the cached picture is not redrawn";
    EXPECT_EQ(PopupBgCache()[0].FirstItem, Item(0));
    EXPECT_EQ(PopupBgCache()[0].Wnd, w.wnd);
    EXPECT_EQ(At(PopupBgCache()[0].Bmp.get(), 1, 30), frame);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, SM_DRAWMENUBORDER, SM_DRAWMENUBORDER2, PM_NOREMOVE))
        << "nothing asks for another border";
  }
}

TEST_F(MenuEngineTest, PopupRegionLosesTheBorderImagesTransparentCorners) {
  InstallSkin(false);
  PopupWindow w;
  ASSERT_TRUE(w.wnd);
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, w.wnd, e));
  ASSERT_TRUE(w.HasRegion());
  EXPECT_FALSE(w.In(0, 0));
  EXPECT_FALSE(w.In(99, 0));
  EXPECT_FALSE(w.In(0, 59));
  EXPECT_FALSE(w.In(99, 59));
  EXPECT_TRUE(w.In(1, 0));
  EXPECT_TRUE(w.In(50, 30));
  EXPECT_TRUE(w.In(98, 59));
  // The background carries the frame and the icon column inside it.
  EXPECT_EQ(At(e.Bmp.get(), 1, 30), Px(kBorder));
  EXPECT_EQ(At(e.Bmp.get(), 5, 30), Px(kIcoLine));
  EXPECT_EQ(At(e.Bmp.get(), 60, 30), Px(kMenuBg));
  EXPECT_EQ(engine->SkinBorderWidth(), 3);
}

TEST_F(MenuEngineTest, PopupWithoutBorderCutOutsLosesOnlyItsTopLeftPixel) {
  InstallSkin(false, false);
  PopupWindow w;
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, w.wnd, e));
  ASSERT_TRUE(w.HasRegion()) << "not the plain rectangle: a region is set";
  EXPECT_FALSE(w.In(0, 0));
  EXPECT_TRUE(w.In(1, 0));
  EXPECT_TRUE(w.In(99, 0));
  EXPECT_TRUE(w.In(99, 59));
  EXPECT_EQ(engine->SkinBorderWidth(), 0);
}

// A plain divider: the skin's "DIVIDERV" image over the text column, else a one-pixel line
// along its top row in GLOBALINFO's BORDERCOLOR, or in the system's button shadow when the
// skin gives none ($FF00FF).
TEST_F(MenuEngineTest, PlainDividerFromDividerImageOrBorderColour) {
  constexpr uint32_t kDividerImage = 0x2040A0;  // $00RRGGBB
  struct Case {
    const char* name;
    bool image;
    uint32_t borderColor;  // as the skin text holds it ($00BBGGRR)
    uint32_t expected;     // $00RRGGBB
  } cases[] = {
      {"BORDERCOLOR", false, 0x00336699, 0x996633},
      {"no colour", false, 0x00FF00FF, ExchangeRedBlue(static_cast<uint32_t>(ColorToRGB(clBtnShadow))) & 0xFFFFFF},
      {"DIVIDERV", true, 0x00336699, kDividerImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallSkin(false);
    auto& t = manager->Tables();
    t.SkinData.BorderColor = static_cast<TColor>(c.borderColor);
    if (c.image) {
      TsMaskArray masks = t.Masks();
      TsMaskData line = test::OwnImage(test::Image(8, 2, std::vector<uint32_t>(16, 0xFF000000u | kDividerImage)), 2, 0,
                                       0, 0, 0, 0, 5);
      line.SectionName = "DIVIDERV";
      line.PropertyName = "BORDERSMASK";
      masks.push_back(line);
      TsGeneralDataArray sections = t.Sections();
      sections.push_back(test::Section("DIVIDERV", kMenuBg, 100));
      t.SetTables(std::move(masks), {}, std::move(sections));
      t.ComputeCachedIndexes();
    }
    ClearPopupBgCache();
    auto b = Draw(Item(1), 0, 120, 2);
    // The line runs over the text column only: from past the icon column to the margin.
    EXPECT_EQ(At(b.get(), 60, 0), c.expected);
    EXPECT_EQ(At(b.get(), 116, 0), c.expected);
    EXPECT_NE(At(b.get(), 10, 0), c.expected) << "not over the icon column";
    EXPECT_NE(At(b.get(), 119, 0), c.expected) << "not into the margin";
    if (!c.image) EXPECT_NE(At(b.get(), 60, 1), c.expected) << "one pixel high";
  }
}

TEST_F(MenuEngineTest, SkinBorderWidthIsTheImagesCommonBorderWidthNotItsLeftEdge) {
  struct Case {
    int16_t borderWidth, wl;
    int expected;
  } cases[] = {{2, 6, 2}, {5, 1, 5}, {0, 6, 3}, {-1, 6, 3}};
  for (const Case& c : cases) {
    InstallSkin(false);
    auto& t = manager->Tables();
    TsMaskArray masks = t.Masks();
    masks[0].BorderWidth = c.borderWidth;
    masks[0].WL = c.wl;
    t.SetTables(std::move(masks), {}, t.Sections());
    t.ComputeCachedIndexes();
    engine->ForgetBorderWidth();
    EXPECT_EQ(engine->SkinBorderWidth(), c.expected) << c.borderWidth << " / " << c.wl;
  }
}

// The system locale's Middle-East support as the test sets it.
bool g_middleEast = false;
bool TestMiddleEast() { return g_middleEast; }

class MenuLayoutTest : public MenuEngineTest {
 protected:
  void SetUp() override {
    MenuEngineTest::SetUp();
    saved = MiddleEastLocaleSource();
    MiddleEastLocaleSource() = TestMiddleEast;
  }
  void TearDown() override {
    MiddleEastLocaleSource() = saved;
    g_middleEast = false;
    MenuEngineTest::TearDown();
  }
  // Columns of the item bitmap holding pixels of colour c, and text pixels (neither the
  // item's colour nor c) left and right of x = split.
  struct Look {
    int firstGlyph = -1, lastGlyph = -1, textLeft = 0, textRight = 0;
  };
  static Look Read(TBitmap* b, uint32_t glyph, int split) {
    Look l;
    for (int x = 0; x < b->Width(); ++x)
      for (int y = 2; y < b->Height() - 2; ++y) {
        const uint32_t p = At(b, x, y);
        if (p == glyph) {
          if (l.firstGlyph < 0) l.firstGlyph = x;
          l.lastGlyph = x;
        } else if (p != Px(kItem)) {
          (x < split ? l.textLeft : l.textRight)++;
        }
      }
    return l;
  }
  bool (*saved)() = nullptr;
  // The first item: a 16 x 16 glyph of one colour and a caption of wide letters.
  void GiveFirstItemASolidGlyph(TColor Colour) {
    TBitmap* glyph = Item(0)->Bitmap();
    glyph->SetPixelFormat(pf24bit);
    glyph->SetSize(16, 16);
    glyph->Canvas()->Brush()->SetColor(Colour);
    glyph->Canvas()->FillRect(RECT{0, 0, 16, 16});
    Item(0)->SetCaption("WWW");
  }
};

TEST_F(MenuLayoutTest, RightToLeftMenusMirrorGlyphCaptionAndShortcutOnlyInAMiddleEastLocale) {
  InstallSkin(true);
  constexpr TColor kGlyph = 0x00FF00;
  GiveFirstItemASolidGlyph(kGlyph);
  struct Case {
    bool middleEast;
    TBiDiMode mode;
    bool mirrored;
  } cases[] = {{false, bdLeftToRight, false},
               {true, bdLeftToRight, false},
               {false, bdRightToLeft, false},  // no Middle-East locale: as written
               {true, bdRightToLeft, true},
               {true, bdRightToLeftReadingOnly, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.middleEast) + " / " + std::to_string(int(c.mode)));
    g_middleEast = c.middleEast;
    menu->SetBiDiMode(c.mode);
    EXPECT_EQ(menu->IsRightToLeft(), c.mirrored);
    auto b = Draw(Item(0), 0, 200, 22);
    const Look l = Read(b.get(), Px(kGlyph), 100);
    if (c.mirrored) {
      EXPECT_EQ(l.firstGlyph, 200 - 3 - 16);  // at the right end, as far in as from the top
      EXPECT_EQ(l.textLeft, 0);
      EXPECT_GT(l.textRight, 10);
    } else {
      EXPECT_EQ(l.firstGlyph, 3);
      EXPECT_GT(l.textLeft, 10);
      EXPECT_EQ(l.textRight, 0);
    }
    EXPECT_EQ(l.lastGlyph, l.firstGlyph + 15);
  }

  // The shortcut goes to the far end: the right edge, or 6 pixels from the left mirrored.
  Item(2)->SetCaption("");
  Item(2)->SetShortCut(scCtrl | 'Q');
  for (bool mirrored : {false, true}) {
    g_middleEast = mirrored;
    menu->SetBiDiMode(bdRightToLeft);
    auto b = Draw(Item(2), 0, 200, 22);
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x)
      for (int y = 2; y < 20; ++y)
        if (At(b.get(), x, y) != Px(kItem)) {
          if (first < 0) first = x;
          last = x;
        }
    if (mirrored) {
      EXPECT_GE(first, 6);
      EXPECT_LT(first, 10);
    } else {
      EXPECT_LE(last, 200 - 8);
      EXPECT_GT(last, 150);
    }
  }
}

// A form whose provider keeps a menu-line picture of one colour.
class TLineProvider : public IacFormProvider {
 public:
  explicit TLineProvider(TColor Colour) : line_(NewBitmap32(200, 40)) {
    const PixelView v = PixelViewOf(line_.get());
    for (int y = 0; y < v.Height; ++y)
      for (int x = 0; x < v.Width; ++x) v.Set(x, y, 0xFF000000u | Px(Colour));
  }
  TsSkinManager* SkinManager() const override { return nullptr; }
  void SetAnimPending(bool) override {}
  bool MenuLineSource(HDC, const RECT&, TBitmap*& Bitmap, POINT& Origin) override {
    Bitmap = line_.get();
    Origin = {0, 0};
    return true;
  }

 private:
  std::unique_ptr<TBitmap> line_;
};
class TLineForm : public TForm {
  QV_CLASS(TLineForm)
 public:
  using TForm::TForm;
  IacFormProvider* Provider = nullptr;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_QUERYPROVIDER) {
      m.Result = reinterpret_cast<LRESULT>(Provider);
      return;
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TLineForm, TForm)

// An item of a form's menu line, mirrored: the glyph at the right end and the caption before
// it; as written (or without a Middle-East locale) the glyph leads at the left.
TEST_F(MenuLayoutTest, MenuLineItemsMirrorGlyphAndCaptionOnlyInAMiddleEastLocale) {
  InstallSkin(true);
  {  // the line's own section, whose text colours the captions
    auto& t = manager->Tables();
    std::vector<TsGeneralData> sections = t.Sections();
    sections.push_back(test::Section("MENULINE", kToolbar, 0));
    TsMaskArray masks = t.Masks();
    t.SetTables(std::move(masks), {}, std::move(sections));
    t.ComputeCachedIndexes();
  }
  constexpr TColor kGlyph = 0x00FF00;
  GiveFirstItemASolidGlyph(kGlyph);
  struct Case {
    bool middleEast;
    TBiDiMode mode;
    bool mirrored;
  } cases[] = {{false, bdLeftToRight, false},
               {false, bdRightToLeft, false},
               {true, bdLeftToRight, false},
               {true, bdRightToLeft, true},
               {true, bdRightToLeftReadingOnly, true}};
  // The item lies on a form's line (the engine draws a line item only there).
  TLineProvider line(kItem);
  auto* form = Create<TLineForm>(nullptr);
  form->Provider = &line;
  form->SetBounds(-3000, -3000, 300, 200);
  form->HandleNeeded();
  form->InsertComponent(menu);
  struct Back {
    TLineForm* Form;
    TComponent* Menu;
    ~Back() {
      Form->RemoveComponent(Menu);
      Free(Form);
    }
  } back{form, menu};
  constexpr int w = 90, h = 22;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.middleEast) + " / " + std::to_string(int(c.mode)));
    g_middleEast = c.middleEast;
    menu->SetBiDiMode(c.mode);
    auto b = NewBitmap32(w, h);
    engine->DrawMenuLineItem(Item(0), b->Canvas(), RECT{0, 0, w, h}, 0);
    GdiFlush();
    int firstGlyph = -1, lastGlyph = -1, firstText = -1, lastText = -1;
    for (int x = 0; x < w; ++x)
      for (int y = 2; y < h - 2; ++y) {
        const uint32_t p = At(b.get(), x, y);
        if (p == Px(kGlyph)) {
          if (firstGlyph < 0) firstGlyph = x;
          lastGlyph = x;
        } else if (p != Px(kItem)) {
          if (firstText < 0) firstText = x;
          lastText = x;
        }
      }
    ASSERT_GE(firstText, 0) << "the caption is drawn";
    EXPECT_EQ(lastGlyph, firstGlyph + 15);
    if (c.mirrored) {
      EXPECT_EQ(firstGlyph, w - 3 - 16);
      EXPECT_LT(lastText, firstGlyph);
    } else {
      EXPECT_EQ(firstGlyph, 3);
      EXPECT_GT(firstText, lastGlyph);
    }
  }
}

// A menu follows the reading order of the form that owns it until it is given one of its own.
TEST_F(MenuLayoutTest, AMenuTakesItsOwnersReadingOrder) {
  g_middleEast = true;
  auto* form = Create<TForm>(Application);
  auto* owned = Create<TPopupMenu>(form);
  EXPECT_FALSE(owned->IsRightToLeft());
  form->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(owned->ParentBiDiMode());
  EXPECT_EQ(owned->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(owned->IsRightToLeft());
  owned->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(owned->ParentBiDiMode());
  EXPECT_FALSE(owned->IsRightToLeft());
  Free(form);
}

TEST_F(MenuLayoutTest, SystemMenuGlyphsMoveToTheRightEndMirrored) {
  InstallSkin(true);
  menu->SetName("SysMenu");
  Item(2)->SetCaption("");
  Item(2)->SetTag(SC_CLOSE);
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    g_middleEast = mirrored;
    menu->SetBiDiMode(bdRightToLeft);
    auto b = Draw(Item(2), 0, 200, 22);
    const Look l = Read(b.get(), 0xFFFFFFFF, 100);  // no glyph colour: every mark counts
    EXPECT_GT(mirrored ? l.textRight : l.textLeft, 5) << "the Webdings close mark";
    EXPECT_EQ(mirrored ? l.textLeft : l.textRight, 0);
  }
}

TEST_F(MenuLayoutTest, ItemFontsTakeTheOwnerFormsCharset) {
  InstallSkin(true);
  auto* form = Create<TForm>(Application);
  form->Font()->SetCharset(RUSSIAN_CHARSET);
  auto* owned = Create<TPopupMenu>(form);
  auto* item = Create<TMenuItem>(form);
  item->SetCaption("\xCF\xF0\xE8\xE2\xE5\xF2");
  owned->Items()->Add(item);
  auto* bar = Create<TMainMenu>(form);
  auto* top = Create<TMenuItem>(form);
  top->SetCaption("Datei");
  bar->Items()->Add(top);
  struct Seen : TObject {
    std::vector<int> charsets;
    void Drawn(TObject*, TCanvas* c, RECT, int, UINT) { charsets.push_back(c->Font()->Charset()); }
  } seen;
  engine->OnDrawItem = {&seen, &Seen::Drawn};
  Draw(item, 0, 160, 22);
  ASSERT_EQ(seen.charsets.size(), 1u);
  EXPECT_EQ(seen.charsets[0], RUSSIAN_CHARSET);
  // Measuring the popup item and the menu-line item uses it as well.
  HDC dc = GetDC(nullptr);
  TCanvas c;
  {
    TCanvasDCLease lease(&c, dc);
    int w = 0, h = 0;
    engine->MeasurePopupItem(item, &c, w, h);
    EXPECT_EQ(c.Font()->Charset(), RUSSIAN_CHARSET);
    c.Font()->SetCharset(DEFAULT_CHARSET);
    engine->MeasureMenuLineItem(top, &c, w, h);
    EXPECT_EQ(c.Font()->Charset(), RUSSIAN_CHARSET);
  }
  ReleaseDC(nullptr, dc);
  engine->OnDrawItem = {};
  Free(form);
}

TEST_F(MenuLayoutTest, OptionsArePublishedAndTakeEffect) {
  InstallSkin(false);
  EXPECT_EQ(OrdPropValue(engine, "Margin"), 2);
  EXPECT_EQ(OrdPropValue(engine, "Spacing"), 8);
  EXPECT_EQ(OrdPropValue(engine, "BorderWidth"), 3);
  EXPECT_EQ(OrdPropValue(engine, "BevelWidth"), 0);
  EXPECT_EQ(OrdPropValue(engine, "Alignment"), taLeftJustify);
  EXPECT_EQ(ObjectPropValue(engine, "CaptionFont"), engine->CaptionFont());
  Item(0)->SetCaption("");
  int before = 0, h = 0;
  Measure(Item(0), before, h);
  AssignOrdProp(engine, "Margin", 5);
  AssignOrdProp(engine, "Spacing", 10);
  AssignOrdProp(engine, "Alignment", taRightJustify);
  EXPECT_EQ(engine->Margin(), 5);
  EXPECT_EQ(engine->Alignment(), taRightJustify);
  int after = 0;
  Measure(Item(0), after, h);
  EXPECT_EQ(after, before + 3 * 3 + 2);
  // Right-aligned captions end at the item's right edge.
  InstallSkin(true);
  Item(2)->SetCaption("WWW");
  auto b = Draw(Item(2), 0, 200, 22);
  int left = 0, right = 0;
  for (int x = 30; x < 200; ++x)
    for (int y = 2; y < 20; ++y)
      if (At(b.get(), x, y) != Px(kItem)) (x < 120 ? left : right)++;
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 10);
  engine->SetMargin(2);
  engine->SetSpacing(8);
  engine->SetAlignment(taLeftJustify);
}

TEST_F(MenuLayoutTest, SubmenuImagesGiveTheGlyphSizeOfTheirItems) {
  InstallSkin(false);
  auto* big = Create<TImageList>(nullptr);
  big->SetSize(24, 24);
  auto* small = Create<TImageList>(nullptr);
  small->SetSize(12, 12);
  menu->SetImages(small);
  auto* sub = Create<TMenuItem>(menu);
  sub->SetCaption("");
  Item(0)->Add(sub);
  Item(2)->SetCaption("");
  int w = 0, h = 0;
  Measure(sub, w, h);
  EXPECT_EQ(w, 2 * 12 + 3 * 2 + 8) << "the menu's images";
  Item(0)->SetSubMenuImages(big);
  Measure(sub, w, h);
  EXPECT_EQ(w, 2 * 24 + 3 * 2 + 8) << "the parent item's submenu images";
  EXPECT_EQ(h, std::max(static_cast<int>(std::nearbyint(TextHeightW() * 1.25)), 24) + 4);
  Measure(Item(2), w, h);
  EXPECT_EQ(w, 2 * 12 + 3 * 2 + 8) << "a top item keeps the menu's images";
  menu->SetImages(nullptr);
  Item(0)->SetSubMenuImages(nullptr);
  Free(sub);
  Free(big);
  Free(small);
}

// Windows 2000 and XP draw the strip beside the first item themselves.
TEST_F(MenuLayoutTest, ExtraLineStripIsCopiedBesideTheFirstItemFromVistaOn) {
  InstallSkin(true);
  manager->MenuSupport()->SetUseExtraLine(true);
  TOSVersion (*savedOS)() = OSVersionSource();
  static TOSVersion version;
  OSVersionSource() = [] { return version; };
  for (uint32_t major : {5u, 6u}) {
    SCOPED_TRACE(major);
    version = {kPlatformWin32NT, major, 1};
    ClearPopupBgCache();
    auto b = NewBitmap32(160, 22);
    PaintSolidRect(b->Canvas()->Handle(), RECT{0, 0, 160, 22}, RGB(1, 2, 3));
    engine->DrawPopupItem(Item(0), b->Canvas(), RECT{0, 0, 160, 22}, 0);
    GdiFlush();
    const bool strip = At(b.get(), 5, 5) == Px(kExtra);
    EXPECT_EQ(strip, major >= 6);
  }
  OSVersionSource() = savedOS;
}

TEST_F(MenuEngineTest, SameMenuInANewWindowGetsTheRegionAgainAndAResizedMenuANewPicture) {
  InstallSkin(false);
  TacPopupBgEntry e;
  {
    PopupWindow w;
    ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, w.wnd, e));
  }
  PopupWindow again;
  ASSERT_TRUE(engine->FindPopupBg(Item(2), 100, 60, again.wnd, e));
  EXPECT_FALSE(again.In(0, 0)) << "the second window of the same menu has its region";
  EXPECT_EQ(PopupBgCache().size(), 1u);
  // The menu grew: its picture is made again at the new size, not stretched.
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 80, again.wnd, e));
  EXPECT_EQ(e.Bmp->Height(), 80);
  EXPECT_EQ(PopupBgCache().size(), 1u);
}

TEST_F(MenuEngineTest, RegionOfAWindowUsesTheCutOutsOfItsOwnMenu) {
  InstallSkin(false);
  auto* wide = Create<TPopupMenu>(nullptr);
  auto* w1 = Create<TMenuItem>(wide);
  w1->SetCaption("Breit");
  wide->Items()->Add(w1);
  PopupWindow narrow;
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, nullptr, e));
  // Another, wider menu is built after it: its right corners lie elsewhere.
  ASSERT_TRUE(engine->FindPopupBg(w1, 200, 60, nullptr, e));
  for (auto& entry : const_cast<std::vector<TacPopupBgEntry>&>(PopupBgCache()))
    if (entry.FirstItem == Item(0)) entry.Wnd = narrow.wnd;
  engine->ApplyPopupRegion(narrow.wnd);  // as the answer to $BCB4
  ASSERT_TRUE(narrow.HasRegion());
  EXPECT_FALSE(narrow.In(99, 0)) << "the narrow menu's own right corner is cut";
  EXPECT_FALSE(narrow.In(0, 0));
  Free(wide);
}

TEST_F(MenuEngineTest, CaptionStartingWithBackspaceIsRightAligned) {
  InstallSkin(true);
  Item(2)->SetCaption("\bWWW");
  auto b = Draw(Item(2), 0, 200, 22);
  int left = 0, right = 0;
  for (int x = 30; x < 200; ++x)
    for (int y = 2; y < 20; ++y)
      if (At(b.get(), x, y) != Px(kItem)) (x < 120 ? left : right)++;
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 10);
}

TEST_F(MenuEngineTest, LookUpByWindowFindsTheEntryOnlyForThatWindow) {
  InstallSkin(false);
  PopupWindow w, other;
  TacPopupBgEntry e;
  ASSERT_TRUE(engine->FindPopupBg(Item(0), 100, 60, w.wnd, e));
  EXPECT_TRUE(engine->FindPopupBg(nullptr, 0, 0, w.wnd, e));
  EXPECT_FALSE(engine->FindPopupBg(nullptr, 0, 0, other.wnd, e));
  EXPECT_TRUE(engine->FindPopupBg(Item(0), 0, 0, nullptr, e)) << "found by its first item";
  ClearPopupBgCache();
  EXPECT_FALSE(engine->FindPopupBg(Item(0), 0, 0, nullptr, e)) << "no width: nothing is built";
}

TEST_F(MenuEngineTest, ActivationSkinsEveryMenuAndDeactivationGivesThemBack) {
  auto* form = Create<TForm>(Application);
  auto* popup = Create<TPopupMenu>(form);
  auto* item = Create<TMenuItem>(form);
  item->SetCaption("Eins");
  popup->Items()->Add(item);
  auto* own = Create<TMenuItem>(form);
  own->SetCaption("Zwei");
  popup->Items()->Add(own);
  struct Own : TObject {
    void Measure(TObject*, TCanvas*, int&, int&) {}
  } mine;
  own->OnMeasureItem = {&mine, &Own::Measure};
  InstallSkin(false);  // switches the engine on
  EXPECT_TRUE(popup->OwnerDraw());
  EXPECT_TRUE(popup->MenuAnimation() & maNone);
  EXPECT_EQ(item->OnAdvancedDrawItem.Data(), engine);
  EXPECT_EQ(item->OnMeasureItem.Data(), engine);
  EXPECT_EQ(own->OnMeasureItem.Data(), &mine) << "an item's own handler is kept";
  engine->SetActive(false);
  EXPECT_FALSE(popup->OwnerDraw());
  EXPECT_FALSE(popup->MenuAnimation() & maNone);
  EXPECT_FALSE(item->OnAdvancedDrawItem.Assigned());
  EXPECT_FALSE(item->OnMeasureItem.Assigned());
  EXPECT_EQ(own->OnMeasureItem.Data(), &mine);
  Free(form);
}

// A designer's manager switches its engine without taking over the application's menus and
// measures popup items without an extra line.
TEST_F(MenuEngineTest, AtDesignTimeMenusAreLeftAloneAndNoExtraLineIsMeasured) {
  auto* form = Create<TForm>(Application);
  auto* popup = Create<TPopupMenu>(form);
  auto* item = Create<TMenuItem>(form);
  item->SetCaption("Eins");
  popup->Items()->Add(item);
  manager->SetDesigning(true);
  InstallSkin(false);  // switches the engine on
  EXPECT_TRUE(engine->Active());
  EXPECT_FALSE(popup->OwnerDraw());
  EXPECT_FALSE(item->OnMeasureItem.Assigned());

  manager->MenuSupport()->SetUseExtraLine(true);
  Item(0)->SetCaption("");
  int w = 0, h = 0;
  Measure(Item(0), w, h);
  EXPECT_EQ(w, 2 * 16 + 3 * 2 + 8) << "no extra line is asked for at design time";
  manager->SetDesigning(false);
  Free(form);
}

// A designer's manager builds the pictures of its menus without asking the application for
// their extra line, and without one; the application's manager asks once per new picture.
TEST_F(MenuEngineTest, AtDesignTimeABuiltBackgroundAsksForNoExtraLine) {
  struct Asked : TObject {
    int Count = 0;
    void Ask(TMenuItem*, std::string&, std::string&, TBitmap*, bool& Visible) {
      ++Count;
      Visible = true;
    }
  } asked;
  manager->OnGetMenuExtraLineData = {&asked, &Asked::Ask};
  InstallSkin(false);
  manager->MenuSupport()->SetUseExtraLine(true);
  for (bool designing : {true, false}) {
    SCOPED_TRACE(designing ? "designer" : "application");
    ClearPopupBgCache();
    asked.Count = 0;
    manager->SetDesigning(designing);
    TacPopupBgEntry e;
    ASSERT_TRUE(engine->FindPopupBg(Item(0), 150, 100, nullptr, e));
    EXPECT_EQ(asked.Count, designing ? 0 : 1);
    EXPECT_EQ(e.ExtraLine, !designing);
    EXPECT_EQ(At(e.Bmp.get(), 4, 5), Px(designing ? kIcoLine : kExtra)) << "the strip beside the icon column";
  }
  manager->SetDesigning(false);
  manager->OnGetMenuExtraLineData = {};
}

// Setting the handlers of an item tree leaves the owner drawing of its menu as it is, and
// the top-level items of a main menu keep the menu line's handlers.
TEST_F(MenuEngineTest, ItemTreesGetHandlersButTheirMenusKeepTheirOwnerDrawing) {
  InstallSkin(false);
  engine->SetActive(false);
  // A popup menu that its application draws itself.
  menu->SetOwnerDraw(true);
  engine->SetItemsSkinned(menu->Items(), true);
  EXPECT_EQ(Item(0)->OnAdvancedDrawItem.Data(), engine);
  EXPECT_EQ(Item(2)->OnMeasureItem.Data(), engine);
  engine->SetItemsSkinned(menu->Items(), false);
  EXPECT_FALSE(Item(0)->OnAdvancedDrawItem.Assigned());
  EXPECT_TRUE(menu->OwnerDraw()) << "an application's owner-drawn popup stays so";
  menu->SetOwnerDraw(false);
  engine->SetItemsSkinned(menu->Items(), true);
  EXPECT_FALSE(menu->OwnerDraw());
  engine->SetItemsSkinned(menu->Items(), false);

  // A main menu: its line items are skipped, their sub-items get the popup handlers.
  auto* main = Create<TMainMenu>(nullptr);
  auto* top = Create<TMenuItem>(main);
  top->SetCaption("Datei");
  main->Items()->Add(top);
  auto* sub = Create<TMenuItem>(main);
  sub->SetCaption("Beenden");
  top->Add(sub);
  engine->SetItemsSkinned(main->Items(), true);
  EXPECT_FALSE(top->OnAdvancedDrawItem.Assigned()) << "a line item is not a popup item";
  EXPECT_FALSE(top->OnMeasureItem.Assigned());
  EXPECT_EQ(sub->OnAdvancedDrawItem.Data(), engine);
  EXPECT_FALSE(main->OwnerDraw());
  top->OnAdvancedDrawItem = {engine, &TsSkinableMenus::DrawMenuLineItem};
  engine->SetItemsSkinned(main->Items(), false);
  EXPECT_EQ(top->OnAdvancedDrawItem.Data(), engine) << "the line's handler is the line's to remove";
  EXPECT_FALSE(sub->OnAdvancedDrawItem.Assigned());
  Free(main);
}

// The real skin on a form with a provider: the form's popup menu is owner-drawn while the
// skin is on and plain again once it is removed.
TEST(SkinnedMenusOnForm, SkinRemovalLeavesNoOwnerDrawnItem) {
  InitializeClassLibrary();
  InitSkinEngine();
  auto* form = Create<TForm>(Application);
  form->SetBounds(-3000, -3000, 300, 200);
  form->HandleNeeded();
  auto* popup = Create<TPopupMenu>(form);
  for (const char* c : {"Quorvel \xF6" "ffnen", "Quorvel beenden"}) {
    auto* i = Create<TMenuItem>(form);
    i->SetCaption(c);
    popup->Items()->Add(i);
  }
  Create<TsSkinProvider>(form);
  auto* manager = qv_test::NewProjectSkinManager();
  ASSERT_TRUE(manager->SkinReady());
  auto ownerDrawn = [&] {
    HMENU h = popup->Handle();
    int drawn = 0;
    for (int i = 0; i < GetMenuItemCount(h); ++i) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE;
      GetMenuItemInfoA(h, static_cast<UINT>(i), TRUE, &info);
      drawn += (info.fType & MFT_OWNERDRAW) != 0;
    }
    return drawn;
  };
  EXPECT_EQ(ownerDrawn(), 2);
  EXPECT_TRUE(popup->Items()->Items(0)->OnAdvancedDrawItem.Assigned());
  manager->SetActive(false);
  EXPECT_EQ(ownerDrawn(), 0);
  EXPECT_FALSE(popup->OwnerDraw());
  EXPECT_FALSE(popup->Items()->Items(0)->OnAdvancedDrawItem.Assigned());
  EXPECT_FALSE(popup->Items()->Items(1)->OnMeasureItem.Assigned());
  // And on again with the skin.
  manager->SetActive(true);
  EXPECT_EQ(ownerDrawn(), 2);
  Free(form);
  Free(manager);
  SkinnedForms().clear();
}

}  // namespace
}  // namespace qv::skin
