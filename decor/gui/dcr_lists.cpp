/*
 * Implements the lists of bitmaps, image strips, waves and strings, together with the items they
 * hold. A list owns its items and each item points back to its list; for storage an item is turned
 * into a flat record, and the stream and file routines work on those records. Loading a list
 * builds all the new items before the old ones go. Updates are bracketed by BeginUpdate and
 * EndUpdate, which hold back change notifications. The connector shows outside image lists through
 * the same interface, and the global container is what stored references resolve to.
 */
#include "gui/dcr_lists.h"

#include <algorithm>
#include <cstring>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "core/dcr_text.h"
#include "gui/dcr_graph.h"
#include "gui/dcr_ini_ctrl.h"
#include "gui/dcr_streams.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"

namespace qv::decor {

// May be null; the routines below that use it test for that first.
TDCRContainer* DCRContainer = nullptr;

namespace {
const std::vector<std::string> kPixelFormatNames{"spfDefault", "spfMono", "spf4bit", "spf8bit", "spf16bit"};

// Writes bytes into a stream at its position.
void PutBytes(TStream* s, const std::vector<uint8_t>& b) {
  // An empty vector may give a null data pointer, so it is not passed on.
  if (!b.empty()) s->WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}
}  // namespace

// ---- TDCRItemOwner ----

TDCRItemOwner::~TDCRItemOwner() = default;

// Linear search by address; gives -1 for an item that this list does not hold.
int TDCRItemOwner::IndexOf(const TDCRListItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Takes ownership of Item, or makes a new one for null. An item already in this list is not
// inserted twice, but the change is still announced.
TDCRListItem* TDCRItemOwner::Add(TDCRListItem* Item) {
  if (!Item) Item = NewItem();
  // An item's list is the list that holds it.
  if (Item->List() != this) {
    // The item leaves its old list before it enters this one; held by both, it would be freed
    // twice.
    if (Item->List() && Item->List() != this) Item->List()->ItemDestroyed(Item);
    items_.push_back(Item);
    Item->SetList(this);
  }
  ItemsChanged(OwnerComponent());
  return Item;
}

// Frees the items from last to first without announcing anything; the callers do that where it is
// wanted. The vector is emptied first and each item loses its list pointer before it is freed, so
// the item destructors do not call back into ItemDestroyed.
void TDCRItemOwner::FreeItems() {
  std::vector<TDCRListItem*> items;
  items.swap(items_);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    (*it)->SetList(nullptr);
    Free(*it);
  }
}

void TDCRItemOwner::Clear() {
  FreeItems();
  ItemsChanged(OwnerComponent());
}

// Source must not be this list, because Clear would empty it before the copying; both Assign
// methods that call this test for it. The items that are copied in are not announced here: the
// callers send one change when they close their update.
void TDCRItemOwner::AssignItems(const TDCRItemOwner& Source) {
  Clear();
  SetDefaultCompressed(Source.DefaultCompressed());
  for (int i = 0; i < Source.Count(); ++i) {
    TDCRListItem* item = NewItem();
    // The item joins the list before it is filled, so it already has an owner that frees it if
    // Assign throws.
    items_.push_back(item);
    item->SetList(this);
    item->Assign(Source.Items(i));
  }
}

// Only forgets the pointer, it does not free the item. Used when an item is destroyed on its own
// and when Add moves it to another list; an item that is not here changes nothing.
void TDCRItemOwner::ItemDestroyed(TDCRListItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TDCRItemOwner::LoadRecords(const std::vector<TDCRItemRecord>& records) {
  // Every record is turned into an item before the old items go: a record that does not
  // make an item (a damaged picture) leaves the list as it was.
  std::vector<TDCRListItem*> made;
  try {
    for (const TDCRItemRecord& r : records) {
      TDCRListItem* item = NewItem();
      made.push_back(item);
      item->FromRecord(r);
    }
  } catch (...) {
    // These items have no list yet, so freeing them does not touch items_.
    for (TDCRListItem* i : made) Free(i);
    throw;
  }
  FreeItems();
  for (TDCRListItem* i : made) {
    items_.push_back(i);
    i->SetList(this);
  }
  ItemsChanged(OwnerComponent());
}

// All records are parsed before LoadRecords is called, so an exception while reading the stream
// leaves the old items in place.
void TDCRItemOwner::LoadFromStream(TStream* Stream, bool WithOffsets) {
  std::vector<TDCRItemRecord> records;
  ParseStream(Stream, [&](ByteReader& r) { ReadContainer(r, ItemKindOfList(ListKind()), WithOffsets, records); });
  LoadRecords(records);
}

void TDCRItemOwner::SaveToStream(TStream* Stream, bool WithOffsets) {
  std::vector<TDCRItemRecord> records(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->ToRecord(records[i]);
  // Offsets are positions in the stream: write after what the stream already holds.
  ByteWriter w;
  const int64_t base = Stream->Position();
  WriteContainer(w, ItemKindOfList(ListKind()), records, WithOffsets);
  std::vector<uint8_t> bytes = w.Bytes();
  // The offsets in the buffer count from its own start. Their table begins at byte 4 with four
  // bytes for each record, so the entry of record 2 is at byte 12; when the stream already holds
  // 100 bytes, a stored 40 becomes 140.
  if (WithOffsets && base != 0) {
    ByteWriter fix;
    fix.Write(bytes.data(), bytes.size());
    for (size_t i = 0; i < records.size(); ++i) {
      ByteReader rd(bytes);
      rd.Seek(4 + 4 * i);
      fix.PatchI32(4 + 4 * i, static_cast<int32_t>(rd.I32() + base));
    }
    bytes = fix.Bytes();
  }
  PutBytes(Stream, bytes);
}

namespace {

// A list file of another kind (or with a signature that no list knows) is refused with the
// open-error text, followed by the file name.
void RaiseWrongListFile(const std::string& FileName) {
  throw Exception(Format("%s: %s", {SFOpenError, FileName}));
}

// Compares signatures rather than kind numbers, so kinds that share a signature accept each
// other's files. An unknown kind is ruled out before its signature is looked up.
bool IsListFileOfKind(int FoundKind, int Kind) {
  return FoundKind != lkUnknown && std::string(ListSignature(FoundKind)) == ListSignature(Kind);
}

}  // namespace

void TDCRItemOwner::LoadFromFile(const std::string& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  int32_t count = 0;
  if (!IsListFileOfKind(ListFileKind(&f, count, nullptr), ListKind())) RaiseWrongListFile(FileName);
  // The kind check has read from the header, and ReadListFile parses the file from its beginning.
  f.SetPosition(0);
  std::vector<TDCRItemRecord> records;
  ParseStream(&f, [&](ByteReader& r) { ReadListFile(r, ListKind(), records); });
  LoadRecords(records);
}

void TDCRItemOwner::SaveToFile(const std::string& FileName) {
  std::vector<TDCRItemRecord> records(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->ToRecord(records[i]);
  ByteWriter w;
  WriteListFile(w, ListKind(), records);
  // Created only after every record is built and laid out in memory: an item that cannot be
  // converted throws while an existing file of this name is still intact.
  TFileStream f(FileName, fmCreate);
  PutBytes(&f, w.Bytes());
}

// ---- TDCRListItem ----

QV_BEGIN_CLASS(TDCRListItem, TDCRCustomComponent)
QV_END_CLASS

TDCRListItem::TDCRListItem(TComponent* AOwner) : TDCRCustomComponent(AOwner) {
  // Lists hold thousands of items, none of which cares about the others.
  SetHearsSiblings(false);
}

// An item freed on its own takes itself out of its list, which would otherwise keep a dangling
// pointer. When the list frees it, list_ is already null.
TDCRListItem::~TDCRListItem() {
  if (list_) list_->ItemDestroyed(this);
}

// Like the setters below, does nothing for an equal value, so repeated assignments send no change.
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

// Sets a bit for each optional part that has content; the item classes below add their own bits.
// An ident of 0 counts as no ident.
uint8_t TDCRListItem::StreamFlags() const {
  uint8_t f = 0;
  if (compressed_) f |= ifCompressed;
  if (!description_.empty()) f |= ifDescription;
  if (ident_ != 0) f |= ifIdent;
  return f;
}

void TDCRListItem::ToRecord(TDCRItemRecord& Record) {
  Record = TDCRItemRecord();
  Record.Flags = StreamFlags();
  // The record takes at most 255 bytes; a longer description keeps its full length in memory but
  // loses the tail when it is stored and loaded again.
  Record.Description = description_.substr(0, 255);
  Record.Ident = ident_;
}

// Writes the fields directly and closes the update without a notification. Whoever loads is the
// one to announce it: LoadFromStream for a single item, LoadRecords for a whole list.
void TDCRListItem::FromRecord(const TDCRItemRecord& Record) {
  BeginUpdate();
  compressed_ = Record.Compressed();
  description_ = Record.Description;
  ident_ = static_cast<uint16_t>(Record.Ident);
  EndUpdate(false);
}

void TDCRListItem::LoadFromStream(TStream* Stream) {
  ParseStream(Stream, [&](ByteReader& r) {
    TDCRItemRecord record;
    ReadItemRecord(r, RecordKind(), record);
    FromRecord(record);
  });
  Change();
}

void TDCRListItem::SaveToStream(TStream* Stream) {
  TDCRItemRecord record;
  ToRecord(record);
  ByteWriter w;
  WriteItemRecord(w, RecordKind(), record);
  PutBytes(Stream, w.Bytes());
}

void TDCRListItem::Change() {
  TDCRCustomComponent::Change();
  if (Updating()) return;
  // A container's OnChange receives the item, not the container, as its sender;
  // TDCRContainer::ListChanged maps it back to the list.
  if (auto* c = dynamic_cast<TDCRCustomContainer*>(Owner())) c->OnChange(this);
}

void TDCRListItem::SetParentComponent(TComponent* Value) {
  auto* owner = dynamic_cast<TDCRItemOwner*>(Value);
  if (!owner) return;
  // The probe is never entered in the list, so making and freeing it leaves the items alone. Its
  // class must be exactly this item's class, a descendant does not match; an item of another class
  // is left without a list and no error is raised.
  TDCRListItem* probe = owner->NewItem();  // the list's item class
  const bool sameKind = &probe->ClassType() == &ClassType();
  Free(probe);
  if (sameKind) owner->Add(this);
}

TComponent* TDCRListItem::GetParentComponent() const { return list_ ? list_->OwnerComponent() : nullptr; }

// "Internal" holds one item in the same record layout that the streams use, so each item class
// reads it through its own RecordKind and FromRecord. A value that is not binary raises
// EReadError.
void TDCRListItem::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Internal", [this](const TLayoutValue& v) {
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    ByteReader r(v.Binary);
    TDCRItemRecord record;
    ReadItemRecord(r, RecordKind(), record);
    FromRecord(record);
  });
}

// ---- TDCRBitmapListItem ----

QV_BEGIN_CLASS(TDCRBitmapListItem, TDCRListItem)
  p.Bool("Compressed", &TDCRBitmapListItem::Compressed, &TDCRBitmapListItem::SetCompressed);
  p.Int("Ident", &TDCRBitmapListItem::Ident, &TDCRBitmapListItem::SetIdent);
  p.Str("Description", &TDCRBitmapListItem::Description, &TDCRBitmapListItem::SetDescription);
  p.Enum("PixelFormat", kPixelFormatNames, &TDCRBitmapListItem::PixelFormat, &TDCRBitmapListItem::SetPixelFormat);
  p.Obj("Bitmap", &TDCRBitmapListItem::Bitmap);
QV_END_CLASS

TDCRBitmapListItem::TDCRBitmapListItem(TComponent* AOwner) : TDCRListItem(AOwner), bitmap_(new TBitmap()) {
  bitmap_->SetSize(0, 0);
  // The handler belongs to this one bitmap object: code that replaces bitmap_ has to attach it
  // again, as ClearItem and FromRecord do, or later edits of the picture go unnoticed.
  bitmap_->OnChange = TNotifyEvent(this, &TDCRBitmapListItem::BitmapChanged);
}

TDCRBitmapListItem::~TDCRBitmapListItem() = default;

void TDCRBitmapListItem::SetBitmap(TBitmap* v) {
  // The bitmap's own change notification is the item's one.
  bitmap_->Assign(v);
}

void TDCRBitmapListItem::SetPixelFormat(TDCRSavePixelFormat v) {
  if (v == pixelFormat_) return;
  pixelFormat_ = v;
  Change();
}

// Looks at bitmap_ and not at Picture(), so asking for the flags does not fetch a picture from the
// list's source.
uint8_t TDCRBitmapListItem::StreamFlags() const {
  uint8_t f = TDCRListItem::StreamFlags() | PixelFormatFlags(pixelFormat_);
  if (!bitmap_->Empty()) f |= ifHasData;
  return f;
}

// Replaces the bitmap object, so a pointer taken from the item earlier is no longer valid. The
// handler is attached after SetSize, which keeps the clearing silent.
void TDCRBitmapListItem::ClearItem() {
  bitmap_.reset(new TBitmap());
  bitmap_->SetSize(0, 0);
  bitmap_->OnChange = TNotifyEvent(this, &TDCRBitmapListItem::BitmapChanged);
}

void TDCRBitmapListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  if (Record.Flags & ifHasData) Record.Payload = BitmapPayloadBytes(bitmap_.get(), PixelFormatDIBKind(pixelFormat_));
}

