/*
 * Carries commands from controls to their handlers and changes of a command back to its controls.
 * A link and its action point at each other, and so do an action and its list; SetAction and
 * SetActionList keep both ends in step, and the destructors go through them so that no bare
 * pointer stays behind. A changed property runs Change, which calls every link's OnChange. Execute
 * and Update go the other way: the list's event is asked first, and the action's own event runs
 * only when the list did not handle it.
 */
#include "gui/forms/actions.h"

#include <algorithm>

#include "classes/publish.h"
#include "gui/graphics/image_list.h"

namespace qv {

// ---------------------------------------------------------------- TBasicActionLink

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

// Leaves the old action's link table before joining the new one, so a link stands in at most one
// table. The early return keeps the same link from being entered twice. Linking does not call
// OnChange; a client that wants the action's present state has to read it itself.
void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == action_) return;
  if (action_) {
    auto& l = action_->links_;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
  action_ = Value;
  if (action_) action_->links_.push_back(this);
}

void TBasicActionLink::Change() { OnChange(action_); }

bool TBasicActionLink::Execute(TComponent*) { return action_ && action_->Execute(); }
bool TBasicActionLink::Update() { return action_ && action_->Update(); }

// ---------------------------------------------------------------- TBasicAction

QV_BEGIN_CLASS(TBasicAction, TComponent)
  p.Event("OnExecute", &TBasicAction::OnExecute);
  p.Event("OnUpdate", &TBasicAction::OnUpdate);
QV_END_CLASS

TBasicAction::~TBasicAction() {
  // The clients let go; each link's OnChange is not called for a dying action.
  while (!links_.empty()) links_.back()->SetAction(nullptr);
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::Change() {
  // A client may unlink itself while it hears of the change: walk a copy.
  const std::vector<TBasicActionLink*> links = links_;
  // A link dropped by an earlier client may already be deleted, so the copied pointer is only
  // compared with the live table and not followed until it is found there.
  for (TBasicActionLink* l : links)
    if (std::find(links_.begin(), links_.end(), l) != links_.end()) l->Change();
}

// ---------------------------------------------------------------- TCustomAction

QV_BEGIN_CLASS(TCustomAction, TBasicAction)
  p.Str("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
  p.Bool("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled);
  p.Bool("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked);
  p.Bool("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible);
  p.Bool("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck);
  p.Str("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
  p.Str("Category", &TCustomAction::Category, &TCustomAction::SetCategory);
  p.Int("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex);
  p.Int("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex);
  p.Int("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut);
QV_END_CLASS

TCustomAction::~TCustomAction() { SetActionList(nullptr); }

// Like the setters below, this returns on an equal value, so clients hear of real changes only,
// and it stores the value before Change so that they read the new one.
void TCustomAction::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  Change();
}

void TCustomAction::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Change();
}

// The inner calls pass false and so skip the group loop, which ends the recursion after one level.
// With A checked in group 1, checking B unchecks A and notifies A's clients first, then B's. Group
// 0 means no group.
void TCustomAction::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // The other actions of the same group in the list are unchecked.
  if (v && groupIndex_ > 0 && actionList_)
    for (TCustomAction* a : actionList_->actions_)
      if (a != this && a->groupIndex_ == groupIndex_) a->SetChecked(false);
  Change();
}

void TCustomAction::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Change();
}

void TCustomAction::SetHint(const std::string& v) {
  if (v == hint_) return;
  hint_ = v;
  Change();
}

void TCustomAction::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  Change();
}

void TCustomAction::SetGroupIndex(int v) {
  if (v == groupIndex_) return;
  groupIndex_ = v;
  Change();
}

void TCustomAction::SetShortCut(uint16_t v) {
  if (v == shortCut_) return;
  shortCut_ = v;
  Change();
}

void TCustomAction::SetActionList(TCustomActionList* v) {
  if (v == actionList_) return;
  if (actionList_) {
    auto& l = actionList_->actions_;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
  }
  actionList_ = v;
  if (actionList_) actionList_->actions_.push_back(this);
}

// Gives -1 without a list. Otherwise the search succeeds, because SetActionList enters the action
// in the table whenever it sets actionList_.
int TCustomAction::Index() const {
  if (!actionList_) return -1;
  const auto& l = actionList_->actions_;
  return static_cast<int>(std::find(l.begin(), l.end(), this) - l.begin());
}

// A parent that is no action list, null included, is ignored and leaves the present list as it is.
void TCustomAction::SetParentComponent(TComponent* Value) {
  if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

TComponent* TCustomAction::GetParentComponent() const { return actionList_; }

// The check mark flips before any handler runs, so handlers see the new state, and it stays
// flipped even when nobody handles the command and the result is false.
bool TCustomAction::Execute() {
  if (!enabled_) return false;
  if (autoCheck_) SetChecked(!checked_);
  // The list may take the command first.
  if (actionList_ && actionList_->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TCustomAction::Update() {
  if (actionList_ && actionList_->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

// ---------------------------------------------------------------- TCustomActionList

QV_BEGIN_CLASS(TCustomActionList, TComponent)
  p.Ref("Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
  p.Event("OnExecute", &TCustomActionList::OnExecute);
  p.Event("OnUpdate", &TCustomActionList::OnUpdate);
QV_END_CLASS

QV_SIMPLE_CLASS(TActionList, TCustomActionList)
QV_SIMPLE_CLASS(TAction, TCustomAction)

TCustomActionList::~TCustomActionList() {
  while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
}

// Each action reports a change although its ImageIndex stays the same, because that index now
// picks from another image list.
void TCustomActionList::SetImages(TCustomImageList* v) {
  if (images_ == v) return;
  images_ = v;
  if (v) FreeNotification(v);
  for (TCustomAction* a : actions_) a->Change();
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == images_) images_ = nullptr;
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  OnUpdate(Action, handled);
  return handled;
}

}  // namespace qv
