/*
 * Makes the component classes, the three forms and the skinned form classes known to the class
 * library, so that stored layouts can name them.
 */
#include "admin_classes.h"

#include "compose_form.h"
#include "forms/skinned_classes.h"
#include "startup/decor_startup.h"
#include "info_form.h"
#include "settings_form.h"

namespace admin {

void RegisterAdminClasses() {
  qv::decor::RegisterDecorClasses();
  qv::RegisterComponentClass(TForm1::StaticClass());
  qv::RegisterComponentClass(TForm2::StaticClass());
  qv::RegisterComponentClass(TForm4::StaticClass());
  qv::skin::RegisterSkinnedFormClasses();
}

}  // namespace admin
