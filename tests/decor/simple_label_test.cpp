// The 3D text label on a form read from a stored layout: sizing, painting over its parent,
// font smoothing, twinkling, links (through the set's system calls), accelerator and the
// background protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../platform/gui_test_support.h"
#include "classes/layout_reader.h"
#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gui/lists/dcr_container.h"
#include "gui/dcr_simple_label.h"
#include "gui/dcr_system_calls.h"
#include "gui/dcr_text3d.h"
#include "startup/decor_startup.h"
#include "gui/forms/actions.h"
#include "gui/edits/edit.h"
#include "gui/graphics/image_list.h"
#include "gui/controls/hint_window.h"
#include "gui/statics/panel.h"
#include "rtl/exceptions.h"

namespace qv::decor {
namespace {

// Drives TDCRSimpleLabel on a real form built from the layout text and checks its pixels, font
// handles, timers and messages. The fixture registers the classes, reads the layout into the
// form's pointers and replaces the shell calls with recorders, so a clicked link ends up in a
// vector instead of a browser. Painting tests send WM_PAINT with a bitmap's device context and
// compare the pixels with a known backdrop. State outside the form, such as DecorSystem,
// DCRApplication, DCRContainer and HintSettings, is shared by the whole process, so a test that
// changes it has to put it back.
class TLabelForm : public TForm {
  QV_CLASS(TLabelForm)
 public:
  using TForm::TForm;
  TPanel* Panel1 = nullptr;
  TDCRSimpleLabel* ByLabel = nullptr;
  TDCRSimpleLabel* LinkLabel = nullptr;
  TDCRSimpleLabel* OldLink = nullptr;
  TEdit* Edit1 = nullptr;
};
// The published names must match the object names in kLayout: through them the reader fills the
// pointers that the tests use.
QV_BEGIN_CLASS(TLabelForm, TForm)
  p.Field("Panel1", &TLabelForm::Panel1);
  p.Field("ByLabel", &TLabelForm::ByLabel);
  p.Field("LinkLabel", &TLabelForm::LinkLabel);
  p.Field("OldLink", &TLabelForm::OldLink);
  p.Field("Edit1", &TLabelForm::Edit1);
QV_END_CLASS

const char* const kLayout =
    "object LabelForm: TLabelForm\n"
    "  Left = 20\n"
    "  Top = 20\n"
    "  ClientWidth = 240\n"
    "  ClientHeight = 140\n"
    "  object Panel1: TPanel\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 220\n"
    "    Height = 120\n"
    "    Color = clBlack\n"
    "    object ByLabel: TDCRSimpleLabel\n"
    "      Left = 12\n"
    "      Top = 20\n"
    "      Caption = 'by'\n"
    "      Font.Color = clSilver\n"
    "      Font.Height = -13\n"
    "      Font.Name = 'MS Sans Serif'\n"
    "      Font3D.LightColor = clBlack\n"
    "      Font3D.ShadowColor = clNone\n"
    "      Font3D.Style = tdSunken\n"
    "      FontSmoothing = True\n"
    "      Options = []\n"
    "    end\n"
    "    object LinkLabel: TDCRSimpleLabel\n"
    "      Left = 12\n"
    "      Top = 60\n"
    "      Caption = '&Name'\n"
    "      FocusControl = Edit1\n"
    "      Jump = 'www.example.org'\n"
    "    end\n"
    "    object OldLink: TDCRSimpleLabel\n"
    "      Left = 100\n"
    "      Top = 60\n"
    "      Caption = 'www.example.org'\n"
    "      UseAsJump = True\n"
    "    end\n"
    "    object Edit1: TEdit\n"
    "      Left = 12\n"
    "      Top = 90\n"
    "      Width = 100\n"
    "      Height = 21\n"
    "    end\n"
    "  end\n"
    "end\n";

class SimpleLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both registrations come before ReadLayout, because the layout names its classes as text and
    // they must be known by then.
    RegisterComponentClass(TLabelForm::StaticClass());
    RegisterDecorClasses();
    form = Create<TLabelForm>(nullptr);
    ReadLayout(form, ParseLayout(kLayout));
    // The recorder stores the target before it answers, so a jump that is told to fail is still
    // counted in opened.
    DecorSystem().OpenTarget = [this](const std::wstring& t) {
      opened.push_back(t);
      return openAnswer;
    };
    DecorSystem().StartApplication = [this](HWND, const std::string& t) { started.push_back(t); };
  }
  void TearDown() override {
    // The recorders capture this fixture, so they are taken out before it goes away. Messages
    // still queued after the form is freed are pumped here rather than left for the next test.
    ResetDecorSystem();
    if (form) Free(form);
    qv_test::PumpPending();
  }

  qv_test::DialogRecorder dialogs;
  TLabelForm* form = nullptr;
  std::vector<std::wstring> opened;
  std::vector<std::string> started;
  // What the replaced OpenTarget returns; a test sets it to false to play a failed jump.
  bool openAnswer = true;
};

// DT_CALCRECT draws nothing and only grows the rectangle to the text, so right and bottom are its
// width and height. The old font is selected back before the context is released, since GDI does
// not delete a font that is still selected.
SIZE TextExtent(TFont* font, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font->Handle());
  RECT r{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right, r.bottom};
}

// Reads the quality back from the GDI font itself, so the tests see what the handle was really
// made with and not just what a property says.
int Quality(TFont* font) {
  LOGFONTA lf{};
  GetObjectA(font->Handle(), sizeof lf, &lf);
  return lf.lfQuality;
}

