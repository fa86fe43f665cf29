// The change-notifying persistent objects of the decorative components: the common base
// with its update lock, the gradient, the shape and surface fills, the alpha blend and the
// bitmap effects. Each setter compares, stores, then notifies; the owner hears of a change
// through OnChange unless an update is open.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/component.h"
#include "core/graph_math.h"
#include "gui/graphics/graphics.h"
#include "gui/graphics/image_list.h"

namespace qv::decor {

using qv::TBitmap;
using qv::TBrush;
using qv::TColor;
using qv::TNotifyEvent;
using qv::TObject;
using qv::TPersistent;

// The lock is a flag without a count, and change notifications from the descendants pass through
// the virtual Change, so an override sees them before the owner does.
class TDCRObject : public TPersistent {
  QV_CLASS(TDCRObject)
 public:
  explicit TDCRObject(int32_t AOwnerValue = 0) : ownerValue_(AOwnerValue) {}

  TNotifyEvent OnChange;
  bool Updating() const { return updating_; }
  // Updates do not nest: a second BeginUpdate changes nothing, and the first EndUpdate closes the
  // lock for both callers.
  void BeginUpdate() { updating_ = true; }
  // The flag is cleared before Change is called, because Change stays silent while an update is
  // open. With Notify false the changes made meanwhile are never reported, so the caller has to
  // refresh whatever depends on them.
  void EndUpdate(bool Notify) {
    updating_ = false;
    if (Notify) Change();
  }
  // Calls OnChange(Self) unless an update is open.
  virtual void Change();
  // Sub-objects are wired to this; descendants may override it.
  virtual void SubObjectChange(TObject* Sender) { Change(); }
  virtual std::string DisplayText() const { return ""; }

 private:
  int32_t ownerValue_ = 0;
  bool updating_ = false;
};

enum TDCRGradientStyle {
  gstHorizontal, gstVertical, gstSquare, gstElliptic, gstTopLeft, gstTopRight, gstBottomLeft,
  gstBottomRight, gstTopLeftDiagonal, gstTopRightDiagonal
};

// A colour run described either by its two end colours or by a list of stops. Colors and Palette
// hand out derived data for reading; the properties are what callers set.
class TDCRGradient : public TDCRObject {
  QV_CLASS(TDCRGradient)
 public:
  explicit TDCRGradient(int32_t AOwnerValue = 0);
  ~TDCRGradient() override;

  int ColorCount() const { return colorCount_; }
  void SetColorCount(int v);  // 2 .. 65535
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TColor EndColor() const { return endColor_; }
  void SetEndColor(TColor v);
  bool PaletteRealize() const { return paletteRealize_; }
  void SetPaletteRealize(bool v);
  TDCRGradientStyle Style() const { return style_; }
  void SetStyle(TDCRGradientStyle v);
  bool TwoColors() const { return twoColors_; }
  void SetTwoColors(bool v);

  const std::vector<uint32_t>& Colors() const { return colors_; }
  HPALETTE Palette() const { return palette_; }
  // Hands out the vector itself, so edits made through it raise no notification. Use SetStops when
  // the owner has to hear of the change.
  std::vector<TColor>& Stops() { return stops_; }
  // Replaces the stops inside one update and notifies (the stored "ColorList").
  void SetStops(const std::vector<TColor>& v);

  void Change() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(qv::TFiler& filer) override;
  std::string DisplayText() const override;

 private:
  void Recompute();
  int colorCount_ = 16;
  // TColor keeps blue in the high byte, so 0xFF0000 is pure blue; with endColor_ 0 a new gradient
  // runs from blue to black.
  TColor color_ = 0xFF0000;
  std::vector<uint32_t> colors_;
  TColor endColor_ = 0;
  bool paletteRealize_ = false;
  HPALETTE palette_ = nullptr;
  TDCRGradientStyle style_ = gstVertical;
  std::vector<TColor> stops_;
  bool twoColors_ = true;
};

enum TDCRFillStyle { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient };
enum TDCRTileMode { tmNone, tmCenter, tmStretch, tmTile };

// Owns its two bitmaps and its gradient for its whole life. The setters pass the new value to the
// owned object's Assign and do not store the caller's pointer.
class TDCRShapeFill : public TDCRObject {
  QV_CLASS(TDCRShapeFill)
 public:
  explicit TDCRShapeFill(int32_t AOwnerValue = 0);
  ~TDCRShapeFill() override;