// The picture is decoded into a separate bitmap first. If the payload is damaged, the exception
// comes before any field of the item has changed.
void TDCRBitmapListItem::FromRecord(const TDCRItemRecord& Record) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(0, 0);
  if (Record.Flags & ifHasData) BitmapFromPayloadBytes(Record.Payload, bmp.get());
  TDCRListItem::FromRecord(Record);
  pixelFormat_ = PixelFormatOfFlags(Record.Flags);
  bitmap_ = std::move(bmp);
  bitmap_->OnChange = TNotifyEvent(this, &TDCRBitmapListItem::BitmapChanged);
}

// Returns the item's bitmap, fetching it on first use from the source its list names when the item
// itself has none. Fetching can throw; the result belongs to the item.
TBitmap* TDCRBitmapListItem::Picture() {
  if (!bitmap_->Empty() || sourceTried_ || Loading()) return bitmap_.get();
  // The list that holds the item names the source (a bitmap list is an image list, not a
  // container, and keeps the same source settings).
  TDCRItemOwner* c = list_;
  TComponent* owner = c ? c->OwnerComponent() : nullptr;
  // Only at run time: a design session shows what the list itself holds.
  if (!owner || ((owner->ComponentState() | ComponentState()) & csDesigning)) return bitmap_.get();
  // Set before the attempt, so a source that fails is tried once: that call throws, and later
  // calls return the empty bitmap instead of going to the disk at every drawing.
  sourceTried_ = true;
  // Fetching the picture is not an edit, so the update is closed without a notification on both
  // ways out.
  BeginUpdate();
  try {
    const std::string file = c->SourceFileName();
    switch (c->SourceKind()) {
      case 1:
        // ident_ serves as the position of the item in the list file. The record that is read
        // replaces the whole item, its description and ident included.
        LoadListItemFromFile(PathOfPrefix(c->SourcePrefix(), true) + file, lkBitmapList, nullptr, this, ident_);
        break;
      case 2:
        bitmap_->SetHandle(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ident_)));
        break;
      case 3:
        // A resource library: only checked for presence.
        if (HMODULE m = LoadLibraryExA((PathOfPrefix(c->SourcePrefix(), true) + file).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE))
          FreeLibrary(m);
        break;
      case 4: {
        const std::string dir =
            c->SourcePrefix() == ppFixed ? AddTrailingBackslash(ExtractFileDir(file)) : PathOfPrefix(c->SourcePrefix(), true);
        // The file name is the first three characters of the source name, the ident and ".bmp":
        // source "icons.bmp" with ident 12 gives "ico12.bmp".
        bitmap_->LoadFromFile(dir + ExtractFileName(file).substr(0, 3) + std::to_string(ident_) + ".bmp");
        break;
      }
      default:
        break;
    }
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  EndUpdate(false);
  // Asked for again at the end because case 1 replaces the bitmap object through FromRecord.
  return bitmap_.get();
}

void TDCRBitmapListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRBitmapListItem*>(Source)) {
    BeginUpdate();
    compressed_ = s->compressed_;
    description_ = s->description_;
    ident_ = s->ident_;
    // Uses Picture(), so a source item whose picture has not been fetched yet fetches it before it
    // is copied.
    bitmap_->Assign(s->Picture());
    pixelFormat_ = s->pixelFormat_;
    EndUpdate(true);
    return;
  }
  TDCRListItem::Assign(Source);
}

// ---- TDCRImageListItem ----

QV_BEGIN_CLASS(TDCRImageListItem, TDCRListItem)
  p.Int("AllocBy", &TDCRImageListItem::AllocBy, &TDCRImageListItem::SetAllocBy, 4);
  p.Str("Description", &TDCRImageListItem::Description, &TDCRImageListItem::SetDescription);
  p.Bool("Masked", &TDCRImageListItem::Masked, &TDCRImageListItem::SetMasked);
  p.Int("Height", &TDCRImageListItem::Height, &TDCRImageListItem::SetHeight, 16);
  p.Int("Width", &TDCRImageListItem::Width, &TDCRImageListItem::SetWidth, 16);
QV_END_CLASS

TDCRImageListItem::TDCRImageListItem(TComponent* AOwner)
    : TDCRListItem(AOwner), strip_(new TBitmap()), mask_(new TBitmap()) {
  // The images lie side by side in one strip, all of the same size: with a width of 16, image 3
  // starts at x = 48. The mask strip follows the same layout with one bit for each pixel.
  strip_->SetSize(0, height_);
  mask_->SetPixelFormat(pf1bit);
  mask_->SetSize(0, height_);
}

TDCRImageListItem::~TDCRImageListItem() = default;

// Lays the entries out afresh: width 16 and count 3 give the starts 0, 16 and 32. Values that
// single entries held before are lost, and each takes the item's masked_. A start is stored in 16
// bits, so a strip must not grow so wide that a start passes 65535.
void TDCRImageListItem::RebuildEntries(int count) {
  entries_.assign(static_cast<size_t>(count), TDCRImageEntry{});
  for (int i = 0; i < count; ++i) {
    entries_[static_cast<size_t>(i)].X = static_cast<uint16_t>(i * width_);
    entries_[static_cast<size_t>(i)].Masked = masked_;
  }
}

// Replaces both bitmaps with empty ones of the current height, without a notification. Pointers to
// the old strip or mask are invalid afterwards.
void TDCRImageListItem::DeleteImages() {
  BeginUpdate();
  strip_.reset(new TBitmap());
  strip_->SetSize(0, height_);
  mask_.reset(new TBitmap());
  if (masked_) mask_->SetPixelFormat(pf1bit);
  mask_->SetSize(0, height_);
  entries_.clear();
  EndUpdate(false);
}

// Images cut for another size cannot be kept, so a new width or height drops them all. Zero and
// negative sizes are ignored here, not reported.
void TDCRImageListItem::SetWidth(int v) {
  if (v <= 0 || v == width_) return;
  width_ = v;
  DeleteImages();
  Change();
}

void TDCRImageListItem::SetHeight(int v) {
  if (v <= 0 || v == height_) return;
  height_ = v;
  DeleteImages();
  Change();
}

void TDCRImageListItem::SetMasked(bool v) {
  if (v == masked_) return;
  masked_ = v;
  mask_.reset(new TBitmap());
  if (v) {
    mask_->SetPixelFormat(pf1bit);
    // A new mask has to match the strip pixel for pixel, as both are read at the same x. The old
    // mask is not kept when masking is switched off, so switching it on again does not bring it
    // back.
    mask_->SetSize(strip_->Width(), strip_->Height());
  } else {
    mask_->SetSize(0, height_);
  }
  RebuildEntries(ImageCount());
  Change();
}

