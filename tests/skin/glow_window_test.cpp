// Glow windows: placement and cropping, the handle list, and a glow around a hovered probe.
#include "gdi/layered/glow_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "gdi/pictures/bitmap32_gdi.h"

#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "skin_probes.h"
#include "support/freed_memory_watch.h"
#include "support/proc_in_front.h"

namespace qv::skin {
namespace {

using namespace probes;

// Runs the messages queued so far (a hidden glow's window is freed by one of them).
void PumpQueued() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A hidden glow's window is off the screen at once and freed after the queued messages.
void ExpectGone(HWND W) {
  EXPECT_FALSE(IsWindow(W) && IsWindowVisible(W)) << "hidden at once";
  PumpQueued();
  EXPECT_FALSE(IsWindow(W)) << "freed after the queued messages";
}

struct PlacementCase {
  RECT R, Clip;
  int32_t Border, Margin;
  TacGlowPlacement Want;
};

TEST(GlowPlacement, SizesPositionsAndCropping) {
  const PlacementCase cases[] = {
      // Fully visible 100 x 30 control, borders 10, margin 3.
      {{500, 400, 600, 430}, {0, 0, 100, 30}, 10, 3, {493, 393, 114, 44, 0, 0}},
      // Left 20 pixels hidden: the window starts at the control's Left + 20, 87 wide.
      {{500, 400, 600, 430}, {20, 0, 100, 30}, 10, 3, {520, 393, 87, 44, 27, 0}},
      // Right 30 pixels hidden: cut = 100 + 10 - 70 - 3 = 37.
      {{500, 400, 600, 430}, {0, 0, 70, 30}, 10, 3, {493, 393, 77, 44, 0, 0}},
      // Top 10 hidden.
      {{500, 400, 600, 430}, {0, 10, 100, 30}, 10, 3, {493, 410, 114, 27, 0, 17}},
      // Nothing visible, and a negative-size rectangle: no glow.
      {{500, 400, 600, 430}, {0, 0, 0, 0}, 10, 3, {}},
      {{600, 430, 500, 400}, {0, 0, 0, 0}, 0, 0, {}},
      // Larger than any glow may be.
      {{0, 0, 20000, 30}, {0, 0, 20000, 30}, 10, 0, {}},
  };
  for (const auto& c : cases) {
    const TacGlowPlacement p = CalcGlowPlacement(c.R, c.Clip, c.Border, c.Border, c.Border, c.Border, c.Margin);
    SCOPED_TRACE(testing::Message() << "clip " << c.Clip.left << "," << c.Clip.top << "," << c.Clip.right << ","
                                    << c.Clip.bottom);
    EXPECT_EQ(p.W, c.Want.W);
    EXPECT_EQ(p.H, c.Want.H);
    if (c.Want.W > 0) {
      EXPECT_EQ(p.X, c.Want.X);
      EXPECT_EQ(p.Y, c.Want.Y);
      EXPECT_EQ(p.Dx, c.Want.Dx);
      EXPECT_EQ(p.Dy, c.Want.Dy);
    }
  }
}

// A 30 x 30 glow image for section BTN: opaque red border of 10, transparent centre.
// Border is the border pixel (premultiplied, as loaded PNGs are).
TsMaskData GlowImage(uint32_t Border = 0xFFFF0000u) {
  auto img = std::make_shared<TacSkinImage>();
  img->Width = img->Height = 30;
  img->Pixels.assign(900, Border);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) img->Pixels[size_t(y) * 30 + x] = 0;
  TsMaskData m;
  m.Bmp = img;
  m.SectionName = "BTN";
  m.PropertyName = "GLOW0";
  m.R = {0, 0, 30, 30};
  m.ImageCount = 1;
  m.MaskType = 0;  // an image with its own alpha
  m.WL = m.WT = m.WR = m.WB = 10;
  return m;
}

TEST(GlowPicture, NineSlicesOverATransparentPicture) {
  TacSkinTables t;
  t.MasterBitmap = std::make_shared<TacSkinImage>();
  TsMaskArray masks{GlowImage()};
  t.SetTables(std::move(masks), {}, {});
  auto pic = PrepareGlowImage(50, 40, t, t.Masks()[0]);
  PixelView v = PixelViewOf(pic.get());
  ASSERT_EQ(v.Width, 50);
  ASSERT_EQ(v.Height, 40);
  struct Probe {
    int X, Y;
    uint32_t Want;
  } probes[] = {
      {0, 0, 0xFFFF0000u},  {49, 39, 0xFFFF0000u},  // corners
      {9, 20, 0xFFFF0000u}, {10, 20, 0u},           // the left border keeps its width
      {40, 20, 0xFFFF0000u}, {39, 20, 0u},          // and the right one
      {25, 9, 0xFFFF0000u}, {25, 10, 0u},           // the top edge stretched
      {25, 20, 0u},                                 // the centre stays fully transparent
  };
  for (const auto& p : probes) EXPECT_EQ(v.Row(p.Y)[p.X], p.Want) << p.X << "," << p.Y;
}

// A half-covered glow pixel keeps its premultiplied value in the picture.
TEST(GlowPicture, HalfCoveredPixelsKeepTheirPremultipliedColour) {
  TacSkinTables t;
  t.MasterBitmap = std::make_shared<TacSkinImage>();
  TsMaskArray masks{GlowImage(0x80800000u)};
  t.SetTables(std::move(masks), {}, {});
  auto pic = PrepareGlowImage(50, 40, t, t.Masks()[0]);
  PixelView v = PixelViewOf(pic.get());
  EXPECT_EQ(v.Row(0)[0], 0x80800000u);
  EXPECT_EQ(v.Row(20)[5], 0x80800000u);
  EXPECT_EQ(v.Row(20)[25], 0u);
}

class GlowWindows : public SkinDataTest {
 protected:
  void SetUp() override {
    SkinDataTest::SetUp();
    TsGeneralData s = MakeSection("BTN", clBlue);
    s.Glow = 1;
    s.GlowMargin = 3;
    InstallSkin(manager, {s}, {GlowImage()});
  }
  void TearDown() override {
    HideEveryGlowWindow();
    SkinDataTest::TearDown();
  }
  static RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
};

TEST_F(GlowWindows, HandlesAreNeverReusedForAnotherGlow) {
  const RECT r{100, 100, 200, 130}, clip{0, 0, 100, 30};
  const int a = ShowGlowWindow(r, clip, "BTN", "GLOW", 3, 255, nullptr, manager);
  ASSERT_GE(a, 0);
  HWND wa = GlowWindowHandle(a);
  ASSERT_TRUE(IsWindow(wa));
  HideGlowWindowByHandle(a);
  ExpectGone(wa);
  const int b = ShowGlowWindow(r, clip, "BTN", "GLOW", 3, 255, nullptr, manager);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  HideGlowWindowByHandle(a);  // stale: the newer glow stays
  EXPECT_TRUE(IsWindow(GlowWindowHandle(b)));
  HideEveryGlowWindow();
  const int c = ShowGlowWindow(r, clip, "BTN", "GLOW", 3, 255, nullptr, manager);
  HideGlowWindowByHandle(b);  // kept from before hiding all: names nothing now
  EXPECT_TRUE(IsWindow(GlowWindowHandle(c)));
  HideGlowWindowByHandle(-1);
  HideGlowWindowByHandle(0x7FFFFFFF);
  EXPECT_EQ(ShownGlowCount(), 1);
  // No glow image in the section, or a manager without one: -1.
  EXPECT_EQ(ShowGlowWindow(r, clip, "OTHER", "GLOW", 3, 255, nullptr, manager), -1);
  EXPECT_EQ(ShowGlowWindow(r, clip, "BTN", "SHADOW", 3, 255, nullptr, manager), -1);
}

TEST_F(GlowWindows, WindowIsLayeredClickThroughAndPlaced) {
  const int h = ShowGlowWindow(RECT{100, 100, 200, 130}, RECT{0, 0, 100, 30}, "BTN", "GLOW", 3, 255, nullptr, manager);
  HWND w = GlowWindowHandle(h);
  ASSERT_TRUE(w);
  const LONG ex = GetWindowLongW(w, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_NE(GetForegroundWindow(), w);
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(100, 100)), HTTRANSPARENT);
  const RECT wr = WindowRect(w);
  EXPECT_EQ(wr.left, 93);
  EXPECT_EQ(wr.top, 93);
  EXPECT_EQ(wr.right - wr.left, 114);
  EXPECT_EQ(wr.bottom - wr.top, 44);
}

