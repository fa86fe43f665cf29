// Parts of a skinned form's frame picture beyond the plain title: a skin that draws the
// whole outer frame with its extended-border image (BORDERMODE 1) and the alpha correction
// of the no-glow switch, the added title's colours and alpha, a caption button repainted
// alone in its rules, and a menu-line item left hot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/extended_frame.h"
#include "forms/border/border_form.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui/controls/size_constraints.h"
#include "solid_skin.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

// Skin colours ($00BBGGRR).
constexpr uint32_t kFrame = 0x00A05020, kFrameHot = 0x00B06030;
// The test for the added title expects the HOT colours on an active form and the plain ones on an
// inactive form, so each pair must hold two different values.
constexpr uint32_t kTitle = 0x00C08040, kTitleHot = 0x004080C0;
constexpr uint32_t kExFrame = 0x00208040;   // the extended-border image (not grey)
constexpr uint32_t kTitleFont = 0x000000C0, kTitleHotFont = 0x0000C000;
constexpr uint32_t kCaptionFont = 0x00C00000;
// The index is the button's state: 0 normal, 1 hot, 2 pressed. No colour occurs twice in the four
// tables, so one pixel tells both the button and its state.
constexpr uint32_t kCloseFrames[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr uint32_t kMinFrames[3] = {0x808000, 0x008080, 0x800080};
constexpr uint32_t kMaxFrames[3] = {0x404000, 0x004040, 0x400040};
constexpr uint32_t kNormFrames[3] = {0x20A0A0, 0xA020A0, 0xA0A020};

// Skin colours keep blue in the high byte, cache pixels keep red there, so every expected colour
// passes through here before a comparison: kExFrame 0x208040 becomes 0x408020.
uint32_t Rgb(uint32_t BGR) { return qv_test::RgbOf(BGR); }
std::string Num(uint32_t V) { return std::to_string(V); }

void Pump(DWORD Ms = 0) { qv_test::PumpMessages(Ms); }

// A 32-bit BMP of one colour ($00BBGGRR) and one alpha.
void WriteSoftBmp(const std::string& Path, int W, int H, uint32_t BGR, uint8_t Alpha) {
  // 54 is the 14-byte file header plus the 40-byte info header. Rows of 32-bit pixels need no
  // padding, so a 40 x 40 picture takes 54 + 6400 = 6454 bytes. The zero fill also serves the
  // header fields not set below, such as the compression, where 0 means uncompressed.
  std::string data(54 + static_cast<size_t>(W) * H * 4, '\0');
  // BMP fields are little-endian and are written byte by byte, whatever the alignment of the
  // offset.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  data[0] = 'B';
  data[1] = 'M';
  put32(2, static_cast<uint32_t>(data.size()));
  // Offset 10 tells where the pixels start and offset 14 how long the info header is. The positive
  // height at 22 makes the rows run bottom-up, which makes no difference in a picture of one
  // colour.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(W));
  put32(22, static_cast<uint32_t>(H));
  // Planes and bits per pixel are 16-bit fields; their high bytes stay 0 from the fill.
  data[26] = 1;
  data[28] = 32;
  // Each pixel is stored as blue, green, red, alpha: kExFrame with alpha 0x60 gives the bytes 20
  // 80 40 60.
  for (size_t i = 54; i < data.size(); i += 4) {
    data[i] = static_cast<char>((BGR >> 16) & 0xFF);
    data[i + 1] = static_cast<char>((BGR >> 8) & 0xFF);
    data[i + 2] = static_cast<char>(BGR & 0xFF);
    data[i + 3] = static_cast<char>(Alpha);
  }
  qv_test::TempDir::WriteAll(Path, data);
}

// A skin folder: the form's 12 x 12 border image with holes in its corners, solid title
// colours, three-state caption buttons of solid colours; Global and Sections are added
// to "GLOBALINFO" and after the sections.
void WriteSkin(const qv_test::TempDir& Dir, const std::string& Name, const std::string& Global,
               const std::string& Title, const std::string& Sections = "") {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [](int x, int y) -> uint32_t {
    const int dx = std::min(x, 11 - x), dy = std::min(y, 11 - y);
    return dx + dy < 2 ? 0xFF00FF : kFrame;
  });
  // Each strip is 48 x 14 and x / 16 picks the frame: columns 0-15 show frame 0, 16-31 frame 1,
  // 32-47 frame 2.
  auto strip = [&](const char* File, const uint32_t* Frames) {
    qv_test::WriteSolidBmp(folder + "\\" + File, 48, 14, [Frames](int x, int) { return Frames[x / 16]; });
  };
  strip("CLOSE.BMP", kCloseFrames);
  strip("MIN.BMP", kMinFrames);
  strip("MAX.BMP", kMaxFrames);
  strip("NORM.BMP", kNormFrames);
  // Alpha 0x60 keeps the image translucent; the no-glow test requires a pixel with alpha below
  // 255.
  WriteSoftBmp(folder + "\\EXB.BMP", 40, 40, kExFrame, 0x60);
  // The pieces are joined without separators, so Global, Title and Sections must each end with a
  // line break when not empty. Global lands among the "GLOBALINFO" keys, before the "FORM" header.
  // A Title that is not empty replaces the STATES=2 line, and Sections must bring its own headers.
  const std::string text =
      "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\nBIRIGHT=4\r\nBILEFT=6\r\nBISPACE=2\r\n"
      "BICONCLOSE=!CLOSE.BMP!3!0!0\r\nBICONMIN=!MIN.BMP!3!0!0\r\nBICONMAX=!MAX.BMP!3!0!0\r\n"
      "BICONNORM=!NORM.BMP!3!0!0\r\n" + Global +
      "[FORM]\r\nCOLOR=" + Num(kFrame) + "\r\nHOTCOLOR=" + Num(kFrameHot) +
      "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n" +
      "[FORMTITLE]\r\nCOLOR=" + Num(kTitle) + "\r\nHOTCOLOR=" + Num(kTitleHot) + "\r\nFONTCOLOR=" + Num(kTitleFont) +
      "\r\nHOTFONTCOLOR=" + Num(kTitleHotFont) + "\r\n" + (Title.empty() ? "STATES=2\r\n" : Title) + Sections;
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

// The form owns the provider, so TearDown frees just the form and the manager. A test writes its
// skin into dir first, then loads it with LoadAndShow, and calls Render after each later change of
// state before it reads pixels.
class FrameTitlePartsTest : public ::testing::Test {
 protected:
  // The mouse is parked in the screen's far corner, away from the form at (40, 40), so that no
  // caption button turns hot by itself. The class library and the skin engine are started before
  // the first component is created.
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    InitializeClassLibrary();
    InitSkinEngine();
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSingle);
    form->SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
    form->SetBounds(40, 40, 320, 220);
    form->SetCaption("");
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
  }
  void TearDown() override {
    // The switch is global; resetting it here keeps a test that ended early from changing the
    // pixels of the next one.
    GlowingSwitchedOff = false;
    Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }
  // Shows the form with the named skin and renders it as active. With Extended it also turns on
  // the extended borders and requires the border form to exist before anything is measured.
  void LoadAndShow(const char* Skin, bool Extended = false) {
    manager->SetSkinName(Skin);
    ASSERT_TRUE(manager->SkinReady());
    form->Show();
    Pump(100);
    if (Extended) {
      manager->SetExtendedBorders(true);
      provider->Commands().SyncBorderWindow(true);
      Pump(50);
      ASSERT_NE(provider->BorderForm(), nullptr);
    }
    // The activation is sent by hand, so the expected hot colours do not depend on whether the
    // test window really got the foreground.
    SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
    Render();
  }
  // The frame picture rendered again now.
  void Render() {
    // PaintAll may keep the picture it has, so both dirty flags are raised to force a new one. The
    // flush completes batched GDI drawing before the tests read the bitmap's memory directly.
    provider->SkinData()->BgDirty = true;
    Internals(provider).FrameDirty() = true;
    provider->Painting().PaintAll();
    GdiFlush();
  }
  HWND Wnd() { return form->Handle(); }
  uint32_t Pixel(int X, int Y) {  // $AARRGGBB of the cache
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    // Without a cache the result is a value that matches none of the skin's colours, also after
    // Colour has dropped the alpha.
    if (!cache) return 0xDEADBEEF;
    GdiFlush();
    return PixelViewOf(cache).At(X, Y);
  }
  uint32_t Colour(int X, int Y) { return Pixel(X, Y) & 0xFFFFFF; }
  // Reads what is really on the window, where Pixel reads the cache. The window DC starts at the
  // window's top left corner, so the frame is included. GetPixel returns blue in the high byte,
  // hence the conversion.
  uint32_t WindowPixel(int X, int Y) {
    HDC dc = GetWindowDC(Wnd());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Wnd(), dc);
    return Rgb(c);
  }
  // Cache pixels of exactly colour C (cache form) in the title band; with Opaque only those
  // of alpha 255.
  int TitlePixelsOf(uint32_t C, bool Opaque = false) {
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    // A missing cache gives -1 rather than 0, so it cannot pass for a title without such pixels.
    if (!cache) return -1;
    GdiFlush();
    const PixelView v = PixelViewOf(cache);
    // The band ends where the client area begins, or at the cache's last row if that comes first.
    const int bottom = std::min(v.Height, provider->ClientOffsetY());
    int n = 0;
    for (int y = 0; y < bottom; ++y)
      for (int x = 0; x < v.Width; ++x) {
        const uint32_t p = v.At(x, y);
        // Just exact matches count; the blended edge pixels of smoothed text do not. That is why
        // the tests use wide captions of W and ask for more than 10 pixels instead of an exact
        // number.
        n += (p & 0xFFFFFF) == C && (!Opaque || (p >> 24) == 255);
      }
    return n;
  }
  static POINT Centre(const TacRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

  qv_test::TempDir dir{"titleparts"};
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TsSkinManager* manager = nullptr;
};

