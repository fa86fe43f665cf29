// The adapter of virtual tree controls of another component set: the edit adapter's frame
// and bars, the tree's colours, and its column header painted from the skin through the
// control's own published header-paint events.
#pragma once
#include <windows.h>

#include <string>

#include "classes/events.h"
#include "gui/graphics/graphics.h"
#include "windows/controls/edits/edit_wnd.h"

namespace qv::skin {

// The virtual tree's header-paint record, as far as the adapter reads it.
struct TacVTHeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;
  TObject* Column = nullptr;  // nil: the area behind the last column
  RECT PaintRectangle{};
  RECT TextRectangle{};
  bool IsHoverIndex = false;
  bool IsDownIndex = false;
  bool ShowSortGlyph = false;
  POINT SortGlyphPos{};
};
// Header elements the control asks to be drawn (bits of Elements).
enum : uint32_t {
  kVTElementBackground = 1,
  kVTElementDropMark = 2,
  kVTElementSortGlyph = 8,
  kVTElementText = 16,
  kVTElementsAnswered = 27,  // background, drop mark, sort glyph and text
};
// The two published events of the control the adapter fills.
using TacVTHeaderDrawEvent = TEvent<void(TObject* Sender, TacVTHeaderPaintInfo& PaintInfo, uint32_t Elements)>;
using TacVTHeaderQueryElementsEvent =
    TEvent<void(TObject* Sender, TacVTHeaderPaintInfo& PaintInfo, uint32_t& Elements)>;

class TacVirtualTreeViewWnd : public TacEditWnd {
 public:
  using TacEditWnd::TacEditWnd;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;
  void SaveStdParams() override;
  void RestoreStdParams() override;
  void SetSkinParams() override;

  void HeaderDraw(TObject* Sender, TacVTHeaderPaintInfo& PaintInfo, uint32_t Elements);
  void HeaderQueryElements(TObject* Sender, TacVTHeaderPaintInfo& PaintInfo, uint32_t& Elements);

  // The control's "VETColors" before the skin.
  TColor SavedCompressedTextColor = 0, SavedFileTextColor = 0, SavedFolderTextColor = 0;
  bool HasVETColors = false;
  // The header's "Options" held "hoOwnerDraw" before the skin.
  bool SavedOwnerDraw = false;

 private:
  // Takes the adapter's handlers out of the control's events.
  void DetachEvents();
  int32_t HeaderOffset();
};

}  // namespace qv::skin
