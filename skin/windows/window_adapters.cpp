// Start-up and shut-down of the window adapters: the optional system functions they call
// and their entries in the skin engine's foreign-window hooks.
#include "gdi/skinned_forms.h"
#include "windows/ctrl_adapter.h"
#include "windows/main_wnd.h"
#include "windows/scroll_wnd.h"

namespace qv::skin {

namespace {

IacScrollAdapter* CreateScrollAdapterHook(HWND Wnd, TsCommonData* SkinData, TsSkinManager* Manager, bool Repaint) {
  auto* a = Create<TacScrollWnd>(Wnd, SkinData, Manager, std::string(), Repaint);
  return a;
}

void UnhookAdapterHook(HWND Wnd, bool FreeIt, bool FullRefresh, IacWindowAdapter*& Adapter) {
  TacMainWnd* a = dynamic_cast<TacMainWnd*>(Adapter);
  if (!a) return;
  UnhookAdapter(Wnd, FreeIt, FullRefresh, a);
  if (!a) Adapter = nullptr;
}

}  // namespace

void InitWindowAdapters() {
  BindScrollBarFunctions();
  BoundSetWindowTheme();
  ForeignHooks().CreateScrollAdapter = &CreateScrollAdapterHook;
  ForeignHooks().UnhookAdapter = &UnhookAdapterHook;
  ProviderFactories().CreateCtrlAdapter = &CreateCtrlAdapter;
}

void DoneWindowAdapters() {
  ForeignHooks().CreateScrollAdapter = nullptr;
  ForeignHooks().UnhookAdapter = nullptr;
  ProviderFactories().CreateCtrlAdapter = nullptr;
}

}  // namespace qv::skin
