// Drawing and measuring 3D captions on real GDI bitmaps. Fonts under Wine differ from
// Windows, so the expectations come from the plain text drawn with the same font: each
// layer of a style is that text moved by the layer's offset in the layer's colour. Only
// pixels that every layer covers fully or not at all are compared (smoothed glyph edges
// are left out).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gui/dcr_text3d.h"

namespace qv::decor {
namespace {

constexpr int kW = 160, kH = 48;
constexpr COLORREF kBack = 0x404040;

std::unique_ptr<TBitmap> Canvas(COLORREF back = kBack) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(kW, kH);
  b->Canvas()->Brush()->SetColor(static_cast<TColor>(back));
  b->Canvas()->FillRect(RECT{0, 0, kW, kH});
  return b;
}

void UseFont(TCanvas* c, int height, const char* name = "MS Sans Serif") {
  c->Font()->SetName(name);
  c->Font()->SetHeight(height);
}

// Coverage of the plain text (0 none, 255 full) drawn white on black at (x, y).
struct Coverage {
  std::vector<uint8_t> v;
  int At(int x, int y) const { return x < 0 || y < 0 || x >= kW || y >= kH ? 0 : v[y * kW + x]; }
};
Coverage PlainText(const std::string& text, int height, RECT rect, UINT flags, const char* font = "MS Sans Serif") {
  auto b = Canvas(0);
  UseFont(b->Canvas(), height, font);
  b->Canvas()->Font()->SetColor(clWhite);
  b->Canvas()->Brush()->SetStyle(bsClear);
  Draw3DText(b->Canvas(), text, nullptr, nullptr, dtsEnabled, flags, rect);
  Coverage c;
  c.v.resize(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) c.v[y * kW + x] = GetRValue(b->Canvas()->Pixel(x, y));
  return c;
}

struct Layer {
  int dx, dy;
  COLORREF color;
  int right = 1 << 30;  // DrawText clips each layer to its (moved) rectangle
};

// Compares the drawn picture with the layers composed over the background; returns the
// number of compared pixels of each layer colour that were found as expected, or fails.
void ExpectLayers(TBitmap* drawn, const Coverage& text, const std::vector<Layer>& layers, const std::string& what,
                  int* solidFace = nullptr) {
  int mismatches = 0, facePixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      COLORREF want = kBack;
      bool partial = false;
      for (const Layer& l : layers) {
        int c = x < l.right ? text.At(x - l.dx, y - l.dy) : 0;
        if (c != 0 && c != 255) partial = true;
        if (c == 255) want = l.color;
      }
      if (partial) continue;
      COLORREF got = drawn->Canvas()->Pixel(x, y);
      if (got != want && ++mismatches <= 5)
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << want;
      if (want == layers.back().color && got == want) ++facePixels;
    }
  EXPECT_EQ(mismatches, 0) << what;
  EXPECT_GT(facePixels, 10) << what << ": the face was not drawn";
  if (solidFace) *solidFace = facePixels;
}

TEST(Draw3DText, SunkenInfoLabelPixels) {
  // The Info box's labels: silver face, black light copy one pixel to the lower right.
  // The rectangle ends inside the text, so that the narrowing by the depth shows: the light
  // copy reaches the rectangle's right edge, the face stops one pixel before it.
  const UINT flags = DT_SINGLELINE | DT_EXPANDTABS | DT_WORDBREAK;
  Coverage text = PlainText("Quorvel Admin", -16, RECT{2, 3, kW, 35}, flags);
  int textRight = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (text.At(x, y)) textRight = std::max(textRight, x + 1);
  ASSERT_GT(textRight, 40);
  const RECT rect{2, 3, textRight - 6, 35};
  TDCR3DCaption caption;
  caption.SetStyle(tdSunken);
  caption.SetLightColor(clBlack);
  caption.SetShadowColor(clNone);
  auto b = Canvas();
  UseFont(b->Canvas(), -16);
  b->Canvas()->Font()->SetColor(clSilver);
  Draw3DText(b->Canvas(), "Quorvel Admin", &caption, nullptr, dtsEnabled, flags, rect);
  ExpectLayers(b.get(), text, {{1, 1, 0x000000, rect.right}, {0, 0, 0xC0C0C0, rect.right - 1}}, "sunken");
  // Both colours are really there: black only where the silver does not cover it.
  int black = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (b->Canvas()->Pixel(x, y) == 0 && text.At(x - 1, y - 1) == 255) ++black;
  EXPECT_GT(black, 5);
}

