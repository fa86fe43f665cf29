/*
 * Gives one way to check and copy the images of any image list: a list with IDCRListImages is
 * asked by row and index, any other is treated as a single row and its row number ignored. One
 * shared resolver function turns a stored reference into a list, or null while none is set.
 */
#include "gui/dcr_list_images.h"

namespace qv::decor {

bool IsValidListImage(qv::TCustomImageList* List, int ListIndex, int Index) {
  if (!List) return false;
  if (auto* l = dynamic_cast<IDCRListImages*>(List)) return l->IsValidImage(ListIndex, Index);
  // Another list has one row of images: the image that is copied is the one checked.
  return ImageIndexInCount(Index, List->Count());
}

void CopyListImage(qv::TCustomImageList* List, int ListIndex, int Index, TBitmap* Bitmap) {
  if (!List || !Bitmap) return;
  if (auto* l = dynamic_cast<IDCRListImages*>(List)) {
    l->CopyImage(ListIndex, Index, Bitmap);
    return;
  }
  List->GetBitmap(Index, Bitmap);
}

namespace {
TImageListResolver resolver = nullptr;
}

void SetImageListResolver(TImageListResolver Resolver) { resolver = Resolver; }

qv::TCustomImageList* ImageListOfReference(const TLayoutValue& Value) {
  if (Value.kind != TLayoutValue::Kind::String && Value.kind != TLayoutValue::Kind::Ident) return nullptr;
  return resolver ? resolver(Value.Str) : nullptr;
}

}  // namespace qv::decor
