#include "forms/controls/skinned_check_box.h"

#include <windowsx.h>

#include <functional>

#include "core/picture.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/timers/fade_timer.h"
#include "gdi/control_paint/glyph_paint.h"
#include "classes/layout_reader.h"
#include "gui/graphics/image_list.h"
#include "rtl/exceptions.h"
#include "skin_forms/label_fixture.h"
#include "skin_forms/screen_capture.h"

namespace qv::skin::test_forms {
namespace {

constexpr COLORREF kNormalBg = RGB(200, 200, 200);
constexpr COLORREF kHotBg = RGB(150, 220, 150);
constexpr int kBox = 12;  // one state frame of the box images

// Frame colours per image: normal, hot, pressed.
struct BoxColours {
  COLORREF normal, hot, pressed;
};
constexpr BoxColours kUnchecked{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
constexpr BoxColours kChecked{RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 128)};
constexpr BoxColours kGrayed{RGB(90, 60, 30), RGB(30, 60, 90), RGB(60, 90, 30)};

uint32_t Pixel(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// An image of its own: three solid state frames over a black (opaque) mask row, or without
// the mask row (one row of frames, as the project's skin has them).
TsMaskData BoxImage(const char* name, const BoxColours& c, int rows = 2) {
  auto img = std::make_shared<TacSkinImage>(3 * kBox, rows * kBox, 0xFF000000u);
  const COLORREF frames[] = {c.normal, c.hot, c.pressed};
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < kBox; ++y)
      for (int x = 0; x < kBox; ++x) img->Pixels[size_t(y) * img->Width + f * kBox + x] = Pixel(frames[f]);
  TsMaskData m;
  m.Bmp = img;
  m.SectionName = "GLOBALINFO";
  m.PropertyName = name;
  m.R = {0, 0, img->Width, img->Height};
  m.ImageCount = 3;
  m.MaskType = rows == 2 ? 1 : 0;
  return m;
}

TsGeneralData CheckBoxSection() {
  TsGeneralData s = Section("CHECKBOX", kNormalBg, clBlack);
  s.Props[1].Color = kHotBg;
  s.HotColor = static_cast<int32_t>(kHotBg);
  s.States = 2;
  return s;
}

// Records the events of a box, with the state the box had when each came.
class TEventLog : public TObject {
 public:
  explicit TEventLog(TCustomCheckBox* box) : box_(box) {}
  std::vector<std::string> Log;
  void Click(TObject*) { Add("click"); }
  void DblClick(TObject*) { Add("dblclick"); }
  void MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Add("down"); }
  void MouseUp(TObject*, TMouseButton, TShiftState, int, int) { Add("up"); }
  void KeyUp(TObject*, WORD&, TShiftState) { Add("keyup"); }
  void Attach() {
    box_->OnClick = TNotifyEvent(this, &TEventLog::Click);
    box_->OnDblClick = TNotifyEvent(this, &TEventLog::DblClick);
    box_->OnMouseDown = TMouseEvent(this, &TEventLog::MouseDown);
    box_->OnMouseUp = TMouseEvent(this, &TEventLog::MouseUp);
    box_->OnKeyUp = TKeyEvent(this, &TEventLog::KeyUp);
  }