// A skin whose extended-border image is the whole outer frame: 12-pixel margins around a
// shadow of FORMOFFSET 8.
const char* kModeOne = "EXBORDER=!EXB.BMP!1!0!0!12!12!12!12!1\r\nFORMOFFSET=8\r\nBORDERMODE=1\r\n";

// The rows are chosen by the skin's 12-pixel margins: 2 and 10 lie inside the top margin, 2 also
// within the form offset of 8, and 20 lies below the margin but still in the title.
TEST_F(FrameTitlePartsTest, BorderModeOneLaysTheSkinsFrameAndPaintsTheTitleOverIt) {
  WriteSkin(dir, "Mode one", kModeOne, "");
  form->SetCaption("WWWWWWWW");
  LoadAndShow("Mode one", true);
  ASSERT_TRUE(Internals(provider).ExtendedDraw());
  const int x = Internals(provider).TitleWidth() / 2;
  // Inside the image's top margin the image is the frame, title band included.
  EXPECT_EQ(Colour(x, 10), Rgb(kExFrame));
  EXPECT_EQ(Colour(x, 2), Rgb(kExFrame)) << "the shadow margin";
  // Below the margin no title section is painted: the form's own section shows.
  EXPECT_NE(Colour(x, 20), Rgb(kTitleHot));
  // The single pixel above could miss a partly painted title, so the whole band is searched for
  // the section's colour.
  EXPECT_EQ(TitlePixelsOf(Rgb(kTitleHot)), 0) << "the title section lies under the skin's frame";
  // The caption and the caption buttons are painted over it.
  EXPECT_GT(TitlePixelsOf(Rgb(kTitleHotFont), true), 10);
  const POINT c = Centre(Internals(provider).ButtonClose().Rect);
  // The form is active and the mouse is elsewhere, so the button shows its normal frame, index 0.
  EXPECT_EQ(Colour(c.x, c.y), Rgb(kCloseFrames[0]));
}

