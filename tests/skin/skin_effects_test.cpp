// The manager's option objects: their defaults, what a stored layout can set through them,
// the glow switch, and the class-name lists with their defaults and split copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gdi/manager/adapter_class_lists.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;
using namespace qv::skin;

// Stands in for the skin manager: a component carrying the three option objects as
// published sub-objects and keeping the split lists, as the manager does.
class TOptionsHolder : public TComponent {
  QV_CLASS(TOptionsHolder)
 public:
  // A manager created in code is not read from a layout, so Loaded does not run for it. The lists
  // are therefore filled here as well. SetManager comes first, so the option objects know their
  // manager from the start.
  explicit TOptionsHolder(TComponent* AOwner)
      : TComponent(AOwner),
        anim_(Create<TacAnimEffects>()),
        effects_(Create<TacSkinEffects>()),
        third_(Create<ThirdPartyList>()),
        lists_(MakeThirdPartyLists()) {
    anim_->SetManager(this);
    effects_->SetManager(this);
    third_->SetManager(this);
    SetThirdPartyDefaults(*third_, lists_, false);
  }
  // Reading a layout changes only the texts in ThirdParty. The split lists made by the constructor
  // are out of date by then and are rebuilt here; without force, stored texts are kept and empty
  // ones get their defaults.
  void Loaded() override {
    TComponent::Loaded();
    SetThirdPartyDefaults(*third_, lists_, false);
  }
  TacAnimEffects* AnimEffects() const { return anim_.get(); }
  TacSkinEffects* Effects() const { return effects_.get(); }
  ThirdPartyList* ThirdParty() const { return third_.get(); }
  TacThirdPartyLists& Lists() { return lists_; }

 private:
  // The holder owns the option objects, and the getters hand out plain pointers that are valid
  // only as long as it lives. lists_ is a split copy of the texts in third_ and does not follow
  // later changes by itself.
  std::unique_ptr<TacAnimEffects> anim_;
  std::unique_ptr<TacSkinEffects> effects_;
  std::unique_ptr<ThirdPartyList> third_;
  TacThirdPartyLists lists_;
};

// These names are the first part of the dotted paths in a layout, as in
// "AnimEffects.SkinChanging.Mode". A getter that returns the sub-object is enough, since the
// reader sets values inside it and doesn't replace it.
QV_BEGIN_CLASS(TOptionsHolder, TComponent)
  p.Obj("AnimEffects", &TOptionsHolder::AnimEffects);
  p.Obj("Effects", &TOptionsHolder::Effects);
  p.Obj("ThirdParty", &TOptionsHolder::ThirdParty);
QV_END_CLASS

std::vector<std::string> Lines(const TStringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l.Get(i));
  return out;
}

// A category's position in the table is also its index in ThirdPartyList and in the split lists.
// An unknown name gives -1, which callers here cast to size_t without a check, so it must be
// spelled as in the table.
int CategoryOf(const char* property) {
  for (size_t i = 0; i < kThirdPartyCategories.size(); ++i)
    if (std::string(kThirdPartyCategories[i].Property) == property) return static_cast<int>(i);
  return -1;
}

TEST(SkinEffects, AnimationDefaultsPerKind) {
  struct Case {
    const char* name;
    std::unique_ptr<TacFormAnimation> obj;
    bool active;
    int time;
    TacAnimType mode;
  };
  Case cases[] = {
      {"FormShow", std::unique_ptr<TacFormAnimation>(Create<TacFormShow>()), true, 0, atAero},
      {"FormHide", std::unique_ptr<TacFormAnimation>(Create<TacFormHide>()), true, 0, atAero},
      {"DialogShow", std::unique_ptr<TacFormAnimation>(Create<TacDialogShow>()), true, 0, atAero},
      {"SkinChanging", std::unique_ptr<TacFormAnimation>(Create<TacSkinChanging>()), true, 100, atFading},
      {"Minimizing", std::unique_ptr<TacFormAnimation>(Create<TacMinimizing>()), true, 200, atAero},
      {"BlendOnMoving", std::unique_ptr<TacFormAnimation>(Create<TacBlendOnMoving>()), false, 1000, atAero},
      {"PageChange", std::unique_ptr<TacFormAnimation>(Create<TacPageChange>()), true, 0, atAero},
  };
  // The objects are checked through their common base class, which has the accessors for all three
  // values. BlendValue belongs to TacBlendOnMoving alone and is checked separately below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.obj->Active(), c.active);
    EXPECT_EQ(c.obj->Time(), c.time);
    EXPECT_EQ(c.obj->Mode(), c.mode);
  }
  std::unique_ptr<TacBlendOnMoving> blend(Create<TacBlendOnMoving>());
  EXPECT_EQ(blend->BlendValue(), 170);
}