TEST(Draw3DText, EveryLayeredStyle) {
  const RECT rect{10, 8, 150, 46};
  const UINT flags = DT_SINGLELINE;
  Coverage text = PlainText("Hello", -24, rect, flags);
  const COLORREF face = 0x00FFFF, light = 0xFFFFFF, shadow = 0x0000FF, brush = 0xFF00FF;
  struct Case {
    TDCRThreeDStyle style;
    TDCRThreeDOrientation orientation;
    std::vector<Layer> layers;
  } cases[] = {
      {tdNone, toTopLeft, {{0, 0, face}}},
      {tdSunken, toTopLeft, {{2, 2, light}, {0, 0, face}}},
      {tdRaised, toTopLeft, {{0, 0, light}, {2, 2, face}}},
      {tdSunkenShadow, toTopLeft, {{0, 0, shadow}, {5, 5, light}, {3, 3, face}}},
      {tdRaisedShadow, toTopLeft, {{5, 5, shadow}, {0, 0, light}, {2, 2, face}}},
      {tdPColorSunken, toTopLeft, {{0, 0, shadow}, {5, 5, light}, {3, 3, brush}}},
      {tdPColorRaised, toTopLeft, {{5, 5, shadow}, {0, 0, light}, {2, 2, brush}}},
      {tdShadow, toTopLeft, {{3, 3, shadow}, {0, 0, face}}},
      {tdExtrude, toTopLeft, {{1, 1, shadow}, {2, 2, shadow}, {3, 3, shadow}, {3, 3, face}}},
      {tdExtrude, toBottomRight, {{3, 3, shadow}, {2, 2, shadow}, {1, 1, shadow}, {1, 1, face}}},
      {tdExtrudeEnh, toTopLeft,
       {{1, 1, BlendColorStep(shadow, light, 2, 3)}, {2, 2, BlendColorStep(shadow, light, 1, 3)},
        {3, 3, shadow}, {3, 3, face}}},
  };
  for (const Case& c : cases) {
    TDCR3DCaption caption;
    caption.SetStyle(c.style);
    caption.SetOrientation(c.orientation);
    caption.SetLightDepth(2);
    caption.SetShadowDepth(3);
    caption.SetLightColor(static_cast<TColor>(light));
    caption.SetShadowColor(static_cast<TColor>(shadow));
    auto b = Canvas();
    UseFont(b->Canvas(), -24);
    b->Canvas()->Font()->SetColor(static_cast<TColor>(face));
    b->Canvas()->Brush()->SetColor(static_cast<TColor>(brush));
    Draw3DText(b->Canvas(), "Hello", &caption, nullptr, dtsEnabled, flags, rect);
    ExpectLayers(b.get(), text, c.layers, caption.DisplayText() + " " + std::to_string(c.orientation));
  }
}

// Records every colour the canvas font takes, passing the change on to the canvas.
class FontColourLog : public TObject {
 public:
  explicit FontColourLog(TFont* f) : font(f), saved(f->OnChange) { f->OnChange = TNotifyEvent(this, &FontColourLog::Hit); }
  ~FontColourLog() override { font->OnChange = saved; }
  void Hit(TObject* s) {
    colours.push_back(static_cast<COLORREF>(font->Color()));
    saved(s);
  }
  TFont* font;
  TNotifyEvent saved;
  std::vector<COLORREF> colours;
};

