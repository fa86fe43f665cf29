// The skinned frame of a shown form: the provider's cache after painting the title in both
// activation states and the caption buttons in their states, the window region and client
// offset for skins of different shapes, skin removal and a new skin, and the paint count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/skin_loader.h"
#include "solid_skin.h"
#include "forms/border/border_form.h"
#include "forms/animations/button_animation.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/import_hook.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

// ---- a small skin written to disk: solid colours, so that pixels can be compared.

// Colours as the skin text stores them ($00BBGGRR) and as the cache holds them ($00RRGGBB).
constexpr uint32_t kFrameColor = 0x00A05020;      // FORM, inactive
constexpr uint32_t kFrameHotColor = 0x00B06030;   // FORM, active
constexpr uint32_t kTitleColor = 0x00C08040;      // FORMTITLE, inactive
constexpr uint32_t kTitleHotColor = 0x004080C0;   // FORMTITLE, active
constexpr uint32_t kCloseFrames[3] = {0x0000FF, 0x00FF00, 0xFF0000};  // normal, hot, pressed
constexpr uint32_t kMinFrames[3] = {0x808000, 0x008080, 0x800080};
constexpr uint32_t kNormFrames[3] = {0x404040, 0x20C0A0, 0xA020C0};  // the restore image

uint32_t Rgb(uint32_t BGR) { return qv_test::RgbOf(BGR); }

void WriteBmp(const std::string& Path, int W, int H, const std::function<uint32_t(int, int)>& Pixel) {
  qv_test::WriteSolidBmp(Path, W, H, Pixel);
}

// Writes skin Name into Dir: a 12 x 12 border image whose corners lose Corner pixels of
// their outer row (and Corner - 1 of the next, ...), solid title colours, and three-state
// close and minimise buttons of solid colours.
void WriteTestSkin(const qv_test::TempDir& Dir, const std::string& Name, int Corner, int BorderWidth,
                   const std::string& TitleSection = "", const std::string& FormExtra = "",
                   const std::string& GlobalExtra = "") {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  const int n = 12;
  WriteBmp(folder + "\\FRAME.BMP", n, n, [&](int x, int y) -> uint32_t {
    const int dx = std::min(x, n - 1 - x), dy = std::min(y, n - 1 - y);
    if (dx + dy < Corner) return 0xFF00FF;
    return kFrameColor;
  });
  WriteBmp(folder + "\\CLOSE.BMP", 48, 14, [](int x, int) { return kCloseFrames[x / 16]; });
  WriteBmp(folder + "\\MIN.BMP", 48, 14, [](int x, int) { return kMinFrames[x / 16]; });
  const std::string text =
      "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=" + std::to_string(BorderWidth) +
      "\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\nBISPACE=2\r\nBIVALIGN=0\r\n"
      "BICONCLOSE=!CLOSE.BMP!3!0!0\r\nBICONMIN=!MIN.BMP!3!0!0\r\nBICONMAX=!MIN.BMP!3!0!0\r\n" + GlobalExtra +
      "[FORM]\r\nCOLOR=" + std::to_string(kFrameColor) + "\r\nHOTCOLOR=" + std::to_string(kFrameHotColor) +
      "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n" + FormExtra +
      (TitleSection.empty() ? "[FORMTITLE]\r\nCOLOR=" + std::to_string(kTitleColor) + "\r\nHOTCOLOR=" +
                                  std::to_string(kTitleHotColor) + "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n"
                            : TitleSection);
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

void Pump(int Ms) { qv_test::PumpMessages(static_cast<DWORD>(Ms)); }

// Counts the frame paints that reach the provider (placed in front of it).
class TNcPaintCounter : public TObject {
 public:
  TWndMethod next;
  int paints = 0;
  void Proc(TMessage& m) {
    if (m.Msg == WM_NCPAINT) ++paints;
    next(m);
  }
};

class FramePaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    WriteTestSkin(dir, "Frame A", 2, 4);
    WriteTestSkin(dir, "Frame B", 4, 6);
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSingle);
    form->SetBorderIcons(biSystemMenu | biMinimize);
    form->SetBounds(40, 40, 320, 220);
    form->SetCaption("");
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
  }
  void TearDown() override {
    if (counter.next) form->WindowProc = counter.next;
    Free(form);
    Free(manager);
    SkinnedForms().clear();
  }
  void LoadAndShow(const char* Skin) {
    manager->SetSkinName(Skin);
    ASSERT_TRUE(manager->SkinReady());
    form->Show();
    Pump(150);
  }
  void CountPaints() {
    counter.next = form->WindowProc;
    form->WindowProc = TWndMethod(&counter, &TNcPaintCounter::Proc);
  }
  HWND Wnd() { return form->Handle(); }
  uint32_t CachePixel(int X, int Y) {
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    if (!cache) return 0xDEADBEEF;
    GdiFlush();
    return PixelViewOf(cache).At(X, Y) & 0xFFFFFF;
  }
  // A pixel of the window as the screen shows it (window coordinates), once the system has
  // put what the window painted on the screen.
  uint32_t WindowPixel(int X, int Y) {
    Pump(80);
    RECT w{};
    GetWindowRect(Wnd(), &w);
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, w.left + X, w.top + Y);
    ReleaseDC(nullptr, dc);
    return Rgb(c);
  }
  static POINT Centre(const TacRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  // A point of the title bar between the caption and the buttons.
  POINT TitlePoint() { return {Internals(provider).TitleWidth() / 2, provider->CaptionHeight() / 2 + 2}; }

  qv_test::TempDir dir{"frame"};
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TsSkinManager* manager = nullptr;
  TNcPaintCounter counter;
};