 private:
  void Add(const char* what) { Log.push_back(std::string(what) + ":" + std::to_string(int(box_->State()))); }
  TCustomCheckBox* box_;
};

class CheckBoxTest : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    InstallSkin(manager, {Section("GLOBALINFO", clWhite, clBlack), CheckBoxSection()},
                {BoxImage("BOXUNCHECKED", kUnchecked), BoxImage("BOXCHECKED", kChecked),
                 BoxImage("BOXGRAYED", kGrayed)});
    box = Create<TsCheckBox>(form);
    box->SetAutoSize(false);
    box->SetBounds(10, 10, 100, 24);
    box->SetParent(form);
    box->HandleNeeded();
    ShowWindow(form->Handle(), SW_SHOWNA);
    Skin(box);
    log = std::make_unique<TEventLog>(box);
    log->Attach();
  }
  void TearDown() override {
    log.reset();
    SkinnedFormTest::TearDown();
  }
  void Skin(TsCheckBox* b) {
    Command(b, AC_NEWSKIN, manager);
    Command(b, AC_REFRESH, manager);
    ASSERT_TRUE(b->SkinData()->Skinned(true));
  }
  static void Send(TWinControl* c, UINT msg, WPARAM w = 0, LPARAM l = MAKELPARAM(5, 5)) {
    SendMessageA(c->Handle(), msg, w, l);
  }
  static void Click(TWinControl* c) {
    Send(c, WM_LBUTTONDOWN, MK_LBUTTON);
    Send(c, WM_LBUTTONUP);
  }
  static LRESULT SystemCheck(TWinControl* c) { return SendMessageA(c->Handle(), BM_GETCHECK, 0, 0); }
  COLORREF CachePixel(int x, int y) {
    box->RebuildCache();
    return PixelAt(box->SkinData()->CacheBmp.get(), x, y);
  }
  // The box's centre and a point of the plain background (right of the empty caption).
  POINT BoxCentre() {
    RECT g = box->GlyphRect();
    return POINT{(g.left + g.right) / 2, (g.top + g.bottom) / 2};
  }
  COLORREF BoxPixel() {
    POINT p = BoxCentre();
    return CachePixel(p.x, p.y);
  }
  COLORREF BgPixel() { return CachePixel(box->Width() - 4, box->Height() / 2); }

  TsCheckBox* box = nullptr;
  std::unique_ptr<TEventLog> log;
};

TEST_F(CheckBoxTest, CacheShowsSectionAndBoxForEveryState) {
  struct Case {
    TCheckBoxState state;
    bool hot, pressed;
    COLORREF bg, boxColour;
  } cases[] = {
      {cbUnchecked, false, false, kNormalBg, kUnchecked.normal}, {cbUnchecked, true, false, kHotBg, kUnchecked.hot},
      {cbUnchecked, true, true, kHotBg, kUnchecked.pressed},     {cbChecked, false, false, kNormalBg, kChecked.normal},
      {cbChecked, true, false, kHotBg, kChecked.hot},            {cbChecked, true, true, kHotBg, kChecked.pressed},
      {cbGrayed, false, false, kNormalBg, kGrayed.normal},
  };
  box->SetAllowGrayed(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hot " << c.hot << " pressed " << c.pressed);
    box->SetState(c.state);
    box->SkinData()->MouseAbove = c.hot;
    if (c.pressed) Send(box, WM_LBUTTONDOWN, MK_LBUTTON);
    EXPECT_EQ(box->Pressed(), c.pressed);
    EXPECT_EQ(BgPixel(), c.bg);
    EXPECT_EQ(BoxPixel(), c.boxColour);
    if (c.pressed) box->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(box));  // let go elsewhere: no toggle
    EXPECT_EQ(box->State(), c.state);
    box->SkinData()->MouseAbove = false;
  }
  // The box sits Margin pixels from the left edge, vertically centred.
  const RECT g = box->GlyphRect();
  EXPECT_EQ(g.left, 2);
  EXPECT_EQ(g.top, (24 - kBox) / 2);
  EXPECT_EQ(g.right - g.left, kBox);
  EXPECT_EQ(g.bottom - g.top, kBox);
}

