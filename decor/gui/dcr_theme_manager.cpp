/*
 * Keeps the cached theme handles of one shared manager in step with the system's theme. Its own
 * window receives WM_THEMECHANGED; WndProc then closes the handles and, if the application uses
 * themes, switches that use off and on again.
 */
#include "gui/dcr_theme_manager.h"

#include "classes/publish.h"
#include "gui/dcr_application.h"
#include "gui/dcr_system.h"
#include "gui/messages/utility_window.h"

namespace qv::decor {

QV_SIMPLE_CLASS(TDCRXPThemeManager, TDCRCustomComponent)


namespace {
TDCRXPThemeManager* themeManager = nullptr;
}

TDCRXPThemeManager::TDCRXPThemeManager(TComponent* AOwner) : TDCRCustomComponent(AOwner) {
  useThemes_ = DCRApplication && DCRApplication->UseThemes();
  window_ = AllocateHWnd(TWndMethod(this, &TDCRXPThemeManager::WndProc));
}

TDCRXPThemeManager::~TDCRXPThemeManager() {
  // The window goes first, so no message can reach a half-destroyed object.
  if (window_) DeallocateHWnd(window_);
  window_ = nullptr;
  CloseThemeHandles();
  if (themeManager == this) themeManager = nullptr;
}

TDCRXPThemeManager* TDCRXPThemeManager::Instance() {
  if (!themeManager) themeManager = new TDCRXPThemeManager(nullptr);
  return themeManager;
}

bool TDCRXPThemeManager::InstanceMade() { return themeManager != nullptr; }

void TDCRXPThemeManager::FreeInstance() {
  TDCRXPThemeManager* m = themeManager;
  // Cleared before the object is freed, so InstanceMade is already false while the destructor
  // runs.
  themeManager = nullptr;
  if (m) Free(m);
}

void TDCRXPThemeManager::CloseThemeHandles() {
  for (HANDLE& h : handles_) {
    if (h) ThemeCloseData(h);
    // An emptied slot makes a second call harmless; the destructor closes the handles too.
    h = nullptr;
  }
  useThemes_ = DCRApplication && DCRApplication->UseThemes();
}

void TDCRXPThemeManager::WndProc(TMessage& m) {
  if (m.Msg == WM_THEMECHANGED) {
    if (DCRApplication && DCRApplication->UseThemes()) {
      reapplying_ = true;
      try {
        CloseThemeHandles();
        // Passing through false makes the second call a real change of the setting.
        DCRApplication->SetUseThemes(false);
        DCRApplication->SetUseThemes(true);
      } catch (...) {
        reapplying_ = false;
        throw;
      }
      reapplying_ = false;
    } else {
      CloseThemeHandles();
    }
    return;
  }
  m.Result = DefWindowProcA(window_, m.Msg, m.WParam, m.LParam);
}

}  // namespace qv::decor