// What the glow window was handed: the pixels of the picture selected into the source DC.
struct TLayeredCall {
  int Calls = 0;
  std::vector<uint32_t> Pixels;
  int W = 0, H = 0;
  BLENDFUNCTION Blend{};
  DWORD Flags = 0;
};
TLayeredCall g_layered;
BOOL WINAPI RecordGlowPicture(HWND, HDC, POINT*, SIZE* Size, HDC Source, POINT*, COLORREF, BLENDFUNCTION* Blend,
                              DWORD Flags) {
  ++g_layered.Calls;
  GdiFlush();
  g_layered.W = Size ? Size->cx : 0;
  g_layered.H = Size ? Size->cy : 0;
  // A copy of the source DC's pixels (alpha included), read by rows through the class library.
  std::unique_ptr<TBitmap> copy = NewBitmap32(g_layered.W, g_layered.H);
  BitBlt(copy->Canvas()->Handle(), 0, 0, g_layered.W, g_layered.H, Source, 0, 0, SRCCOPY);
  GdiFlush();
  const PixelView v = PixelViewOf(copy.get());
  for (int y = 0; y < v.Height; ++y)
    for (int x = 0; x < v.Width; ++x) g_layered.Pixels.push_back(v.At(x, y));
  if (Blend) g_layered.Blend = *Blend;
  g_layered.Flags = Flags;
  return TRUE;
}

