/*
 * Turns shortcut codes into menu text and back, with KeyText as the one source of key names for
 * both directions: the reader tries key codes until one gives the wanted name. A key that KeyText
 * cannot name therefore has neither text nor code here.
 */
#include "gui/input/shortcuts.h"

#include <windows.h>

#include <utility>

#include "rtl/ascii_case.h"

namespace qv {

namespace {
struct KeyName {
  WORD Key;
  const char* Name;
};
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},    {VK_ESCAPE, "Esc"},  {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},     {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},     {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};
std::string KeyText(WORD key) {
  // The virtual-key codes of digits and letters equal their ASCII characters.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  for (const KeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return {};
}
}  // namespace

std::string ShortCutToText(TShortCut ShortCut) {
  const std::string key = KeyText(static_cast<WORD>(ShortCut & 0xFF));
  if (key.empty()) return {};
  std::string t;
  if (ShortCut & scShift) t += "Shift+";
  if (ShortCut & scCtrl) t += "Ctrl+";
  if (ShortCut & scAlt) t += "Alt+";
  return t + key;
}

TShortCut TextToShortCut(const std::string& Text) {
  std::string rest = UpperCase(Text);
  TShortCut mods = 0;
  // Prefixes come off in any order until none is left: "Strg+Umsch+F10" gives 0x4000 | 0x2000 |
  // 0x79 = 0x6079.
  for (;;) {
    bool found = false;
    for (const auto& [name, bit] : {std::pair<const char*, TShortCut>{"SHIFT+", scShift}, {"CTRL+", scCtrl},
                                    {"STRG+", scCtrl}, {"ALT+", scAlt}, {"UMSCH+", scShift}}) {
      const std::string n = name;
      if (rest.compare(0, n.size(), n) == 0) {
        mods |= bit;
        rest.erase(0, n.size());
        found = true;
      }
    }
    if (!found) break;
  }
  // Modifiers without a key, such as "Ctrl+", are no shortcut.
  if (rest.empty()) return 0;
  for (WORD key = 1; key < 256; ++key) {
    const std::string name = KeyText(key);
    if (!name.empty() && UpperCase(name) == rest) return static_cast<TShortCut>(mods | key);
  }
  return 0;
}

}  // namespace qv
