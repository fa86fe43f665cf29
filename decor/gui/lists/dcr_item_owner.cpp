/*
 * Keeps an ordered list of item pointers in step with each item's back pointer, and moves whole
 * lists to and from streams and files by way of item records. Add, AssignItems and LoadRecords all
 * take items in through Join. Both load methods parse the input into records first and then call
 * LoadRecords, so the old items are touched only after the input has been read. Saving runs the
 * other way, from items to records to bytes to the stream.
 */
#include "gui/lists/dcr_item_owner.h"

#include <algorithm>

#include "gui/dcr_streams.h"
#include "gui/lists/dcr_list_files.h"
#include "gui/lists/dcr_list_item.h"

namespace qv::decor {

TDCRItemOwner::~TDCRItemOwner() = default;

int TDCRItemOwner::IndexOf(const TDCRListItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TDCRListItem* TDCRItemOwner::Add(TDCRListItem* Item) {
  if (!Item) Item = NewItem();
  // An item that is already here keeps its place and is not moved to the end, but the notification
  // below still goes out.
  if (Item->List() != this) Join(Item);
  ItemsChanged(OwnerComponent());
  return Item;
}

void TDCRItemOwner::Join(TDCRListItem* item) {
  // The old list lets go first, so the item never stands in two lists. That list gets no
  // ItemsChanged from here.
  if (item->list_) item->list_->Leave(item);
  items_.push_back(item);
  item->list_ = this;
}

void TDCRItemOwner::Leave(TDCRListItem* item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
  if (item->list_ == this) item->list_ = nullptr;
}

void TDCRItemOwner::FreeItems() {
  // All leave at once, so that no item is freed while the list still holds it.
  std::vector<TDCRListItem*> items;
  items.swap(items_);
  for (TDCRListItem* item : items) item->list_ = nullptr;
  // With list_ cleared, an item's destructor does not call back into ItemDestroyed. The frees run
  // from last to first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) Free(*it);
}

void TDCRItemOwner::Clear() {
  FreeItems();
  ItemsChanged(OwnerComponent());
}

void TDCRItemOwner::AssignItems(const TDCRItemOwner& Source) {
  // Clear notifies while the list is empty. The copies then join without an ItemsChanged from
  // here.
  Clear();
  SetDefaultCompressed(Source.DefaultCompressed());
  for (int i = 0; i < Source.Count(); ++i) {
    TDCRListItem* item = NewItem();
    Join(item);
    item->Assign(Source.Items(i));
  }
}

void TDCRItemOwner::LoadRecords(const std::vector<TDCRItemRecord>& records) {
  // Every record is turned into an item before the old items go: a record that does not
  // make an item (a damaged picture) leaves the list as it was.
  std::vector<TDCRListItem*> made;
  try {
    for (const TDCRItemRecord& r : records) {
      TDCRListItem* item = NewItem();
      // The item is noted before it is filled, so that the catch below also frees the one whose
      // FromRecord raised.
      made.push_back(item);
      item->FromRecord(r);
    }
  } catch (...) {
    for (TDCRListItem* i : made) Free(i);
    throw;
  }
  FreeItems();
  for (TDCRListItem* i : made) Join(i);
  ItemsChanged(OwnerComponent());
}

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
  if (WithOffsets && base != 0) {
    ByteWriter fix;
    fix.Write(bytes.data(), bytes.size());
    for (size_t i = 0; i < records.size(); ++i) {
      ByteReader rd(bytes);
      // The offset of item i stands at 4 + 4 * i, after the four-byte count, so item 2 has its
      // offset at byte 12. With base 100, a stored 20 becomes 120. Reading goes to the unpatched
      // bytes and writing to the copy.
      rd.Seek(4 + 4 * i);
      fix.PatchI32(4 + 4 * i, static_cast<int32_t>(rd.I32() + base));
    }
    bytes = fix.Bytes();
  }
  WriteBytes(Stream, bytes);
}

void TDCRItemOwner::LoadFromFile(const std::string& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  int32_t count = 0;
  if (!IsListFileOfKind(ListFileKind(&f, count, nullptr), ListKind())) RaiseWrongListFile(FileName);
  // The kind check has read from the file, and ReadListFile starts again at the signature.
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
  // The file is created only once all bytes are built, so an item or writer that raises earlier
  // leaves an existing file as it was.
  TFileStream f(FileName, fmCreate);
  WriteBytes(&f, w.Bytes());
}

}  // namespace qv::decor
