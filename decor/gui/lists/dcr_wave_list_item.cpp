/*
 * Carries one wave sound in an item record, as the bytes of the payload. Changes inside the wave
 * reach the item through its OnChange handler, and from there take the usual way through Change.
 */
#include "gui/lists/dcr_wave_list_item.h"

#include "classes/publish.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRWaveListItem, TDCRListItem)
  p.Obj("Wave", &TDCRWaveListItem::Wave);
  p.Str("Description", &TDCRWaveListItem::Description, &TDCRWaveListItem::SetDescription);
  p.Int("Ident", &TDCRWaveListItem::Ident, &TDCRWaveListItem::SetIdent);
QV_END_CLASS

TDCRWaveListItem::TDCRWaveListItem(TComponent* AOwner) : TDCRListItem(AOwner), wave_(new TDCRWave()) {
  wave_->OnChange = TNotifyEvent(this, &TDCRWaveListItem::WaveChanged);
}

TDCRWaveListItem::~TDCRWaveListItem() = default;

uint8_t TDCRWaveListItem::StreamFlags() const {
  return TDCRListItem::StreamFlags() | (wave_->Empty() ? 0 : ifHasData);
}

void TDCRWaveListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  if (Record.Flags & ifHasData) Record.Payload = wave_->Bytes();
}

void TDCRWaveListItem::FromRecord(const TDCRItemRecord& Record) {
  // The payload is loaded into a fresh wave first: if that raises, the item still has its old wave
  // and fields.
  auto wave = std::make_unique<TDCRWave>();
  if ((Record.Flags & ifHasData) && !Record.Payload.empty()) {
    TMemoryStream m;
    m.WriteBuffer(Record.Payload.data(), static_cast<int64_t>(Record.Payload.size()));
    // Writing left the position at the end, and loading reads from the current position.
    m.SetPosition(0);
    wave->LoadFromStream(&m);
  }
  TDCRListItem::FromRecord(Record);
  // The handler is set only after loading, so the load itself does not trigger Change.
  wave->OnChange = TNotifyEvent(this, &TDCRWaveListItem::WaveChanged);
  wave_ = std::move(wave);
}

void TDCRWaveListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRWaveListItem*>(Source)) {
    BeginUpdate();
    AssignItemFields(*s);
    // Should this fire WaveChanged, the open update keeps it from the container; EndUpdate reports
    // once.
    wave_->Assign(s->wave_.get());
    EndUpdate(true);
    return;
  }
  TDCRListItem::Assign(Source);
}

}  // namespace qv::decor