TEST_F(FramePaintTest, ActiveAndInactiveTitleInCacheAndWindow) {
  LoadAndShow("Frame A");
  const POINT t = TitlePoint();
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_TRUE(Internals(provider).FormActive());
  EXPECT_EQ(CachePixel(t.x, t.y), Rgb(kTitleHotColor));
  EXPECT_EQ(WindowPixel(t.x, t.y), Rgb(kTitleHotColor));
  // The frame below the title takes the form section's active colour.
  const int midY = provider->ClientOffsetY() + 40;
  const int leftX = provider->ClientOffsetX() / 2;
  EXPECT_EQ(CachePixel(leftX, midY), Rgb(kFrameColor));  // the border image itself
  // Close (normal frame) and minimise sit at the right end of the title, close rightmost.
  EXPECT_GT(Internals(provider).ButtonClose().Rect.Left, Internals(provider).ButtonMin().Rect.Left);
  const POINT c = Centre(Internals(provider).ButtonClose().Rect);
  EXPECT_EQ(CachePixel(c.x, c.y), Rgb(kCloseFrames[0]));
  EXPECT_EQ(WindowPixel(c.x, c.y), Rgb(kCloseFrames[0]));

  SendMessageW(Wnd(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(Internals(provider).FormActive());
  EXPECT_EQ(CachePixel(t.x, t.y), Rgb(kTitleColor));
  EXPECT_EQ(WindowPixel(t.x, t.y), Rgb(kTitleColor));
}

TEST_F(FramePaintTest, TitleFollowsActivationWhileAMinimiseTimerRests) {
  LoadAndShow("Frame A");
  // After a minimise and restore the provider keeps its (stopped) timer for the next run.
  auto* timer = Create<TacMinTimer>(provider, true);
  timer->SetEnabled(false);
  // At rest: the run's snapshot of the form went with its end.
  if (TForm* snapshot = timer->TakeSnapshotForm()) Free(snapshot);
  Internals(provider).AnimTimer() = timer;
  const POINT t = TitlePoint();
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(WindowPixel(t.x, t.y), Rgb(kTitleHotColor));
  SendMessageW(Wnd(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(WindowPixel(t.x, t.y), Rgb(kTitleColor)) << "a resting timer kept the old title";
}

TEST_F(FramePaintTest, ClientAreaAndPrintComeFromTheCache) {
  LoadAndShow("Frame A");
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const POINT t = TitlePoint();
  const POINT mid{provider->ClientOffsetX() + 100, provider->ClientOffsetY() + 80};
  // The client shows the form section in its active state.
  EXPECT_EQ(WindowPixel(mid.x, mid.y), Rgb(kFrameHotColor));
  // The whole window printed into a bitmap: skinned title and client.
  std::unique_ptr<TBitmap> bmp = NewBitmap32(form->Width(), form->Height());
  SendMessageW(Wnd(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), PRF_NONCLIENT | PRF_CLIENT);
  GdiFlush();
  const PixelView v = PixelViewOf(bmp.get());
  EXPECT_EQ(v.At(t.x, t.y) & 0xFFFFFF, Rgb(kTitleHotColor));
  EXPECT_EQ(v.At(mid.x, mid.y) & 0xFFFFFF, Rgb(kFrameHotColor));
}

TEST_F(FramePaintTest, CaptionChangeKeepsTheSkinnedTitle) {
  LoadAndShow("Frame A");
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  const POINT t = TitlePoint();
  const POINT c = Centre(Internals(provider).ButtonClose().Rect);
  form->SetCaption("Neu");  // the system paints its own caption while it takes the text
  EXPECT_EQ(WindowPixel(t.x, t.y), Rgb(kTitleHotColor));
  EXPECT_EQ(WindowPixel(c.x, c.y), Rgb(kCloseFrames[0]));
}

TEST_F(FramePaintTest, HotAndPressedCaptionButtonRepaintOnlyTheirRectangle) {
  // Without glowing and without border window the buttons repaint directly (else they fade).
  manager->Effects()->SetAllowGlowing(false);
  LoadAndShow("Frame A");
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  const POINT c = Centre(Internals(provider).ButtonClose().Rect);
  const POINT m = Centre(Internals(provider).ButtonMin().Rect);
  const POINT t = TitlePoint();
  struct Case {
    int state;
    uint32_t close;
  } cases[] = {{1, kCloseFrames[1]}, {2, kCloseFrames[2]}, {0, kCloseFrames[0]}};
  for (const Case& k : cases) {
    Internals(provider).ButtonClose().State = k.state;
    Internals(provider).RedrawCaptionButton(HTCLOSE);
    EXPECT_EQ(CachePixel(c.x, c.y), Rgb(k.close)) << "state " << k.state;
    EXPECT_EQ(WindowPixel(c.x, c.y), Rgb(k.close)) << "state " << k.state;
    EXPECT_EQ(CachePixel(m.x, m.y), Rgb(kMinFrames[0])) << "state " << k.state;
    EXPECT_EQ(CachePixel(t.x, t.y), Rgb(kTitleHotColor)) << "state " << k.state;
  }
  Internals(provider).ButtonMin().State = 2;
  Internals(provider).RedrawCaptionButton(HTMINBUTTON);
  EXPECT_EQ(CachePixel(m.x, m.y), Rgb(kMinFrames[2]));
  EXPECT_EQ(CachePixel(c.x, c.y), Rgb(kCloseFrames[0]));
  // An unknown hit code changes nothing.
  Internals(provider).RedrawCaptionButton(1234);
  EXPECT_EQ(CachePixel(m.x, m.y), Rgb(kMinFrames[2]));
}

TEST_F(FramePaintTest, AMaximisedFormsRestoreButtonFadesInItsOwnImage) {
  // With glowing the caption buttons change through a fade: a window over the button shows
  // its hot or pressed picture. The maximised form's maximise button restores: the frame
  // shows the restore image, and so must its fade, not the maximise image.
  WriteTestSkin(dir, "Frame N", 2, 4, "", "", "BICONNORM=!NORM.BMP!3!0!0\r\n");
  WriteBmp(dir.File("Frame N") + "\\NORM.BMP", 48, 14, [](int x, int) { return kNormFrames[x / 16]; });
  form->SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
  manager->Effects()->SetAllowGlowing(true);
  LoadAndShow("Frame N");
  ShowWindow(Wnd(), SW_MAXIMIZE);
  Pump(150);
  ASSERT_TRUE(IsZoomed(Wnd()));
  TacCaptionButtonState& max = Internals(provider).ButtonMax();
  const POINT c = Centre(max.Rect);
  EXPECT_EQ(CachePixel(c.x, c.y), Rgb(kNormFrames[0]));
  for (int state : {1, 2}) {
    max.State = state;
    Internals(provider).RedrawCaptionButton(HTMAXBUTTON);
    auto* fade = dynamic_cast<TacSBAnimation*>(max.Animation.get());
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->Frame && !fade->Frame->Empty());
    GdiFlush();
    const PixelView shown = PixelViewOf(fade->Frame.get());
    EXPECT_EQ(shown.At(shown.Width / 2, shown.Height / 2) & 0xFFFFFF, Rgb(kNormFrames[state])) << "state " << state;
  }
  max.State = 0;
  max.Animation.reset();
}

TEST_F(FramePaintTest, RegionAndClientOffsetFollowTheSkin) {
  struct Case {
    const char* skin;
    int corner;
  } cases[] = {{"Frame A", 2}, {"Frame B", 4}};
  for (const Case& k : cases) {
    LoadAndShow(k.skin);  // the second pass switches skins on the shown form (freeze and thaw)
    EXPECT_FALSE(Internals(provider).AnimPending()) << k.skin;
    RECT w{}, c{};
    GetWindowRect(Wnd(), &w);
    GetClientRect(Wnd(), &c);
    MapWindowPoints(Wnd(), nullptr, reinterpret_cast<POINT*>(&c), 2);
    // The client area stays where the system put it, whatever the skin's frame sizes.
    EXPECT_EQ(provider->ClientOffsetX(), c.left - w.left) << k.skin;
    EXPECT_EQ(provider->ClientOffsetY(), c.top - w.top) << k.skin;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Wnd(), rgn), ERROR) << k.skin;
    RECT box{};
    GetRgnBox(rgn, &box);
    EXPECT_EQ(box.right, w.right - w.left) << k.skin;
    EXPECT_EQ(box.bottom, w.bottom - w.top) << k.skin;
    const int width = w.right - w.left, height = w.bottom - w.top;
    // The outer row loses Corner pixels in each corner, the next row one less.
    for (POINT p : {POINT{0, 0}, POINT{k.corner - 1, 0}, POINT{width - k.corner, 0}, POINT{0, height - 1},
                    POINT{width - 1, height - 1}, POINT{0, k.corner - 1}})
      EXPECT_FALSE(PtInRegion(rgn, p.x, p.y)) << k.skin << " " << p.x << "," << p.y;
    for (POINT p : {POINT{k.corner, 0}, POINT{width - k.corner - 1, 0}, POINT{k.corner - 1, 1}, POINT{0, k.corner},
                    POINT{width / 2, height / 2}})
      EXPECT_TRUE(PtInRegion(rgn, p.x, p.y)) << k.skin << " " << p.x << "," << p.y;
    DeleteObject(rgn);
  }
}

TEST_F(FramePaintTest, ProjectSkinShapesTheFrame) {
  manager->SetSkinDirectory(QUORVEL_SOURCE_DIR "/resources/skins");
  LoadAndShow("Snow Leopard");
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(Wnd(), rgn), ERROR);
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.right, form->Width());
  EXPECT_EQ(box.bottom, form->Height());
  DeleteObject(rgn);
  ASSERT_NE(provider->SkinData()->CacheBmp, nullptr);
  EXPECT_EQ(provider->SkinData()->CacheBmp->Width(), form->Width());
  EXPECT_EQ(provider->SkinData()->CacheBmp->Height(), form->Height());
  EXPECT_GE(Internals(provider).ButtonClose().ImageIndex, 0);
  EXPECT_GT(RectWidth(Internals(provider).ButtonClose().Rect), 0);
}

