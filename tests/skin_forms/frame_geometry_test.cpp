#include "forms/frame/frame_geometry.h"

#include <gtest/gtest.h>

#include <functional>

#include "classes/publish.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

TsMaskData OwnImage(int w, int h, int count, int maskType = 0) {
  TsMaskData m;
  m.Bmp = std::make_shared<TacSkinImage>();
  m.Bmp->Width = w;
  m.Bmp->Height = h;
  m.Bmp->Pixels.assign(static_cast<size_t>(w) * h, 0xFF808080u);
  m.R = {0, 0, w, h};
  m.ImageCount = static_cast<int16_t>(count);
  m.MaskType = static_cast<int16_t>(maskType);
  return m;
}

TsMaskData MasterImage(int w, int h, int count, int maskType) {
  TsMaskData m;
  m.R = {10, 10, 10 + w, 10 + h};
  m.ImageCount = static_cast<int16_t>(count);
  m.MaskType = static_cast<int16_t>(maskType);
  return m;
}

TEST(IconSizeFor, ByCaptionHeight) {
  const struct { int h, size; } cases[] = {{-100, 1}, {0, 1}, {8, 1}, {9, 8}, {16, 8}, {17, 16}, {30, 16}, {-101, 16}};
  for (auto c : cases) EXPECT_EQ(IconSizeFor(c.h), c.size) << c.h;
}

TEST(CaptionButtons, WidthsFromTheImages) {
  TacSkinTables t;
  t.SetTables({OwnImage(84, 20, 3), MasterImage(60, 40, 3, 1), OwnImage(48, 32, 1)}, {}, {});
  EXPECT_EQ(CaptionButtonWidth(t, -1), 21);
  EXPECT_EQ(CaptionButtonWidth(t, 7), 21);
  EXPECT_EQ(CaptionButtonWidth(t, 0), 28);  // picture of its own: width / image count
  EXPECT_EQ(CaptionButtonWidth(t, 1), 20);  // master image: frame width
  EXPECT_EQ(CaptionButtonHeight(t, -1), 21);
  EXPECT_EQ(CaptionButtonHeight(t, 0), 20);
  EXPECT_EQ(CaptionButtonHeight(t, 1), 20);  // lower half is the mask
  // Title buttons: the larger of glyph + 2 and the image's frame.
  EXPECT_EQ(TitleButtonWidthFor(t, -1, 0), 21);
  EXPECT_EQ(TitleButtonWidthFor(t, -1, 30), 32);
  EXPECT_EQ(TitleButtonWidthFor(t, 0, 16), 28);
  EXPECT_EQ(TitleButtonWidthFor(t, 0, 40), 42);
  // MDI buttons: 16 without image; own picture width / 3, height / 2; master by count and rows.
  EXPECT_EQ(MDIButtonSize(t, -1).cx, 16);
  EXPECT_EQ(MDIButtonSize(t, 2).cx, 16);
  EXPECT_EQ(MDIButtonSize(t, 2).cy, 16);
  EXPECT_EQ(MDIButtonSize(t, 1).cx, 20);
  EXPECT_EQ(MDIButtonSize(t, 1).cy, 20);
}

TEST(CaptionButtons, ButtonsWidthSpacingOnlyBetweenBigButtons) {
  TacButtonBlock b;
  b.RightMargin = 4;
  b.Spacing = 3;
  EXPECT_EQ(ButtonsWidth(b), 4);  // no system menu, no title buttons
  b.HasMax = b.HasMin = true;     // without close no system buttons count
  EXPECT_EQ(ButtonsWidth(b), 4);
  b.HasClose = true;
  b.CloseWidth = 30;
  b.MaxWidth = 25;
  b.MinWidth = 24;
  EXPECT_EQ(ButtonsWidth(b), 4 + 30 + 25 + 24);  // small buttons: no spacing
  b.BigButtons = true;
  EXPECT_EQ(ButtonsWidth(b), 4 + 30 + 28 + 27);  // the close button gets none
  b.HasHelp = true;
  EXPECT_EQ(ButtonsWidth(b), 4 + 30 + 28 + 27 + 24);
  b.TitleButtonWidths = {21, 40};
  EXPECT_EQ(ButtonsWidth(b), 4 + 30 + 28 + 27 + 24 + 8 + 24 + 43);
}

TacFrameLayout Sizeable() {
  TacFrameLayout l;
  l.Style = WS_OVERLAPPEDWINDOW;
  l.SysCaption = 22;
  l.SysSmallCaption = 17;
  l.FrameWidth = l.FrameWidthExt = l.InnerFrame = l.InnerFrameExt = 4;
  l.WindowWidth = 300;
  l.WindowHeight = 200;
  l.ClientWidth = 292;
  l.ClientHeight = 170;
  return l;
}

