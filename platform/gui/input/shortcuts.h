// Menu shortcuts: a key with its modifier bits, and its text as menus show it.
#pragma once
#include <cstdint>
#include <string>

namespace qv {

// A key with its modifier bits (scCtrl, scShift, scAlt), as menus show and store it.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
// "Strg+N"-style texts are not used: the names are the English ones the system menu shows
// ("Ctrl", "Shift", "Alt", "F4", "Del", ...). Empty for 0.
std::string ShortCutToText(TShortCut ShortCut);
// The reverse, also accepting the system menu's texts ("Alt+F4", "Ctrl+W", "Strg+W",
// "Umsch+F10"); 0 when unknown.
TShortCut TextToShortCut(const std::string& Text);

}  // namespace qv
