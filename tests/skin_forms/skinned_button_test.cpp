// The skinned push buttons on a hand-made skin whose three button states have known solid
// colours: the cache in every state, fades, skin change and removal, the rounded region,
// and clicks through real window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_button.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/layered/glow_window.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "gui/graphics/image_list.h"
#include "rtl/exceptions.h"
#include "skin_forms/screen_capture.h"
#include "support/project_skin.h"
#include "support/temp_dir.h"

namespace qv::skin {
namespace {

// Colours as platform colour values ($00BBGGRR).
constexpr TColor kFormColor = 0x00306010;
constexpr TColor kNormalColor = 0x00D0D0D0;
constexpr TColor kHotColor = 0x00F0C080;
// Border colours of the three frames of the border image ($AARRGGBB).
constexpr uint32_t kFrame[3] = {0xFF800000u, 0xFF008000u, 0xFF000080u};
constexpr int kBorder = 2;

COLORREF Rgb(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

COLORREF CachePixel(TsCommonData* d, int x, int y) {
  const uint32_t p = PixelViewOf(d->CacheBmp.get()).At(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A border image of three 8 x 8 frames: a two-pixel frame of the state's colour with a hole
// in each outer corner pixel.
TsMaskData BorderImage() {
  auto img = std::make_shared<TacSkinImage>();
  img->Width = 24;
  img->Height = 8;
  img->Pixels.assign(24 * 8, 0xFFFFFFFFu);
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint32_t& p = img->Pixels[size_t(y) * 24 + f * 8 + x];
        if (x < kBorder || y < kBorder || x >= 8 - kBorder || y >= 8 - kBorder) p = kFrame[f];
        if ((x == 0 || x == 7) && (y == 0 || y == 7)) p = kHoleColor;
      }
  TsMaskData m;
  m.Bmp = img;
  m.R = {0, 0, 24, 8};
  m.ImageCount = 3;
  m.MaskType = 0;
  m.WL = m.WT = m.WR = m.WB = kBorder;
  m.DrawMode = 1;  // sides stretched, no centre: the section colour shows inside
  m.SectionName = "BUTTON";
  m.PropertyName = "BORDERSMASK";
  return m;
}

TsGeneralData ButtonSection(TColor normal, TColor hot, int32_t states = 3) {
  TsGeneralData s;
  s.SectionName = "BUTTON";
  s.Color = normal;
  s.Props[0].Color = normal;
  s.HotColor = hot;
  s.Props[1].Color = hot;
  s.FontColor = clBlack;
  s.HotFontColor = clBlack;
  s.Props[0].FontColor = clBlack;
  s.Props[1].FontColor = clBlack;
  s.States = states;
  s.ShowFocus = true;
  s.FadingEnabled = true;
  s.FadingIterations = 4;
  s.BorderMaskIndex = 0;
  return s;
}

void InstallSkin(TsSkinManager* m, TColor normal, TColor hot, int32_t states = 3) {
  TsGeneralData global;
  global.SectionName = "GLOBALINFO";
  auto& t = m->Tables();
  t.SetTables({BorderImage()}, {}, {global, ButtonSection(normal, hot, states)});
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

// Records the fade frames the control is shown, and the size changes of its window.
class TFrameRecorder : public TObject {
 public:
  explicit TFrameRecorder(TControl* c) : control(c), saved(c->WindowProc) {
    c->WindowProc = TWndMethod(this, &TFrameRecorder::Proc);
  }
  ~TFrameRecorder() override { control->WindowProc = saved; }
  void Proc(TMessage& m) {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_FADEFRAME && m.LParam) {
      auto* frame = reinterpret_cast<TBitmap*>(m.LParam);
      const uint32_t p = PixelViewOf(frame).At(kBorder + 1, kBorder + 1);
      Interior.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    if (m.Msg == WM_WINDOWPOSCHANGED) ++PosChanges;
    saved(m);
  }
  TControl* control;
  TWndMethod saved;
  std::vector<COLORREF> Interior;
  int PosChanges = 0;
};

class Counter : public TObject {
 public:
  int Clicks = 0, MouseUps = 0;
  void Click(TObject*) { ++Clicks; }
  void MouseUp(TObject*, TMouseButton, TShiftState, int, int) { ++MouseUps; }
};

class SkinnedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = Create<TsSkinManager>(nullptr);
    ASSERT_EQ(DefaultManager, manager);
    InstallSkin(manager, kNormalColor, kHotColor);
    form = Create<TForm>(Application);
    form->SetBounds(20, 20, 300, 200);
    form->SetColor(kFormColor);
  }
  void TearDown() override {
    Free(form);
    Free(manager);
    PressedLookForced = false;
    AnimationInProgress = false;
  }
  template <class T>
  T* Add(const std::string& caption = std::string(), int w = 80, int h = 30) {
    auto* b = Create<T>(form);
    b->SetBounds(10, 10, w, h);
    b->SetParent(form);
    b->SetCaption(caption);
    b->OnClick = TNotifyEvent(&counter, &Counter::Click);
    b->HandleNeeded();
    return b;
  }
  void ShowForm() {
    form->Show();
    Application->ProcessMessages();
  }
  // Runs a fade to its end through its timer's ticks.
  template <class T>
  static void FinishFade(T* b) {
    for (int i = 0; i < 50 && b->FadeTimer; ++i) b->FadeTimer->Tick();
    ASSERT_EQ(b->FadeTimer, nullptr);
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  Counter counter;
};

// ---------------------------------------------------------------- the cache

// A button's visual states: how to enter and leave each, its state number and the colour
// inside its frame.
struct StateCase {
  const char* name;
  std::function<void()> set, reset;
  int32_t state;
  TColor inside;
};

template <class Button>
std::vector<StateCase> StateCases(Button* b) {
  TsCommonData* d = b->SkinData();
  return {
      {"normal", [] {}, [] {}, 0, kNormalColor},
      {"hot", [d] { d->MouseAbove = true; }, [d] { d->MouseAbove = false; }, 1, kHotColor},
      {"down", [b] { b->SetDown(true); }, [b] { b->SetDown(false); }, 2, kHotColor},
      {"pushed", [b] { SendMessageA(b->Handle(), BM_SETSTATE, TRUE, 0); },
       [b] { SendMessageA(b->Handle(), BM_SETSTATE, FALSE, 0); }, 2, kHotColor},
  };
}

TEST_F(SkinnedButtonTest, CacheShowsTheSkinColoursOfEachState) {
  auto* b = Add<TsButton>();
  ShowForm();
  TsCommonData* d = b->SkinData();
  ASSERT_TRUE(d->Skinned(true));
  std::vector<StateCase> cases = StateCases(b);
  cases.push_back({"default", [b] { SendMessageA(b->Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, 0); },
                   [b] { SendMessageA(b->Handle(), BM_SETSTYLE, BS_PUSHBUTTON, 0); }, 1, kHotColor});
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    EXPECT_EQ(b->VisualState(), c.state);
    b->PrepareCache();
    EXPECT_EQ(CachePixel(d, 40, 0), Rgb(kFrame[c.state]));  // top border
    EXPECT_EQ(CachePixel(d, 0, 15), Rgb(kFrame[c.state]));  // left border
    EXPECT_EQ(CachePixel(d, kBorder + 1, kBorder + 1), COLORREF(c.inside));
    EXPECT_EQ(CachePixel(d, 0, 0), COLORREF(kFormColor));  // the parent behind the hole
    EXPECT_EQ(CachePixel(d, 79, 29), COLORREF(kFormColor));
    c.reset();
  }
  // The default style stayed owner-drawn.
  EXPECT_EQ(GetWindowLongA(b->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
}

// What the user sees: each state's frame and face on the screen, the form in the button's
// rounded corners (the region, not a square of old pixels), and the disabled look.
TEST_F(SkinnedButtonTest, ScreenShowsEachStateWithTheFormInTheCorners) {
  form->SetBounds(40, 40, 300, 200);
  auto* b = Add<TsBitBtn>();
  auto* other = Add<TsButton>("OK");
  other->SetLeft(150);
  ShowForm();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  other->SetFocus();
  TsCommonData* d = b->SkinData();
  const std::vector<StateCase> cases = StateCases(b);
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    ASSERT_EQ(b->VisualState(), c.state);
    auto shot = test_screen::ShownNow(b->Handle());
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), 40, 0), Rgb(kFrame[c.state]));
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), 0, 15), Rgb(kFrame[c.state]));
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), 79, 15), Rgb(kFrame[c.state]));
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), 40, 15), COLORREF(c.inside));
    for (POINT p : {POINT{0, 0}, POINT{79, 0}, POINT{0, 29}, POINT{79, 29}})
      EXPECT_EQ(test_screen::ShotPixel(shot.get(), p.x, p.y), COLORREF(kFormColor)) << p.x << "," << p.y;
    c.reset();
  }
  // Disabled: the face blended toward the form, as the cache holds it.
  b->SetEnabled(false);
  auto shot = test_screen::ShownNow(b->Handle());
  const COLORREF face = test_screen::ShotPixel(shot.get(), 40, 15);
  EXPECT_NE(face, COLORREF(kNormalColor));
  EXPECT_EQ(face, CachePixel(d, 40, 15));
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), 0, 0), COLORREF(kFormColor));
}

