// The names of the skin's sections that the loader, the tables and the painters ask for in
// several places. A section's name is matched without regard to case.
#pragma once

namespace qv::skin {

// The skin's global section: its frame measures, shadows and colours, and the images that
// belong to no control (title-button icons, the size grip, check and radio glyphs).
inline constexpr const char* kGlobalInfoSection = "GLOBALINFO";

// Frames, dialogs and their titles.
inline constexpr const char* kCaptionSection = "CAPTION";
inline constexpr const char* kFormTitleSection = "FORMTITLE";
inline constexpr const char* kDialogSection = "DIALOG";
inline constexpr const char* kMdiAreaSection = "MDIAREA";

// Controls.
inline constexpr const char* kButtonSection = "BUTTON";
inline constexpr const char* kSpeedButtonSection = "SPEEDBUTTON";
inline constexpr const char* kSmallSpeedButtonSection = "SPEEDBUTTON_SMALL";
inline constexpr const char* kCheckBoxSection = "CHECKBOX";  // also the plain area of panels and pages
inline constexpr const char* kEditSection = "EDIT";
inline constexpr const char* kComboBoxSection = "COMBOBOX";
inline constexpr const char* kComboBtnSection = "COMBOBTN";
inline constexpr const char* kSelectionSection = "SELECTION";
inline constexpr const char* kGroupBoxSection = "GROUPBOX";
inline constexpr const char* kPanelSection = "PANEL";
inline constexpr const char* kLoweredPanelSection = "PANEL_LOW";
inline constexpr const char* kPageControlSection = "PAGECONTROL";
inline constexpr const char* kTrackBarSection = "TRACKBAR";
inline constexpr const char* kToolBarSection = "TOOLBAR";
inline constexpr const char* kToolButtonSection = "TOOLBUTTON";
inline constexpr const char* kDividerSection = "DIVIDER";
inline constexpr const char* kStatusBarSection = "STATUSBAR";

// Menus.
inline constexpr const char* kMainMenuSection = "MAINMENU";
inline constexpr const char* kMenuItemSection = "MENUITEM";
inline constexpr const char* kMenuLineSection = "MENULINE";    // the band of a form's menu line
inline constexpr const char* kMenuDividerSection = "DIVIDERV";  // a popup menu's plain divider

// The tabs of a tab control, by the side that they stand on.
inline constexpr const char* kTabTopSection = "TABTOP";
inline constexpr const char* kTabBottomSection = "TABBOTTOM";
inline constexpr const char* kTabLeftSection = "TABLEFT";
inline constexpr const char* kTabRightSection = "TABRIGHT";

// The parts of a scroll bar: arrow buttons, sliders and the tracks before (1) and after (2)
// the slider.
inline constexpr const char* kScrollBtnTopSection = "SCROLLBTNTOP";
inline constexpr const char* kScrollBtnBottomSection = "SCROLLBTNBOTTOM";
inline constexpr const char* kScrollBtnLeftSection = "SCROLLBTNLEFT";
inline constexpr const char* kScrollBtnRightSection = "SCROLLBTNRIGHT";
inline constexpr const char* kScrollSliderHSection = "SCROLLSLIDERH";
inline constexpr const char* kScrollSliderVSection = "SCROLLSLIDERV";
inline constexpr const char* kScrollBar1HSection = "SCROLLBAR1H";
inline constexpr const char* kScrollBar1VSection = "SCROLLBAR1V";
inline constexpr const char* kScrollBar2HSection = "SCROLLBAR2H";
inline constexpr const char* kScrollBar2VSection = "SCROLLBAR2V";

}  // namespace qv::skin
