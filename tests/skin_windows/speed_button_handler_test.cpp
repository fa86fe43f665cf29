// The handler of the class library's windowless speed button: attached by the control
// adapter for a class of the speed-button list, painting the button's states from the skin,
// giving the WindowProc back at the skin's removal and when it is freed before the button,
// and never touching a button that went away first.
#include <gtest/gtest.h>

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "../skin_forms/skinned_controls_fixture.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/buttons/speed_button.h"
#include "windows/adoption/ctrl_adapter.h"
#include "windows/controls/buttons/speed_button_handler.h"
#include "support/freed_memory_watch.h"
#include "support/proc_in_front.h"
#include "support/provider_test_access.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin {
namespace {

using test_controls::CachePixel;
using test_controls::FrameImage;
using test_controls::kButtonFrame;
using test_controls::SolidSection;

constexpr COLORREF kFace = RGB(200, 200, 200);
constexpr COLORREF kSmallFrame[3] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)};

void InstallSpeedButtonSkin(TsSkinManager* manager) {
  TsMaskArray masks{FrameImage("SPEEDBUTTON", kButtonFrame), FrameImage("SPEEDBUTTON_SMALL", kSmallFrame)};
  TsGeneralDataArray sections{SolidSection("GLOBALINFO", RGB(240, 240, 240), -1), SolidSection("FORM", RGB(0, 0, 128), -1),
                              SolidSection("SPEEDBUTTON", kFace, 0), SolidSection("SPEEDBUTTON_SMALL", kFace, 1)};
  auto& t = manager->Tables();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.SkinData.SkinReady = true;
  t.ComputeCachedIndexes();
}

class SpeedButtonHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    InitWindowAdapters();
    manager = Create<TsSkinManager>(nullptr);
    InstallSpeedButtonSkin(manager);
    SetList(17, {"TSpeedButton"});
    form = Create<TForm>(Application);
    form->SetBounds(-3000, -3000, 300, 200);
    form->HandleNeeded();
    button = Create<TSpeedButton>(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 60, 30);
    original = button->WindowProc;
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
  }
  void SetList(int index, std::vector<std::string> names) {
    TStringList* l = manager->ThirdPartyLists()[static_cast<size_t>(index)].get();
    l->Clear();
    for (auto& n : names) l->Add(n);
  }
  TacCtrlAdapter* Start() {
    provider = Create<TsSkinProvider>(form);
    Internals(provider).StartAdapter();
    return provider ? dynamic_cast<TacCtrlAdapter*>(provider->Adapter()) : nullptr;
  }
  // What the button paints of itself into a 32-bit bitmap of its size.
  std::unique_ptr<TBitmap> Painted() {
    std::unique_ptr<TBitmap> b = NewBitmap32(button->Width(), button->Height());
    button->Perform(WM_PAINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), 0);
    return b;
  }
  static COLORREF At(TBitmap* b, int x, int y) { return CachePixel(b, x, y); }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TSpeedButton* button = nullptr;
  TWndMethod original;
};

TEST_F(SpeedButtonHandlerTest, AListedButtonGetsAHandlerThatPaintsItsStates) {
  TacCtrlAdapter* a = Start();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->GraphicItemCount(), 1);
  EXPECT_NE(button->WindowProc, original);
  EXPECT_EQ(SendAlphaCmdToControl(button, AC_QUERYSKINNED, 0), 1);

  EXPECT_EQ(At(Painted().get(), 0, 0), kButtonFrame[0]);
  EXPECT_EQ(At(Painted().get(), 30, 15), kFace);
  // Hot while the mouse is over it.
  button->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(At(Painted().get(), 0, 0), kButtonFrame[1]);
  button->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(button));
  // Pressed, and down in a group.
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(At(Painted().get(), 0, 0), kButtonFrame[2]);
  button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
  EXPECT_EQ(At(Painted().get(), 0, 0), kButtonFrame[0]);
  button->SetGroupIndex(1);
  button->SetDown(true);
  EXPECT_EQ(At(Painted().get(), 0, 0), kButtonFrame[2]);
  // Disabled: blended with what lies behind.
  button->SetDown(false);
  button->SetAllowAllUp(true);
  button->SetDown(false);
  button->SetEnabled(false);
  EXPECT_NE(At(Painted().get(), 0, 0), kButtonFrame[0]);
}

