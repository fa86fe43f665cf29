// The class library's tool bar: buttons, dividers and drop-down arrows from the skin,
// painted through the bar's custom-draw events.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/bars/tool_bar.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

// The class library's tool bar, painted through its custom-draw events.
class TacLibraryToolBarWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;

  void DrawBackground(TToolBar* Sender, const RECT& ARect, TCustomDrawStage Stage, bool& DefaultDraw);
  void DrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, TCustomDrawStage Stage,
                  TTBCustomDrawFlags& Flags, bool& DefaultDraw);
  // Repaints one button on the window.
  void RepaintButton(int Index);
  // The button under a client point (-1 none).
  int ButtonAt(POINT P) const;
  void PrepareCache();
  void PaintFrame(HDC DC);

  TToolBar* OwnerBar = nullptr;
  TToolButton* DroppedButton = nullptr;
  int32_t HotButton = -1;

 private:
  void BindEvents();
  // Takes the adapter's handlers off the bar (BarKnownAlive: a message of the bar is running).
  void UnbindEvents(bool BarKnownAlive = false);
  bool SkinnedNow() const;
};

}  // namespace qv::skin