TEST_F(GlowWindows, LayeredWindowGetsTheImagesPremultipliedColoursAsTheyAre) {
  TsGeneralData s = MakeSection("BTN", clBlue);
  s.Glow = 1;
  s.GlowMargin = 3;
  // Half-covered full red, a fully clear pixel, and opaque green in the border.
  TsMaskData m = GlowImage(0x80800000u);
  auto img = std::make_shared<TacSkinImage>(*m.Bmp);
  img->Pixels[0] = 0;
  img->Pixels[29] = 0xFF00FF00u;
  m.Bmp = img;
  InstallSkin(manager, {s}, {m});
  ASSERT_NE(bound::UpdateLayeredWindow, nullptr);
  const bound::UpdateLayeredWindowProc real = bound::UpdateLayeredWindow;
  g_layered = TLayeredCall{};
  bound::UpdateLayeredWindow = &RecordGlowPicture;
  struct Restore {
    bound::UpdateLayeredWindowProc Real;
    ~Restore() { bound::UpdateLayeredWindow = Real; }
  } restore{real};
  const int h = ShowGlowWindow(RECT{100, 100, 200, 130}, RECT{0, 0, 100, 30}, "BTN", "GLOW", 3, 255, nullptr, manager);
  ASSERT_GE(h, 0);
  ASSERT_EQ(g_layered.Calls, 1);
  ASSERT_EQ(g_layered.W, 114);
  ASSERT_EQ(g_layered.H, 44);
  ASSERT_EQ(g_layered.Pixels.size(), size_t(114 * 44));
  EXPECT_EQ(g_layered.Flags, DWORD(ULW_ALPHA));
  EXPECT_EQ(g_layered.Blend.SourceConstantAlpha, 255);
  EXPECT_EQ(g_layered.Blend.AlphaFormat, AC_SRC_ALPHA);
  auto at = [](int x, int y) { return g_layered.Pixels[size_t(y) * 114 + x]; };
  EXPECT_EQ(at(5, 20), 0x80800000u) << "multiplied by its alpha once, when the image was loaded";
  EXPECT_EQ(at(0, 0), 0u) << "a clear pixel adds nothing";
  EXPECT_EQ(at(113, 0), 0xFF00FF00u);
  EXPECT_EQ(at(57, 22), 0u) << "the centre stays clear";
}

