#include "forms/controls/skinned_label.h"

#include "classes/layout_reader.h"
#include "gui/forms/frames.h"
#include "rtl/exceptions.h"
#include "skin_forms/label_fixture.h"
#include "gdi/paint/dc_fills.h"

namespace qv::skin::test_forms {
namespace {

constexpr TColor kGlobalFont = RGB(200, 10, 20);
constexpr TColor kPanelFont = RGB(10, 150, 30);
constexpr TColor kLabelSectionFont = RGB(30, 40, 220);
constexpr TColor kLabelSectionColor = RGB(250, 200, 0);

class LabelTest : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    // Index 0 is a section of its own: a label naming it gets its font colour, no background.
    InstallSkin(manager, {Section("FIRST", RGB(1, 2, 3), kLabelSectionFont),
                          Section("GLOBALINFO", clWhite, kGlobalFont),
                          Section("PANELOWN", RGB(90, 90, 90), kPanelFont, true),
                          Section("PANELPLAIN", RGB(90, 90, 90), kPanelFont, false),
                          Section("LABELBG", kLabelSectionColor, kLabelSectionFont)});
  }
  template <class T = TsLabel>
  T* AddLabel(TWinControl* parent, const std::string& caption) {
    auto* l = Create<T>(form);
    l->SetParent(parent);
    l->SetBounds(10, 10, 60, 20);
    l->SetCaption(caption);
    l->Font()->SetColor(clBlack);
    return l;
  }
  TSkinnedPanelProbe* AddPanel(const std::string& section) {
    auto* p = Create<TSkinnedPanelProbe>(form);
    p->SetBounds(0, 0, 200, 100);
    p->SetParent(form);
    p->Data->SetSkinSection(section);
    p->HandleNeeded();
    p->Data->UpdateIndexes();
    return p;
  }
  // Paints the control into a fresh 32-bit bitmap pre-filled with Fill.
  std::unique_ptr<TBitmap> PaintLabel(TControl* l, COLORREF fill = RGB(255, 255, 255)) {
    auto bmp = NewBitmap32(l->Width(), l->Height());
    PaintSolidRect(bmp->Canvas()->Handle(), RECT{0, 0, l->Width(), l->Height()}, fill);
    l->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
    return bmp;
  }
};

TEST_F(LabelTest, TakesTheFontColourOfTheSkinAtPaint) {
  struct Case {
    const char* parentSection;  // nullptr: the plain form
    TColor expected;
  } cases[] = {
      {nullptr, kGlobalFont},          // a parent without skin data: the global font colour
      {"PANELOWN", kPanelFont},        // a parent section giving its own font
      {"PANELPLAIN", kGlobalFont},     // a parent section that does not
  };
  for (const Case& c : cases) {
    TWinControl* parent = c.parentSection ? static_cast<TWinControl*>(AddPanel(c.parentSection)) : form;
    TsLabel* l = AddLabel(parent, "Text");
    EXPECT_EQ(l->Font()->Color(), clBlack);  // the stored colour stands until the first paint
    PaintLabel(l);
    EXPECT_EQ(l->Font()->Color(), c.expected) << (c.parentSection ? c.parentSection : "form");
    Free(l);
    if (parent != form) Free(parent);
  }
}

TEST_F(LabelTest, UseSkinColorOffKeepsTheStoredColourAlsoAfterRemoval) {
  TsLabel* l = AddLabel(form, "Text");
  l->SetUseSkinColor(false);
  PaintLabel(l);
  EXPECT_EQ(l->Font()->Color(), clBlack);
  Command(l, AC_SKINREMOVED, manager);
  EXPECT_EQ(l->Font()->Color(), clBlack);
}

TEST_F(LabelTest, SkinRemovalResetsToWindowTextOnlyForTheDefaultManager) {
  TsLabel* l = AddLabel(form, "Text");
  auto* custom = AddLabel<TsCustomLabel>(form, "Custom");
  PaintLabel(l);
  PaintLabel(custom);
  ASSERT_EQ(l->Font()->Color(), kGlobalFont);
  ASSERT_EQ(custom->Font()->Color(), kGlobalFont);
  auto* other = Create<TsSkinManager>(nullptr);  // not the default one
  Command(l, AC_SKINREMOVED, other);
  Command(custom, AC_SKINREMOVED, other);
  EXPECT_EQ(l->Font()->Color(), kGlobalFont);
  EXPECT_EQ(custom->Font()->Color(), kGlobalFont);
  Free(other);
  Command(l, AC_SKINREMOVED, manager);
  Command(custom, AC_SKINREMOVED, manager);
  EXPECT_EQ(l->Font()->Color(), clWindowText);
  EXPECT_EQ(custom->Font()->Color(), clWindowText);
}

