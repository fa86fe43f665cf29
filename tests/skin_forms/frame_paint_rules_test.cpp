// Rules of the skinned frame's paint: the order of the caption and the MDI area with a
// border window, the frame strips cut by the frame's geometry (not the client rectangle of
// a window with a system scroll bar), the caption font's character set, the size of a title
// glyph, the frame paints that are left out or passed on (a window going away, an MDI child
// during an animation) and the region of a hidden form told its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/border/border_form.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "solid_skin.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"
#include "windows/base/adapter_base.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin {
namespace {

// Skin colours ($00BBGGRR).
constexpr uint32_t kFrame = 0x00A05020, kFrameHot = 0x00B06030;
constexpr uint32_t kTitle = 0x00C08040, kTitleHot = 0x004080C0;
constexpr uint32_t kTitleFont = 0x000000C0, kTitleHotFont = 0x0000C000;
constexpr uint32_t kMdiArea = 0x00307050;
constexpr uint32_t kCloseFrames[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr uint32_t kMarker = 0xFF00FF;  // painted on the window by the test ($00RRGGBB)

uint32_t Rgb(uint32_t BGR) { return qv_test::RgbOf(BGR); }
std::string Num(uint32_t V) { return std::to_string(V); }
void Pump(DWORD Ms = 0) { qv_test::PumpMessages(Ms); }

// A skin folder: the form's 12 x 12 border image, solid title colours, a three-state close
// button; Global is added to "GLOBALINFO", Sections after the sections.
void WriteSkin(const qv_test::TempDir& Dir, const std::string& Name, int TitleHeight, const std::string& Global,
               const std::string& Sections = "") {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [](int, int) { return kFrame; });
  qv_test::WriteSolidBmp(folder + "\\CLOSE.BMP", 48, 14, [](int x, int) { return kCloseFrames[x / 16]; });
  const std::string text =
      "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=" + std::to_string(TitleHeight) +
      "\r\nBIRIGHT=4\r\nBILEFT=6\r\nBISPACE=2\r\nBICONCLOSE=!CLOSE.BMP!3!0!0\r\n" + Global +
      "[FORM]\r\nCOLOR=" + Num(kFrame) + "\r\nHOTCOLOR=" + Num(kFrameHot) +
      "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
      "[FORMTITLE]\r\nCOLOR=" + Num(kTitle) + "\r\nHOTCOLOR=" + Num(kTitleHot) + "\r\nFONTCOLOR=" + Num(kTitleFont) +
      "\r\nHOTFONTCOLOR=" + Num(kTitleHotFont) + "\r\nSTATES=2\r\n" + Sections;
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

class FramePaintRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
  }
  void TearDown() override {
    AnimationInProgress = false;
    if (child) Free(child);
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    if (adapters) DoneWindowAdapters();
    Pump();
  }
  void MakeForm(bool MDIParent = false) {
    form = Create<TForm>(Application);
    if (MDIParent) form->SetFormStyle(fsMDIForm);
    form->SetBorderStyle(bsSingle);
    form->SetBorderIcons(biSystemMenu);
    form->SetBounds(40, 40, 360, 260);
    form->SetCaption("");
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
  }
  void LoadAndShow(const char* Skin, bool Extended = false) {
    manager->SetExtendedBorders(Extended);
    manager->SetSkinName(Skin);
    ASSERT_TRUE(manager->SkinReady());
    form->Show();
    Pump(100);
    if (Extended) {
      provider->Commands().SyncBorderWindow(true);
      Pump(50);
      ASSERT_NE(provider->BorderForm(), nullptr);
    }
    SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
    Render();
  }
  void Render() {
    provider->SkinData()->BgDirty = true;
    Internals(provider).FrameDirty() = true;
    provider->Painting().PaintAll();
    GdiFlush();
  }
  HWND Wnd() { return form->Handle(); }
  uint32_t Colour(int X, int Y) {
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    if (!cache) return 0xDEADBEEF;
    GdiFlush();
    return PixelViewOf(cache).At(X, Y) & 0xFFFFFF;
  }
  // Cache pixels of colour C inside R.
  int CachePixelsOf(uint32_t C, RECT R) {
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    if (!cache) return -1;
    GdiFlush();
    const PixelView v = PixelViewOf(cache);
    int n = 0;
    for (int y = std::max<int>(R.top, 0); y < std::min<int>(R.bottom, v.Height); ++y)
      for (int x = std::max<int>(R.left, 0); x < std::min<int>(R.right, v.Width); ++x) n += (v.At(x, y) & 0xFFFFFF) == C;
    return n;
  }
  static uint32_t WindowPixel(HWND W, int X, int Y) {
    HDC dc = GetWindowDC(W);
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(W, dc);
    return Rgb(c);
  }
  static void Mark(HWND W, RECT R) {
    HDC dc = GetWindowDC(W);
    HBRUSH b = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    FillRect(dc, &R, b);
    DeleteObject(b);
    ReleaseDC(W, dc);
  }

