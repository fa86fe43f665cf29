// The skinned speed button on a hand-made skin whose three "SPEEDBUTTON" states have known
// solid frame colours: its states in the cache, groups, clicks, the drop-down part and its
// menu, the tool-button styles, the glyph frame geometry and the state animation.
#include <gtest/gtest.h>

#include <windowsx.h>

#include <functional>
#include <memory>
#include <vector>

#include "classes/publish.h"
#include "forms/skinned_classes.h"
#include "forms/controls/skinned_push_button.h"
#include "forms/controls/skinned_speed_button.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/paint/dc_fills.h"
#include "gui/statics/label.h"
#include "rtl/exceptions.h"
#include "skin_forms/screen_capture.h"
#include "skinned_controls_fixture.h"
#include "support/message_pump.h"

namespace qv::skin {
namespace {

using test_controls::CachePixel;
using test_controls::FrameImage;
using test_controls::kButtonFrame;
using test_controls::SolidSection;

constexpr COLORREF kFace = RGB(200, 200, 200);

void InstallSpeedButtonSkin(TsSkinManager* manager, bool fading = false) {
  TsMaskArray masks{FrameImage("SPEEDBUTTON", kButtonFrame)};
  TsGeneralData button = SolidSection("SPEEDBUTTON", kFace, 0);
  button.FadingEnabled = fading;
  button.FadingIterations = 6;
  TsGeneralDataArray sections{SolidSection("GLOBALINFO", RGB(240, 240, 240), -1), button};
  auto& t = manager->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

// A drop-down menu that records its pop-ups instead of running the system's menu loop.
class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  void Popup(int X, int Y) override {
    Popups.push_back(POINT{X, Y});
    if (During) During();
  }
  std::vector<POINT> Popups;
  std::function<void()> During;
};

struct Clicks : TObject {
  int Count = 0;
  void Clicked(TObject*) { ++Count; }
};

class SkinnedSpeedButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = Create<TsSkinManager>(nullptr);
    InstallSpeedButtonSkin(manager);
    form = Create<TForm>(Application);
    form->SetBounds(-3000, -3000, 400, 200);
    form->SetColor(clBlack);
    form->HandleNeeded();
  }
  void TearDown() override {
    Free(form);
    Free(manager);
  }
  TsSpeedButton* Add(int left = 10, int group = 0) {
    auto* b = Create<TsSpeedButton>(form);
    b->SetParent(form);
    b->SetBounds(left, 10, 60, 30);
    b->SetGroupIndex(group);
    return b;
  }
  // The cache after a paint.
  static COLORREF Frame(TsSpeedButton* b) {
    std::unique_ptr<TBitmap> bmp = NewBitmap32(b->Width(), b->Height());
    b->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
    const COLORREF painted = CachePixel(bmp.get(), 0, 0);
    EXPECT_EQ(painted, CachePixel(b->SkinData()->CacheBmp.get(), 0, 0));
    return painted;
  }
  static void Press(TControl* c, int x = 5) { c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5)); }
  static void Release(TControl* c, int x = 5) { c->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, 5)); }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
};

TEST_F(SkinnedSpeedButtonTest, EachStateHasItsFrameInTheCache) {
  TsSpeedButton* b = Add(10, 1);
  EXPECT_EQ(b->SkinData()->KindCode, kKindSpeedButton);
  EXPECT_EQ(Frame(b), kButtonFrame[0]);
  EXPECT_EQ(CachePixel(b->SkinData()->CacheBmp.get(), 30, 15), kFace);
  b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(b->VisualState(), 1);
  EXPECT_EQ(Frame(b), kButtonFrame[1]);
  b->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(Frame(b), kButtonFrame[0]);
  Press(b);
  EXPECT_EQ(Frame(b), kButtonFrame[2]);
  Release(b, 300);
  EXPECT_EQ(Frame(b), kButtonFrame[0]);
  b->SetDown(true);
  EXPECT_EQ(Frame(b), kButtonFrame[2]);
  b->SetAllowAllUp(true);
  b->SetDown(false);
  EXPECT_EQ(Frame(b), kButtonFrame[0]);
  b->SetEnabled(false);
  const COLORREF disabled = Frame(b);
  EXPECT_NE(disabled, kButtonFrame[0]);
  EXPECT_NE(disabled, RGB(0, 0, 0));
}