// Mode() can be called on any of these objects in code, but a layout reaches only published
// properties. Publishing Mode in the base class would open it to all of them, so the base itself
// is in the table as a false case.
TEST(SkinEffects, ModeIsPublishedOnlyWhereALayoutMaySetIt) {
  struct Case {
    const TClassInfo& cls;
    bool hasMode;
  } cases[] = {{TacFormShow::StaticClass(), true},     {TacFormHide::StaticClass(), true},
               {TacDialogShow::StaticClass(), true},   {TacSkinChanging::StaticClass(), true},
               {TacMinimizing::StaticClass(), false},  {TacBlendOnMoving::StaticClass(), false},
               {TacPageChange::StaticClass(), false},  {TacFormAnimation::StaticClass(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls.Name);
    EXPECT_EQ(c.cls.FindProp("Mode") != nullptr, c.hasMode);
    EXPECT_NE(c.cls.FindProp("Active"), nullptr);
    EXPECT_NE(c.cls.FindProp("Time"), nullptr);
  }
}

TEST(SkinEffects, AnimEffectsOwnsDistinctSubObjectsInPublishedOrder) {
  std::unique_ptr<TacAnimEffects> anim(Create<TacAnimEffects>());
  std::vector<std::string> names;
  // The list is compared in order, so moving a property in the class's declaration fails the test
  // just as renaming it does.
  for (const TPropInfo* p : TacAnimEffects::StaticClass().AllProps()) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"BlendOnMoving", "Buttons", "DialogShow", "FormShow", "FormHide",
                                             "DialogHide", "Minimizing", "PageChange", "SkinChanging"}));
  // The two hide options are separate objects of the same class.
  EXPECT_NE(anim->FormHide(), anim->DialogHide());
  // Four events held as bits, 1 + 2 + 4 + 8 = 15, so all of them are on by default.
  EXPECT_EQ(anim->Buttons()->Events(), 15);
  for (TacBtnEvent e : {beMouseEnter, beMouseLeave, beMouseDown, beMouseUp}) EXPECT_TRUE(anim->Buttons()->HasEvent(e));

  TComponent manager(nullptr);
  anim->SetManager(&manager);
  EXPECT_EQ(anim->Manager(), &manager);
  // Setting the manager on the outer object has to pass it on to the sub-objects; Buttons reports
  // it both as its manager and as its owner.
  EXPECT_EQ(anim->Buttons()->Manager(), &manager);
  EXPECT_EQ(anim->Buttons()->GetOwner(), &manager);
}