// Appends images from the left of Bitmap. A null or empty bitmap adds nothing; one of another
// height throws. Size and limit are checked before the strip is touched.
void TDCRImageListItem::AddImages(TBitmap* Bitmap, TBitmap* Mask, int Count) {
  if (!Bitmap || Bitmap->Empty()) return;
  if (Bitmap->Height() != height_) throw EInvalidGraphicOperation(SInvalidImageSize);
  // A negative Count takes every whole image: a bitmap 50 pixels wide at width 16 gives 3 images,
  // and the last 2 columns are left out. A Count above what the bitmap holds is cut down to it.
  const int add = Count < 0 ? Bitmap->Width() / width_ : std::min(Count, Bitmap->Width() / width_);
  if (add <= 0) return;
  // Counted from the images and not from the strip's own width, so columns beyond the last image
  // are dropped here.
  const int oldWidth = ImageCount() * width_;
  if (oldWidth + add * width_ > kMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
  // The wider strip is put together apart, since resizing strip_ itself could not be relied on
  // while it is also the source of the copy.
  TBitmap wider;
  wider.SetSize(oldWidth + add * width_, height_);
  if (oldWidth) BitBlt(wider.Canvas()->Handle(), 0, 0, oldWidth, height_, strip_->Canvas()->Handle(), 0, 0, SRCCOPY);
  BitBlt(wider.Canvas()->Handle(), oldWidth, 0, add * width_, height_, Bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  strip_->Assign(&wider);
  if (masked_) {
    TBitmap m;
    m.SetPixelFormat(pf1bit);
    m.SetSize(oldWidth + add * width_, height_);
    if (oldWidth) BitBlt(m.Canvas()->Handle(), 0, 0, oldWidth, height_, mask_->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (Mask && !Mask->Empty())
      BitBlt(m.Canvas()->Handle(), oldWidth, 0, add * width_, height_, Mask->Canvas()->Handle(), 0, 0, SRCCOPY);
    mask_->Assign(&m);
  }
  for (int i = 0; i < add; ++i)
    entries_.push_back(TDCRImageEntry{static_cast<uint16_t>(oldWidth + i * width_), masked_, 0});
  Change();
}

// Adds all images of another item with the same image size; a different size throws, while null or
// an item without images does nothing.
void TDCRImageListItem::AppendImages(TDCRImageListItem* Source) {
  if (!Source) return;
  if (Source->width_ != width_ || Source->height_ != height_) throw EInvalidGraphicOperation(SInvalidImageSize);
  if (Source->ImageCount() == 0) return;
  if ((ImageCount() + Source->ImageCount()) * width_ > kMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
  // Holds back the change that AddImages sends, so listeners hear once, after the entries below
  // have been corrected too.
  BeginUpdate();
  const size_t first = entries_.size();
  try {
    // The source's images, not whatever else its strip bitmap may hold beyond them.
    AddImages(Source->strip_.get(), Source->masked_ ? Source->mask_.get() : nullptr, Source->ImageCount());
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  // AddImages gave the new entries this item's masked_; the source's own values are put in their
  // place. The first copied entry is at the old entry count, kept in first.
  for (size_t i = 0; i < Source->entries_.size() && first + i < entries_.size(); ++i) {
    entries_[first + i].Masked = Source->entries_[i].Masked;
    entries_[first + i].Spare = Source->entries_[i].Spare;
  }
  EndUpdate(true);
}

// Returns false and leaves Bitmap as it was for a null bitmap or an index out of range; otherwise
// Bitmap is resized to one image.
bool TDCRImageListItem::CopyImage(int Index, TBitmap* Bitmap) {
  if (!Bitmap || Index < 0 || Index >= ImageCount()) return false;
  Bitmap->SetSize(width_, height_);
  BitBlt(Bitmap->Canvas()->Handle(), 0, 0, width_, height_, strip_->Canvas()->Handle(), Entry(Index).X, 0, SRCCOPY);
  return true;
}

void TDCRImageListItem::DrawImage(TCanvas* Canvas, int X, int Y, int Index) {
  if (!Canvas || Index < 0 || Index >= ImageCount()) return;
  const int sx = Entry(Index).X;
  HDC dc = Canvas->Handle();
  if (masked_ && !mask_->Empty()) {
    // A monochrome source takes the destination's text colour for its 0 bits and its
    // background colour for its 1 bits: black and white, whatever the canvas drew before.
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    // The mask goes first, then the image. Where the mask is 1, AND with white keeps the
    // destination, and OR with a black image pixel leaves it so. Where it is 0, AND gives black
    // and OR puts in the image's pixel. This needs the transparent parts of the strip to be black.
    BitBlt(dc, X, Y, width_, height_, mask_->Canvas()->Handle(), sx, 0, SRCAND);
    BitBlt(dc, X, Y, width_, height_, strip_->Canvas()->Handle(), sx, 0, SRCPAINT);
    // The device context belongs to the caller's canvas, so its colours are put back.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
  } else {
    BitBlt(dc, X, Y, width_, height_, strip_->Canvas()->Handle(), sx, 0, SRCCOPY);
  }
}

// ifHasData is not set here: for this item the image count in the record tells whether pictures
// follow.
uint8_t TDCRImageListItem::StreamFlags() const { return TDCRListItem::StreamFlags() | PixelFormatFlags(pixelFormat_); }

void TDCRImageListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  Record.Height = height_;
  Record.Width = width_;
  Record.AllocBy = allocBy_;
  Record.Masked = masked_ ? 1 : 0;
  Record.ImageCount = ImageCount();
  if (Record.ImageCount > 0) {
    TBitmap cut;
    // Copied to exactly the images' width, because FromRecord refuses a strip of any other size.
    cut.SetSize(Record.ImageCount * width_, height_);
    BitBlt(cut.Canvas()->Handle(), 0, 0, cut.Width(), height_, strip_->Canvas()->Handle(), 0, 0, SRCCOPY);
    Record.Payload = BitmapPayloadBytes(&cut, PixelFormatDIBKind(pixelFormat_));
    if (masked_) {
      // The mask strip cut to the images as well.
      TBitmap maskCut;
      maskCut.SetPixelFormat(pf1bit);
      maskCut.SetSize(cut.Width(), height_);
      BitBlt(maskCut.Canvas()->Handle(), 0, 0, cut.Width(), height_, mask_->Canvas()->Handle(), 0, 0, SRCCOPY);
      Record.Mask = MakeDIBFile(maskCut.Handle(), nullptr, 2);
    }
  }
}

// Everything is decoded and measured in local bitmaps first; an exception up to that point leaves
// the item with its old images and settings.
void TDCRImageListItem::FromRecord(const TDCRItemRecord& Record) {
  auto strip = std::make_unique<TBitmap>();
  auto mask = std::make_unique<TBitmap>();
  strip->SetSize(0, Record.Height);
  mask->SetSize(0, Record.Height);
  if (Record.ImageCount > 0) {
    BitmapFromPayloadBytes(Record.Payload, strip.get());
    if (Record.Masked) BitmapFromPayloadBytes(Record.Mask, mask.get());
    // The strip is exactly its images (a writer cuts it to them), and so is a mask.
    const int stripWidth = Record.ImageCount * Record.Width;
    // Three images of 16 by 16 need a strip of exactly 48 by 16. Entry positions are computed from
    // the width, so a narrower strip would leave some of them outside the bitmap.
    if (strip->Width() != stripWidth || strip->Height() != Record.Height) throw EReadError(SInvalidImage);
    if (Record.Masked && (mask->Width() != stripWidth || mask->Height() != Record.Height))
      throw EReadError(SInvalidImage);
  }
  TDCRListItem::FromRecord(Record);
  pixelFormat_ = PixelFormatOfFlags(Record.Flags);
  height_ = Record.Height;
  width_ = Record.Width;
  allocBy_ = Record.AllocBy;
  masked_ = Record.Masked != 0;
  strip_ = std::move(strip);
  mask_ = std::move(mask);
  // Reads width_ and masked_, so it has to come after both are set.
  RebuildEntries(Record.ImageCount);
}

void TDCRImageListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRImageListItem*>(Source)) {
    // Deleting the images first would leave an item that copies itself with none.
    if (s == this) return;
    BeginUpdate();
    compressed_ = s->compressed_;
    description_ = s->description_;
    pixelFormat_ = s->pixelFormat_;
    ident_ = s->ident_;
    allocBy_ = s->allocBy_;
    // The size must be copied before the images: DeleteImages makes the new strip with height_,
    // and AppendImages throws when the sizes differ.
    height_ = s->height_;
    masked_ = s->masked_;
    width_ = s->width_;
    drawSettings_ = s->drawSettings_;
    DeleteImages();
    try {
      AppendImages(s);
    } catch (...) {
      EndUpdate(false);
      throw;
    }
    EndUpdate(true);
    return;
  }
  TDCRListItem::Assign(Source);
}

void TDCRImageListItem::DefineProperties(TFiler& filer) {
  TDCRListItem::DefineProperties(filer);
  // Layouts of older versions kept the images as one bitmap: its 32-bit size, then a BMP
  // file. It is read into the strip; it is never written.
  filer.DefineProperty("Bitmap", [this](const TLayoutValue& v) {
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    const auto& d = v.Binary;
    size_t at = 0;
    // Data that starts with "BM" is taken as a bare BMP file and read from byte 0. Otherwise the
    // first four bytes are the size, which may not exceed the bytes after it, and reading starts
    // at byte 4.
    if (d.size() >= 4 && !(d[0] == 'B' && d[1] == 'M')) {
      uint32_t size;
      std::memcpy(&size, d.data(), 4);
      if (size > d.size() - 4) throw EReadError(SInvalidBinary);
      at = 4;
    }
    // Decoded before the item is touched, so a bitmap that cannot be read leaves the present
    // images in place.
    TBitmap bitmap;
    if (at < d.size()) {
      TMemoryStream m;
      m.WriteBuffer(d.data() + at, static_cast<int64_t>(d.size() - at));
      m.SetPosition(0);
      bitmap.LoadFromStream(m);
    }
    BeginUpdate();
    try {
      DeleteImages();
      if (!bitmap.Empty()) {
        // The item adopts the bitmap's height, as AddImages would refuse a different one. The
        // width stays, and decides how many images the bitmap is cut into.
        if (bitmap.Height() != height_) SetHeightQuiet(bitmap.Height());
        AddImages(&bitmap);
      }
    } catch (...) {
      EndUpdate(false);
      throw;
    }
    EndUpdate(false);
  });
}

// Unlike SetHeight, throws for a height outside 1 to kMaxImageHeight and sends no change. The
// images are dropped even when the height is the same.
void TDCRImageListItem::SetHeightQuiet(int v) {
  if (v <= 0 || v > kMaxImageHeight) throw EInvalidGraphicOperation(SInvalidImageSize);
  height_ = v;
  DeleteImages();
}

// ---- TDCRWaveListItem ----

QV_BEGIN_CLASS(TDCRWaveListItem, TDCRListItem)
  p.Obj("Wave", &TDCRWaveListItem::Wave);
  p.Str("Description", &TDCRWaveListItem::Description, &TDCRWaveListItem::SetDescription);
  p.Int("Ident", &TDCRWaveListItem::Ident, &TDCRWaveListItem::SetIdent);
QV_END_CLASS

TDCRWaveListItem::TDCRWaveListItem(TComponent* AOwner) : TDCRListItem(AOwner), wave_(new TDCRWave()) {
  // Tied to this wave object, so a replacement needs its own handler, as FromRecord gives it.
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

// Loads into a new wave, so damaged data throws before the item changes. The handler is attached
// after loading, which keeps the loading silent. A set flag with an empty payload gives an empty
// wave.
void TDCRWaveListItem::FromRecord(const TDCRItemRecord& Record) {
  auto wave = std::make_unique<TDCRWave>();
  if ((Record.Flags & ifHasData) && !Record.Payload.empty()) {
    TMemoryStream m;
    m.WriteBuffer(Record.Payload.data(), static_cast<int64_t>(Record.Payload.size()));
    m.SetPosition(0);
    wave->LoadFromStream(&m);
  }
  TDCRListItem::FromRecord(Record);
  wave->OnChange = TNotifyEvent(this, &TDCRWaveListItem::WaveChanged);
  wave_ = std::move(wave);
}

void TDCRWaveListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRWaveListItem*>(Source)) {
    // Holds back the notification of the wave's own Assign, so the whole copy ends in one change.
    BeginUpdate();
    ident_ = s->ident_;
    description_ = s->description_;
    compressed_ = s->compressed_;
    wave_->Assign(s->wave_.get());
    EndUpdate(true);
    return;
  }
  TDCRListItem::Assign(Source);
}

// ---- TDCRStringListItem ----

QV_BEGIN_CLASS(TDCRStringListItem, TDCRListItem)
  p.Obj("Items", &TDCRStringListItem::Items);
  p.Str("Description", &TDCRStringListItem::Description, &TDCRStringListItem::SetDescription);
  p.Int("Ident", &TDCRStringListItem::Ident, &TDCRStringListItem::SetIdent);
QV_END_CLASS

TDCRStringListItem::TDCRStringListItem(TComponent* AOwner) : TDCRListItem(AOwner), strings_(new TStringList()) {}

TDCRStringListItem::~TDCRStringListItem() = default;

bool TDCRStringListItem::IsEmptyItem() const { return strings_->Count() == 0; }

uint8_t TDCRStringListItem::StreamFlags() const {
  return TDCRListItem::StreamFlags() | (strings_->Count() ? ifHasData : 0);
}

void TDCRStringListItem::ClearItem() { strings_->Clear(); }

void TDCRStringListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  if (Record.Flags & ifHasData) {
    // All lines are stored as one text, byte for byte; FromRecord hands it to SetText, which
    // splits it into lines again.
    const std::string text = strings_->Text();
    Record.Payload.assign(text.begin(), text.end());
  }
}