TEST(Draw3DText, TheCanvasFontTakesEachStepsColour) {
  // Each step sets the canvas font's colour before it draws (a handler of the canvas sees
  // the colours in drawing order), and the face's colour stays on the canvas at the end.
  const COLORREF face = 0x00FFFF, light = 0xFFFFFF, shadow = 0x0000FF;
  struct Case {
    TDCRThreeDStyle style;
    std::vector<COLORREF> colours;
  } cases[] = {
      {tdSunken, {light, face}},
      {tdRaisedShadow, {shadow, light, face}},
      {tdExtrudeEnh,
       {BlendColorStep(shadow, light, 2, 3), BlendColorStep(shadow, light, 1, 3), shadow, face}},
  };
  for (const Case& c : cases) {
    TDCR3DCaption caption;
    caption.SetStyle(c.style);
    caption.SetLightDepth(2);
    caption.SetShadowDepth(3);
    caption.SetLightColor(static_cast<TColor>(light));
    caption.SetShadowColor(static_cast<TColor>(shadow));
    auto b = Canvas();
    UseFont(b->Canvas(), -24);
    b->Canvas()->Font()->SetColor(static_cast<TColor>(face));
    {
      FontColourLog log(b->Canvas()->Font());
      Draw3DText(b->Canvas(), "Hello", &caption, nullptr, dtsEnabled, DT_SINGLELINE, RECT{10, 8, 150, 46});
      EXPECT_EQ(log.colours, c.colours) << caption.DisplayText();
    }
    EXPECT_EQ(static_cast<COLORREF>(b->Canvas()->Font()->Color()), face) << caption.DisplayText();
  }
}

TEST(Draw3DText, DisabledLooks) {
  const RECT rect{4, 4, 110, 36};
  Coverage text = PlainText("Off", -24, rect, DT_SINGLELINE);
  const COLORREF gray = GetSysColor(COLOR_GRAYTEXT), light = 0xFFFFFF, face = 0x00FFFF;
  struct Case {
    TDCRDisabledStyle ds;
    uint16_t state;
    std::vector<Layer> layers;
  } cases[] = {
      {ds3d, dtsDisabled, {{1, 1, light}, {0, 0, gray}}},              // sunken whatever the style
      {dsNone, dtsDisabled, {{3, 3, 0x0000FF}, {0, 0, face}}},         // exactly like an enabled one
      {dsStandard, dtsDisabled, {{3, 3, 0x0000FF}, {0, 0, gray}}},     // keeps its style, in grey
      {dsAuto, dtsDisabled, {{3, 3, 0x0000FF}, {0, 0, gray}}},
      {dsAuto, dtsDisabled | dtsAutoSunken, {{1, 1, light}, {0, 0, gray}}},
  };
  for (const Case& c : cases) {
    TDCR3DCaption caption;
    caption.SetStyle(tdShadow);
    caption.SetShadowDepth(3);
    caption.SetLightColor(static_cast<TColor>(light));
    caption.SetShadowColor(static_cast<TColor>(0x0000FF));
    caption.SetDisabledStyle(c.ds);
    auto b = Canvas();
    UseFont(b->Canvas(), -24);
    b->Canvas()->Font()->SetColor(static_cast<TColor>(face));
    Draw3DText(b->Canvas(), "Off", &caption, nullptr, c.state, DT_SINGLELINE, rect);
    ExpectLayers(b.get(), text, c.layers, "disabled style " + std::to_string(c.ds));
  }
}

