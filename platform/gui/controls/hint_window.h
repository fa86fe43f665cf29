// Hints: the small window that shows a control's Hint after the mouse has rested on it.
//
// Every mouse message a control receives passes HintMouseMessage. When the mouse comes to
// rest over a control whose ShowHint is on (its own or, with ParentShowHint, its parent's)
// and Application.ShowHint is on, after HintPause the control is sent CM_HINTSHOW with a
// THintInfo (LParam) that it may change; a result of 0 and a non-empty text show the hint
// window at the cursor until HintHidePause has passed, the mouse leaves the info's cursor
// rectangle, a button is pressed or the control goes away.
#pragma once
#include <windows.h>

#include <string>

#include "gui/controls/controls.h"

namespace qv {

class THintWindow;

struct THintInfo {
  TControl* HintControl = nullptr;
  POINT HintPos{};             // screen position of the window's top-left corner
  int HintMaxWidth = 0;        // wrap width of the text
  TColor HintColor = clInfoBk;
  RECT CursorRect{};           // in the control's client coordinates: the hint stays while inside
  POINT CursorPos{};           // the cursor, in the control's client coordinates
  int ReshowTimeout = 0;       // > 0: ask the control again after this many ms
  int HideTimeout = 0;         // ms until the hint hides
  std::string HintStr;
  void* HintData = nullptr;
};

class THintWindow : public TCustomControl {
  QV_CLASS(THintWindow)
 public:
  explicit THintWindow(TComponent* AOwner);
  // The window's rectangle for the text, from (0, 0), wrapped at MaxWidth.
  virtual RECT CalcHintRect(int MaxWidth, const std::string& AHint, void* AData);
  // Shows AHint in Rect (screen coordinates, kept on the screen), topmost, without
  // taking the activation.
  virtual void ActivateHint(RECT Rect, const std::string& AHint);
  void ReleaseHandle() { DestroyHandle(); }
  bool IsHintShown();
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
};

// The hint timings (ms) and colour, as the application keeps them.
struct THintSettings {
  int HintPause = 500;
  int HintShortPause = 50;
  int HintHidePause = 2500;
  TColor HintColor = clInfoBk;
};
THintSettings& HintSettings();

// Called for every mouse message a control receives.
void HintMouseMessage(TControl* Control, const TMessage& Message);
// Hides the hint and forgets the control until the mouse moves again.
void CancelHint();
// Hides and forgets the hint when it concerns Control (a control being destroyed).
void CancelHintFor(TControl* Control);
// The window of the hint now shown (nil: none); the control it was shown for.
THintWindow* ActiveHintWindow();
TControl* ActiveHintControl();
// Frees the hint window (shut-down of the class library).
void ReleaseHintWindow();

}  // namespace qv