void TDCRStringListItem::FromRecord(const TDCRItemRecord& Record) {
  TDCRListItem::FromRecord(Record);
  if (Record.Flags & ifHasData)
    strings_->SetText(std::string(Record.Payload.begin(), Record.Payload.end()));
  else
    strings_->Clear();
}

void TDCRStringListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRStringListItem*>(Source)) {
    BeginUpdate();
    ident_ = s->ident_;
    description_ = s->description_;
    compressed_ = s->compressed_;
    strings_->Assign(s->strings_.get());
    EndUpdate(true);
    return;
  }
  // A plain string list replaces only the lines; ident, description and the compressed setting
  // stay.
  if (auto* s = dynamic_cast<TStrings*>(Source)) {
    strings_->Assign(s);
    Change();
    return;
  }
  TDCRListItem::Assign(Source);
}

// ---- containers ----

QV_BEGIN_CLASS(TDCRCustomContainer, TDCRBaseController)
QV_END_CLASS
QV_BEGIN_CLASS(TDCRWaveList, TDCRCustomContainer)
  p.Bool("DefaultCompressed", &TDCRWaveList::DefaultCompressed, &TDCRWaveList::SetDefaultCompressed);
QV_END_CLASS
QV_BEGIN_CLASS(TDCRStringList, TDCRCustomContainer)
  p.Bool("DefaultCompressed", &TDCRStringList::DefaultCompressed, &TDCRStringList::SetDefaultCompressed);
QV_END_CLASS

TDCRCustomContainer::TDCRCustomContainer(TComponent* AOwner) : TDCRBaseController(AOwner) {}

// Runs while the container is still whole. FreeItems is used and not Clear, because Clear would
// announce a change from an object that is being destroyed.
TDCRCustomContainer::~TDCRCustomContainer() { FreeItems(); }

void TDCRCustomContainer::ItemsChanged(TObject*) { Change(); }

void TDCRCustomContainer::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDCRCustomContainer*>(Source);
  if (s == this) return;  // clearing first would leave nothing to copy
  // The source must be of this list's class or of one it descends from: a wave list accepts a wave
  // list but not a string list. Anything else, null included, goes to the inherited Assign.
  if (s && ClassType().InheritsFrom(&s->ClassType())) {
    BeginUpdate();
    try {
      AssignItems(*s);
    } catch (...) {
      EndUpdate(false);
      throw;
    }
    EndUpdate(true);
    return;
  }
  TDCRBaseController::Assign(Source);
}

TDCRWaveList::TDCRWaveList(TComponent* AOwner) : TDCRCustomContainer(AOwner) {
  RegisterComponentClass(TDCRWaveListItem::StaticClass());
}
// The new item has the list as its component owner but is not yet among its items; the caller
// inserts it and sets its list, or frees it.
TDCRListItem* TDCRWaveList::NewItem() { return qv::Create<TDCRWaveListItem>(this); }
TDCRStringList::TDCRStringList(TComponent* AOwner) : TDCRCustomContainer(AOwner) {
  RegisterComponentClass(TDCRStringListItem::StaticClass());
}
TDCRListItem* TDCRStringList::NewItem() { return qv::Create<TDCRStringListItem>(this); }

// ---- image lists ----

QV_BEGIN_CLASS(TDCRCustomImageList, qv::TCustomImageList)
QV_END_CLASS
QV_BEGIN_CLASS(TDCRBitmapList, TDCRCustomImageList)
  p.Str("About", &TDCRBitmapList::About, &TDCRBitmapList::SetAbout);
  p.Enum("DefaultPixelFormat", kPixelFormatNames, &TDCRBitmapList::DefaultPixelFormat,
         &TDCRBitmapList::SetDefaultPixelFormat);
QV_END_CLASS
QV_BEGIN_CLASS(TDCRImageList, TDCRCustomImageList)
  p.Str("About", &TDCRImageList::About, &TDCRImageList::SetAbout);
  p.Enum("DefaultPixelFormat", kPixelFormatNames, &TDCRImageList::DefaultPixelFormat,
         &TDCRImageList::SetDefaultPixelFormat);
QV_END_CLASS

TDCRCustomImageList::TDCRCustomImageList(TComponent* AOwner) : qv::TCustomImageList(AOwner) {}

TDCRCustomImageList::~TDCRCustomImageList() {
  // Raised and not lowered again, so that no change is sent from here until the list is gone.
  ++updateCount_;
  FreeItems();
}

// Only the call that brings the count to 0 can notify, by its own argument: an inner
// EndUpdate(true) followed by an outer EndUpdate(false) sends nothing. The count does not go below
// 0.
void TDCRCustomImageList::EndUpdate(bool Notify) {
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0 && Notify) Change();
}

void TDCRCustomImageList::Change() {
  if (Updating() || Destroying()) return;
  qv::TCustomImageList::Change();
}

void TDCRCustomImageList::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDCRCustomImageList*>(Source);
  if (s == this) return;  // clearing first would leave nothing to copy
  if (s && ClassType().InheritsFrom(&s->ClassType())) {
    BeginUpdate();
    try {
      // Copied here because AssignItems knows only the compressed default, not the pixel format.
      defaultPixelFormat_ = s->defaultPixelFormat_;
      AssignItems(*s);
    } catch (...) {
      EndUpdate(false);
      throw;
    }
    EndUpdate(true);
    return;
  }
  qv::TCustomImageList::Assign(Source);
}

