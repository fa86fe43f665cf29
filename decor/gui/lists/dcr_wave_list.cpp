/*
 * A container whose NewItem makes wave list items, so that loading, copying and Add get the right
 * class.
 */
#include "gui/lists/dcr_wave_list.h"

#include "classes/publish.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRWaveList, TDCRCustomContainer)
  p.Bool("DefaultCompressed", &TDCRWaveList::DefaultCompressed, &TDCRWaveList::SetDefaultCompressed);
QV_END_CLASS

TDCRWaveList::TDCRWaveList(TComponent* AOwner) : TDCRCustomContainer(AOwner) {
  RegisterComponentClass(TDCRWaveListItem::StaticClass());
}

// The new item is not yet in the list; the caller joins it.
TDCRListItem* TDCRWaveList::NewItem() { return qv::Create<TDCRWaveListItem>(this); }

}  // namespace qv::decor
