#include "classes/component.h"

#include <algorithm>
#include <cctype>

#include "classes/publish.h"
#include "rtl/sysutils.h"

namespace qv {

QV_BEGIN_CLASS(TComponent, TPersistent)
  p.Str("Name", &TComponent::Name, &TComponent::SetName);
  p.Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
QV_END_CLASS

TComponent::TComponent(TComponent* AOwner) {
  if (!AOwner) return;
  // A component being made is not yet what it will be: it is announced by AfterConstruction.
  AOwner->Insert(this);
  announcePending_ = true;
}

void TComponent::AfterConstruction() {
  TPersistent::AfterConstruction();
  if (!announcePending_) return;
  announcePending_ = false;
  if (owner_) owner_->Notification(this, TOperation::opInsert);
}

void TComponent::BeforeDestruction() { Destroying_(); }

void TComponent::Destroying_() {
  if (state_ & csDestroying) return;
  state_ |= csDestroying;
  if (alive_) *alive_ = false;
  for (TComponent* c : components_) c->Destroying_();
}

std::shared_ptr<const bool> TComponent::AliveToken() const {
  if (!alive_) alive_ = std::make_shared<bool>(!Destroying());
  return alive_;
}

TComponent::~TComponent() {
  Destroying_();
  // Tell everyone who asked that this component goes away.
  while (!freeNotifies_.empty()) {
    TComponent* c = freeNotifies_.back();
    freeNotifies_.pop_back();
    c->RemoveNotification(this);
    c->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Owned components are freed last-inserted first; each removes itself from the list.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    Remove(c);
    Free(c);
  }
}

void TComponent::SetName(const std::string& NewName) {
  if (name_ == NewName) return;
  if (!NewName.empty()) {
    bool valid = (std::isalpha(static_cast<unsigned char>(NewName[0])) || NewName[0] == '_');
    for (char ch : NewName)
      if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) valid = false;
    if (!valid) throw EComponentError(Format(SInvalidName, {NewName}));
    if (owner_) {
      TComponent* other = owner_->FindComponent(NewName);
      if (other && other != this) throw EComponentError(Format(SDuplicateName, {NewName}));
    }
  }
  name_ = NewName;
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto& v = owner_->components_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, AName)) return c;
  return nullptr;
}

void TComponent::SetLoadingState(bool on) {
  if (on)
    state_ |= csLoading | csReading;
  else
    state_ &= ~(csLoading | csReading);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent->name_.empty()) {
    TComponent* other = FindComponent(AComponent->name_);
    if (other && other != AComponent)
      throw EComponentError(Format(SDuplicateName, {AComponent->name_}));
  }
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  AComponent->announcePending_ = false;
  // Every component of the owner, and the owner itself, hears of the newcomer.
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->owner_ != this) return;
  // Nobody heard of a component that goes before it was made in full.
  if (AComponent->announcePending_)
    AComponent->announcePending_ = false;
  else
    Notification(AComponent, TOperation::opRemove);
  // The published field that the layout reader filled must not keep a freed component.
  if (!AComponent->name_.empty())
    if (const TPublishedField* f = ClassType().FindField(AComponent->name_)) f->Set(this, nullptr);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* c) {
  ++generation_;
  components_.push_back(c);
  if (c->hearsSiblings_) listeners_.push_back(c);
  c->owner_ = this;
}

namespace {
// Removes c from v, looking from the back: owned components are mostly freed last first.
bool EraseFromBack(std::vector<TComponent*>& v, TComponent* c) {
  for (size_t i = v.size(); i-- > 0;)
    if (v[i] == c) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}
}  // namespace

void TComponent::Remove(TComponent* c) {
  ++generation_;
  if (EraseFromBack(components_, c) && c->hearsSiblings_) EraseFromBack(listeners_, c);
  c->owner_ = nullptr;
}

void TComponent::SetHearsSiblings(bool Value) {
  if (Value == hearsSiblings_) return;
  hearsSiblings_ = Value;
  if (!owner_) return;
  ++owner_->generation_;
  if (!Value) {
    EraseFromBack(owner_->listeners_, this);
    return;
  }
  // Back in, at its place in the owner's order.
  owner_->listeners_.clear();
  for (TComponent* c : owner_->components_)
    if (c->hearsSiblings_) owner_->listeners_.push_back(c);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove) RemoveNotification(AComponent);
  // Walk over a snapshot: a handler may free or insert components. Only after such a change
  // is each one looked up again, so that a notification costs one call per component.
  // Components that do not hear their siblings are passed over.
  std::vector<TComponent*> snapshot = listeners_;
  const uint64_t generation = generation_;
  for (TComponent* c : snapshot) {
    if (generation_ != generation && std::find(listeners_.begin(), listeners_.end(), c) == listeners_.end())
      continue;
    if (c != AComponent) c->Notification(AComponent, Operation);
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
    freeNotifies_.push_back(AComponent);
  if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
      AComponent->freeNotifies_.end())
    AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  if (AComponent) AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* c) {
  auto it = std::find(freeNotifies_.begin(), freeNotifies_.end(), c);
  if (it != freeNotifies_.end()) freeNotifies_.erase(it);
}

// Reading is over by the time Loaded runs: both flags go.
void TComponent::SetDesigning(bool Value) {
  if (Value)
    state_ |= csDesigning;
  else
    state_ &= ~csDesigning;
  for (TComponent* c : components_) c->SetDesigning(Value);
}

void TComponent::Loaded() { state_ &= ~(csLoading | csReading); }

}  // namespace qv
