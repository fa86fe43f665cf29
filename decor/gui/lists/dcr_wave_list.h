// The wave list: one wave sound an item.
#pragma once
#include "gui/lists/dcr_custom_container.h"
#include "gui/lists/dcr_wave_list_item.h"

namespace qv::decor {

class TDCRWaveList : public TDCRCustomContainer {
  QV_CLASS(TDCRWaveList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRWaveList(TComponent* AOwner);
  int ListKind() const override { return lkWaveList; }
  TDCRListItem* NewItem() override;
  TDCRWaveListItem* Wave(int i) const { return static_cast<TDCRWaveListItem*>(Items(i)); }
};

}  // namespace qv::decor
