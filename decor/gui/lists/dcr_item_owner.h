// What owns list items (a container or an image list): the items in their order, the
// source settings, and the list's own stored form in streams and list files.
#pragma once
#include <string>
#include <vector>

#include "core/list_format.h"
#include "gui/dcr_component.h"
#include "gui/dcr_path_prefix.h"
#include "classes/streams.h"

namespace qv::decor {

class TDCRListItem;

// What owns list items: a container or an image list. Its items, in their order, are the one
// record of which list an item belongs to: an item's List() mirrors it and is written only
// here, as the item joins or leaves.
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

  // Container streams (every list's own stored form): the count, optionally the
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
  // Called by an item that is freed: it leaves the list.
  void ItemDestroyed(TDCRListItem* item) { Leave(item); }

 protected:
  ~TDCRItemOwner();
  void FreeItems();
  void LoadRecords(const std::vector<TDCRItemRecord>& records);
  // Assign's share: the items freed, then Source's default compression and copies of its items.
  void AssignItems(const TDCRItemOwner& Source);

 private:
  // The item joins this list at its end, leaving the list it was in.
  void Join(TDCRListItem* item);
  void Leave(TDCRListItem* item);
  std::vector<TDCRListItem*> items_;
  bool defaultCompressed_ = false;
  TDCRPathPrefix sourcePrefix_ = ppProgram;
  int sourceKind_ = 0;
  std::string sourceFileName_;
};

}  // namespace qv::decor
