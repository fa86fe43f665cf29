// The base of the wave and string lists: a component that owns its items.
#pragma once
#include "gui/dcr_component.h"
#include "gui/lists/dcr_item_owner.h"

namespace qv::decor {

// Wave and string lists (dcr_wave_list.h, dcr_string_list.h).
class TDCRCustomContainer : public TDCRBaseController, public TDCRItemOwner {
  QV_CLASS(TDCRCustomContainer)
 public:
  explicit TDCRCustomContainer(TComponent* AOwner);
  ~TDCRCustomContainer() override;
  TComponent* OwnerComponent() override { return this; }
  void ItemsChanged(TObject* Sender) override;
  void Assign(TPersistent* Source) override;
};

}  // namespace qv::decor
