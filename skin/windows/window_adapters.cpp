// Start-up and shut-down of the window adapters: the optional system functions they call
// and their entries in the skin engine's foreign-window hooks.
#include "gdi/skinned_forms.h"
#include "windows/edit_wnd.h"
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

// The list windows of drop-down combo boxes of other component sets are edits to the skin.
TacMainWnd* CreateListAdapter(HWND Wnd, TsCommonData* SkinData, TsSkinManager* Manager, const std::string& SkinSection,
                              bool Repaint) {
  return Create<TacEditWnd>(Wnd, SkinData, Manager, SkinSection, Repaint);
}

// What the factory made before start-up, put back at shut-down.
TacAdapterFactory g_plainListAdapterFactory = nullptr;

}  // namespace

void InitWindowAdapters() {
  BindScrollBarFunctions();
  BoundSetWindowTheme();
  ForeignHooks().CreateScrollAdapter = &CreateScrollAdapterHook;
  ForeignHooks().UnhookAdapter = &UnhookAdapterHook;
  if (ListAdapterFactory() != &CreateListAdapter) {
    g_plainListAdapterFactory = ListAdapterFactory();
    ListAdapterFactory() = &CreateListAdapter;
  }
}

void DoneWindowAdapters() {
  ForeignHooks().CreateScrollAdapter = nullptr;
  ForeignHooks().UnhookAdapter = nullptr;
  if (g_plainListAdapterFactory) ListAdapterFactory() = g_plainListAdapterFactory;
  g_plainListAdapterFactory = nullptr;
}

}  // namespace qv::skin