  qv_test::TempDir dir{"paintrules"};
  TForm* form = nullptr;
  TForm* child = nullptr;
  TsSkinProvider* provider = nullptr;
  TsSkinManager* manager = nullptr;
  bool adapters = false;  // the window adapters (an MDI parent's support) started here
};

// With a border window the caption is painted before the MDI area: a caption that the
// skin's centre offset pushes below the title lies under the MDI area, not over it.
TEST_F(FramePaintRulesTest, MDIAreaCoversTheCaptionWithABorderWindow) {
  WriteSkin(dir, "Offset", 30, "CENTEROFFSET=16\r\n",
            "[MDIAREA]\r\nCOLOR=" + Num(kMdiArea) + "\r\nHOTCOLOR=" + Num(kMdiArea) + "\r\nSTATES=1\r\n");
  InitWindowAdapters();  // the MDI parent's support paints the MDI area
  adapters = true;
  MakeForm(true);
  form->SetCaption("WWWWWWWWWWWWWWWW");
  LoadAndShow("Offset", true);
  const RECT mdi = provider->Geometry().MDIClientCacheRect();
  ASSERT_FALSE(IsRectEmpty(&mdi));
  ASSERT_GT(CachePixelsOf(Rgb(kMdiArea), mdi), 0) << "no MDI area painted";
  TBitmap* cache = provider->SkinData()->CacheBmp.get();
  EXPECT_GT(CachePixelsOf(Rgb(kTitleHotFont), RECT{0, 0, cache->Width(), mdi.top}), 10) << "no caption painted";
  EXPECT_EQ(CachePixelsOf(Rgb(kTitleHotFont), mdi), 0) << "the caption was painted over the MDI area";
}