TEST(Draw3DText, NothingForEmptyTextOrRectAndClipIsUndone) {
  TDCR3DCaption caption;
  caption.SetStyle(tdSunken);
  auto b = Canvas();
  UseFont(b->Canvas(), -13);
  b->Canvas()->Font()->SetColor(clWhite);
  Draw3DText(b->Canvas(), "", &caption, nullptr, dtsEnabled, DT_SINGLELINE, RECT{0, 0, kW, kH});
  Draw3DText(b->Canvas(), "X", &caption, nullptr, dtsEnabled, DT_SINGLELINE, RECT{5, 5, 5, 30});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(b->Canvas()->Pixel(x, y), kBack);
  // Clipped to a rectangle that holds nothing of the text; then the clip is gone again.
  RECT clip{100, 0, 120, 40};
  Draw3DText(b->Canvas(), "Wide", &caption, &clip, dtsEnabled | dtsClip, DT_SINGLELINE, RECT{0, 0, kW, kH});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(b->Canvas()->Pixel(x, y), kBack);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(b->Canvas()->Handle(), r), 0);  // no clip region left behind
  DeleteObject(r);
}

// The pixels in the face colour after an outlined "I" drawn with ShadowDepth Depth, large
// enough that its stem is much wider than any pen.
struct OutlinePicture {
  static constexpr int W = 120, H = 120;
  std::vector<bool> face;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && face[size_t(y * W + x)]; }
  // Runs of face pixels along row Y as [first, last] pairs.
  std::vector<std::pair<int, int>> Runs(int y) const {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < W; ++x)
      if (At(x, y) && !At(x - 1, y)) {
        int e = x;
        while (At(e + 1, y)) ++e;
        runs.push_back({x, e});
      }
    return runs;
  }
  int Top() const {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (At(x, y)) return y;
    return -1;
  }
  int Bottom() const {
    for (int y = H - 1; y >= 0; --y)
      for (int x = 0; x < W; ++x)
        if (At(x, y)) return y;
    return -1;
  }
};
OutlinePicture Outlined(int depth) {
  TDCR3DCaption caption;
  caption.SetStyle(tdOutline);
  caption.SetShadowDepth(depth);
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(OutlinePicture::W, OutlinePicture::H);
  b.Canvas()->Brush()->SetColor(static_cast<TColor>(kBack));
  b.Canvas()->FillRect(RECT{0, 0, OutlinePicture::W, OutlinePicture::H});
  UseFont(b.Canvas(), -100, "Tahoma");
  b.Canvas()->Font()->SetColor(clYellow);
  Draw3DText(b.Canvas(), "I", &caption, nullptr, dtsEnabled, DT_SINGLELINE, RECT{20, 5, 110, 115});
  OutlinePicture p;
  p.face.resize(size_t(OutlinePicture::W * OutlinePicture::H));
  for (int y = 0; y < OutlinePicture::H; ++y)
    for (int x = 0; x < OutlinePicture::W; ++x)
      p.face[size_t(y * OutlinePicture::W + x)] = b.Canvas()->Pixel(x, y) == 0x00FFFF;
  return p;
}

TEST(Draw3DText, OutlineStrokesInTheFaceColour) {
  // Depth 1: a one-pixel outline along the glyph's edges at (0, 0), the stem left unfilled.
  const OutlinePicture thin = Outlined(1);
  const int top = thin.Top(), bottom = thin.Bottom();
  ASSERT_GE(top, 0);
  ASSERT_GT(bottom - top, 40) << "the glyph is drawn large";
  const int mid = (top + bottom) / 2;
  const auto t = thin.Runs(mid);
  ASSERT_EQ(t.size(), 2u) << "the stem's left and right edges";
  EXPECT_EQ(t[0].second - t[0].first + 1, 1);
  EXPECT_EQ(t[1].second - t[1].first + 1, 1);
  ASSERT_GT(t[1].first - t[0].second, 4) << "the inside is not filled";
  // Depth 3: a three-pixel pen along the same edges moved by (1, 1): each edge three pixels
  // wide, starting where the thin one starts and ending two pixels further.
  const OutlinePicture wide = Outlined(3);
  const auto w = wide.Runs(mid);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].second - w[0].first + 1, 3);
  EXPECT_EQ(w[1].second - w[1].first + 1, 3);
  EXPECT_EQ(w[0].first, t[0].first);
  EXPECT_EQ(w[1].second, t[1].second + 2);
  EXPECT_EQ(wide.Top(), top);
  EXPECT_EQ(wide.Bottom(), bottom + 2);
  for (int x = w[0].second + 1; x < w[1].first; ++x) EXPECT_FALSE(wide.At(x, mid)) << "inside at " << x;
}

