// Small routines over the control tree that skinned forms, controls and window adapters
// share: painting a control tree into a bitmap, painting a parent's windowless children in
// one pass, the owning form, readiness and geometry.
#pragma once
#include <windows.h>

#include "gui/controls/controls.h"
#include "gui/forms/forms.h"
#include "gui/forms/frames.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

// The redraw that gives a window its whole look again (after an animation showed its
// picture, after a skin change): frame, client and children, erased and painted at once.
inline constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW;

void GetCursorPosition(POINT& P);
// False for nil, a windowed control without a window, a control being created, read,
// loaded or destroyed, and a control without a parent.
bool ControlIsReady(TControl* Control);
// The component itself or its first owner that is a form; nil when none.
TCustomForm* GetOwnerForm(TComponent* Component);
// A frame of the class library (a TCustomFrame or a class derived from it).
bool IsFrameControl(const TComponent* Component);
// The component itself or its first owner that is a frame; nil when none.
TCustomFrame* GetOwnerFrame(TComponent* Component);
// An action is linked to Control and that action is disabled.
bool LinkedActionDisabled(TControl* Control);
UINT GetTextAlignFlags(TControl* Control, TAlignment Alignment);
int SumAlignedSizes(TWinControl* Parent, TAlign Align, bool WithGraphic);
HWND GetTopLevelWindow(HWND Wnd);

// What painting a whole form needs of its skin provider.
struct TacFormPaintInfo {
  bool HasBorderForm = false;  // the provider paints through a layered border window
  int ClientOffsetX = 0, ClientOffsetY = 0;
};

// Paints Control and its windowed children into Bmp. A hidden control with a parent gets its
// parent's background at (X, Y) instead. Provider is given only for a whole form.
void PaintControlToBitmap(TBitmap* Bmp, TControl* Control, int X, int Y, const TacFormPaintInfo* Provider = nullptr);
// A windowless child that PaintGraphicControls paints: visible, of some size, not being
// destroyed, not a tool bar's button (its bar draws it; separators and dividers qualify),
// and visible in DC.
bool IsGraphicChildToPaint(TControl* Control, HDC DC);
// A memory DC with a bitmap selected into it, kept across paints by its owner so that a
// repaint does not make and free a parent-sized bitmap each time. Made again when the size
// asked for changes; freed by Reset and on destruction.
class TacPaintScratch {
 public:
  TacPaintScratch() = default;
  TacPaintScratch(const TacPaintScratch&) = delete;
  TacPaintScratch& operator=(const TacPaintScratch&) = delete;
  ~TacPaintScratch() { Reset(); }
  // A memory DC holding a bitmap of Width x Height (at least 1 x 1); nil when none could be made.
  HDC Acquire(int Width, int Height);
  void Reset();
  HDC DC() const { return dc_; }
  HBITMAP Bitmap() const { return bmp_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ oldBmp_ = nullptr;
  int width_ = 0, height_ = 0;
};

// Paints Parent's windowless children into DC through one off-screen copy laid over the
// parent's background. Scratch, when given, lends that copy (and keeps it for the next
// paint); without it one is made and freed here.
void PaintGraphicControls(HDC DC, TWinControl* Parent, POINT Offset, bool OnlyWhenVisible,
                          TacPaintScratch* Scratch = nullptr);
// True while PaintGraphicControls runs (a windowless child painting asks its parent's
// background then).
bool PaintingGraphicControls();

}  // namespace qv::skin