// A skin without "MDIAREA" and a form section of one plain colour: the MDI client's erase,
// print and 2-pixel edge show the form's frame cache under the client (an MDI parent never
// counts as plain, so the client is not filled on its own), the form's colour inside.
TEST_F(FramePaintRulesTest, MDIClientInASkinWithoutMDIAreaShowsTheFrameCacheUnderIt) {
  WriteSkin(dir, "Plain", 30, "");
  InitWindowAdapters();
  adapters = true;
  MakeForm(true);
  LoadAndShow("Plain");
  const HWND client = form->ClientHandle();
  ASSERT_TRUE(client);
  ASSERT_TRUE(GetPropA(client, kAdapterProp)) << "no client adapter";
  ASSERT_LT(manager->GetSkinIndex("MDIAREA"), 0);
  ASSERT_TRUE(GetWindowLongW(client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  RECT w{};
  GetWindowRect(client, &w);
  const int cw = w.right - w.left, ch = w.bottom - w.top;
  ASSERT_GT(cw, 20);
  ASSERT_GT(ch, 20);
  // Read after each paint: a paint may render the cache again in the form's present state.
  auto cacheAt = [&](int X, int Y) {
    const RECT r = provider->Geometry().MDIClientCacheRect();
    return Colour(r.left + X, r.top + Y);
  };
  const std::vector<POINT> inside{{0, 0}, {cw / 2, ch / 2}, {cw - 3, ch - 3}};
  struct Case {
    UINT Msg;
    int Shift;  // the erase leaves out the client's edge
  };
  for (const Case c : {Case{WM_ERASEBKGND, 2}, Case{WM_PRINT, 0}}) {
    SCOPED_TRACE(c.Msg);
    auto bmp = NewBitmap32(cw, ch);
    PaintSolidRect(bmp->Canvas()->Handle(), RECT{0, 0, cw, ch}, kMarker);
    SendMessageW(client, c.Msg, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), PRF_CLIENT | PRF_NONCLIENT);
    GdiFlush();
    const PixelView v = PixelViewOf(bmp.get());
    const uint32_t centre = cacheAt(cw / 2, ch / 2);
    EXPECT_TRUE(centre == Rgb(kFrame) || centre == Rgb(kFrameHot)) << std::hex << centre;
    for (POINT p : inside)
      EXPECT_EQ(v.At(p.x, p.y) & 0xFFFFFF, cacheAt(p.x + c.Shift, p.y + c.Shift)) << p.x << "," << p.y;
  }
  // The edge, drawn on the window: both of its pixels on every side.
  Mark(client, RECT{0, 0, cw, ch});
  SendMessageW(client, WM_NCPAINT, 1, 0);
  for (POINT p : {POINT{0, ch / 2}, POINT{1, ch / 2}, POINT{cw / 2, 0}, POINT{cw / 2, 1}, POINT{cw - 1, ch / 2},
                  POINT{cw - 2, ch / 2}, POINT{cw / 2, ch - 1}, POINT{cw / 2, ch - 2}})
    EXPECT_EQ(WindowPixel(client, p.x, p.y), cacheAt(p.x, p.y)) << p.x << "," << p.y;
}

// The frame is copied in strips of the frame's geometry: a window whose client rectangle is
// narrowed by a system scroll bar gets neither a shifted frame nor the cache over its bar.
TEST_F(FramePaintRulesTest, FrameStripsFollowTheFrameNotTheClientRectangle) {
  WriteSkin(dir, "Plain", 30, "");
  MakeForm();
  LoadAndShow("Plain");
  const HWND w = Wnd();
  SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) | WS_VSCROLL);
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetScrollRange(w, SB_VERT, 0, 100, FALSE);
  ShowScrollBar(w, SB_VERT, TRUE);
  Pump(50);
  RECT wr{}, c{};
  GetWindowRect(w, &wr);
  GetClientRect(w, &c);
  MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&c), 2);
  OffsetRect(&c, -wr.left, -wr.top);
  const int bar = (wr.right - wr.left - c.right) - c.left;
  ASSERT_GT(bar, 8) << "no scroll bar beside the client";
  Mark(w, RECT{c.right + 1, c.top + 4, c.right + bar - 1, c.top + 30});
  provider->Painting().RepaintNonClient();
  EXPECT_EQ(WindowPixel(w, c.right + bar / 2, c.top + 10), kMarker) << "the frame copy covered the scroll bar";
  const TacRect b = Internals(provider).ButtonClose().Rect;
  ASSERT_GT(b.Right - b.Left, 4);
  const int y = (b.Top + b.Bottom) / 2;
  for (int x = b.Left; x < b.Right; ++x) EXPECT_EQ(WindowPixel(w, x, y), Colour(x, y)) << "x " << x;
}

