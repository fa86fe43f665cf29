#include "gdi/skinned_forms.h"
#include "gdi/control_tree.h"
#include <shellapi.h>

#include <algorithm>

#include "gdi/adapter_seams.h"
#include "gdi/alpha_message.h"
#include "gdi/engine_flags.h"
#include "gdi/skin_effects.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"
#include "gui/reflected_messages.h"
#include "rtl/command_line.h"

namespace qv::skin {

namespace {

std::vector<TCustomForm*> g_forms;
std::vector<IacAdoptedEntry*>* g_adopted = nullptr;
HHOOK g_hook = nullptr;
HICON g_smallIcon = nullptr, g_largeIcon = nullptr;

bool RealAppMinimized() {
  return Application && Application->Handle() && IsIconic(Application->Handle());
}

// The message to one form: its window, its controls, and the MDI client window. The form's
// handler may free the form: nothing of it is touched after that.
void SendToForm(TCustomForm* Form, TMessage& Message) {
  const auto alive = Form->AliveToken();
  SendOwnMessage(Form->Handle(), Message.Msg, Message.WParam, Message.LParam);
  if (!*alive) return;
  BroadcastToControls(Form, Message);
  HWND client = Form->FormStyle() == fsMDIForm ? MDIClientOf(Form) : nullptr;
  if (client) SendOwnMessage(client, Message.Msg, Message.WParam, Message.LParam);
}

bool IsDefaultWithSkinChangeAnimation(TsSkinManager* Manager) {
  return Manager && Manager->IsDefault() && Manager->AnimEffects()->SkinChanging()->Active();
}

// The thread's WH_CBT hook: the next hook first (its answer is the answer, so a window is
// never refused here), then creation, destruction and activation go to the foreign-window
// skinning. Nothing is adopted while the application is being destroyed, and nothing may
// unwind through the system's call.
LRESULT CALLBACK AlphaCBTHook(int Code, WPARAM WParam, LPARAM LParam) {
  const LRESULT result = CallNextHookEx(g_hook, Code, WParam, LParam);
  if (Application && Application->Destroying()) return result;
  if (Code != HCBT_CREATEWND && Code != HCBT_DESTROYWND && Code != HCBT_ACTIVATE) return result;
  if (auto notify = ForeignHooks().HookNotify) {
    // A window that cannot be skinned stays a plain window: no box is shown from inside
    // the system's window creation.
    try {
      notify(Code, WParam, LParam);
    } catch (...) {
    }
  }
  return result;
}

}  // namespace

TacFormAnimationHooks& FormAnimationHooks() {
  static TacFormAnimationHooks hooks;
  return hooks;
}

HWND MDIClientOf(const TCustomForm* F) {
  if (!F || !F->HandleAllocated()) return nullptr;
  HWND wnd = TWinControl::HandleIfAllocated(F);
  if (F->FormStyle() == fsMDIForm)
    return F->ClientHandle() ? F->ClientHandle() : FindWindowExA(wnd, nullptr, "MDICLIENT", nullptr);
  return F->FormStyle() == fsMDIChild ? GetParent(wnd) : nullptr;
}

IacFormProvider* QueryProvider(TCustomForm* Form) {
  if (!Form || !Form->HandleAllocated()) return nullptr;
  return reinterpret_cast<IacFormProvider*>(SendAlphaCmd(Form->Handle(), AC_QUERYPROVIDER, 0));
}

// ---- the form list

std::vector<TCustomForm*>& SkinnedForms() { return g_forms; }

void AddSkinnedForm(TCustomForm* Form) { g_forms.push_back(Form); }

void RemoveSkinnedForm(TCustomForm* Form) {
  for (size_t i = 0; i < g_forms.size();) {
    if (g_forms[i] != Form) {
      ++i;
      continue;
    }
    g_forms[i] = g_forms.back();
    g_forms.pop_back();
    // the moved entry may equal Form too: look at the same slot again
  }
}

std::vector<IacAdoptedEntry*>* AdoptedProviders() { return g_adopted; }

void AddAdoptedProvider(IacAdoptedEntry* Entry) {
  if (g_adopted) g_adopted->push_back(Entry);
}

// ---- broadcasts

void BroadcastToForms(TMessage& Message) {
  if (Application) {
    // From the last component to the first; when components were freed meanwhile the walk
    // stops rather than reach a form twice.
    for (int i = Application->ComponentCount() - 1; i >= 0; --i) {
      if (i >= Application->ComponentCount()) break;
      auto* form = dynamic_cast<TCustomForm*>(Application->Components(i));
      if (!form || form->FormStyle() == fsMDIChild || form->Destroying() || form->Loading()) continue;
      // Asking creates the form's window when it has none yet.
      if (AskWindow(form->Handle(), AC_QUERYSKINNED)) continue;
      SendToForm(form, Message);
    }
  }
  BroadcastToSkinnedForms(Message);
}

void BroadcastToSkinnedForms(TMessage& Message) {
  // Handlers may add or remove forms: walk a copy and skip entries gone meanwhile.
  const std::vector<TCustomForm*> forms = g_forms;
  for (TCustomForm* form : forms) {
    if (std::find(g_forms.begin(), g_forms.end(), form) == g_forms.end()) continue;
    if (!form || form->Destroying()) continue;
    SendToForm(form, Message);
  }
  if (g_adopted) {
    const std::vector<IacAdoptedEntry*> adopted = *g_adopted;
    for (IacAdoptedEntry* e : adopted) {
      if (!g_adopted || std::find(g_adopted->begin(), g_adopted->end(), e) == g_adopted->end()) continue;
      if (e && e->Wnd() && IsWindowVisible(e->Wnd()))
        SendOwnMessage(e->Wnd(), Message.Msg, Message.WParam, Message.LParam);
    }
  }
}

void BroadcastAlphaCmd(uint16_t Cmd, LPARAM LParam) {
  TMessage m{};
  m.Msg = SM_ALPHACMD;
  m.WParam = AlphaWParam(Cmd);
  m.LParam = LParam;
  BroadcastToForms(m);
}

// ---- the freeze

bool (*&AppMinimizedSource())() {
  static bool (*source)() = &RealAppMinimized;
  return source;
}

std::vector<std::pair<TCustomForm*, IacFormProvider*>> FreezableForms(TsSkinManager* Manager) {
  std::vector<std::pair<TCustomForm*, IacFormProvider*>> out;
  for (TCustomForm* form : g_forms) {
    if (!form || form->Destroying() || form->FormStyle() == fsMDIChild || !form->HandleAllocated()) continue;
    HWND h = form->Handle();
    if (IsIconic(h) || (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) continue;
    if (!form->Visible()) continue;  // not the window style: WM_SETREDRAW 0 clears it
    IacFormProvider* p = QueryProvider(form);
    if (!p || p->SkinManager() != Manager) continue;
    out.emplace_back(form, p);
  }
  return out;
}

bool SnapshotForSkinChange(TsSkinManager* Manager) {
  if (!Manager || AppMinimizedSource()() || Manager->LoadingOrReading()) return false;
  if (IsDefaultWithSkinChangeAnimation(Manager)) AnimationInProgress = true;
  for (auto& [form, provider] : FreezableForms(Manager)) {
    if (provider->HasBorderWindow()) provider->TakeSkinChangeSnapshot();
    provider->SetAnimPending(true);
  }
  return true;
}

void DropSkinChangeSnapshot(TsSkinManager* Manager) {
  if (!Manager) return;
  if (Manager->IsDefault()) AnimationInProgress = false;
  for (auto& [form, provider] : FreezableForms(Manager)) {
    provider->EndSkinChange(false);
    provider->SetAnimPending(false);
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 kRedrawAll);
  }
}

void FreezeForSkinChange(TsSkinManager* Manager) {
  if (!Manager || AppMinimizedSource()()) return;
  if (IsDefaultWithSkinChangeAnimation(Manager)) AnimationInProgress = true;
  for (auto& [form, provider] : FreezableForms(Manager)) {
    provider->SetAnimPending(true);
    if (provider->HasBorderWindow()) provider->ShowSkinChangeSnapshot();
    SendMessageA(form->Handle(), WM_SETREDRAW, 0, 0);
  }
}

void ThawAfterSkinChange(TsSkinManager* Manager) {
  if (!Manager || AppMinimizedSource()()) return;
  if (Manager->IsDefault()) AnimationInProgress = false;
  TacSkinChanging* changing = Manager->AnimEffects()->SkinChanging();
  for (auto& [form, provider] : FreezableForms(Manager)) {
    // The animation leaves the held form and its controls invalid: the redraw below draws
    // each of them once.
    if (changing->Active() && FormAnimationHooks().AnimateSkinChange) {
      const bool nc = provider->DrawsNonClient();
      FormAnimationHooks().AnimateSkinChange(form, nc ? changing->Time() : 0, 255, nc ? changing->Mode() : atFading);
    }
    provider->EndSkinChange(changing->Active());
    SendMessageA(form->Handle(), WM_SETREDRAW, 1, 0);
    provider->SetAnimPending(false);
    if (provider->DrawsNonClient())
      provider->RedrawAfterSkinChange(true);
    else
      RedrawWindow(form->Handle(), nullptr, nullptr,
                   kRedrawAll);
  }
}

// ---- the creation hook

HHOOK WindowCreationHook() { return g_hook; }

HHOOK(WINAPI*& CreationHookInstaller())(int, HOOKPROC, HINSTANCE, DWORD) {
  static HHOOK(WINAPI * installer)(int, HOOKPROC, HINSTANCE, DWORD) = &SetWindowsHookExA;
  return installer;
}

bool InstallCreationHook() {
  if (!g_adopted) g_adopted = new std::vector<IacAdoptedEntry*>;
  if (!g_hook) g_hook = CreationHookInstaller()(WH_CBT, &AlphaCBTHook, nullptr, GetCurrentThreadId());
  return g_hook != nullptr;
}

void RemoveCreationHook() {
  if (ForeignHooks().FreePopupAdapters) ForeignHooks().FreePopupAdapters();
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  if (g_adopted) {
    std::vector<IacAdoptedEntry*>* list = g_adopted;
    g_adopted = nullptr;  // entries freed below cannot reach the list any more
    for (IacAdoptedEntry* e : *list) delete e;
    delete list;
  }
}

// ---- shell icons

HICON AppSmallIcon() { return g_smallIcon; }
HICON AppLargeIcon() { return g_largeIcon; }

void InitSkinnedFormsUnit() {
  const std::string path = ParamStr(0);
  if (!g_smallIcon) g_smallIcon = FileIcon(path, SHGFI_SMALLICON);
  if (!g_largeIcon) g_largeIcon = FileIcon(path, 0);
}

void DoneSkinnedFormsUnit() {
  if (g_smallIcon) DestroyIcon(g_smallIcon);
  if (g_largeIcon) DestroyIcon(g_largeIcon);
  g_smallIcon = g_largeIcon = nullptr;
  g_forms.clear();
}

}  // namespace qv::skin