// The glow window is a form of the engine's own (Tag -98: never skinned) that does not
// capture the mouse; the glow's picture comes from its virtual PrepareImage, asked for the
// full size before cropping.
struct TGreenGlow : TacGlowEffect {
  using TacGlowEffect::TacGlowEffect;
  void PrepareImage(int32_t Width, int32_t Height) override {
    Sizes.push_back(SIZE{Width, Height});
    GlowBitmap = NewBitmap32(Width, Height);
    PixelView v = PixelViewOf(GlowBitmap.get());
    for (int32_t y = 0; y < v.Height; ++y)
      for (int32_t x = 0; x < v.Width; ++x) v.Row(y)[x] = 0xFF00FF00u;
  }
  static inline std::vector<SIZE> Sizes;
};

TEST_F(GlowWindows, GlowIsAnEngineFormWithAReplaceablePicture) {
  const int h = ShowGlowWindow(RECT{100, 100, 200, 130}, RECT{0, 0, 100, 30}, "BTN", "GLOW", 3, 255, nullptr, manager);
  TacGlowEffect* g = GlowEffectOf(h);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->Window, nullptr);
  EXPECT_EQ(g->Window->Tag(), -98);
  EXPECT_EQ(g->Window->Handle(), GlowWindowHandle(h));
  EXPECT_EQ(g->Window->ControlStyle() & csCaptureMouse, 0u);
  EXPECT_EQ(g->GlowBitmap, nullptr) << "the picture is freed once shown";
  HideEveryGlowWindow();

  struct Case {
    RECT Clip;
    SIZE Window, Picture;
  } cases[] = {
      {{0, 0, 100, 30}, {114, 44}, {114, 44}},
      {{20, 0, 100, 30}, {87, 44}, {114, 44}},  // cropped on the left: the full picture still
  };
  for (const Case& c : cases) {
    TGreenGlow::Sizes.clear();
    auto* glow = Create<TGreenGlow>(manager);
    glow->GlowImageIndex = manager->Tables().GetOwnMaskIndex("BTN", "GLOW0");
    glow->Margin = 3;
    const int k = ShowGlowEffect(glow, RECT{100, 100, 200, 130}, c.Clip, nullptr);
    ASSERT_GE(k, 0);
    ASSERT_EQ(TGreenGlow::Sizes.size(), 1u);
    EXPECT_EQ(TGreenGlow::Sizes[0].cx, c.Picture.cx);
    EXPECT_EQ(TGreenGlow::Sizes[0].cy, c.Picture.cy);
    const RECT wr = WindowRect(GlowWindowHandle(k));
    EXPECT_EQ(wr.right - wr.left, c.Window.cx);
    EXPECT_EQ(wr.bottom - wr.top, c.Window.cy);
    HWND w = GlowWindowHandle(k);
    HideGlowWindowByHandle(k);
    ExpectGone(w);
  }
  EXPECT_EQ(ShownGlowCount(), 0);
}