// Paints the label into a bitmap of its size, filled with Back first.
std::unique_ptr<TBitmap> PaintLabel(TControl* label, COLORREF back = 0x404040) {
  // The backdrop colour reads the same in either byte order by default (0x404040), and any pixel
  // that still has it was not visibly painted by the label.
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(label->Width(), label->Height());
  b->Canvas()->Brush()->SetColor(static_cast<TColor>(back));
  b->Canvas()->FillRect(RECT{0, 0, label->Width(), label->Height()});
  // Perform calls the label directly, and the context in WPARAM makes it paint into the bitmap; no
  // visible window or paint cycle is needed.
  label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), 0);
  return b;
}

// Coverage of the plain text in the label's font at the label's origin (0 none, 255 full).
std::vector<uint8_t> Coverage(TDCRSimpleLabel* label) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  // Four spare pixels on each axis keep the glyphs from being cut at the label's size. The result
  // therefore has rows of Width() + 4 entries, and a caller must index it with that stride.
  b.SetSize(label->Width() + 4, label->Height() + 4);
  b.Canvas()->Brush()->SetColor(clBlack);
  b.Canvas()->FillRect(RECT{0, 0, b.Width(), b.Height()});
  AssignFontExact(b.Canvas()->Font(), label->Font());
  // White on black makes any one colour channel the coverage: 255 inside a stroke, 0 outside,
  // values between on smoothed edges. The colour is set after the font is assigned, so the label's
  // own colour does not end up in the measurement.
  b.Canvas()->Font()->SetColor(clWhite);
  b.Canvas()->Brush()->SetStyle(bsClear);
  Draw3DText(b.Canvas(), label->Caption(), nullptr, nullptr, dtsEnabled, DT_SINGLELINE, RECT{0, 0, 400, 100});
  std::vector<uint8_t> out(static_cast<size_t>(b.Width() * b.Height()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out[y * b.Width() + x] = GetRValue(b.Canvas()->Pixel(x, y));
  return out;
}

TEST_F(SimpleLabelTest, StoredLayoutGivesTheInfoLook) {
  TDCRSimpleLabel* l = form->ByLabel;
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Parent(), form->Panel1);
  EXPECT_EQ(l->Font3D()->Style(), tdSunken);
  EXPECT_EQ(l->Font3D()->LightColor(), clBlack);
  EXPECT_EQ(l->Font3D()->ShadowColor(), clNone);
  // The layout does not mention the light depth, transparency, auto size, jump mode or link
  // colours, so these expectations pin the component's defaults.
  EXPECT_EQ(l->Font3D()->LightDepth(), 1);
  EXPECT_TRUE(l->Transparent());
  EXPECT_TRUE(l->AutoSize());
  EXPECT_TRUE(l->FontSmoothing());
  EXPECT_EQ(Quality(l->Font()), ANTIALIASED_QUALITY);
  EXPECT_EQ(l->Font()->Color(), clSilver);
  EXPECT_EQ(l->JumpMode(), jmNone);
  EXPECT_EQ(l->ActiveColor(), 0x800080);
  EXPECT_EQ(l->InActiveColor(), 0xFF0000);
  // Auto size: the measured text plus 1 for the depth plus 2 for the margin.
  const SIZE by = TextExtent(l->Font(), "by");
  EXPECT_EQ(l->Width(), by.cx + 3);
  EXPECT_EQ(l->Height(), by.cy + 3);
  // Sizing to the text moves only the right and bottom edges; the stored position stays.
  EXPECT_EQ(l->Left(), 12);
  EXPECT_EQ(l->Top(), 20);
}

TEST_F(SimpleLabelTest, PaintsBlackCopyAndSilverFaceOverTheParent) {
  TDCRSimpleLabel* l = form->ByLabel;
  auto b = PaintLabel(l);
  const std::vector<uint8_t> cov = Coverage(l);
  // The row length of Coverage, not of the label.
  const int cw = l->Width() + 4;
  // Positions left of or above the text count as uncovered, which the shifted lookup of the black
  // copy needs at x = 0 or y = 0.
  auto at = [&](int x, int y) { return x < 0 || y < 0 ? 0 : cov[y * cw + x]; };
  int silver = 0, black = 0, mismatches = 0;
  // Both copies lie in a rectangle narrowed by 1 on the right: the black one up to the
  // right edge, the silver one to one pixel before it.
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) {
      // The silver face stops one column early, so the last column can only show the black copy or
      // the backdrop.
      int face = x < l->Width() - 1 ? at(x, y) : 0;
      // The black copy is shifted by the light depth of 1 to the right and down: label pixel (5,
      // 6) shows what the glyph has at (4, 5).
      int light = at(x - 1, y - 1);
      // Smoothed edges mix colours and have no single expected value, so only pixels fully covered
      // or fully free in both copies are compared.
      if ((face != 0 && face != 255) || (light != 0 && light != 255)) continue;
      // The order of the choice is the order of painting: the face hides the black copy, and that
      // hides the backdrop. With face 0 and light 255 the pixel must be black.
      COLORREF want = face == 255 ? 0xC0C0C0 : light == 255 ? 0x000000 : 0x404040;
      COLORREF got = b->Canvas()->Pixel(x, y);
      if (got != want) ++mismatches;
      if (got == want && want == 0xC0C0C0) ++silver;
      if (got == want && want == 0) ++black;
    }
  EXPECT_EQ(mismatches, 0);
  // The font is smoothed, so many glyph pixels are blends; the solid ones must be there.
  EXPECT_GT(silver, 0);
  EXPECT_GT(black, 0);
}

