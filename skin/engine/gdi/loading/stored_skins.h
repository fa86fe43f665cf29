// Skins stored in a form: a collection of packed skins, each item holding the container
// bytes in its binary property "Data".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/collection.h"
#include "core/packed_skin.h"
#include "core/pixel_view.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsStoredSkin : public TCollectionItem {
  QV_CLASS(TsStoredSkin)
 public:
  explicit TsStoredSkin(TCollection* Collection);
  ~TsStoredSkin() override;

  std::string Name() const { return name_; }
  void SetName(const std::string& v) { name_ = v; }
  TBitmap* MasterBitmap() const { return masterBitmap_.get(); }
  TColor Shadow1Color() const { return shadow1Color_; }
  void SetShadow1Color(TColor v) { shadow1Color_ = v; }
  int Shadow1Offset() const { return shadow1Offset_; }
  void SetShadow1Offset(int v) { shadow1Offset_ = v; }
  int Shadow1Blur() const { return shadow1Blur_; }
  void SetShadow1Blur(int v) { shadow1Blur_ = v; }
  int Shadow1Transparency() const { return shadow1Transparency_; }
  void SetShadow1Transparency(int v) { shadow1Transparency_ = v; }
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor v) { borderColor_ = v; }
  double Version() const { return version_; }
  void SetVersion(double v) { version_ = v; }
  std::string Author() const { return author_; }
  void SetAuthor(const std::string& v) { author_ = v; }
  std::string Description() const { return description_; }
  void SetDescription(const std::string& v) { description_ = v; }

  // The packed skin's bytes.
  const std::vector<uint8_t>& Data() const { return data_; }
  void SetData(std::vector<uint8_t> bytes) { data_ = std::move(bytes); }

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& filer) override;

 private:
  std::string name_;
  std::unique_ptr<TBitmap> masterBitmap_;
  TColor shadow1Color_ = 0;
  int shadow1Offset_ = 0;
  int shadow1Blur_ = -1;
  int shadow1Transparency_ = 0;
  TColor borderColor_ = kHoleColor;
  double version_ = 0;
  std::string author_, description_;
  std::vector<uint8_t> data_;
};

class TsStoredSkins : public TCollection {
  QV_CLASS(TsStoredSkins)
 public:
  explicit TsStoredSkins(TPersistent* Owner);
  TsStoredSkin* Items(int Index) const { return static_cast<TsStoredSkin*>(TCollection::Items(Index)); }
  // The first item whose name equals Name exactly (case-sensitive); -1 when none.
  int IndexOf(const std::string& Name) const;
  // Assigning another collection copies nothing.
  void Assign(TPersistent* Source) override {}
};

// Unpacks a stored skin; the item keeps its bytes whatever happens.
void UnpackStoredSkin(const TsStoredSkin& Item, TacSkinConvertor& Convertor);

}  // namespace qv::skin