TEST_F(FramePaintTest, RemovalGivesTheSystemFrameBackAndANewSkinRepaints) {
  LoadAndShow("Frame A");
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(Wnd(), rgn), ERROR);

  manager->SetActive(false);
  Pump(100);
  EXPECT_EQ(GetWindowRgn(Wnd(), rgn), ERROR);  // no region any more
  const LONG style = GetWindowLongW(Wnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_EQ(provider->SkinData()->CacheBmp, nullptr);
  // The client area sits inside the system's own non-client size.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(GetWindowLongW(Wnd(), GWL_EXSTYLE)));
  RECT w{}, c{};
  GetWindowRect(Wnd(), &w);
  GetClientRect(Wnd(), &c);
  MapWindowPoints(Wnd(), nullptr, reinterpret_cast<POINT*>(&c), 2);
  EXPECT_EQ(c.left - w.left, -frame.left);
  EXPECT_EQ(c.top - w.top, -frame.top);
  const POINT t = TitlePoint();
  EXPECT_NE(WindowPixel(t.x, t.y), Rgb(kTitleHotColor));

  manager->SetActive(true);
  Pump(150);
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_NE(GetWindowRgn(Wnd(), rgn), ERROR);
  EXPECT_FALSE(GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU);
  EXPECT_EQ(WindowPixel(t.x, t.y), Rgb(kTitleHotColor));
  DeleteObject(rgn);
}

