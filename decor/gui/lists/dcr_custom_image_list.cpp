/*
 * Keeps the update count, the item copying and the stored design position of the decorative image
 * lists. EndUpdate and ItemsChanged both end in Change, which passes a notification on to the base
 * list when no update is open and the component is not being destroyed.
 */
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
  // The count is raised and not lowered again, so a change reported while the items are freed
  // stops in Change.
  ++updateCount_;
  FreeItems();
}

void TDCRCustomImageList::EndUpdate(bool Notify) {
  // An unmatched call leaves the count at 0 and can still notify.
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
      // The low 16 bits are read as signed: 65535 becomes -1.
      field = static_cast<int>(static_cast<int16_t>(v.Int & 0xFFFF));
    };
  };
  filer.DefineProperty("Left", reader(designLeft_));
  filer.DefineProperty("Top", reader(designTop_));
}

}  // namespace qv::decor