// Wrapped text is placed vertically by the alignment: at the top, in the middle, at the bottom.
TEST_F(SimpleLabelTest, MultiLineTextIsPlacedVerticallyByTheAlignment) {
  TDCRSimpleLabel* l = form->ByLabel;
  // Auto size has to be off before the bounds are set, or the label could go back to the size of
  // its text and leave no free height to place the lines in.
  l->SetAutoSize(false);
  l->SetMultiLine(true);
  l->SetCaption("eins zwei drei vier");
  // At 60 pixels wide the four words cannot stand on one line, and 140 pixels of height leave room
  // to tell top, middle and bottom apart.
  l->SetBounds(l->Left(), l->Top(), 60, 140);
  const int lineHeight = TextExtent(l->Font(), "eins").cy;
  struct Case {
    TDCRAlignment Alignment;
    const char* Name;
  } cases[] = {{agTopLeft, "top"}, {agCenterLeft, "centre"}, {agBottomLeft, "bottom"}};
  int tops[3] = {}, bottoms[3] = {};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].Name);
    l->SetAlignment(cases[i].Alignment);
    auto b = PaintLabel(l);
    // The first row with a pixel that differs from the backdrop becomes top, and the last such row
    // becomes bottom; -1 means nothing was painted.
    int top = -1, bottom = -1;
    for (int y = 0; y < l->Height(); ++y)
      for (int x = 0; x < l->Width(); ++x)
        if (b->Canvas()->Pixel(x, y) != 0x404040u) {
          if (top < 0) top = y;
          bottom = y;
        }
    ASSERT_GE(top, 0);
    EXPECT_GT(bottom - top, lineHeight) << "the text wraps into several lines";
    tops[i] = top;
    bottoms[i] = bottom;
  }
  const int h = l->Height();
  // Glyphs do not fill their line box, so the edges are compared with a tolerance of about half a
  // line. The centred block is judged by its midpoint against h / 2.
  EXPECT_LT(tops[0], lineHeight / 2);
  EXPECT_LE(std::abs((tops[1] + bottoms[1]) / 2 - h / 2), lineHeight / 2 + 1);
  EXPECT_GT(bottoms[2], h - lineHeight / 2 - 2);
  EXPECT_EQ(bottoms[1] - tops[1], bottoms[0] - tops[0]) << "the same lines in each place";
  EXPECT_EQ(bottoms[2] - tops[2], bottoms[0] - tops[0]);
}

TEST_F(SimpleLabelTest, TransparentEmptyCaptionPaintsNothingAndOpaqueFills) {
  TDCRSimpleLabel* l = form->ByLabel;
  // Keeps the label at its size; an empty caption could otherwise shrink it and leave the pixel
  // loop with hardly anything to check.
  l->SetAutoSize(false);
  l->SetCaption("");
  auto b = PaintLabel(l);
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) ASSERT_EQ(b->Canvas()->Pixel(x, y), 0x404040u);
  l->SetTransparent(false);
  // csOpaque follows the transparency both ways: an opaque label fills its whole area, while a
  // transparent one leaves the parent showing through.
  EXPECT_TRUE(l->ControlStyle() & csOpaque);
  l->SetColor(clRed);
  b = PaintLabel(l);
  // A COLORREF holds red in its low byte, so clRed reads back as 0x0000FF.
  EXPECT_EQ(b->Canvas()->Pixel(0, 0), 0x0000FFu);
  l->SetTransparent(true);
  EXPECT_FALSE(l->ControlStyle() & csOpaque);
}

TEST_F(SimpleLabelTest, TwinklePhasesIntervalsAndColour) {
  TDCRSimpleLabel* l = form->ByLabel;
  // The two phases have different lengths, so the timer's interval tells which phase it is timing.
  l->SetTwinkleVisible(300);
  l->SetTwinkleInVisible(900);
  l->SetTwinkle(true);
  ASSERT_NE(l->TwinkleTimer(), nullptr);
  EXPECT_EQ(l->TwinkleTimer()->Interval(), 300u);
  EXPECT_TRUE(l->VisiblePhase());
  // The tick is called by hand, which steps the phase at once without waiting for the timer:
  // visible to hidden, and the interval goes from 300 to 900.
  l->TwinkleTick(nullptr);
  EXPECT_FALSE(l->VisiblePhase());
  EXPECT_EQ(l->TwinkleTimer()->Interval(), 900u);
  // Hidden phase without a twinkle colour: nothing at all.
  auto b = PaintLabel(l);
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) ASSERT_EQ(b->Canvas()->Pixel(x, y), 0x404040u);
  // With a twinkle colour the face takes it.
  l->SetTwinkleColor(clRed);
  b = PaintLabel(l);
  // Only pure red is counted; smoothed edge pixels are blends of red and the backdrop and do not
  // match.
  int red = 0;
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) red += b->Canvas()->Pixel(x, y) == 0x0000FF;
  EXPECT_GT(red, 5);
  l->TwinkleTick(nullptr);
  EXPECT_TRUE(l->VisiblePhase());
  EXPECT_EQ(l->TwinkleTimer()->Interval(), 300u);
  // Steps into the hidden phase on purpose: switching the twinkling off from there must bring the
  // text back, or the label would stay invisible.
  l->TwinkleTick(nullptr);
  l->SetTwinkle(false);
  EXPECT_EQ(l->TwinkleTimer(), nullptr);
  EXPECT_TRUE(l->VisiblePhase());
}

