// QuorvelAdmin: composes messages and drops them into the shared folder.
#include <windows.h>

#include "gdi/manager/skin_engine_startup.h"
#include "windows/adoption/window_adapters.h"

#include "admin_classes.h"
#include "compose_form.h"
#include "startup/decor_startup.h"
#include "info_form.h"
#include "settings_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qv::InitializeClassLibrary();
  qv::decor::InitDecorComponents();
  // Has to come before the CreateForm calls, which build the forms from stored layouts and need
  // their classes registered.
  admin::RegisterAdminClasses();
  try {
    qv::Application->Initialize();
    qv::skin::InitSkinEngine();
    qv::skin::InitWindowAdapters();
    qv::Application->SetTitle("Quorvel - Admin");
    // Form2 and Form4 are created before Run as well, since the compose form's buttons use Form2
    // without a null check.
    qv::Application->CreateForm(admin::Form1);
    qv::Application->CreateForm(admin::Form2);
    qv::Application->CreateForm(admin::Form4);
    qv::Application->Run();
  } catch (const std::exception& e) {
    qv::Application->ShowException(e);
  }
  // Also reached after a caught exception; the libraries shut down in the reverse order of their
  // start.
  qv::skin::DoneWindowAdapters();
  qv::skin::DoneSkinEngine();
  qv::decor::DoneDecorComponents();
  qv::FinalizeClassLibrary();
  return 0;
}