  TBitmap* Bitmap() const { return bitmap_.get(); }
  // The bitmap_ object itself is not replaced, so a pointer obtained from Bitmap() remains usable
  // after the call. SetGradient works the same way.
  void SetBitmap(TBitmap* v) { bitmap_->Assign(v); }
  TDCRGradient* Gradient() const { return gradient_.get(); }
  void SetGradient(TDCRGradient* v) { gradient_->Assign(v); }
  TDCRFillStyle Style() const { return style_; }
  // Style selects which of the sources is used for filling; the objects behind the other styles
  // stay in place and can be edited meanwhile.
  void SetStyle(TDCRFillStyle v);
  TDCRTileMode TileMode() const { return tileMode_; }
  void SetTileMode(TDCRTileMode v);
  TBitmap* ListBitmap() const { return listBitmap_.get(); }
  void SetListBitmap(TBitmap* v) { listBitmap_->Assign(v); }  // no notification

  void Assign(TPersistent* Source) override;
  std::string DisplayText() const override;

 protected:
  TDCRFillStyle style_ = sfBrush;
  TDCRTileMode tileMode_ = tmTile;

 private:
  std::unique_ptr<TBitmap> bitmap_;
  std::unique_ptr<TDCRGradient> gradient_;
  std::unique_ptr<TBitmap> listBitmap_;
};

// Bits that are combined with |. The initial value in TDCRFillObject is foFillInner |
// foGrUseBitmap, that is 1 + 4 = 5, with foQuickDraw off.
enum : uint32_t { foFillInner = 1, foQuickDraw = 2, foGrUseBitmap = 4 };
using TDCRFillOptions = uint32_t;

// Extends the shape fill with a brush and with a placement made of an alignment and an X and Y
// offset.
class TDCRFillObject : public TDCRShapeFill {
  QV_CLASS(TDCRFillObject)
 public:
  explicit TDCRFillObject(int32_t AOwnerValue = 0);
  ~TDCRFillObject() override;

  TDCRAlignment Alignment() const { return alignment_; }
  void SetAlignment(TDCRAlignment v);
  int OffsetX() const { return offsetX_; }
  void SetOffsetX(int v);
  int OffsetY() const { return offsetY_; }
  void SetOffsetY(int v);
  TBrush* Brush() const { return brush_.get(); }
  // Goes to the owned brush's Assign; the caller's brush pointer is not kept.
  void SetBrush(TBrush* v) { brush_->Assign(v); }
  TDCRFillOptions Options() const { return options_; }
  void SetOptions(TDCRFillOptions v);

  void Assign(TPersistent* Source) override;

 private:
  bool PlacementMatters() const;
  TDCRAlignment alignment_ = agTopLeft;
  int offsetX_ = 0, offsetY_ = 0;
  std::unique_ptr<TBrush> brush_;
  TDCRFillOptions options_ = foFillInner | foGrUseBitmap;
};

class TDCRAlphaObject : public TDCRObject {
  QV_CLASS(TDCRAlphaObject)
 public:
  explicit TDCRAlphaObject(int32_t AOwnerValue = 0);
  ~TDCRAlphaObject() override;

