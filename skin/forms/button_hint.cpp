/*
 * Shows a small text popup near the cursor for as long as its object lives. The constructor
 * registers the window class, measures the text, keeps the popup inside the work area and shows it
 * without activation; the destructor destroys it. The text travels as the window's title, which
 * HintProc reads back when painting, and both measuring and painting use HintFont so that the size
 * fits.
 */
#include "forms/button_hint.h"

#include <algorithm>

#include "gui/forms.h"

namespace qv::skin {

namespace {

constexpr wchar_t kClassName[] = L"TacButtonHint";
constexpr int kMaxWidth = 800;

std::wstring Wide(const std::string& s) {
  if (s.empty()) return {};
  // The explicit length means n counts no terminator; the wstring supplies its own.
  const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

HFONT HintFont() {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof(m);
  // Created on the first call and kept for the life of the process, so callers must not delete it.
  static HFONT font = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(m), &m, 0)
                          ? CreateFontIndirectW(&m.lfStatusFont)
                          : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return font;
}

LRESULT CALLBACK HintProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Wnd, &ps);
      RECT r;
      GetClientRect(Wnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
      wchar_t text[1024];
      GetWindowTextW(Wnd, text, 1024);
      HGDIOBJ old = SelectObject(dc, HintFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
      InflateRect(&r, -2, -2);
      DrawTextW(dc, text, -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
      SelectObject(dc, old);
      EndPaint(Wnd, &ps);
      return 0;
    }
    case WM_NCHITTEST:
      // Mouse input passes to the window of the same thread beneath the hint.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcW(Wnd, Msg, WParam, LParam);
  }
}

void RegisterHintClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSW c{};
  c.lpfnWndProc = &HintProc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  c.lpszClassName = kClassName;
  c.style = CS_SAVEBITS;
  RegisterClassW(&c);
  done = true;
}

}  // namespace

TacButtonHint::TacButtonHint(const std::string& Text, POINT Cursor) : text_(Text) {
  RegisterHintClass();
  const std::wstring w = Wide(Text);
  // The size the text needs, at most 800 pixels wide, plus the border and 4 pixels.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, HintFont());
  RECT t{0, 0, kMaxWidth, 0};
  DrawTextW(dc, w.c_str(), -1, &t, DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Text 100 pixels wide gives 108: the border takes 2 and the painting inset 4, leaving 102, so
  // lines don't wrap differently from the measurement.
  const int width = (t.right - t.left) + 6 + 2;
  const int height = (t.bottom - t.top) + 2 + 2 + 4;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = Cursor.x + 8, y = Cursor.y + 16;
  // The left and top limits are applied last, so an oversized hint still shows its beginning. With
  // work.right 1920, width 108 and the cursor at 1900, x goes from 1908 to 1812.
  x = std::max<int>(work.left, std::min<int>(x, work.right - width));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  HWND owner = Application ? Application->Handle() : nullptr;
  wnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, w.c_str(), WS_POPUP | WS_BORDER,
                         x, y, width, height, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Showing it this way leaves the focus with the window the user is working in.
  if (wnd_) ShowWindow(wnd_, SW_SHOWNOACTIVATE);
}

TacButtonHint::~TacButtonHint() {
  if (wnd_) DestroyWindow(wnd_);
}

}  // namespace qv::skin
