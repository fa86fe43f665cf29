// Start-up and shut-down of the window adapters: the optional system functions they call,
// and the one place that fills (and empties) the seams by which the skin engine, the
// provider and the skinned controls reach them (gdi/messages/adapter_seams.h).
#include "windows/adoption/window_adapters.h"

#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/skinned_forms.h"
#include "windows/adoption/adopted_windows.h"
#include "windows/controls/edits/combo_list_wnd.h"
#include "windows/adoption/ctrl_adapter.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/base/adapter_base.h"
#include "windows/mdi/mdi_wnd.h"
#include "windows/menus/menu_wnd.h"
#include "windows/scroll/scroll_wnd.h"
#include "windows/controls/buttons/speed_button_handler.h"
#include "windows/controls/tabs/page_control_wnd.h"

#include <typeinfo>

namespace qv::skin {

namespace {

// The provider's scroll adapter of a scrolling form (its check switches the window's flat
// scroll bars on first); they go off again when it is freed. It looks at its window's size
// at once: the re-size message after a rebuild of the form's window gives that size back.
IacScrollAdapter* CreateScrollAdapterHook(HWND Wnd, TsCommonData* SkinData, TsSkinManager* Manager, bool Repaint) {
  auto* a = Create<TacScrollWnd>(Wnd, SkinData, Manager, std::string(), Repaint);
  if (!a->Released) a->ReadGeometry();
  return a;
}

void FlatScrollBarsHook(HWND Wnd, bool On) {
  if (FlatSBFn fn = On ? BoundInitializeFlatSB() : BoundUninitializeFlatSB()) fn(Wnd);
}

void UnhookAdapterHook(HWND Wnd, bool FreeIt, bool FullRefresh, IacWindowAdapter*& Adapter) {
  TacMainWnd* a = dynamic_cast<TacMainWnd*>(Adapter);
  if (!a) return;
  const bool scrollAdapter = typeid(*a) == typeid(TacScrollWnd);
  UnsubclassWnd(Wnd, FreeIt, FullRefresh, a);
  if (!a) Adapter = nullptr;
  if (scrollAdapter && FreeIt && IsWindow(Wnd))
    if (auto fn = BoundUninitializeFlatSB()) fn(Wnd);
}

// The list adapter as the skinned combo box holds it: freeing it gives the window back.
class ComboListHolder : public IacComboListAdapter {
 public:
  ComboListHolder(HWND Wnd, TacMainWnd* Adapter) : wnd_(Wnd), adapter_(Adapter) {}
  ~ComboListHolder() override { UnsubclassWnd(wnd_, true, false, adapter_); }
  void WndProc(TMessage& Message) override {
    if (adapter_ && !adapter_->Released) adapter_->WndProc(Message);
  }

 private:
  HWND wnd_;
  TacMainWnd* adapter_;
};

std::unique_ptr<IacComboListAdapter> CreateComboListAdapter(HWND ListWnd, TsCommonData* SkinData,
                                                            TsSkinManager* Manager, const std::string& Section,
                                                            bool Repaint, bool Simple) {
  TacMainWnd* a = TacComboListWnd::CreateEx(ListWnd, SkinData, Manager, Section, Repaint, Simple);
  if (!a) return nullptr;
  return std::make_unique<ComboListHolder>(ListWnd, a);
}

// The list windows of drop-down combo boxes of other component sets are edits to the skin.
TacMainWnd* CreateListAdapter(HWND Wnd, TsCommonData* SkinData, TsSkinManager* Manager, const std::string& SkinSection,
                              bool Repaint) {
  return Create<TacEditWnd>(Wnd, SkinData, Manager, SkinSection, Repaint);
}

IacMDISupport* CreateMDISupport(TsSkinProvider* Provider) { return Create<TsMDIForm>(Provider); }
void AdoptionHookNotifyHook(int Code, WPARAM WParam, LPARAM LParam) { AdoptionHookNotify(Code, WParam, LParam); }

// Start-ups not yet matched by a shut-down: only the first starts, only the last shuts down.
int g_adapterStarts = 0;

}  // namespace

int WindowAdapterStarts() { return g_adapterStarts; }

void InitWindowAdapters() {
  if (g_adapterStarts++ > 0) return;
  BindScrollBarFunctions();
  ForeignHooks().CreateScrollAdapter = &CreateScrollAdapterHook;
  ForeignHooks().UnhookAdapter = &UnhookAdapterHook;
  ForeignHooks().FlatScrollBars = &FlatScrollBarsHook;
  ComboListAdapterFactory() = &CreateComboListAdapter;
  ProviderFactories().CreateCtrlAdapter = &CreateCtrlAdapter;
  ProviderFactories().CreateMDISupport = &CreateMDISupport;
  SpeedButtonSupport().IsFlat = &IsFlatSpeedButton;
  SpeedButtonSupport().CreateHandler = &NewSpeedButtonHandler;
  ListAdapterFactory() = &CreateListAdapter;
  ForeignHooks().HookNotify = &AdoptionHookNotifyHook;
  ForeignHooks().AdoptWindow = &AdoptWindow;
  ForeignHooks().FreePopupAdapters = &FreePopupAdapters;
}

void DoneWindowAdapters() {
  if (g_adapterStarts == 0 || --g_adapterStarts > 0) return;
  FreePageAdapters();
  // The adopted dialogs and forms let go while everything their adapters call is bound.
  FreePopupAdapters();
  FreeAdoptedProviders();
  ForeignHooks().CreateScrollAdapter = nullptr;
  ForeignHooks().UnhookAdapter = nullptr;
  ForeignHooks().FlatScrollBars = nullptr;
  ComboListAdapterFactory() = nullptr;
  ProviderFactories().CreateCtrlAdapter = nullptr;
  ProviderFactories().CreateMDISupport = nullptr;
  SpeedButtonSupport() = TacSpeedButtonSupport{};
  ListAdapterFactory() = nullptr;
  ForeignHooks().HookNotify = nullptr;
  ForeignHooks().AdoptWindow = nullptr;
  ForeignHooks().FreePopupAdapters = nullptr;
  FreePopupAdapters();
  UnbindScrollBarFunctions();
  FreeBarPictures();
}

}  // namespace qv::skin
