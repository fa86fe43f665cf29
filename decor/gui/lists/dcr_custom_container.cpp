/*
 * Frees the items along with the component, reports their changes as its own, and copies items
 * from another container.
 */
#include "gui/lists/dcr_custom_container.h"

#include "classes/publish.h"
#include "gui/lists/dcr_list_update.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRCustomContainer, TDCRBaseController)
QV_END_CLASS

TDCRCustomContainer::TDCRCustomContainer(TComponent* AOwner) : TDCRBaseController(AOwner) {}

TDCRCustomContainer::~TDCRCustomContainer() { FreeItems(); }

void TDCRCustomContainer::ItemsChanged(TObject*) { Change(); }

void TDCRCustomContainer::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDCRCustomContainer*>(Source);
  if (s == this) return;  // clearing first would leave nothing to copy
  // The source must be of this object's class or an ancestor of it; anything else, null included,
  // goes to the inherited Assign.
  if (s && ClassType().InheritsFrom(&s->ClassType())) {
    WithinUpdate(*this, true, [&] { AssignItems(*s); });
    return;
  }
  TDCRBaseController::Assign(Source);
}

}  // namespace qv::decor