void TDCRCustomImageList::DefineProperties(TFiler& filer) {
  qv::TCustomImageList::DefineProperties(filer);
  auto reader = [](int& field) {
    return [&field](const TLayoutValue& v) {
      if (v.kind != TLayoutValue::Kind::Integer) throw EReadError(SInvalidPropertyValue);
      // Keeps the low 16 bits and reads them as a signed number, so positions left of or above the
      // origin survive: 65526 becomes -10.
      field = static_cast<int>(static_cast<int16_t>(v.Int & 0xFFFF));
    };
  };
  filer.DefineProperty("Left", reader(designLeft_));
  filer.DefineProperty("Top", reader(designTop_));
}

// TDCRBitmapList

TDCRBitmapList::TDCRBitmapList(TComponent* AOwner) : TDCRCustomImageList(AOwner) {
  RegisterComponentClass(TDCRBitmapListItem::StaticClass());
}
TDCRListItem* TDCRBitmapList::NewItem() { return qv::Create<TDCRBitmapListItem>(this); }

// A row of this list is a single picture, so the methods below that take an image index ignore it.
// They reach the picture through Picture(), which may load it on first use and can therefore
// throw.
TCanvas* TDCRBitmapList::ListCanvas(int List) { return InRange(List) ? Bitmap(List)->Picture()->Canvas() : nullptr; }

RECT TDCRBitmapList::ImageRect(int List, int) {
  if (!InRange(List)) return RECT{0, 0, 0, 0};
  return RECT{0, 0, Bitmap(List)->Picture()->Width(), Bitmap(List)->Picture()->Height()};
}

// Which selects the width (0) or the height (1); any other value, like a missing row, gives 0.
int TDCRBitmapList::ImageDimension(int List, int Which) {
  if (!InRange(List)) return 0;
  if (Which == 0) return Bitmap(List)->Picture()->Width();
  if (Which == 1) return Bitmap(List)->Picture()->Height();
  return 0;
}

int TDCRBitmapList::ImageCountOf(int List) { return InRange(List) && !Bitmap(List)->Picture()->Empty() ? 1 : 0; }

bool TDCRBitmapList::IsValidImage(int List, int) { return InRange(List) && !Bitmap(List)->Picture()->Empty(); }

void TDCRBitmapList::CopyImage(int List, int, TBitmap* B) {
  if (InRange(List) && B) B->Assign(Bitmap(List)->Picture());
}

HPALETTE TDCRBitmapList::ListPalette(int List) { return InRange(List) ? Bitmap(List)->Picture()->Palette() : nullptr; }

TColor TDCRBitmapList::TransparentColor(int List, int) {
  return InRange(List) ? Bitmap(List)->Picture()->TransparentColor() : TColor(0xFFFFFF);
}

TColor TDCRBitmapList::Pixel(POINT Pt, int List, int) {
  // White is also the answer for a missing image, so only IsValidImage tells it from a white
  // pixel.
  if (!IsValidImage(List, 0)) return 0xFFFFFF;
  return static_cast<TColor>(Bitmap(List)->Picture()->Canvas()->Pixel(Pt.x, Pt.y));
}

void TDCRBitmapList::DrawAt(TCanvas* Canvas, int X, int Y, int List, int) {
  if (!Canvas || !IsValidImage(List, 0)) return;
  TBitmap* b = Bitmap(List)->Picture();
  DrawBitmapFlags(Canvas, RECT{X, Y, X + b->Width(), Y + b->Height()}, b, nullptr, clNone, nullptr, 0, 0);
}

void TDCRBitmapList::DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int, uint32_t Flags) {
  // Set before the tests, so the caller gets a defined rectangle even when nothing is drawn.
  Drawn = Rect;
  if (!Canvas || !IsValidImage(List, 0)) return;
  TBitmap* b = Bitmap(List)->Picture();
  Drawn = DrawBitmapFlags(Canvas, Rect, b, nullptr, b->TransparentColor(), nullptr, 0, Flags);
}

// Draws as DrawInRect does, but with the caller's palette and clip shift, and returns the placed
// rectangle. When there is nothing to draw it returns Rect unchanged.
RECT TDCRBitmapList::DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int, HPALETTE Palette, uint32_t Extra,
                                   uint32_t Flags) {
  if (!Canvas || !IsValidImage(List, 0)) return Rect;
  TBitmap* b = Bitmap(List)->Picture();
  return DrawBitmapFlags(Canvas, Rect, b, nullptr, b->TransparentColor(), Palette, Extra, Flags);
}

// TDCRImageList

TDCRImageList::TDCRImageList(TComponent* AOwner) : TDCRCustomImageList(AOwner) {
  RegisterComponentClass(TDCRImageListItem::StaticClass());
}
TDCRListItem* TDCRImageList::NewItem() { return qv::Create<TDCRImageListItem>(this); }

TCanvas* TDCRImageList::ListCanvas(int List) { return InRange(List) ? Image(List)->Strip()->Canvas() : nullptr; }

// The rectangle lies within the strip that ListCanvas draws on: with images of 16 by 16, index 2
// gives (32, 0, 48, 16).
RECT TDCRImageList::ImageRect(int List, int Index) {
  if (!IsValidImage(List, Index)) return RECT{0, 0, 0, 0};
  const int x = Image(List)->Entry(Index).X;
  return RECT{x, 0, x + Image(List)->Width(), Image(List)->Height()};
}

int TDCRImageList::ImageDimension(int List, int Which) {
  if (!InRange(List)) return 0;
  if (Which == 0) return Image(List)->Width();
  if (Which == 1) return Image(List)->Height();
  return 0;
}

// -1 means that the row does not exist, 0 that it has no images; TDCRBitmapList answers 0 in both
// cases.
int TDCRImageList::ImageCountOf(int List) { return InRange(List) ? Image(List)->ImageCount() : -1; }

bool TDCRImageList::IsValidImage(int List, int Index) {
  return InRange(List) && Index >= 0 && Index < Image(List)->ImageCount();
}

void TDCRImageList::CopyImage(int List, int Index, TBitmap* B) {
  if (InRange(List)) Image(List)->CopyImage(Index, B);
}

bool TDCRImageList::IsMasked(int List) { return InRange(List) && Image(List)->Masked(); }

HPALETTE TDCRImageList::ListPalette(int List) { return InRange(List) ? Image(List)->Strip()->Palette() : nullptr; }

TColor TDCRImageList::TransparentColor(int List, int Index) {
  if (!IsValidImage(List, Index)) return 0xFFFFFF;
  TDCRImageListItem* item = Image(List);
  // Takes the bottom-left pixel of the image: for image 2 of a 16 by 16 strip that is x = 32, y =
  // 15.
  return static_cast<TColor>(item->Strip()->Canvas()->Pixel(item->Entry(Index).X, item->Height() - 1));
}

// Pt counts from the image's own top-left corner and has to lie within the image: at a width of
// 16, x = 16 is already the first column of the next image.
TColor TDCRImageList::Pixel(POINT Pt, int List, int Index) {
  if (!IsValidImage(List, Index)) return 0xFFFFFF;
  TDCRImageListItem* item = Image(List);
  return static_cast<TColor>(item->Strip()->Canvas()->Pixel(item->Entry(Index).X + Pt.x, Pt.y));
}

void TDCRImageList::DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) {
  if (InRange(List)) Image(List)->DrawImage(Canvas, X, Y, Index);
}

// List and Index must be valid; both callers check them first. The image is cut out of the strip
// into its own bitmap. A masked item gets its mask cut at the same x and is drawn with dbfMasked
// added and no key colour, so Color matters only for an unmasked item.
RECT TDCRImageList::DrawPart(TCanvas* Canvas, const RECT& Rect, int List, int Index, TColor Color, HPALETTE Palette,
                             uint32_t Extra, uint32_t Flags) {
  TDCRImageListItem* item = Image(List);
  TBitmap image, mask;
  item->CopyImage(Index, &image);
  if (item->Masked()) {
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(item->Width(), item->Height());
    BitBlt(mask.Canvas()->Handle(), 0, 0, item->Width(), item->Height(), item->MaskStrip()->Canvas()->Handle(),
           item->Entry(Index).X, 0, SRCCOPY);
    return DrawBitmapFlags(Canvas, Rect, &image, &mask, clNone, Palette, Extra, Flags | dbfMasked);
  }
  return DrawBitmapFlags(Canvas, Rect, &image, nullptr, Color, Palette, Extra, Flags);
}