// What the user sees: the windowless button painted into its form on the screen, in each
// state, and the form's own colour around it.
TEST_F(SkinnedSpeedButtonTest, ScreenShowsEachStateInsideTheForm) {
  TsSpeedButton* b = Add(20, 1);
  b->SetAllowAllUp(true);
  form->SetBounds(40, 40, 400, 200);
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  RECT w{};
  GetWindowRect(form->Handle(), &w);
  // Client point (x, y) of the form in the shot of its window.
  auto at = [&](TBitmap* shot, int x, int y) {
    return test_controls::CachePixel(shot, origin.x - w.left + x, origin.y - w.top + y);
  };
  struct Case {
    const char* name;
    std::function<void()> set, reset;
    COLORREF frame;
  };
  const std::vector<Case> cases = {
      {"normal", [] {}, [] {}, kButtonFrame[0]},
      {"hot", [&] { b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b)); },
       [&] { b->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(b)); }, kButtonFrame[1]},
      {"down", [&] { b->SetDown(true); }, [&] { b->SetDown(false); }, kButtonFrame[2]},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.set();
    auto shot = test_screen::ShownNow(form->Handle());
    EXPECT_EQ(at(shot.get(), 20, 10), k.frame);
    EXPECT_EQ(at(shot.get(), 79, 39), k.frame);
    EXPECT_EQ(at(shot.get(), 50, 25), kFace);
    EXPECT_EQ(at(shot.get(), 19, 25), RGB(0, 0, 0)) << "the form beside the button";
    k.reset();
  }
  form->Hide();
}

TEST_F(SkinnedSpeedButtonTest, TheRealMouseGivesOneEnterAndOneLeaveAndTheHotLookFollows) {
  struct Log : TObject {
    std::vector<std::pair<TObject*, bool>> Seen;
    void Enter(TObject* s) { Seen.emplace_back(s, true); }
    void Leave(TObject* s) { Seen.emplace_back(s, false); }
  } log;
  auto pumpUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) qv_test::PumpMessages(10);
    return done();
  };
  SetCursorPos(0, 0);
  form->SetBounds(100, 100, 400, 200);
  TsSpeedButton* a = Add(10);
  TsSpeedButton* b = Add(100);
  for (TsSpeedButton* x : {a, b}) {
    x->OnMouseEnter = TNotifyEvent(&log, &Log::Enter);
    x->OnMouseLeave = TNotifyEvent(&log, &Log::Leave);
  }
  form->Show();
  qv_test::PumpMessages(50);
  auto centre = [&](TControl* c) {
    POINT p{c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
    ClientToScreen(form->Handle(), &p);
    return p;
  };
  POINT p = centre(a);
  SetCursorPos(p.x, p.y);
  ASSERT_TRUE(pumpUntil([&] { return a->MouseInControl(); }));
  EXPECT_TRUE(a->SkinData()->MouseAbove);
  EXPECT_EQ(Frame(a), kButtonFrame[1]);
  SetCursorPos(p.x + 4, p.y);  // a move inside the button is no new enter
  qv_test::PumpMessages(50);
  p = centre(b);
  SetCursorPos(p.x, p.y);
  ASSERT_TRUE(pumpUntil([&] { return b->MouseInControl(); }));
  EXPECT_FALSE(a->SkinData()->MouseAbove);
  EXPECT_EQ(Frame(a), kButtonFrame[0]);
  EXPECT_EQ(Frame(b), kButtonFrame[1]);
  SetCursorPos(0, 0);
  ASSERT_TRUE(pumpUntil([&] { return !b->MouseInControl(); }));
  qv_test::PumpMessages(50);
  EXPECT_EQ(Frame(b), kButtonFrame[0]);
  using E = std::pair<TObject*, bool>;
  EXPECT_EQ(log.Seen, (std::vector<E>{E{a, true}, E{a, false}, E{b, true}, E{b, false}}));
}

