/*
 * Holds the fields that list items share and turns them into an item record and back. Streams and
 * the hidden layout property both go through the virtual ToRecord and FromRecord, so a derived
 * item adds its payload there and gets both forms. Setters report through Change, which passes the
 * news to the owning container unless an update is open.
 */
#include "gui/lists/dcr_list_item.h"

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gui/dcr_streams.h"
#include "gui/lists/dcr_custom_container.h"
#include "gui/lists/dcr_item_owner.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::decor {

const std::vector<std::string> kPixelFormatNames{"spfDefault", "spfMono", "spf4bit", "spf8bit", "spf16bit"};

QV_BEGIN_CLASS(TDCRListItem, TDCRCustomComponent)
QV_END_CLASS

TDCRListItem::TDCRListItem(TComponent* AOwner) : TDCRCustomComponent(AOwner) {
  // Lists hold thousands of items, none of which cares about the others.
  SetHearsSiblings(false);
}

TDCRListItem::~TDCRListItem() {
  // An item freed on its own takes itself out of its list, so the list keeps no dangling pointer.
  if (list_) list_->ItemDestroyed(this);
}

void TDCRListItem::SetDescription(const std::string& v) {
  if (v == description_) return;
  description_ = v;
  Change();
}

void TDCRListItem::SetIdent(uint16_t v) {
  if (v == ident_) return;
  ident_ = v;
  Change();
}

void TDCRListItem::SetCompressed(bool v) {
  if (v == compressed_) return;
  compressed_ = v;
  Change();
}

// Flags follow from the fields: a compressed item with no description and ident 7 gives
// ifCompressed and ifIdent. Derived items add their data flag.
uint8_t TDCRListItem::StreamFlags() const {
  uint8_t f = 0;
  if (compressed_) f |= ifCompressed;
  if (!description_.empty()) f |= ifDescription;
  if (ident_ != 0) f |= ifIdent;
  return f;
}

void TDCRListItem::ToRecord(TDCRItemRecord& Record) {
  // The reset drops what a reused record held. StreamFlags is virtual, so the flags already
  // include the derived item's data flag.
  Record = TDCRItemRecord();
  Record.Flags = StreamFlags();
  // Descriptions are cut to 255 bytes in the record; one of 300 bytes loses its last 45.
  Record.Description = description_.substr(0, 255);
  Record.Ident = ident_;
}

void TDCRListItem::FromRecord(const TDCRItemRecord& Record) {
  BeginUpdate();
  compressed_ = Record.Compressed();
  description_ = Record.Description;
  ident_ = static_cast<uint16_t>(Record.Ident);
  // Ends without a notification, so the caller decides whether to send one.
  EndUpdate(false);
}

void TDCRListItem::AssignItemFields(const TDCRListItem& Source) {
  compressed_ = Source.compressed_;
  description_ = Source.description_;
  ident_ = Source.ident_;
}

void TDCRListItem::LoadFromStream(TStream* Stream) {
  ParseStream(Stream, [&](ByteReader& r) {
    TDCRItemRecord record;
    ReadItemRecord(r, RecordKind(), record);
    FromRecord(record);
  });
  // FromRecord ended its update silently, so the change is reported here, once the whole record is
  // in.
  Change();
}

void TDCRListItem::SaveToStream(TStream* Stream) {
  TDCRItemRecord record;
  ToRecord(record);
  ByteWriter w;
  WriteItemRecord(w, RecordKind(), record);
  WriteBytes(Stream, w.Bytes());
}

void TDCRListItem::Change() {
  TDCRCustomComponent::Change();
  if (Updating()) return;
  // The news goes to the component owner, not to list_, and only if that owner is a
  // TDCRCustomContainer.
  if (auto* c = dynamic_cast<TDCRCustomContainer*>(Owner())) c->OnChange(this);
}

void TDCRListItem::SetParentComponent(TComponent* Value) {
  auto* owner = dynamic_cast<TDCRItemOwner*>(Value);
  if (!owner) return;
  TDCRListItem* probe = owner->NewItem();  // the list's item class
  // Class infos are compared by address, so an item of a class derived from the list's item class
  // does not join.
  const bool sameKind = &probe->ClassType() == &ClassType();
  Free(probe);
  if (sameKind) owner->Add(this);
}

TComponent* TDCRListItem::GetParentComponent() const { return list_ ? list_->OwnerComponent() : nullptr; }

void TDCRListItem::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Internal", [this](const TLayoutValue& v) {
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    ByteReader r(v.Binary);
    TDCRItemRecord record;
    ReadItemRecord(r, RecordKind(), record);
    FromRecord(record);
  });
}

}  // namespace qv::decor
