// Which skin images the title's close, maximise, minimise and help buttons take: the big
// ones ("BICON...") or the small ones ("SICON..."), all from "GLOBALINFO"; and what one
// caption button shows in its state: which image, which of its frames, dimmed or not. The
// form's frame, the skinned dialog and the caption buttons' fades all choose here.
#pragma once
#include <cstdint>
#include <string_view>

namespace qv::skin {

class TacSkinTables;
struct TacCaptionButtonState;

struct TacTitleButtonImages {
  int32_t Close = -1, Max = -1, Min = -1, Help = -1;
  bool Big = false;  // the big images were taken (asked for, or the skin lacks the small close)
};

// Big: the caller asks for the big images. Otherwise the small ones are taken (help falling
// back to "BICONHELP"), unless the skin has no small close image: then the big ones after all.
// With the big images, CloseAlone (no minimise and no maximise button) gives the close button
// "BICLOSEALONE" when the skin has it, else "BICONCLOSE".
TacTitleButtonImages ChooseTitleButtonImages(const TacSkinTables& Tables, bool Big, bool CloseAlone);

// The image of a button that restores the window: "BICONNORM" of "GLOBALINFO", else the one
// the frame's own section (SkinIndex, SectionName) has or inherits; -1 when neither has one.
int32_t RestoreButtonImage(const TacSkinTables& Tables, int32_t SkinIndex, std::string_view SectionName);

// One caption button as the frame is about to paint it.
struct TacCaptionButtonAsk {
  int32_t HitCode = 0;        // HTMAXBUTTON and HTMINBUTTON follow the window's state
  int32_t Image = -1;         // the button's own image (ChooseTitleButtonImages)
  int32_t RestoreImage = -1;  // RestoreButtonImage
  int32_t State = 0;          // 0 normal, 1 hot, 2 pressed
  bool Active = true;         // the window is active
  bool Enabled = true;        // the button works now
  bool Zoomed = false, Iconic = false;
};

// What it shows: the maximise button of a maximised window and the minimise button of a
// minimised one take the restore image (none when the skin has none), every other button its
// own. The frame is the button's state, limited to the image's frames. It is dimmed when it
// does not work, or when it is in its normal state on an inactive window: its own state
// decides, not the frame its image can show (a hot button whose image has one frame is not
// dimmed on an inactive window).
struct TacCaptionButtonLook {
  int32_t Image = -1;  // -1: nothing to paint
  int32_t Frame = 0;
  bool Dimmed = false;
  int32_t PaintMode() const { return Dimmed ? 2 : 1; }  // the mode PaintSkinImageAt takes
};
TacCaptionButtonLook CaptionButtonLook(const TacSkinTables& Tables, const TacCaptionButtonAsk& Ask);

// The state a button's picture in the frame cache takes: a fading button's cache holds its
// normal frame (the fade's own window shows the hot or pressed one over it).
int32_t CachedButtonState(const TacCaptionButtonState& Button);

}  // namespace qv::skin
