/*
 * Creates hidden windows that pass their messages to a method. A heap-allocated Binding in the
 * window's user data holds the method; AllocateHWnd puts it there and DeallocateHWnd frees it.
 * Exceptions from the method end in HandleControlException and do not cross into the system.
 */
#include "gui/messages/utility_window.h"

#include "gui/app/exception_handler.h"
#include "gui/messages/reflected_messages.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/window_class.h"

namespace qv {

namespace {
struct Binding {
  TWndMethod method;
};

LRESULT CALLBACK UtilWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* b = reinterpret_cast<Binding*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (!b) return DefWindowProcA(h, msg, wp, lp);
  if (PointerMessageFromOutside(msg, wp, lp)) return 0;
  TMessage m{msg, wp, lp, 0};
  // Copy the method: the handler may free the window (and the binding) it runs in.
  TWndMethod method = b->method;
  try {
    method(m);
  } catch (const std::exception& e) {
    HandleControlException(nullptr, e);
  } catch (...) {
    HandleControlException(nullptr, Exception(SUnknown));
  }
  return m.Result;
}
}  // namespace

HWND AllocateHWnd(const TWndMethod& Method) {
  GuardPointerMessages();
  HINSTANCE inst = GetModuleHandleA(nullptr);
  RegisterWindowClassOnce(inst, "TPUtilWindow", UtilWndProc);
  HWND h = CreateWindowExA(WS_EX_TOOLWINDOW, "TPUtilWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
  // Attached after creation, so messages sent during CreateWindowExA go to DefWindowProcA.
  if (h) SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Binding{Method}));
  return h;
}

void DeallocateHWnd(HWND Wnd) {
  if (!Wnd) return;
  auto* b = reinterpret_cast<Binding*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
  // Cleared before DestroyWindow, so the messages of destruction no longer reach the method.
  SetWindowLongPtrA(Wnd, GWLP_USERDATA, 0);
  DestroyWindow(Wnd);
  delete b;
}

}  // namespace qv