TEST_F(FramePaintTest, FramePaintsComeToRest) {
  CountPaints();
  LoadAndShow("Frame A");
  Pump(400);  // showing and activation settle
  counter.paints = 0;
  Pump(500);
  EXPECT_LE(counter.paints, 2) << "frame paints while idle";
  // Applying the region does not ask for it to be built again: a redraw that the system
  // delivers later would otherwise apply it once more, and again, for ever.
  EXPECT_FALSE(Internals(provider).RegionDirty());
  // A size change builds the region again, once.
  counter.paints = 0;
  form->SetBounds(40, 40, 360, 240);
  Pump(300);
  const int afterResize = counter.paints;
  EXPECT_GE(afterResize, 1);
  EXPECT_LE(afterResize, 8);
  Pump(400);
  counter.paints = 0;
  Pump(500);
  EXPECT_LE(counter.paints, 2) << "frame paints while idle after a resize";
  EXPECT_FALSE(Internals(provider).RegionDirty());
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(Wnd(), rgn), ERROR);
  RECT box{};
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.right, 360);
  EXPECT_EQ(box.bottom, 240);
  DeleteObject(rgn);
}

// Pixels of exactly colour C (cache form) in the title band.
int TitlePixelsOf(TsSkinProvider* P, uint32_t C) {
  TBitmap* cache = P->SkinData()->CacheBmp.get();
  if (!cache) return -1;
  GdiFlush();
  const PixelView v = PixelViewOf(cache);
  int n = 0;
  for (int y = 0; y < P->CaptionHeight(); ++y)
    for (int x = 0; x < cache->Width(); ++x) n += (v.At(x, y) & 0xFFFFFF) == C;
  return n;
}

TEST_F(FramePaintTest, TitleTextTakesTheColourOfTheStateRecord) {
  constexpr uint32_t kFont = 0x0000C0, kHotFont = 0x00C000;  // $00BBGGRR
  const std::string colours = "[FORMTITLE]\r\nCOLOR=" + std::to_string(kTitleColor) + "\r\nHOTCOLOR=" +
                              std::to_string(kTitleHotColor) + "\r\nFONTCOLOR=" + std::to_string(kFont);
  WriteTestSkin(dir, "One state", 2, 4, colours + "\r\nSTATES=1\r\n");
  WriteTestSkin(dir, "Two states", 2, 4, colours + "\r\nHOTFONTCOLOR=" + std::to_string(kHotFont) + "\r\nSTATES=2\r\n");
  form->SetCaption("MMMMWWWW");
  const struct {
    const char* Skin;
    bool Active;
    uint32_t Expected, Other;
  } cases[] = {
      {"One state", true, kFont, 0},  // the hot record is the normal one: not black
      {"One state", false, kFont, 0},
      {"Two states", true, kHotFont, kFont},
      {"Two states", false, kFont, kHotFont},
  };
  LoadAndShow("One state");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Skin) + (c.Active ? " active" : " inactive"));
    manager->SetSkinName(c.Skin);
    ASSERT_TRUE(manager->SkinReady());
    SendMessageW(Wnd(), WM_NCACTIVATE, c.Active, 0);
    EXPECT_GT(TitlePixelsOf(provider, Rgb(c.Expected)), 10);
    EXPECT_EQ(TitlePixelsOf(provider, Rgb(c.Other)), 0);
  }
}

