/*
 * Keeps an ordered list that owns its items. Membership is held on both sides, in the item's
 * collection_ and the list's items_, and InsertItem and RemoveItem change the two together.
 * Deleting an item detaches it through its destructor, so the list needs no separate erase.
 * Changes reach the virtual Update only while no BeginUpdate is open.
 */
#include "classes/collection.h"

#include <algorithm>

#include "classes/publish.h"
#include "rtl/sysutils.h"

namespace qv {

QV_SIMPLE_CLASS(TCollectionItem, TPersistent)
QV_SIMPLE_CLASS(TCollection, TPersistent)

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (collection_) collection_->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  auto& v = collection_->items_;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TPersistent* TCollectionItem::GetOwner() { return collection_; }

void TCollectionItem::Changed(bool AllItems) {
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(ItemFactory Factory, TPersistent* Owner) : factory_(Factory), owner_(Owner) {}

TCollection::~TCollection() {
  // Clear then counts from 1 to 2 and back, never to 0, so destruction does not call Update.
  updateCount_ = 1;
  Clear();
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = factory_(this);
  // Covers a factory whose item has not joined this collection itself.
  if (item->collection_ != this) item->SetCollection(this);
  Changed();
  return item;
}

void TCollection::Clear() {
  if (items_.empty()) return;
  // Each delete shortens items_ through the item's destructor, which is what ends the loop.
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

void TCollection::Delete(int Index) { delete Items(Index); }

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {Index}));
  return items_[static_cast<size_t>(Index)];
}

void TCollection::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCollection*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Clear's own pair nests inside this one, so the whole copy ends in a single Update(nullptr).
  BeginUpdate();
  Clear();
  for (TCollectionItem* it : src->items_) Add()->Assign(it);
  EndUpdate();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  items_.push_back(Item);
  Item->collection_ = this;
  // Ids are not reused: after items 0 and 1, deleting 0 still gives the next item id 2, at index
  // 1.
  Item->id_ = nextId_++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it != items_.end()) items_.erase(it);
  Item->collection_ = nullptr;
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

}  // namespace qv
