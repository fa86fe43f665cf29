// The measures of an adopted dialog's frame over one layout snapshot (the TacFrameLayout
// that TacDialogWnd::FrameLayout fills): the title icon and the caption's own hit test. A
// dialog's caption is the system's own or, under a border window, the skin's title height; its
// icon is centred in frame and caption. The caption buttons are laid out by the title bar's
// shared layout (LayoutCaptionButtons, TacDialogWnd::ButtonRects).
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