TEST_F(FramePaintTest, CaptionChangeDropsTheOldGlow) {
  const std::string title = "[FORMTITLE]\r\nCOLOR=" + std::to_string(kTitleColor) + "\r\nHOTCOLOR=" +
                            std::to_string(kTitleHotColor) +
                            "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nGSIZE=3\r\nHGSIZE=3\r\nGCOL=255\r\nHGCOL=255\r\n"
                            "STATES=2\r\n";
  WriteTestSkin(dir, "Glow", 2, 4, title);
  form->SetCaption("WWWWWWWWWWWW");
  LoadAndShow("Glow");
  // Both forms are compared inactive: the glow of that state is the one cached.
  SendMessageW(Wnd(), WM_NCACTIVATE, FALSE, 0);
  form->SetCaption("i");
  // The same form with the short caption from the start.
  TForm* fresh = Create<TForm>(Application);
  fresh->SetBorderStyle(bsSingle);
  fresh->SetBorderIcons(biSystemMenu | biMinimize);
  fresh->SetBounds(40, 300, 320, 220);
  fresh->SetCaption("i");
  fresh->HandleNeeded();
  auto* freshProvider = Create<TsSkinProvider>(fresh);
  fresh->Show();
  Pump(150);
  SendMessageW(fresh->Handle(), WM_NCACTIVATE, FALSE, 0);
  SendMessageW(Wnd(), WM_NCACTIVATE, FALSE, 0);
  Pump(50);
  ASSERT_FALSE(Internals(provider).FormActive());
  ASSERT_FALSE(Internals(freshProvider).FormActive());
  TBitmap* a = provider->SkinData()->CacheBmp.get();
  TBitmap* b = freshProvider->SkinData()->CacheBmp.get();
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->Width(), b->Width());
  GdiFlush();
  int differing = 0;
  for (int y = 0; y < provider->CaptionHeight(); ++y)
    for (int x = 0; x < a->Width() / 2; ++x)
      differing += (PixelViewOf(a).At(x, y) & 0xFFFFFF) != (PixelViewOf(b).At(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0) << "the glow of the old caption is still in the title";
  Free(fresh);
}

// How often the layered border window was given the provider's frame picture.
struct TShownBorder {
  HWND Wnd = nullptr;
  HBITMAP Picture = nullptr;
  int Updates = 0;
  bound::UpdateLayeredWindowProc Real = nullptr;
};
TShownBorder g_border;
BOOL WINAPI RecordLayered(HWND Wnd, HDC Screen, POINT* Pos, SIZE* Size, HDC Source, POINT* Src, COLORREF Key,
                          BLENDFUNCTION* Blend, DWORD Flags) {
  if (Wnd == g_border.Wnd && Source && GetCurrentObject(Source, OBJ_BITMAP) == g_border.Picture) ++g_border.Updates;
  return g_border.Real(Wnd, Screen, Pos, Size, Source, Src, Key, Blend, Flags);
}

TEST_F(FramePaintTest, BorderWindowFollowsActivationAndCaption) {
  LoadAndShow("Frame A");
  manager->SetExtendedBorders(true);
  provider->Commands().SyncBorderWindow(true);
  Pump(50);
  ASSERT_NE(provider->BorderForm(), nullptr);
  ASSERT_NE(bound::UpdateLayeredWindow, nullptr);
  g_border = TShownBorder{};
  g_border.Wnd = provider->BorderForm()->Handle();
  g_border.Real = bound::UpdateLayeredWindow;
  bound::UpdateLayeredWindow = &RecordLayered;
  struct Restore {
    ~Restore() { bound::UpdateLayeredWindow = g_border.Real; }
  } restore;
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  g_border.Picture = provider->SkinData()->CacheBmp->Handle();
  const int x = Internals(provider).TitleWidth() / 2;
  int row = -1;  // a row of the title band in the frame picture
  for (int y = 0; y < provider->CaptionHeight() && row < 0; ++y)
    if (CachePixel(x, y) == Rgb(kTitleHotColor)) row = y + 2;
  ASSERT_GE(row, 0);
  // Each change is painted into the picture and the border window is given it again.
  const struct {
    const char* What;
    std::function<void()> Change;
    uint32_t Title;
  } steps[] = {
      {"deactivated", [&] { SendMessageW(Wnd(), WM_NCACTIVATE, FALSE, 0); }, Rgb(kTitleColor)},
      {"activated", [&] { SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0); }, Rgb(kTitleHotColor)},
      {"new caption", [&] { form->SetCaption("WWWWWWWWWWWW"); }, Rgb(kTitleHotColor)},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.What);
    const int before = g_border.Updates;
    s.Change();
    EXPECT_GT(g_border.Updates, before) << "the border window kept its old picture";
    EXPECT_EQ(CachePixel(x, row), s.Title);
  }
  manager->SetExtendedBorders(false);
}

