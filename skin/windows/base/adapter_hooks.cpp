#include "windows/base/adapter_hooks.h"

#include <cstddef>
#include <vector>

#include "windows/base/adapter_base.h"

namespace qv::skin {

void TacWndHook::Call(TMessage& Message) {
  if (Adapter) {
    const TacAdapterCall running(Adapter);
    Adapter->WndProc(Message);
  } else {
    Old(Message);
  }
}

namespace {
// Hooks that someone else may still call (they chained over them).
std::vector<TacWndHook*>& ParkedHooks() {
  static std::vector<TacWndHook*> hooks;
  return hooks;
}
// Frees the parked hooks that nobody can call any more: their control is gone, or the hook is
// its WindowProc again (the parties above have left; the method it replaced goes back).
void ReclaimParkedHooks() {
  auto& hooks = ParkedHooks();
  for (size_t i = 0; i < hooks.size();) {
    TacWndHook* h = hooks[i];
    bool done = !h->Target;
    if (!done && h->Target->WindowProc == h->Method()) {
      h->Target->WindowProc = h->Old;
      done = true;
    }
    if (done) {
      hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(i));
      h->Unwatch();
      Free(h);
    } else {
      ++i;
    }
  }
}
}  // namespace

TacWndHook* HookAdapterWindowProc(TacMainWnd* Adapter, TControl* Control) {
  ReclaimParkedHooks();
  auto* hook = Create<TacWndHook>();
  hook->Adapter = Adapter;
  hook->Watch(Control);
  hook->Old = Control->WindowProc;
  Control->WindowProc = hook->Method();
  return hook;
}

void ReleaseAdapterHook(TacWndHook* hook) {
  // The hook's own record of its control is cleared when the control is freed.
  if (TControl* target = hook->Target; target && target->WindowProc == hook->Method()) {
    target->WindowProc = hook->Old;
    hook->Unwatch();
    Free(hook);
  } else {
    hook->Adapter = nullptr;
    ReclaimParkedHooks();
    ParkedHooks().push_back(hook);
  }
}

int ParkedAdapterHooks() {
  ReclaimParkedHooks();
  return static_cast<int>(ParkedHooks().size());
}

}  // namespace qv::skin