TEST_F(FrameTitlePartsTest, NoGlowSwitchCorrectsTheAlphaOfTheSkinsFrame) {
  WriteSkin(dir, "Mode one", kModeOne, "");
  LoadAndShow("Mode one", true);
  const int x = Internals(provider).TitleWidth() / 2;
  // The uncorrected pixel is kept first, as the expected value is computed from it after the
  // switch is on.
  const uint32_t plain = Pixel(x, 2);
  ASSERT_LT(plain >> 24, 255u) << "the frame image must be soft for this test";
  GlowingSwitchedOff = true;
  Render();
  EXPECT_EQ(Pixel(x, 2), NoGlowPixel(plain));
  // If the correction left this pixel as it was, the comparison above would hold even with the
  // switch ignored.
  EXPECT_NE(Pixel(x, 2), plain);
  // Without the skin's own frame the switch leaves the shadow alone.
  GlowingSwitchedOff = false;
  // The same image and offset without BORDERMODE=1 give an ordinary shadow, so the mode is the one
  // difference between the two skins.
  WriteSkin(dir, "Shadow", "EXBORDER=!EXB.BMP!1!0!0!12!12!12!12!1\r\nFORMOFFSET=8\r\n", "");
  manager->SetSkinName("Shadow");
  ASSERT_TRUE(manager->SkinReady());
  ASSERT_FALSE(Internals(provider).ExtendedDraw());
  Render();
  // Taken with the switch off, after the new skin has rendered; the second reading must equal it,
  // alpha included.
  const uint32_t shadow = Pixel(x, 1);
  GlowingSwitchedOff = true;
  Render();
  EXPECT_EQ(Pixel(x, 1), shadow);
}