// Each frame render sets the caption font on the cache's canvas, and with an added title and
// a border window the added title's font after it: no font is deleted while the cache's DC
// still holds it, before and after a border window is taken on.
TEST_F(FramePaintTest, NoFontIsDeletedWhileTheCachesDCHoldsIt) {
  form->SetCaption("Nachricht");
  LoadAndShow("Frame A");
  provider->AddedTitle()->SetText("WWWWWW");
  provider->AddedTitle()->SetShowMainCaption(true);
  for (bool border : {false, true}) {
    SCOPED_TRACE(border);
    manager->SetExtendedBorders(border);
    provider->Commands().SyncBorderWindow(true);
    Pump(50);
    if (border) ASSERT_NE(provider->BorderForm(), nullptr);
    qv_test::TGdiDeleteWatch watch;
    ASSERT_TRUE(watch.Installed());
    for (int i = 0; i < 3; ++i) {
      SendMessageW(Wnd(), WM_NCACTIVATE, i % 2 ? TRUE : FALSE, 0);
      form->SetCaption(i % 2 ? "Nachricht" : "Neue Nachricht");
    }
    Pump(30);
    EXPECT_GT(watch.Deletions, 0);
    EXPECT_TRUE(watch.StillSelected.empty()) << watch.StillSelected.size() << " objects deleted while selected";
  }
  manager->SetExtendedBorders(false);
}

// A skin without MAXHEIGHT keeps its title height when maximised: the caption of a maximised
// form in the border window sits where it does with MAXHEIGHT equal to TITLEHEIGHT.
TEST_F(FramePaintTest, MaximisedCaptionOfASkinWithoutMaxHeight) {
  WriteTestSkin(dir, "Frame M", 2, 4);
  {
    const std::string path = dir.File("Frame M") + "\\Options.dat";
    std::string text = qv_test::TempDir::ReadAll(path);
    const std::string key = "TITLEHEIGHT=30\r\n";
    text.replace(text.find(key), key.size(), key + "MAXHEIGHT=30\r\n");
    qv_test::TempDir::WriteAll(path, text);
  }
  form->SetCaption("WWWWWWWW");
  auto lowestTextRow = [&](const char* Skin) {
    manager->SetSkinName(Skin);
    EXPECT_TRUE(manager->SkinReady());
    form->Show();
    manager->SetExtendedBorders(true);
    provider->Commands().SyncBorderWindow(true);
    ShowWindow(Wnd(), SW_MAXIMIZE);
    Pump(50);
    SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_NE(provider->BorderForm(), nullptr);
    int lowest = -1;
    const int top = manager->ShadowMargins().Top;
    for (int y = top; y < provider->ClientOffsetY(); ++y)
      for (int x = provider->ClientOffsetX() + 20; x < Internals(provider).TitleWidth() / 2; ++x)
        if (CachePixel(x, y) == 0) lowest = y;
    ShowWindow(Wnd(), SW_RESTORE);
    manager->SetExtendedBorders(false);
    Pump(30);
    return lowest;
  };
  const int withMax = lowestTextRow("Frame M");
  ASSERT_GT(withMax, 0) << "no caption text found";
  EXPECT_EQ(lowestTextRow("Frame A"), withMax);
}

// A caption too long for its title ends as far from the caption buttons with a border
// window (whose shadow widens the frame picture) as without one.
TEST_F(FramePaintTest, LongCaptionEndsAsNearTheButtonsWithABorderWindow) {
  form->SetCaption(std::string(80, 'W'));
  LoadAndShow("Frame A");
  auto gapToTheRight = [&](bool Extended) {
    manager->SetExtendedBorders(Extended);
    provider->Commands().SyncBorderWindow(true);
    Pump(50);
    if (Extended) {
      EXPECT_NE(provider->BorderForm(), nullptr);
    }
    SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
    const TacRect s = manager->ShadowMargins();
    if (Extended) {
      EXPECT_GT(s.Right, 4) << "no shadow to widen the picture";
    }
    const int right = provider->SkinData()->CacheBmp->Width() - s.Right;  // the frame's right edge
    int last = -1;  // the caption's rightmost text pixel
    for (int y = s.Top; y < s.Top + provider->CaptionHeight(); ++y)
      for (int x = provider->ClientOffsetX() + 20; x < right; ++x)
        if (CachePixel(x, y) == 0) last = std::max(last, x);
    EXPECT_GT(last, 0) << "no caption text found";
    return right - last;
  };
  const int plain = gapToTheRight(false);
  const int bordered = gapToTheRight(true);
  manager->SetExtendedBorders(false);
  EXPECT_NEAR(bordered, plain, 3) << "the caption is cut short by the shadow's width";
}

