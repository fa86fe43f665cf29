#include "admin_classes.h"

#include "compose_form.h"
#include "gui/decor_startup.h"
#include "info_form.h"
#include "settings_form.h"
#include "gdi/skin_manager.h"
#include "forms/skin_provider.h"

namespace admin {

void RegisterAdminClasses() {
  qv::decor::RegisterDecorClasses();
  qv::RegisterComponentClass(TForm1::StaticClass());
  qv::RegisterComponentClass(TForm2::StaticClass());
  qv::RegisterComponentClass(TForm4::StaticClass());
  qv::RegisterComponentClass(qv::skin::TsSkinManager::StaticClass());
  qv::RegisterComponentClass(qv::skin::TsSkinProvider::StaticClass());
}

}  // namespace admin