  // The list of the blend picture, followed through a change link: a change of its images
  // reloads the picture, and a list that is freed is no longer referred to.
  qv::TCustomImageList* ImageList() const { return link_->Sender(); }
  void SetImageList(qv::TCustomImageList* v);
  // The layout property "Internal": a reference to one of the global container's lists.
  void DefineProperties(TFiler& filer) override;
  // The value is held as a float but passed as a double, so the initial 0.6f reads back as about
  // 0.60000002. An exact comparison with 0.6 would fail, which is why StrengthStored rounds to six
  // decimals, where both are 0.600000.
  double Strength() const { return strength_; }
  void SetStrength(double v);
  // Stored only when it differs from the default at six decimals.
  bool StrengthStored() const;
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int v);
  TDCRFillObject* FillObject() const { return fill_.get(); }
  void SetFillObject(TDCRFillObject* v) { fill_->Assign(v); }

  void Assign(TPersistent* Source) override;
  std::string DisplayText() const override;
  void ReloadPicture();

 private:
  // Has the signature of a notify event; the sender is ignored, since ReloadPicture takes what it
  // needs from this object's own fields.
  void ImageListChanged(TObject*) { ReloadPicture(); }
  std::unique_ptr<qv::TChangeLink> link_;
  float strength_ = 0.6f;
  int imageIndex_ = 0;
  int listIndex_ = 0;
  bool spare_ = false;
  std::unique_ptr<TDCRFillObject> fill_;
};

// Top of an ownership chain: it owns the alpha blend, which owns a fill object, which owns a
// gradient and bitmaps. It also keeps a buffer bitmap with a separate validity flag.
class TDCRBitmapEffectObject : public TDCRObject {
  QV_CLASS(TDCRBitmapEffectObject)
 public:
  // These are indexes for GetFlag and SetFlag, not bit masks, so they must not be combined:
  // efFlipHorizontal | efGrayScale would be 1 | 2 = 3, which is efInvert.
  enum Flag { efFlipVertical = 0, efFlipHorizontal = 1, efGrayScale = 2, efInvert = 3, efBuffered = 4 };
  explicit TDCRBitmapEffectObject(int32_t AOwnerValue = 0);
  ~TDCRBitmapEffectObject() override;

  TDCRAlphaObject* AlphaBlend() const { return alpha_.get(); }
  void SetAlphaBlend(TDCRAlphaObject* v) { alpha_->Assign(v); }
  bool GetFlag(int Index) const;
  // The named flag setters below all come through here, so a new flag needs an index in Flag, a
  // field and a case in both GetFlag and SetFlag.
  void SetFlag(int Index, bool v);
  bool FlipVertical() const { return flipVertical_; }
  void SetFlipVertical(bool v) { SetFlag(efFlipVertical, v); }
  bool FlipHorizontal() const { return flipHorizontal_; }
  void SetFlipHorizontal(bool v) { SetFlag(efFlipHorizontal, v); }
  bool GrayScale() const { return grayScale_; }
  void SetGrayScale(bool v) { SetFlag(efGrayScale, v); }
  bool Invert() const { return invert_; }
  void SetInvert(bool v) { SetFlag(efInvert, v); }
  bool Buffered() const { return buffered_; }
  void SetBuffered(bool v) { SetFlag(efBuffered, v); }
  int Brightness() const { return brightness_; }
  void SetBrightness(int v);  // -255 .. 255

  bool BufferValid() const { return bufferValid_; }
  // Stores the mark and nothing else: it neither touches the buffer bitmap nor notifies the owner.
  void SetBufferValid(bool v) { bufferValid_ = v; }
  TBitmap* Buffer() const { return buffer_.get(); }

  void SubObjectChange(TObject* Sender) override;
  void Change() override;
  void Assign(TPersistent* Source) override;
  std::string DisplayText() const override;

 private:
  std::unique_ptr<TDCRAlphaObject> alpha_;
  bool bufferValid_ = false;
  bool invert_ = false;
  bool buffered_ = false;
  bool grayScale_ = false;
  bool flipVertical_ = false;
  bool spareFlag_ = false;
  bool flipHorizontal_ = false;
  std::unique_ptr<TBitmap> buffer_;
  int brightness_ = 0;
};

}  // namespace qv::decor