TEST_F(SimpleLabelTest, TwinkleRunsOnItsTimer) {
  TDCRSimpleLabel* l = form->ByLabel;
  // Short intervals and no tick by hand: here the phase must change through timer messages alone,
  // once to hidden and once back.
  l->SetTwinkleVisible(30);
  l->SetTwinkleInVisible(30);
  l->SetTwinkle(true);
  EXPECT_TRUE(qv_test::PumpUntil([&] { return !l->VisiblePhase(); }, 5000));
  EXPECT_TRUE(qv_test::PumpUntil([&] { return l->VisiblePhase(); }, 5000));
}

TEST_F(SimpleLabelTest, TwinkleOnTheGlobalTimerPool) {
  ASSERT_EQ(DCRApplication, nullptr);
  {
    // The application object lives only in this block, and the global pointer is cleared before
    // the block ends so that it never points to a destroyed object.
    TDCRApplication app;
    DCRApplication = &app;
    TDCRSimpleLabel* l = form->ByLabel;
    l->SetUseGlobalTimer(true);
    l->SetTwinkleVisible(120);
    l->SetTwinkle(true);
    ASSERT_NE(l->TwinkleTimer(), nullptr);
    EXPECT_TRUE(l->TwinkleTimer()->Global());
    // 120 ms is not a multiple of the step and is rounded up: two steps give 100, so it takes
    // three, 150 ms.
    EXPECT_EQ(l->TwinkleTimer()->Interval(), 150u);  // the pool's 50 ms steps
    EXPECT_TRUE(qv_test::PumpUntil([&] { return !l->VisiblePhase(); }, 5000));
    l->SetTwinkle(false);  // the pool item goes before the pool
    EXPECT_EQ(l->TwinkleTimer(), nullptr);
    DCRApplication = nullptr;
  }
}

TEST_F(SimpleLabelTest, ATwinkleTimerThatCannotBeMadeLeavesTheLabelStill) {
  // Without the application object the global pool has no timer to give.
  ASSERT_EQ(DCRApplication, nullptr);
  TDCRSimpleLabel* l = form->ByLabel;
  l->SetUseGlobalTimer(true);
  // The failure must leave no half-made state: the exception reaches the caller, the flag is false
  // again and no timer pointer remains.
  EXPECT_THROW(l->SetTwinkle(true), EOutOfResources);
  EXPECT_FALSE(l->Twinkle()) << "the label does not claim to twinkle";
  EXPECT_EQ(l->TwinkleTimer(), nullptr);
  // Once a timer can be had, the same call makes it.
  TDCRApplication app;
  DCRApplication = &app;
  l->SetTwinkle(true);
  EXPECT_TRUE(l->Twinkle());
  EXPECT_NE(l->TwinkleTimer(), nullptr);
  // The timer is given up first, then the global pointer is cleared; app itself is destroyed only
  // at the end of the test.
  l->SetTwinkle(false);
  DCRApplication = nullptr;
}

TEST_F(SimpleLabelTest, FontSmoothingSurvivesFontChangesAndIsNotRemadeNeedlessly) {
  TDCRSimpleLabel* l = form->ByLabel;
  // Setting smoothing to the value it already has must keep the very same handle; a different one
  // would mean the font was made again for nothing.
  HFONT h = l->Font()->Handle();
  l->SetFontSmoothing(true);
  EXPECT_EQ(l->Font()->Handle(), h);
  l->Font()->SetColor(clYellow);  // the colour is kept outside the font: same handle
  EXPECT_EQ(Quality(l->Font()), ANTIALIASED_QUALITY);
  l->Font()->SetHeight(-20);  // a new handle, smoothed again
  EXPECT_EQ(Quality(l->Font()), ANTIALIASED_QUALITY);
  EXPECT_EQ(l->Font()->Height(), -20);
  EXPECT_EQ(Quality(l->Canvas()->Font()), ANTIALIASED_QUALITY);  // the canvas draws with it
  l->SetFontSmoothing(false);
  // Switching the option off has to replace the handle as well, since the quality is fixed when a
  // GDI font is created.
  EXPECT_NE(Quality(l->Font()), ANTIALIASED_QUALITY);
}

TEST_F(SimpleLabelTest, AdoptedFontHandlesAreOwnedAndFreed) {
  TDCRSimpleLabel* l = form->ByLabel;
  HFONT smoothed = l->Font()->Handle();
  ASSERT_EQ(Quality(l->Font()), ANTIALIASED_QUALITY);
  l->Font()->SetHeight(-20);  // the smoothed font made for the label goes with its replacement
  EXPECT_NE(l->Font()->Handle(), smoothed);
  // GetObjectType returns 0 for a handle that names no GDI object, which is how the test sees that
  // the old font was deleted.
  EXPECT_EQ(GetObjectType(smoothed), 0u);
  // A rotated caption leaves its turned font with the canvas, which frees it in turn.
  TBitmap b;
  b.SetSize(60, 60);
  TDCRFxCaption fx;
  fx.SetAngle(90);
  Draw3DText(b.Canvas(), "Turn", &fx, nullptr, dtsEnabled, 0, RECT{0, 0, 60, 60});
  HFONT turned = b.Canvas()->Font()->Handle();
  LOGFONTA lf{};
  ASSERT_TRUE(GetObjectA(turned, sizeof lf, &lf));
  // GDI counts the escapement in tenths of a degree, so an angle of 90 is stored as 900. This
  // proves that the canvas really holds the turned font before its release is tested.
  EXPECT_EQ(lf.lfEscapement, 900);
  b.Canvas()->Font()->SetHeight(-30);
  EXPECT_EQ(GetObjectType(turned), 0u);
}