// The size DrawText reports for the text on the screen.
SIZE Extent(const std::string& text, int height, UINT flags = 0) {
  TFont font;
  font.SetHeight(height);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font.Handle());
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS | flags);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right, r.bottom};
}

TEST(Measure3DText, SizesPerStyleMarginAndSpecialTexts) {
  TFont font;
  font.SetHeight(-13);
  const SIZE by = Extent("by", -13);
  ASSERT_GT(by.cx, 0);
  struct { TDCRThreeDStyle style; int depth; } cases[] = {
      {tdNone, 0}, {tdSunken, 2}, {tdRaised, 2}, {tdSunkenShadow, 5}, {tdPColorRaised, 5},
      {tdShadow, 3}, {tdOutline, 3}, {tdExtrude, 3}, {tdExtrudeEnh, 3},
  };
  for (auto c : cases) {
    TDCR3DCaption caption;
    caption.SetStyle(c.style);
    caption.SetLightDepth(2);
    caption.SetShadowDepth(3);
    RECT r{0, 0, 200, 100};
    Measure3DText("by", &caption, r, &font, false, true, 0, 0);
    EXPECT_EQ(r.right, by.cx + c.depth + 2) << c.style;
    EXPECT_EQ(r.bottom, by.cy + c.depth + 2) << c.style;
  }
  // Margin 2 adds 2 x 3; no caption adds no depth.
  RECT r{0, 0, 200, 100};
  Measure3DText("by", nullptr, r, &font, false, true, 2, 0);
  EXPECT_EQ(r.right, by.cx + 6);
  // "&" alone and the empty text are measured as one blank; without ShowAccelChar "&" is text.
  const SIZE blank = Extent(" ", -13);
  const SIZE amp = Extent("&", -13, DT_NOPREFIX);
  for (const char* t : {"&", ""}) {
    RECT m{0, 0, 200, 100};
    Measure3DText(t, nullptr, m, &font, false, true, 0, 0);
    EXPECT_EQ(m.right, blank.cx + 2) << "'" << t << "'";
  }
  RECT m{0, 0, 200, 100};
  Measure3DText("&", nullptr, m, &font, false, false, 0, 0);
  EXPECT_EQ(m.right, amp.cx + 2);
}

TEST(Measure3DText, MultiLineWrapsAtTheWidth) {
  TFont font;
  font.SetHeight(-13);
  const SIZE one = Extent("Wort", -13);
  RECT r{0, 0, one.cx + 4, 100};
  Measure3DText("Wort Wort Wort", nullptr, r, &font, true, true, 0, 0);
  EXPECT_EQ(r.bottom, 3 * one.cy + 2);
  RECT single{0, 0, one.cx + 4, 100};
  Measure3DText("Wort Wort Wort", nullptr, single, &font, false, true, 0, 0);
  EXPECT_EQ(single.bottom, one.cy + 2);
}