TEST_F(FrameTitlePartsTest, AddedTitleTakesTheTitleSectionsColourAfterAnEmptyCaption) {
  // This section's font colour is the same in both states and differs from both title fonts, so
  // text drawn in it adds nothing to the count of title-coloured pixels.
  const std::string caption = "[CAPTION]\r\nCOLOR=" + Num(kTitle) + "\r\nHOTCOLOR=" + Num(kTitleHot) +
                              "\r\nFONTCOLOR=" + Num(kCaptionFont) + "\r\nHOTFONTCOLOR=" + Num(kCaptionFont) +
                              "\r\nSTATES=2\r\n";
  WriteSkin(dir, "Caption plate", "", "", caption);
  provider->AddedTitle()->SetText("WWWWWWWW");
  const struct {
    const char* Caption;
    bool Active;
    uint32_t Added;
  } cases[] = {{"", true, kTitleHotFont}, {"i", true, kTitleHotFont}, {"i", false, kTitleFont}};
  LoadAndShow("Caption plate");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("caption '") + c.Caption + (c.Active ? "' active" : "' inactive"));
    form->SetCaption(c.Caption);
    SendMessageW(Wnd(), WM_NCACTIVATE, c.Active, 0);
    Render();
    EXPECT_GT(TitlePixelsOf(Rgb(c.Added)), 10) << "the added title in the title section's colour";
  }
}

TEST_F(FrameTitlePartsTest, AddedTitleOverTheSkinsFrameIsOpaque) {
  WriteSkin(dir, "Mode one", kModeOne, "");
  provider->AddedTitle()->SetText("WWWWWWWW");
  form->SetCaption("i");
  LoadAndShow("Mode one", true);
  EXPECT_GT(TitlePixelsOf(Rgb(kTitleHotFont), true), 10);
  // The first count takes any alpha, the second just 255, so equality means that no pixel of the
  // text colour is translucent. The check before it rules out passing with 0 = 0.
  EXPECT_EQ(TitlePixelsOf(Rgb(kTitleHotFont)), TitlePixelsOf(Rgb(kTitleHotFont), true))
      << "text pixels left transparent in the layered frame";
}

// The maximise button's code serves two images: the maximise one on a normal form and the restore
// one on a maximised form. Hot and pressed buttons keep their full colours even on an inactive
// form.
TEST_F(FrameTitlePartsTest, CaptionButtonRepaintedAloneFollowsTheFormsState) {
  manager->Effects()->SetAllowGlowing(false);  // repainted directly, not faded
  WriteSkin(dir, "Buttons", "", "");
  LoadAndShow("Buttons");
  struct Case {
    const char* What;
    bool Maximized, Active;
    int32_t Code, State;
    uint32_t Expected;  // 0: dimmed (not the frame's own colour)
    uint32_t Own;
  } cases[] = {
      {"maximise, normal form, hot", false, true, HTMAXBUTTON, 1, kMaxFrames[1], kMaxFrames[1]},
      {"restore of a maximised form, hot", true, true, HTMAXBUTTON, 1, kNormFrames[1], kNormFrames[1]},
      {"restore of a maximised form, pressed", true, true, HTMAXBUTTON, 2, kNormFrames[2], kNormFrames[2]},
      {"minimise, inactive form, hot", false, false, HTMINBUTTON, 1, kMinFrames[1], kMinFrames[1]},
      {"close, inactive form, pressed", false, false, HTCLOSE, 2, kCloseFrames[2], kCloseFrames[2]},
      {"maximise after restoring, normal", false, true, HTMAXBUTTON, 0, kMaxFrames[0], kMaxFrames[0]},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    ShowWindow(Wnd(), k.Maximized ? SW_MAXIMIZE : SW_RESTORE);
    Pump(50);
    // Sent after ShowWindow, because maximising or restoring activates the window and would undo
    // an inactive state set earlier.
    SendMessageW(Wnd(), WM_NCACTIVATE, k.Active, 0);
    Render();
    TacCaptionButtonState* b = Internals(provider).ButtonByCode(k.Code);
    ASSERT_NE(b, nullptr);
    // The state changes after the full render, so the cache still shows the normal button and a
    // hot or pressed colour can come from the lone repaint alone.
    b->State = k.State;
    Internals(provider).RedrawCaptionButton(k.Code);
    const POINT c = Centre(b->Rect);
    if (k.Expected) {
      EXPECT_EQ(Colour(c.x, c.y), Rgb(k.Expected));
      // The repaint must reach the window as well as the cache.
      EXPECT_EQ(WindowPixel(c.x, c.y), Rgb(k.Expected));
    } else {
      EXPECT_NE(Colour(c.x, c.y), Rgb(k.Own));
    }
    // Back to normal, or the next case's full render would already draw this button hot or
    // pressed.
    b->State = 0;
  }
  ShowWindow(Wnd(), SW_RESTORE);
}