// A label whose smoothed font cannot be made.
class TFailingFontLabel : public TDCRSimpleLabel {
 public:
  using TDCRSimpleLabel::TDCRSimpleLabel;
  // Counts the calls of CreateFontFrom, so a test can tell a single try from a repeated one.
  int Attempts = 0;

 protected:
  // Returning null plays the case where GDI gives no font, which can hardly be provoked otherwise.
  HFONT CreateFontFrom(const LOGFONTA&) override {
    ++Attempts;
    return nullptr;
  }
};

TEST_F(SimpleLabelTest, FailedSmoothedFontDoesNotRecurse) {
  // The form owns the label, so it is freed together with the form in TearDown.
  auto* l = Create<TFailingFontLabel>(form);
  l->SetParent(form->Panel1);
  l->SetCaption("x");
  l->SetFontSmoothing(true);
  // Exactly one try: a failure must not set off another font change that tries again. The label
  // keeps its ordinary font, with a valid handle but without smoothing.
  EXPECT_EQ(l->Attempts, 1);
  EXPECT_NE(l->Font()->Handle(), nullptr);
  EXPECT_NE(Quality(l->Font()), ANTIALIASED_QUALITY);
  l->Font()->SetHeight(-20);  // each font change tries once more, and only once
  EXPECT_EQ(l->Attempts, 2);
  EXPECT_EQ(l->Font()->Height(), -20);
}

TEST_F(SimpleLabelTest, JumpModeShowsTheLinkLook) {
  TDCRSimpleLabel* l = form->LinkLabel;
  l->SetJumpMode(jmInternet);
  EXPECT_EQ(l->Font()->Color(), 0xFF0000);
  EXPECT_TRUE(l->Font()->Style() & fsUnderline);
  EXPECT_EQ(l->Cursor(), -21);
  // Leaving the link mode must undo all parts of the link look: colour, underline and cursor.
  l->SetJumpMode(jmNone);
  EXPECT_EQ(l->Font()->Color(), clBlack);
  EXPECT_FALSE(l->Font()->Style() & fsUnderline);
  EXPECT_EQ(l->Cursor(), 0);
  // The underline is a separate option; with it off, a link mode no longer underlines the caption.
  l->SetJumpUnderline(false);
  l->SetJumpMode(jmApplication);
  EXPECT_FALSE(l->Font()->Style() & fsUnderline);
}

TEST_F(SimpleLabelTest, InternetLinkOpensTargetAndKeepsTheVisitedColour) {
  TDCRSimpleLabel* l = form->LinkLabel;
  int clicks = 0;
  struct Counter : TObject {
    int* n;
    void Click(TObject*) { ++*n; }
  } counter;
  counter.n = &clicks;
  l->OnClick = TNotifyEvent(&counter, &Counter::Click);
  l->SetJumpMode(jmInternet);
  // The press alone changes the colour to ActiveColor and counts the click; the target is opened
  // by the time the button has been released. The point (2, 2) lies inside the label.
  l->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(l->Font()->Color(), 0x800080);
  EXPECT_EQ(l->ClickCount(), 1);
  l->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(l->Font()->Color(), 0x800080);  // visited look stays
  EXPECT_EQ(opened, std::vector<std::wstring>{L"http://www.example.org"});
  EXPECT_EQ(clicks, 0);  // a link does not fire OnClick

  // Blanks only: the caption is the target.
  l->SetJump("   ");
  l->SetCaption("someone@example.org");
  EXPECT_EQ(l->LinkTarget(), "someone@example.org");
  l->Click();
  EXPECT_EQ(opened.back(), L"mailto:someone@example.org");

  // A failed jump turns the link off and disables the label.
  openAnswer = false;
  l->Click();
  EXPECT_EQ(l->JumpMode(), jmNone);
  EXPECT_FALSE(l->Enabled());

  // Application and plain labels.
  l->SetEnabled(true);
  l->SetJump("notepad.exe");
  l->SetJumpMode(jmApplication);
  l->Click();
  EXPECT_EQ(started, std::vector<std::string>{"notepad.exe"});
  l->SetJumpMode(jmNone);
  // Only now does OnClick run: clicks goes from 0 to 1, after the link clicks before it left it
  // alone.
  l->Click();
  EXPECT_EQ(clicks, 1);
  // Three opens in all: the first link, the mail address and the failed jump. The application
  // start went to started, and the plain click opened nothing.
  EXPECT_EQ(opened.size(), 3u);
}

TEST_F(SimpleLabelTest, LegacyUseAsJumpBecomesAnInternetLink) {
  TDCRSimpleLabel* l = form->OldLink;
  EXPECT_TRUE(l->UseAsJump());
  EXPECT_EQ(l->JumpMode(), jmInternet);
  // This label has no Jump text in the layout, so its caption serves as the target. Unlike a link
  // set through JumpMode, it does not keep the visited colour after the release.
  l->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  l->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(l->Font()->Color(), 0xFF0000);  // the release restores the link colour
  EXPECT_EQ(opened, std::vector<std::wstring>{L"http://www.example.org"});
}

