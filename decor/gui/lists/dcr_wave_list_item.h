// A wave list's item: one wave.
#pragma once
#include <memory>

#include "gui/dcr_wave.h"
#include "gui/lists/dcr_list_item.h"

namespace qv::decor {

// A list item that owns one wave, listens to its changes and overrides the record methods of its
// base to carry the sound along.
class TDCRWaveListItem : public TDCRListItem {
  QV_CLASS(TDCRWaveListItem)
 public:
  explicit TDCRWaveListItem(TComponent* AOwner);
  ~TDCRWaveListItem() override;
  // The pointer holds only until the next FromRecord, which puts a new wave in place and frees
  // this one.
  TDCRWave* Wave() const { return wave_.get(); }
  void SetWave(TDCRWave* v) { wave_->Assign(v); }
  bool IsEmptyItem() const override { return wave_->Empty(); }
  uint8_t StreamFlags() const override;
  void ClearItem() override { wave_->Clear(); }
  TDCRItemKind RecordKind() const override { return ikWave; }
  void ToRecord(TDCRItemRecord& Record) override;
  void FromRecord(const TDCRItemRecord& Record) override;
  void Assign(TPersistent* Source) override;

 private:
  void WaveChanged(TObject*) { Change(); }
  // Not null after construction; each replacement needs its OnChange set again.
  std::unique_ptr<TDCRWave> wave_;
};

}  // namespace qv::decor