// The caption font is the system's caption font in the form font's character set.
TEST_F(FramePaintRulesTest, CaptionFontIsMadeInTheFormFontsCharacterSet) {
  WriteSkin(dir, "Plain", 30, "");
  MakeForm();
  form->SetCaption("Titel");
  LoadAndShow("Plain");
  for (int charset : {RUSSIAN_CHARSET, GREEK_CHARSET, EASTEUROPE_CHARSET}) {
    form->Font()->SetCharset(charset);
    Render();
    LOGFONTA lf{};
    ASSERT_NE(GetObjectA(provider->SkinData()->CacheBmp->Canvas()->Font()->Handle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfCharSet, charset);
  }
}

// A title glyph that is not 32-bit is stretched to the title icon's size; a size of 0 is the
// icon size of the top area less 2 pixels: 8 for a border window's title of 17 pixels (where
// the caption height alone would give 16), 16 for one of 30.
TEST_F(FramePaintRulesTest, TitleGlyphTakesTheSizeOfTheTopArea) {
  constexpr TColor kGlyph = 0x0030C0E0;  // $00BBGGRR
  struct Case {
    int TitleHeight;
    int Side;
  } cases[] = {{17, 8}, {30, 16}};
  for (const Case& k : cases) WriteSkin(dir, "Title " + std::to_string(k.TitleHeight), k.TitleHeight, "");
  MakeForm();
  TBitmap* glyph = provider->TitleIcon()->Glyph();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(20, 20);
  glyph->Canvas()->Brush()->SetColor(kGlyph);
  glyph->Canvas()->FillRect(RECT{0, 0, 20, 20});
  bool shown = false;
  for (const Case& k : cases) {
    SCOPED_TRACE("title " + std::to_string(k.TitleHeight));
    const std::string skin = "Title " + std::to_string(k.TitleHeight);
    if (!shown) {
      LoadAndShow(skin.c_str(), true);
      shown = true;
    } else {
      manager->SetSkinName(skin);
      ASSERT_TRUE(manager->SkinReady());
      Pump(50);
      Render();
    }
    ASSERT_NE(provider->BorderForm(), nullptr);
    ASSERT_EQ(provider->CaptionHeight(true), k.TitleHeight);
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    EXPECT_EQ(CachePixelsOf(Rgb(static_cast<uint32_t>(kGlyph)), RECT{0, 0, cache->Width(), provider->ClientOffsetY()}),
              k.Side * k.Side);
  }
}

// While the window handle goes away no frame is painted, by a frame paint message or by a
// repaint asked for now.
TEST_F(FramePaintRulesTest, NoFramePaintWhileTheHandleIsDestroyed) {
  WriteSkin(dir, "Plain", 30, "");
  MakeForm();
  LoadAndShow("Plain");
  const POINT t{Internals(provider).TitleWidth() / 2, provider->CaptionHeight() / 2 + 2};
  const uint32_t state = form->ControlState();
  struct Case {
    const char* What;
    std::function<void()> Paint;
  } cases[] = {{"WM_NCPAINT", [&] { SendMessageW(Wnd(), WM_NCPAINT, 1, 0); }},
               {"RepaintNonClient", [&] { provider->Painting().RepaintNonClient(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Mark(Wnd(), RECT{t.x - 2, t.y - 2, t.x + 2, t.y + 2});
    form->SetControlState(state | csDestroyingHandle);
    provider->SkinData()->BgDirty = true;
    c.Paint();
    EXPECT_EQ(WindowPixel(Wnd(), t.x, t.y), kMarker) << "painted while the handle was destroyed";
    EXPECT_TRUE(provider->SkinData()->BgDirty);
    form->SetControlState(state);
    c.Paint();
    EXPECT_EQ(WindowPixel(Wnd(), t.x, t.y), Rgb(kTitleHot));
  }
}

// During an animation an MDI child's frame paint goes on to the system.
TEST_F(FramePaintRulesTest, MDIChildPassesTheFramePaintOnDuringAnAnimation) {
  WriteSkin(dir, "Plain", 30, "");
  MakeForm(true);
  LoadAndShow("Plain");
  child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(10, 10, 220, 160);
  child->SetCaption("Kind");
  auto* childProvider = Create<TsSkinProvider>(child);
  child->Show();
  Pump(100);
  const HWND cw = child->Handle();
  const POINT t{Internals(childProvider).TitleWidth() / 2, childProvider->CaptionHeight() / 2 + 2};
  const RECT spot{t.x - 2, t.y - 2, t.x + 2, t.y + 2};
  Mark(cw, spot);
  SendMessageW(cw, WM_NCPAINT, 1, 0);
  const uint32_t skinned = WindowPixel(cw, t.x, t.y);
  ASSERT_TRUE(skinned == Rgb(kTitle) || skinned == Rgb(kTitleHot)) << std::hex << skinned;
  Mark(cw, spot);
  AnimationInProgress = true;
  SendMessageW(cw, WM_NCPAINT, 1, 0);
  AnimationInProgress = false;
  const uint32_t during = WindowPixel(cw, t.x, t.y);
  EXPECT_NE(during, kMarker) << "the frame paint was swallowed";
  EXPECT_NE(during, skinned) << "the skinned frame was painted during the animation";
}

// A hidden form told its size again keeps its region; a new size while hidden gives the
// shown form a region of that size.
TEST_F(FramePaintRulesTest, HiddenFormBuildsItsRegionAgainOnlyForANewSize) {
  WriteSkin(dir, "Plain", 30, "");
  MakeForm();
  LoadAndShow("Plain");
  Pump(200);
  ASSERT_FALSE(Internals(provider).RegionDirty());
  form->Hide();
  Pump(50);
  ASSERT_FALSE(Internals(provider).RegionDirty());
  RECT c{};
  GetClientRect(Wnd(), &c);
  SendMessageW(Wnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  EXPECT_FALSE(Internals(provider).RegionDirty()) << "the same size marked the region for a rebuild";
  form->SetBounds(40, 40, 400, 300);
  EXPECT_TRUE(Internals(provider).RegionDirty());
  form->Show();
  Pump(200);
  EXPECT_FALSE(Internals(provider).RegionDirty());
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(Wnd(), rgn), ERROR);
  RECT box{};
  GetRgnBox(rgn, &box);
  DeleteObject(rgn);
  EXPECT_EQ(box.right, 400);
  EXPECT_EQ(box.bottom, 300);
}

}  // namespace
}  // namespace qv::skin
