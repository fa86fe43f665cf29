// The admin program's start as the benchmarks on its forms need it: the class library, the
// decorative components, the program's classes, the application and the skin engine, with
// the mouse parked in the screen's corner so that no control is hot while it is measured.
#pragma once
#include <windows.h>

#include "admin_classes.h"
#include "gdi/manager/skin_engine_startup.h"
#include "startup/decor_startup.h"
#include "gui/forms/forms.h"

namespace qv_bench {

inline void StartAdminProgram() {
  qv::InitializeClassLibrary();
  qv::decor::InitDecorComponents();
  admin::RegisterAdminClasses();
  qv::Application->Initialize();
  qv::skin::InitSkinEngine();
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

}  // namespace qv_bench