void TDCRImageList::DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index, uint32_t Flags) {
  Drawn = Rect;
  if (!Canvas || !IsValidImage(List, Index)) return;
  // An unmasked image is keyed on its bottom-left pixel, as a palette-relative colour.
  const TColor key = static_cast<TColor>(static_cast<uint32_t>(TransparentColor(List, Index)) | 0x2000000u);
  Drawn = DrawPart(Canvas, Rect, List, Index, key, nullptr, 0, Flags);
}

// Unlike DrawInRect, passes the key colour as it was read, without the palette-relative bit, and
// takes the palette and clip shift from the caller.
RECT TDCRImageList::DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette,
                                  uint32_t Extra, uint32_t Flags) {
  if (!Canvas || !IsValidImage(List, Index)) return Rect;
  return DrawPart(Canvas, Rect, List, Index, TransparentColor(List, Index), Palette, Extra, Flags);
}

// ---- the connector ----

QV_BEGIN_CLASS(TDCRBorImageListItem, qv::TCollectionItem)
  p.Ref("ImageList", &TDCRBorImageListItem::ImageList, &TDCRBorImageListItem::SetImageList);
  p.Str("Name", &TDCRBorImageListItem::Name, &TDCRBorImageListItem::SetName);
QV_END_CLASS
QV_SIMPLE_CLASS(TDCRBorImageListItems, qv::TCollection)
QV_BEGIN_CLASS(TDCRImageListConnector, TDCRCustomImageList)
  p.Str("About", &TDCRImageListConnector::About, &TDCRImageListConnector::SetAbout);
  p.Obj("ImageLists", &TDCRImageListConnector::ImageLists);
QV_END_CLASS

TDCRBorImageListItem::TDCRBorImageListItem(qv::TCollection* Collection)
    : qv::TCollectionItem(Collection), link_(new qv::TChangeLink()) {
  link_->OnChange = TNotifyEvent(this, &TDCRBorImageListItem::ListChanged);
}

TDCRBorImageListItem::~TDCRBorImageListItem() { link_.reset(); }

// Null when the item stands in no collection, or in one whose owner is not a connector; the
// callers test for it.
TDCRImageListConnector* TDCRBorImageListItem::Connector() const {
  return Collection() ? dynamic_cast<TDCRImageListConnector*>(Collection()->GetOwner()) : nullptr;
}

void TDCRBorImageListItem::SetImageList(qv::TCustomImageList* Value) {
  // Both tests are needed. While a list is being destroyed ImageList() may already be null
  // although shown_ still holds its address; setting null must then go on and clear shown_.
  if (Value == ImageList() && static_cast<const TComponent*>(Value) == shown_) return;
  // The link leaves the old list before shown_ is overwritten; two registrations would let the old
  // list go on sending changes to this row.
  if (ImageList()) ImageList()->UnRegisterChanges(link_.get());
  shown_ = Value;
  if (Value) {
    Value->RegisterChanges(link_.get());
    // Makes the connector hear when the list is destroyed, so Notification can clear the row;
    // without it shown_ would keep the address of a freed list.
    if (TDCRImageListConnector* c = Connector()) Value->FreeNotification(c);
  }
  Changed(false);
}

void TDCRBorImageListItem::SetName(const std::string& Value) {
  if (Value == name_) return;
  name_ = Value;
  Changed(false);
}

// The item's own name comes first, then the component name of its list, then the inherited text.
std::string TDCRBorImageListItem::DisplayName() const {
  if (!name_.empty()) return name_;
  if (ImageList() && !ImageList()->Name().empty()) return ImageList()->Name();
  return qv::TCollectionItem::DisplayName();
}

void TDCRBorImageListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRBorImageListItem*>(Source)) {
    name_ = s->name_;
    SetImageList(s->ImageList());
    // name_ was set directly, and SetImageList returns early for an equal list, so the change has
    // to be announced here.
    Changed(false);
    return;
  }
  qv::TCollectionItem::Assign(Source);
}

// Passes a change of the shown list on to the connector, whose own listeners then hear of it.
void TDCRBorImageListItem::ListChanged(TObject*) {
  if (TDCRImageListConnector* c = Connector()) c->Change();
}

static qv::TCollectionItem* NewBorImageListItem(qv::TCollection* c) { return new TDCRBorImageListItem(c); }

TDCRBorImageListItems::TDCRBorImageListItems(TDCRImageListConnector* Connector)
    : qv::TCollection(&NewBorImageListItem, Connector), connector_(Connector) {}

TDCRBorImageListItem* TDCRBorImageListItems::AddList(qv::TCustomImageList* List) {
  // The cast holds because the collection creates its items through NewBorImageListItem.
  auto* item = static_cast<TDCRBorImageListItem*>(Add());
  item->SetImageList(List);
  return item;
}

void TDCRBorImageListItems::Update(qv::TCollectionItem*) {
  if (connector_) connector_->Change();
}

TDCRImageListConnector::TDCRImageListConnector(TComponent* AOwner)
    : TDCRCustomImageList(AOwner), lists_(new TDCRBorImageListItems(this)), shared_(new TDCRImageListItem(nullptr)) {}

TDCRImageListConnector::~TDCRImageListConnector() {
  // Change does nothing while an update is open, so taking the collection apart notifies nobody.
  // lists_ is null from then on, and BorList and Notification test for that.
  BeginUpdate();
  lists_.reset();
  shared_.reset();
}

TDCRListItem* TDCRImageListConnector::NewItem() { return qv::Create<TDCRImageListItem>(this); }

// Null stands both for a row that does not exist and for one without a list; the methods below
// treat the two as having no images, though ImageCountOf tells them apart.
qv::TCustomImageList* TDCRImageListConnector::BorList(int List) const {
  if (!lists_ || List < 0 || List >= lists_->Count()) return nullptr;
  return lists_->Item(List)->ImageList();
}

// The same list may be shown by several rows, so the loop goes through all of them and does not
// stop at the first match.
void TDCRImageListConnector::Notification(TComponent* AComponent, qv::TOperation Operation) {
  TDCRCustomImageList::Notification(AComponent, Operation);
  if (Operation != qv::TOperation::opRemove || !lists_) return;
  // The list is told of when its own parts are already gone: it is known by its address.
  for (int i = 0; i < lists_->Count(); ++i)
    if (lists_->Item(i)->Shows(AComponent)) lists_->Item(i)->SetImageList(nullptr);
}

// One shared item stands for every row and its description is rewritten at each call, so the
// result describes a row only until the next call. It carries the row's name, not the images, and
// stays the connector's property.
TDCRListItem* TDCRImageListConnector::ListItem(int List) {
  if (!InRange(List)) return nullptr;
  shared_->SetDescription(lists_->Item(List)->DisplayName());
  return shared_.get();
}

// Gives only the image size, placed at the origin: there is no common strip here, so the index has
// no influence and is not checked.
RECT TDCRImageListConnector::ImageRect(int List, int) {
  qv::TCustomImageList* l = BorList(List);
  return l ? RECT{0, 0, l->Width(), l->Height()} : RECT{0, 0, 0, 0};
}

int TDCRImageListConnector::ImageDimension(int List, int Which) {
  qv::TCustomImageList* l = BorList(List);
  if (!l) return 0;
  if (Which == 0) return l->Width();
  if (Which == 1) return l->Height();
  return 0;
}

