// Fixtures of the window adapter tests: a plain top-level window of its own class, whose
// procedure records every message it gets and answers the command message with a marker,
// real child controls of the system, and the project's skin loaded into a manager.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "rtl/exceptions.h"
#include "windows/base/adapter_base.h"
#include "windows/adoption/window_adapters.h"
#include "windows/scroll/scroll_wnd.h"
#include "support/project_skin.h"

namespace qv::skin::test {

// What the plain window's own procedure answers to the command message.
inline constexpr LRESULT kOriginalAnswer = 77;

struct Recorded {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};
inline std::vector<Recorded>& OriginalLog() {
  static std::vector<Recorded> log;
  return log;
}
inline int OriginalCount(UINT Msg) {
  int n = 0;
  for (auto& r : OriginalLog()) n += r.Msg == Msg;
  return n;
}

LRESULT CALLBACK PlainWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
const char* PlainClassName();

// Pumps the thread's messages for about Milliseconds.
inline void Pump(DWORD Milliseconds) {
  const DWORD end = GetTickCount() + Milliseconds;
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

class AdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    InitWindowAdapters();
    OriginalLog().clear();
    top = CreateWindowExA(0, PlainClassName(), "top", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 400, 360,
                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(top);
  }
  void TearDown() override {
    if (IsWindow(top)) DestroyWindow(top);
    if (manager) Free(manager);
    manager = nullptr;
    OriginalLog().clear();
  }
  void LoadSkin() {
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  HWND Child(const char* cls, DWORD style, int x, int y, int w, int h) {
    return CreateWindowExA(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, top, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  HWND PlainChild() {
    return CreateWindowExA(0, PlainClassName(), "child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  WNDPROC ProcOf(HWND w) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC)); }

  HWND top = nullptr;
  TsSkinManager* manager = nullptr;
};

// Raises from the control's own handler of one message, once; it sits in front of the
// adapter in the control's window procedure.
class TRaisingHook : public TObject {
 public:
  TWndMethod Old;
  UINT RaiseOn = 0;
  void Call(TMessage& m) {
    if (m.Msg == RaiseOn) {
      RaiseOn = 0;
      throw EAbort("Abbruch im Steuerelement");
    }
    Old(m);
  }
};

}  // namespace qv::skin::test
