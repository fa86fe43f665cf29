// The decorative image lists' base: an image list of the class library whose items are
// reached through the multi-list interface.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/dcr_component.h"
#include "gui/graphics/graphics.h"
#include "gui/graphics/image_list.h"
#include "gui/dcr_list_images.h"
#include "gui/lists/dcr_item_owner.h"
#include "gui/lists/dcr_list_item.h"

namespace qv::decor {

// Bitmap and image lists and the connector: image lists of the class library whose images
// are reached through the multi-list interface ("list" is an item index, "index" an image
// within it). Controls and fills hold them as TCustomImageList and follow them through
// change links.
class TDCRCustomImageList : public qv::TCustomImageList, public TDCRItemOwner, public IDCRFamilyIdent,
                            public IDCRListImages {
  QV_CLASS(TDCRCustomImageList)
 public:
  explicit TDCRCustomImageList(TComponent* AOwner);
  ~TDCRCustomImageList() override;
  int FamilyIdent() const override { return 15; }
  const TDCRAboutVar& About() const { return about_; }
  void SetAbout(const TDCRAboutVar& v) { about_ = v; }
  TDCRSavePixelFormat DefaultPixelFormat() const { return defaultPixelFormat_; }
  void SetDefaultPixelFormat(TDCRSavePixelFormat v) { defaultPixelFormat_ = v; }

  // The items, not the images of the system list.
  using TDCRItemOwner::Clear;
  using TDCRItemOwner::Count;

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate(bool Notify = true);
  bool Updating() const { return updateCount_ != 0; }
  // Nothing while updating or being destroyed; otherwise the image list's change (its
  // change links, then OnChange).
  void Change() override;

  TComponent* OwnerComponent() override { return this; }
  void ItemsChanged(TObject* Sender) override { Change(); }
  void Assign(TPersistent* Source) override;
  // The design position, stored as "Left" and "Top".
  void DefineProperties(TFiler& filer) override;
  int DesignLeft() const { return designLeft_; }
  int DesignTop() const { return designTop_; }

  // The multi-list interface.
  virtual int ListCount() { return Count(); }
  virtual bool IsEmptyList() { return ListCount() == 0; }
  virtual TDCRListItem* ListItem(int List) { return InRange(List) ? Items(List) : nullptr; }
  virtual TCanvas* ListCanvas(int List) = 0;
  virtual RECT ImageRect(int List, int Index) = 0;
  virtual int ImageDimension(int List, int Which) = 0;  // 0 width, 1 height
  // The images of a list: -1 for a list index out of range in the image list and the
  // connector, 0 in the bitmap list (none of the components asks it: they ask IsValidImage).
  virtual int ImageCountOf(int List) = 0;
  // An index from 0 to below the list's image count (the bitmap list: any index names the
  // item's one picture).
  bool IsValidImage(int List, int Index) override { return ImageIndexInCount(Index, ImageCountOf(List)); }
  void CopyImage(int List, int Index, TBitmap* Bitmap) override = 0;
  virtual bool IsMasked(int List) = 0;
  virtual HPALETTE ListPalette(int List) = 0;
  virtual TColor TransparentColor(int List, int Index) = 0;
  virtual TColor Pixel(POINT Pt, int List, int Index) = 0;
  virtual void DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) = 0;
  // Draws the image into Rect under the draw flags of DrawBitmapFlags; Drawn gets the
  // placed rectangle.
  virtual void DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) = 0;
  virtual RECT DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette,
                             uint32_t Extra, uint32_t Flags) = 0;

 protected:
  bool InRange(int List) { return List >= 0 && List < ListCount(); }

 private:
  TDCRAboutVar about_;
  int updateCount_ = 0;
  TDCRSavePixelFormat defaultPixelFormat_ = spfDefault;
  int designLeft_ = 0, designTop_ = 0;
};

}  // namespace qv::decor
