// TSizeConstraints: the smallest and largest width and height a control may take. A limit of
// 0 is none. The control keeps them on every change of its bounds (and a window also when
// the system or the user sizes it); a change of a limit fits the control at once.
#pragma once
#include "classes/events.h"
#include "classes/object.h"

namespace qv {

class TControl;

class TSizeConstraints : public TPersistent {
  QV_CLASS(TSizeConstraints)
 public:
  explicit TSizeConstraints(TControl* Control) : control_(Control) {}

  int MaxHeight() const { return maxHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MinHeight() const { return minHeight_; }
  int MinWidth() const { return minWidth_; }
  // A negative value counts as 0. A maximum below the minimum lowers the minimum, a minimum
  // above the maximum raises the maximum.
  void SetMaxHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMinHeight(int Value);
  void SetMinWidth(int Value);
  bool Empty() const { return !maxHeight_ && !maxWidth_ && !minHeight_ && !minWidth_; }
  // Fits a width and a height into the limits.
  void Apply(int& Width, int& Height) const;

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override;
  TControl* Control() const { return control_; }

  // Called after every change of a limit.
  TNotifyEvent OnChange;

 private:
  void Change() { OnChange(this); }
  TControl* control_;
  int maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;
};

}  // namespace qv
