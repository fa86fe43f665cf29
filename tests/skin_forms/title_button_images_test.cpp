#include "forms/frame/title_button_images.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/skin_tables.h"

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

std::string NameOf(const TacSkinTables& t, int32_t index) {
  const TsMaskData* m = t.MaskOrNull(index);
  return m ? m->PropertyName : "(none)";
}

TEST(TitleButtonImagesTest, SmallOrBigImagesByRequestAndSkin) {
  const TacSkinTables full = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", "BICLOSEALONE",
                                         "SICONCLOSE", "SICONMIN", "SICONMAX", "SICONHELP"});
  const TacSkinTables noSmallHelp = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", "SICONCLOSE",
                                                "SICONMIN", "SICONMAX"});
  const TacSkinTables bigOnly = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP", "BICLOSEALONE"});
  const TacSkinTables bigNoAlone = TablesWith({"BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP"});
  struct Case {
    const char* what;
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
    EXPECT_EQ(NameOf(*c.tables, i.Close), c.close);
    EXPECT_EQ(NameOf(*c.tables, i.Min), c.min);
    EXPECT_EQ(NameOf(*c.tables, i.Max), c.max);
    EXPECT_EQ(NameOf(*c.tables, i.Help), c.help);
    EXPECT_EQ(i.Big, c.bigTaken);
  }
}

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

}  // namespace
}  // namespace qv::skin