TEST(FrameLayout, CaptionHeight) {
  struct Case {
    const char* name;
    void (*setup)(TacFrameLayout&);
    bool extended;
    int expected;
  } cases[] = {
      {"sizeable", [](TacFrameLayout&) {}, true, 22},
      {"no border style", [](TacFrameLayout& l) { l.HasFrame = false; }, true, 0},
      {"no border style, minimised", [](TacFrameLayout& l) { l.HasFrame = false; l.Minimized = true; }, true, 22},
      {"caption bit missing", [](TacFrameLayout& l) { l.Style = WS_POPUP | WS_BORDER | WS_THICKFRAME; }, true, 0},
      {"tool window", [](TacFrameLayout& l) { l.ToolWindow = true; }, true, 17},
      {"tool window minimised", [](TacFrameLayout& l) { l.ToolWindow = true; l.Minimized = true; }, true, 22},
      {"skin title with border window", [](TacFrameLayout& l) { l.HasBorderWindow = true; l.SkinTitle = 30; }, true, 30},
      {"skin title, not extended", [](TacFrameLayout& l) { l.HasBorderWindow = true; l.SkinTitle = 30; }, false, 22},
      {"zoomed skin caption", [](TacFrameLayout& l) { l.HasBorderWindow = true; l.SkinTitle = 22; l.ZoomedSkinCaption = true; }, true, 26},
      {"zoomed, high skin title", [](TacFrameLayout& l) { l.HasBorderWindow = true; l.SkinTitle = 40; l.ZoomedSkinCaption = true; }, true, 40},
  };
  for (const Case& c : cases) {
    TacFrameLayout l = Sizeable();
    c.setup(l);
    EXPECT_EQ(l.CaptionHeight(c.extended), c.expected) << c.name;
  }
}

TEST(FrameLayout, SkinCaptionZoomed) {
  // The system caption is 22: a skin title under 26 is zoomed once the form is maximised
  // with a border window.
  struct Case {
    const char* name;
    bool maximized, borderWindow, zoomedBefore;
    int32_t skinTitle;
    bool expected;
  } cases[] = {
      {"maximised, title as the system's", true, true, false, 22, true},
      {"maximised, title just under the overlap", true, true, false, 25, true},
      {"maximised, title at the overlap", true, true, false, 26, false},
      {"maximised, no skin title", true, true, false, 0, true},
      {"not maximised", false, true, false, 22, false},
      {"no border window", true, false, false, 22, false},
      // Zoomed already, the plain caption counts the overlap too: the title stays zoomed
      // until it reaches twice the overlap above the system caption.
      {"zoomed before, title above the overlap", true, true, true, 28, true},
      {"zoomed before, title at twice the overlap", true, true, true, 30, false},
  };
  for (const Case& c : cases) {
    TacFrameLayout l = Sizeable();
    l.Maximized = c.maximized;
    l.HasBorderWindow = c.borderWindow;
    l.ZoomedSkinCaption = c.zoomedBefore;
    l.SkinTitle = c.skinTitle;
    EXPECT_EQ(SkinCaptionZoomed(l), c.expected) << c.name;
    l.ZoomedSkinCaption = c.expected;
    EXPECT_EQ(l.ZoomedCaptionOverlap(), c.expected ? 4 : 0) << c.name;
  }
}

TEST(FrameLayout, AreasWithoutBorderWindow) {
  TacFrameLayout l = Sizeable();
  l.BorderWidth = 2;
  EXPECT_EQ(l.TopAreaHeight(), 200 - 170 - 6);
  EXPECT_EQ(l.ClientOffsetX(), 4);
  EXPECT_EQ(l.ClientOffsetY(), 200 - 170 - 6);
  EXPECT_EQ(l.TitleWidth(), 300);
  l.VScrollThickness = 16;  // a visible skinned vertical bar is not frame
  EXPECT_EQ(l.ClientOffsetX(), (300 - 292 - 16) / 2);
  l.HScrollThickness = 16;
  EXPECT_EQ(l.TopAreaHeight(), 200 - 170 - 6 - 16);
  // Without caption and border bits the whole difference is top area.
  TacFrameLayout p = Sizeable();
  p.Style = WS_POPUP;
  EXPECT_EQ(p.TopAreaHeight(), 30);
  EXPECT_EQ(p.ClientOffsetY(), 30);
  // A client larger than the window never gives a negative top area.
  p.ClientHeight = 260;
  EXPECT_EQ(p.TopAreaHeight(), 0);
  // A sizing frame without caption and border lies around the client: the client starts
  // where the window has it, not below the whole difference of the heights.
  TacFrameLayout s = Sizeable();
  s.Style = WS_POPUP | WS_THICKFRAME;
  s.HasFrame = false;
  s.ClientHeight = 195;
  s.ClientTop = 3;
  EXPECT_EQ(s.TopAreaHeight(), 3);
  EXPECT_EQ(s.ClientOffsetY(), 3);
}

