// The connector: image lists of the class library presented through the multi-list
// interface, one collection item a list.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "classes/collection.h"
#include "gui/graphics/image_list.h"
#include "gui/lists/dcr_custom_image_list.h"
#include "gui/lists/dcr_image_list_item.h"

namespace qv::decor {

class TDCRImageListConnector;

// One class-library image list presented by a connector.
class TDCRBorImageListItem : public qv::TCollectionItem {
  QV_CLASS(TDCRBorImageListItem)
 public:
  explicit TDCRBorImageListItem(qv::TCollection* Collection);
  ~TDCRBorImageListItem() override;
  qv::TCustomImageList* ImageList() const { return link_->Sender(); }
  void SetImageList(qv::TCustomImageList* Value);
  // The item was given Component as its list (also while that list is being freed).
  bool Shows(const TComponent* Component) const { return Component && Component == shown_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value);
  // Name, else the image list's component name, else the collection's default.
  std::string DisplayName() const override;
  void Assign(TPersistent* Source) override;

 private:
  void ListChanged(TObject*);
  TDCRImageListConnector* Connector() const;
  std::unique_ptr<qv::TChangeLink> link_;
  const TComponent* shown_ = nullptr;  // compared only, never used
  std::string name_;
};

class TDCRBorImageListItems : public qv::TCollection {
  QV_CLASS(TDCRBorImageListItems)
 public:
  explicit TDCRBorImageListItems(TDCRImageListConnector* Connector);
  TDCRBorImageListItem* Item(int Index) const { return static_cast<TDCRBorImageListItem*>(Items(Index)); }
  TDCRBorImageListItem* AddList(qv::TCustomImageList* List);
  // An item's change is the connector's change.
  void Update(qv::TCollectionItem* Item) override;

 private:
  TDCRImageListConnector* connector_;
};

// Presents image lists of the class library through the multi-list interface: each
// collection item is one list.
class TDCRImageListConnector : public TDCRCustomImageList {
  QV_CLASS(TDCRImageListConnector)
 public:
  explicit TDCRImageListConnector(TComponent* AOwner);
  ~TDCRImageListConnector() override;
  TDCRBorImageListItems* ImageLists() const { return lists_.get(); }
  void SetImageLists(TDCRBorImageListItems* v) { lists_->Assign(v); }
  // The class library's list of a list index; null out of range or when none is set.
  qv::TCustomImageList* BorList(int List) const;

  int ListKind() const override { return lkImageList; }
  TDCRListItem* NewItem() override;
  // A removed image list is cleared from every item that shows it.
  void Notification(TComponent* AComponent, qv::TOperation Operation) override;

  int ListCount() override { return lists_ ? lists_->Count() : 0; }
  // The one shared item, described as the collection item's display name.
  TDCRListItem* ListItem(int List) override;
  TCanvas* ListCanvas(int) override { return nullptr; }
  RECT ImageRect(int List, int Index) override;
  int ImageDimension(int List, int Which) override;
  int ImageCountOf(int List) override;
  void CopyImage(int List, int Index, TBitmap* Bitmap) override;
  bool IsMasked(int List) override;
  HPALETTE ListPalette(int) override { return nullptr; }
  TColor TransparentColor(int List, int Index) override;
  TColor Pixel(POINT, int, int) override { return 0xFFFFFF; }
  void DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) override;
  void DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) override;
  RECT DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette, uint32_t Extra,
                     uint32_t Flags) override;

 private:
  std::unique_ptr<TDCRBorImageListItems> lists_;
  std::unique_ptr<TDCRImageListItem> shared_;
};

}  // namespace qv::decor