TEST(SkinEffects, StoredLayoutSetsOptionsThroughSubObjects) {
  std::unique_ptr<TOptionsHolder> m(Create<TOptionsHolder>(nullptr));
  // In the layout text #13#10 stands outside the quotes and means a carriage return and a line
  // feed. ThirdEdits thus becomes a line with one space, then TMemo, and the final line break adds
  // no third line.
  ReadLayout(m.get(), ParseLayout("object sSkinManager1: TOptionsHolder\n"
                                  "  AnimEffects.SkinChanging.Mode = atAero\n"
                                  "  AnimEffects.SkinChanging.Time = 250\n"
                                  "  AnimEffects.BlendOnMoving.Active = True\n"
                                  "  AnimEffects.BlendOnMoving.BlendValue = 200\n"
                                  "  AnimEffects.Buttons.Events = [beMouseEnter, beMouseUp]\n"
                                  "  AnimEffects.DialogHide.Active = False\n"
                                  "  Effects.AllowGlowing = False\n"
                                  "  ThirdParty.ThirdEdits = ' '#13#10'TMemo'#13#10\n"
                                  "  ThirdParty.ThirdStatusBar = 'TStatusBar'\n"
                                  "end\n"));
  TacAnimEffects* a = m->AnimEffects();
  EXPECT_EQ(a->SkinChanging()->Mode(), atAero);
  EXPECT_EQ(a->SkinChanging()->Time(), 250);
  EXPECT_TRUE(a->BlendOnMoving()->Active());
  EXPECT_EQ(a->BlendOnMoving()->BlendValue(), 200);
  // A set in a layout replaces the default as a whole. Leave and Down were on by default and are
  // off now because the stored set doesn't name them.
  EXPECT_TRUE(a->Buttons()->HasEvent(beMouseEnter));
  EXPECT_FALSE(a->Buttons()->HasEvent(beMouseLeave));
  EXPECT_FALSE(a->Buttons()->HasEvent(beMouseDown));
  EXPECT_TRUE(a->Buttons()->HasEvent(beMouseUp));
  // DialogHide and FormHide have the same class, so switching off one while the other stays on
  // shows that the path reached the right object.
  EXPECT_FALSE(a->DialogHide()->Active());
  EXPECT_TRUE(a->FormHide()->Active());
  // The stored value is read here because GetAllowGlowing also depends on layered windows and the
  // process-wide switch.
  EXPECT_FALSE(m->Effects()->StoredAllowGlowing());

  // Loaded refilled the lists: the stored text replaces the default, a blank line and all.
  EXPECT_EQ(Lines(*m->Lists()[static_cast<size_t>(CategoryOf("ThirdEdits"))]),
            (std::vector<std::string>{" ", "TMemo"}));
  EXPECT_EQ(Lines(*m->Lists()[static_cast<size_t>(CategoryOf("ThirdStatusBar"))]),
            (std::vector<std::string>{"TStatusBar"}));
  // ThirdButtons is not in the layout, so its list keeps the default.
  EXPECT_EQ(Lines(*m->Lists()[static_cast<size_t>(CategoryOf("ThirdButtons"))]),
            (std::vector<std::string>{"TButton"}));
}

// Two ways to fail: a property that ThirdPartyList doesn't publish, and a published property with
// a value its enumeration doesn't know. Both raise EReadError instead of being skipped.
TEST(SkinEffects, UnknownOptionInALayoutIsAnError) {
  std::unique_ptr<TOptionsHolder> m(Create<TOptionsHolder>(nullptr));
  EXPECT_THROW(ReadLayout(m.get(), ParseLayout("object M: TOptionsHolder\n  ThirdParty.ThirdMemos = 'TMemo'\nend\n")),
               EReadError);
  EXPECT_THROW(ReadLayout(m.get(), ParseLayout("object M: TOptionsHolder\n  AnimEffects.FormShow.Mode = atSlide\nend\n")),
               EReadError);
}

// No layout is read here, so the lists can only come from the constructor. Apart from
// ThirdButtons, the default is a single line holding one space, not an empty list.
TEST(SkinEffects, ManagerMadeInCodeHasDefaultLists) {
  std::unique_ptr<TOptionsHolder> m(Create<TOptionsHolder>(nullptr));
  for (int i = 0; i < kThirdPartyCount; ++i) {
    SCOPED_TRACE(kThirdPartyCategories[static_cast<size_t>(i)].Property);
    std::vector<std::string> expected{i == CategoryOf("ThirdButtons") ? "TButton" : " "};
    EXPECT_EQ(Lines(*m->Lists()[static_cast<size_t>(i)]), expected);
  }
}

