// The base of every list item: description, ident and compression, the item record it
// saves and reads, and how a stored item joins its list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/list_format.h"
#include "gui/dcr_component.h"
#include "classes/streams.h"

namespace qv::decor {

class TDCRItemOwner;

// The published names of the save pixel formats.
extern const std::vector<std::string> kPixelFormatNames;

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
  // The list that holds the item (kept by the list).
  TDCRItemOwner* List() const { return list_; }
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
  // Assign's share of every item: description, ident and compression, without a notification.
  void AssignItemFields(const TDCRListItem& Source);

 private:
  friend class TDCRItemOwner;
  TDCRItemOwner* list_ = nullptr;
};

}  // namespace qv::decor