// What the user sees: the box image of each state and the section behind it, on the screen.
TEST_F(CheckBoxTest, ScreenShowsTheBoxOfEachStateOverItsSection) {
  form->SetBounds(40, 40, form->Width(), form->Height());
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const POINT c = BoxCentre();
  struct Case {
    const char* name;
    std::function<void()> set, reset;
    COLORREF box, bg;
  };
  const std::vector<Case> cases = {
      {"unchecked", [] {}, [] {}, kUnchecked.normal, kNormalBg},
      {"checked", [&] { box->SetChecked(true); }, [&] { box->SetChecked(false); }, kChecked.normal, kNormalBg},
      {"grayed",
       [&] {
         box->SetAllowGrayed(true);
         box->SetState(cbGrayed);
       },
       [&] { box->SetState(cbUnchecked); }, kGrayed.normal, kNormalBg},
      {"hot", [&] { box->SkinData()->MouseAbove = true; }, [&] { box->SkinData()->MouseAbove = false; },
       kUnchecked.hot, kHotBg},
      {"pressed",
       [&] {
         box->SkinData()->MouseAbove = true;
         Send(box, WM_LBUTTONDOWN, MK_LBUTTON);
         ASSERT_TRUE(box->Pressed());
       },
       [&] { box->Perform(CM_MOUSELEAVE, 0, 0); }, kUnchecked.pressed, kHotBg},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.set();
    auto shot = test_screen::ShownNow(box->Handle());
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), c.x, c.y), k.box);
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), box->Width() - 4, box->Height() / 2), k.bg);
    k.reset();
  }
}

// A box image of one row of frames is as high as the image, not half of it: the box is
// centred in the control and shown whole.
TEST_F(CheckBoxTest, ScreenShowsAOneRowBoxImageCentredAndWhole) {
  InstallSkin(manager, {Section("GLOBALINFO", clWhite, clBlack), CheckBoxSection()},
              {BoxImage("BOXUNCHECKED", kUnchecked, 1), BoxImage("BOXCHECKED", kChecked, 1),
               BoxImage("BOXGRAYED", kGrayed, 1)});
  Skin(box);
  form->SetBounds(40, 40, form->Width(), form->Height());
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const RECT g = box->GlyphRect();
  EXPECT_EQ(g.bottom - g.top, kBox);
  auto shot = test_screen::ShownNow(box->Handle());
  const int x = g.left + kBox / 2, top = (box->Height() - kBox) / 2;
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), x, top - 1), kNormalBg);
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), x, top), kUnchecked.normal);
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), x, top + kBox - 1), kUnchecked.normal);
  EXPECT_EQ(test_screen::ShotPixel(shot.get(), x, top + kBox), kNormalBg);
}

