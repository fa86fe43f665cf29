// A window's drawing switched off (WM_SETREDRAW) for the length of a scope and on again
// however the scope ends, an exception of a handler reached meanwhile included.
#pragma once

#include <windows.h>

namespace qv::skin {

class RedrawOffScope {
 public:
  // Nothing is switched for a null window or when Active is false.
  explicit RedrawOffScope(HWND Wnd, bool Active = true) : wnd_(Active ? Wnd : nullptr) {
    if (wnd_) SendMessageW(wnd_, WM_SETREDRAW, FALSE, 0);
  }
  // Drawing comes back while the window exists (what ran meanwhile may have destroyed it).
  ~RedrawOffScope() {
    if (wnd_ && IsWindow(wnd_)) SendMessageW(wnd_, WM_SETREDRAW, TRUE, 0);
  }
  RedrawOffScope(const RedrawOffScope&) = delete;
  RedrawOffScope& operator=(const RedrawOffScope&) = delete;

 private:
  HWND wnd_;
};

}  // namespace qv::skin
