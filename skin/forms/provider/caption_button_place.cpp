/*
 * Computes a caption button's top edge from the frame measures alone: title images with VAlign 1
 * count from the shadow's top, all others are centred in the caption, and both are then corrected
 * for maximised forms and border windows.
 */
#include "forms/provider/caption_button_place.h"

namespace qv::skin {

int32_t CaptionButtonTop(const TacButtonTopInput& In) {
  int32_t top;
  if (In.TitleImage && In.VAlign == 1) {
    top = In.ShadowTop;
    if (In.HasBorderWindow) {
      // A maximised form's frame lies off the screen: a skin's BITOP then counts from it.
      if (In.Maximized && In.BiTop != 0)
        top = In.FrameWidth + In.ShadowTop;
      else
        top += In.BiTop;
    }
    if (In.Maximized) {
      if (!In.Constrained) top += In.FrameWidth - 1;
      if (In.HasBorderWindow) top += (In.TitleHeight - In.MaxHeight) + In.CenterOffset;
    }
    return top;
  }
  // With InnerFrameExt 4, CaptionHeightExt 30, ButtonHeight 18 and ShadowTop 5 this gives 8 + 5 =
  // 13.
  top = (In.InnerFrameExt + In.CaptionHeightExt - In.ButtonHeight) / 2 + In.ShadowTop;
  if (In.HasBorderWindow) {
    top += In.CenterOffset;
    if (In.Maximized) {
      top -= 2;
      if (In.TitleHeight != In.MaxHeight) top += (In.TitleHeight - In.MaxHeight - In.CenterOffset) / 2 - 2;
      top += In.FrameWidth / 2;
    }
  }
  if (In.TitleImage && In.ButtonHeight < 16) top += 2;
  return top;
}

}  // namespace qv::skin
