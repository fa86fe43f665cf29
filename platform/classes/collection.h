// TCollection and TCollectionItem: owned, ordered lists of persistent items that a layout
// stores as "< item ... end >".
#pragma once
#include <string>
#include <vector>

#include "classes/object.h"

namespace qv {

class TCollection;

class TCollectionItem : public TPersistent {
  QV_CLASS(TCollectionItem)
 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return collection_; }
  void SetCollection(TCollection* Value);
  int Index() const;
  int ID() const { return id_; }
  virtual std::string DisplayName() const { return ClassName(); }
  TPersistent* GetOwner() override;

 protected:
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

class TCollection : public TPersistent {
  QV_CLASS(TCollection)
 public:
  using ItemFactory = TCollectionItem* (*)(TCollection*);
  // Factory makes one item of the collection's item class (it must add itself).
  explicit TCollection(ItemFactory Factory, TPersistent* Owner = nullptr);
  ~TCollection() override;

  TCollectionItem* Add();
  void Clear();
  void Delete(int Index);
  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int Index) const;
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() override { return owner_; }

  // Called when an item (or, with null, the whole collection) changed.
  virtual void Update(TCollectionItem* Item) {}

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void Changed();

  ItemFactory factory_;
  TPersistent* owner_;
  std::vector<TCollectionItem*> items_;
  int nextId_ = 0;
  int updateCount_ = 0;
};

}  // namespace qv
