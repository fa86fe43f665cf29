/*
 * Checks the answers SysMenuRulesFor gives for a table of frames, without creating a window. Each
 * row pairs a border style, icon set and state with six wanted flags: three for what is visible,
 * three for what is enabled. The loop calls the function once per row and compares flag by flag,
 * so a failure names both the flag and the row.
 */
#include "forms/frame/sys_menu_rules.h"

#include <gtest/gtest.h>

namespace qv::skin {
namespace {

TEST(SysMenuRules, ByBorderStyleIconsAndState) {
  struct Row {
    const char* what;
    TFormBorderStyle style;
    uint32_t icons;
    bool minimized, maximized, sysMenu;
    // Filled by position: the six flags of a row follow the member order of TacSysMenuRules, so
    // reordering that struct changes what the rows mean.
    TacSysMenuRules want;
  };
  const uint32_t all = biSystemMenu | biMinimize | biMaximize;
  const Row rows[] = {
      {"message window: single, minimise only", bsSingle, biSystemMenu | biMinimize, false, false, true,
       {true, false, true, false, true, false}},
      {"sizeable, all", bsSizeable, all, false, false, true, {true, true, true, true, true, false}},
      {"sizeable, maximised", bsSizeable, all, false, true, true, {true, true, true, false, true, true}},
      {"sizeable, minimised", bsSizeable, all, true, false, true, {true, true, true, true, false, true}},
      {"dialog", bsDialog, all, false, false, true, {true, false, false, false, true, false}},
      {"tool window", bsSizeToolWin, all, false, false, true, {true, false, false, false, true, false}},
      {"minimised dialog shows restore", bsDialog, biSystemMenu, true, false, true,
       {true, true, true, false, false, true}},
      {"no system menu", bsSizeable, all, false, false, false, {false, false, false, true, true, false}},
  };
  for (const Row& r : rows) {
    // The fifth argument is false for every row, so the table does not cover its effect.
    const TacSysMenuRules got = SysMenuRulesFor(r.style, r.icons, r.minimized, r.maximized, false, r.sysMenu);
    EXPECT_EQ(got.VisibleClose, r.want.VisibleClose) << r.what;
    EXPECT_EQ(got.VisibleMax, r.want.VisibleMax) << r.what;
    EXPECT_EQ(got.VisibleMin, r.want.VisibleMin) << r.what;
    EXPECT_EQ(got.EnabledMax, r.want.EnabledMax) << r.what;
    EXPECT_EQ(got.EnabledMin, r.want.EnabledMin) << r.what;
    EXPECT_EQ(got.EnabledRestore, r.want.EnabledRestore) << r.what;
  }
}

}  // namespace
}  // namespace qv::skin
