#include "gui/lists/dcr_custom_image_list.h"

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gui/lists/dcr_list_update.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRCustomImageList, qv::TCustomImageList)
QV_END_CLASS

TDCRCustomImageList::TDCRCustomImageList(TComponent* AOwner) : qv::TCustomImageList(AOwner) {}

TDCRCustomImageList::~TDCRCustomImageList() {
  ++updateCount_;
  FreeItems();
}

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
    WithinUpdate(*this, true, [&] {
      defaultPixelFormat_ = s->defaultPixelFormat_;
      AssignItems(*s);
    });
    return;
  }
  qv::TCustomImageList::Assign(Source);
}

void TDCRCustomImageList::DefineProperties(TFiler& filer) {
  qv::TCustomImageList::DefineProperties(filer);
  auto reader = [](int& field) {
    return [&field](const TLayoutValue& v) {
      if (v.kind != TLayoutValue::Kind::Integer) throw EReadError(SInvalidPropertyValue);
      field = static_cast<int>(static_cast<int16_t>(v.Int & 0xFFFF));
    };
  };
  filer.DefineProperty("Left", reader(designLeft_));
  filer.DefineProperty("Top", reader(designTop_));
}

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

}  // namespace qv::decor
