#include "client_classes.h"

#include "message_form.h"

namespace client {

void RegisterClientClasses() { qv::RegisterComponentClass(TForm1::StaticClass()); }

}  // namespace client