TEST_F(SkinnedSpeedButtonTest, AGroupRepaintsTheButtonThatWentUp) {
  TsSpeedButton* a = Add(10, 1);
  TsSpeedButton* b = Add(80, 1);
  Press(a);
  Release(a);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(CachePixel(a->SkinData()->CacheBmp.get(), 0, 0), kButtonFrame[2]);
  Press(b);
  Release(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  // The cache of the button that went up was rebuilt at once.
  EXPECT_EQ(CachePixel(a->SkinData()->CacheBmp.get(), 0, 0), kButtonFrame[0]);
  EXPECT_EQ(CachePixel(b->SkinData()->CacheBmp.get(), 0, 0), kButtonFrame[2]);
}

TEST_F(SkinnedSpeedButtonTest, AnOverlappingSiblingStaysOnTopOfTheCache) {
  TsSpeedButton* b = Add();
  auto* label = Create<TLabel>(form);
  label->SetAutoSize(false);
  label->SetParent(form);
  label->SetBounds(20, 15, 20, 10);
  label->SetTransparent(false);
  label->SetColor(clRed);
  // A sibling that only touches the button from outside is left alone.
  auto* apart = Create<TLabel>(form);
  apart->SetAutoSize(false);
  apart->SetParent(form);
  apart->SetBounds(0, 0, 5, 5);
  apart->SetTransparent(false);
  apart->SetColor(clBlue);
  b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b));
  TBitmap* cache = b->SkinData()->CacheBmp.get();
  // The label stands at (10, 5) .. (30, 15) of the cache.
  EXPECT_EQ(CachePixel(cache, 15, 8), RGB(255, 0, 0));
  EXPECT_EQ(CachePixel(cache, 0, 0), kButtonFrame[1]);
  EXPECT_EQ(CachePixel(cache, 40, 20), kFace);
}

TEST_F(SkinnedSpeedButtonTest, AClickFiresOnce) {
  TsSpeedButton* b = Add();
  Clicks clicks;
  b->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
  Press(b);
  Release(b);
  EXPECT_EQ(clicks.Count, 1);
  // Hints are suspended during the press only.
  EXPECT_FALSE(HintsSuspended);
}

TEST_F(SkinnedSpeedButtonTest, TheDropDownPartOpensTheMenuAndOnlyIt) {
  TsSpeedButton* b = Add();
  b->SetButtonStyle(tbsDropDown);
  ASSERT_EQ(b->Width(), 76);
  auto* menu = Create<TRecordingMenu>(form);
  b->SetDropdownMenu(menu);
  Clicks clicks;
  b->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
  bool openDuringPopup = false;
  TControl* pending = nullptr;
  TComponent* component = nullptr;
  menu->During = [&] {
    openDuringPopup = b->MenuOpen;
    pending = PendingDropDownButton;
    component = menu->PopupComponent();
  };
  // Left of the last 16 pixels: a click, no menu.
  Press(b, 30);
  Release(b, 30);
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_TRUE(menu->Popups.empty());
  // In the last 16 pixels: the menu below the button, no click.
  Press(b, 70);
  Release(b, 70);
  EXPECT_EQ(clicks.Count, 1);
  ASSERT_EQ(menu->Popups.size(), 1u);
  const POINT below = b->ClientToScreen(POINT{0, b->Height() + 1});
  EXPECT_EQ(menu->Popups[0].x, below.x);
  EXPECT_EQ(menu->Popups[0].y, below.y);
  EXPECT_TRUE(openDuringPopup);
  EXPECT_EQ(pending, b);
  EXPECT_EQ(component, b);  // the menu knows the button it drops down from
  EXPECT_FALSE(b->MenuOpen);
  EXPECT_EQ(PendingDropDownButton, nullptr);
}

TEST_F(SkinnedSpeedButtonTest, WithoutOnClickAnyPressOpensTheMenuShowingDown) {
  TsSpeedButton* b = Add();
  b->SetButtonStyle(tbsDropDown);
  auto* menu = Create<TRecordingMenu>(form);
  b->SetDropdownMenu(menu);
  TButtonState during = bsUp;
  COLORREF frameDuring = 0;
  menu->During = [&] {
    during = b->State();
    frameDuring = CachePixel(b->SkinData()->CacheBmp.get(), 0, 0);
    // A second press while the menu shows opens no other menu.
    Press(b, 5);
  };
  Press(b, 5);
  Release(b, 5);
  EXPECT_EQ(menu->Popups.size(), 1u);
  EXPECT_EQ(during, bsDown);
  EXPECT_EQ(frameDuring, kButtonFrame[2]);
  EXPECT_EQ(b->State(), bsUp);
  EXPECT_FALSE(DropDownShowing);
}