TEST(FrameLayout, AreasWithBorderWindow) {
  TacFrameLayout l = Sizeable();
  l.HasBorderWindow = true;
  l.InnerFrame = l.InnerFrameExt = 0;
  l.FrameWidthExt = 6;
  l.FrameExtra = 2;
  l.SkinTitle = 30;
  l.Shadow = {5, 3, 7, 9};
  l.MenuHeight = 18;
  l.MenuRows = 2;
  l.BorderWidth = 1;
  EXPECT_EQ(l.TopAreaHeight(), 30);
  EXPECT_EQ(l.TitleWidth(), 300 + 4 + 12);
  EXPECT_EQ(l.ClientOffsetX(), 6 + 1 + 5);
  EXPECT_EQ(l.ClientOffsetY(), 30 + 36 + 1 + 3 + 1);
  // A minimised form that is not the main form: the window width with shadows only.
  l.Minimized = true;
  EXPECT_EQ(l.TitleWidth(), 300 + 12);
  l.MainForm = true;
  EXPECT_EQ(l.TitleWidth(), 316);
  // Shadow margins count only with a border window.
  TacFrameLayout n = Sizeable();
  n.Shadow = {5, 3, 7, 9};
  EXPECT_EQ(n.TitleWidth(), 300);
  EXPECT_EQ(n.ShadowMargins().Left, 0);
}

// The frame cache's height, one rule for forms and dialogs.
TEST(FrameLayout, CacheHeight) {
  // Under a border window: a 6-pixel skin frame 2 wider than the system's, a 30-pixel skin
  // title and the shadow around it.
  auto bordered = [](TacFrameLayout& l) {
    l.HasBorderWindow = true;
    l.InnerFrame = l.InnerFrameExt = 0;
    l.FrameWidthExt = 6;
    l.FrameExtra = 2;
    l.SkinTitle = 30;
    l.Shadow = {5, 3, 7, 9};
  };
  const int32_t extra = 2 + (30 - 22 - 4) + 3 + 9;  // frame, taller title, shadow above and below
  struct Case {
    const char* name;
    std::function<void(TacFrameLayout&)> setup;
    int32_t height;
  } cases[] = {
      {"the window's", [](TacFrameLayout&) {}, 200},
      {"border window", bordered, 200 + extra},
      {"border window and menu line", [&](TacFrameLayout& l) { bordered(l); l.MenuHeight = 18; }, 200 + extra + 1},
      {"border window, no caption",
       [&](TacFrameLayout& l) { bordered(l); l.Style = WS_POPUP | WS_BORDER; }, 200 + 2 - 4 + 3 + 9},
      // The shadow counts only with a border window.
      {"shadow alone", [](TacFrameLayout& l) { l.Shadow = {5, 3, 7, 9}; }, 200},
      // A minimised form keeps its title only; the main form keeps the window's height.
      {"minimised", [](TacFrameLayout& l) { l.Minimized = true; }, 4 + 22 + 2},
      {"minimised main form", [](TacFrameLayout& l) { l.Minimized = l.MainForm = true; }, 200},
  };
  for (const Case& c : cases) {
    TacFrameLayout l = Sizeable();
    c.setup(l);
    EXPECT_EQ(l.CacheHeight(), c.height) << c.name;
  }
}

TEST(FrameLayout, IconRectAndGrip) {
  TacFrameLayout l = Sizeable();
  l.IconWidth = l.IconHeight = 16;
  l.IconLeftMargin = 6;
  TacRect r = l.IconRect();
  // Left after frame and BILEFT; centred in frame + caption.
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Right, 26);
  EXPECT_EQ(r.Top, 1 + (4 + 22 - 1 - 16) / 2);
  EXPECT_EQ(r.Bottom - r.Top, 16);
  // A maximised form of a skin whose MAXHEIGHT differs moves the icon.
  l.Maximized = true;
  l.SkinTitleHeightValue = 30;
  l.SkinMaxHeight = 26;
  EXPECT_EQ(l.IconRect().Top, r.Top + 0);
  l.SkinMaxHeight = 20;
  EXPECT_EQ(l.IconRect().Top, r.Top + 3);
  // With a border window CENTEROFFSET moves it as well.
  l.Maximized = false;
  l.HasBorderWindow = true;
  l.CenterOffset = 2;
  l.SkinTitle = 22;
  l.InnerFrame = 0;
  EXPECT_EQ(l.IconRect().Top, 1 + (22 - 1 - 16) / 2 + 2);

  TacFrameLayout g = Sizeable();
  POINT p = g.GripPosition(12, 12);
  EXPECT_EQ(p.x, 300 - 12 - 4 - 1);
  EXPECT_EQ(p.y, 200 - 12 - 4 - 1);
  // Under a border window: at the bottom right of the larger picture, inside the skin's
  // frame and the shadow.
  g.HasBorderWindow = true;
  g.InnerFrame = g.InnerFrameExt = 0;
  g.FrameWidthExt = 6;
  g.FrameExtra = 2;
  g.SkinTitle = 30;
  g.Shadow = {5, 3, 7, 9};
  p = g.GripPosition(12, 12);
  EXPECT_EQ(p.x, (300 + 2 * 2 + 5 + 7) - 12 - 6 - 7 - 1);
  EXPECT_EQ(p.y, (200 + 2 + (30 - 22 - 4) + 3 + 9) - 12 - 6 - 9 - 1);
}

