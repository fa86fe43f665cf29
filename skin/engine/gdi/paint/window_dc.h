// The device context a window's paint draws to: the one the caller gave, else the window's
// own (GetWindowDC), which is released when the holder goes.
#pragma once
#include <windows.h>

namespace qv::skin {

class TacWindowDC {
 public:
  TacWindowDC(HWND Wnd, HDC Given) : wnd_(Wnd), dc_(Given ? Given : GetWindowDC(Wnd)), own_(Given == nullptr) {}
  ~TacWindowDC() {
    if (own_ && dc_) ReleaseDC(wnd_, dc_);
  }
  TacWindowDC(const TacWindowDC&) = delete;
  TacWindowDC& operator=(const TacWindowDC&) = delete;

  HDC Handle() const { return dc_; }
  // Whether the DC is the window's own (none was given).
  bool Own() const { return own_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND wnd_;
  HDC dc_;
  bool own_;
};

}  // namespace qv::skin