// A procedure someone put in front of the glow's window afterwards: the glow, freed when it
// is hidden, is never reached through that procedure's next link while its window waits for
// the queued messages that free it.
TEST_F(GlowWindows, AGlowHookedOverIsNeverCalledOnceFreed) {
  for (const bool hookedOver : {false, true}) {
    SCOPED_TRACE(hookedOver ? "hooked over" : "alone");
    qv_test::FreedMemoryWatch watch;
    auto* glow = Create<qv_test::Watched<TacGlowEffect>>(manager);
    glow->GlowImageIndex = manager->Tables().GetOwnMaskIndex("BTN", "GLOW0");
    glow->Margin = 3;
    const int k = ShowGlowEffect(glow, RECT{100, 100, 200, 130}, RECT{0, 0, 100, 30}, nullptr);
    ASSERT_GE(k, 0);
    TForm* window = glow->Window;
    HWND w = window->Handle();
    qv_test::ProcInFront other;
    if (hookedOver) other.PutInFront(window);
    HideGlowWindowByHandle(k);
    ASSERT_TRUE(IsWindow(w)) << "freed after the queued messages";
    EXPECT_NE(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(100, 100)), HTTRANSPARENT) << "the glow let go";
    EXPECT_EQ(other.Seen > 0, hookedOver);
    ExpectGone(w);
    EXPECT_EQ(qv_test::FreedMemoryWatch::Touches(), 0) << "the freed glow was called";
  }
}

TEST_F(GlowWindows, AppearsAroundAHoveredProbeAndGoesOnLeaveAndSkinRemoval) {
  form->SetBounds(200, 150, 300, 200);
  form->Show();
  auto* c = Add<TSkinProbe>(form, 40, 50, 100, 30);
  c->Data->SetSkinSection("BTN");
  c->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_GE(c->Data->GlowIndex, 0);
  HWND w = GlowWindowHandle(c->Data->GlowIndex);
  ASSERT_TRUE(IsWindowVisible(w));
  RECT cr{};
  GetWindowRect(c->Handle(), &cr);
  const RECT wr = WindowRect(w);
  EXPECT_EQ(wr.left, cr.left - 7);
  EXPECT_EQ(wr.top, cr.top - 7);
  EXPECT_EQ(wr.right - wr.left, 114);
  EXPECT_EQ(wr.bottom - wr.top, 44);
  c->Perform(CM_MOUSELEAVE, 0, 0);
  ExpectGone(w);
  EXPECT_EQ(ShownGlowCount(), 0);

  c->Perform(CM_MOUSEENTER, 0, 0);
  w = GlowWindowHandle(c->Data->GlowIndex);
  ASSERT_TRUE(IsWindow(w));
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  ExpectGone(w);
  EXPECT_EQ(c->Data->GlowIndex, -1);
  form->Hide();
}

TEST_F(GlowWindows, APartlyHiddenWindowlessControlGlowsOnlyAroundItsVisiblePart) {
  form->SetBounds(200, 150, 300, 200);
  form->Show();
  auto* c = Add<TSkinGraphicProbe>(form, -20, 50, 100, 30);  // its left 20 pixels hidden
  c->Data->SetSkinSection("BTN");
  c->Perform(CM_MOUSEENTER, 0, 0);
  c->Data->UpdateGlow(false, nullptr);  // a windowless control asks for its glow itself
  HWND w = GlowWindowHandle(c->Data->GlowIndex);
  ASSERT_TRUE(w);
  const POINT tl = c->ClientToScreen(POINT{0, 0});
  const RECT wr = WindowRect(w);
  EXPECT_EQ(wr.left, tl.x + 20);
  EXPECT_EQ(wr.top, tl.y - 7);
  EXPECT_EQ(wr.right - wr.left, 87);
  EXPECT_EQ(wr.bottom - wr.top, 44);
  c->Perform(CM_MOUSELEAVE, 0, 0);
  c->Data->UpdateGlow(false, nullptr);
  EXPECT_EQ(ShownGlowCount(), 0);
  form->Hide();
}

