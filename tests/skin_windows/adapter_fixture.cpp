/*
 * Logs each message a test window receives before answering it, so tests can count what got past
 * an adapter.
 */
#include "skin_windows/adapter_fixture.h"

namespace qv::skin::test {

LRESULT CALLBACK PlainWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Recorded first, so messages that DefWindowProcA sends back here are logged after their cause.
  OriginalLog().push_back(Recorded{Wnd, Msg, WParam, LParam});
  if (Msg == SM_ALPHACMD) return kOriginalAnswer;
  return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

const char* PlainClassName() {
  // The static's initialiser runs once, so later calls don't register the class again.
  static const char* name = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "QuorvelAdapterTestWindow";
    RegisterClassA(&wc);
    return "QuorvelAdapterTestWindow";
  }();
  return name;
}

}  // namespace qv::skin::test