// The system's menu loop takes the release of the press that opened the menu: the button
// never sees its mouse-up, so the hints come back through the menu (its first skinned item)
// or, failing that, when the menu returns.
TEST_F(SkinnedSpeedButtonTest, HintsComeBackAfterTheDropDownMenuTookTheRelease) {
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_TRUE(engine);
  for (bool skinnedMenu : {true, false}) {
    SCOPED_TRACE(skinnedMenu ? "skinned menu" : "menu drawn by the system");
    engine->SetActive(skinnedMenu);
    Application->SetShowHint(true);
    TsSpeedButton* b = Add();
    b->SetButtonStyle(tbsDropDown);
    auto* menu = Create<TRecordingMenu>(form);
    auto* item = Create<TMenuItem>(menu);
    item->SetCaption("Eintrag");
    menu->Items()->Add(item);
    b->SetDropdownMenu(menu);
    bool hintsWhileOpening = true, hintsAfterFirstItem = false;
    menu->During = [&] {
      hintsWhileOpening = Application->ShowHint();
      if (!skinnedMenu) return;
      std::unique_ptr<TBitmap> bmp = NewBitmap32(120, 22);
      engine->DrawPopupItem(item, bmp->Canvas(), RECT{0, 0, 120, 22}, 0);
      hintsAfterFirstItem = Application->ShowHint();
    };
    Press(b, 70);  // no release: the menu's loop had it
    EXPECT_EQ(menu->Popups.size(), 1u);
    EXPECT_FALSE(hintsWhileOpening) << "the press suspends the hints";
    if (skinnedMenu) {
      EXPECT_TRUE(hintsAfterFirstItem) << "the first item gives them back";
    }
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_FALSE(HintsSuspended);
    Free(b);
    Free(menu);
  }
  engine->SetActive(false);
}

// A half-transparent border shows whether it was laid over the face once or twice.
TEST_F(SkinnedSpeedButtonTest, WithoutDrawOverBorderTheBorderIsLaidOnceAfterTheCaption) {
  TsMaskData border = FrameImage("SPEEDBUTTON", kButtonFrame);
  auto img = std::make_shared<TacSkinImage>(*border.Bmp);
  for (uint32_t& p : img->Pixels) p = (p & 0x00FFFFFFu) | 0x80000000u;
  border.Bmp = img;
  TsGeneralDataArray sections{SolidSection("GLOBALINFO", RGB(240, 240, 240), -1),
                              SolidSection("SPEEDBUTTON", kFace, 0)};
  auto& t = manager->Tables();
  t.SetTables(TsMaskArray{border}, {}, std::move(sections));
  t.ComputeCachedIndexes();

  TsSpeedButton* b = Add();
  b->SetButtonStyle(tbsDropDown);
  b->SetDropdownMenu(Create<TRecordingMenu>(form));
  auto picture = [&](bool overBorder) {
    b->SetDrawOverBorder(overBorder);
    b->SkinData()->BgDirty = true;
    Frame(b);
    TBitmap* cache = b->SkinData()->CacheBmp.get();
    return std::vector<COLORREF>{CachePixel(cache, 0, 15), CachePixel(cache, 30, 0), CachePixel(cache, 59, 15),
                                 CachePixel(cache, 60, 15), CachePixel(cache, b->Width() - 1, 15)};
  };
  const std::vector<COLORREF> over = picture(true);
  EXPECT_NE(over[0], kButtonFrame[0]) << "the border is half transparent";
  EXPECT_EQ(picture(false), over) << "main and drop-down part: the border once, as with DrawOverBorder";

  // The caption runs under the border without DrawOverBorder and over it with.
  b->SetCaption("WWWWWWWWWWWW");
  b->Font()->SetColor(clBlack);
  b->SetMargin(-1);
  b->SetTextAlignment(taLeftJustify);
  auto darkOnLeftBorder = [&](bool overBorder) {
    b->SetDrawOverBorder(overBorder);
    b->SkinData()->BgDirty = true;
    Frame(b);
    int dark = 0;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < 2; ++x)
        if (GetRValue(CachePixel(b->SkinData()->CacheBmp.get(), x, y)) < 60) ++dark;
    return dark;
  };
  EXPECT_GT(darkOnLeftBorder(true), 0);
  EXPECT_EQ(darkOnLeftBorder(false), 0);
}

TEST_F(SkinnedSpeedButtonTest, AButtonFreedWhileItsMenuShowsIsNotTouchedAfterwards) {
  TsSpeedButton* b = Add();
  b->SetButtonStyle(tbsDropDown);
  auto* menu = Create<TRecordingMenu>(form);
  b->SetDropdownMenu(menu);
  menu->During = [&] { Free(b); };
  Press(b, 70);
  EXPECT_EQ(menu->Popups.size(), 1u);
  EXPECT_FALSE(DropDownShowing);
  EXPECT_EQ(PendingDropDownButton, nullptr);
}