TEST_F(LabelTest, InAFrameBeingDesignedSkinRemovalKeepsTheColour) {
  auto* frame = Create<TFrame>(form);
  frame->SetBounds(0, 0, 200, 100);
  frame->SetParent(form);
  auto* inFrame = Create<TsLabel>(frame);
  inFrame->SetParent(frame);
  inFrame->SetBounds(10, 10, 60, 20);
  inFrame->Font()->SetColor(clBlack);
  TsLabel* onForm = AddLabel(form, "Text");
  onForm->Font()->SetColor(clBlack);
  frame->SetDesigning(true);
  onForm->SetDesigning(true);
  Command(inFrame, AC_SKINREMOVED, manager);
  Command(onForm, AC_SKINREMOVED, manager);
  EXPECT_EQ(inFrame->Font()->Color(), clBlack);
  EXPECT_EQ(onForm->Font()->Color(), clWindowText);  // designed, but in no frame
  frame->SetDesigning(false);
  onForm->SetDesigning(false);
  Command(inFrame, AC_SKINREMOVED, manager);
  EXPECT_EQ(inFrame->Font()->Color(), clWindowText);
}

TEST_F(LabelTest, RefreshInvalidatesOnlyADesignedLabel) {
  auto* l = AddLabel<TsCustomLabel>(form, "Text");
  form->Show();
  Application->ProcessMessages();
  RECT r{};
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    l->SetDesigning(designing);
    ValidateRect(form->Handle(), nullptr);
    Command(l, AC_REFRESH, manager);
    EXPECT_EQ(GetUpdateRect(form->Handle(), &r, FALSE) != 0, designing);
  }
  l->SetDesigning(false);
}

TEST_F(LabelTest, WithoutActiveSkinTheLabelIsPlain) {
  TsLabel* l = AddLabel(form, "Text");
  manager->Tables().SkinData.SkinReady = false;
  PaintLabel(l);
  EXPECT_EQ(l->Font()->Color(), clBlack);
  Free(manager);  // its skin goes with it: the label shows clWindowText
  manager = nullptr;
  EXPECT_EQ(l->Font()->Color(), clWindowText);
  l->Font()->SetColor(clBlack);
  PaintLabel(l);  // no manager: nothing recolours
  EXPECT_EQ(l->Font()->Color(), clBlack);
}

TEST_F(LabelTest, SkinSectionGivesFontColourAndBackgroundFromIndexOne) {
  const COLORREF marker = RGB(0, 255, 255);
  TsLabel* first = AddLabel(form, "");
  first->SetAutoSize(false);
  first->SetBounds(10, 10, 40, 20);
  first->SetSkinSection("FIRST");  // index 0: colour, no background
  auto bmp = PaintLabel(first, marker);
  EXPECT_EQ(first->Font()->Color(), kLabelSectionFont);
  EXPECT_EQ(PixelAt(bmp.get(), 2, 2), marker);

  TsLabel* withBg = AddLabel(form, "");
  withBg->SetAutoSize(false);
  withBg->SetBounds(60, 10, 40, 20);
  withBg->SetSkinSection("LABELBG");
  bmp = PaintLabel(withBg, marker);
  EXPECT_EQ(withBg->Font()->Color(), kLabelSectionFont);
  EXPECT_EQ(PixelAt(bmp.get(), 2, 2), kLabelSectionColor);
  EXPECT_EQ(PixelAt(bmp.get(), 37, 17), kLabelSectionColor);

  withBg->SetSkinSection("NOSUCH");  // unknown section: the skin's own colour, nothing behind
  bmp = PaintLabel(withBg, marker);
  EXPECT_EQ(withBg->Font()->Color(), kGlobalFont);
  EXPECT_EQ(PixelAt(bmp.get(), 2, 2), marker);
}

TEST_F(LabelTest, DisabledTextIsMixedTowardTheParentColour) {
  TsLabel* l = AddLabel(form, "WWWW");
  l->SetUseSkinColor(false);  // keep black
  l->Font()->SetHeight(-24);
  l->Font()->SetStyle(fsBold);
  l->SetEnabled(false);
  auto bmp = PaintLabel(l);
  // 40 % black, 60 % white: 153 per channel; nothing darker and no embossed white shadow.
  int exact = 0;
  bool darker = false;
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) {
      const COLORREF c = PixelAt(bmp.get(), x, y);
      if (c == RGB(153, 153, 153)) ++exact;
      if (GetRValue(c) < 153 || GetGValue(c) < 153 || GetBValue(c) < 153) darker = true;
    }
  EXPECT_GT(exact, 20);
  EXPECT_FALSE(darker);
}

TEST_F(LabelTest, DisabledEmptyCaptionStillMeasuresOneLine) {
  TsLabel* l = AddLabel(form, "X");
  const int oneLine = l->Height();
  ASSERT_GT(oneLine, 0);
  l->SetEnabled(false);
  l->SetCaption("");
  EXPECT_EQ(l->Height(), oneLine);
  EXPECT_GT(l->Width(), 0);
}

