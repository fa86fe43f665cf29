// An image list whose images keep their alpha channel: each image is stored as the bytes
// of a PNG or ICO file (a stored layout holds them as binary data per item), the system
// list is built from them, and PNG images are drawn alpha-blended. The glyph and menu
// painters draw from it (and from ordinary image lists) through DrawListImageFrame.
#pragma once
#include <windows.h>

#include <memory>

#include "classes/collection.h"
#include "gui/graphics/graphics.h"
#include "gui/graphics/image_list.h"
#include "classes/streams.h"

namespace qv::skin {

enum TsImageFormat { ifPNG, ifICO };

// One stored image: the bytes of a PNG or ICO file.
class TsImgListItem : public TCollectionItem {
  QV_CLASS(TsImgListItem)
 public:
  explicit TsImgListItem(TCollection* Collection);
  ~TsImgListItem() override;

  TsImageFormat ImageFormat() const { return imageFormat_; }
  void SetImageFormat(TsImageFormat Value) { imageFormat_ = Value; }
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat Value) { pixelFormat_ = Value; }
  // The image file's bytes (owned).
  TMemoryStream* ImgData() const { return data_.get(); }

  void Assign(TPersistent* Source) override;
  // "ImgData": the file's bytes as binary data.
  void DefineProperties(TFiler& Filer) override;

 private:
  TsImageFormat imageFormat_ = ifPNG;
  TPixelFormat pixelFormat_ = pf32bit;
  std::unique_ptr<TMemoryStream> data_;
};

class TsAlphaImageList;

class TsImgListItems : public TCollection {
  QV_CLASS(TsImgListItems)
 public:
  explicit TsImgListItems(TsAlphaImageList* Owner);
  TsImgListItem* Items(int Index) const { return static_cast<TsImgListItem*>(TCollection::Items(Index)); }
  TsImgListItem* Add() { return static_cast<TsImgListItem*>(TCollection::Add()); }
};

class TsAlphaImageList : public TImageList {
  QV_CLASS(TsAlphaImageList)
 public:
  explicit TsAlphaImageList(TComponent* AOwner);
  ~TsAlphaImageList() override;
  void AfterConstruction() override;
  void Loaded() override;

  TsImgListItems* Items() const { return items_.get(); }
  void SetItems(TsImgListItems* Value) { items_->Assign(Value); }
  bool Generated() const { return generated_; }
  bool Updating() const { return updating_; }
  bool KeepItems() const { return keepItems_; }
  void SetKeepItems(bool Value) { keepItems_ = Value; }

  // Another alpha list: its settings, size, colours and images; null destroys the system
  // list (unless shared) and notifies.
  void Assign(TPersistent* Source) override;
  // Rebuilds the system list from Items. An item that cannot be read gets an empty
  // (transparent) image, so the indexes of the system list stay those of Items.
  void GenerateImages();

 protected:
  void AssignTo(TPersistent* Dest) override;
  void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) override;
  // Besides telling the links: rebuilds a system list that lacks images of Items, and
  // gives icons without any alpha an alpha channel (opaque except their masked and $FF00FF
  // pixels).
  void Change() override;

 private:
  friend class TsAlphaUpdating;
  void CopyImagesFrom(TsAlphaImageList* Source);
  void FixIconsWithoutAlpha();
  std::unique_ptr<TsImgListItems> items_;
  bool generated_ = false;
  bool updating_ = false;
  bool keepItems_ = false;
};

// Image Index of List as a 32-bit bitmap with alpha in Bmp (sized by the caller for PNG
// items, which are resampled to it when their size differs). False without system list or
// Bmp, for an index outside the list, and for a PNG item that cannot be read or is too
// small to resample.
bool GetListImage32(TCustomImageList* List, int Index, TBitmap* Bmp);
// Frame Frame of NumGlyphs side-by-side frames of image Index drawn into Bmp at (X, Y)
// (alpha lists blended with Blend per cent transparency and BlendColor; others drawn by
// the list). Size receives the frame's size.
void DrawListImageFrame(TCustomImageList* List, TBitmap* Bmp, int X, int Y, int Index, int Blend,
                        TColor BlendColor, int Frame, int NumGlyphs, bool Reflected, POINT& Size);
// The same on a device context, through a 32-bit bitmap of what lies under the frame.
void DrawListImageFrameDC(TCustomImageList* List, HDC DC, int X, int Y, int Index, int Blend,
                          TColor BlendColor, int Frame, int NumGlyphs, bool Reflected);
int GetScreenBitsPerPixel();

// Registers TsAlphaImageList for stored layouts.
void RegisterAlphaImageList();

}  // namespace qv::skin