TEST_F(SkinnedSpeedButtonTest, SwitchingToDropDownAndBackKeepsTheMainPart) {
  TsSpeedButton* b = Add();
  b->SetButtonStyle(tbsDropDown);
  EXPECT_EQ(b->Width(), 60 + kDropDownWidth);
  // The main part keeps its frame; the drop-down part has one of its own.
  Frame(b);
  EXPECT_EQ(CachePixel(b->SkinData()->CacheBmp.get(), 59, 15), kButtonFrame[0]);
  EXPECT_EQ(CachePixel(b->SkinData()->CacheBmp.get(), 60, 15), kButtonFrame[0]);
  b->SetButtonStyle(tbsCheck);
  EXPECT_EQ(b->Width(), 60);
  b->SetButtonStyle(tbsSeparator);
  EXPECT_EQ(b->Width(), 60);
  // A separator shows only what lies behind it.
  form->SetColor(static_cast<TColor>(RGB(10, 20, 200)));
  b->SkinData()->BgDirty = true;
  EXPECT_EQ(Frame(b), RGB(10, 20, 200));
  EXPECT_EQ(CachePixel(b->SkinData()->CacheBmp.get(), 30, 15), RGB(10, 20, 200));
}

TEST_F(SkinnedSpeedButtonTest, GlyphFramesAndTheReflectedLift) {
  TsSpeedButton* b = Add();
  b->SetBounds(10, 10, 80, 40);
  b->Glyph()->SetSize(64, 12);
  b->SetNumGlyphs(4);
  EXPECT_EQ(b->GlyphFrameWidth(), 16);
  EXPECT_EQ(b->GlyphFrameHeight(), 12);
  const RECT plain = b->GlyphBounds();
  EXPECT_EQ(plain.right - plain.left, 16);
  // Centred without caption: (80 - 16) div 2, (40 - 12) div 2.
  EXPECT_EQ(plain.left, 32);
  EXPECT_EQ(plain.top, 14);
  b->SetReflected(true);
  const RECT lifted = b->GlyphBounds();
  EXPECT_EQ(lifted.top, plain.top - 12 / 6);
  // Pressed: moved by (1, 1).
  b->SetReflected(false);
  b->SetState(bsDown);
  EXPECT_EQ(b->GlyphBounds().left, plain.left + 1);
  EXPECT_EQ(b->GlyphBounds().top, plain.top + 1);
}

TEST_F(SkinnedSpeedButtonTest, ShowCaptionFalseKeepsTheTextToRestore) {
  TsSpeedButton* b = Add();
  b->SetCaption("Öffnen");
  b->SetShowCaption(false);
  EXPECT_EQ(b->Caption(), "");
  b->SetShowCaption(true);
  EXPECT_EQ(b->Caption(), "Öffnen");
}

TEST_F(SkinnedSpeedButtonTest, HoverAnimatesInFullStepsAndPressInHalfSteps) {
  InstallSpeedButtonSkin(manager, true);
  TsSpeedButton* b = Add();
  b->SetAnimatEvents((1u << aeMouseEnter) | (1u << aeMouseLeave) | (1u << aeMouseDown) | (1u << aeMouseUp));
  b->SkinData()->UpdateIndexes();
  Frame(b);  // a cache to fade from
  b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b));
  ASSERT_NE(b->AnimTimer, nullptr);
  EXPECT_EQ(b->AnimTimer->StepCount, 6);
  // The cache already shows the new state; the animation blends towards it.
  EXPECT_EQ(CachePixel(b->SkinData()->CacheBmp.get(), 0, 0), kButtonFrame[1]);
  b->StopAnimation();
  Frame(b);
  Press(b);
  ASSERT_NE(b->AnimTimer, nullptr);
  EXPECT_EQ(b->AnimTimer->StepCount, 3);
  // The animation ends by itself and frees its timer.
  for (int i = 0; i < 300 && b->AnimTimer; ++i) qv_test::PumpMessages(10);
  EXPECT_EQ(b->AnimTimer, nullptr);
  EXPECT_EQ(Frame(b), kButtonFrame[2]);
  Release(b);
  b->StopAnimation();
}