// A paint builds the cache only when something the button shows changed: repaints with
// nothing changed build none, while a new parent colour in the rounded corners and a glyph
// drawn on in place (the button hears of neither) show at the next paint.
TEST_F(SkinnedButtonTest, APaintBuildsTheCacheOnlyWhenWhatTheButtonShowsChanged) {
  form->SetBounds(40, 40, 300, 200);
  auto* b = Add<TsBitBtn>("OK");
  TBitmap* glyph = b->Glyph();
  glyph->SetSize(16, 16);
  glyph->Canvas()->Brush()->SetColor(clRed);
  RECT all{0, 0, 16, 16};
  glyph->Canvas()->FillRect(all);
  glyph->Canvas()->SetPixel(0, 15, clLime);  // the transparent colour
  ShowForm();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  test_screen::ShownNow(form->Handle());
  const int built = b->CacheBuilds();
  test_screen::ShownNow(b->Handle());
  test_screen::ShownNow(form->Handle());
  EXPECT_EQ(b->CacheBuilds(), built) << "repaints with nothing changed";

  const RECT g = b->GlyphBounds();
  const POINT mid{(g.left + g.right) / 2, (g.top + g.bottom) / 2};
  auto shot = test_screen::ShownNow(b->Handle());
  ASSERT_EQ(test_screen::ShotPixel(shot.get(), mid.x, mid.y), COLORREF(clRed));
  RECT inner{2, 2, 14, 14};
  glyph->Canvas()->Brush()->SetColor(clBlue);
  glyph->Canvas()->FillRect(inner);
  shot = test_screen::ShownNow(b->Handle());
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), mid.x, mid.y), COLORREF(clBlue)) << "the glyph drawn on";

  for (TColor c : {TColor(clRed), TColor(0x00FF8000)}) {
    form->SetColor(c);
    shot = test_screen::ShownNow(form->Handle());
    RECT br{};
    GetWindowRect(b->Handle(), &br);
    RECT fr{};
    GetWindowRect(form->Handle(), &fr);
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), br.left - fr.left, br.top - fr.top), COLORREF(c))
        << "the parent's new colour in the button's corner";
  }
  const int afterChanges = b->CacheBuilds();
  EXPECT_GT(afterChanges, built);
  test_screen::ShownNow(form->Handle());
  EXPECT_EQ(b->CacheBuilds(), afterChanges);
}

TEST_F(SkinnedButtonTest, SectionWithOneStatePaintsEveryStateAsNormal) {
  InstallSkin(manager, kNormalColor, kHotColor, 1);
  auto* b = Add<TsBitBtn>();
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  b->SetDown(true);
  EXPECT_EQ(b->VisualState(), 2);
  EXPECT_EQ(b->SkinState(), 0);
  b->PrepareCache();
  EXPECT_EQ(CachePixel(b->SkinData(), 40, 0), Rgb(kFrame[0]));
  // No states at all paints the first one too.
  InstallSkin(manager, kNormalColor, kHotColor, 0);
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(b->SkinState(), 0);
}

TEST_F(SkinnedButtonTest, FocusedButtonIsHotWithADottedFrameAroundItsCaption) {
  auto* b = Add<TsButton>("OK");
  auto* other = Add<TsButton>("Abbruch");
  other->SetLeft(150);
  ShowForm();
  TsCommonData* d = b->SkinData();
  d->MouseAbove = true;  // hot without focus
  b->PrepareCache();
  std::unique_ptr<TBitmap> hot = NewBitmap32(80, 30);
  BitBlt(hot->Canvas()->Handle(), 0, 0, 80, 30, d->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  d->MouseAbove = false;
  b->SetFocus();
  ASSERT_EQ(GetFocus(), b->Handle());
  EXPECT_EQ(b->VisualState(), 1);
  b->PrepareCache();
  // The two pictures differ exactly by the dots of the focus frame.
  int dots = 0;
  PixelView a = PixelViewOf(hot.get()), f = PixelViewOf(d->CacheBmp.get());
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if ((a.At(x, y) & 0xFFFFFF) != (f.At(x, y) & 0xFFFFFF)) {
        ++dots;
        const COLORREF c = CachePixel(d, x, y);
        EXPECT_TRUE(c == ColorToRGB(clBtnFace) || c == RGB(0, 0, 0)) << x << "," << y;
        EXPECT_GE(x, kBorder);
        EXPECT_LT(x, 80 - kBorder);
      }
  EXPECT_GT(dots, 8);
  // No frame without a caption, and none when ShowFocus is off.
  b->SetCaption("");
  b->PrepareCache();
  BitBlt(hot->Canvas()->Handle(), 0, 0, 80, 30, d->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  for (int y = kBorder; y < 30 - kBorder; ++y)
    for (int x = kBorder; x < 80 - kBorder; ++x) ASSERT_EQ(CachePixel(d, x, y), COLORREF(kHotColor));
  b->SetCaption("OK");
  b->SetShowFocus(false);
  b->PrepareCache();
  EXPECT_TRUE(std::memcmp(PixelViewOf(hot.get()).Row(0), PixelViewOf(d->CacheBmp.get()).Row(0), 80 * 4) == 0);
}

TEST_F(SkinnedButtonTest, DisabledButtonIsBlendedTowardsItsParent) {
  auto* b = Add<TsBitBtn>();
  ShowForm();
  b->SetEnabled(false);
  b->PrepareCache();
  TsCommonData* d = b->SkinData();
  const COLORREF inside = CachePixel(d, kBorder + 1, kBorder + 1);
  EXPECT_NE(inside, COLORREF(kNormalColor));
  auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
  EXPECT_TRUE(between(GetRValue(inside), GetRValue(kNormalColor), GetRValue(kFormColor)));
  EXPECT_TRUE(between(GetGValue(inside), GetGValue(kNormalColor), GetGValue(kFormColor)));
  EXPECT_TRUE(between(GetBValue(inside), GetBValue(kNormalColor), GetBValue(kFormColor)));
  // A disabled button never looks hot.
  d->MouseAbove = true;
  EXPECT_EQ(b->VisualState(), 0);
}

TEST_F(SkinnedButtonTest, HoverFadesThroughAMiddleFrame) {
  auto* b = Add<TsBitBtn>();
  ShowForm();
  b->Repaint();  // a cache to fade from
  TFrameRecorder rec(b);
  b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b));
  ASSERT_NE(b->FadeTimer, nullptr);
  FinishFade(b);
  ASSERT_GE(rec.Interior.size(), 3u);
  // The fade starts near the normal colour, ends at the hot one, and passes in between.
  // (The blend of the last frame may round each channel down by one.)
  const COLORREF last = rec.Interior.back();
  EXPECT_NEAR(GetRValue(last), GetRValue(kHotColor), 1);
  EXPECT_NEAR(GetGValue(last), GetGValue(kHotColor), 1);
  EXPECT_NEAR(GetBValue(last), GetBValue(kHotColor), 1);
  EXPECT_NEAR(GetBValue(rec.Interior.front()), GetBValue(kNormalColor), 0x30);
  const COLORREF mid = rec.Interior[rec.Interior.size() / 2];
  EXPECT_GT(GetBValue(mid), GetBValue(kNormalColor));
  EXPECT_LT(GetBValue(mid), GetBValue(kHotColor));
  EXPECT_LT(GetRValue(mid), GetRValue(kNormalColor));
  EXPECT_GT(GetRValue(mid), GetRValue(kHotColor));
}

