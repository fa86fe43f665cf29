// The window region of a skinned form: the transparent corners of the frame images cut
// away, or, with a layered border window, only the client area and menu line of the real
// window left visible.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;

// The transparent corner runs of the form border image's top border (row 0) and bottom
// border (the last rows), then of the title border image's top border. Images that are not
// valid add nothing.
TAOR CollectFrameCutRects(const TacSkinTables& Tables, int32_t FormBorderImage, int32_t TitleBorderImage,
                          int32_t TitleWidth, int32_t FormHeight);
// The rectangle (X, Y, X + Width, Y + Height) less every cut-out moved by (X, Y). The
// caller owns the region; nil for an empty size.
HRGN BuildFrameRegion(const TAOR& CutRects, int32_t X, int32_t Y, int32_t Width, int32_t Height);

// What the form's window region must become.
enum class TacRegionKind {
  Keep,     // leave the region as it is
  Remove,   // no region
  Rect,     // the rectangle Rect
  CutOut,   // BuildFrameRegion(CutRects, 0, 0, Width, Height)
};
struct TacRegionChoice {
  TacRegionKind Kind = TacRegionKind::Keep;
  TacRect Rect;
};
struct TacRegionInput {
  bool DrawNonClient = true;
  bool NoRegion = false;
  bool HasFrame = true, Sizable = true, Minimized = false, Maximized = false;
  bool FramePainted = false;
  bool OwnerKeepsRegion = false;  // a window procedure in front answered the region query
  bool Docked = false;
  bool HasBorderWindow = false, ZoomedSkinCaption = false;
  bool MaxConstraint = false;     // a maximum width or height is set
  bool MDIChild = false;
  int32_t FrameWidth = 0;         // WindowFrameWidth(..., False)
  int32_t InnerFrame = 0;         // InnerFrameWidth(..., False)
  int32_t CaptionHeight = 0;      // CaptionHeight(False)
  int32_t Width = 0, Height = 0;  // the form's size
};
TacRegionChoice ChooseWindowRegion(const TacRegionInput& In);

// The query that lets a window procedure in front of the provider keep its own region:
// a window answering kRegionQueryMsg (WParam kRegionQueryCode) with kRegionQueryCode.
inline constexpr UINT kRegionQueryMsg = 0xBC4D;
inline constexpr WPARAM kRegionQueryCode = 16802;

}  // namespace qv::skin
