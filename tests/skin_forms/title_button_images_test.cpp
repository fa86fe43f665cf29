/*
 * Checks which skin images the title bar buttons take and how one button is drawn from them. The
 * tests build skin tables in memory, hand them to the choosing functions and get mask indexes
 * back. NameOf mostly turns those indexes into property names, so the expectations don't depend on
 * the order of the masks. An index only means something together with the tables it came from, and
 * -1 stands for no image.
 */
#include "forms/frame/title_button_images.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/skin_tables.h"
#include "forms/frame/frame_geometry.h"

namespace qv::skin {
namespace {

// Tables holding the named "GLOBALINFO" images (no pixels: the choice looks at names only).
TacSkinTables TablesWith(std::initializer_list<const char*> names) {
  TsMaskArray masks;
  for (const char* n : names) {
    TsMaskData m;
    m.SectionName = "GLOBALINFO";
    m.PropertyName = n;
    masks.push_back(m);
  }
  TacSkinTables t;
  t.SetTables(std::move(masks), {}, {});
  return t;
}

// A lookup that finds no mask becomes "(none)", so a wrong choice fails with a readable name and
// no null pointer is followed.
std::string NameOf(const TacSkinTables& t, int32_t index) {
  const TsMaskData* m = t.MaskOrNull(index);
  return m ? m->PropertyName : "(none)";
}

// The first three flags of a case go in or come out like this: big is the request, closeAlone asks
// for the lone close image, and bigTaken is the set really used. The lone close image counts only
// when the big set is taken, and it replaces the close image alone. For example, a small request
// with closeAlone on the full skin still gives SICONCLOSE, but on bigOnly it gives BICLOSEALONE.
TEST(TitleButtonImagesTest, SmallOrBigImagesByRequestAndSkin) {
  const TacSkinTables full = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", "BICLOSEALONE",
                                         "SICONCLOSE", "SICONMIN", "SICONMAX", "SICONHELP"});
  // One missing small image does not switch the whole set: only Help falls back to BICONHELP, and
  // Big stays false.
  const TacSkinTables noSmallHelp = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", "SICONCLOSE",
                                                "SICONMIN", "SICONMAX"});
  // With no small images at all, a small request ends in the big set and Big reports true.
  const TacSkinTables bigOnly = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", "BICLOSEALONE"});
  const TacSkinTables bigNoAlone = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP"});
  struct Case {
    const char* what;
    // The cases point at the local tables above, so those must stay alive for the whole loop.
    const TacSkinTables* tables;
    bool big, closeAlone;
    const char *close, *min, *max, *help;
    bool bigTaken;
  } cases[] = {
      {"small", &full, false, false, "SICONCLOSE", "SICONMIN", "SICONMAX", "SICONHELP", false},
      {"small ignores the lone close", &full, false, true, "SICONCLOSE", "SICONMIN", "SICONMAX", "SICONHELP", false},
      {"small help falls back to the big one", &noSmallHelp, false, false, "SICONCLOSE", "SICONMIN", "SICONMAX",
       "BICONHELP", false},
      {"small asked, skin has none", &bigOnly, false, false, "BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", true},
      {"small asked, skin has none, lone close", &bigOnly, false, true, "BICLOSEALONE", "BICONMIN", "BICONMAX",
       "BICONHELP", true},
      {"big", &full, true, false, "BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", true},
      {"big, lone close", &full, true, true, "BICLOSEALONE", "BICONMIN", "BICONMAX", "BICONHELP", true},
      {"big, lone close missing", &bigNoAlone, true, true, "BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TacTitleButtonImages i = ChooseTitleButtonImages(*c.tables, c.big, c.closeAlone);
    // The index is looked up in the tables the choice was made from; in another case's tables the
    // same number could name a different image.
    EXPECT_EQ(NameOf(*c.tables, i.Close), c.close);
    EXPECT_EQ(NameOf(*c.tables, i.Min), c.min);
    EXPECT_EQ(NameOf(*c.tables, i.Max), c.max);
    EXPECT_EQ(NameOf(*c.tables, i.Help), c.help);
    EXPECT_EQ(i.Big, c.bigTaken);
  }
}

// Both requests are tried because each could fall back to the other set. The result must be -1 and
// not 0, since 0 is a valid mask index.
TEST(TitleButtonImagesTest, ASkinWithoutImagesGivesNone) {
  const TacSkinTables empty = TablesWith({});
  for (bool big : {false, true}) {
    const TacTitleButtonImages i = ChooseTitleButtonImages(empty, big, true);
    EXPECT_EQ(i.Close, -1);
    EXPECT_EQ(i.Min, -1);
    EXPECT_EQ(i.Max, -1);
    EXPECT_EQ(i.Help, -1);
  }
}

// Global images of three, one and three frames: the maximise, close and restore images.
TacSkinTables LookTables() {
  TsMaskArray masks;
  // std::pair deduces const char* for each name, so names of different length still give one pair
  // type, which the braced list needs.
  for (auto [name, frames] : {std::pair{"BICONMAX", 3}, std::pair{"BICONCLOSE", 1}, std::pair{"BICONNORM", 3}}) {
    TsMaskData m;
    m.SectionName = "GLOBALINFO";
    m.PropertyName = name;
    // The frame count limits which frame a state may pick: state 5 of three frames gives frame 2,
    // and state 1 of a single frame gives frame 0.
    m.ImageCount = frames;
    masks.push_back(m);
  }
  TacSkinTables t;
  t.SetTables(std::move(masks), {}, {});
  return t;
}