TEST_F(SkinnedButtonTest, ReleaseBeforeThePressFadeEndsShowsTheFullPressedLook) {
  auto* b = Add<TsBitBtn>();
  ShowForm();
  b->Repaint();
  struct Seen : TObject {
    std::vector<int> states;
    TsBitBtn* b;
    void Paint(TObject*, TBitmap*) { states.push_back(PressedLookForced ? 100 + b->VisualState() : b->VisualState()); }
  } seen;
  seen.b = b;
  b->OnPaint = TBmpPaintEvent(&seen, &Seen::Paint);
  SendMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_NE(b->FadeTimer, nullptr);
  seen.states.clear();
  const DWORD t0 = GetTickCount();
  SendMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_GE(GetTickCount() - t0, 25u);
  ASSERT_FALSE(seen.states.empty());
  EXPECT_EQ(seen.states.front(), 102);  // the whole pressed look first
  EXPECT_FALSE(PressedLookForced);
  EXPECT_EQ(counter.Clicks, 1);
}

// ---------------------------------------------------------------- skin life

TEST_F(SkinnedButtonTest, SkinChangeRepaintsInTheNewColours) {
  auto* b = Add<TsButton>();
  ShowForm();
  b->Repaint();
  EXPECT_EQ(CachePixel(b->SkinData(), kBorder + 1, kBorder + 1), COLORREF(kNormalColor));
  constexpr TColor kNewNormal = 0x00102030;
  InstallSkin(manager, kNewNormal, kHotColor);
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(CachePixel(b->SkinData(), kBorder + 1, kBorder + 1), COLORREF(kNewNormal));
}

TEST_F(SkinnedButtonTest, SkinRemovalDropsRegionAndDrawsTheClassicButton) {
  auto* b = Add<TsButton>();
  ShowForm();
  b->Repaint();
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(b->Handle(), rgn), ERROR);
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(GetWindowRgn(b->Handle(), rgn), ERROR);
  DeleteObject(rgn);
  EXPECT_FALSE(b->SkinData()->Skinned());
  // The system button paints through the owner-draw notification in the platform's colours.
  std::unique_ptr<TBitmap> shot = NewBitmap32(80, 30);
  SendMessageA(b->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot->Canvas()->Handle()), PRF_CLIENT);
  const uint32_t p = PixelViewOf(shot.get()).At(40, 15);
  EXPECT_EQ(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), GetSysColor(COLOR_BTNFACE));
  // And it still clicks.
  SendMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(counter.Clicks, 1);
}

// The classic look marks the default button that has the focus with a focus rectangle; a
// focused button that is not the default one has none.
TEST_F(SkinnedButtonTest, ClassicFocusRectangleOnlyOnTheFocusedDefaultButton) {
  auto* b = Add<TsButton>("", 80, 30);
  ShowForm();
  // A section the skin does not have: the classic look.
  b->SkinData()->SetSkinSection("NO SUCH SECTION");
  ASSERT_FALSE(b->SkinData()->Skinned(false));
  SetForegroundWindow(form->Handle());
  b->SetFocus();
  Application->ProcessMessages();
  ASSERT_EQ(GetFocus(), b->Handle());
  // Pixels of the focus rectangle's top row (4 pixels in) that are not the face colour, in
  // the button's picture as the system has it drawn (focus state included).
  auto marked = [&] {
    std::unique_ptr<TBitmap> shot = NewBitmap32(80, 30);
    SendMessageA(b->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot->Canvas()->Handle()), PRF_CLIENT);
    GdiFlush();
    const PixelView v = PixelViewOf(shot.get());
    int n = 0;
    for (int x = 6; x < 74; ++x) {
      const uint32_t p = v.At(x, 4);
      n += RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) != GetSysColor(COLOR_BTNFACE);
    }
    return n;
  };
  for (bool def : {false, true}) {
    SCOPED_TRACE(def ? "default" : "not the default");
    SendMessageA(b->Handle(), BM_SETSTYLE, def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, 0);
    ASSERT_EQ(b->IsDefault, def);
    if (def)
      EXPECT_GT(marked(), 10);
    else
      EXPECT_EQ(marked(), 0);
  }
}

// Without a skin the button still shows its image: the system button's owner-draw paint
// draws it over the classic face where the layout places it.
TEST_F(SkinnedButtonTest, UnskinnedButtonDrawsItsImageOverTheClassicFace) {
  constexpr COLORREF kImage = RGB(0, 200, 0);
  std::vector<uint32_t> px(16 * 16, 0xFF00C800u);
  HBITMAP colour = CreateBitmap(16, 16, 1, 32, px.data());
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(colour);
  DeleteObject(mask);
  auto* list = Create<TImageList>(form);
  list->SetSize(16, 16);
  ASSERT_EQ(list->AddIcon(icon), 0);
  DestroyIcon(icon);

  auto* b = Add<TsButton>("", 80, 30);
  b->SetImages(list);
  b->SetImageAlignment(iaLeft);
  ShowForm();
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  ASSERT_FALSE(b->SkinData()->Skinned());
  b->SetImageIndex(0);
  const RECT g = b->ImageBounds();
  ASSERT_GT(g.right - g.left, 0);
  auto centreColour = [&] {
    std::unique_ptr<TBitmap> shot = NewBitmap32(80, 30);
    SendMessageA(b->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot->Canvas()->Handle()), PRF_CLIENT);
    GdiFlush();
    const uint32_t p = PixelViewOf(shot.get()).At((g.left + g.right) / 2, (g.top + g.bottom) / 2);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  b->SetImageIndex(-1);
  EXPECT_EQ(centreColour(), GetSysColor(COLOR_BTNFACE)) << "no image: the plain face";
  b->SetImageIndex(0);
  EXPECT_EQ(centreColour(), kImage) << "the image in its own colour, not dark";
}

