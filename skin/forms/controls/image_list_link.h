// The image list a skinned control paints from: the control's change link and its free
// notification follow the list in use from one list to the next.
#pragma once

#include "gui/image_list.h"

namespace qv::skin {

// Puts Value (nil: none) into List: Link and Owner's free notification are taken off the
// list in use and put on Value. False, and nothing done, when Value is the list in use.
bool ReplaceImageList(TCustomImageList*& List, TCustomImageList* Value, TChangeLink* Link, TComponent* Owner);

}  // namespace qv::skin
