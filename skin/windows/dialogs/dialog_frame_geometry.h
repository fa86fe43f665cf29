// The measures of an adopted dialog's frame over one layout snapshot (the TacFrameLayout
// that TacDialogWnd::FrameLayout fills): the title icon, the places of the caption buttons,
// and the caption's own hit test. A dialog's caption is the system's own or, under a border
// window, the skin's title height; its icon and buttons are centred in frame and caption.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/frame/frame_geometry.h"

namespace qv::skin {

// The title icon (IconWidth x IconHeight) in frame-cache coordinates, after frame and BILEFT
// and centred in the inner frame and the extended caption. CentredFrame: the skin draws its
// frame centred (frame border mode 1), which moves the icon down by CENTEROFFSET under a
// border window.
TacRect DialogIconRect(const TacFrameLayout& L, bool CentredFrame);

// Where the caption buttons are placed in the title: the row's right end and the
// vertical alignment of the skin's title images.
struct TacDialogButtonRow {
  int32_t RightMargin = 0;   // BIRIGHT
  int32_t Height = 21;       // the close button's image height
  bool TopAligned = false;   // the skin aligns big title images at the top (BIVALIGN 1)
  int32_t TopMargin = 0;     // BITOP, counted under a border window only
};

// The right end of the button row in a frame cache CacheWidth wide.
int32_t DialogButtonsRight(const TacFrameLayout& L, const TacDialogButtonRow& Row, int32_t CacheWidth);

// The top of a caption button in the frame cache. TitleImage: a big title image, which the
// skin may align at the top; a small one (under 16 pixels) sits 2 pixels lower than centred.
int32_t DialogButtonTop(const TacFrameLayout& L, const TacDialogButtonRow& Row, bool TitleImage);

// The caption's own part of the hit test of a dialog without a border window, in window
// coordinates: the icon's place (in the button row, the frame's width in, the icon's width
// wide) and the caption buttons' rectangles.
struct TacDialogCaptionRow {
  int32_t Top = 0, Height = 21;          // the button row
  int32_t FrameWidth = 0, IconWidth = 0;  // the icon's place
  struct Button {
    TacRect Rect;      // empty: not shown
    int32_t Code = 0;  // HTCLOSE, HTMAXBUTTON, HTMINBUTTON or HTHELP
  };
  Button Buttons[4];   // close, maximise, minimise, help
};
// HTSYSMENU over the icon's place, the hit code of the first shown button under P, else 0.
int32_t DialogCaptionHitAt(const TacDialogCaptionRow& Row, POINT P);

// What a caption button under the mouse answers: its own code when it acts, else HTCAPTION.
// Close acts with a system menu, maximise when the dialog can be maximised or restored,
// minimise when it can be minimised or is minimised (restore then sits in its place), help
// always.
struct TacDialogButtonsAct {
  bool Close = false, Max = false, Min = false;
};
int32_t DialogButtonAnswer(int32_t Code, const TacDialogButtonsAct& Act);

}  // namespace qv::skin
