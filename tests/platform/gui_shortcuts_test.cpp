// Shortcut texts read and written the way menus show them, and read in the system menu's
// other spellings and languages.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/input/shortcuts.h"

namespace {

using namespace qv;

TEST(ShortCuts, TextsBothWays) {
  struct Case {
    const char* text;
    // Windows gives letters and digits their ASCII codes as virtual keys, capitals for letters, so
    // 'N' and '7' stand here beside the VK_ names.
    TShortCut key;
  } cases[] = {
      {"Alt+F4", TShortCut(scAlt | VK_F4)}, {"Ctrl+N", TShortCut(scCtrl | 'N')},
      {"Shift+Ctrl+Del", TShortCut(scShift | scCtrl | VK_DELETE)}, {"F10", TShortCut(VK_F10)},
      {"Shift+Ctrl+Alt+F24", TShortCut(scShift | scCtrl | scAlt | VK_F24)}, {"Ctrl+7", TShortCut(scCtrl | '7')},
      {"Alt+BkSp", TShortCut(scAlt | VK_BACK)}, {"Enter", TShortCut(VK_RETURN)},
  };
  // Each row must hold in both directions, so only the spelling that is written back belongs here,
  // with modifiers in the order Shift, Ctrl, Alt.
  for (const Case& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.key) << c.text;
    EXPECT_EQ(ShortCutToText(c.key), c.text);
  }
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl), "") << "modifiers without a key";
  EXPECT_EQ(ShortCutToText(TShortCut(scCtrl | VK_LWIN)), "") << "a key without a name";
}

TEST(ShortCuts, TheSystemMenusOtherSpellings) {
  struct Case {
    const char* text;
    // 0 means the whole text is refused: "Ctrl+Entf" does not yield scCtrl alone, though its
    // modifier is known.
    TShortCut key;
  } cases[] = {
      {"alt+f4", TShortCut(scAlt | VK_F4)},
      {"Strg+W", TShortCut(scCtrl | 'W')},
      {"Umsch+F10", TShortCut(scShift | VK_F10)},
      {"STRG+UMSCH+Del", TShortCut(scCtrl | scShift | VK_DELETE)},
      {"Umsch+Strg+Alt+N", TShortCut(scShift | scCtrl | scAlt | 'N')},
      {"Hyper+Q", 0},
      {"Ctrl+", 0},
      {"Ctrl+Entf", 0},
      {"", 0},
  };
  // Checked for reading only: "alt+f4" gives the same key as "Alt+F4", and that key is written
  // back as "Alt+F4".
  for (const Case& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.key) << c.text;
}

}  // namespace
