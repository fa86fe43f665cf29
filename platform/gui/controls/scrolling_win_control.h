// A windowed control that scrolls its children: with AutoScroll its horizontal and
// vertical scroll bars appear when the children reach beyond the client area, and moving a
// bar moves the children. Forms and frames are scrolling controls.
#pragma once
#include "gui/controls/controls.h"

namespace qv {

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollingWinControl;

// One of the two bars: Range is the extent of the content (0: the bar is not needed),
// Position how far it is scrolled.
class TControlScrollBar : public TPersistent {
  QV_CLASS(TControlScrollBar)
 public:
  TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : control_(Control), kind_(Kind) {}
  TScrollBarKind Kind() const { return kind_; }
  int Range() const { return range_; }
  void SetRange(int v);
  int Position() const { return position_; }
  void SetPosition(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v > 0 ? v : 1; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Shown now: visible, with a range beyond the client extent.
  bool IsScrollBarVisible() const;
  int ScrollPos() const { return IsScrollBarVisible() ? position_ : 0; }

 private:
  friend class TScrollingWinControl;
  int ControlSize() const;  // the client extent along the bar
  void ScrollMessage(int Code);
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  int range_ = 0, position_ = 0, increment_ = 8;
  bool visible_ = true;
};

class TScrollingWinControl : public TWinControl {
  QV_CLASS(TScrollingWinControl)
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);
  TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
  TControlScrollBar* VertScrollBar() const { return vert_.get(); }
  // Moves every child by (DeltaX, DeltaY) and scrolls the window's picture.
  void ScrollBy(int DeltaX, int DeltaY);
  // Scrolls so that Control is inside the client area.
  void ScrollInView(TControl* AControl);
  // Computes the ranges from the children (AutoScroll) and shows or hides the bars.
  void UpdateScrollBars();
  void Dispatch(TMessage& Message) override;
  void Loaded() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;
  void ChildBoundsChanged(TControl* Child) override;

 private:
  friend class TControlScrollBar;
  void CalcAutoRange();
  void ApplyBar(TControlScrollBar* Bar);
  bool autoScroll_ = false;
  bool updating_ = false;
  bool barsShown_ = false;
  TControl* removing_ = nullptr;
  std::unique_ptr<TControlScrollBar> horz_, vert_;
};

}  // namespace qv
