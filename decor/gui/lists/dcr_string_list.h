// The string list: one list of strings an item.
#pragma once
#include "gui/lists/dcr_custom_container.h"
#include "gui/lists/dcr_string_list_item.h"

namespace qv::decor {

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