TEST(SkinEffects, ThirdPartyPropertiesMapToCategoryIndexes) {
  std::unique_ptr<ThirdPartyList> t(Create<ThirdPartyList>());
  const TClassInfo& ci = ThirdPartyList::StaticClass();
  ASSERT_EQ(ci.AllProps().size(), 18u);
  EXPECT_EQ(ci.AllProps().front()->Name, "ThirdEdits");
  EXPECT_EQ(ci.AllProps().back()->Name, "ThirdSpeedButton");
  // The index is checked apart from the published order, because reads and writes go by index.
  EXPECT_EQ(ci.FindProp("ThirdGroupBoxes")->Index, 6);
  EXPECT_EQ(ci.FindProp("ThirdComboBoxes")->Index, 4);
  // Each property reads and writes its own slot and no other.
  for (const TPropInfo* p : ci.AllProps()) {
    SCOPED_TRACE(p->Name);
    // Every property writes its own name into its slot. Reading back at once checks that setter
    // and index agree; the loop after it, run when all are written, would find a slot overwritten
    // by a later property.
    p->SetStr(t.get(), p->Name);
    EXPECT_EQ(t->GetByIndex(p->Index), p->Name);
  }
  for (int i = 0; i < kThirdPartyCount; ++i)
    EXPECT_EQ(t->GetByIndex(i), kThirdPartyCategories[static_cast<size_t>(i)].Property);
}

TEST(SkinEffects, ThirdPartyIndexesOutsideTheCategoriesDoNothing) {
  std::unique_ptr<ThirdPartyList> t(Create<ThirdPartyList>());
  // The valid indexes are 0 to 17, so -1 and 18 are the nearest values outside them. Writes are
  // dropped and reads give an empty string, and the last loop shows that none of the writes landed
  // in a real slot.
  for (int i : {-1, 18, 1000}) {
    t->SetByIndex(i, "TMemo");
    EXPECT_EQ(t->GetByIndex(i), "");
  }
  for (int i = 0; i < kThirdPartyCount; ++i) EXPECT_EQ(t->GetByIndex(i), "");
}

TEST(SkinEffects, DefaultsWithAndWithoutForce) {
  std::unique_ptr<ThirdPartyList> t(Create<ThirdPartyList>());
  TacThirdPartyLists lists = MakeThirdPartyLists();
  const int edits = CategoryOf("ThirdEdits"), buttons = CategoryOf("ThirdButtons");
  // Without force a text that is already set survives and is split at its line breaks, while the
  // untouched ThirdButtons receives its default. With force the same text is overwritten by the
  // default of one space.
  t->SetByIndex(edits, "TMemo\r\nTRichEdit");
  SetThirdPartyDefaults(*t, lists, false);
  EXPECT_EQ(Lines(*lists[static_cast<size_t>(edits)]), (std::vector<std::string>{"TMemo", "TRichEdit"}));
  EXPECT_EQ(t->GetByIndex(buttons), "TButton");

  SetThirdPartyDefaults(*t, lists, true);
  EXPECT_EQ(t->GetByIndex(edits), " ");
  EXPECT_EQ(Lines(*lists[static_cast<size_t>(edits)]), (std::vector<std::string>{" "}));
}

