// QuorvelClient: waits in the notification area and shows the messages addressed to this
// computer or user.
#include <windows.h>

#include "gdi/skin_engine_startup.h"

#include "client_classes.h"
#include "message_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qv::InitializeClassLibrary();
  client::RegisterClientClasses();
  try {
    qv::Application->Initialize();
    qv::skin::InitSkinEngine();
    qv::Application->SetShowMainForm(false);
    qv::Application->SetTitle("Quorvel - Client");
    qv::Application->CreateForm(client::Form1);
    qv::Application->Run();
  } catch (const std::exception& e) {
    qv::Application->ShowException(e);
  }
  qv::skin::DoneSkinEngine();
  qv::FinalizeClassLibrary();
  return 0;
}