TEST_F(LabelTest, OwnFontChangeResizesRecolouringInPaintDoesNot) {
  TsLabel* l = AddLabel(form, "Some text");
  const int small = l->Height();
  l->Font()->SetHeight(-30);  // a real font change: the auto-sized label grows
  EXPECT_GT(l->Height(), small);
  const int big = l->Height();
  l->SetBounds(l->Left(), l->Top(), l->Width() + 50, big);  // a size the auto size would undo
  const int wide = l->Width();
  PaintLabel(l);  // recolours: no relayout
  EXPECT_EQ(l->Font()->Color(), kGlobalFont);
  EXPECT_EQ(l->Width(), wide);
}

TEST_F(LabelTest, StoredLayoutReadsSkinnedLabels) {
  RegisterSkinnedLabelClasses();
  // One label that keeps its own colour, one that names a skin section and leaves the rest
  // at the defaults.
  const char* layout =
      "object StoredLabels: TForm\n"
      "  object Eigen: TsLabel\n"
      "    Left = 8\n"
      "    Top = 12\n"
      "    Caption = 'Nachricht'\n"
      "    Font.Color = clBlack\n"
      "    Transparent = False\n"
      "    UseSkinColor = False\n"
      "  end\n"
      "  object Schlicht: TsLabel\n"
      "    Left = 8\n"
      "    Top = 40\n"
      "    Caption = 'Absender'\n"
      "    SkinSection = 'LABELBG'\n"
      "  end\n"
      "end\n";
  TForm* stored = Create<TForm>(nullptr);
  stored->SetBounds(-3000, -3000, 200, 100);
  ReadLayout(stored, ParseLayout(layout));
  auto* own = dynamic_cast<TsLabel*>(stored->FindComponent("Eigen"));
  auto* plain = dynamic_cast<TsLabel*>(stored->FindComponent("Schlicht"));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(own->Parent(), stored);
  EXPECT_EQ(own->Left(), 8);
  EXPECT_EQ(own->Top(), 12);
  EXPECT_EQ(own->Caption(), "Nachricht");
  EXPECT_EQ(own->SkinSection(), "");
  EXPECT_FALSE(own->Transparent());
  EXPECT_FALSE(own->UseSkinColor());
  // the label that keeps its own colour keeps it through a skinned paint
  PaintLabel(own);
  EXPECT_EQ(own->Font()->Color(), clBlack);
  // the defaults of a skinned label where nothing is stored; the stored section colours it
  EXPECT_EQ(plain->Caption(), "Absender");
  EXPECT_EQ(plain->SkinSection(), "LABELBG");
  EXPECT_TRUE(plain->Transparent());
  EXPECT_TRUE(plain->UseSkinColor());
  PaintLabel(plain);
  EXPECT_EQ(plain->Font()->Color(), kLabelSectionFont);
  Free(stored);
}

class TRaiser : public TObject {
 public:
  void Raise(TObject*) { throw Exception("Handler raised"); }
};

// Raises on the font change the control is told of, in front of the control's own handling.
class TFontChangeRaiser : public TObject {
 public:
  explicit TFontChangeRaiser(TControl* c) : control(c), saved(c->WindowProc) {
    c->WindowProc = TWndMethod(this, &TFontChangeRaiser::Proc);
  }
  ~TFontChangeRaiser() override { control->WindowProc = saved; }
  void Proc(TMessage& m) {
    if (m.Msg == CM_FONTCHANGED) throw Exception("Handler raised");
    saved(m);
  }
  TControl* control;
  TWndMethod saved;
};

// The flags that keep a label's own recolouring from relaying it out are shared by every
// label: a handler raising while one is set must not leave the next labels deaf to their
// real font changes, nor relaid out by their recolouring.
TEST_F(LabelTest, ARaisingHandlerDuringAFontChangeLeavesOtherLabelsAsBefore) {
  TRaiser raiser;
  for (bool inPaint : {true, false}) {
    SCOPED_TRACE(inPaint ? "raised by the recolouring in paint" : "raised by the resize of a font change");
    TsLabel* raising = AddLabel(form, "Some text");
    if (inPaint) {
      raising->Font()->SetColor(clBlack);
      TFontChangeRaiser hook(raising);
      EXPECT_THROW(PaintLabel(raising), Exception);
    } else {
      raising->OnResize = TNotifyEvent(&raiser, &TRaiser::Raise);
      EXPECT_THROW(raising->Font()->SetHeight(-30), Exception);
    }
    EXPECT_FALSE(LabelPainting);
    EXPECT_FALSE(LabelFontChanging);
    TsLabel* other = AddLabel(form, "Other text");
    const int small = other->Height();
    other->Font()->SetHeight(-30);
    EXPECT_GT(other->Height(), small) << "the next label follows its own font change";
    other->SetBounds(other->Left(), other->Top(), other->Width() + 50, other->Height());
    const int wide = other->Width();
    PaintLabel(other);
    EXPECT_EQ(other->Width(), wide) << "and its recolouring in paint causes no relayout";
    Free(other);
    Free(raising);
  }
}

}  // namespace
}  // namespace qv::skin::test_forms