TEST(SkinEffects, StoredListsReadBackTheSame) {
  std::unique_ptr<ThirdPartyList> t(Create<ThirdPartyList>());
  TacThirdPartyLists lists = MakeThirdPartyLists();
  SetThirdPartyDefaults(*t, lists, false);
  const size_t edits = static_cast<size_t>(CategoryOf("ThirdEdits"));
  // Only the split list changes here; the text in t follows when StoreThirdPartyLists joins the
  // lines again. It ends every line with a line break, the last one too, giving " \r\nTMemo\r\n".
  lists[edits]->Add("TMemo");
  StoreThirdPartyLists(lists, *t);
  EXPECT_EQ(t->GetByIndex(static_cast<int>(edits)), " \r\nTMemo\r\n");

  // Fresh lists are split from the stored texts. None of these is empty, so no default steps in,
  // and the final line break must not add an extra line.
  TacThirdPartyLists again = MakeThirdPartyLists();
  SetThirdPartyDefaults(*t, again, false);
  for (size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(Lines(*again[i]), Lines(*lists[i]));
}

// These tests change three process-wide settings. The members copy them when the fixture is built,
// before the test body runs, and TearDown puts them back even after a failed assertion, so no
// other test sees the replacements.
class GlowSwitch : public ::testing::Test {
 protected:
  void TearDown() override {
    LayeredWindowsSource() = saved_;
    GlowingSwitchedOff = savedOff_;
    GlowSwitchFacts() = savedFacts_;
  }
  TLayeredWindowsSource saved_ = LayeredWindowsSource();
  bool savedOff_ = GlowingSwitchedOff;
  TGlowSwitchFacts savedFacts_ = GlowSwitchFacts();
};

TEST_F(GlowSwitch, AllowGlowingNeedsStoredValueLayeredWindowsAndNoProcessSwitch) {
  // Static, so that the lambda can read it without a capture. The value is looked up on every
  // call, which lets the loop change the answer without installing a new source.
  static bool layered;
  LayeredWindowsSource() = [] { return layered; };
  struct Case {
    bool stored, layered, switchedOff, expected;
  } cases[] = {{true, true, false, true},
               {false, true, false, false},
               {true, false, false, false},  // no layered windows: off even when stored True
               {true, true, true, false}};
  std::unique_ptr<TacSkinEffects> e(Create<TacSkinEffects>());
  EXPECT_TRUE(e->StoredAllowGlowing());
  for (const Case& c : cases) {
    layered = c.layered;
    GlowingSwitchedOff = c.switchedOff;
    // Setting stores only the wish; the getter combines it with the other two conditions each time
    // it is asked. The published property reads through the same result, so it can be False
    // although True was stored.
    e->SetAllowGlowing(c.stored);
    EXPECT_EQ(e->GetAllowGlowing(), c.expected) << c.stored << c.layered << c.switchedOff;
    EXPECT_EQ(TacSkinEffects::StaticClass().FindProp("AllowGlowing")->GetOrd(e.get()) != 0, c.expected);
  }
}

TEST_F(GlowSwitch, StartUpSwitchesGlowingOffOnlyUnderEmulationWithoutComposition) {
  static bool emulated, composition;
  GlowSwitchFacts() = {[] { return emulated; }, [] { return composition; }};
  // With layered windows available and the stored value at its default of True, GetAllowGlowing
  // depends on the switch alone.
  LayeredWindowsSource() = [] { return true; };
  struct Case {
    // Only emulated and without composition switches glowing off; either fact alone is not enough.
    bool Emulated, Composition, SwitchedOff;
  } cases[] = {{false, false, false}, {false, true, false}, {true, true, false}, {true, false, true}};
  std::unique_ptr<TacSkinEffects> e(Create<TacSkinEffects>());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "emulated " << c.Emulated << " composition " << c.Composition);
    emulated = c.Emulated;
    composition = c.Composition;
    // The switch starts at the opposite of the expected value, so a start-up that only ever set it
    // to true, or left it untouched, would fail.
    GlowingSwitchedOff = !c.SwitchedOff;  // start-up sets the switch either way
    InitGlowSwitch();
    EXPECT_EQ(GlowingSwitchedOff, c.SwitchedOff);
    EXPECT_EQ(e->GetAllowGlowing(), !c.SwitchedOff);
  }
}

// No answers are replaced in this test, so the result depends on the system it runs on.
TEST_F(GlowSwitch, StartUpLeavesGlowingOnForA64BitProcess) {
  // The real answers: this 64-bit test process runs under no emulation.
  InitGlowSwitch();
  EXPECT_FALSE(GlowingSwitchedOff);
  EXPECT_TRUE(LayeredWindowsAvailable());
}

}  // namespace
