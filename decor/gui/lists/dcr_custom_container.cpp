#include "gui/lists/dcr_custom_container.h"

#include "classes/publish.h"
#include "gui/lists/dcr_list_update.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRCustomContainer, TDCRBaseController)
QV_END_CLASS
QV_BEGIN_CLASS(TDCRWaveList, TDCRCustomContainer)
  p.Bool("DefaultCompressed", &TDCRWaveList::DefaultCompressed, &TDCRWaveList::SetDefaultCompressed);
QV_END_CLASS
QV_BEGIN_CLASS(TDCRStringList, TDCRCustomContainer)
  p.Bool("DefaultCompressed", &TDCRStringList::DefaultCompressed, &TDCRStringList::SetDefaultCompressed);
QV_END_CLASS

TDCRCustomContainer::TDCRCustomContainer(TComponent* AOwner) : TDCRBaseController(AOwner) {}

TDCRCustomContainer::~TDCRCustomContainer() { FreeItems(); }

void TDCRCustomContainer::ItemsChanged(TObject*) { Change(); }

void TDCRCustomContainer::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDCRCustomContainer*>(Source);
  if (s == this) return;  // clearing first would leave nothing to copy
  if (s && ClassType().InheritsFrom(&s->ClassType())) {
    WithinUpdate(*this, true, [&] { AssignItems(*s); });
    return;
  }
  TDCRBaseController::Assign(Source);
}

TDCRWaveList::TDCRWaveList(TComponent* AOwner) : TDCRCustomContainer(AOwner) {
  RegisterComponentClass(TDCRWaveListItem::StaticClass());
}
TDCRListItem* TDCRWaveList::NewItem() { return qv::Create<TDCRWaveListItem>(this); }
TDCRStringList::TDCRStringList(TComponent* AOwner) : TDCRCustomContainer(AOwner) {
  RegisterComponentClass(TDCRStringListItem::StaticClass());
}
TDCRListItem* TDCRStringList::NewItem() { return qv::Create<TDCRStringListItem>(this); }

}  // namespace qv::decor
