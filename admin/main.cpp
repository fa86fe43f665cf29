// QuorvelAdmin: composes messages and drops them into the shared folder.
#include <windows.h>

#include "gdi/skin_engine_startup.h"

#include "admin_classes.h"
#include "compose_form.h"
#include "info_form.h"
#include "settings_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qv::InitializeClassLibrary();
  admin::RegisterAdminClasses();
  try {
    qv::Application->Initialize();
    qv::skin::InitSkinEngine();
    qv::Application->SetTitle("Quorvel - Admin");
    qv::Application->CreateForm(admin::Form1);
    qv::Application->CreateForm(admin::Form2);
    qv::Application->CreateForm(admin::Form4);
    qv::Application->Run();
  } catch (const std::exception& e) {
    qv::Application->ShowException(e);
  }
  qv::skin::DoneSkinEngine();
  qv::FinalizeClassLibrary();
  return 0;
}
