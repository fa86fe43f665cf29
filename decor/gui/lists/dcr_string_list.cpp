/*
 * A container whose NewItem makes string list items, so that loading, copying and Add get the
 * right class.
 */
#include "gui/lists/dcr_string_list.h"

#include "classes/publish.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRStringList, TDCRCustomContainer)
  p.Bool("DefaultCompressed", &TDCRStringList::DefaultCompressed, &TDCRStringList::SetDefaultCompressed);
QV_END_CLASS

TDCRStringList::TDCRStringList(TComponent* AOwner) : TDCRCustomContainer(AOwner) {
  RegisterComponentClass(TDCRStringListItem::StaticClass());
}

// The new item is not yet in the list; the caller joins it.
TDCRListItem* TDCRStringList::NewItem() { return qv::Create<TDCRStringListItem>(this); }

}  // namespace qv::decor