// What the screen shows of the button: the bounding box (button coordinates) of the pixels
// that are neither the face nor the frame, inside the frame.
struct ScreenMarks {
  RECT Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  int Count = 0;
};

ScreenMarks MarksOnScreen(TForm* form, TSpeedButton* button) {
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application->ProcessMessages();
  POINT o{button->Left(), button->Top()};
  ClientToScreen(form->Handle(), &o);
  const int w = button->Width(), h = button->Height();
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, o.x, o.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  ScreenMarks m;
  for (int y = 4; y < h - 4; ++y)
    for (int x = 4; x < w - 4; ++x) {
      if (GetPixel(mem, x, y) == kFace) continue;
      ++m.Count;
      m.Box.left = std::min<LONG>(m.Box.left, x);
      m.Box.top = std::min<LONG>(m.Box.top, y);
      m.Box.right = std::max<LONG>(m.Box.right, x + 1);
      m.Box.bottom = std::max<LONG>(m.Box.bottom, y + 1);
    }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  return m;
}

// A button placed on a form shown on the screen.
class SpeedButtonOnScreenTest : public SpeedButtonHandlerTest {
 protected:
  void SetUp() override {
    SpeedButtonHandlerTest::SetUp();
    form->SetBounds(40, 40, 720, 300);
    form->Show();
    ASSERT_TRUE(Start());
    Application->ProcessMessages();
  }
};

// A down button shows its glyph and its caption one pixel further right and down.
TEST_F(SpeedButtonOnScreenTest, ADownButtonMovesGlyphAndCaptionByOnePixel) {
  const struct {
    const char* Name;
    bool Caption, Glyph;
  } cases[] = {{"caption", true, false}, {"glyph", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    button->SetBounds(10, 10, 120, 40);
    button->SetCaption(c.Caption ? "Knopf" : "");
    TBitmap* g = button->Glyph();
    if (c.Glyph) {
      g->SetPixelFormat(pf32bit);
      g->SetSize(8, 8);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) static_cast<uint32_t*>(g->ScanLine(y))[x] = 0xFFFF0000u;
    } else {
      g->SetSize(0, 0);
    }
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->SetDown(false);
    const ScreenMarks up = MarksOnScreen(form, button);
    button->SetDown(true);
    const ScreenMarks down = MarksOnScreen(form, button);
    button->SetDown(false);
    ASSERT_GT(up.Count, 0) << "the button shows its " << c.Name;
    EXPECT_EQ(down.Count, up.Count);
    EXPECT_EQ(down.Box.left, up.Box.left + 1);
    EXPECT_EQ(down.Box.top, up.Box.top + 1);
    EXPECT_EQ(down.Box.right, up.Box.right + 1);
    EXPECT_EQ(down.Box.bottom, up.Box.bottom + 1);
  }
}

// A long caption is measured wrapped at 255 pixels: it shows as a centred block of lines no
// wider than that, also on a button wide enough for one line.
TEST_F(SpeedButtonOnScreenTest, ALongCaptionIsWrappedAt255Pixels) {
  button->SetBounds(10, 10, 680, 200);
  std::string text;
  for (int i = 0; i < 8; ++i) text += "Schaltflaeche ";
  button->SetCaption(text);
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, button->Font()->Handle());
  SIZE one{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &one);
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  ASSERT_GT(one.cx, 2 * 255) << "the caption is longer than two wrapped lines";
  ASSERT_LT(one.cx, 680 - 8) << "the button could show it on one line";
  const ScreenMarks m = MarksOnScreen(form, button);
  ASSERT_GT(m.Count, 0);
  EXPECT_LE(m.Box.right - m.Box.left, 255);
  EXPECT_GT(m.Box.right - m.Box.left, 255 / 2);
  EXPECT_GE(m.Box.bottom - m.Box.top, 2 * one.cy) << "three lines or more";
  // Centred: as much room on the left as on the right, within the rounding of the wrap.
  const int leftRoom = m.Box.left, rightRoom = 680 - m.Box.right;
  EXPECT_LE(std::abs(leftRoom - rightRoom), 255 - (m.Box.right - m.Box.left) + 2);
}

TEST_F(SpeedButtonHandlerTest, AFlatButtonTakesTheSmallSection) {
  button->SetFlat(true);
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->GraphicItemCount(), 1);
  EXPECT_EQ(At(Painted().get(), 0, 0), kSmallFrame[0]);
}