TEST_F(FramePaintTest, PrintWithABorderWindowGivesTheWholeFramePicture) {
  LoadAndShow("Frame A");
  manager->SetExtendedBorders(true);
  provider->Commands().SyncBorderWindow(true);
  Pump(50);
  ASSERT_NE(provider->BorderForm(), nullptr);
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  TBitmap* cache = provider->SkinData()->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  std::unique_ptr<TBitmap> bmp = NewBitmap32(cache->Width(), cache->Height());
  SendMessageW(Wnd(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), PRF_NONCLIENT | PRF_CLIENT);
  GdiFlush();
  const PixelView v = PixelViewOf(bmp.get());
  // Title, left frame strip and client each where the frame picture has them.
  const int x = Internals(provider).TitleWidth() / 2;
  int titleRow = -1;
  for (int y = 0; y < provider->CaptionHeight() && titleRow < 0; ++y)
    if (CachePixel(x, y) == Rgb(kTitleHotColor)) titleRow = y + 2;
  ASSERT_GE(titleRow, 0);
  EXPECT_EQ(v.At(x, titleRow) & 0xFFFFFF, Rgb(kTitleHotColor));
  const int stripX = provider->ClientOffsetX() - 1, midY = provider->ClientOffsetY() + 60;
  EXPECT_EQ(v.At(stripX, midY) & 0xFFFFFF, CachePixel(stripX, midY));
  EXPECT_EQ(v.At(provider->ClientOffsetX() + 100, midY) & 0xFFFFFF, Rgb(kFrameHotColor));
  manager->SetExtendedBorders(false);
}

// A form whose OnPaint draws a red square at the client's top-left.
class TRedSquare : public TObject {
 public:
  TForm* Form = nullptr;
  void Paint(TObject*) {
    TCanvas* c = Form->Canvas();
    c->Brush()->SetColor(clRed);
    RECT r{2, 2, 22, 22};
    c->FillRect(r);
  }
};

TEST_F(FramePaintTest, OnPaintIsDrawnIntoTheFrameCache) {
  TRedSquare painter;
  painter.Form = form;
  form->OnPaint = TNotifyEvent(&painter, &TRedSquare::Paint);
  // A gradient makes the client background one that is copied from the cache.
  WriteTestSkin(dir, "Gradient", 2, 4, "", "GRADIENTDATA=255;65280;100;0;0\r\nGRADIENTPERCENT=100\r\n");
  LoadAndShow("Gradient");
  provider->SkinData()->BgDirty = true;
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  Pump(30);
  ASSERT_TRUE(provider->SkinData()->ComplexBackground());
  // Part of the cached background: every copy from the cache shows it.
  EXPECT_EQ(CachePixel(provider->ClientOffsetX() + 10, provider->ClientOffsetY() + 10), 0xFF0000u);
  EXPECT_NE(CachePixel(provider->ClientOffsetX() + 40, provider->ClientOffsetY() + 40), 0xFF0000u);
  form->OnPaint = TNotifyEvent();
}

// A handler of the form that raises.
class TRaisingHandlers : public TObject {
 public:
  void Paint(TObject*) { throw Exception("Malen fehlgeschlagen"); }
};

// Shows the class library's error boxes as texts.
class TErrorBoxes {
 public:
  TErrorBoxes() {
    Dialogs().MessageBox = [this](HWND, const std::string& Text, const std::string&, UINT) {
      Texts.push_back(Text);
      return IDOK;
    };
  }
  ~TErrorBoxes() { ResetDialogs(); }
  std::vector<std::string> Texts;
};

// The save depth of a DC and its window origin: what an exception must not change.
struct DcState {
  int Depth;
  POINT Origin;
  bool operator==(const DcState& o) const { return Depth == o.Depth && Origin.x == o.Origin.x && Origin.y == o.Origin.y; }
};
DcState StateOf(HDC Dc) {
  DcState s{};
  s.Depth = SaveDC(Dc) - 1;
  RestoreDC(Dc, -1);
  GetWindowOrgEx(Dc, &s.Origin);
  return s;
}

// The form's OnPaint raises while it draws into the frame cache: the cache's DC gets its
// origin, clipping and save depth back, and the frame counts as painted.
TEST_F(FramePaintTest, OnPaintThatRaisesLeavesTheDCsAsTheyWere) {
  TRaisingHandlers raising;
  WriteTestSkin(dir, "Gradient", 2, 4, "", "GRADIENTDATA=255;65280;100;0;0\r\nGRADIENTPERCENT=100\r\n");
  LoadAndShow("Gradient");
  ASSERT_TRUE(provider->SkinData()->ComplexBackground());
  form->OnPaint = TNotifyEvent(&raising, &TRaisingHandlers::Paint);

  // Into the cache.
  HDC cache = provider->SkinData()->CacheBmp->Canvas()->Handle();
  const DcState before = StateOf(cache);
  provider->SkinData()->BgDirty = true;
  Internals(provider).FramePainted() = false;
  EXPECT_THROW(provider->Painting().PaintAll(), Exception);
  EXPECT_TRUE(StateOf(provider->SkinData()->CacheBmp->Canvas()->Handle()) == before);
  EXPECT_TRUE(Internals(provider).FramePainted());
  EXPECT_FALSE(provider->SkinData()->HeldBack());

  form->OnPaint = TNotifyEvent();
}