TEST(MenuRows, FromItemPosition) {
  EXPECT_EQ(MenuRowsFor(false, 0, 100, 19), 1);
  EXPECT_EQ(MenuRowsFor(true, 100, 100, 19), 1);  // item bottom at the client top: one line
  EXPECT_EQ(MenuRowsFor(true, 81, 100, 19), 2);
  EXPECT_EQ(MenuRowsFor(true, 62, 100, 19), 3);
  EXPECT_EQ(MenuRowsFor(true, 80, 100, 0), 1);    // never divides by zero
}

// A border window probe over a manager.
class TBorderProbe : public IacBorderWindow {
 public:
  TsSkinManager* manager = nullptr;
  HWND owner = nullptr;
  int extended = 0, plain = 0;
  TsSkinManager* SkinManager() const override { return manager; }
  HWND OwnerWnd() const override { return owner; }
  int32_t OwnerCaptionHeight(bool UseExtended) const override { return UseExtended ? extended : plain; }
};

class FrameWidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    for (HWND w : windows) DestroyWindow(w);
    Free(manager);
  }
  HWND Window(DWORD style) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", style, -3000, -3000, 200, 100, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(w);
    return w;
  }
  TsSkinManager* manager = nullptr;
  std::vector<HWND> windows;
};

TEST_F(FrameWidthTest, SystemFrameByStyleAndSkinFrameWithBorderWindow) {
  HWND thick = Window(WS_OVERLAPPEDWINDOW);
  HWND dialog = Window(WS_POPUP | WS_CAPTION);
  HWND bare = Window(WS_POPUP);
  EXPECT_EQ(WindowFrameWidth(thick, nullptr, true), GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(WindowFrameWidth(dialog, nullptr, true), GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(WindowFrameWidth(bare, nullptr, true), 0);
  EXPECT_EQ(InnerFrameWidth(thick, nullptr, false), GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(SkinTitleHeight(nullptr), 0);
  EXPECT_EQ(SkinFrameWidth(nullptr), 0);
  EXPECT_EQ(TitleHeightExtra(nullptr), 0);
  EXPECT_EQ(FrameWidthExtra(nullptr), 0);

  TBorderProbe border;
  border.manager = manager;
  border.owner = thick;
  border.extended = 30;
  border.plain = 22;
  EXPECT_EQ(WindowFrameWidth(thick, &border, true), 4);  // the skin's BORDERWIDTH
  EXPECT_EQ(WindowFrameWidth(bare, &border, true), 4);
  EXPECT_EQ(WindowFrameWidth(thick, &border, false), GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(InnerFrameWidth(thick, &border, true), 0);
  EXPECT_EQ(SkinTitleHeight(&border), 30);
  EXPECT_EQ(SkinFrameWidth(&border), 4);
  EXPECT_EQ(FrameWidthExtra(&border), 4 - GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(TitleHeightExtra(&border), 30 - 22 - GetSystemMetrics(SM_CXFRAME));
  // A skin whose BORDERWIDTH is 0 falls back to the system frame.
  manager->SkinData().FrameBorderWidth = 0;
  EXPECT_EQ(WindowFrameWidth(thick, &border, true), GetSystemMetrics(SM_CXFRAME));
}

TEST_F(FrameWidthTest, ProjectSkinButtonImages) {
  const TacSkinTables& t = manager->Tables();
  const int close = manager->GetOwnMaskIndex("GLOBALINFO", "BICONCLOSE");
  ASSERT_GE(close, 0);
  EXPECT_EQ(CaptionButtonWidth(t, close), 28);
  EXPECT_EQ(CaptionButtonHeight(t, close), 20);
  EXPECT_FALSE(IsSingleImageMask(close, manager));
  EXPECT_TRUE(IsSingleImageMask(-1, manager));
  EXPECT_TRUE(IsSizable(Window(WS_OVERLAPPEDWINDOW)));
  EXPECT_FALSE(IsSizable(Window(WS_POPUP | WS_CAPTION)));
}

}  // namespace
}  // namespace qv::skin
