// A windowless push button for tool bars: a caption and an optional glyph strip, a flat look
// that rises under the mouse, and groups of buttons of which one stays down.
#pragma once
#include <memory>

#include "gui/buttons/bitbtn.h"
#include "gui/controls/controls.h"
#include "gui/messages/timer.h"

namespace qv {

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TGraphicControl {
  QV_CLASS(TSpeedButton)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  // The strip of NumGlyphs frames: up, disabled, pressed, down (missing frames: the first).
  TBitmap* Glyph() const { return glyph_.get(); }
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int v);  // 1..4
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  // Pixels between glyph and caption; -1 centres both in the space left.
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  // Pixels from the edge to the glyph; -1 centres glyph and caption.
  int Margin() const { return margin_; }
  void SetMargin(int v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // Buttons of one parent with the same non-zero index: one of them is down at a time.
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool Down() const { return down_; }
  virtual void SetDown(bool v);
  // The down button of a group can be released again by a click.
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);

  // The state the button is drawn in.
  TButtonState State() const { return state_; }
  void SetState(TButtonState v) { state_ = v; }
  // The mouse is over the button (CM_MOUSEENTER came, CM_MOUSELEAVE not yet).
  bool MouseInControl() const { return mouseInControl_; }

  void Click() override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

  // Glyph and caption placed inside Client (offset by one pixel when pressed): the layout
  // of the unskinned look.
  void CalcLayout(const RECT& Client, SIZE TextSize, RECT& GlyphRect, RECT& TextRect);

 protected:
  void Paint() override;
  // The base's handling, then GroupIndex and Down from the action's GroupIndex and Checked.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Tells the other buttons of the group that this one went down.
  void UpdateExclusive();
  // MouseInControl taken again from the class library's mouse control (after an enabled
  // change: a disabled button is not under the mouse).
  void UpdateTracking();
  // Glyph frame of the current state drawn at (X, Y) of Canvas.
  void DrawGlyphFrame(TCanvas* Canvas, int X, int Y);
  // The state drawn follows Enabled: a disabled button is drawn disabled and its drag ends;
  // enabled again, it is up, or down when it is the down button of its group.
  void UpdateDisabledState();
  // The face of the unskinned look over R: flat, an edge while pushed or under the mouse (or
  // always, with EdgeAlways), else the button's colour unless transparent; not flat, a push
  // button's frame. A group's down button gets its dotted pattern. R comes back as the room
  // inside the edge.
  void PaintFace(RECT& R, bool EdgeAlways);

  bool dragging_ = false;

 private:
  void GlyphChanged(TObject* Sender);

  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int spacing_ = 4;
  int margin_ = -1;
  bool flat_ = false;
  bool transparent_ = true;
  int groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  TButtonState state_ = bsUp;
  bool mouseInControl_ = false;
};

// The plain face of a speed button over R. Flat: a thin sunken edge while Pushed, else a
// thin raised one while Raised, else nothing (the face is left as it is; False comes back).
// Not flat: a push button's frame and face, pressed while Pushed. R comes back as the room
// inside the edge.
bool DrawButtonFace(HDC DC, RECT& R, bool Flat, bool Pushed, bool Raised);

// The look of a group's down button: a dotted pattern of face and highlight over R.
void FillGroupDownPattern(HDC DC, const RECT& R);

}  // namespace qv