TEST(Measure3DText, RotatedCaptionGetsItsOrigin) {
  TFont font;
  font.SetHeight(-13);
  font.SetName("Tahoma");
  TDCRFxCaption fx;
  fx.SetAngle(90);
  fx.SetStyle(tdNone);
  RECT r{0, 0, 0, 0};
  Measure3DText("Turn", &fx, r, &font, false, true, 0, 0);
  // A quarter turn swaps width and height; the origin is at the bottom-left of the box.
  TCanvas probe;
  HDC dc = GetDC(nullptr);
  probe.SetHandle(dc);
  probe.Font()->Assign(&font);
  SIZE ext = probe.TextExtent("Turn");
  probe.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(r.right, (ext.cy / 2) * 2 + 2);
  EXPECT_EQ(r.bottom, (ext.cx / 2) * 2 + 2);
  EXPECT_EQ(fx.PosX(), 0);
  EXPECT_EQ(fx.PosY(), (ext.cx / 2) * 2);
  // A plain measurement resets a non-rotated effect's origin, without a notification.
  TDCRFxCaption flat;
  flat.SetOrigin(7, 8);
  int notified = 0;
  struct Counter : TObject {
    int* n;
    void Changed(TObject*) { ++*n; }
  } counter;
  counter.n = &notified;
  flat.OnChange = TNotifyEvent(&counter, &Counter::Changed);
  RECT f{0, 0, 0, 0};
  Measure3DText("Turn", &flat, f, &font, false, true, 0, 0);
  EXPECT_EQ(flat.PosX(), 0);
  EXPECT_EQ(flat.PosY(), 0);
  EXPECT_EQ(notified, 0);
}

// A quarter-turned sunken caption draws upright-standing text in its box: taller than wide,
// inside the measured rectangle, with the face and the light copy both on the screen.
TEST(Draw3DText, ARotatedCaptionStandsUpInItsBox) {
  TFont font;
  font.SetHeight(-16);
  font.SetName("Tahoma");
  TDCRFxCaption fx;
  fx.SetAngle(90);
  fx.SetStyle(tdSunken);
  fx.SetLightColor(clBlack);
  fx.SetShadowColor(clNone);
  RECT r{0, 0, 0, 0};
  Measure3DText("Turn", &fx, r, &font, false, true, 0, 0);
  ASSERT_GT(r.bottom, r.right);
  const int n = 100;
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(n, n);
  b->Canvas()->Brush()->SetColor(static_cast<TColor>(kBack));
  b->Canvas()->FillRect(RECT{0, 0, n, n});
  b->Canvas()->Font()->Assign(&font);
  b->Canvas()->Font()->SetColor(clWhite);
  RECT at = r;
  OffsetRect(&at, 10, 10);
  Draw3DText(b->Canvas(), "Turn", &fx, nullptr, dtsEnabled, DT_SINGLELINE | DT_NOCLIP, at);
  int left = n, right = -1, top = n, bottom = -1, white = 0, black = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const COLORREF c = b->Canvas()->Pixel(x, y);
      if (c == kBack) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      white += c == 0xFFFFFF;
      black += c == 0;
    }
  ASSERT_GE(right, 0) << "nothing drawn";
  EXPECT_GT(bottom - top, 2 * (right - left)) << "the text stands up";
  EXPECT_GE(left, at.left);
  EXPECT_LE(right, at.right);
  EXPECT_GE(top, at.top);
  EXPECT_LE(bottom, at.bottom);
  EXPECT_GT(white, 5);
  EXPECT_GT(black, 5);
}

TEST(Align3DTextRect, PlacesTheMeasuredTextInTheBounds) {
  TFont font;
  font.SetHeight(-13);
  const SIZE by = Extent("by", -13);
  RECT bounds{10, 20, 110, 80};
  RECT r = Align3DTextRect(agBottomRight, "by", nullptr, 0, true, true, &font, bounds);
  EXPECT_EQ(r.right - r.left, by.cx + 2);
  EXPECT_EQ(r.right, 110);
  EXPECT_EQ(r.bottom, 80);
  r = Align3DTextRect(agCenter, "by", nullptr, 0, true, true, &font, bounds);
  EXPECT_EQ(r.left, 10 + (100 - (by.cx + 2)) / 2);
  EXPECT_EQ(r.top, 20 + (60 - (by.cy + 2)) / 2);
}

}  // namespace
}  // namespace qv::decor
