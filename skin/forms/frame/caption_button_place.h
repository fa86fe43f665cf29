// Where the caption buttons of a skinned title bar sit: side by side from the title's right
// end leftwards (close, maximise, minimise, help, then the user's title buttons), and
// vertically aligned by the skin's BIVALIGN / BITOP for the big title images, else centred in
// the title, with the offsets of the layered border window's taller title (CENTEROFFSET) and
// of a maximised form (the frame pushed off the screen, the skin's MAXHEIGHT title).
//
// The buttons of a maximised MDI child (minimise, restore, close) sit at the right end of the
// last row of its parent's menu line, centred in the row.
//
// The frame's paint and its hit test both take the rectangles from LayoutCaptionButtons and
// LayoutMDIButtons, so that the mouse finds a button where the frame shows it, also before
// the next paint.
#pragma once
#include <cstdint>
#include <vector>

#include "forms/frame/frame_geometry.h"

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
// The inputs of CaptionButtonTop that the frame's layout snapshot gives; the skin's
// alignment, the button's height and images and the form's constraints are left to the caller.
TacButtonTopInput ButtonTopInputOf(const TacFrameLayout& L);

// The caption buttons of a title bar, as the skin and the form give them.
struct TacCaptionButtonRow {
  struct TButton {
    bool Shown = false;        // the title bar shows the button
    int32_t Width = 21;        // CaptionButtonWidth / TitleButtonWidthFor
    bool TitleImage = false;   // the button uses the big title images
  };
  int32_t RightMargin = 0;     // BIRIGHT
  int32_t Spacing = 0;         // BISPACE between big buttons; 0 with small ones
  int32_t VAlign = 0;          // BIVALIGN
  int32_t BiTop = 0;           // BITOP
  bool Constrained = false;    // the form limits its maximum width or height
  int32_t ButtonHeight = 21;   // CaptionButtonHeight
  TButton Close, Max, Min, Help;
  std::vector<TButton> TitleButtons;  // every user title button, in order
};

// The buttons' rectangles in frame-cache coordinates; a button not shown gets an empty one.
struct TacCaptionButtonRects {
  TacRect Close, Max, Min, Help;
  std::vector<TacRect> TitleButtons;  // one for each of the row's title buttons
};

// The row as the skin measures it, for a form's title and a dialog's alike: BIRIGHT, BISPACE
// between big buttons (none between small ones), BIVALIGN, BITOP and the close image's
// height. The buttons shown and the form's constraints are the caller's ...
TacCaptionButtonRow SkinCaptionButtonRow(const TacSkinTables& Tables, bool BigButtons, int32_t CloseImage);
// ... and each system button as its image measures it.
TacCaptionButtonRow::TButton SkinCaptionButton(const TacSkinTables& Tables, const TacCaptionButtonState& Button,
                                               bool Shown);

// The row laid out on the frame of the layout snapshot L: nothing without a frame or a caption.
TacCaptionButtonRects LayoutCaptionButtons(const TacFrameLayout& L, const TacCaptionButtonRow& Row);

// The MDI buttons' rectangles in frame-cache coordinates.
struct TacMDIButtonRects {
  TacRect Min, Restore, Close;
};

// The MDI buttons, each Button large and one pixel apart, laid out on the frame of the layout
// snapshot L whose menu line has Rows rows (at least one) MenuHeight high.
TacMDIButtonRects LayoutMDIButtons(const TacFrameLayout& L, SIZE Button, int32_t MenuHeight, int32_t Rows);

}  // namespace qv::skin
