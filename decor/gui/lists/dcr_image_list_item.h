// An image list's item: a strip of equally sized images with an optional mask strip, and how
// its images are added, copied, drawn and stored.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/graphics/graphics.h"
#include "gui/lists/dcr_list_item.h"

namespace qv::decor {

// How an image item draws an image: a draw style (2: plain), a background colour and a
// blend colour (clNone: none) and two flags. Only the start values are used; Assign copies
// them.
struct TDCRImageDrawSettings {
  int DrawStyle = 2;
  TColor BkColor = clNone;
  TColor BlendColor = clNone;
  uint8_t Flag1 = 0, Flag2 = 0;
  bool operator==(const TDCRImageDrawSettings&) const = default;
};

// One image of an image item's strip.
struct TDCRImageEntry {
  uint16_t X = 0;
  bool Masked = false;
  uint8_t Spare = 0;
};

class TDCRImageListItem : public TDCRListItem {
  QV_CLASS(TDCRImageListItem)
 public:
  explicit TDCRImageListItem(TComponent* AOwner);
  ~TDCRImageListItem() override;
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int v) { allocBy_ = v; }
  bool Masked() const { return masked_; }
  void SetMasked(bool v);
  int Width() const { return width_; }
  void SetWidth(int v);
  int Height() const { return height_; }
  void SetHeight(int v);
  TDCRSavePixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TDCRSavePixelFormat v) { pixelFormat_ = v; }

  int ImageCount() const { return static_cast<int>(entries_.size()); }
  const TDCRImageEntry& Entry(int i) const { return entries_.at(static_cast<size_t>(i)); }
  TBitmap* Strip() const { return strip_.get(); }
  TBitmap* MaskStrip() const { return mask_.get(); }
  void DeleteImages();
  // Appends the images of Bitmap (cut into Width-wide images), with an optional mask: as
  // many as Bitmap holds, or at most Count when Count is not negative.
  void AddImages(TBitmap* Bitmap, TBitmap* Mask = nullptr, int Count = -1);
  // Raises EInvalidGraphicOperation "Ungültige Bildgröße" for a source of other size and
  // "Zu viele Bilder" when the strip would pass 32768 pixels.
  void AppendImages(TDCRImageListItem* Source);
  // Copies one image (Width x Height) into Bitmap; False for an index out of range.
  bool CopyImage(int Index, TBitmap* Bitmap);
  void DrawImage(TCanvas* Canvas, int X, int Y, int Index);
  const TDCRImageDrawSettings& DrawSettings() const { return drawSettings_; }
  void SetDrawSettings(const TDCRImageDrawSettings& v) { drawSettings_ = v; }
  // Also the hidden "Bitmap" of older layouts: the images as one bitmap.
  void DefineProperties(TFiler& filer) override;

  uint8_t StreamFlags() const override;
  void ClearItem() override { DeleteImages(); }
  TDCRItemKind RecordKind() const override { return ikImage; }
  void ToRecord(TDCRItemRecord& Record) override;
  void FromRecord(const TDCRItemRecord& Record) override;
  void Assign(TPersistent* Source) override;

 private:
  void RebuildEntries(int count);
  void SetHeightQuiet(int v);
  TDCRImageDrawSettings drawSettings_;
  int allocBy_ = 4;
  bool masked_ = false;
  int width_ = 16, height_ = 16;
  TDCRSavePixelFormat pixelFormat_ = spfDefault;
  std::unique_ptr<TBitmap> strip_, mask_;
  std::vector<TDCRImageEntry> entries_;
};

}  // namespace qv::decor
