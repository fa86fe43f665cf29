/*
 * Makes the form class and the two skin component classes known to the class library, ahead of the
 * form's creation.
 */
#include "client_classes.h"

#include "message_form.h"
#include "gdi/skin_manager.h"
#include "forms/skin_provider.h"

namespace client {

void RegisterClientClasses() {
  qv::RegisterComponentClass(TForm1::StaticClass());
  qv::RegisterComponentClass(qv::skin::TsSkinManager::StaticClass());
  qv::RegisterComponentClass(qv::skin::TsSkinProvider::StaticClass());
}

}  // namespace client
