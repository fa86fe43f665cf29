// QuorvelClient: waits in the notification area and shows the messages addressed to this
// computer or user.
#include <windows.h>

#include "gdi/manager/skin_engine_startup.h"
#include "windows/adoption/window_adapters.h"

#include "client_classes.h"
#include "gui/hand_cursor.h"
#include "message_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  qv::InitializeClassLibrary();
  qv::decor::RegisterHandCursor();
  client::RegisterClientClasses();
  try {
    qv::Application->Initialize();
    qv::skin::InitSkinEngine();
    qv::skin::InitWindowAdapters();
    // Set before Run, so that the form stays hidden until a message or the tray icon shows it.
    qv::Application->SetShowMainForm(false);
    qv::Application->SetTitle("Quorvel - Client");
    qv::Application->CreateForm(client::Form1);
    qv::Application->Run();
  } catch (const std::exception& e) {
    // Reports what start-up or Run let through; control then goes on to the shutdown below.
    qv::Application->ShowException(e);
  }
  // Undoes the set-up in reverse order, also after an exception that cut the set-up short.
  qv::skin::DoneWindowAdapters();
  qv::skin::DoneSkinEngine();
  qv::FinalizeClassLibrary();
  return 0;
}