TEST_F(SkinnedButtonTest, RegionHasRoundedCornersAndIsNotHandedOverAgain) {
  auto* b = Add<TsBitBtn>("Senden");
  ShowForm();
  b->Repaint();
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(b->Handle(), rgn), ERROR);
  for (POINT p : {POINT{0, 0}, POINT{79, 0}, POINT{0, 29}, POINT{79, 29}})
    EXPECT_FALSE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
  for (POINT p : {POINT{1, 0}, POINT{0, 1}, POINT{40, 0}, POINT{40, 15}, POINT{78, 29}})
    EXPECT_TRUE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
  DeleteObject(rgn);
  // Paints that build the same region leave the window alone (no endless repaints).
  TFrameRecorder rec(b);
  b->Repaint();
  b->Repaint();
  EXPECT_EQ(rec.PosChanges, 0);
  EXPECT_FALSE(b->RegionPending());
}

TEST_F(SkinnedButtonTest, PaintsDuringAnAnimationAreDeferredNotLost) {
  auto* b = Add<TsButton>();
  ShowForm();
  b->Repaint();
  InstallSkin(manager, 0x00405060, kHotColor);
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  AnimationInProgress = true;
  b->Repaint();
  EXPECT_EQ(CachePixel(b->SkinData(), kBorder + 1, kBorder + 1), COLORREF(kNormalColor));
  AnimationInProgress = false;
  const DWORD t0 = GetTickCount();
  while (GetTickCount() - t0 < 1000 && CachePixel(b->SkinData(), kBorder + 1, kBorder + 1) != 0x00405060) {
    Application->ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(CachePixel(b->SkinData(), kBorder + 1, kBorder + 1), COLORREF(0x00405060));
}

TEST_F(SkinnedButtonTest, ADeferredPaintSurvivesARecreatedWindow) {
  auto* b = Add<TsButton>();
  ShowForm();
  b->Repaint();
  AnimationInProgress = true;
  b->Repaint();  // deferred: the retry timer belongs to this window
  b->RecreateWnd();
  b->HandleNeeded();
  InstallSkin(manager, 0x00405060, kHotColor);
  b->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  b->Repaint();  // deferred again, on the new window
  AnimationInProgress = false;
  const DWORD t0 = GetTickCount();
  while (GetTickCount() - t0 < 1000 && CachePixel(b->SkinData(), kBorder + 1, kBorder + 1) != 0x00405060) {
    Application->ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(CachePixel(b->SkinData(), kBorder + 1, kBorder + 1), COLORREF(0x00405060));
}

// ---------------------------------------------------------------- real messages

// A button that records the left-button presses its window receives.
template <class T>
class PressRecorder : public T {
 public:
  using T::T;
  std::vector<UINT> Presses;

 protected:
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) Presses.push_back(m.Msg);
    T::WndProc(m);
  }
};

template <class T>
void QuickDoubleClick(TForm* form, T* b, Counter& counter) {
  form->Show();
  SetForegroundWindow(form->Handle());
  Application->ProcessMessages();
  RECT r{};
  GetWindowRect(b->Handle(), &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  INPUT in[4] = {};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dwFlags = in[2].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = in[3].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(4, in, sizeof(INPUT));
  const DWORD t0 = GetTickCount();
  while (GetTickCount() - t0 < 2000 && (b->Presses.size() < 2 || counter.Clicks < 2)) {
    Application->ProcessMessages();
    Sleep(5);
  }
  for (int i = 0; i < 10; ++i) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

// Sends Msg to Wnd from another thread, as another process would, while this thread goes on
// handling its messages.
LRESULT SendFromOutside(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  LRESULT result = 0;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    result = SendMessageA(Wnd, Msg, W, L);
    done = true;
  });
  const DWORD t0 = GetTickCount();
  while (!done && GetTickCount() - t0 < 5000) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(1);
  }
  sender.join();
  return result;
}