// A paint builds the cache only when something the box shows changed: repaints with nothing
// changed build none, each change (a state, the hot look set without any message, a caption)
// is on the screen at once, and a new parent colour under the box builds it anew.
TEST_F(CheckBoxTest, APaintBuildsTheCacheOnlyWhenWhatTheBoxShowsChanged) {
  form->SetBounds(40, 40, form->Width(), form->Height());
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  test_screen::ShownNow(form->Handle());
  const int built = box->CacheBuilds();
  test_screen::ShownNow(box->Handle());
  test_screen::ShownNow(form->Handle());
  EXPECT_EQ(box->CacheBuilds(), built) << "repaints with nothing changed";

  const POINT c = BoxCentre();
  auto shown = [&](POINT p) {
    auto shot = test_screen::ShownNow(form->Handle());
    RECT br{}, fr{};
    GetWindowRect(box->Handle(), &br);
    GetWindowRect(form->Handle(), &fr);
    return test_screen::ShotPixel(shot.get(), br.left - fr.left + p.x, br.top - fr.top + p.y);
  };
  struct Case {
    const char* name;
    std::function<void()> apply;
    COLORREF expected;
  };
  const std::vector<Case> cases = {
      {"checked", [&] { box->SetChecked(true); }, kChecked.normal},
      {"hot, set without a message", [&] { box->SkinData()->MouseAbove = true; }, kChecked.hot},
      {"no longer hot", [&] { box->SkinData()->MouseAbove = false; }, kChecked.normal},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.apply();
    EXPECT_EQ(shown(c), k.expected);
  }
  const int beforeParent = box->CacheBuilds();
  form->SetColor(clRed);
  test_screen::ShownNow(form->Handle());
  EXPECT_GT(box->CacheBuilds(), beforeParent) << "the parent's new colour under the box";
  // A caption: the screen shows what the box built afresh shows.
  const int beforeCaption = box->CacheBuilds();
  box->SetCaption("Neu");
  auto shot = test_screen::ShownNow(box->Handle());
  EXPECT_GT(box->CacheBuilds(), beforeCaption);
  box->RebuildCache();
  TBitmap* cache = box->SkinData()->CacheBmp.get();
  int differ = 0;
  for (int y = 0; y < box->Height(); ++y)
    for (int x = 0; x < box->Width(); ++x) differ += test_screen::ShotPixel(shot.get(), x, y) != PixelAt(cache, x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(CheckBoxTest, DisabledBoxIsBlendedTowardTheParent) {
  box->SetEnabled(false);
  const COLORREF boxPx = BoxPixel();
  // Red blended toward the white form: still red-dominant, no longer pure.
  EXPECT_NE(boxPx, kUnchecked.normal);
  EXPECT_EQ(GetRValue(boxPx), 255);
  EXPECT_GT(GetGValue(boxPx), 0);
  EXPECT_LT(GetGValue(boxPx), 255);
  // A disabled box is never hot.
  box->SkinData()->MouseAbove = true;
  EXPECT_EQ(BoxPixel(), boxPx);
}

TEST_F(CheckBoxTest, BoxAtTheRightWithLeftJustify) {
  box->SetAlignment(taLeftJustify);
  const RECT g = box->GlyphRect();
  EXPECT_EQ(g.right, 100 - 2);
  EXPECT_EQ(CachePixel(100 - 2 - kBox / 2, 12), kUnchecked.normal);
  EXPECT_EQ(CachePixel(4, 12), kNormalBg);
}

TEST_F(CheckBoxTest, TogglesOnReleaseNotOnPress) {
  Send(box, WM_LBUTTONDOWN, MK_LBUTTON);
  EXPECT_FALSE(box->Checked());
  EXPECT_TRUE(box->Pressed());
  EXPECT_EQ(SystemCheck(box), BST_UNCHECKED);
  Send(box, WM_LBUTTONUP);
  EXPECT_TRUE(box->Checked());
  EXPECT_FALSE(box->Pressed());
  // While skinned the system button is not told (it would paint): the window answers with the
  // box's own state, and the skin removal tells the system button.
  EXPECT_EQ(SystemCheck(box), BST_CHECKED);
  // The mouse-up handler sees the new state (the compose form relies on it).
  EXPECT_EQ(log->Log, (std::vector<std::string>{"down:0", "click:1", "up:1"}));
  Click(box);
  EXPECT_FALSE(box->Checked());
  Click(box);
  EXPECT_TRUE(box->Checked());
  Command(box, AC_SKINREMOVED, manager);
  EXPECT_EQ(SystemCheck(box), BST_CHECKED);
}

TEST_F(CheckBoxTest, PressLeaveReleaseDoesNotToggle) {
  box->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(box));  // the class library's enter
  EXPECT_TRUE(box->SkinData()->MouseAbove);
  Send(box, WM_LBUTTONDOWN, MK_LBUTTON);
  box->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(box));
  EXPECT_FALSE(box->Pressed());
  EXPECT_FALSE(box->SkinData()->MouseAbove);
  Send(box, WM_LBUTTONUP);  // released back over it
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(SystemCheck(box), BST_UNCHECKED);
}

TEST_F(CheckBoxTest, DoubleClickTogglesTwiceAndFiresDblClick) {
  Send(box, WM_LBUTTONDOWN, MK_LBUTTON);
  Send(box, WM_LBUTTONUP);
  Send(box, WM_LBUTTONDBLCLK, MK_LBUTTON);
  Send(box, WM_LBUTTONUP);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(log->Log,
            (std::vector<std::string>{"down:0", "click:1", "up:1", "dblclick:1", "click:0", "up:0"}));
}