// The fade settings the button reads from its section: the count is limited to 0..1000; a
// control without a section never fades (its count, 5, is then never used).
TEST_F(SkinnedSpeedButtonTest, FadeSettingsComeFromTheSection) {
  struct Case {
    const char* what;
    const char* section;
    bool enabled;
    int32_t iterations;
    bool wantEnabled;
    int32_t wantIterations;
  } cases[] = {
      {"fading on", "SPEEDBUTTON", true, 6, true, 6},
      {"fading off", "SPEEDBUTTON", false, 6, false, 6},
      {"count below zero", "SPEEDBUTTON", true, -3, true, 0},
      {"count above the limit", "SPEEDBUTTON", true, 5000, true, 1000},
      {"no such section", "NOSUCHSECTION", true, 6, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager->Tables().EditSection(manager->GetSkinIndex("SPEEDBUTTON"), [&](TsGeneralData& s) {
      s.FadingEnabled = c.enabled;
      s.FadingIterations = c.iterations;
    });
    TsSpeedButton* b = Add();
    b->SkinData()->SetSkinSection(c.section);
    b->SkinData()->UpdateIndexes();
    EXPECT_EQ(FadingEnabled(b->SkinData()), c.wantEnabled);
    EXPECT_EQ(FadingIterations(b->SkinData()), c.wantIterations);
    Free(b);
  }
  EXPECT_FALSE(FadingEnabled(nullptr));
}

TEST_F(SkinnedSpeedButtonTest, WithoutASkinTheButtonPaintsItself) {
  TsSpeedButton* b = Add();
  manager->SetActive(false);
  EXPECT_FALSE(b->SkinData()->Skinned());
  // The system's own raised button face, or a flat button filled with its own colour, over a
  // bitmap in a colour no button uses, so an unpainted pixel shows.
  const COLORREF marker = RGB(1, 2, 3);
  for (bool flat : {false, true}) {
    SCOPED_TRACE(flat ? "flat" : "raised");
    b->SetFlat(flat);
    b->SetTransparent(false);
    const COLORREF face = ColorToRGB(flat ? b->Color() : clBtnFace);
    ASSERT_NE(face, marker);
    std::unique_ptr<TBitmap> bmp = NewBitmap32(b->Width(), b->Height());
    PaintSolidRect(bmp->Canvas()->Handle(), RECT{0, 0, b->Width(), b->Height()}, marker);
    b->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
    GdiFlush();
    int unpainted = 0;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) unpainted += CachePixel(bmp.get(), x, y) == marker;
    EXPECT_EQ(unpainted, 0) << "the whole button is painted";
    EXPECT_EQ(CachePixel(bmp.get(), 4, 4), face);
    EXPECT_EQ(CachePixel(bmp.get(), b->Width() - 5, b->Height() - 5), face);
    for (COLORREF skin : kButtonFrame) EXPECT_NE(CachePixel(bmp.get(), 0, 0), skin) << "no skin frame";
  }
  EXPECT_EQ(SendAlphaCmdToControl(b, AC_QUERYSKINNED, 0), 1);
}