TEST_F(SpeedButtonHandlerTest, AnUnlistedClassGetsNoHandler) {
  SetList(17, {"TOtherSpeedButton"});
  TacCtrlAdapter* a = Start();
  EXPECT_EQ(a->GraphicItemCount(), 0);
  EXPECT_EQ(button->WindowProc, original);
}

TEST_F(SpeedButtonHandlerTest, SkinRemovalGivesTheWindowProcBack) {
  Start();
  ASSERT_NE(button->WindowProc, original);
  manager->SetActive(false);
  EXPECT_EQ(button->WindowProc, original);
  // The button paints itself again: no skin frame colour.
  EXPECT_NE(At(Painted().get(), 0, 0), kButtonFrame[0]);
  EXPECT_EQ(SendAlphaCmdToControl(button, AC_QUERYSKINNED, 0), 0);
}

TEST_F(SpeedButtonHandlerTest, AButtonFreedFirstLeavesNothingDangling) {
  TacCtrlAdapter* a = Start();
  ASSERT_EQ(a->GraphicItemCount(), 1);
  auto* handler = dynamic_cast<TacSpeedButtonHandler*>(a->GetGraphicItem(0)->Handler.get());
  ASSERT_TRUE(handler);
  Free(button);
  button = nullptr;
  // The handler knows; the next clean-up drops the item without touching the button.
  EXPECT_EQ(handler->HandledControl, nullptr);
  EXPECT_TRUE(handler->Destroyed());
  a->CleanDeadItems();
  EXPECT_EQ(a->GraphicItemCount(), 0);
  // A broadcast of the skin's removal reaches nothing freed.
  manager->SetActive(false);
}

class HandlerAloneTest : public SpeedButtonHandlerTest {
 protected:
  void SetUp() override {
    SpeedButtonHandlerTest::SetUp();
    data = std::make_unique<TsCommonData>(nullptr, true);
    data->KindCode = kKindAdapterItem;
    data->SetSkinManager(manager);
    data->OwnerControl = button;
  }
  void TearDown() override {
    data.reset();
    SpeedButtonHandlerTest::TearDown();
  }
  std::unique_ptr<TsCommonData> data;
};

TEST_F(HandlerAloneTest, AHandlerFreedBeforeTheButtonGivesTheWindowProcBack) {
  auto* h = new TacSpeedButtonHandler(button, data.get(), nullptr, "SPEEDBUTTON", true);
  EXPECT_EQ(h->HandlerManager, manager);
  EXPECT_EQ(data->SkinSection(), "SPEEDBUTTON");
  EXPECT_NE(button->WindowProc, original) << "taken over";
  delete h;
  EXPECT_EQ(button->WindowProc, original);
  // The button still works on its own.
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(button->State(), bsDown);
}

TEST_F(HandlerAloneTest, AHandlerHookedOverIsNotUnhookedFromUnderTheOtherHook) {
  auto* h = new TacSpeedButtonHandler(button, data.get(), manager, "SPEEDBUTTON", true);
  struct Other : TObject {
    void Proc(TMessage&) {}
  } other;
  const TWndMethod theirs(&other, &Other::Proc);
  button->WindowProc = theirs;
  delete h;
  EXPECT_EQ(button->WindowProc, theirs);
  button->WindowProc = original;
}

// A procedure someone put in front of the handler's afterwards: the handler freed then is
// never reached through that procedure's next link; the button's own procedure is.
TEST_F(HandlerAloneTest, AHandlerHookedOverIsNeverCalledOnceFreed) {
  for (const bool hookedOver : {false, true}) {
    SCOPED_TRACE(hookedOver ? "hooked over" : "alone");
    qv_test::FreedMemoryWatch watch;
    TacSpeedButtonHandler* h =
        new qv_test::Watched<TacSpeedButtonHandler>(button, data.get(), manager, "SPEEDBUTTON", true);
    qv_test::ProcInFront other;
    const TWndMethod theirs = other.Method();
    if (hookedOver) other.PutInFront(button);
    delete h;
    EXPECT_EQ(button->WindowProc, hookedOver ? theirs : original);
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(button->State(), bsDown) << "the button's own procedure got the press";
    button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    EXPECT_EQ(other.Seen, hookedOver ? 2 : 0);
    EXPECT_EQ(qv_test::FreedMemoryWatch::Touches(), 0) << "the freed handler was called";
    // The other party leaves; what it kept forwards until the button is freed.
    button->WindowProc = hookedOver ? other.Next : button->WindowProc;
  }
}

