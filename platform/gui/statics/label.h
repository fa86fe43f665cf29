// Windowless text labels.
#pragma once
#include "gui/controls/controls.h"

namespace qv {

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
  QV_CLASS(TCustomLabel)
 public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return (ControlStyle() & csOpaque) == 0; }
  void SetTransparent(bool v);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* v);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void AdjustSize() override;
  // Draws the caption into the canvas (DT_CALCRECT in Flags measures instead).
  virtual void DoDrawText(RECT& Rect, UINT Flags);

 private:
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
  QV_CLASS(TLabel)
 public:
  using TCustomLabel::TCustomLabel;
};

// A label's CM_DIALOGCHAR: a label that shows its accelerator (Shows: shown and enabled)
// and whose Caption's accelerator is the typed character gives the focus to FocusControl when
// that can take it; true, with the message answered, when it did.
bool FocusByAccel(TMessage& m, bool Shows, const std::string& Caption, TWinControl* FocusControl);

}  // namespace qv
