// The pool of window procedures through which adapters subclass a window with GWL_WNDPROC.
// Each adapter that subclasses this way takes one slot; its procedure has an address of its
// own, so a party that subclassed over it can chain to it for as long as it likes. When the
// adapter lets go while someone else has subclassed over it, the slot's procedure stays in
// place and forwards to the procedure saved before the adapter; it takes itself out as soon
// as it is current again, and never outlives the window. A slot is reused only after it was
// taken out of the window's chain (or the window is gone).
#pragma once
#include <windows.h>

namespace qv::skin {

class TacMainWnd;

// A free slot (forwarders whose window is gone are reclaimed first); -1 when the pool is used
// up.
int AllocAdapterSlot();
// Installs the procedure of Slot on Wnd for Adapter; returns the procedure it replaced.
WNDPROC InstallAdapterSlot(int Slot, TacMainWnd* Adapter, HWND Wnd);
// The procedure of Slot.
WNDPROC AdapterSlotProc(int Slot);
// The procedure Slot passes messages on to; nil for a free slot.
WNDPROC AdapterSlotSaved(int Slot);
// The adapter lets go of Slot: its procedure is taken out of the window's chain, or left
// forwarding when someone else has subclassed over it. WindowGone: the window never calls it
// again, so the slot is free at once and the window is left as it is.
void ReleaseAdapterSlot(int Slot, bool WindowGone);
// The pool procedures end here (Slot is the procedure's number).
LRESULT AdapterSlotCall(int Slot, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Number of slots left for new subclassings (for diagnostics and tests).
int FreeAdapterProcSlots();

}  // namespace qv::skin