// The restore image replaces a button's own in two pairings: the maximise button of a zoomed
// window and the minimise button of an iconic one. Dimming applies to a disabled button in any
// state, and to a normal button on an inactive window; a hot button there is not dimmed.
TEST(TitleButtonImagesTest, ALooksImageFrameAndDimmingFollowTheButtonAndTheWindow) {
  const TacSkinTables t = LookTables();
  const int32_t max = t.GetOwnMaskIndex("GLOBALINFO", "BICONMAX");
  const int32_t close = t.GetOwnMaskIndex("GLOBALINFO", "BICONCLOSE");
  const int32_t norm = RestoreButtonImage(t, -1, {});
  // Without this stop a missing restore image would let the restore cases compare "(none)" with
  // "(none)" and then skip their frame checks.
  ASSERT_GE(norm, 0);
  struct Case {
    const char* what;
    // The states used are 0 for normal, 1 for hot and 2 for pressed, and with three frames they
    // equal the frame number.
    int32_t hitCode, image, restore, state;
    bool active, enabled, zoomed, iconic;
    int32_t shownImage, frame;
    bool dimmed;
  } cases[] = {
      {"normal", HTMAXBUTTON, max, norm, 0, true, true, false, false, max, 0, false},
      {"hot", HTMAXBUTTON, max, norm, 1, true, true, false, false, max, 1, false},
      {"pressed", HTMAXBUTTON, max, norm, 2, true, true, false, false, max, 2, false},
      {"inactive window", HTMAXBUTTON, max, norm, 0, false, true, false, false, max, 0, true},
      {"hot on an inactive window", HTMAXBUTTON, max, norm, 1, false, true, false, false, max, 1, false},
      {"disabled", HTMAXBUTTON, max, norm, 0, true, false, false, false, max, 0, true},
      {"disabled and hot", HTMAXBUTTON, max, norm, 1, true, false, false, false, max, 1, true},
      {"maximised window's maximise button restores", HTMAXBUTTON, max, norm, 1, true, true, true, false, norm, 1,
       false},
      {"minimised window's maximise button keeps its image", HTMAXBUTTON, max, norm, 0, true, true, false, true, max,
       0, false},
      {"minimised window's minimise button restores", HTMINBUTTON, max, norm, 2, true, true, false, true, norm, 2,
       false},
      {"maximised window's minimise button keeps its image", HTMINBUTTON, max, norm, 0, true, true, true, false, max,
       0, false},
      {"close stays close on a maximised window", HTCLOSE, close, norm, 0, true, true, true, true, close, 0, false},
      {"one frame: a hot button shows it, not dimmed on an inactive window", HTCLOSE, close, norm, 1, false, true,
       false, false, close, 0, false},
      {"a state past the frames shows the last", HTMAXBUTTON, max, norm, 5, true, true, false, false, max, 2, false},
      {"a skin without restore image shows nothing", HTMAXBUTTON, max, -1, 0, true, true, true, false, -1, 0, false},
      {"no image of its own", HTCLOSE, -1, norm, 0, true, true, false, false, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TacCaptionButtonAsk a;
    a.HitCode = c.hitCode;
    a.Image = c.image;
    a.RestoreImage = c.restore;
    a.State = c.state;
    a.Active = c.active;
    a.Enabled = c.enabled;
    a.Zoomed = c.zoomed;
    a.Iconic = c.iconic;
    const TacCaptionButtonLook l = CaptionButtonLook(t, a);
    EXPECT_EQ(NameOf(t, l.Image), NameOf(t, c.shownImage));
    // With no image there is nothing to draw, so the frame and dimming values in those cases are
    // not compared.
    if (l.Image < 0) continue;
    EXPECT_EQ(l.Frame, c.frame);
    EXPECT_EQ(l.Dimmed, c.dimmed);
    EXPECT_EQ(l.PaintMode(), c.dimmed ? 2 : 1);
  }
}

TEST(TitleButtonImagesTest, TheRestoreImageIsTheGlobalOneElseTheFramesOwn) {
  TsMaskArray masks;
  for (auto [section, name] : {std::pair{"FORM", "BICONNORM"}, std::pair{"FORM", "BICONMAX"}}) {
    TsMaskData m;
    m.SectionName = section;
    m.PropertyName = name;
    masks.push_back(m);
  }
  TacSkinTables sectionOnly;
  // The tables get a copy of the masks, because the array is extended below and used again for the
  // second set.
  sectionOnly.SetTables(TsMaskArray(masks), {}, {});
  EXPECT_EQ(NameOf(sectionOnly, RestoreButtonImage(sectionOnly, 0, "FORM")), "BICONNORM");
  // The tables hold no image for this section, and the one under FORM is not borrowed for it.
  EXPECT_EQ(RestoreButtonImage(sectionOnly, 0, "DIALOG"), -1);
  TsMaskData global;
  global.SectionName = "GLOBALINFO";
  global.PropertyName = "BICONNORM";
  // The global image is added last, so it can't win merely by being found first.
  masks.push_back(global);
  TacSkinTables both;
  both.SetTables(std::move(masks), {}, {});
  // Both candidates are called BICONNORM, so only the section name tells which one was chosen.
  const TsMaskData* m = both.MaskOrNull(RestoreButtonImage(both, 0, "FORM"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->SectionName, "GLOBALINFO");
}

TEST(TitleButtonImagesTest, AFadingButtonsCacheHoldsItsNormalFrame) {
  TacCaptionButtonState b;
  b.State = 2;
  EXPECT_EQ(CachedButtonState(b), 2);
  // The type overrides nothing: having an animation at all is what turns the cached state from 2
  // into 0.
  struct TNoFade : IacButtonAnimation {};
  b.Animation = std::make_unique<TNoFade>();
  EXPECT_EQ(CachedButtonState(b), 0);
}

}  // namespace
}  // namespace qv::skin