// Sits behind the provider on the form's WindowProc: the form's own handling of WM_SIZE
// (its OnResize in the class library's manner) raises once when armed.
class TSizeRaiser : public TObject {
 public:
  TWndMethod Next;
  bool Armed = false;
  void Proc(TMessage& m) {
    if (m.Msg == WM_SIZE && Armed) {
      Armed = false;
      throw Exception("Groesse fehlgeschlagen");
    }
    Next(m);
  }
};

// The form's handling of the size message raises: the frame is not left frozen.
TEST_F(FramePaintTest, ASizeHandlerThatRaisesLeavesTheFramePainting) {
  static TSizeRaiser raiser;  // outlives the form
  TErrorBoxes boxes;
  Free(provider);
  raiser.Next = form->WindowProc;
  form->WindowProc = TWndMethod(&raiser, &TSizeRaiser::Proc);
  provider = Create<TsSkinProvider>(form);
  LoadAndShow("Frame A");
  ASSERT_FALSE(provider->SkinData()->HeldBack());
  raiser.Armed = true;
  SendMessageW(Wnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
  EXPECT_FALSE(raiser.Armed) << "the handler ran";
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Texts[0], "Groesse fehlgeschlagen.");
  EXPECT_FALSE(provider->SkinData()->HeldBack());
  Free(provider);
  provider = nullptr;
  form->WindowProc = raiser.Next;
}

// A square icon of one colour ($00RRGGBB).
HICON SolidIcon(int Size, uint32_t Rgb) {
  std::vector<uint32_t> px(static_cast<size_t>(Size) * Size, 0xFF000000u | Rgb);
  HBITMAP color = CreateBitmap(Size, Size, 1, 32, px.data());
  std::vector<uint8_t> maskBits(static_cast<size_t>((Size + 15) / 16 * 2) * Size, 0);
  HBITMAP mask = CreateBitmap(Size, Size, 1, 1, maskBits.data());
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

TEST_F(FramePaintTest, IconChangeShowsTheFormsIconAtOnce) {
  form->SetBorderIcons(biSystemMenu | biMinimize);
  LoadAndShow("Frame A");
  const TacRect ir = Internals(provider).HitFrame().IconRect;
  ASSERT_GT(ir.Right, ir.Left);
  auto redPixels = [&] {
    int n = 0;
    for (int y = ir.Top; y < ir.Bottom; ++y)
      for (int x = ir.Left; x < ir.Right; ++x) n += CachePixel(x, y) == 0xFF0000u;
    return n;
  };
  EXPECT_EQ(redPixels(), 0);
  HICON red = SolidIcon(16, 0xFF0000);
  SendMessageW(Wnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red));
  EXPECT_GT(redPixels(), 50) << "the title shows the form's new icon";
  const POINT c{(ir.Left + ir.Right) / 2, (ir.Top + ir.Bottom) / 2};
  EXPECT_EQ(WindowPixel(c.x, c.y), 0xFF0000u);
  SendMessageW(Wnd(), WM_SETICON, ICON_SMALL, 0);
  DestroyIcon(red);
}

// The form's icon is drawn at the size of the rectangle the caption and the hit test place it
// in (IconSizeFor of the caption height), filling it and nothing beside it.
TEST_F(FramePaintTest, TitleIconFillsExactlyItsRectangle) {
  form->SetBorderIcons(biSystemMenu | biMinimize);
  LoadAndShow("Frame A");
  HICON red = SolidIcon(32, 0xFF0000);
  SendMessageW(Wnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red));
  const TacRect ir = Internals(provider).HitFrame().IconRect;
  const int32_t size = IconSizeFor(provider->CaptionHeight(true));
  EXPECT_EQ(ir.Right - ir.Left, size);
  EXPECT_EQ(ir.Bottom - ir.Top, size);
  int inside = 0, beside = 0;
  for (int y = ir.Top - 2; y < ir.Bottom + 2; ++y)
    for (int x = ir.Left - 2; x < ir.Right + 2; ++x) {
      const bool in = x >= ir.Left && x < ir.Right && y >= ir.Top && y < ir.Bottom;
      if (CachePixel(x, y) == 0xFF0000u) ++(in ? inside : beside);
    }
  EXPECT_EQ(inside, size * size);
  EXPECT_EQ(beside, 0);
  SendMessageW(Wnd(), WM_SETICON, ICON_SMALL, 0);
  DestroyIcon(red);
}

TEST(FramePaint, ImageStateNeverLeavesTheImage) {
  struct Case {
    int state, count, frame;
  } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {-1, 3, 0}, {1, 1, 0}, {2, 0, 0}, {1, -2, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampImageState(c.state, c.count), c.frame) << c.state << "/" << c.count;
}

}  // namespace
}  // namespace qv::skin
