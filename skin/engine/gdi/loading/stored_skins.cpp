/*
 * Keeps skins inside a collection that is saved with its owner. Each TsStoredSkin holds the packed
 * skin as raw bytes next to descriptive properties and a master bitmap. The bytes arrive through
 * the "Data" property when a layout is read, and UnpackStoredSkin later passes them to UnpackSkin.
 */
#include "gdi/loading/stored_skins.h"

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "rtl/sysutils.h"

namespace qv::skin {

QV_BEGIN_CLASS(TsStoredSkin, TCollectionItem)
  p.Str("Name", &TsStoredSkin::Name, &TsStoredSkin::SetName);
  // Registered without a setter: the item creates this bitmap itself, and Assign copies into it.
  p.Obj("MasterBitmap", &TsStoredSkin::MasterBitmap);
  p.Int("Shadow1Color", &TsStoredSkin::Shadow1Color, &TsStoredSkin::SetShadow1Color);
  p.Int("Shadow1Offset", &TsStoredSkin::Shadow1Offset, &TsStoredSkin::SetShadow1Offset);
  // The trailing argument, here -1 and kHoleColor for BorderColor, is given only where the
  // property needs a value other than the usual one.
  p.Int("Shadow1Blur", &TsStoredSkin::Shadow1Blur, &TsStoredSkin::SetShadow1Blur, -1);
  p.Int("Shadow1Transparency", &TsStoredSkin::Shadow1Transparency, &TsStoredSkin::SetShadow1Transparency);
  p.Int("BorderColor", &TsStoredSkin::BorderColor, &TsStoredSkin::SetBorderColor, kHoleColor);
  p.Float("Version", &TsStoredSkin::Version, &TsStoredSkin::SetVersion);
  p.Str("Author", &TsStoredSkin::Author, &TsStoredSkin::SetAuthor);
  p.Str("Description", &TsStoredSkin::Description, &TsStoredSkin::SetDescription);
QV_END_CLASS

QV_SIMPLE_CLASS(TsStoredSkins, TCollection)

TsStoredSkin::TsStoredSkin(TCollection* Collection) : TCollectionItem(Collection), masterBitmap_(new TBitmap) {}
TsStoredSkin::~TsStoredSkin() = default;

void TsStoredSkin::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TsStoredSkin*>(Source);
  if (!s) {
    // A source of another class, or nil, is left to the base class.
    TCollectionItem::Assign(Source);
    return;
  }
  data_ = s->data_;
  name_ = s->name_;
  // Copies the picture into this item's own bitmap; sharing the pointer would give two items one
  // bitmap to free.
  masterBitmap_->Assign(s->masterBitmap_.get());
  shadow1Color_ = s->shadow1Color_;
  shadow1Offset_ = s->shadow1Offset_;
  shadow1Blur_ = s->shadow1Blur_;
  shadow1Transparency_ = s->shadow1Transparency_;
  borderColor_ = s->borderColor_;
  version_ = s->version_;
  author_ = s->author_;
  description_ = s->description_;
}

void TsStoredSkin::DefineProperties(TFiler& filer) {
  filer.DefineProperty("Data", [this](const TLayoutValue& v) {
    // A value that isn't binary is refused before data_ is touched, so the bytes held so far stay
    // as they are.
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    data_ = v.Binary;
  });
}

// The collection calls this to make its items, so they are created as TsStoredSkin.
static TCollectionItem* NewStoredSkin(TCollection* c) { return new TsStoredSkin(c); }

TsStoredSkins::TsStoredSkins(TPersistent* Owner) : TCollection(NewStoredSkin, Owner) {}

// Compares names exactly, case included, and returns the first match or -1.
int TsStoredSkins::IndexOf(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Name() == Name) return i;
  return -1;
}

void UnpackStoredSkin(const TsStoredSkin& Item, TacSkinConvertor& Convertor) {
  // The span only views the item's bytes, so the packed skin isn't copied for the call.
  UnpackSkin(std::span<const uint8_t>(Item.Data().data(), Item.Data().size()), Convertor);
}

}  // namespace qv::skin
