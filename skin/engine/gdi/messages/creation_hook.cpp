#include "gdi/messages/creation_hook.h"

#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"

namespace qv::skin {

namespace {

HHOOK g_hook = nullptr;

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

HHOOK WindowCreationHook() { return g_hook; }

HHOOK(WINAPI*& CreationHookInstaller())(int, HOOKPROC, HINSTANCE, DWORD) {
  static HHOOK(WINAPI * installer)(int, HOOKPROC, HINSTANCE, DWORD) = &SetWindowsHookExA;
  return installer;
}

bool InstallCreationHook() {
  OpenAdoptedList();
  if (!g_hook) g_hook = CreationHookInstaller()(WH_CBT, &AlphaCBTHook, nullptr, GetCurrentThreadId());
  return g_hook != nullptr;
}

void RemoveCreationHook() {
  if (ForeignHooks().FreePopupAdapters) ForeignHooks().FreePopupAdapters();
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  CloseAdoptedList();
}

}  // namespace qv::skin