// A press on a box that drags by itself starts the drag and leaves the box alone: not
// pressed, no mouse-down event, and the release does not toggle it. In manual mode the same
// press is the box's own.
TEST_F(CheckBoxTest, AutomaticDragModeHandsThePressToTheDrag) {
  struct Case {
    TDragMode mode;
    UINT press;
    bool dragging;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      // (The drag holds the capture, so a real release never reaches the box; one sent to it
      // anyway is an unpressed release: no toggle.)
      {dmAutomatic, WM_LBUTTONDOWN, true, {"up:0"}},
      {dmAutomatic, WM_LBUTTONDBLCLK, true, {"up:0"}},
      {dmManual, WM_LBUTTONDOWN, false, {"down:0", "click:1", "up:1"}},
      {dmManual, WM_LBUTTONDBLCLK, false, {"dblclick:0", "click:1", "up:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + "/" + std::to_string(c.press));
    box->SetChecked(false);
    log->Log.clear();
    box->SetDragMode(c.mode);
    Send(box, c.press, MK_LBUTTON);
    EXPECT_EQ(box->Dragging(), c.dragging);
    EXPECT_EQ(box->Pressed(), !c.dragging);
    if (box->Dragging()) box->EndDrag(false);
    Send(box, WM_LBUTTONUP);
    EXPECT_EQ(box->Checked(), !c.dragging);
    EXPECT_EQ(log->Log, c.log);
  }
  box->SetDragMode(dmManual);
  EXPECT_EQ(CurrentDragObject(), nullptr);
}

TEST_F(CheckBoxTest, AllowGrayedCyclesThroughGrayed) {
  box->SetAllowGrayed(true);
  for (TCheckBoxState state : {cbGrayed, cbChecked, cbUnchecked, cbGrayed}) {
    Click(box);
    EXPECT_EQ(box->State(), state);
  }
  // The system button learns the last state when the skin goes.
  Command(box, AC_SKINREMOVED, manager);
  EXPECT_EQ(SystemCheck(box), BST_INDETERMINATE);
}

TEST_F(CheckBoxTest, SpacePressesAnyKeyReleaseToggles) {
  Send(box, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(box->Pressed());
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(BoxPixel(), kUnchecked.pressed);
  Send(box, WM_KEYUP, 'A', 0);
  EXPECT_TRUE(box->Checked());
  // A key released without a press toggles nothing.
  Send(box, WM_KEYUP, VK_SPACE, 0);
  EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxTest, ReadOnlyBlocksInputButNotCode) {
  box->SetReadOnly(true);
  Click(box);
  Send(box, WM_KEYDOWN, VK_SPACE, 0);
  Send(box, WM_KEYUP, VK_SPACE, 0);
  EXPECT_FALSE(box->Checked());
  EXPECT_TRUE(log->Log.empty());
  box->SetChecked(true);
  EXPECT_TRUE(box->Checked());
  // Not hot while read-only.
  box->SkinData()->MouseAbove = true;
  EXPECT_EQ(BgPixel(), kNormalBg);
  EXPECT_EQ(BoxPixel(), kChecked.normal);
}

TEST_F(CheckBoxTest, SystemCheckAgreesAfterSkinRemovalAndUnskinned) {
  Click(box);
  ASSERT_TRUE(box->Checked());
  Command(box, AC_SKINREMOVED, manager);
  EXPECT_FALSE(box->SkinData()->Skinned());
  EXPECT_EQ(SystemCheck(box), BST_CHECKED);
  // Unskinned, the system button reports the click and the platform toggles.
  SendMessageA(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(SystemCheck(box), BST_UNCHECKED);
  box->SetState(cbChecked);
  EXPECT_EQ(SystemCheck(box), BST_CHECKED);
  // Unskinned and read-only: a click neither toggles nor fires.
  box->SetReadOnly(true);
  log->Log.clear();
  SendMessageA(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(SystemCheck(box), BST_CHECKED);
  // The platform still reports the press and the release of the unskinned box; no click.
  EXPECT_EQ(log->Log, (std::vector<std::string>{"down:1", "up:1"}));
}

TEST_F(CheckBoxTest, AutoSizeFromBoxMarginAndCaption) {
  box->SetCaption("LogFile");
  box->SetAutoSize(true);
  SIZE text{};
  GetFontTextExtent(box->Font()->Handle(), "LogFile", text);
  EXPECT_EQ(box->Width(), kBox + 4 + text.cx + 8);
  EXPECT_EQ(box->Height(), std::max<int>(kBox, text.cy + 4) + 2);
  box->SetTextIndent(5);
  EXPECT_EQ(box->Width(), kBox + 4 + text.cx + 5 + 8);
  // Word wrap ends the auto size.
  box->SetWordWrap(true);
  EXPECT_FALSE(box->AutoSize());
}

TEST_F(CheckBoxTest, MissingBoxImagesDrawTheCaptionOnly) {
  InstallSkin(manager, {Section("GLOBALINFO", clWhite, clBlack), CheckBoxSection()});
  Skin(box);
  const RECT g = box->GlyphRect();
  EXPECT_EQ(g.left, 0);
  EXPECT_EQ(g.right, 16);
  EXPECT_EQ(BoxPixel(), kNormalBg);
}

TEST_F(CheckBoxTest, OwnGlyphsAndDestroyedImageList) {
  // A strip of three 10 x 10 frames: normal, hot, pressed.
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(30, 10);
  const COLORREF frames[] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)};
  for (int f = 0; f < 3; ++f) PaintSolidRect(glyph->Canvas()->Handle(), RECT{f * 10, 0, f * 10 + 10, 10}, frames[f]);
  box->SetGlyphUnChecked(glyph.get());
  const RECT g = box->GlyphRect();  // GlyphChecked is empty: the skin's box size places it
  EXPECT_EQ(g.right - g.left, kBox);
  box->SetGlyphChecked(glyph.get());
  const RECT own = box->GlyphRect();
  EXPECT_EQ(own.right - own.left, 10);
  EXPECT_EQ(BoxPixel(), frames[0]);
  box->SkinData()->MouseAbove = true;
  EXPECT_EQ(BoxPixel(), frames[1]);
  box->SkinData()->MouseAbove = false;

  auto* list = Create<TImageList>(form);
  box->SetImages(list);
  EXPECT_EQ(box->Images(), list);
  Free(list);
  EXPECT_EQ(box->Images(), nullptr);
  EXPECT_EQ(BoxPixel(), frames[0]);
}

// An icon of W x H whose columns are coloured by Colour(x).
HICON StripIcon(int W, int H, COLORREF (*Colour)(int)) {
  std::vector<uint32_t> px(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) px[size_t(y) * W + x] = Pixel(Colour(x));
  HBITMAP colour = CreateBitmap(W, H, 1, 32, px.data());
  HBITMAP mask = CreateBitmap(W, H, 1, 1, nullptr);
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}
int AddStrip(TImageList* List, int W, int H, COLORREF (*Colour)(int)) {
  HICON icon = StripIcon(W, H, Colour);
  const int index = List->AddIcon(icon);
  DestroyIcon(icon);
  return index;
}

// With an image list and both indexes set, the box is the list's image: the checked or the
// unchecked one. A list of square images is drawn as it is; a list whose images are strips
// of square frames (normal, hot, pressed) gives the frame of the box's state.
TEST_F(CheckBoxTest, ImageListModeDrawsTheIndexedImageOrItsStateFrame) {
  auto* square = Create<TImageList>(form);
  square->SetSize(kBox, kBox);
  ASSERT_EQ(AddStrip(square, kBox, kBox, [](int) { return kUnchecked.normal; }), 0);
  ASSERT_EQ(AddStrip(square, kBox, kBox, [](int) { return kChecked.normal; }), 1);
  box->SetImages(square);
  box->SetImgUnchecked(0);
  box->SetImgChecked(1);
  EXPECT_EQ(BoxPixel(), kUnchecked.normal);
  box->SetChecked(true);
  EXPECT_EQ(BoxPixel(), kChecked.normal);
  box->SkinData()->MouseAbove = true;
  EXPECT_EQ(BoxPixel(), kChecked.normal) << "a square image has no hot frame";
  box->SkinData()->MouseAbove = false;

  auto* strips = Create<TImageList>(form);
  strips->SetSize(3 * kBox, kBox);
  ASSERT_EQ(AddStrip(strips, 3 * kBox, kBox,
                     [](int x) { return x < kBox ? kGrayed.normal : x < 2 * kBox ? kGrayed.hot : kGrayed.pressed; }),
            0);
  box->SetImages(strips);
  box->SetImgChecked(0);
  const RECT g = box->GlyphRect();
  EXPECT_EQ(g.right - g.left, kBox) << "one frame wide";
  EXPECT_EQ(BoxPixel(), kGrayed.normal);
  box->SkinData()->MouseAbove = true;
  EXPECT_EQ(BoxPixel(), kGrayed.hot);
  box->SkinData()->MouseAbove = false;
  box->SetImages(nullptr);
}

TEST_F(CheckBoxTest, StoredStateDecidesCheckedWhileLoadingIsIgnored) {
  RegisterSkinnedCheckBoxClasses();
  auto* root = Create<TForm>(Application);
  ReadLayout(root, ParseLayout("object Root: TForm\n"
                               "  object Box1: TsCheckBox\n"
                               "    Checked = True\n"
                               "  end\n"
                               "  object Box2: TsCheckBox\n"
                               "    Checked = True\n"
                               "    State = cbChecked\n"
                               "    Margin = 5\n"
                               "    SkinData.SkinSection = 'CHECKBOX'\n"
                               "    ImgChecked = 0\n"
                               "    ImgUnchecked = 0\n"
                               "  end\n"
                               "end\n"));
  auto* box1 = dynamic_cast<TsCheckBox*>(root->FindComponent("Box1"));
  auto* box2 = dynamic_cast<TsCheckBox*>(root->FindComponent("Box2"));
  ASSERT_NE(box1, nullptr);
  ASSERT_NE(box2, nullptr);
  EXPECT_FALSE(box1->Checked());
  EXPECT_TRUE(box2->Checked());
  EXPECT_EQ(box2->Margin(), 5);
  EXPECT_EQ(box2->SkinData()->SkinSection(), "CHECKBOX");
  EXPECT_EQ(box2->ImgChecked(), 0);
  // After loading, code sets the state as usual.
  box1->SetChecked(true);
  EXPECT_TRUE(box1->Checked());
  Free(root);
}

TEST_F(CheckBoxTest, ChangeFadesWhenTheReleaseEventFades) {
  manager->Tables().EditSection(box->SkinData()->SectionIndex, [](TsGeneralData& g) { g.FadingEnabled = true; });
  for (bool fades : {true, false}) {
    SCOPED_TRACE(fades ? "release fades" : "no fades");
    box->SetAnimatEvents(fades ? SetOf(aeMouseUp) : TacAnimatEvents{});
    box->RebuildCache();  // a cache to fade from
    box->SkinData()->BgDirty = false;
    box->Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(box));
    EXPECT_EQ(box->FadeTimer != nullptr, fades);
    EXPECT_TRUE(box->SkinData()->BgDirty || box->FadeTimer);  // repainted from a new cache either way
    CancelFade(box->FadeTimer, box->SkinData());
  }
}

TEST_F(CheckBoxTest, AClickThatChangesTheValueFadesThroughTheClassLibrarysChange) {
  manager->Tables().EditSection(box->SkinData()->SectionIndex, [](TsGeneralData& g) { g.FadingEnabled = true; });
  box->SetAnimatEvents(SetOf(aeMouseUp));
  const bool was = box->Checked();
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  box->RebuildCache();  // a cache to fade from
  box->SkinData()->BgDirty = false;
  // No component message of the test's own: the release toggles the value, and the class
  // library's change notification starts the fade.
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_NE(box->Checked(), was);
  EXPECT_NE(box->FadeTimer, nullptr);
  CancelFade(box->FadeTimer, box->SkinData());
}

// A box that counts the component messages reaching its system button.
class TProbeCheckBox : public TsCheckBox {
 public:
  using TsCheckBox::TsCheckBox;
  int SystemSawAlpha = 0;
  void DefaultHandler(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) ++SystemSawAlpha;
    TsCheckBox::DefaultHandler(m);
  }
};

// The fade's end frees the fade; the message goes no further (the system button has no use
// for it).
TEST_F(CheckBoxTest, StopAnimationCancelsTheFadeAndEndsThere) {
  manager->Tables().EditSection(box->SkinData()->SectionIndex, [](TsGeneralData& g) { g.FadingEnabled = true; });
  auto* probe = Create<TProbeCheckBox>(form);
  probe->SetAutoSize(false);
  probe->SetBounds(10, 40, 100, 24);
  probe->SetParent(form);
  probe->HandleNeeded();
  Skin(probe);
  probe->SetAnimatEvents(SetOf(aeMouseEnter));
  probe->RebuildCache();  // a cache to fade from
  probe->SkinData()->BgDirty = false;
  probe->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(probe));
  ASSERT_NE(probe->FadeTimer, nullptr);
  probe->SystemSawAlpha = 0;
  SendOwnMessage(probe->Handle(), SM_ALPHACMD, AlphaWParam(AC_STOPANIMATION), 0);
  EXPECT_EQ(probe->FadeTimer, nullptr);
  EXPECT_EQ(probe->SystemSawAlpha, 0);
}

