/*
 * Checks the option objects of a skinned title bar: extra buttons, the title icon and the added
 * caption text. The tests look at defaults, at what Assign copies, at the published properties and
 * at which changes ask the host for a repaint. The probe types make side effects visible: the host
 * counts repaint requests, the animation reports its own destruction, and the click sink records
 * the mouse events that reach it. A null host is allowed, and changes then simply have nobody to
 * notify.
 */
#include "forms/provider/caption/title_options.h"

#include <gtest/gtest.h>

#include "classes/publish.h"
#include "rtl/exceptions.h"

namespace qv::skin {
namespace {

class THostProbe : public IacTitleHost {
 public:
  int repaints = 0;
  // Tests switch this on to imitate a layout being loaded, during which changes are stored without
  // a repaint.
  bool loading = false;
  void RepaintNonClient() override { ++repaints; }
  bool LoadingLayout() const override { return loading; }
};

// The destructor writes through the given pointer, so the flag must outlive the probe, whose owner
// is the button's State.Animation.
class TAnimationProbe : public IacButtonAnimation {
 public:
  explicit TAnimationProbe(bool* Freed) : freed(Freed) {}
  ~TAnimationProbe() override { *freed = true; }
  bool* freed;
};

class TClickSink : public TObject {
 public:
  int downs = 0, ups = 0;
  TObject* sender = nullptr;
  int x = 0;
  void Down(TObject* Sender, TMouseButton, TShiftState, int X, int) {
    ++downs;
    sender = Sender;
    x = X;
  }
  void Up(TObject*, TMouseButton, TShiftState, int, int) { ++ups; }
};

TEST(TitleButtons, NewButtonDefaults) {
  THostProbe host;
  TsTitleButtons buttons(nullptr, &host);
  // Add returns the general item type, so the cast is needed to reach the button's own options.
  auto* b = static_cast<TsTitleButton*>(buttons.Add());
  ASSERT_EQ(buttons.Count(), 1);
  EXPECT_EQ(buttons.Items(0), b);
  // Until a name is set, the class name serves as the name.
  EXPECT_EQ(b->Name(), "TsTitleButton");
  EXPECT_EQ(b->DisplayName(), "TsTitleButton");
  EXPECT_TRUE(b->UseSkinData());
  EXPECT_TRUE(b->Enabled());
  EXPECT_TRUE(b->Visible());
  EXPECT_TRUE(b->Glyph()->Empty());
  EXPECT_EQ(b->State.ImageIndex, -1);
  EXPECT_EQ(b->State.GlowIndex, -1);
  // Adding a button asks for no repaint by itself.
  EXPECT_EQ(host.repaints, 0);
  b->SetName("Pin");
  EXPECT_EQ(b->Name(), "Pin");
}

TEST(TitleButtons, VisibilityRepaintsAtOnceOtherOptionsWait) {
  THostProbe host;
  TsTitleButtons buttons(nullptr, &host);
  auto* b = static_cast<TsTitleButton*>(buttons.Add());
  b->SetEnabled(false);
  b->SetHint("Pin");
  b->SetUseSkinData(false);
  EXPECT_EQ(host.repaints, 0);
  b->SetVisible(false);
  EXPECT_EQ(host.repaints, 1);
  // Setting the value it already has is no change, so the count stays at 1.
  b->SetVisible(false);
  EXPECT_EQ(host.repaints, 1);
  b->SetVisible(true);
  EXPECT_EQ(host.repaints, 2);
}

TEST(TitleButtons, GlyphChangeDropsTheGlowAnimation) {
  TsTitleButtons buttons(nullptr, nullptr);
  auto* b = static_cast<TsTitleButton*>(buttons.Add());
  bool freed = false;
  b->State.Animation = std::make_unique<TAnimationProbe>(&freed);
  TBitmap pic;
  pic.SetSize(8, 8);
  // The old animation must go with the old glyph, and the flag shows that it is destroyed during
  // this call.
  b->SetGlyph(&pic);
  EXPECT_TRUE(freed);
  EXPECT_EQ(b->Glyph()->Width(), 8);
  // A change of the bitmap itself does the same.
  freed = false;
  b->State.Animation = std::make_unique<TAnimationProbe>(&freed);
  // The button has to notice this even though none of its own setters is called.
  b->Glyph()->SetSize(4, 4);
  EXPECT_TRUE(freed);
  // Freeing the button frees its animation.
  freed = false;
  b->State.Animation = std::make_unique<TAnimationProbe>(&freed);
  buttons.Clear();
  EXPECT_TRUE(freed);
}

TEST(TitleButtons, AssignKeepsTheTargetsVisibility) {
  THostProbe host;
  TsTitleButtons buttons(nullptr, &host);
  auto* src = static_cast<TsTitleButton*>(buttons.Add());
  auto* dst = static_cast<TsTitleButton*>(buttons.Add());
  TClickSink sink;
  src->SetName("Pin");
  src->SetHint("Keep on top");
  src->SetEnabled(false);
  src->SetUseSkinData(false);
  src->Glyph()->SetSize(5, 6);
  // Only the mouse-down event is set, so the calls below cover both a copied handler and an
  // unassigned one.
  src->OnMouseDown = TMouseEvent(&sink, &TClickSink::Down);
  dst->SetVisible(false);
  // Hiding the target has already asked for a repaint, so the count is taken here and only what
  // Assign adds is compared.
  const int before = host.repaints;
  dst->Assign(src);
  EXPECT_EQ(dst->Name(), "Pin");
  EXPECT_EQ(dst->Hint(), "Keep on top");
  EXPECT_FALSE(dst->Enabled());
  EXPECT_FALSE(dst->UseSkinData());
  EXPECT_EQ(dst->Glyph()->Width(), 5);
  EXPECT_FALSE(dst->Visible());
  EXPECT_EQ(host.repaints, before);
  dst->MouseDown(mbLeft, 0, 7, 3);
  EXPECT_EQ(sink.downs, 1);
  // The copied handler still runs on the same sink, but the sender is the button that was clicked,
  // not the one it was copied from.
  EXPECT_EQ(sink.sender, dst);
  EXPECT_EQ(sink.x, 7);
  dst->MouseUp(mbLeft, 0, 7, 3);  // not assigned: nothing
  EXPECT_EQ(sink.ups, 0);
  // A button cannot be assigned something else.
  TsTitleIcon icon;
  EXPECT_THROW(dst->Assign(&icon), EConvertError);
}

TEST(TitleIcon, DefaultsAndCopy) {
  TsTitleIcon icon;
  EXPECT_EQ(icon.Width(), 0);
  EXPECT_EQ(icon.Height(), 0);
  TBitmap pic;
  pic.SetSize(12, 10);
  icon.SetGlyph(&pic);
  // Shrinking the source afterwards would shrink the icon's glyph too if the two shared one
  // bitmap.
  pic.SetSize(1, 1);
  EXPECT_EQ(icon.Glyph()->Width(), 12);  // a copy, not the caller's bitmap
  // The icon's width is a separate value: it becomes 20 while the glyph stays 12 wide.
  icon.SetWidth(20);
  TsTitleIcon other;
  other.Assign(&icon);
  EXPECT_EQ(other.Width(), 20);
  EXPECT_EQ(other.Glyph()->Height(), 10);
}

// The running count shows which calls repaint: 1 after the first text, 2 after hiding the main
// caption, 3 after the font. Repeating an equal text or flag adds nothing, while the font setter
// does not compare.
TEST(AddedTitle, ChangesRepaintExceptWhileLoading) {
  THostProbe host;
  TacAddedTitle t(&host);
  EXPECT_TRUE(t.ShowMainCaption());
  EXPECT_EQ(t.Font()->Color(), clNone);  // follows the skin's caption colour
  t.SetText("Beta");
  EXPECT_EQ(host.repaints, 1);
  t.SetText("Beta");
  EXPECT_EQ(host.repaints, 1);
  t.SetShowMainCaption(false);
  EXPECT_EQ(host.repaints, 2);
  t.SetShowMainCaption(false);
  EXPECT_EQ(host.repaints, 2);
  TFont f;
  t.SetFont(&f);  // always, even when equal
  EXPECT_EQ(host.repaints, 3);
  // While loading, the new text is still stored and only the repaint is left out, so the count
  // stays at 3.
  host.loading = true;
  t.SetText("Gamma");
  t.SetFont(&f);
  EXPECT_EQ(host.repaints, 3);
  EXPECT_EQ(t.Text(), "Gamma");
  TacAddedTitle none(nullptr);
  none.SetText("x");  // no host: nothing to repaint
  EXPECT_EQ(none.Text(), "x");
}

TEST(TitleOptions, PublishedDefaults) {
  const struct {
    const TClassInfo* info;
    const char* prop;
    int64_t def;
  } cases[] = {
      {&TsTitleButton::StaticClass(), "UseSkinData", 1}, {&TsTitleButton::StaticClass(), "Enabled", 1},
      {&TsTitleButton::StaticClass(), "Visible", 1},     {&TacAddedTitle::StaticClass(), "ShowMainCaption", 1},
      {&TsTitleIcon::StaticClass(), "Width", 0},         {&TsTitleIcon::StaticClass(), "Height", 0},
  };
  for (const auto& c : cases) {
    const TPropInfo* p = c.info->FindProp(c.prop);
    // The property is read through this pointer next, so a missing one must end the test here; the
    // streamed name tells which it was.
    ASSERT_NE(p, nullptr) << c.prop;
    EXPECT_TRUE(p->HasDefault) << c.prop;
    EXPECT_EQ(p->Default, c.def) << c.prop;
  }
  // These properties are only looked up by name; no default is checked for them.
  for (const char* name : {"Name", "Glyph", "OnMouseUp", "OnMouseDown", "Hint"})
    EXPECT_NE(TsTitleButton::StaticClass().FindProp(name), nullptr) << name;
  for (const char* name : {"Font", "Text"}) EXPECT_NE(TacAddedTitle::StaticClass().FindProp(name), nullptr) << name;
  EXPECT_NE(TsTitleIcon::StaticClass().FindProp("Glyph"), nullptr);
}

}  // namespace
}  // namespace qv::skin
