#include "windows/base/adapter_slots.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "gui/forms/forms.h"
#include "gui/messages/reflected_messages.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

namespace {

constexpr int kSlotCount = 512;
enum class SlotState : uint8_t { Free, Live, Forwarding };
struct ProcSlot {
  SlotState State = SlotState::Free;
  TacMainWnd* Adapter = nullptr;
  WNDPROC Saved = nullptr;
  HWND Wnd = nullptr;
};
ProcSlot g_slots[kSlotCount];

template <int N>
LRESULT CALLBACK SlotProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  return AdapterSlotCall(N, Wnd, Msg, WParam, LParam);
}
template <int... I>
constexpr std::array<WNDPROC, sizeof...(I)> MakeSlotProcs(std::integer_sequence<int, I...>) {
  return {{&SlotProc<I>...}};
}
const std::array<WNDPROC, kSlotCount> g_procs = MakeSlotProcs(std::make_integer_sequence<int, kSlotCount>{});

void FreeSlot(int i) { g_slots[i] = ProcSlot{}; }
// A forwarder whose window is gone can be called by nobody any more (a party that restored
// the procedure it saved without looking can leave one out of every chain).
void ReclaimDeadForwarders() {
  for (int i = 0; i < kSlotCount; ++i)
    if (g_slots[i].State == SlotState::Forwarding && !IsWindow(g_slots[i].Wnd)) FreeSlot(i);
}
int AllocSlot() {
  ReclaimDeadForwarders();
  for (int i = 0; i < kSlotCount; ++i)
    if (g_slots[i].State == SlotState::Free) return i;
  return -1;
}
WNDPROC CurrentProc(HWND Wnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC)); }

}  // namespace

int AllocAdapterSlot() { return AllocSlot(); }

WNDPROC InstallAdapterSlot(int Slot, TacMainWnd* Adapter, HWND Wnd) {
  const WNDPROC saved = CurrentProc(Wnd);
  g_slots[Slot] = ProcSlot{SlotState::Live, Adapter, saved, Wnd};
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_procs[Slot]));
  return saved;
}

WNDPROC AdapterSlotProc(int Slot) { return g_procs[Slot]; }

WNDPROC AdapterSlotSaved(int Slot) { return g_slots[Slot].Saved; }

void ReleaseAdapterSlot(int i, bool WindowGone) {
  ProcSlot& s = g_slots[i];
  if (WindowGone || !IsWindow(s.Wnd)) {
    FreeSlot(i);
  } else if (CurrentProc(s.Wnd) == g_procs[i]) {
    SetWindowLongPtrA(s.Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.Saved));
    FreeSlot(i);
  } else {
    s.State = SlotState::Forwarding;
    s.Adapter = nullptr;
  }
}

LRESULT AdapterSlotCall(int Slot, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  ProcSlot& s = g_slots[Slot];
  switch (s.State) {
    case SlotState::Live: {
      // Pointers sent from other threads or processes never reach an adapter: the window's
      // own procedure gets them, as it would without the adapter.
      if (PointerMessageFromOutside(Msg, WParam, LParam))
        return CallWindowProcA(s.Saved, Wnd, Msg, WParam, LParam);
      TMessage m{Msg, WParam, LParam, 0};
      const TacAdapterCall running(s.Adapter);
      // Nothing may unwind through the system's dispatch.
      try {
        s.Adapter->WndProc(m);
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(nullptr, e);
      } catch (...) {
        if (Application) Application->HandleException(nullptr, Exception(SUnknown));
      }
      if (Msg == WM_NCDESTROY && s.Wnd == Wnd && s.State != SlotState::Free) {
        // The window is gone: nobody can call this procedure for it any more.
        if (s.State == SlotState::Live && s.Adapter)
          s.Adapter->GiveBackWindow({.WindowGone = true});
        else
          FreeSlot(Slot);
      }
      return m.Result;
    }
    case SlotState::Forwarding: {
      const WNDPROC saved = s.Saved;
      if (CurrentProc(Wnd) == g_procs[Slot]) {
        // The parties above have gone: take the forwarder out of the chain.
        SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        FreeSlot(Slot);
      }
      const LRESULT r = CallWindowProcA(saved, Wnd, Msg, WParam, LParam);
      if (Msg == WM_NCDESTROY && s.State == SlotState::Forwarding && s.Wnd == Wnd) FreeSlot(Slot);
      return r;
    }
    default:
      return DefWindowProcA(Wnd, Msg, WParam, LParam);
  }
}

int FreeAdapterProcSlots() {
  ReclaimDeadForwarders();
  int n = 0;
  for (auto& s : g_slots)
    if (s.State == SlotState::Free) ++n;
  return n;
}

}  // namespace qv::skin
