/*
 * Reads and writes colour properties of class-library controls by name, and asks the system for a
 * window's geometry and text. The functions keep no state and can be called in any order. The
 * search for a control walks the ownership tree, not the tree of windows.
 */
#include "windows/base/adapted_window.h"

#include "classes/published_props.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/string_utils.h"

namespace qv::skin {

void WriteColorProp(TControl* Control, const std::string& PropName, TColor Value) {
  if (Control && PropertyExists(Control, PropName)) AssignOrdProp(Control, PropName, static_cast<int64_t>(Value));
}

COLORREF ReadColorProp(TControl* Control, const std::string& PropName) {
  // A missing property gives 0, which is also black; a caller that must tell them apart checks
  // PropertyExists itself.
  if (!Control || !PropertyExists(Control, PropName)) return 0;
  return ResolveColor(static_cast<uint32_t>(OrdPropValue(Control, PropName)));
}

TWinControl* FindControlByHandle(HWND Handle, TComponent* Owner) {
  if (!Owner) return nullptr;
  for (int i = 0; i < Owner->ComponentCount(); ++i) {
    TComponent* c = Owner->Components(i);
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated() && w->Handle() == Handle) return w;
    if (TWinControl* found = FindControlByHandle(Handle, c)) return found;
  }
  return nullptr;
}

void GetWindowGeometry(HWND Handle, HWND& ParentWnd, RECT& WindowRect, POINT& WindowPos, SIZE& WindowSize,
                       RECT& ParentRect) {
  GetWindowRect(Handle, &WindowRect);
  ParentWnd = GetParent(Handle);
  ParentRect = RECT{};
  if (ParentWnd) GetWindowRect(ParentWnd, &ParentRect);
  WindowSize.cx = RectWidth(WindowRect);
  WindowSize.cy = RectHeight(WindowRect);
  WindowPos = POINT{WindowRect.left, WindowRect.top};
  // With the parent's client origin at screen (100, 50), a window at (130, 70) gets (30, 20).
  // Without a parent the position stays in screen coordinates.
  if (ParentWnd) ScreenToClient(ParentWnd, &WindowPos);
}

std::wstring GetWndText(HWND Handle) {
  if (IsNTPlatform) {
    const int n = GetWindowTextLengthW(Handle);
    if (n <= 0) return {};
    // The extra place is for the terminating null; the count returned leaves it out, so the resize
    // drops it.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(Handle, s.data(), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
  }
  char buf[1000] = {};
  SendMessageA(Handle, WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf));
  buf[sizeof(buf) - 1] = 0;
  std::wstring s;
  // Going through unsigned char keeps byte 0xE9 at 0x00E9 instead of sign-extending it.
  for (const char* p = buf; *p; ++p) s.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  return s;
}

std::string GetWndTextA(HWND Handle) {
  return WideToAnsi(GetWndText(Handle));
}

}  // namespace qv::skin
