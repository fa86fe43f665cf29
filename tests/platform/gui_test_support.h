// Helpers of the class-library tests that create windows: the dialog recorder that keeps
// every message box off the screen, and a bounded message pump.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/forms/forms.h"

namespace qv_test {

// Starts the class library and records message boxes instead of showing them.
class DialogRecorder {
 public:
  DialogRecorder() {
    qv::InitializeClassLibrary();
    qv::Dialogs().MessageBox = [this](HWND, const std::string& text, const std::string& caption, UINT) {
      Texts.push_back(text);
      Captions.push_back(caption);
      return IDOK;
    };
  }
  ~DialogRecorder() { qv::ResetDialogs(); }
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  std::vector<std::string> Texts;
  std::vector<std::string> Captions;
};

// Dispatches messages until Done() holds or the deadline passes; returns Done().
inline bool PumpUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 10000) {
  DWORD start = GetTickCount();
  while (!Done()) {
    if (GetTickCount() - start > TimeoutMs) return Done();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      if (Done()) return true;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Dispatches what is queued now.
inline void PumpPending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace qv_test