// The skin's "DIVIDER" image stands (in its second state) in a strip of its frame width at
// the divider's centre, over what lies behind; the drop-down part shows the arrow image of
// "SCROLLBTNBOTTOM" in the part's state, centred in the part and one pixel to the right.
TEST_F(SkinnedSpeedButtonTest, DividerAndDropDownArrowComeFromTheSkinsImages) {
  constexpr COLORREF kDivider[3] = {RGB(10, 20, 30), RGB(40, 220, 60), RGB(70, 80, 90)};
  constexpr COLORREF kArrow[3] = {RGB(250, 10, 10), RGB(10, 10, 250), RGB(10, 250, 250)};
  {
    auto& t = manager->Tables();
    TsMaskArray masks = t.Masks();
    masks.push_back(FrameImage("DIVIDER", kDivider));
    TsMaskData arrow = FrameImage("SCROLLBTNBOTTOM", kArrow);
    arrow.PropertyName = "GLYPHMASK";
    masks.push_back(arrow);
    TsGeneralDataArray sections = t.Sections();
    sections.push_back(SolidSection("DIVIDER", RGB(1, 2, 3), -1));
    sections.push_back(SolidSection("SCROLLBTNBOTTOM", RGB(4, 5, 6), -1));
    t.SetTables(std::move(masks), {}, std::move(sections));
    t.ComputeCachedIndexes();
  }
  TsSpeedButton* divider = Add(10);
  divider->SetButtonStyle(tbsDivider);
  Frame(divider);
  TBitmap* cache = divider->SkinData()->CacheBmp.get();
  // 60 wide, frames 6 wide: the strip (27, 0, 33, 30).
  EXPECT_EQ(CachePixel(cache, 27, 15), kDivider[1]);
  EXPECT_EQ(CachePixel(cache, 32, 15), kDivider[1]);
  EXPECT_EQ(CachePixel(cache, 26, 15), RGB(0, 0, 0)) << "the form's colour beside the strip";
  EXPECT_EQ(CachePixel(cache, 33, 15), RGB(0, 0, 0));

  TsSpeedButton* drop = Add(100, 2);
  drop->SetAllowAllUp(true);
  drop->SetButtonStyle(tbsDropDown);
  ASSERT_EQ(drop->Width(), 76);
  Frame(drop);
  cache = drop->SkinData()->CacheBmp.get();
  // The part (60, 0, 76, 30): the arrow's 6 x 6 frame at (60 + 5 + 1, 12).
  EXPECT_EQ(CachePixel(cache, 66, 12), kArrow[0]);
  EXPECT_EQ(CachePixel(cache, 71, 17), kArrow[0]);
  EXPECT_NE(CachePixel(cache, 65, 12), kArrow[0]);
  EXPECT_NE(CachePixel(cache, 72, 17), kArrow[0]);
  drop->SetDown(true);
  Frame(drop);
  EXPECT_EQ(CachePixel(drop->SkinData()->CacheBmp.get(), 68, 14), kArrow[2]) << "the pressed part's arrow";
}

TEST_F(SkinnedSpeedButtonTest, UnskinnedDividerIsASunkenLineTwoPixelsWide) {
  TsSpeedButton* b = Add();
  b->SetButtonStyle(tbsDivider);
  manager->SetActive(false);
  const COLORREF marker = RGB(1, 2, 3);
  std::unique_ptr<TBitmap> bmp = NewBitmap32(b->Width(), b->Height());
  PaintSolidRect(bmp->Canvas()->Handle(), RECT{0, 0, b->Width(), b->Height()}, marker);
  b->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
  GdiFlush();
  const int x = (b->Width() - 2) / 2, y = b->Height() / 2;
  EXPECT_EQ(CachePixel(bmp.get(), x, y), ColorToRGB(clBtnShadow));
  EXPECT_EQ(CachePixel(bmp.get(), x + 1, y), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(CachePixel(bmp.get(), x - 1, y), marker);
  EXPECT_EQ(CachePixel(bmp.get(), x + 2, y), marker);
  EXPECT_EQ(CachePixel(bmp.get(), x, 1), marker) << "two pixels free at the top";
  EXPECT_EQ(CachePixel(bmp.get(), x, 2), ColorToRGB(clBtnShadow));
}

// Without a skin the caption is written in the system's button-text colour, not in a colour
// of the control's font.
TEST_F(SkinnedSpeedButtonTest, UnskinnedCaptionIsInButtonTextColour) {
  TsSpeedButton* b = Add();
  b->SetCaption("WWWW");
  b->Font()->SetColor(clRed);
  manager->SetActive(false);
  std::unique_ptr<TBitmap> bmp = NewBitmap32(b->Width(), b->Height());
  b->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
  GdiFlush();
  const COLORREF text = ColorToRGB(clBtnText), face = ColorToRGB(clBtnFace);
  ASSERT_NE(text, face);
  int textPixels = 0, red = 0;
  for (int y = 3; y < b->Height() - 3; ++y)
    for (int x = 3; x < b->Width() - 3; ++x) {
      const COLORREF c = CachePixel(bmp.get(), x, y);
      textPixels += c == text;
      red += c == RGB(255, 0, 0);
    }
  EXPECT_GT(textPixels, 0);
  EXPECT_EQ(red, 0);
}

// Layout setters and AC_REPAINTNOW make the picture again at once, not at a later paint.
TEST_F(SkinnedSpeedButtonTest, LayoutChangesAndRepaintNowRebuildTheCacheAtOnce) {
  form->Show();
  TsSpeedButton* b = Add();
  b->SetCaption("Ab");
  Frame(b);
  std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"TextAlignment", [&] { b->SetTextAlignment(taLeftJustify); }},
      {"Alignment", [&] { b->SetAlignment(taRightJustify); }},
      {"Reflected", [&] { b->SetReflected(true); }},
      {"DrawOverBorder", [&] { b->SetDrawOverBorder(false); }},
      {"TextOffset", [&] { b->SetTextOffset(3); }},
      {"Grayed", [&] { b->SetGrayed(true); }},
      {"Blend", [&] { b->SetBlend(40); }},
      {"ShowCaption", [&] { b->SetShowCaption(false); }},
      {"AC_REPAINTNOW", [&] { SendAlphaCmdToControl(b, AC_REPAINTNOW, 0); }},
  };
  for (auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    b->SkinData()->BgDirty = false;
    b->SkinData()->CacheBmp->SetSize(1, 1);  // a stale picture the change must replace
    change();
    EXPECT_FALSE(b->SkinData()->BgDirty);
    EXPECT_EQ(b->SkinData()->CacheBmp->Width(), b->Width());
  }
  form->Hide();
}

