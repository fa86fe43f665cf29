// A string list's item: one list of strings.
#pragma once
#include <memory>

#include "gui/lists/dcr_list_item.h"
#include "classes/strings.h"

namespace qv::decor {

// A list item that owns one string list and overrides the record methods of its base to carry the
// strings along.
class TDCRStringListItem : public TDCRListItem {
  QV_CLASS(TDCRStringListItem)
 public:
  explicit TDCRStringListItem(TComponent* AOwner);
  ~TDCRStringListItem() override;
  // The item keeps ownership. Edits made through this pointer raise no Change from the item.
  TStringList* Items() const { return strings_.get(); }
  void SetItems(TStrings* v) { strings_->Assign(v); }
  bool IsEmptyItem() const override;
  uint8_t StreamFlags() const override;
  void ClearItem() override;
  TDCRItemKind RecordKind() const override { return ikString; }
  void ToRecord(TDCRItemRecord& Record) override;
  void FromRecord(const TDCRItemRecord& Record) override;
  void Assign(TPersistent* Source) override;

 private:
  // Made in the constructor and never replaced, so it is not null.
  std::unique_ptr<TStringList> strings_;
};

}  // namespace qv::decor
