#include "client_classes.h"

#include "message_form.h"
#include "forms/skinned_label.h"
#include "gdi/skin_manager.h"

namespace client {

void RegisterClientClasses() {
  qv::RegisterComponentClass(TForm1::StaticClass());
  qv::RegisterComponentClass(qv::skin::TsSkinManager::StaticClass());
  qv::skin::RegisterSkinnedLabelClasses();
}

}  // namespace client