TEST_F(SimpleLabelTest, LinkMenuAndClipboard) {
  TDCRSimpleLabel* l = form->LinkLabel;
  EXPECT_EQ(l->GetPopupMenu(), nullptr);
  l->SetShowURLMenu(true);
  EXPECT_EQ(l->GetPopupMenu(), nullptr);  // only for internet links
  l->SetJumpMode(jmInternet);
  TPopupMenu* menu = l->GetPopupMenu();
  ASSERT_NE(menu, nullptr);
  // The menu is owned by the label and so is freed with it.
  EXPECT_EQ(menu->Owner(), l);
  ASSERT_EQ(menu->Items()->Count(), 2);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), "&Open URL");
  EXPECT_EQ(menu->Items()->Items(1)->Caption(), "&Copy URL");
  EXPECT_EQ(l->GetPopupMenu(), menu);  // one menu, not one per request
  // The menu items are clicked through the object, so the menu never has to pop up and wait for
  // input.
  menu->Items()->Items(0)->Click();
  EXPECT_EQ(opened, std::vector<std::wstring>{L"http://www.example.org"});
  menu->Items()->Items(1)->Click();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  // The data handle belongs to the clipboard and is not freed here. The text is copied into the
  // string while the memory is locked, before the clipboard is closed.
  std::string text = static_cast<const char*>(GlobalLock(data));
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(text, "www.example.org");
}

TEST_F(SimpleLabelTest, HintShowGivesTheCaptionOrTheLinkTarget) {
  TDCRSimpleLabel* l = form->LinkLabel;
  struct Case {
    const char* name;
    std::string ownHint;
    TDCRLabelOptions options;
    bool urlInHint;
    TDCRJumpModes mode;
    bool forThisLabel;
    std::string shown;
  } cases[] = {
      {"nothing asked", "", 0, false, jmNone, true, "before"},
      {"caption as hint", "", loShowLabelHint, false, jmNone, true, "&Name"},
      {"link target as hint", "", 0, true, jmInternet, true, "www.example.org"},
      {"link target over caption", "", loShowLabelHint, true, jmInternet, true, "www.example.org"},
      {"only internet links", "", 0, true, jmApplication, true, "before"},
      {"own hint wins", "eigen", loShowLabelHint, true, jmInternet, true, "before"},
      {"another control's hint", "", loShowLabelHint, true, jmInternet, false, "before"},
  };
  // Each case sets the hint, options, flag and mode anew, so nothing is carried over from the case
  // before.
  for (const Case& c : cases) {
    l->SetHint(c.ownHint);
    l->SetOptions(c.options);
    l->SetShowURLInHint(c.urlInHint);
    l->SetJumpMode(c.mode);
    THintInfo info;
    info.HintControl = c.forThisLabel ? static_cast<TControl*>(l) : form->Edit1;
    // A marker text that the label would not produce itself, so an untouched record can be told
    // from one that was written.
    info.HintStr = "before";
    l->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintStr, c.shown) << c.name;
  }
  EXPECT_EQ(l->Perform(CM_HINTSHOW, 0, 0), 0) << "a message without its record changes nothing";
}

TEST_F(SimpleLabelTest, MouseEnterAndExitReachTheEventsOfAnEnabledLabel) {
  TDCRSimpleLabel* l = form->ByLabel;
  struct Log : TObject {
    std::vector<std::string> seen;
    void Enter(TObject*) { seen.push_back("enter"); }
    void Exit(TObject*) { seen.push_back("exit"); }
  } log;
  l->OnMouseEnter = TNotifyEvent(&log, &Log::Enter);
  l->OnMouseExit = TNotifyEvent(&log, &Log::Exit);
  l->Perform(CM_MOUSEENTER, 0, 0);
  l->Perform(CM_MOUSELEAVE, 0, 0);
  // The same two messages again, now to a disabled label: they must add nothing, so the log still
  // holds one enter and one exit.
  l->SetEnabled(false);
  l->Perform(CM_MOUSEENTER, 0, 0);
  l->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(log.seen, (std::vector<std::string>{"enter", "exit"}));
}

// Counts what reaches a label's image-list change.
class TImageProbeLabel : public TDCRSimpleLabel {
 public:
  using TDCRSimpleLabel::TDCRSimpleLabel;
  int changes = 0;
  // Counts first and then hands the call on, so the label behaves as it would without the probe.
  void ImageListChanged(TObject* Sender) override {
    ++changes;
    TDCRSimpleLabel::ImageListChanged(Sender);
  }
};

TEST_F(SimpleLabelTest, TheInternalImageListIsFollowedThroughItsChangeLink) {
  TImageProbeLabel probe(nullptr);
  auto* list = new TImageList(nullptr);
  probe.SetInternalImageList(list);
  EXPECT_EQ(probe.InternalImageList(), list);
  EXPECT_EQ(probe.changes, 1) << "setting the list";
  list->SetBkColor(clRed);
  EXPECT_EQ(probe.changes, 2) << "a change of its images";
  // Puts the label into the loading state by hand, so that Loaded ends it as it would after
  // reading a layout.
  probe.SetLoadingState(true);
  probe.Loaded();
  EXPECT_EQ(probe.changes, 3) << "the end of loading";
  // After this the probe must not hold the pointer any more, or it would refer to a destroyed
  // list.
  Free(list);
  EXPECT_EQ(probe.InternalImageList(), nullptr) << "a freed list is let go";
  TDCRSimpleLabel* l = form->ByLabel;
  // A stored reference names one of the global container's lists.
  TDCRContainer container(nullptr);
  // The stored value is only a name, so the container has to be reachable through the global
  // pointer before the reader looks the name up.
  DCRContainer = &container;
  // DefineProperties registers the label's readers in the filer by name; the test takes out the
  // one for "Internal" and feeds it a value as the layout reader would.
  TFiler filer;
  l->DefineProperties(filer);
  const TFiler::Reader* internal = filer.Find("Internal");
  ASSERT_NE(internal, nullptr);
  TLayoutValue v;
  v.kind = TLayoutValue::Kind::String;
  v.Str = "DCRIML30";
  (*internal)(v);
  EXPECT_EQ(l->InternalImageList(), container.ImageList());
  // The container is local and takes its lists with it, so the label lets go of the list and the
  // global pointer is cleared before the end of the test.
  l->SetInternalImageList(nullptr);
  DCRContainer = nullptr;
}