// A printed box is the skinned picture: the system button does not print itself over it.
TEST_F(CheckBoxTest, PrintingTheBoxGivesTheSkinnedPicture) {
  box->SetChecked(true);
  std::unique_ptr<TBitmap> shot = NewBitmap32(box->Width(), box->Height());
  PaintSolidRect(shot->Canvas()->Handle(), RECT{0, 0, box->Width(), box->Height()}, RGB(1, 2, 3));
  SendMessageA(box->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(shot->Canvas()->Handle()), PRF_CLIENT);
  const POINT c = BoxCentre();
  EXPECT_EQ(PixelAt(shot.get(), c.x, c.y), kChecked.normal);
  EXPECT_EQ(PixelAt(shot.get(), box->Width() - 4, box->Height() / 2), kNormalBg);
}

class TRaiser : public TObject {
 public:
  void Raise(TObject*) { throw Exception("Handler raised"); }
};

// The system button's drawing is off while the class library handles the focus leaving; an
// OnEnter or OnExit that raises must not leave the box unpainted for good (drawing off clears
// WS_VISIBLE), and a box left by the focus loses its hot look all the same.
TEST_F(CheckBoxTest, ARaisingOnEnterOrOnExitLeavesTheBoxDrawing) {
  form->Show();
  TRaiser raiser;
  for (UINT msg : {UINT(CM_ENTER), UINT(CM_EXIT)}) {
    SCOPED_TRACE(msg == CM_ENTER ? "OnEnter" : "OnExit");
    box->Perform(CM_ENTER, 0, 0);
    box->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(box->SkinData()->MouseAbove);
    ASSERT_TRUE(GetWindowLongA(box->Handle(), GWL_STYLE) & WS_VISIBLE);
    (msg == CM_ENTER ? box->OnEnter : box->OnExit) = TNotifyEvent(&raiser, &TRaiser::Raise);
    EXPECT_THROW(box->Perform(msg, 0, 0), Exception);
    EXPECT_TRUE(GetWindowLongA(box->Handle(), GWL_STYLE) & WS_VISIBLE) << "drawing is on again";
    if (msg == CM_EXIT) EXPECT_FALSE(box->SkinData()->MouseAbove) << "the hot look is gone";
    // And the next focus change finds it as before.
    box->OnEnter = box->OnExit = TNotifyEvent();
    box->Perform(CM_EXIT, 0, 0);
    EXPECT_TRUE(GetWindowLongA(box->Handle(), GWL_STYLE) & WS_VISIBLE);
  }
}

}  // namespace
}  // namespace qv::skin::test_forms
