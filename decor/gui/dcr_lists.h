// The decorative set's lists: bitmap, image, wave and string lists whose items save
// themselves as item records (core/list_format.h), the multi-list interface through which
// fills and effects reach list images, and the global container that owns one list of each
// kind.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/list_format.h"
#include "gui/dcr_component.h"
#include "gui/dcr_objects.h"
#include "gui/dcr_wave.h"
#include "classes/collection.h"
#include "classes/layout_value.h"
#include "gui/graphics.h"
#include "gui/image_list.h"
#include "rtl/strings.h"

namespace qv::decor {

class TDCRListItem;

// What owns list items: a container or an image list.
class TDCRItemOwner {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TDCRListItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  int IndexOf(const TDCRListItem* item) const;
  // Appends Item, or a new item of the list's item class when none is given; the list
  // notifies. The result is the item.
  TDCRListItem* Add(TDCRListItem* Item = nullptr);
  void Clear();
  bool DefaultCompressed() const { return defaultCompressed_; }
  void SetDefaultCompressed(bool v) { defaultCompressed_ = v; }
  TDCRPathPrefix SourcePrefix() const { return sourcePrefix_; }
  void SetSourcePrefix(TDCRPathPrefix v) { sourcePrefix_ = v; }
  int SourceKind() const { return sourceKind_; }
  void SetSourceKind(int v) { sourceKind_ = v; }
  const std::string& SourceFileName() const { return sourceFileName_; }
  void SetSourceFileName(const std::string& v) { sourceFileName_ = v; }

  // Container streams (Part of every list's own stored form): the count, optionally the
  // offset table, the records. Loading replaces the items; a damaged stream raises
  // EReadError and leaves the list as it was.
  void LoadFromStream(TStream* Stream, bool WithOffsets);
  void SaveToStream(TStream* Stream, bool WithOffsets);
  // List files: the signature of the list's kind, then the container with offsets.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

  virtual int ListKind() const = 0;
  virtual TComponent* OwnerComponent() = 0;
  virtual TDCRListItem* NewItem() = 0;
  virtual void ItemsChanged(TObject* Sender) = 0;
  // Called by an item that is freed.
  void ItemDestroyed(TDCRListItem* item);

 protected:
  ~TDCRItemOwner();
  void FreeItems();
  void LoadRecords(const std::vector<TDCRItemRecord>& records);
  // Assign's share: the items freed, then Source's default compression and copies of its items.
  void AssignItems(const TDCRItemOwner& Source);
  std::vector<TDCRListItem*> items_;

 private:
  bool defaultCompressed_ = false;
  TDCRPathPrefix sourcePrefix_ = ppProgram;
  int sourceKind_ = 0;
  std::string sourceFileName_;
};

class TDCRListItem : public TDCRCustomComponent {
  QV_CLASS(TDCRListItem)
 public:
  explicit TDCRListItem(TComponent* AOwner);
  ~TDCRListItem() override;

  const std::string& Description() const { return description_; }
  void SetDescription(const std::string& v);
  uint16_t Ident() const { return ident_; }
  void SetIdent(uint16_t v);
  bool Compressed() const { return compressed_; }
  void SetCompressed(bool v);

  virtual bool IsEmptyItem() const { return false; }
  // One item record at the stream's position; the stream is left after it.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);
  virtual uint8_t StreamFlags() const;
  virtual void ClearItem() {}

  virtual TDCRItemKind RecordKind() const = 0;
  virtual void ToRecord(TDCRItemRecord& Record);
  virtual void FromRecord(const TDCRItemRecord& Record);

  void Change() override;
  TDCRItemOwner* List() const { return list_; }
  void SetList(TDCRItemOwner* v) { list_ = v; }
  // A stored item whose parent is a list of its kind joins that list.
  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  // The hidden layout property "Internal": the whole item record.
  void DefineProperties(TFiler& filer) override;

 protected:
  std::string description_;
  uint16_t ident_ = 0;
  bool compressed_ = false;
  TDCRItemOwner* list_ = nullptr;
};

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

class TDCRWaveListItem : public TDCRListItem {
  QV_CLASS(TDCRWaveListItem)
 public:
  explicit TDCRWaveListItem(TComponent* AOwner);
  ~TDCRWaveListItem() override;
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
  std::unique_ptr<TDCRWave> wave_;
};

class TDCRStringListItem : public TDCRListItem {
  QV_CLASS(TDCRStringListItem)
 public:
  explicit TDCRStringListItem(TComponent* AOwner);
  ~TDCRStringListItem() override;
  TStringList* Items() const { return strings_.get(); }
  void SetItems(TStrings* v) { strings_->Assign(v); }
  bool IsEmptyItem() const override;
  uint8_t StreamFlags() const override;
  void ClearItem() override;
  TDCRItemKind RecordKind() const override { return ikString; }
  void ToRecord(TDCRItemRecord& Record) override;
  void FromRecord(const TDCRItemRecord& Record) override;
  void Assign(TPersistent* Source) override;