TEST_F(SimpleLabelTest, AcceleratorFocusesTheFocusControl) {
  // A control can take the focus only in a visible window, so the form is shown first.
  form->Show();
  TDCRSimpleLabel* l = form->LinkLabel;
  ASSERT_EQ(l->FocusControl(), form->Edit1);
  l->SetShowAccelChar(false);
  // The result tells whether the label took the character: 0 leaves it to others, 1 means it was
  // used. With accelerators switched off even the right letter is refused.
  EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'n', 0), 0);
  EXPECT_FALSE(form->Edit1->Focused());
  l->SetShowAccelChar(true);
  EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  // A character beyond one byte is no letter of the caption, whatever its low byte.
  EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 0x100 + 'n', 0), 0);
  EXPECT_FALSE(form->Edit1->Focused());
  // The caption "&Name" marks N, and the lower case letter matches it too.
  EXPECT_EQ(l->Perform(CM_DIALOGCHAR, 'n', 0), 1);
  EXPECT_TRUE(form->Edit1->Focused());
  Free(form->Edit1);  // the reference goes with the control
  EXPECT_EQ(l->FocusControl(), nullptr);
}

TEST_F(SimpleLabelTest, UpdateCounterHoldsResizing) {
  TDCRSimpleLabel* l = form->ByLabel;
  const int w = l->Width();
  // While the counter is held, a new caption must not change the width; EndUpdate then catches up
  // with the sizing that was put off.
  l->BeginUpdate();
  l->SetCaption("a much longer caption");
  EXPECT_EQ(l->Width(), w);
  l->EndUpdate();
  EXPECT_GT(l->Width(), w);
  // Alignment and options re-size and repaint through the same path.
  l->SetAutoSize(false);
  // With auto size off, a new alignment only moves the text within the label; the width given here
  // must survive it.
  l->SetWidth(200);
  l->SetAlignment(agTopRight);
  EXPECT_EQ(l->Width(), 200);
}

// Records the bounds-change notifications of a control.
struct BoundsRecorder : TObject {
  // Keeps the values in order of arrival, so a missing or an extra call shows up as well.
  std::vector<uint32_t> Changes;
  void Changed(TObject*, uint32_t c) { Changes.push_back(c); }
};

TEST_F(SimpleLabelTest, BoundsChangesAndThemeMessages) {
  TDCRSimpleLabel* l = form->ByLabel;
  BoundsRecorder rec;
  l->OnBoundsChange = TEvent<void(TObject*, uint32_t)>(&rec, &BoundsRecorder::Changed);
  l->SetAutoSize(false);
  // Four calls but three records. A pure move reports 2, a pure change of size 1, and the last
  // call does both and reports 2 + 1 = 3.
  l->SetBounds(l->Left(), l->Top(), l->Width(), l->Height());  // nothing changed: no call
  l->SetBounds(l->Left() + 1, l->Top(), l->Width(), l->Height());
  l->SetBounds(l->Left(), l->Top(), l->Width() + 1, l->Height());
  l->SetBounds(0, 0, 5, 5);
  EXPECT_EQ(rec.Changes, (std::vector<uint32_t>{2, 1, 3}));
  EXPECT_EQ(l->Perform(WM_THEMECHANGED, 0, 0), 1);
  EXPECT_FALSE(l->UsesThemes());
  l->SetThemeSetting(3);
  EXPECT_EQ(l->GetThemeSetting(), 3);
  // The recorder is a local object and dies before the form is freed, so the event is disconnected
  // first.
  l->OnBoundsChange = {};
}

// A form-level background provider: a component that is not a control.
class TBackgroundSource : public TComponent, public IDCRBackground {
 public:
  using TComponent::TComponent;
  TBitmap Bitmap;
  TBitmap* BackgroundBitmap() override { return &Bitmap; }
  bool HasBackground() override { return true; }
  bool PaintBackground(TCanvas*, const RECT&, int, POINT) override { return true; }
  bool IsTransparent() override { return false; }
  // Maps one to one, so the only shift left in the result is the label's own position on the form.
  void MapToBackground(POINT P, POINT& R) override { R = P; }
  void BackgroundChanged() override {}
};

TEST_F(SimpleLabelTest, BackgroundProtocol) {
  // On a panel: no provider.
  TDCRSimpleLabel* l = form->ByLabel;
  EXPECT_FALSE(l->HasBackground());
  EXPECT_EQ(l->BackgroundBitmap(), nullptr);
  TBitmap plain;
  plain.SetPixelFormat(pf24bit);
  plain.SetSize(8, 8);
  // Without a provider the call still reports success, and the bitmap is white afterwards both in
  // the 4 by 4 rectangle and outside it.
  EXPECT_TRUE(l->PaintBackground(plain.Canvas(), RECT{0, 0, 4, 4}, 0, POINT{0, 0}));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(plain.Canvas()->Pixel(x, y), 0xFFFFFFu);

  // On the form, with a provider among the form's components.
  auto* source = Create<TBackgroundSource>(form);
  source->Bitmap.SetPixelFormat(pf24bit);
  source->Bitmap.SetSize(100, 100);
  source->Bitmap.Canvas()->SetPixel(15, 27, clRed);  // the label's (3, 7) at (12, 20)
  l->SetParent(form);
  EXPECT_TRUE(l->HasBackground());
  POINT mapped{0, 0};
  l->MapToBackground(POINT{3, 7}, mapped);
  EXPECT_EQ(mapped.x, 15);
  EXPECT_EQ(mapped.y, 27);
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(8, 8);
  // The target starts black, so a white pixel at (4, 7) proves that the area was copied from the
  // source and not merely left alone around the red one.
  target.Canvas()->Brush()->SetColor(clBlack);
  target.Canvas()->FillRect(RECT{0, 0, 8, 8});
  EXPECT_TRUE(l->PaintBackground(target.Canvas(), RECT{0, 0, 8, 8}, 0, POINT{0, 0}));
  EXPECT_EQ(target.Canvas()->Pixel(3, 7), 0x0000FFu);
  EXPECT_EQ(target.Canvas()->Pixel(4, 7), 0xFFFFFFu);
  // Marks the buffered effect as valid by hand, so that the change of the background can be seen
  // to make it invalid.
  l->Effect()->SetBufferValid(true);
  l->BackgroundChanged();
  EXPECT_FALSE(l->Effect()->BufferValid());
  EXPECT_EQ(l->FamilyIdent(), 22);
}

}  // namespace
}  // namespace qv::decor

