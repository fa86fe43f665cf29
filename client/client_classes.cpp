#include "client_classes.h"

#include "forms/skinned_classes.h"
#include "message_form.h"

namespace client {

void RegisterClientClasses() {
  qv::RegisterComponentClass(TForm1::StaticClass());
  qv::skin::RegisterSkinnedFormClasses();
}

}  // namespace client
