/*
 * Passes the class info of the lists, their items, the container and the image list connector to
 * RegisterComponentClass, one after the other.
 */
#include "gui/lists/dcr_list_classes.h"

#include "gui/lists/dcr_bitmap_list.h"
#include "gui/lists/dcr_container.h"
#include "gui/lists/dcr_image_list.h"
#include "gui/lists/dcr_image_list_connector.h"
#include "gui/lists/dcr_string_list.h"
#include "gui/lists/dcr_wave_list.h"

namespace qv::decor {

void RegisterListClasses() {
  // The wave and string lists also register their item class in their constructors, so those
  // classes are registered repeatedly.
  for (const TClassInfo* c :
       {&TDCRBitmapList::StaticClass(), &TDCRImageList::StaticClass(), &TDCRWaveList::StaticClass(),
        &TDCRStringList::StaticClass(), &TDCRBitmapListItem::StaticClass(), &TDCRImageListItem::StaticClass(),
        &TDCRWaveListItem::StaticClass(), &TDCRStringListItem::StaticClass(), &TDCRContainer::StaticClass(),
        &TDCRImageListConnector::StaticClass()})
    RegisterComponentClass(*c);
}

}  // namespace qv::decor
