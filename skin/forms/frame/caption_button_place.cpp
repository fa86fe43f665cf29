/*
 * Computes the rectangles of the caption buttons and of the maximised MDI child's buttons; nothing
 * is painted. SkinCaptionButtonRow and SkinCaptionButton turn skin data into a row description,
 * and LayoutCaptionButtons walks that row from the title's right end leftwards, asking
 * CaptionButtonTop where each shown button starts vertically. The left edge of one button fixes
 * the right edge of the next, so the order of placement decides the order on screen.
 */
#include "forms/frame/caption_button_place.h"

#include <algorithm>

#include "core/skin_tables.h"

namespace qv::skin {

int32_t CaptionButtonTop(const TacButtonTopInput& In) {
  int32_t top;
  // Only a title image with VAlign 1 is placed from the top edge; the others are centred further
  // down.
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
  // Centred between the frame's top and the caption's end: frame 4, caption 26 and button 18 give
  // (4 + 26 - 18) / 2 = 6 below the shadow.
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

TacButtonTopInput ButtonTopInputOf(const TacFrameLayout& L) {
  TacButtonTopInput in;
  in.HasBorderWindow = L.HasBorderWindow;
  in.Maximized = L.Maximized;
  in.FrameWidth = L.FrameWidth;
  in.InnerFrameExt = L.InnerFrameExt;
  in.CaptionHeightExt = L.CaptionHeight(true);
  in.ShadowTop = L.ShadowMargins().Top;
  in.CenterOffset = L.CenterOffset;
  in.TitleHeight = L.SkinTitleHeightValue;
  in.MaxHeight = L.SkinMaxHeight;
  return in;
}

TacCaptionButtonRow SkinCaptionButtonRow(const TacSkinTables& Tables, bool BigButtons, int32_t CloseImage) {
  TacCaptionButtonRow row;
  row.RightMargin = Tables.SkinData.TitleIconRightMargin;
  row.Spacing = BigButtons ? Tables.SkinData.TitleIconSpacing : 0;
  row.VAlign = Tables.SkinData.TitleIconVAlign;
  row.BiTop = Tables.SkinData.TitleIconTopMargin;
  row.ButtonHeight = CaptionButtonHeight(Tables, CloseImage);
  return row;
}

TacCaptionButtonRow::TButton SkinCaptionButton(const TacSkinTables& Tables, const TacCaptionButtonState& Button,
                                               bool Shown) {
  return {Shown, CaptionButtonWidth(Tables, Button.ImageIndex), Button.TitleImage};
}

TacCaptionButtonRects LayoutCaptionButtons(const TacFrameLayout& L, const TacCaptionButtonRow& Row) {
  TacCaptionButtonRects r;
  // Sized before the early return, so the caller finds one entry per title button even when
  // nothing is laid out.
  r.TitleButtons.resize(Row.TitleButtons.size());
  if (!L.HasFrame || L.CaptionHeight(true) == 0) return r;
  const TacRect s = L.ShadowMargins();
  TacButtonTopInput top = ButtonTopInputOf(L);
  top.VAlign = Row.VAlign;
  top.BiTop = Row.BiTop;
  top.Constrained = Row.Constrained;
  top.ButtonHeight = Row.ButtonHeight;
  // From the title's right end leftwards, each button followed by the spacing.
  int32_t x = L.TitleWidth() - Row.RightMargin - s.Right - L.FrameWidthExt;
  auto place = [&](const TacCaptionButtonRow::TButton& B, TacRect& Rect) {
    // A hidden button leaves x alone and so takes up no room. For a shown one, x = 300, width 30
    // and spacing 2 give 270 to 300, and the next ends at 268.
    if (!B.Shown) return;
    top.TitleImage = B.TitleImage;
    const int32_t y = CaptionButtonTop(top);
    Rect = TacRect{x - B.Width, y, x, y + Row.ButtonHeight};
    x = Rect.Left - Row.Spacing;
  };
  place(Row.Close, r.Close);
  place(Row.Max, r.Max);
  place(Row.Min, r.Min);
  place(Row.Help, r.Help);
  // The user's title buttons keep a gap of 8 pixels to the system buttons.
  if (!Row.TitleButtons.empty()) x -= 8;
  for (size_t i = 0; i < Row.TitleButtons.size(); ++i) place(Row.TitleButtons[i], r.TitleButtons[i]);
  return r;
}

TacMDIButtonRects LayoutMDIButtons(const TacFrameLayout& L, SIZE Button, int32_t MenuHeight, int32_t Rows) {
  const TacRect s = L.ShadowMargins();
  // The buttons sit in the last menu row: two rows of 20 add one row height, and a 16-pixel button
  // starts 2 pixels down in it.
  const int32_t y = L.InnerFrameExt + L.CaptionHeight(true) + s.Top + (MenuHeight - Button.cy) / 2 +
                    (std::max(1, Rows) - 1) * MenuHeight;
  const int32_t right = L.TitleWidth() - L.FrameWidthExt - s.Right;
  auto at = [&](int32_t Left) { return TacRect{Left, y, Left + Button.cx, y + Button.cy}; };
  TacMDIButtonRects r;
  // With right = 200 and 16-pixel buttons the left edges are 149, 166 and 183, one pixel staying
  // free after each button.
  r.Min = at(right - 3 * Button.cx - 3);
  r.Restore = at(right - 2 * Button.cx - 2);
  r.Close = at(right - Button.cx - 1);
  return r;
}

}  // namespace qv::skin