TEST_F(HandlerAloneTest, AButtonFreedBeforeItsHandlerIsNeverTouched) {
  auto h = std::make_unique<TacSpeedButtonHandler>(button, data.get(), manager, "SPEEDBUTTON", true);
  ASSERT_EQ(h->HandledControl, button);
  ASSERT_FALSE(h->Destroyed());
  data->OwnerControl = nullptr;
  Free(button);
  button = nullptr;
  // The handler has forgotten the button, so freeing it now reaches nothing freed.
  EXPECT_EQ(h->HandledControl, nullptr);
  EXPECT_FALSE(h->Released) << "forgotten, not given back: there was nothing to give back to";
  EXPECT_TRUE(h->Destroyed());
  h.reset();
}

TEST_F(HandlerAloneTest, APaintWithoutDCDrawsNothingAndUnknownMessagesGoOn) {
  TacSpeedButtonHandler h(button, data.get(), manager, "SPEEDBUTTON", true);
  data->BgDirty = true;
  EXPECT_EQ(button->Perform(WM_PAINT, 0, 0), 0);
  EXPECT_TRUE(data->BgDirty);
  // The button's own handling still answers what the handler does not know.
  const char text[] = "Knopf";
  button->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(button->Caption(), "Knopf");
  EXPECT_EQ(button->Perform(SM_ALPHACMD, AlphaWParam(AC_GETAPPLICATION), 0), reinterpret_cast<LRESULT>(Application));
}

// Where glyph and caption stand, W x H = 100 x 40.
struct HandlerLayoutCase {
  int32_t D;
  SIZE Text, Glyph;
  int32_t Layout, Margin, Spacing;
  RECT GlyphRect, CaptionRect;
};

TEST(HandlerButtonLayoutTest, PlacesGlyphAndCaption) {
  const HandlerLayoutCase cases[] = {
      // No glyph, Margin -1: the caption is centred.
      {0, {30, 12}, {0, 0}, 0, -1, 4, {35, 20, 35, 20}, {35, 14, 65, 26}},
      // Pressed: moved by (1, 1).
      {1, {30, 12}, {0, 0}, 0, -1, 4, {36, 21, 36, 21}, {36, 15, 66, 27}},
      // No glyph, Margin 4, glyph right: the caption ends 4 pixels from the right edge.
      {0, {30, 12}, {0, 0}, 1, 4, 4, {96, 20, 96, 20}, {66, 14, 96, 26}},
      // Glyph left with centred block: x0 = (100 - 16 - 4 - 30) div 2 = 25.
      {0, {30, 12}, {16, 16}, 0, -1, 4, {25, 12, 41, 28}, {45, 14, 75, 26}},
      // Glyph top, Margin 2.
      {0, {30, 12}, {16, 16}, 2, 2, 3, {42, 2, 58, 18}, {35, 21, 65, 33}},
      // Glyph bottom, Margin -1: y0 = (40 - 16 - 3 - 12) div 2 = 4.
      {0, {30, 12}, {16, 16}, 3, -1, 3, {42, 20, 58, 36}, {35, 5, 65, 17}},
      // Spacing -1 spreads the room as the plain button does: margin and spacing a third
      // each of 100 - 16 - 30 = 54; the caption clear of the glyph.
      {0, {30, 12}, {16, 16}, 0, -1, -1, {18, 12, 34, 28}, {52, 14, 82, 26}},
      {0, {30, 12}, {16, 16}, 1, 6, -1, {78, 12, 94, 28}, {24, 14, 54, 26}},
  };
  for (const HandlerLayoutCase& c : cases) {
    RECT g, t;
    HandlerButtonLayout(100, 40, c.D, c.Text, c.Glyph, c.Layout, c.Margin, c.Spacing, g, t);
    SCOPED_TRACE(testing::Message() << "layout " << c.Layout << " margin " << c.Margin << " d " << c.D);
    EXPECT_TRUE(EqualRect(&g, &c.GlyphRect)) << g.left << "," << g.top << "," << g.right << "," << g.bottom;
    EXPECT_TRUE(EqualRect(&t, &c.CaptionRect)) << t.left << "," << t.top << "," << t.right << "," << t.bottom;
  }
}

}  // namespace
}  // namespace qv::skin