namespace qv::decor {
namespace {

// CM_HINTSHOW as the class library sends it: the label may put its caption or its link
// target into the hint, but only as the control the hint is for and only without a hint of
// its own.
TEST_F(SimpleLabelTest, CMHintShowGivesTheCaptionOrTheLinkTarget) {
  TDCRSimpleLabel* l = form->LinkLabel;
  struct Case {
    TDCRLabelOptions options;
    bool urlInHint;
    TDCRJumpModes mode;
    const char* ownHint;
    bool forThisLabel;
    const char* expected;
  } cases[] = {
      {0, false, jmNone, "", true, ""},
      {loShowLabelHint, false, jmNone, "", true, "&Name"},
      {loShowLabelHint, false, jmNone, "Eigener", true, "Eigener"},
      {loShowLabelHint, false, jmNone, "", false, ""},
      {0, true, jmInternet, "", true, "www.example.org"},
      {loShowLabelHint, true, jmInternet, "", true, "www.example.org"},
      {loShowLabelHint, true, jmApplication, "", true, "&Name"},
      {0, true, jmInternet, "Eigener", true, "Eigener"},
  };
  for (const Case& c : cases) {
    l->SetOptions(c.options);
    l->SetShowURLInHint(c.urlInHint);
    l->SetJumpMode(c.mode);
    l->SetHint(c.ownHint);
    THintInfo info;
    info.HintControl = c.forThisLabel ? static_cast<TControl*>(l) : form->Edit1;
    // The record starts with the label's own hint, so "Eigener" must come through unchanged, and
    // an empty one stays empty when no rule applies.
    info.HintStr = l->Hint();
    EXPECT_EQ(l->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HintStr, c.expected) << c.options << c.urlInHint << c.mode << c.ownHint;
  }
}

TEST_F(SimpleLabelTest, TheLinkShowsAsHintWhenTheRealMouseRestsOnTheLabel) {
  // The settings belong to the whole process; a copy is kept and put back at the end, and the
  // short pause only makes the hint appear sooner.
  const THintSettings saved = HintSettings();
  HintSettings().HintPause = 50;
  Application->SetShowHint(true);
  TDCRSimpleLabel* l = form->LinkLabel;
  l->SetJumpMode(jmInternet);
  l->SetShowURLInHint(true);
  l->SetShowHint(true);
  form->Show();
  SetForegroundWindow(form->Handle());
  qv_test::PumpPending();
  const POINT p = l->ClientToScreen(POINT{5, 5});
  // The pointer is first placed one pixel to the left and then moved, so a real mouse move over
  // the label happens even if the pointer was already at the final point.
  SetCursorPos(p.x - 1, p.y);
  qv_test::PumpPending();
  SetCursorPos(p.x, p.y);
  ASSERT_TRUE(qv_test::PumpUntil([] { return ActiveHintWindow() != nullptr; }, 5000));
  EXPECT_EQ(ActiveHintWindow()->Caption(), "www.example.org");
  EXPECT_EQ(ActiveHintControl(), l);
  // The hint is taken down before the settings go back, and the pointer is moved to the corner of
  // the screen so that it does not rest on the windows of later tests.
  CancelHint();
  HintSettings() = saved;
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
}

TEST_F(SimpleLabelTest, AnActionChangesTheLabelOnlyInCustomJumpMode) {
  TDCRSimpleLabel* l = form->ByLabel;
  auto* action = Create<TAction>(form);
  action->SetCaption("Aktion");
  l->SetAction(action);
  // Neither linking the action nor a later change of it touches the caption while the mode is not
  // jmCustom.
  EXPECT_EQ(l->Caption(), "by");
  action->SetCaption("Anders");
  EXPECT_EQ(l->Caption(), "by");
  l->SetJumpMode(jmCustom);
  // Switching the mode is followed by a fresh change of the action, and that change is what brings
  // the new caption to the label.
  action->SetCaption("Eigene");
  EXPECT_EQ(l->Caption(), "Eigene");
  // A click of a plain label runs the action.
  int runs = 0;
  struct Runner : TObject {
    int* n;
    void Run(TObject*) { ++*n; }
  } runner;
  runner.n = &runs;
  action->OnExecute = TNotifyEvent(&runner, &Runner::Run);
  l->SetJumpMode(jmNone);
  // With no handler of its own, the label's click goes to the linked action; the mode is back to
  // jmNone, so no jump gets in the way.
  l->OnClick = {};
  l->Click();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace qv::decor