int TDCRImageListConnector::ImageCountOf(int List) {
  if (!InRange(List)) return -1;
  qv::TCustomImageList* l = BorList(List);
  return l ? l->Count() : 0;
}

bool TDCRImageListConnector::IsValidImage(int List, int Index) {
  qv::TCustomImageList* l = BorList(List);
  return l && Index >= 0 && Index < l->Count();
}

void TDCRImageListConnector::CopyImage(int List, int Index, TBitmap* Bitmap) {
  if (qv::TCustomImageList* l = BorList(List)) l->GetBitmap(Index, Bitmap);
}

bool TDCRImageListConnector::IsMasked(int List) {
  qv::TCustomImageList* l = BorList(List);
  return l && l->Masked();
}

TColor TDCRImageListConnector::TransparentColor(int List, int Index) {
  TBitmap copy;
  // The order counts: IsValidImage is false when the row has no list, so BorList is not
  // dereferenced then. The colour is read from a copy of the image.
  if (!IsValidImage(List, Index) || !BorList(List)->GetBitmap(Index, &copy)) return 0xFFFFFF;
  return copy.TransparentColor();
}

void TDCRImageListConnector::DrawAt(TCanvas* Canvas, int X, int Y, int List, int Index) {
  if (qv::TCustomImageList* l = BorList(List)) l->Draw(Canvas, X, Y, Index, true);
}

void TDCRImageListConnector::DrawInRect(TCanvas* Canvas, const RECT& Rect, RECT& Drawn, int List, int Index,
                                        uint32_t Flags) {
  Drawn = Rect;
  TBitmap copy;
  // Drawn already holds Rect, which is what the caller gets when the image is missing or cannot be
  // copied.
  if (!Canvas || !IsValidImage(List, Index) || !BorList(List)->GetBitmap(Index, &copy)) return;
  Drawn = DrawBitmapFlags(Canvas, Rect, &copy, nullptr, copy.TransparentColor(), nullptr, 0, Flags);
}

RECT TDCRImageListConnector::DrawWithFlags(TCanvas* Canvas, const RECT& Rect, int List, int Index, HPALETTE Palette,
                                           uint32_t Extra, uint32_t Flags) {
  TBitmap copy;
  if (!Canvas || !IsValidImage(List, Index) || !BorList(List)->GetBitmap(Index, &copy)) return Rect;
  return DrawBitmapFlags(Canvas, Rect, &copy, nullptr, copy.TransparentColor(), Palette, Extra, Flags);
}

// ---- TDCRContainer ----

QV_BEGIN_CLASS(TDCRContainer, TDCRBaseController)
QV_END_CLASS

TDCRContainer::TDCRContainer(TComponent* AOwner) : TDCRBaseController(AOwner) {
  // The four lists are made without a component owner, so the destructor has to free them. Each
  // one reports to ListChanged.
  bitmapList_ = new TDCRBitmapList(nullptr);
  imageList_ = new TDCRImageList(nullptr);
  waveList_ = new TDCRWaveList(nullptr);
  stringList_ = new TDCRStringList(nullptr);
  bitmapList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  imageList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  waveList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
  stringList_->OnChange = TNotifyEvent(this, &TDCRContainer::ListChanged);
}

void TDCRContainer::ListChanged(TObject* Sender) {
  // In a design session a change in another container is copied to the matching list of the global
  // one. The test against this keeps the global container from copying its lists onto themselves
  // when its own ListChanged runs.
  if ((ComponentState() & csDesigning) && DCRContainer && DCRContainer != this && Sender) {
    // An item's change is its list's.
    if (auto* item = dynamic_cast<TDCRListItem*>(Sender))
      if (item->List()) Sender = item->List()->OwnerComponent();
    // The whole list is copied, not only the item that changed.
    if (Sender == bitmapList_)
      DCRContainer->BitmapList()->Assign(bitmapList_);
    else if (Sender == imageList_)
      DCRContainer->ImageList()->Assign(imageList_);
    else if (Sender == waveList_)
      DCRContainer->WaveList()->Assign(waveList_);
    else if (Sender == stringList_)
      DCRContainer->StringList()->Assign(stringList_);
  }
  Change();
}

TDCRContainer::~TDCRContainer() {
  Free(stringList_);
  Free(waveList_);
  Free(imageList_);
  Free(bitmapList_);
}

// ---- module routines ----

bool IsValidListImage(qv::TCustomImageList* List, int ListIndex, int Index) {
  if (!List) return false;
  if (auto* l = dynamic_cast<TDCRCustomImageList*>(List)) return l->IsValidImage(ListIndex, Index);
  // Another list has one row of images: the image that is copied is the one checked.
  return Index >= 0 && Index < List->Count();
}

void CopyListImage(qv::TCustomImageList* List, int ListIndex, int Index, TBitmap* Bitmap) {
  if (!List || !Bitmap) return;
  if (auto* l = dynamic_cast<TDCRCustomImageList*>(List)) {
    l->CopyImage(ListIndex, Index, Bitmap);
    return;
  }
  List->GetBitmap(Index, Bitmap);
}

// The reverse of ImageListOfReference. Both routines must use the same two names, as a stored
// reference finds its list only by exact text. A list outside the global container gives an empty
// string.
std::string ImageListReference(TComponent* List) {
  if (!List || !DCRContainer) return std::string();
  if (List == DCRContainer->BitmapList()) return "DCRBML30";
  if (List == DCRContainer->ImageList()) return "DCRIML30";
  return std::string();
}

TDCRCustomImageList* ImageListOfReference(const TLayoutValue& Value) {
  if (Value.kind != TLayoutValue::Kind::String && Value.kind != TLayoutValue::Kind::Ident) return nullptr;
  return ImageListOfReference(Value.Str);
}

TDCRCustomImageList* ImageListOfReference(const std::string& Reference) {
  if (!DCRContainer) return nullptr;
  if (Reference == "DCRBML30") return DCRContainer->BitmapList();
  if (Reference == "DCRIML30") return DCRContainer->ImageList();
  return nullptr;
}

// Reads one item of a list file into Item, replacing its content. False is returned only for a
// null Item; every other failure is an exception.
bool LoadListItemFromFile(const std::string& FileName, int Kind, const std::vector<uint32_t>* Offsets,
                          TDCRListItem* Item, int Index) {
  if (!Item) return false;
  // One opening of the file: its header (when no offsets are given), then the item.
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  std::vector<uint32_t> own;
  // Offsets from the caller are taken as they are: the header is not read then, and Kind is not
  // checked.
  if (!Offsets) {
    int32_t count = 0;
    const int kind = ListFileKind(&f, count, &own);
    if (!IsListFileOfKind(kind, Kind)) RaiseWrongListFile(FileName);
    Offsets = &own;
  }
  // Index counts the entries of the offset table from 0; with 5 entries, 0 to 4 are accepted.
  if (Index < 0 || static_cast<size_t>(Index) >= Offsets->size()) throw EListError(Format(SListIndexError, {Index}));
  // An offset at or behind the end of the file cannot hold a record, so it is refused before
  // seeking.
  if ((*Offsets)[static_cast<size_t>(Index)] >= f.Size()) throw EReadError(SReadError);
  f.SetPosition((*Offsets)[static_cast<size_t>(Index)]);
  Item->LoadFromStream(&f);
  return true;
}

// Registers the lists, their items, the container and the connector in one call. A list's
// constructor registers only its own item class, and not before the first such list is made.
void RegisterListClasses() {
  for (const TClassInfo* c :
       {&TDCRBitmapList::StaticClass(), &TDCRImageList::StaticClass(), &TDCRWaveList::StaticClass(),
        &TDCRStringList::StaticClass(), &TDCRBitmapListItem::StaticClass(), &TDCRImageListItem::StaticClass(),
        &TDCRWaveListItem::StaticClass(), &TDCRStringListItem::StaticClass(), &TDCRContainer::StaticClass(),
        &TDCRImageListConnector::StaticClass()})
    RegisterComponentClass(*c);
}

}  // namespace qv::decor
