// The wave and string lists: components that own their items.
#pragma once
#include "gui/dcr_component.h"
#include "gui/lists/dcr_item_owner.h"
#include "gui/lists/dcr_string_list_item.h"
#include "gui/lists/dcr_wave_list_item.h"

namespace qv::decor {

// Wave and string lists.
class TDCRCustomContainer : public TDCRBaseController, public TDCRItemOwner {
  QV_CLASS(TDCRCustomContainer)
 public:
  explicit TDCRCustomContainer(TComponent* AOwner);
  ~TDCRCustomContainer() override;
  TComponent* OwnerComponent() override { return this; }
  void ItemsChanged(TObject* Sender) override;
  void Assign(TPersistent* Source) override;
};

class TDCRWaveList : public TDCRCustomContainer {
  QV_CLASS(TDCRWaveList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRWaveList(TComponent* AOwner);
  int ListKind() const override { return lkWaveList; }
  TDCRListItem* NewItem() override;
  TDCRWaveListItem* Wave(int i) const { return static_cast<TDCRWaveListItem*>(Items(i)); }
};

class TDCRStringList : public TDCRCustomContainer {
  QV_CLASS(TDCRStringList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRStringList(TComponent* AOwner);
  int ListKind() const override { return lkStringList; }
  TDCRListItem* NewItem() override;
  TDCRStringListItem* Strings(int i) const { return static_cast<TDCRStringListItem*>(Items(i)); }
};

}  // namespace qv::decor
