// Where a caption button of a skinned title bar sits vertically: aligned by the skin's
// BIVALIGN / BITOP for the big title images, else centred in the title, with the offsets of
// the layered border window's taller title (CENTEROFFSET) and of a maximised form (the
// frame pushed off the screen, the skin's MAXHEIGHT title).
#pragma once
#include <cstdint>

namespace qv::skin {

struct TacButtonTopInput {
  bool TitleImage = false;       // the button uses the big title images
  int32_t VAlign = 0;            // BIVALIGN (1: aligned from the top)
  int32_t BiTop = 0;             // BITOP
  bool HasBorderWindow = false;
  bool Maximized = false;
  bool Constrained = false;      // the form limits its maximum width or height
  int32_t FrameWidth = 0;        // WindowFrameWidth(..., False)
  int32_t InnerFrameExt = 0;     // InnerFrameWidth(..., True)
  int32_t CaptionHeightExt = 0;  // CaptionHeight(True)
  int32_t ButtonHeight = 21;
  int32_t ShadowTop = 0;
  int32_t CenterOffset = 0;      // CENTEROFFSET
  int32_t TitleHeight = 0;       // TITLEHEIGHT
  int32_t MaxHeight = 0;         // MAXHEIGHT (TITLEHEIGHT when the skin gives none)
};

// The button's top in frame-cache coordinates.
int32_t CaptionButtonTop(const TacButtonTopInput& In);

}  // namespace qv::skin