// A caption button whose image holds one frame (with a mask): its own state, not the frame
// the image can show, decides the dimming of an inactive form.
TEST_F(FrameTitlePartsTest, OneFrameButtonIsDimmedOnlyWhenNormalOnAnInactiveForm) {
  // With glowing allowed, the pixel could be read in the middle of a fade.
  manager->Effects()->SetAllowGlowing(false);  // repainted directly, not faded
  WriteSkin(dir, "OneFrame", "", "");
  const std::string folder = dir.File("OneFrame");
  constexpr uint32_t kOne = 0x0030C0F0;
  // One frame with its mask below it (black: the image covers the title); the mask is what
  // dimming lightens, so the dimmed button shows the title through it.
  qv_test::WriteSolidBmp(folder + "\\CLOSE1.BMP", 16, 28, [](int, int y) { return y < 14 ? kOne : 0u; });
  // The skin's text is patched before LoadAndShow, so the manager loads the one-frame button from
  // the start. The new entry names one frame and a mask: rows 0-13 of the 16 x 28 picture are the
  // image, rows 14-27 the mask.
  std::string text = qv_test::TempDir::ReadAll(folder + "\\Options.dat");
  const std::string three = "BICONCLOSE=!CLOSE.BMP!3!0!0";
  ASSERT_NE(text.find(three), std::string::npos);
  text.replace(text.find(three), three.size(), "BICONCLOSE=!CLOSE1.BMP!1!1!0");
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
  LoadAndShow("OneFrame");
  // All three states share one picture, so the hot and pressed rows fail if the dimming goes by
  // the frame shown, which is the first one each time, instead of by the button's state.
  struct Case {
    const char* What;
    bool Active;
    int32_t State;
    bool Dimmed;
  } cases[] = {
      {"normal, active", true, 0, false},
      {"normal, inactive", false, 0, true},
      {"hot, inactive", false, 1, false},
      {"pressed, inactive", false, 2, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    SendMessageW(Wnd(), WM_NCACTIVATE, k.Active, 0);
    // In the whole frame's paint, then repainted alone.
    Internals(provider).ButtonClose().State = k.State;
    // The state is set before this render, so the first pass of the loop checks the whole frame's
    // paint and the second the lone repaint over it. Both must agree.
    Render();
    const POINT c = Centre(Internals(provider).ButtonClose().Rect);
    for (const char* how : {"whole frame", "alone"}) {
      if (how[0] == 'a') Internals(provider).RedrawCaptionButton(HTCLOSE);
      if (k.Dimmed)
        EXPECT_NE(Colour(c.x, c.y), Rgb(kOne)) << how;
      else
        EXPECT_EQ(Colour(c.x, c.y), Rgb(kOne)) << how;
    }
    Internals(provider).ButtonClose().State = 0;
  }
}

TEST_F(FrameTitlePartsTest, AlignedButtonsOfAMaximisedFormFollowItsFrameUnlessConstrained) {
  // Big images aligned from the top (BIVALIGN 1): a maximised form's frame lies off the
  // screen, so its buttons move down by the frame less one, unless the form limits its size.
  WriteSkin(dir, "Aligned", "BIVALIGN=1\r\n", "");
  LoadAndShow("Aligned");
  // Without a title image the button would not be placed by the alignment under test.
  ASSERT_TRUE(Internals(provider).ButtonClose().TitleImage);
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);  // a single border's frame
  // With a frame of 3 pixels, the maximised form's button starts at row 2; on a normal form, or
  // once a maximum width is set, it starts at row 0.
  const struct {
    bool Maximized;
    int MaxWidth;
    int Top;
  } cases[] = {{false, 0, 0}, {true, 0, frame - 1}, {true, 5000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Maximized ? "maximised" : "normal") + (c.MaxWidth ? ", constrained" : ""));
    form->Constraints()->SetMaxWidth(c.MaxWidth);
    ShowWindow(Wnd(), c.Maximized ? SW_MAXIMIZE : SW_RESTORE);
    Pump(50);
    // Makes sure the window really reached the wanted state, also with a width limit; otherwise
    // the position would be compared for the wrong case.
    ASSERT_EQ(IsZoomed(Wnd()) != FALSE, c.Maximized);
    Render();
    EXPECT_EQ(Internals(provider).ButtonClose().Rect.Top, c.Top);
  }
  ShowWindow(Wnd(), SW_RESTORE);
  form->Constraints()->SetMaxWidth(0);
}

