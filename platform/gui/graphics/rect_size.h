// The width and height of a system rectangle (right and bottom exclusive), and of a window's
// outer and client rectangles: the one rule every layer measures a RECT by.
#pragma once
#include <windows.h>

#include <cstdint>

namespace qv {

constexpr LONG RectWidth(const RECT& R) { return R.right - R.left; }
constexpr LONG RectHeight(const RECT& R) { return R.bottom - R.top; }

// GetWindowRect's and GetClientRect's width and height; 0 for no window.
inline int32_t WindowRectWidth(HWND Wnd) {
  RECT r{};
  GetWindowRect(Wnd, &r);
  return RectWidth(r);
}
inline int32_t WindowRectHeight(HWND Wnd) {
  RECT r{};
  GetWindowRect(Wnd, &r);
  return RectHeight(r);
}
inline int32_t ClientRectWidth(HWND Wnd) {
  RECT r{};
  GetClientRect(Wnd, &r);
  return RectWidth(r);
}
inline int32_t ClientRectHeight(HWND Wnd) {
  RECT r{};
  GetClientRect(Wnd, &r);
  return RectHeight(r);
}

}  // namespace qv
