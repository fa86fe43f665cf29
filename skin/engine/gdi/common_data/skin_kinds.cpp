// What the kind code of a skinned control says: its default section, and whether it is a
// container, an edit, or a kind that never glows or glows on hover by itself.
#include "gdi/common_data/common_data.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// ---------------------------------------------------------------- kinds

std::string DefaultSectionForKind(int32_t k) {
  // The ranges are tested before the switch, which sees only what they leave. Kind 9 lies in
  // neither range and has no case, so it ends with an empty name.
  if ((k >= 2 && k <= 8) || k == 10 || k == 41 || k == 76 || k == 78 || (k >= 83 && k <= 85) || k == 96 ||
      k == 131 || k == 140 || k == 227)
    return kEditSection;
  // Kinds 11 to 18 take the combo box section here, yet IsEditKind counts them as edits as well.
  if ((k >= 11 && k <= 18) || k == 81 || k == 82) return kComboBoxSection;
  switch (k) {
    case 19: return "BAR";
    case 20: return "BARTITLE";
    case 32: case 152: return kCheckBoxSection;
    case 33: return "RADIOBUTTON";
    case 51: case 59: case 68: case 73: return kPanelSection;
    case 52: case 58: return kLoweredPanelSection;
    case 53: case 54: case 60: return kToolBarSection;
    case 56: return "DRAGBAR";
    case 57: return "TABSHEET";
    case 74: case 226: return kGroupBoxSection;
    case 75: return "SPLITTER";
    case 92: case 95: return kSpeedButtonSection;
    case 93: case 94: return kButtonSection;
    case 98: return kToolButtonSection;
    case 141: case 143: return kPageControlSection;
    case 151: return kStatusBarSection;
    case 161: return "GAUGE";
    case 165: return kTrackBarSection;
    default: return {};
  }
}

// Containers do not take the hover state in CommonWndProc. A kind added here therefore stops
// setting MouseAbove.
bool IsContainerKind(int32_t k) { return k == 19 || (k >= 51 && k <= 74) || k == 110 || (k >= 141 && k <= 161); }

// A list separate from the containers: 226 is here but is no container, and 53 is a container but
// is not here.
bool IsNoGlowKind(int32_t k) {
  switch (k) {
    case 51: case 52: case 54: case 56: case 57: case 58: case 59: case 60: case 68: case 73: case 74:
    case 110: case 141: case 143: case 151: case 161: case 226:
      return true;
    default:
      return false;
  }
}

// The kinds from kKindSpeedButton to kKindBitBtn, both included, are left out, so CommonWndProc
// starts no glow for them.
bool GlowsOnHover(int32_t k) { return !IsNoGlowKind(k) && (k < kKindSpeedButton || k > kKindBitBtn); }

// Not the same set as the kinds with the edit section: 85 and 227 take that section but are not
// edits here.
bool IsEditKind(int32_t k) {
  return (k >= 2 && k <= 18) || k == 41 || (k >= 76 && k <= 84) || k == 96 || (k >= 131 && k <= 140);
}

}  // namespace qv::skin
