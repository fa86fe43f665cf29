/*
 * Brings up and takes down the global state of the component set, with one flag that pairs the two
 * calls. A second start or a stop without a start does nothing, and after a stop the set can be
 * started again.
 */
#include "startup/decor_startup.h"

#include "gui/dcr_application.h"
#include "gui/dcr_theme_manager.h"
#include "gui/dcr_component.h"
#include "gui/dcr_graph.h"
#include "gui/dcr_ini_ctrl.h"
#include "gui/lists/dcr_container.h"
#include "gui/lists/dcr_list_classes.h"
#include "gui/dcr_simple_label.h"
#include "gui/dcr_system.h"
#include "gui/dcr_timer_pool.h"
#include "gui/hand_cursor.h"

namespace qv::decor {

void RegisterDecorClasses() {
  for (const TClassInfo* c :
       {&TDCRTimerPool::StaticClass(), &TDCRIniCtrl::StaticClass(), &TDCRSimpleLabel::StaticClass()})
    RegisterComponentClass(*c);
  RegisterListClasses();
}

namespace {
bool started = false;
}

void InitDecorComponents() {
  if (started) return;
  started = true;
  RegisterHandCursor();
  RegisterDecorClasses();
  BindOptionalFunctions();
  BindThemeLibrary();
  // An application object that already exists is kept, and shut-down frees it just the same.
  if (!DCRApplication) DCRApplication = new TDCRApplication();
  InitSystemInfo();
  if (!DCRContainer) DCRContainer = new TDCRContainer(nullptr);
}

void DoneDecorComponents() {
  if (!started) return;
  started = false;
  TDCRContainer* container = DCRContainer;
  // The global is cleared before the object is freed, so code that runs during the free finds null
  // and not a half-destroyed container. The application object below is handled alike.
  DCRContainer = nullptr;
  if (container) Free(container);
  TDCRApplication* app = DCRApplication;
  DCRApplication = nullptr;
  if (app) Free(app);
  TDCRXPThemeManager::FreeInstance();
  UnbindThemeLibrary();
  UnbindOptionalFunctions();
}

}  // namespace qv::decor