TEST_F(FrameTitlePartsTest, HotMenuLineItemIsPutBackWhenTheMouseLeavesItForTheFrame) {
  qv_test::UseProjectSkin(manager);
  ASSERT_TRUE(manager->SkinReady());
  auto* menu = Create<TMainMenu>(form);
  for (const char* c : {"Datei", "Hilfe"}) {
    auto* item = Create<TMenuItem>(form);
    item->SetCaption(c);
    menu->Items()->Add(item);
  }
  form->SetMenu(menu);
  form->Show();
  Pump(100);
  SendMessageW(Wnd(), WM_NCACTIVATE, TRUE, 0);
  provider->SkinData()->BgDirty = true;
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(30);
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_NE(engine, nullptr);
  RECT r{}, w{};
  ASSERT_TRUE(GetMenuItemRect(Wnd(), GetMenu(Wnd()), 0, &r));
  GetWindowRect(Wnd(), &w);
  // GetMenuItemRect answers in screen coordinates, while the window DC and the draw request count
  // from the window's top left corner.
  OffsetRect(&r, -w.left, -w.top);
  // Samples every second pixel of the item in both directions, from the window itself; two shots
  // are equal when the item looks the same.
  auto shot = [&] {
    std::vector<uint32_t> px;
    HDC dc = GetWindowDC(Wnd());
    for (int y = r.top; y < r.bottom; y += 2)
      for (int x = r.left; x < r.right; x += 2) px.push_back(GetPixel(dc, x, y));
    ReleaseDC(Wnd(), dc);
    return px;
  };
  const std::vector<uint32_t> normal = shot();
  // The system draws the item hot as the mouse comes over it.
  TMenuItem* item = menu->Items()->Items(0);
  // Stands in for the system's own request. For a menu, hwndItem carries the menu handle and not a
  // window, and itemData carries the item object here.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = static_cast<UINT>(item->Command());
  dis.itemAction = ODA_SELECT;
  dis.itemState = ODS_HOTLIGHT;
  dis.hwndItem = reinterpret_cast<HWND>(GetMenu(Wnd()));
  dis.rcItem = r;
  dis.itemData = reinterpret_cast<ULONG_PTR>(item);
  dis.hDC = GetWindowDC(Wnd());
  SendMessageW(Wnd(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  ReleaseDC(Wnd(), dis.hDC);
  ASSERT_EQ(engine->HotLineItem(), item);
  ASSERT_NE(shot(), normal) << "the item must look hot for this test";
  // The mouse over the item: it stays hot while the frame's hit test runs.
  SetCursorPos(w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2);
  provider->Commands().SetHotButton(0, true);
  EXPECT_NE(shot(), normal);
  // The mouse went on to the caption buttons: the item is drawn normal again.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
  // The mouse position is moved away before the call, since the item has to stay hot as long as
  // the mouse is over it, as the step before showed.
  provider->Commands().SetHotButton(HTCLOSE, true);
  EXPECT_EQ(shot(), normal);
  // The engine must also forget the item, not just repaint it.
  EXPECT_EQ(engine->HotLineItem(), nullptr);
  provider->Commands().SetHotButton(0, false);
}

TEST_F(FrameTitlePartsTest, NoRenderWhileTheFormIsMovedWithFading) {
  WriteSkin(dir, "Plain", "", "");
  LoadAndShow("Plain");
  // While this flag is set, PaintAll must leave without rendering; the dirty flag still being
  // raised afterwards is the evidence.
  Internals(provider).StateFlags() |= kBlendOnMoving;
  provider->SkinData()->BgDirty = true;
  provider->Painting().PaintAll();
  EXPECT_TRUE(provider->SkinData()->BgDirty) << "the frame was rendered during the fading move";
  Internals(provider).StateFlags() &= ~kBlendOnMoving;
  // The same call without the flag clears the dirty mark, which shows that the flag alone held the
  // first one back.
  provider->Painting().PaintAll();
  EXPECT_FALSE(provider->SkinData()->BgDirty);
}

TEST_F(FrameTitlePartsTest, FrameIsNotPaintedBeforeTheMenuBarIsAttached) {
  qv_test::UseProjectSkin(manager);
  ASSERT_TRUE(manager->SkinReady());
  auto* menu = Create<TMainMenu>(form);
  auto* item = Create<TMenuItem>(form);
  item->SetCaption("Datei");
  menu->Items()->Add(item);
  form->SetMenu(menu);
  form->Show();
  Pump(100);
  ASSERT_NE(GetMenu(Wnd()), nullptr);
  ::SetMenu(Wnd(), nullptr);
  Pump(20);
  // Raised after the pump, so that painting caused by the menu change cannot be mistaken for an
  // answer to the message below. The form still has its menu object; just the native bar is gone.
  provider->SkinData()->BgDirty = true;
  SendMessageW(Wnd(), WM_NCPAINT, 1, 0);
  EXPECT_TRUE(provider->SkinData()->BgDirty) << "painted with no menu bar to measure the line from";
  ::SetMenu(Wnd(), menu->Handle());
  Pump(20);
  // Attaching the bar may already have painted the frame, so the mark is raised again and the
  // message alone has to clear it.
  provider->SkinData()->BgDirty = true;
  SendMessageW(Wnd(), WM_NCPAINT, 1, 0);
  EXPECT_FALSE(provider->SkinData()->BgDirty);
}

// The handles are made-up distinct values that are compared and not drawn. The flag in each row
// tells whether the application has an icon of its own; when false, both application icons are
// passed over even if given. Height 16 still takes the small program icon and 17 the large one,
// and a tall title without a large icon goes to the system's instead of the small one.
TEST(TitleIcon, FallBackChain) {
  const HICON formSmall = reinterpret_cast<HICON>(0x11), formBig = reinterpret_cast<HICON>(0x12),
              appWindow = reinterpret_cast<HICON>(0x21), app = reinterpret_cast<HICON>(0x22),
              large = reinterpret_cast<HICON>(0x31), small = reinterpret_cast<HICON>(0x32),
              system = reinterpret_cast<HICON>(0x41);
  struct Case {
    const char* What;
    TacTitleIconSources S;
    int32_t Height;
    HICON Expected;
  } cases[] = {
      {"the form's small icon first", {formSmall, formBig, true, appWindow, app, large, small, system}, 16, formSmall},
      {"the form's big icon", {nullptr, formBig, true, appWindow, app, large, small, system}, 16, formBig},
      {"the application window's small icon", {nullptr, nullptr, true, appWindow, app, large, small, system}, 16,
       appWindow},
      {"the application's icon", {nullptr, nullptr, true, nullptr, app, large, small, system}, 16, app},
      {"an application without an icon of its own: the program's small icon",
       {nullptr, nullptr, false, appWindow, app, large, small, system}, 16, small},
      {"a tall title: the program's large icon", {nullptr, nullptr, false, nullptr, nullptr, large, small, system}, 17,
       large},
      {"no program icon: the system's", {nullptr, nullptr, false, nullptr, nullptr, nullptr, nullptr, system}, 16,
       system},
      {"no large program icon for a tall title: the system's",
       {nullptr, nullptr, false, nullptr, nullptr, nullptr, small, system}, 24, system},
  };
  for (const Case& k : cases) EXPECT_EQ(ChooseTitleIcon(k.S, k.Height), k.Expected) << k.What;
}

}  // namespace
}  // namespace qv::skin