// The animation's end frees its timer and nothing more: its last frame already showed the
// finished cache, which is not made or drawn again.
TEST_F(SkinnedSpeedButtonTest, StopAnimationOnlyStopsTheAnimation) {
  InstallSpeedButtonSkin(manager, true);
  form->Show();
  TsSpeedButton* b = Add();
  b->SetAnimatEvents(1u << aeMouseEnter);
  b->SkinData()->UpdateIndexes();
  Frame(b);  // a cache to fade from
  b->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(b));
  ASSERT_NE(b->AnimTimer, nullptr);
  b->SkinData()->BgDirty = true;
  b->SkinData()->CacheBmp->SetSize(1, 1);  // a stale picture that a redraw would replace
  EXPECT_EQ(SendAlphaCmdToControl(b, AC_STOPANIMATION, 0), 0);
  EXPECT_EQ(b->AnimTimer, nullptr);
  EXPECT_TRUE(b->SkinData()->BgDirty);
  EXPECT_EQ(b->SkinData()->CacheBmp->Width(), 1);
  form->Hide();
}

// Skinned and ready, the button answers whether it is preparing by its update block alone;
// before it is ready (no parent yet) the common answer stands, which counts a dirty
// background too.
TEST_F(SkinnedSpeedButtonTest, OnlyAReadyButtonAnswersWhetherItIsPreparingByItself) {
  InstallSpeedButtonSkin(manager, true);
  TsSpeedButton* b = Add();
  b->SetParent(nullptr);
  b->SkinData()->ReleaseHold();
  b->SkinData()->BgDirty = true;
  EXPECT_EQ(SendAlphaCmdToControl(b, AC_QUERYPREPARING, 0), 1) << "a button without parent answered for itself";
  b->SetParent(form);
  b->SkinData()->ReleaseHold();
  b->SkinData()->BgDirty = true;
  EXPECT_EQ(SendAlphaCmdToControl(b, AC_QUERYPREPARING, 0), 0);
}

TEST_F(SkinnedSpeedButtonTest, LayoutsCanHoldIt) {
  RegisterSkinnedFormClasses();
  EXPECT_EQ(FindClass("TsSpeedButton"), &TsSpeedButton::StaticClass());
}

// A drop-down menu whose handler raises: the press suspended the hints and drew the button
// down; both come back as after a menu that returned.
TEST_F(SkinnedSpeedButtonTest, AMenuThatRaisesGivesTheHintsBackAndLetsTheButtonUp) {
  for (bool withClick : {false, true}) {
    SCOPED_TRACE(withClick ? "with OnClick" : "without OnClick");
    Application->SetShowHint(true);
    TsSpeedButton* b = Add();
    b->SetButtonStyle(tbsDropDown);
    auto* menu = Create<TRecordingMenu>(form);
    b->SetDropdownMenu(menu);
    Clicks clicks;
    if (withClick) b->OnClick = TNotifyEvent(&clicks, &Clicks::Clicked);
    menu->During = [] { throw Exception("Handler raised"); };
    EXPECT_THROW(Press(b, 70), Exception);
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_FALSE(HintsSuspended);
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_FALSE(DropDownShowing);
    EXPECT_FALSE(b->MenuOpen);
    EXPECT_EQ(PendingDropDownButton, nullptr);
    EXPECT_EQ(Frame(b), kButtonFrame[0]) << "drawn up";
    // The next press opens the menu again.
    menu->During = nullptr;
    Press(b, 70);
    Release(b, 70);
    EXPECT_EQ(menu->Popups.size(), 2u);
    Free(b);
    Free(menu);
  }
}

}  // namespace
}  // namespace qv::skin