 private:
  std::unique_ptr<TStringList> strings_;
};

// Wave and string lists.
class TDCRCustomContainer : public TDCRBaseController, public TDCRItemOwner {
  QV_CLASS(TDCRCustomContainer)
 public:
  explicit TDCRCustomContainer(TComponent* AOwner);
  ~TDCRCustomContainer() override;
  TComponent* OwnerComponent() override { return this; }
  void ItemsChanged(TObject* Sender) override;
  void Assign(TPersistent* Source) override;
};

class TDCRWaveList : public TDCRCustomContainer {
  QV_CLASS(TDCRWaveList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRWaveList(TComponent* AOwner);
  int ListKind() const override { return lkWaveList; }
  TDCRListItem* NewItem() override;
  TDCRWaveListItem* Wave(int i) const { return static_cast<TDCRWaveListItem*>(Items(i)); }
};

class TDCRStringList : public TDCRCustomContainer {
  QV_CLASS(TDCRStringList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRStringList(TComponent* AOwner);
  int ListKind() const override { return lkStringList; }
  TDCRListItem* NewItem() override;
  TDCRStringListItem* Strings(int i) const { return static_cast<TDCRStringListItem*>(Items(i)); }
};

// Bitmap and image lists and the connector: image lists of the class library whose images
// are reached through the multi-list interface ("list" is an item index, "index" an image
// within it). Controls and fills hold them as TCustomImageList and follow them through
// change links.
class TDCRCustomImageList : public qv::TCustomImageList, public TDCRItemOwner, public IDCRFamilyIdent {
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
  virtual int ImageCountOf(int List) = 0;
  virtual bool IsValidImage(int List, int Index) = 0;
  virtual void CopyImage(int List, int Index, TBitmap* Bitmap) = 0;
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

class TDCRBitmapList : public TDCRCustomImageList {
  QV_CLASS(TDCRBitmapList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRBitmapList(TComponent* AOwner);
  int ListKind() const override { return lkBitmapList; }
  TDCRListItem* NewItem() override;
  TDCRBitmapListItem* Bitmap(int i) const { return static_cast<TDCRBitmapListItem*>(Items(i)); }
  TCanvas* ListCanvas(int List) override;
  RECT ImageRect(int List, int Index) override;
  int ImageDimension(int List, int Which) override;
  int ImageCountOf(int List) override;
  bool IsValidImage(int List, int Index) override;
  void CopyImage(int List, int Index, TBitmap* Bitmap) override;
  bool IsMasked(int) override { return false; }
  HPALETTE ListPalette(int List) override;
  TColor TransparentColor(int List, int Index) override;
  TColor Pixel(POINT Pt, int List, int Index) override;
  void DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) override;
  void DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) override;
  RECT DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette, uint32_t Extra,
                     uint32_t Flags) override;
};

class TDCRImageList : public TDCRCustomImageList {
  QV_CLASS(TDCRImageList)
 public:
  // Registers the item class, so that stored items can be read.
  explicit TDCRImageList(TComponent* AOwner);
  int ListKind() const override { return lkImageList; }
  TDCRListItem* NewItem() override;
  TDCRImageListItem* Image(int i) const { return static_cast<TDCRImageListItem*>(Items(i)); }
  TCanvas* ListCanvas(int List) override;
  RECT ImageRect(int List, int Index) override;
  int ImageDimension(int List, int Which) override;
  int ImageCountOf(int List) override;
  bool IsValidImage(int List, int Index) override;
  void CopyImage(int List, int Index, TBitmap* Bitmap) override;
  bool IsMasked(int List) override;
  HPALETTE ListPalette(int List) override;
  TColor TransparentColor(int List, int Index) override;
  TColor Pixel(POINT Pt, int List, int Index) override;
  void DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) override;
  void DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) override;
  RECT DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette, uint32_t Extra,
                     uint32_t Flags) override;

 private:
  // Draws the image's part of the strip (with its mask part when masked) into Rect.
  RECT DrawPart(TCanvas* Canvas, const RECT& Rect, int List, int Index, TColor Color, HPALETTE Palette,
                uint32_t Extra, uint32_t Flags);
};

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
  bool IsValidImage(int List, int Index) override;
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

// The global resource container: one list of each kind.
class TDCRContainer : public TDCRBaseController {
  QV_CLASS(TDCRContainer)
 public:
  explicit TDCRContainer(TComponent* AOwner);
  ~TDCRContainer() override;
  TDCRBitmapList* BitmapList() const { return bitmapList_; }
  TDCRImageList* ImageList() const { return imageList_; }
  TDCRWaveList* WaveList() const { return waveList_; }
  TDCRStringList* StringList() const { return stringList_; }

 private:
  // While designing, a list of another container that changes is copied into the global
  // container's list of its kind; then the container changes.
  void ListChanged(TObject* Sender);
  TDCRBitmapList* bitmapList_;
  TDCRImageList* imageList_;
  TDCRWaveList* waveList_;
  TDCRStringList* stringList_;
};

// The global container; nil outside the set's start-up and shut-down.
extern TDCRContainer* DCRContainer;

// Module routines over any image list: the multi-list interface of the decorative lists,
// the image Index of any other list.
bool IsValidListImage(qv::TCustomImageList* List, int ListIndex, int Index);
void CopyListImage(qv::TCustomImageList* List, int ListIndex, int Index, TBitmap* Bitmap);
// The stored reference of a list: "DCRBML30" for the global bitmap list, "DCRIML30" for the
// global image list, empty (not stored) for any other list; and back.
std::string ImageListReference(TComponent* List);
// The reference of a stored "Internal" property (a string or identifier value).
TDCRCustomImageList* ImageListOfReference(const qv::TLayoutValue& Value);
TDCRCustomImageList* ImageListOfReference(const std::string& Reference);

// Reads the item at Index of a list file into Item. Without Offsets the file's header is
// read first and a file of another kind raises Exception "<name>: Datei <name> kann nicht
// geöffnet werden". False when Item is nil.
bool LoadListItemFromFile(const std::string& FileName, int Kind, const std::vector<uint32_t>* Offsets,
                          TDCRListItem* Item, int Index);

void RegisterListClasses();

}  // namespace qv::decor
