// The track bar adapter on real track bars of the system, under the project's skin with a
// small "TRACKBAR" section added: channel, evenly spread ticks (images or bevels), the thumb
// image unscaled, scaled or flipped, the pressed state, the disabled look, and a skin
// without the section. The tick spreading itself is checked on its own, edge counts
// included.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cmath>
#include <cstdlib>

#include "gdi/pictures/bitmap32_gdi.h"
#include "skin_core/paint_fixtures.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/bars/track_wnd.h"

namespace qv::skin::test {
namespace {

constexpr uint32_t kChannel = 0xFF3050C8;  // pixel order $AARRGGBB
constexpr uint32_t kTick = 0xFF000080;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
COLORREF Rgb(uint32_t Pixel) { return RGB((Pixel >> 16) & 0xFF, (Pixel >> 8) & 0xFF, Pixel & 0xFF); }

TEST(TrackTicksTest, TicksAreSpreadEvenlyUnderTheThumbsMiddle) {
  struct Case {
    int32_t Start, Length, Thumb, Count;
    std::vector<int32_t> Expected;
    double Step;
  };
  const Case cases[] = {
      {10, 100, 10, 0, {}, 0},
      {10, 100, 10, 1, {15}, 0},                        // one tick: no division by zero
      {10, 100, 10, 2, {15, 105}, 90},
      {0, 50, 10, 5, {5, 15, 25, 35, 45}, 10},
      {0, 13, 0, 3, {0, 6, 13}, 6.5},                   // 6.5 rounds to the even 6
      {0, 15, 0, 3, {0, 8, 15}, 7.5},                   // 7.5 rounds to the even 8
      {0, 10, 4, 2000000, {2, 3, 4, 5, 6, 7, 8}, 6.0 / 1999999},  // more ticks than pixels
      {0, 10, 10, 50, {5}, 0},                          // nothing between first and last
  };
  for (const Case& c : cases) {
    double step = -1;
    EXPECT_EQ(TrackTickPositions(c.Start, c.Length, c.Thumb, c.Count, step), c.Expected) << c.Count;
    EXPECT_DOUBLE_EQ(step, c.Step) << c.Count;
  }
}

TEST(TrackChannelTest, AVerticalBarsChannelIsStoodUpright) {
  struct Case {
    RECT Reported;
    bool Vertical;
    RECT Expected;
  };
  const Case cases[] = {
      // The system reports a vertical bar's channel as if the bar lay horizontally.
      {{8, 9, 232, 13}, true, {9, 8, 13, 232}},
      // A channel reported upright already (as Wine's control does) is taken as it is.
      {{9, 8, 13, 232}, true, {9, 8, 13, 232}},
      // A horizontal bar's channel is never turned.
      {{8, 9, 232, 13}, false, {8, 9, 232, 13}},
      {{9, 8, 13, 232}, false, {9, 8, 13, 232}},
  };
  for (const Case& c : cases) {
    RECT r = c.Reported;
    UprightTrackChannel(r, c.Vertical);
    EXPECT_TRUE(EqualRect(&r, &c.Expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(TrackTicksTest, TheChannelIsNarrowedToTheImageCentred) {
  struct Case {
    int32_t Start, End, C, NewStart, NewEnd;
  };
  for (const Case c : {Case{10, 20, 4, 13, 16}, Case{10, 21, 4, 14, 17}, Case{0, 4, 4, 0, 3}, Case{5, 7, 6, 4, 9}}) {
    int32_t s = c.Start, e = c.End;
    NarrowTrackChannel(s, e, c.C);
    EXPECT_EQ(s, c.NewStart) << c.Start << ".." << c.End;
    EXPECT_EQ(e, c.NewEnd) << c.Start << ".." << c.End;
  }
}

class TrackWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    ShowWindow(top, SW_SHOWNOACTIVATE);
    background = ColorToRGB(manager->GetGlobalColor());
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(adapter->CtrlHandle, true, false, a);
    }
    AdapterTest::TearDown();
  }
  static TsMaskData Named(TsMaskData m, const char* Property) {
    m.SectionName = "TRACKBAR";
    m.PropertyName = Property;
    return m;
  }
  // The section, its channel and horizontal tick images, and a thumb of W x H in two
  // states (red, green), or the picture given (one state). A second call only changes the
  // thumb.
  void AddTrackSection(int ThumbW, int ThumbH, TacSkinImagePtr Thumb = nullptr) {
    TacSkinTables& t = manager->Tables();
    int16_t states = 1;
    if (!Thumb) {
      std::vector<uint32_t> px(size_t(2 * ThumbW) * ThumbH);
      for (int y = 0; y < ThumbH; ++y)
        for (int x = 0; x < 2 * ThumbW; ++x) px[size_t(y) * 2 * ThumbW + x] = x < ThumbW ? kRed : kGreen;
      Thumb = Image(2 * ThumbW, ThumbH, px);
      states = 2;
    }
    const TsMaskData thumb = Named(OwnImage(Thumb, states, 0, 0, 0, 0, 0, 0), "SLIDERMASK");
    const int section = t.GetSkinIndex("TRACKBAR");
    if (section >= 0) {
      t.EditMask(t.GetMaskIndex(section, "TRACKBAR", "SLIDERMASK"), [&](TsMaskData& m) { m = thumb; });
      return;
    }
    AddSection(t, Section("TRACKBAR", static_cast<TColor>(background), 100, 2));
    AddMask(t, Named(OwnImage(Image(6, 4, std::vector<uint32_t>(24, kChannel)), 1, 0, 2, 1, 2, 1, 4),
                     "SLIDERCHANNEL"));
    AddMask(t, Named(OwnImage(Image(1, 4, std::vector<uint32_t>(4, kTick)), 1, 0, 0, 0, 0, 0, 0), "TICKHORZ"));
    AddMask(t, thumb);
  }
  HWND Track(DWORD Style, int W, int H, int ThumbLength) {
    HWND b = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | Style, 20, 20, W, H, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    SendMessageA(b, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendMessageA(b, TBM_SETTICFREQ, 1, 0);
    if (ThumbLength) SendMessageA(b, TBM_SETTHUMBLENGTH, ThumbLength, 0);
    SendMessageA(b, TBM_SETPOS, TRUE, 7);
    return b;
  }
  void Paint(HWND b) { RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
  RECT ThumbRect(HWND b) {
    RECT r{};
    SendMessageA(b, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  COLORREF At(int X, int Y) {
    return GetPixel(adapter->SkinData->CacheBmp->Canvas()->Handle(), X, Y) & 0xFFFFFF;
  }
  int CountIn(const RECT& R, COLORREF C) {
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) n += At(x, y) == C;
    return n;
  }

  COLORREF background = 0;
  TacTrackWnd* adapter = nullptr;
};

TEST_F(TrackWndTest, AHorizontalBarShowsChannelTicksAndThumb) {
  AddTrackSection(11, 15);
  HWND b = Track(TBS_AUTOTICKS | TBS_FIXEDLENGTH, 240, 44, 23);
  adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
  ASSERT_FALSE(adapter->Released);
  EXPECT_FALSE(adapter->Vertical());
  EXPECT_EQ(adapter->TickLength, 4);
  Paint(b);
  EXPECT_EQ(adapter->TrackSection, manager->GetSkinIndex("TRACKBAR"));
  const RECT th = ThumbRect(b);
  EXPECT_TRUE(EqualRect(&adapter->PaintedThumb, &th));
  const RECT ch = adapter->PaintedChannel;
  const int thumbLen = th.right - th.left;
  const int chLen = ch.right - ch.left;
  ASSERT_GT(chLen, 100);

  // Channel: the image's rows, centred across the bar.
  EXPECT_EQ(ch.bottom - ch.top, 3);
  EXPECT_EQ(At(ch.left + 3, ch.top + 1), Rgb(kChannel));
  EXPECT_NE(At(ch.left + 3, ch.top - 2), Rgb(kChannel));

  // Ticks: as many as the control has, the first under the thumb's middle at the start.
  const int n = static_cast<int>(SendMessageA(b, TBM_GETNUMTICS, 0, 0));
  ASSERT_EQ(n, 11);
  ASSERT_EQ(adapter->PaintedTicks.size(), 11u);
  EXPECT_DOUBLE_EQ(adapter->TickStep, double(chLen - thumbLen) / 10);
  EXPECT_EQ(adapter->PaintedTicks.front(), ch.left + thumbLen / 2);
  EXPECT_EQ(adapter->PaintedTicks.back(), ch.left + thumbLen / 2 + chLen - thumbLen);
  // Below the channel only; drawn with their left edge one image width left of the place.
  const int d = ((th.bottom - th.top) - (ch.bottom - ch.top)) / 2 + 2;
  for (int i : {0, 3, 10}) {
    const int x = adapter->PaintedTicks[static_cast<size_t>(i)] - 1;
    EXPECT_EQ(At(x, ch.bottom + d + 1), Rgb(kTick)) << i;
    EXPECT_NE(At(x, ch.top - d - 2), Rgb(kTick)) << i;
  }

  // The thumb is 23 high: the image unscaled in its own 11 x 15, centred.
  EXPECT_EQ(th.bottom - th.top, 23);
  EXPECT_EQ(CountIn(th, Rgb(kRed)), 11 * 15);
  const int x0 = th.left + (thumbLen - 11) / 2, y0 = th.top + (23 - 15) / 2;
  EXPECT_EQ(At(x0, y0), Rgb(kRed));
  EXPECT_EQ(At(x0 + 10, y0 + 14), Rgb(kRed));

  // What is on the screen is the cache.
  HDC dc = GetDC(b);
  EXPECT_EQ(GetPixel(dc, x0 + 5, y0 + 5) & 0xFFFFFF, Rgb(kRed));
  EXPECT_EQ(GetPixel(dc, 2, 2) & 0xFFFFFF, background);
  ReleaseDC(b, dc);
}

TEST_F(TrackWndTest, AThumbOfAnotherThicknessGetsTheImageScaledToIt) {
  AddTrackSection(11, 15);
  HWND b = Track(TBS_AUTOTICKS | TBS_FIXEDLENGTH, 240, 50, 30);
  adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
  Paint(b);
  const RECT th = ThumbRect(b);
  ASSERT_NE(th.bottom - th.top, 23);
  ASSERT_NE(th.bottom - th.top, 15);
  // Resampling a plain red picture up keeps it red (within the filter's rounding) over the
  // whole thumb.
  int red = 0;
  for (int y = th.top; y < th.bottom; ++y)
    for (int x = th.left; x < th.right; ++x) {
      const COLORREF c = At(x, y);
      red += GetRValue(c) >= 245 && GetGValue(c) <= 10 && GetBValue(c) <= 10;
    }
  EXPECT_EQ(red, (th.right - th.left) * (th.bottom - th.top));
}

TEST_F(TrackWndTest, TopTicksTurnTheThumbImageUpsideDown) {
  struct Case {
    DWORD Style;
    bool Flipped;
  };
  for (const Case c : {Case{TBS_BOTTOM, false}, Case{TBS_TOP, true}}) {
    HWND b = Track(TBS_AUTOTICKS | TBS_FIXEDLENGTH | c.Style, 240, 44, 23);
    const RECT th = ThumbRect(b);
    const int w = th.right - th.left, h = th.bottom - th.top;
    ASSERT_GE(w, 4);
    // Red in the upper half, blue in the lower: the thumb's own size.
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = y < h / 2 ? kRed : kBlue;
    AddTrackSection(w, h, Image(w, h, px));
    adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
    Paint(b);
    const COLORREF upper = At(th.left + w / 2, th.top + 2), lower = At(th.left + w / 2, th.bottom - 3);
    EXPECT_EQ(upper, Rgb(c.Flipped ? kBlue : kRed)) << c.Style;
    EXPECT_EQ(lower, Rgb(c.Flipped ? kRed : kBlue)) << c.Style;
    TacMainWnd* a = adapter;
    adapter = nullptr;
    UnsubclassWnd(b, true, false, a);
    DestroyWindow(b);
  }
}

TEST_F(TrackWndTest, APressedBarShowsTheThumbsSecondStateAndStillMoves) {
  AddTrackSection(11, 15);
  HWND b = Track(TBS_AUTOTICKS | TBS_FIXEDLENGTH, 240, 44, 23);
  adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
  Paint(b);
  const RECT th = ThumbRect(b);
  const int cx = (th.left + th.right) / 2, cy = (th.top + th.bottom) / 2;
  EXPECT_EQ(At(cx, cy), Rgb(kRed));
  SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
  EXPECT_TRUE(adapter->MouseDown);
  Paint(b);
  EXPECT_EQ(At(cx, cy), Rgb(kGreen));
  SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(cx, cy));
  EXPECT_FALSE(adapter->MouseDown);
  Paint(b);
  EXPECT_EQ(At(cx, cy), Rgb(kRed));

  // A click beside the thumb still pages the control.
  const LRESULT before = SendMessageA(b, TBM_GETPOS, 0, 0);
  SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(adapter->PaintedChannel.left + 2, cy));
  SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(adapter->PaintedChannel.left + 2, cy));
  EXPECT_LT(SendMessageA(b, TBM_GETPOS, 0, 0), before);
}

TEST_F(TrackWndTest, AVerticalBarStandsUprightWithBevelTicksWithoutTickImage) {
  AddTrackSection(11, 15);
  HWND b = Track(TBS_VERT | TBS_AUTOTICKS, 44, 240, 0);
  adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
  EXPECT_TRUE(adapter->Vertical());
  Paint(b);
  const RECT ch = adapter->PaintedChannel, th = ThumbRect(b);
  EXPECT_GT(ch.bottom - ch.top, 100) << "the channel lies across the bar";
  EXPECT_EQ(ch.right - ch.left, 5);  // the image's frame width 6, one short
  ASSERT_EQ(adapter->PaintedTicks.size(), 11u);
  const int thumbLen = th.bottom - th.top;
  EXPECT_EQ(adapter->PaintedTicks.front(), ch.top + thumbLen / 2);
  // Right side: a bevel of TickLength x 2 whose top-left line is the shadow colour.
  const int d = ((th.right - th.left) - (ch.right - ch.left)) / 2 + 2;
  const int y = adapter->PaintedTicks.front();
  EXPECT_EQ(At(ch.right + d, y), GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF);
  EXPECT_EQ(At(ch.right + d + adapter->TickLength - 1, y + 1), RGB(255, 255, 255));
  EXPECT_EQ(CountIn(RECT{0, 0, ch.left, 240}, GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF), 0) << "a tick on the left";
}

TEST_F(TrackWndTest, ADisabledBarIsBlendedTowardItsBackground) {
  AddTrackSection(11, 15);
  HWND b = Track(TBS_AUTOTICKS | TBS_FIXEDLENGTH, 240, 44, 23);
  EnableWindow(b, FALSE);
  adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
  Paint(b);
  const RECT th = ThumbRect(b);
  const COLORREF c = At((th.left + th.right) / 2, (th.top + th.bottom) / 2);
  auto close = [](int a, double e) { return std::abs(a - e) <= 1.0; };
  // 40 % of the control is kept, as with the disabled buttons and tool buttons.
  EXPECT_TRUE(close(GetRValue(c), 0.4 * 255 + 0.6 * GetRValue(background))) << std::hex << c;
  EXPECT_TRUE(close(GetGValue(c), 0.6 * GetGValue(background))) << std::hex << c;
  EXPECT_TRUE(close(GetBValue(c), 0.6 * GetBValue(background))) << std::hex << c;
}

TEST_F(TrackWndTest, WithoutTheSkinsSectionOnlyTheBackgroundIsDrawn) {
  HWND b = Track(TBS_AUTOTICKS, 240, 44, 0);
  EnableWindow(b, FALSE);
  adapter = Create<TacTrackWnd>(b, nullptr, manager, "TRACKBAR", true);
  Paint(b);
  EXPECT_EQ(adapter->TrackSection, -1);
  EXPECT_TRUE(adapter->PaintedTicks.empty());
  ASSERT_TRUE(adapter->SkinData->CacheBmp);
  EXPECT_EQ(CountIn(RECT{0, 0, 240, 44}, background), 240 * 44);
}

}  // namespace
}  // namespace qv::skin::test
