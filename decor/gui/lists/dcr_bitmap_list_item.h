// A bitmap list's item: one bitmap with its save pixel format, filled at run time from the
// list's source when it is empty.
#pragma once
#include <windows.h>

#include <memory>

#include "gui/graphics/graphics.h"
#include "gui/lists/dcr_list_item.h"

namespace qv::decor {

class TDCRBitmapListItem : public TDCRListItem {
  QV_CLASS(TDCRBitmapListItem)
 public:
  explicit TDCRBitmapListItem(TComponent* AOwner);
  ~TDCRBitmapListItem() override;
  TBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(TBitmap* v);
  TDCRSavePixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TDCRSavePixelFormat v);
  // The bitmap, filled once from the list's source when it is empty (run time only).
  TBitmap* Picture();
  bool IsEmptyItem() const override { return bitmap_->Empty(); }
  uint8_t StreamFlags() const override;
  void ClearItem() override;
  TDCRItemKind RecordKind() const override { return ikBitmap; }
  void ToRecord(TDCRItemRecord& Record) override;
  void FromRecord(const TDCRItemRecord& Record) override;
  void Assign(TPersistent* Source) override;

 private:
  void BitmapChanged(TObject*) { Change(); }
  std::unique_ptr<TBitmap> bitmap_;
  TDCRSavePixelFormat pixelFormat_ = spfDefault;
  bool sourceTried_ = false;
};

}  // namespace qv::decor
