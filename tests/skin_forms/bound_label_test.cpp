#include "forms/controls/bound_label.h"

#include "gui/edits/edit.h"
#include "skin_forms/label_fixture.h"

namespace qv::skin::test_forms {
namespace {

// A plain edit with a bound label driven through skin data that names the edit as owner.
class BoundLabelTest : public SkinnedFormTest {
 protected:
  void SetUp() override {
    SkinnedFormTest::SetUp();
    edit = Create<TEdit>(form);
    edit->SetName("sEdit1");
    edit->SetParent(form);
    edit->SetBounds(100, 50, 121, 21);
    data = std::make_unique<TsCommonData>(edit, false);
    bound = std::make_unique<TsBoundLabel>(data.get());
  }
  void TearDown() override {
    bound.reset();
    data.reset();
    SkinnedFormTest::TearDown();
  }
  TsEditLabel* L() const { return bound->TheLabel(); }

  TEdit* edit = nullptr;
  std::unique_ptr<TsCommonData> data;
  std::unique_ptr<TsBoundLabel> bound;
};

TEST_F(BoundLabelTest, ActivatingMakesANamedLabelBesideTheControl) {
  EXPECT_EQ(L(), nullptr);
  bound->SetActive(true);
  ASSERT_NE(L(), nullptr);
  EXPECT_EQ(L()->Name(), "sEdit1Label");
  EXPECT_EQ(L()->Caption(), "sEdit1");
  EXPECT_EQ(bound->Caption(), "sEdit1");
  EXPECT_EQ(L()->Parent(), form);
  EXPECT_EQ(L()->FocusControl(), edit);
  EXPECT_EQ(L()->Owner(), edit);
  EXPECT_EQ(L()->BoundLabel(), bound.get());
  EXPECT_TRUE(L()->Visible());
  EXPECT_TRUE(L()->Enabled());
  EXPECT_EQ(L()->Alignment(), taRightJustify);
  // Left of the edit with a 4-pixel gap, vertically centred one pixel up.
  EXPECT_EQ(L()->Left() + L()->Width(), 100 - 4);
  EXPECT_EQ(L()->Top(), 50 + (21 - L()->Height()) / 2 - 1);
}

TEST_F(BoundLabelTest, PlacementForEveryLayoutAndIndent) {
  bound->SetCaption("Name:");
  bound->SetActive(true);
  struct Case {
    TsCaptionLayout layout;
    int indent;
    TAlignment alignment;
  } cases[] = {
      {sclLeft, 0, taRightJustify},     {sclLeft, 7, taRightJustify},   {sclTopLeft, 0, taLeftJustify},
      {sclTopLeft, 3, taLeftJustify},   {sclTopCenter, 0, taCenter},    {sclTopCenter, 5, taCenter},
      {sclTopRight, 0, taRightJustify}, {sclTopRight, 2, taRightJustify},
  };
  for (const Case& c : cases) {
    bound->SetLayout(c.layout);
    bound->SetIndent(c.indent);
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " indent " << c.indent);
    const int w = L()->Width(), h = L()->Height();
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(L()->Alignment(), c.alignment);
    switch (c.layout) {
      case sclLeft:
        EXPECT_EQ(L()->Left(), 100 - w - 4 - c.indent);
        EXPECT_EQ(L()->Top(), 50 + (21 - h) / 2 - 1);
        break;
      case sclTopLeft:
        EXPECT_EQ(L()->Left(), 100);
        break;
      case sclTopCenter:
        EXPECT_EQ(L()->Left(), 100 + (121 - w) / 2);
        break;
      case sclTopRight:
        EXPECT_EQ(L()->Left() + w, 100 + 121);
        break;
    }
    if (c.layout != sclLeft) EXPECT_EQ(L()->Top() + h, 50 - c.indent);
  }
}

TEST_F(BoundLabelTest, TopCenterLabelWiderThanTheControlStartsLeftOfIt) {
  edit->SetBounds(100, 50, 20, 21);
  bound->SetLayout(sclTopCenter);
  bound->SetCaption("A caption much wider than the edit");
  bound->SetActive(true);
  ASSERT_GT(L()->Width(), 20);
  EXPECT_LT(L()->Left(), 100);
  EXPECT_EQ(L()->Left(), 100 - (L()->Width() - 20) / 2);  // half the difference, toward zero
}

// The label is placed by its own size first; a maximum width then fixes width and height from
// that place on (beside the control the label may reach into it).
TEST_F(BoundLabelTest, MaxWidthFixesTheSizeAfterThePlacing) {
  bound->SetCaption("Short");
  bound->SetActive(true);
  const int natural = L()->Width();
  const int naturalHeight = L()->Height();
  ASSERT_LT(naturalHeight, 21);
  for (int maxWidth : {natural + 60, 20}) {
    SCOPED_TRACE(maxWidth);
    bound->SetMaxWidth(maxWidth);
    EXPECT_FALSE(L()->AutoSize());
    EXPECT_TRUE(L()->WordWrap());
    EXPECT_EQ(L()->Width(), maxWidth);
    EXPECT_EQ(L()->Height(), 21);  // the taller of label and control
    EXPECT_EQ(L()->Left(), 100 - natural - 4);
    EXPECT_EQ(L()->Top(), 50 + (21 - naturalHeight) / 2 - 1);
  }
  // Above the control: placed by the natural height, then made as tall as the control.
  bound->SetLayout(sclTopLeft);
  EXPECT_EQ(L()->Top(), 50 - naturalHeight);
  EXPECT_EQ(L()->Height(), 21);
  // Back to a self-sized label on one line.
  bound->SetLayout(sclLeft);
  bound->SetMaxWidth(0);
  EXPECT_TRUE(L()->AutoSize());
  EXPECT_FALSE(L()->WordWrap());
  EXPECT_EQ(L()->Width(), natural);
  EXPECT_EQ(L()->Height(), naturalHeight);
  EXPECT_EQ(L()->Left() + natural, 100 - 4);
}

TEST_F(BoundLabelTest, CaptionChangeAndControlMoveReplaceTheLabel) {
  bound->SetCaption("A");
  bound->SetActive(true);
  const int narrow = L()->Width();
  bound->SetCaption("A much longer caption");
  EXPECT_EQ(L()->Caption(), "A much longer caption");
  EXPECT_GT(L()->Width(), narrow);
  EXPECT_EQ(L()->Left() + L()->Width(), 96);
  // The control moves; the control's window procedure asks for a new place.
  edit->SetBounds(180, 120, 121, 21);
  bound->AlignLabel();
  EXPECT_EQ(L()->Left() + L()->Width(), 176);
  EXPECT_EQ(L()->Top(), 120 + (21 - L()->Height()) / 2 - 1);
}

TEST_F(BoundLabelTest, InactiveSettingsAreKeptAndApplied) {
  bound->SetCaption("Kept");
  bound->SetLayout(sclTopRight);
  bound->SetIndent(3);
  EXPECT_EQ(L(), nullptr);
  // UseSkinColor lives in the label: without one nothing is kept.
  bound->SetUseSkinColor(false);
  EXPECT_TRUE(bound->UseSkinColor());
  bound->Font()->SetColor(clRed);
  bound->SetActive(true);
  EXPECT_EQ(L()->Caption(), "Kept");
  EXPECT_EQ(L()->Alignment(), taRightJustify);
  EXPECT_EQ(L()->Top() + L()->Height(), 50 - 3);
  EXPECT_EQ(L()->Font()->Color(), clRed);  // the own font stood for the label's
  EXPECT_EQ(bound->Font(), L()->Font());
  bound->SetUseSkinColor(false);
  EXPECT_FALSE(L()->UseSkinColor());
  EXPECT_FALSE(bound->UseSkinColor());
}

TEST_F(BoundLabelTest, DeactivatingFreesActivatingAgainMakesANewLabel) {
  bound->SetActive(true);
  const int before = form->ControlCount();
  bound->SetActive(false);
  EXPECT_EQ(L(), nullptr);
  EXPECT_EQ(form->ControlCount(), before - 1);
  bound->SetActive(true);
  ASSERT_NE(L(), nullptr);
  EXPECT_EQ(form->ControlCount(), before);
  EXPECT_EQ(L()->Caption(), "sEdit1");
}

TEST_F(BoundLabelTest, LabelFreedElsewhereIsForgotten) {
  bound->SetActive(true);
  Free(L());
  EXPECT_EQ(L(), nullptr);
  EXPECT_FALSE(bound->Active());
  bound->AlignLabel();  // nothing to place, nothing touched
  bound->SetCaption("Again");
  bound->SetActive(true);
  ASSERT_NE(L(), nullptr);
  EXPECT_EQ(L()->Caption(), "Again");
}

TEST_F(BoundLabelTest, FreeingTheControlTakesTheLabelAlong) {
  bound->SetActive(true);
  const int before = form->ControlCount();
  bound.reset();  // the control frees its bound label first
  data.reset();
  Free(edit);
  edit = nullptr;
  EXPECT_EQ(form->ControlCount(), before - 2);
}

TEST_F(BoundLabelTest, HiddenOrDisabledControlGivesAHiddenOrDisabledLabel) {
  edit->SetVisible(false);
  edit->SetEnabled(false);
  bound->SetActive(true);
  EXPECT_FALSE(L()->Visible());
  EXPECT_FALSE(L()->Enabled());
}

}  // namespace
}  // namespace qv::skin::test_forms