// A click and a new caption sent by another process reach both buttons as the program's own
// do: one click, no press left behind, the hint switch untouched, the new caption painted.
TEST_F(SkinnedButtonTest, ClickAndCaptionSentFromOutsideActAsTheProgramsOwn) {
  ShowForm();
  auto check = [&](auto* b) {
    counter.Clicks = 0;
    Application->SetShowHint(true);
    SendFromOutside(b->Handle(), BM_CLICK, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(counter.Clicks, 1);
    EXPECT_FALSE(b->MousePressed);
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_EQ(SendMessageA(b->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The caption set from outside is the one the button shows.
    b->PrepareCache();
    std::unique_ptr<TBitmap> before = NewBitmap32(80, 30);
    BitBlt(before->Canvas()->Handle(), 0, 0, 80, 30, b->SkinData()->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    EXPECT_TRUE(SendFromOutside(b->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Abbruch")));
    Application->ProcessMessages();
    EXPECT_EQ(b->Caption(), "Abbruch");
    b->PrepareCache();
    EXPECT_NE(std::memcmp(PixelViewOf(before.get()).Row(15), PixelViewOf(b->SkinData()->CacheBmp.get()).Row(15),
                          80 * 4),
              0);
  };
  {
    SCOPED_TRACE("TsButton");
    check(Add<TsButton>("OK"));
  }
  {
    SCOPED_TRACE("TsBitBtn");
    auto* b = Add<TsBitBtn>("OK");
    b->SetLeft(150);
    check(b);
  }
}

// The plain button's second quick press is an ordinary press; the bitmap button keeps the
// class library's double-click message, which it too turns into a second click.
TEST_F(SkinnedButtonTest, QuickDoubleClickIsTwoClicksOnBothButtonKinds) {
  POINT saved{};
  GetCursorPos(&saved);
  {
    auto* b = Add<PressRecorder<TsButton>>("OK");
    QuickDoubleClick(form, b, counter);
    EXPECT_FALSE(GetClassLongPtrA(b->Handle(), GCL_STYLE) & CS_DBLCLKS);
    EXPECT_EQ(b->Presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_EQ(counter.Clicks, 2);
    Free(b);
  }
  counter.Clicks = 0;
  {
    auto* b = Add<PressRecorder<TsBitBtn>>("OK");
    QuickDoubleClick(form, b, counter);
    EXPECT_TRUE(GetClassLongPtrA(b->Handle(), GCL_STYLE) & CS_DBLCLKS);
    EXPECT_EQ(b->Presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    EXPECT_EQ(counter.Clicks, 2);
    Free(b);
  }
  SetCursorPos(saved.x, saved.y);
}

TEST_F(SkinnedButtonTest, MousePressAndReleaseClickOnceAndKeepShowHint) {
  auto* b = Add<TsBitBtn>("Senden");
  ShowForm();
  Application->SetShowHint(true);
  PostMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  Application->ProcessMessages();
  EXPECT_TRUE(Application->ShowHint());
  EXPECT_EQ(counter.Clicks, 0);
  PostMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Application->ProcessMessages();
  EXPECT_EQ(counter.Clicks, 1);
  EXPECT_TRUE(Application->ShowHint());
  // Released outside: no click.
  PostMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
  Application->ProcessMessages();
  EXPECT_EQ(counter.Clicks, 1);
}

TEST_F(SkinnedButtonTest, SpaceAndEnterClickTheFocusedButton) {
  for (bool bit : {false, true}) {
    SCOPED_TRACE(bit ? "TsBitBtn" : "TsButton");
    TButton* b = bit ? static_cast<TButton*>(Add<TsBitBtn>("OK")) : static_cast<TButton*>(Add<TsButton>("OK"));
    ShowForm();
    b->SetFocus();
    counter.Clicks = 0;
    PostMessageA(b->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    Application->ProcessMessages();
    EXPECT_EQ(counter.Clicks, 0);  // space clicks on release
    PostMessageA(b->Handle(), WM_KEYUP, VK_SPACE, 0xC0390001);
    Application->ProcessMessages();
    EXPECT_EQ(counter.Clicks, 1);
    PostMessageA(b->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    Application->ProcessMessages();
    EXPECT_EQ(counter.Clicks, 2);
    Free(b);
  }
}

TEST_F(SkinnedButtonTest, DisabledButtonDoesNotClick) {
  for (bool skinned : {true, false}) {
    SCOPED_TRACE(skinned ? "skinned" : "unskinned");
    auto* b = Add<TsButton>("OK");
    ShowForm();
    if (!skinned) b->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
    b->SetEnabled(false);
    counter.Clicks = 0;
    for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP})
      PostMessageA(b->Handle(), msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(5, 5));
    PostMessageA(b->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageA(b->Handle(), WM_KEYUP, VK_SPACE, 0xC0390001);
    PostMessageA(b->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(b->Handle()));
    Application->ProcessMessages();
    EXPECT_EQ(counter.Clicks, 0);
    Free(b);
  }
}

TEST_F(SkinnedButtonTest, MouseUpWithoutAPressReachesOnlyTheBitmapButton) {
  Counter ups;
  auto* plain = Add<TsButton>("OK");
  auto* bit = Add<TsBitBtn>("OK");
  plain->OnMouseUp = TMouseEvent(&ups, &Counter::MouseUp);
  bit->OnMouseUp = TMouseEvent(&ups, &Counter::MouseUp);
  SendMessageA(plain->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(ups.MouseUps, 0);
  SendMessageA(bit->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(ups.MouseUps, 1);
}

TEST_F(SkinnedButtonTest, MouseMovesTellTheButtonWhenTheMouseComesAndGoes) {
  auto* b = Add<TsBitBtn>("OK");
  ShowForm();
  b->Repaint();
  struct Hover : TObject {
    int enters = 0, leaves = 0;
    void Enter(TObject*) { ++enters; }
    void Leave(TObject*) { ++leaves; }
  } hover;
  b->OnMouseEnter = TNotifyEvent(&hover, &Hover::Enter);
  b->OnMouseLeave = TNotifyEvent(&hover, &Hover::Leave);
  SendMessageA(b->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageA(b->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(hover.enters, 1);
  EXPECT_TRUE(b->SkinData()->MouseAbove);
  EXPECT_EQ(b->VisualState(), 1);
  SendMessageA(b->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(hover.leaves, 1);
  EXPECT_FALSE(b->SkinData()->MouseAbove);
  CancelFade(b->FadeTimer, b->SkinData());
}

TEST_F(SkinnedButtonTest, DraggingOffAHeldButtonShowsItReleasedAndBackPressed) {
  auto* b = Add<TsButton>("OK");
  ShowForm();
  b->Repaint();
  SendMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(b->VisualState(), 2);
  SendMessageA(b->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
  EXPECT_NE(b->VisualState(), 2);
  SendMessageA(b->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(b->VisualState(), 2);
  SendMessageA(b->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
  SendMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
  EXPECT_EQ(counter.Clicks, 0);
  CancelFade(b->FadeTimer, b->SkinData());
}

TEST_F(SkinnedButtonTest, DownButtonIsAlwaysPressedAndStartsNoPressFade) {
  auto* b = Add<TsBitBtn>("OK");
  ShowForm();
  b->SetDown(true);
  b->Repaint();
  EXPECT_EQ(CachePixel(b->SkinData(), 40, 0), Rgb(kFrame[2]));
  SendMessageA(b->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(b->FadeTimer, nullptr);
  SendMessageA(b->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(b->VisualState(), 2);
  EXPECT_EQ(counter.Clicks, 1);
  CancelFade(b->FadeTimer, b->SkinData());
}

TEST_F(SkinnedButtonTest, ShrinkingOverAPlainParentRepaintsItsOldCorners) {
  auto* b = Add<TsButton>("OK");
  ShowForm();
  b->Repaint();
  UpdateWindow(form->Handle());
  ValidateRect(form->Handle(), nullptr);
  b->SetWidth(60);  // the bottom-left corner stays under the button
  b->Repaint();
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(form->Handle(), update, FALSE);
  EXPECT_TRUE(PtInRegion(update, 10, 10 + 29));       // old bottom-left corner
  EXPECT_TRUE(PtInRegion(update, 10 + 79, 10));       // old top-right corner
  EXPECT_TRUE(PtInRegion(update, 10 + 79, 10 + 29));  // old bottom-right corner
  DeleteObject(update);
}

TEST_F(SkinnedButtonTest, ShippedSkinGivesRoundedButtons) {
  auto* shipped = qv_test::NewProjectSkinManager();
  ASSERT_TRUE(shipped->SkinReady());
  auto* b = Add<TsBitBtn>("Senden", 97, 33);
  b->SkinData()->SetSkinManager(shipped);
  ShowForm();
  b->Repaint();
  ASSERT_TRUE(b->SkinData()->Skinned(true));
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(b->Handle(), rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));
  EXPECT_FALSE(PtInRegion(rgn, 96, 32));
  EXPECT_TRUE(PtInRegion(rgn, 48, 0));
  EXPECT_TRUE(PtInRegion(rgn, 48, 16));
  DeleteObject(rgn);
  // The clear corner pixels of the image are laid over the button, not copied as black.
  EXPECT_NE(CachePixel(b->SkinData(), 0, 0), RGB(0, 0, 0));
  EXPECT_NE(CachePixel(b->SkinData(), 96, 32), RGB(0, 0, 0));
  b->SkinData()->SetSkinManager(nullptr);
  Free(shipped);
}

// A new skin whose buttons are square takes the old skin's rounded shape away: the button
// cuts its window region anew while the new skin is applied (the change counts as loading
// until its apply has ended).
TEST_F(SkinnedButtonTest, SkinChangeGivesTheButtonTheNewSkinsShape) {
  qv_test::TempDir dir("btnshape");
  ASSERT_TRUE(CopyFileA(QUORVEL_SOURCE_DIR "/resources/skins/Snow Leopard.asz",
                        dir.File("Snow Leopard.asz").c_str(), FALSE));
  CreateDirectoryA(dir.File("Square").c_str(), nullptr);
  qv_test::TempDir::WriteAll(dir.File("Square") + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\n[BUTTON]\r\nCOLOR=" + std::to_string(kNormalColor) +
                                 "\r\nHOTCOLOR=" + std::to_string(kHotColor) + "\r\nSTATES=3\r\n");
  auto* shipped = Create<TsSkinManager>(nullptr);
  shipped->SetSkinDirectory(dir.Path());
  shipped->SetSkinName("Snow Leopard");
  ASSERT_TRUE(shipped->SkinReady());
  auto* b = Add<TsBitBtn>("Senden", 97, 33);
  b->SkinData()->SetSkinManager(shipped);
  ShowForm();
  b->Repaint();
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(b->Handle(), rgn), ERROR);
  ASSERT_FALSE(PtInRegion(rgn, 0, 0)) << "rounded in the first skin";
  shipped->SetSkinName("Square");
  ASSERT_TRUE(shipped->SkinReady());
  ASSERT_TRUE(b->SkinData()->Skinned(true));
  Application->ProcessMessages();
  b->Repaint();
  const bool square = GetWindowRgn(b->Handle(), rgn) == ERROR || PtInRegion(rgn, 0, 0);
  EXPECT_TRUE(square) << "the corner belongs to the button in the new skin";
  DeleteObject(rgn);
  b->SkinData()->SetSkinManager(nullptr);
  Free(shipped);
}

// A border image of three 8 x 8 frames with an alpha channel (premultiplied, as a PNG is
// loaded): the outer corner pixels clear, the rest of the outer ring half covered, the
// inner ring of the border opaque in the state's colour.
constexpr uint32_t kHalfCover = 0x80400000u;  // alpha 128, red 64 premultiplied
TsMaskData TranslucentBorderImage(uint16_t drawMode) {
  TsMaskData m = BorderImage();
  auto img = std::make_shared<TacSkinImage>(24, 8, 0xFFFFFFFFu);
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint32_t& p = img->Pixels[size_t(y) * 24 + f * 8 + x];
        const bool outer = x == 0 || y == 0 || x == 7 || y == 7;
        if (outer) p = (x == 0 || x == 7) && (y == 0 || y == 7) ? 0u : kHalfCover;
        else if (x < kBorder || y < kBorder || x >= 8 - kBorder || y >= 8 - kBorder) p = kFrame[f];
      }
  m.Bmp = img;
  m.DrawMode = drawMode;
  return m;
}

// c := s + (b * (255 - a) + 127) / 255 per channel, as a premultiplied pixel lies over b.
COLORREF OverRgb(uint32_t s, COLORREF b) {
  const uint32_t k = 255 - (s >> 24);
  auto ch = [&](uint32_t sc, uint32_t bc) { return std::min<uint32_t>(sc + (bc * k + 127) / 255, 255); };
  return RGB(ch((s >> 16) & 0xFF, GetRValue(b)), ch((s >> 8) & 0xFF, GetGValue(b)), ch(s & 0xFF, GetBValue(b)));
}

// Answers the asking controls' background requests with a bitmap of one colour, as a
// skinned parent does.
class TBitmapParent : public TObject {
 public:
  TBitmapParent(TControl* c, TColor colour) : control(c), saved(c->WindowProc), bmp(NewBitmap32(400, 300)) {
    FillBitmapRect32(PixelViewOf(bmp.get()), PixRect{0, 0, 400, 300}, uint32_t(colour));
    c->WindowProc = TWndMethod(this, &TBitmapParent::Proc);
  }
  ~TBitmapParent() override { control->WindowProc = saved; }
  void Proc(TMessage& m) {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_GETBGINFO && m.LParam) {
      auto* r = reinterpret_cast<TacBgRequest*>(m.LParam);
      r->Bmp = bmp.get();
      r->OffsetX = r->OffsetY = 0;
      r->Kind = bgkBitmap;
      m.Result = 1;
      return;
    }
    saved(m);
  }
  TControl* control;
  TWndMethod saved;
  std::unique_ptr<TBitmap> bmp;
};

// What the screen shows at a point of the control (GetDC(0) and BitBlt: the real window).
COLORREF ScreenPixel(TWinControl* c, int x, int y) {
  POINT p{x, y};
  ClientToScreen(c->Handle(), &p);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP one = CreateCompatibleBitmap(screen, 1, 1);
  HGDIOBJ old = SelectObject(mem, one);
  BitBlt(mem, 0, 0, 1, 1, screen, p.x, p.y, SRCCOPY);
  const COLORREF v = GetPixel(mem, 0, 0);
  SelectObject(mem, old);
  DeleteObject(one);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return v;
}

// What the screen shows over W x H pixels of the control from its top-left, row after row.
std::vector<COLORREF> ScreenPixels(TWinControl* c, int W, int H) {
  POINT p{0, 0};
  ClientToScreen(c->Handle(), &p);
  std::unique_ptr<TBitmap> shot = NewBitmap32(W, H);
  HDC screen = GetDC(nullptr);
  BitBlt(shot->Canvas()->Handle(), 0, 0, W, H, screen, p.x, p.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  std::vector<COLORREF> out;
  const PixelView v = PixelViewOf(shot.get());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out.push_back(Rgb(v.At(x, y)));
  return out;
}

TEST_F(SkinnedButtonTest, HalfTransparentBorderImageOnTheScreen) {
  constexpr TColor kParentBitmap = 0x00205080;
  struct Case {
    const char* name;
    uint16_t drawMode;
    bool bitmapParent;
  };
  for (const Case& c : {Case{"tiled sides, plain parent", 0, false}, Case{"stretched sides, plain parent", 1, false},
                        Case{"tiled sides, skinned parent", 0, true}, Case{"stretched sides, skinned parent", 1, true}}) {
    SCOPED_TRACE(c.name);
    TsGeneralData global;
    global.SectionName = "GLOBALINFO";
    manager->Tables().SetTables({TranslucentBorderImage(c.drawMode)}, {},
                                {global, ButtonSection(kNormalColor, kHotColor)});
    manager->Tables().ComputeCachedIndexes();
    std::unique_ptr<TBitmapParent> parent;
    if (c.bitmapParent) parent = std::make_unique<TBitmapParent>(form, kParentBitmap);
    auto* b = Add<TsButton>();
    b->SkinData()->UpdateIndexes();
    ShowForm();
    SetForegroundWindow(form->Handle());
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Application->ProcessMessages();
    ASSERT_EQ(b->VisualState(), 0);
    // Under a corner's partly covered pixels lies what lies behind the button.
    const COLORREF behind = c.bitmapParent ? COLORREF(kParentBitmap) : COLORREF(kNormalColor);
    EXPECT_EQ(ScreenPixel(b, 1, 0), OverRgb(kHalfCover, behind)) << "top-left corner, half covered";
    EXPECT_EQ(ScreenPixel(b, 78, 29), OverRgb(kHalfCover, behind)) << "bottom-right corner, half covered";
    // The sides lie over the button's face.
    EXPECT_EQ(ScreenPixel(b, 40, 0), OverRgb(kHalfCover, kNormalColor)) << "top side";
    EXPECT_EQ(ScreenPixel(b, 0, 15), OverRgb(kHalfCover, kNormalColor)) << "left side";
    EXPECT_EQ(ScreenPixel(b, 40, 1), Rgb(kFrame[0])) << "opaque ring";
    EXPECT_EQ(ScreenPixel(b, 1, 1), Rgb(kFrame[0])) << "opaque corner pixel";
    EXPECT_EQ(ScreenPixel(b, 40, 15), COLORREF(kNormalColor)) << "face";
    // The clear corner pixels are cut out of the window: the form shows there.
    for (POINT p : {POINT{0, 0}, POINT{79, 0}, POINT{0, 29}, POINT{79, 29}})
      EXPECT_EQ(ScreenPixel(b, p.x, p.y), COLORREF(kFormColor)) << p.x << "," << p.y;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(b->Handle(), rgn), ERROR);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_TRUE(PtInRegion(rgn, 1, 0));
    DeleteObject(rgn);
    form->Hide();
    Free(b);
    parent.reset();
  }
}

TEST_F(SkinnedButtonTest, SectionBackgroundOnTheScreen) {
  constexpr TColor kFace = 0x00204080;        // COLOR
  constexpr TColor kParentBitmap = 0x00C0A060;
  TsGradArray redToGreen(1);
  redToGreen[0].Color1 = 0x0000FF;
  redToGreen[0].Color2 = 0x00FF00;
  redToGreen[0].Percent = 100;
  redToGreen[0].Mode = 0;
  auto mix = [](uint32_t a, uint32_t b, double x) {  // x of a, the rest of b, per channel
    auto ch = [&](int i) { return uint32_t(std::nearbyint(x * ((a >> (8 * i)) & 0xFF) + (1 - x) * ((b >> (8 * i)) & 0xFF))); };
    return COLORREF(ch(0) | (ch(1) << 8) | (ch(2) << 16));
  };
  // Row y of the 30-row gradient: Color1 + (Color2 - Color1) * y / 29 per channel.
  auto gradient = [](int y) { return RGB(int(std::nearbyint(255 - 255.0 * y / 29)), int(std::nearbyint(255.0 * y / 29)), 0); };
  struct Case {
    const char* name;
    int32_t transparency, gradientPercent;
    bool bitmapParent;
    std::function<COLORREF(int y)> want;
  };
  const std::vector<Case> cases = {
      {"plain colour", 0, 0, false, [&](int) { return COLORREF(kFace); }},
      {"gradient", 0, 100, false, gradient},
      {"gradient 60 per cent over the colour", 0, 60, false,
       [&](int y) { return mix(gradient(y), uint32_t(kFace), 0.6); }},
      {"half transparent over a plain parent", 50, 0, false,
       [&](int) { return mix(uint32_t(kFormColor), uint32_t(kFace), 0.5); }},
      {"half transparent over a skinned parent", 50, 0, true,
       [&](int) {
         // The colour layer blended over the parent's pixels, 127 of 255 left of the parent.
         auto ch = [&](int i) {
           const uint32_t d = (uint32_t(kParentBitmap) >> (8 * i)) & 0xFF, c = (uint32_t(kFace) >> (8 * i)) & 0xFF;
           return (d * 127 + c * 128 + 127) >> 8;
         };
         return COLORREF(ch(0) | (ch(1) << 8) | (ch(2) << 16));
       }},
      {"fully transparent over a skinned parent", 100, 0, true, [&](int) { return COLORREF(kParentBitmap); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TsGeneralData global;
    global.SectionName = "GLOBALINFO";
    TsGeneralData section = ButtonSection(kFace, kFace);
    section.BorderMaskIndex = -1;
    section.ShowFocus = false;
    for (TsGenState& st : section.Props) {
      st.Transparency = c.transparency;
      st.GradientPercent = c.gradientPercent;
      st.GradientArray = c.gradientPercent ? redToGreen : TsGradArray{};
    }
    manager->Tables().SetTables({}, {}, {global, section});
    manager->Tables().ComputeCachedIndexes();
    std::unique_ptr<TBitmapParent> parent;
    if (c.bitmapParent) parent = std::make_unique<TBitmapParent>(form, kParentBitmap);
    auto* b = Add<TsButton>();
    b->SkinData()->UpdateIndexes();
    ShowForm();
    SetForegroundWindow(form->Handle());
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Application->ProcessMessages();
    for (int y : {0, 7, 15, 29}) {
      const COLORREF want = c.want(y), got = ScreenPixel(b, 40, y);
      for (int i = 0; i < 3; ++i)  // the gradient's single-precision steps may round one away
        EXPECT_NEAR(int((got >> (8 * i)) & 0xFF), int((want >> (8 * i)) & 0xFF), c.gradientPercent ? 1 : 0)
            << "row " << y << std::hex << " got " << got << " want " << want;
    }
    EXPECT_EQ(ScreenPixel(b, 0, 0), ScreenPixel(b, 40, 0)) << "no border: the corner is the face";
    form->Hide();
    Free(b);
    parent.reset();
  }
}

TEST_F(SkinnedButtonTest, CaptionGlowOnTheScreen) {
  constexpr TColor kFace = 0x00404040;
  for (uint8_t glow : {uint8_t(0), uint8_t(4)}) {
    SCOPED_TRACE(int(glow));
    TsGeneralData global;
    global.SectionName = "GLOBALINFO";
    TsGeneralData section = ButtonSection(kFace, kFace);
    section.BorderMaskIndex = -1;
    section.ShowFocus = false;
    for (TsGenState& st : section.Props) {
      st.GlowSize = glow;
      st.GlowColor = 0x0000FF00;  // green
    }
    manager->Tables().SetTables({}, {}, {global, section});
    manager->Tables().ComputeCachedIndexes();
    auto* b = Add<TsButton>("Senden", 120, 40);
    b->SkinData()->UpdateIndexes();
    ShowForm();
    SetForegroundWindow(form->Handle());
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Application->ProcessMessages();
    // The glow tints the face toward green around the black letters, and nowhere near the
    // button's edges.
    int green = 0, greenAtEdge = 0;
    const std::vector<COLORREF> shot = ScreenPixels(b, 120, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        const COLORREF p = shot[size_t(y) * 120 + x];
        if (GetGValue(p) > GetRValue(p) + 8 && GetRValue(p) == GetBValue(p)) {
          ++green;
          if (x < 3 || y < 3 || x > 116 || y > 36) ++greenAtEdge;
        }
      }
    if (glow) {
      EXPECT_GT(green, 20);
    } else {
      EXPECT_EQ(green, 0);
    }
    EXPECT_EQ(greenAtEdge, 0);
    EXPECT_EQ(ScreenPixel(b, 1, 1), COLORREF(kFace));
    form->Hide();
    Free(b);
  }
}

// ---------------------------------------------------------------- properties and layout

TEST_F(SkinnedButtonTest, BlendIsClampedAndALostImageListIsForgotten) {
  auto* b = Add<TsBitBtn>();
  for (auto [in, out] : std::vector<std::pair<int, int>>{{-5, 0}, {0, 0}, {40, 40}, {100, 100}, {150, 100}}) {
    b->SetBlend(in);
    EXPECT_EQ(b->Blend(), out) << in;
  }
  auto* list = Create<TImageList>(nullptr);
  b->SetImages(list);
  auto* c = Add<TsButton>();
  c->SetImages(list);
  Free(list);
  EXPECT_EQ(b->Images(), nullptr);
  EXPECT_EQ(c->Images(), nullptr);
  b->Repaint();
  c->Repaint();
}

TEST_F(SkinnedButtonTest, ButtonLayoutOfImageAndCaption) {
  auto* list = Create<TImageList>(form);
  list->SetSize(16, 16);
  ASSERT_EQ(list->AddIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))), 0);
  auto* b = Add<TsButton>("OK", 100, 60);
  b->SetImages(list);
  b->SetImageIndex(0);
  b->SetContentMargin(6);
  b->ImageMargins()->SetTop(5);
  b->SetImageAlignment(iaTop);
  EXPECT_EQ(b->ImageBounds().top, 11);
  EXPECT_EQ(b->ImageBounds().left, (100 - 16) / 2);
  b->SetImageAlignment(iaLeft);
  b->ImageMargins()->SetLeft(3);
  EXPECT_EQ(b->ImageBounds().left, 9);
  EXPECT_EQ(b->ImageBounds().top, (60 - 16) / 2);
  RECT r{};
  b->CaptionBounds(r);
  EXPECT_EQ(r.left, 0 + 6 + 16 + 3);
  EXPECT_EQ(r.right, 100 - 6);
  b->SetImageAlignment(iaRight);
  EXPECT_EQ(b->ImageBounds().right, 100 - 0 - 6);
  // State images fall back to ImageIndex when they are not in the list.
  b->SetHotImageIndex(7);
  b->SkinData()->MouseAbove = true;
  EXPECT_EQ(b->StateImageIndex(), 0);
  // A command link without images keeps a 32-pixel column for the image.
  auto* link = Add<TsButton>("Go", 200, 60);
  link->SetStyle(bsCommandLink);
  link->CaptionBounds(r);
  EXPECT_EQ(r.left, 32 + 6 + 6);
  EXPECT_EQ(r.top, 6);
}

// A command link writes its caption bold and 2 points larger at the top, and its hint in
// the control's own font 6 pixels below the caption.
TEST_F(SkinnedButtonTest, CommandLinkWritesABoldLargerCaptionAndItsHintBelow) {
  auto* plain = Add<TsButton>("Go", 200, 80);
  auto* link = Add<TsButton>("Go", 200, 80);
  link->SetStyle(bsCommandLink);
  link->SetCommandLinkHint("Go");
  for (TsButton* b : {plain, link}) b->SetShowFocus(false);  // only the texts are dark
  ShowForm();
  // The rows and the count of dark (text) pixels of a button's cache inside R.
  struct Ink {
    int top = -1, bottom = -1, count = 0;
  };
  auto ink = [](TsButton* b, const RECT& R) {
    b->SkinData()->BgDirty = true;
    b->Repaint();
    GdiFlush();
    const PixelView v = PixelViewOf(b->SkinData()->CacheBmp.get());
    Ink k;
    for (int y = std::max<LONG>(R.top, 0); y < std::min<LONG>(R.bottom, v.Height); ++y)
      for (int x = std::max<LONG>(R.left, 0); x < std::min<LONG>(R.right, v.Width); ++x) {
        if ((v.At(x, y) & 0xFFFFFF) != 0) continue;  // the texts are black
        if (k.top < 0) k.top = y;
        k.bottom = y;
        ++k.count;
      }
    return k;
  };
  RECT r{};
  link->CaptionBounds(r);
  const Ink caption = ink(link, r);
  const Ink gap = ink(link, RECT{r.left, r.bottom, r.right, r.bottom + 6});
  const Ink hint = ink(link, RECT{r.left, r.bottom + 6, r.right, 80 - kBorder});
  RECT pr{};
  plain->CaptionBounds(pr);
  const Ink normal = ink(plain, pr);
  ASSERT_GT(caption.count, 0);
  ASSERT_GT(normal.count, 0);
  EXPECT_GT(caption.bottom - caption.top, normal.bottom - normal.top) << "the caption is not larger";
  EXPECT_GT(caption.count, normal.count) << "the caption is not bold";
  EXPECT_EQ(gap.count, 0);
  ASSERT_GT(hint.count, 0);
  EXPECT_EQ(hint.bottom - hint.top, normal.bottom - normal.top) << "the hint is in the control's font";
  EXPECT_EQ(hint.count, normal.count);
}

TEST_F(SkinnedButtonTest, ButtonsTakeTheButtonSectionAndStayOwnerDrawn) {
  auto* b = Add<TsButton>();
  auto* bb = Add<TsBitBtn>();
  EXPECT_EQ(b->SkinData()->SkinSection(), "BUTTON");
  EXPECT_EQ(bb->SkinData()->SkinSection(), "BUTTON");
  char name[32] = {};
  GetClassNameA(bb->Handle(), name, sizeof(name));
  EXPECT_STREQ(name, "TsBitBtn");
  EXPECT_EQ(GetWindowLongA(b->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
}

// What the class library sends to its controls reaches the skinned buttons' own handlers: a
// typed space (CM_DIALOGCHAR) ends a running fade, the form's activation (CM_UIACTIVATE)
// lets a button that waited for its parent paint again, and cancelling the form's mode
// (CM_CANCELMODE) takes the button's glow away.
TEST_F(SkinnedButtonTest, ClassLibraryNotificationsReachTheButtonsHandlers) {
  // A glow image for the button section.
  auto glowPic = std::make_shared<TacSkinImage>(30, 30, 0xFFFF0000u);
  TsMaskData glow;
  glow.Bmp = glowPic;
  glow.SectionName = "BUTTON";
  glow.PropertyName = "GLOW0";
  glow.R = {0, 0, 30, 30};
  glow.ImageCount = 1;
  glow.WL = glow.WT = glow.WR = glow.WB = 10;
  auto& t = manager->Tables();
  TsMaskArray masks = t.Masks();
  masks.push_back(glow);
  t.SetTables(std::move(masks), {}, t.Sections());
  t.ComputeCachedIndexes();

  auto check = [&](auto* b) {
    ShowForm();
    SendMessageA(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    TsCommonData* d = b->SkinData();
    b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b));
    b->SetFocus();
    ASSERT_EQ(GetFocus(), b->Handle());
    ASSERT_NE(b->FadeTimer, nullptr) << "the hover fade runs";
    SendMessageA(b->Handle(), WM_CHAR, VK_SPACE, 0x00390001);
    EXPECT_EQ(b->FadeTimer, nullptr) << "CM_DIALOGCHAR with a space";

    d->Hold(kHoldParent);
    SendMessageA(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(d->HeldBack()) << "CM_UIACTIVATE";

    RECT r = b->BoundsRect();
    MapWindowPoints(form->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    d->GlowIndex = ShowGlowWindow(r, r, "BUTTON", "GLOW", 0, 255, nullptr, manager);
    ASSERT_GE(d->GlowIndex, 0);
    ASSERT_EQ(ShownGlowCount(), 1);
    form->SendCancelMode(nullptr);
    EXPECT_EQ(ShownGlowCount(), 0) << "CM_CANCELMODE";
    HideEveryGlowWindow();
    Free(b);
  };
  {
    SCOPED_TRACE("TsButton");
    check(Add<TsButton>("OK"));
  }
  {
    SCOPED_TRACE("TsBitBtn");
    check(Add<TsBitBtn>("OK"));
  }
}

// The owner-drawn button measures its item as large as itself.
TEST_F(SkinnedButtonTest, MeasureItemGivesTheButtonsSize) {
  auto* b = Add<TsButton>("OK", 90, 27);
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_BUTTON;
  EXPECT_EQ(b->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), 1);
  EXPECT_EQ(mis.itemWidth, 90u);
  EXPECT_EQ(mis.itemHeight, 27u);
  b->SetBounds(10, 10, 120, 40);
  EXPECT_EQ(b->Perform(CN_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), 1);
  EXPECT_EQ(mis.itemWidth, 120u);
  EXPECT_EQ(mis.itemHeight, 40u);
  // A message without its structure is answered and ignored.
  EXPECT_EQ(b->Perform(CN_MEASUREITEM, 0, 0), 1);
}

class TRaiser : public TObject {
 public:
  void Raise(TObject*) { throw Exception("Handler raised"); }
};

// The system button's drawing is off while the class library handles focus; a handler that
// raises there must not leave the button unpainted for good (drawing off clears WS_VISIBLE).
TEST_F(SkinnedButtonTest, ARaisingFocusHandlerLeavesTheButtonDrawing) {
  ShowForm();
  TRaiser raiser;
  for (bool bitBtn : {false, true})
    for (UINT msg : {UINT(CM_ENTER), UINT(CM_EXIT)}) {
      SCOPED_TRACE(std::string(bitBtn ? "TsBitBtn" : "TsButton") + (msg == CM_ENTER ? " OnEnter" : " OnExit"));
      TWinControl* b = bitBtn ? static_cast<TWinControl*>(Add<TsBitBtn>("OK")) : Add<TsButton>("OK");
      ASSERT_TRUE(GetWindowLongA(b->Handle(), GWL_STYLE) & WS_VISIBLE);
      (msg == CM_ENTER ? b->OnEnter : b->OnExit) = TNotifyEvent(&raiser, &TRaiser::Raise);
      EXPECT_THROW(b->Perform(msg, 0, 0), Exception);
      EXPECT_TRUE(GetWindowLongA(b->Handle(), GWL_STYLE) & WS_VISIBLE) << "drawing is on again";
      EXPECT_TRUE(IsWindowVisible(b->Handle()));
      Free(b);
    }
}

}  // namespace
}  // namespace qv::skin
