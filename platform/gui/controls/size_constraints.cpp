/*
 * Keeps four size limits consistent and fits sizes into them. A setter that changes its limit also
 * moves the opposite one if the two would cross, then fires OnChange once; Apply relies on the
 * pairs staying in order.
 */
#include "gui/controls/size_constraints.h"

#include <algorithm>

#include "classes/publish.h"
#include "gui/controls/controls.h"

namespace qv {

QV_BEGIN_CLASS(TSizeConstraints, TPersistent)
  p.Int("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0);
  p.Int("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0);
  p.Int("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0);
  p.Int("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
QV_END_CLASS

void TSizeConstraints::SetMaxHeight(int Value) {
  Value = std::max(Value, 0);
  if (Value == maxHeight_) return;
  maxHeight_ = Value;
  // A maximum of 50 set while the minimum is 80 pulls the minimum down to 50. Zero means no limit,
  // so it leaves the minimum alone.
  if (Value > 0 && Value < minHeight_) minHeight_ = Value;
  Change();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == maxWidth_) return;
  maxWidth_ = Value;
  if (Value > 0 && Value < minWidth_) minWidth_ = Value;
  Change();
}

void TSizeConstraints::SetMinHeight(int Value) {
  Value = std::max(Value, 0);
  if (Value == minHeight_) return;
  minHeight_ = Value;
  if (maxHeight_ > 0 && Value > maxHeight_) maxHeight_ = Value;
  Change();
}

void TSizeConstraints::SetMinWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == minWidth_) return;
  minWidth_ = Value;
  if (maxWidth_ > 0 && Value > maxWidth_) maxWidth_ = Value;
  Change();
}

void TSizeConstraints::Apply(int& Width, int& Height) const {
  // A set maximum is never below its minimum, so the order of the tests does not matter.
  if (minWidth_ > 0 && Width < minWidth_) Width = minWidth_;
  if (maxWidth_ > 0 && Width > maxWidth_) Width = maxWidth_;
  if (minHeight_ > 0 && Height < minHeight_) Height = minHeight_;
  if (maxHeight_ > 0 && Height > maxHeight_) Height = maxHeight_;
}

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSizeConstraints*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  // The fields are copied directly: the setters would adjust limits against old values midway and
  // fire OnChange more than once.
  minHeight_ = s->minHeight_;
  maxHeight_ = s->maxHeight_;
  minWidth_ = s->minWidth_;
  maxWidth_ = s->maxWidth_;
  Change();
}

TPersistent* TSizeConstraints::GetOwner() { return control_; }

}  // namespace qv