TEST_F(GlowWindows, NoGlowWithoutTheSectionKeyOrWhenSwitchedOff) {
  struct Case {
    const char* Name;
    int32_t Glow;       // the section's GLOW key
    bool Stored;        // the manager's AllowGlowing
    bool SwitchedOff;   // the process-wide switch
    bool Glows;
  } cases[] = {
      {"glowing section, glowing on", 1, true, false, true},  // the witness
      {"section without the key", 0, true, false, false},
      {"AllowGlowing off", 1, false, false, false},
      {"switched off for the process", 1, true, true, false},
  };
  form->SetBounds(200, 150, 300, 200);
  form->Show();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TsGeneralData s = MakeSection("BTN", clBlue);
    s.Glow = k.Glow;
    s.GlowMargin = 3;
    InstallSkin(manager, {s}, {GlowImage()});
    manager->Effects()->SetAllowGlowing(k.Stored);
    GlowingSwitchedOff = k.SwitchedOff;
    auto* c = Add<TSkinProbe>(form, 40, 50, 100, 30);
    c->Data->SetSkinSection("BTN");
    c->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(c->Data->GlowIndex >= 0, k.Glows);
    EXPECT_EQ(ShownGlowCount(), k.Glows ? 1 : 0);
    c->Perform(CM_MOUSELEAVE, 0, 0);
    GlowingSwitchedOff = false;
    manager->Effects()->SetAllowGlowing(true);
    HideEveryGlowWindow();
    Free(c);
  }
  form->Hide();
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

using SizeMessages = GlowWindows;

// A new size: a skinned owner's cache goes dirty and its glow goes; when its section has a
// gradient (which stretches with the size), the children that keep their place against the
// left and top edges are told that their background changed; children anchored right or
// bottom move with the edge and get their own messages. An unskinned owner does nothing.
TEST_F(SizeMessages, NewSizeDirtiesTheCacheTellsTheStillChildrenAndHidesTheGlow) {
  TsGeneralData plain = MakeSection("BTN", clBlue);
  plain.Glow = 1;
  plain.GlowMargin = 3;
  TsGeneralData grad = plain;
  grad.SectionName = "GRAD";
  grad.GradientPercent = 50;
  TsMaskData gradGlow = GlowImage();
  gradGlow.SectionName = "GRAD";
  InstallSkin(manager, {plain, grad}, {GlowImage(), gradGlow});
  form->SetBounds(200, 150, 300, 200);
  form->Show();
  struct TCase {
    const char* Section;
    bool Skinned;
    bool ChildrenTold;
  };
  const TCase cases[] = {{"GRAD", true, true}, {"BTN", true, false}, {"NOSUCHSECTION", false, false}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Section);
    auto* owner = Add<TSkinProbe>(form, 40, 50, 120, 60);
    owner->Data->SetSkinSection(k.Section);
    ASSERT_EQ(owner->Data->Skinned(), k.Skinned);
    auto* still = Add<TSkinProbe>(owner, 2, 2, 10, 10);
    auto* right = Add<TSkinProbe>(owner, 20, 2, 10, 10);
    right->SetAnchors(1 | 4);  // left and right
    auto* bottom = Add<TSkinProbe>(owner, 40, 2, 10, 10);
    bottom->SetAnchors(2 | 8);  // top and bottom
    HWND glow = nullptr;
    if (k.Skinned) {
      owner->Perform(CM_MOUSEENTER, 0, 0);
      ASSERT_GE(owner->Data->GlowIndex, 0);
      glow = GlowWindowHandle(owner->Data->GlowIndex);
      ASSERT_TRUE(IsWindow(glow));
    }
    owner->Data->BgDirty = false;
    for (TSkinProbe* c : {still, right, bottom}) c->Commands.clear();
    owner->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(130, 70));
    EXPECT_EQ(owner->Data->BgDirty, k.Skinned);
    auto told = [](TSkinProbe* c) { return std::count(c->Commands.begin(), c->Commands.end(), AC_BGCHANGED); };
    EXPECT_EQ(told(still), k.ChildrenTold ? 1 : 0);
    EXPECT_EQ(told(right), 0) << "anchored right";
    EXPECT_EQ(told(bottom), 0) << "anchored bottom";
    if (glow) {
      ExpectGone(glow);
      EXPECT_EQ(owner->Data->GlowIndex, -1);
    }
    Free(owner);
  }
  form->Hide();
}

}  // namespace
}  // namespace qv::skin
