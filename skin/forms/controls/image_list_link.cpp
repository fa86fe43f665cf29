/*
 * Moves a control's two subscriptions between image lists and updates the caller's pointer in
 * place.
 */
#include "forms/controls/image_list_link.h"

namespace qv::skin {

bool ReplaceImageList(TCustomImageList*& List, TCustomImageList* Value, TChangeLink* Link, TComponent* Owner) {
  if (Value == List) return false;
  // Must run before List is overwritten.
  if (List) {
    List->UnRegisterChanges(Link);
    List->RemoveFreeNotification(Owner);
  }
  List = Value;
  if (List) {
    List->RegisterChanges(Link);
    List->FreeNotification(Owner);
  }
  return true;
}

}  // namespace qv::skin
