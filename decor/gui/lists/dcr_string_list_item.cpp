/*
 * Stores an item's strings as one text in the record's payload. The ifHasData flag ties both
 * directions together: StreamFlags sets it when there are strings, ToRecord fills the payload by
 * it, and FromRecord reads the payload or clears the strings by it.
 */
#include "gui/lists/dcr_string_list_item.h"

#include "classes/publish.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRStringListItem, TDCRListItem)
  p.Obj("Items", &TDCRStringListItem::Items);
  p.Str("Description", &TDCRStringListItem::Description, &TDCRStringListItem::SetDescription);
  p.Int("Ident", &TDCRStringListItem::Ident, &TDCRStringListItem::SetIdent);
QV_END_CLASS

TDCRStringListItem::TDCRStringListItem(TComponent* AOwner) : TDCRListItem(AOwner), strings_(new TStringList()) {}

TDCRStringListItem::~TDCRStringListItem() = default;

bool TDCRStringListItem::IsEmptyItem() const { return strings_->Count() == 0; }

uint8_t TDCRStringListItem::StreamFlags() const {
  // The number of strings counts, not their length: one empty string still sets ifHasData.
  return TDCRListItem::StreamFlags() | (strings_->Count() ? ifHasData : 0);
}

void TDCRStringListItem::ClearItem() { strings_->Clear(); }

void TDCRStringListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  if (Record.Flags & ifHasData) {
    const std::string text = strings_->Text();
    Record.Payload.assign(text.begin(), text.end());
  }
}

void TDCRStringListItem::FromRecord(const TDCRItemRecord& Record) {
  TDCRListItem::FromRecord(Record);
  if (Record.Flags & ifHasData)
    strings_->SetText(std::string(Record.Payload.begin(), Record.Payload.end()));
  else
    strings_->Clear();
}

void TDCRStringListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRStringListItem*>(Source)) {
    // The update spans the fields and the strings, so that copying ends in a single notification.
    BeginUpdate();
    AssignItemFields(*s);
    strings_->Assign(s->strings_.get());
    EndUpdate(true);
    return;
  }
  // A plain string list replaces only the strings; description, ident and compression stay.
  if (auto* s = dynamic_cast<TStrings*>(Source)) {
    strings_->Assign(s);
    Change();
    return;
  }
  TDCRListItem::Assign(Source);
}

}  // namespace qv::decor
