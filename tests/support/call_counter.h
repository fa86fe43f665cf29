// Counts, for as long as it lives, what a piece of painting costs in calls to the system:
// the program's own sends, every message the system hands to a window procedure of this
// thread by a send (the skin command by its sub-command), the device context and region
// calls, and the bitmaps made. Under Wine each send and each DC or region call is a trip
// through the system (and a bitmap made and freed costs more than many of them), so their
// number is what a repaint costs; tests pin the numbers as a guard against extra work.
// Calls are counted where the test executable makes them (tests/support/import_hook.h);
// what the system libraries call among themselves is not.
#pragma once
#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/import_hook.h"

namespace qv_test {

class TCallCounter {
 public:
  // AlphaMsg: the id of the skin command message (its sub-commands are counted apart).
  explicit TCallCounter(UINT AlphaMsg = 0) : alpha_(AlphaMsg) {
    Current() = this;
    Hook("user32.dll", "SendMessageA", reinterpret_cast<void*>(&SendA));
    Hook("user32.dll", "SendMessageW", reinterpret_cast<void*>(&SendW));
    Hook("user32.dll", "GetDC", reinterpret_cast<void*>(&GetDC_));
    Hook("user32.dll", "GetDCEx", reinterpret_cast<void*>(&GetDCEx_));
    Hook("user32.dll", "GetWindowDC", reinterpret_cast<void*>(&GetWindowDC_));
    Hook("user32.dll", "SetWindowRgn", reinterpret_cast<void*>(&SetWindowRgn_));
    Hook("user32.dll", "GetWindowRgn", reinterpret_cast<void*>(&GetWindowRgn_));
    Hook("gdi32.dll", "CreateCompatibleDC", reinterpret_cast<void*>(&CreateCompatibleDC_));
    Hook("gdi32.dll", "CreateDIBSection", reinterpret_cast<void*>(&CreateDIBSection_));
    Hook("gdi32.dll", "CreateCompatibleBitmap", reinterpret_cast<void*>(&CreateCompatibleBitmap_));
    Hook("gdi32.dll", "CreateRectRgn", reinterpret_cast<void*>(&CreateRectRgn_));
    Hook("gdi32.dll", "CreateRectRgnIndirect", reinterpret_cast<void*>(&CreateRectRgnIndirect_));
    Hook("gdi32.dll", "CombineRgn", reinterpret_cast<void*>(&CombineRgn_));
    Hook("gdi32.dll", "SelectClipRgn", reinterpret_cast<void*>(&SelectClipRgn_));
    Hook("gdi32.dll", "ExtSelectClipRgn", reinterpret_cast<void*>(&ExtSelectClipRgn_));
    Hook("gdi32.dll", "GetClipRgn", reinterpret_cast<void*>(&GetClipRgn_));
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Delivered, nullptr, GetCurrentThreadId());
  }
  ~TCallCounter() {
    if (hook_) UnhookWindowsHookEx(hook_);
    hooks_.clear();
    Current() = nullptr;
  }
  TCallCounter(const TCallCounter&) = delete;
  TCallCounter& operator=(const TCallCounter&) = delete;

  // The program's own SendMessageA/W calls (SendOwnMessage and the skin commands included).
  int Sends = 0;
  // Messages sent to this thread's windows, by id; skin commands by sub-command.
  std::map<UINT, int> Received;
  std::map<int, int> AlphaReceived;
  // Skin commands by window, then by sub-command; every message by window.
  std::map<HWND, std::map<int, int>> AlphaByWindow;
  std::map<HWND, int> ReceivedByWindow;
  // WM_PAINT and WM_NCPAINT sent to each window.
  std::map<HWND, int> Paints, NcPaints;
  // GetDC, GetDCEx, GetWindowDC, CreateCompatibleDC.
  int DCCalls = 0;
  // Region creation, combination, window regions and clip regions.
  int RegionCalls = 0;
  // CreateDIBSection, CreateCompatibleBitmap.
  int BitmapCalls = 0;
  std::map<std::string, int> ByName;

  int ReceivedOf(UINT Msg) const {
    auto i = Received.find(Msg);
    return i == Received.end() ? 0 : i->second;
  }
  int AlphaReceivedOf(int Cmd) const {
    auto i = AlphaReceived.find(Cmd);
    return i == AlphaReceived.end() ? 0 : i->second;
  }
  int AlphaTotal() const {
    int n = 0;
    for (const auto& a : AlphaReceived) n += a.second;
    return n;
  }
  // One line for a test's log: the totals and the calls by name.
  std::string Summary() const {
    std::string s = "sends " + std::to_string(Sends) + ", skin commands " + std::to_string(AlphaTotal()) +
                    ", DC calls " + std::to_string(DCCalls) + ", region calls " + std::to_string(RegionCalls) + ", bitmaps made " + std::to_string(BitmapCalls) + " (";
    for (const auto& n : ByName) s += n.first + " " + std::to_string(n.second) + " ";
    s += "); skin commands by sub-command:";
    for (const auto& a : AlphaReceived) s += " " + std::to_string(a.first) + ":" + std::to_string(a.second);
    s += "; messages:";
    for (const auto& r : Received)
      if (r.first != alpha_ || !alpha_) {
        char b[16];
        std::snprintf(b, sizeof b, " %04X:", r.first);
        s += b + std::to_string(r.second);
      }
    return s;
  }

 private:
  static TCallCounter*& Current() {
    static TCallCounter* current = nullptr;
    return current;
  }
  void Hook(const char* Module, const char* Name, void* Replacement) {
    hooks_.push_back(std::make_unique<TImportHook>(Module, Name, Replacement));
  }
  static void Bump(const char* Name, int TCallCounter::*Total) {
    if (TCallCounter* c = Current()) {
      ++(c->*Total);
      ++c->ByName[Name];
    }
  }
  template <typename F>
  static F Real(const char* Module, const char* Name) {
    return reinterpret_cast<F>(GetProcAddress(GetModuleHandleA(Module), Name));
  }
  static LRESULT CALLBACK Delivered(int Code, WPARAM W, LPARAM L) {
    if (Code == HC_ACTION)
      if (TCallCounter* c = Current()) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(L);
        ++c->Received[m->message];
        ++c->ReceivedByWindow[m->hwnd];
        if (m->message == WM_PAINT) ++c->Paints[m->hwnd];
        if (m->message == WM_NCPAINT) ++c->NcPaints[m->hwnd];
        if (c->alpha_ && m->message == c->alpha_) {
          ++c->AlphaReceived[HIWORD(m->wParam)];
          ++c->AlphaByWindow[m->hwnd][HIWORD(m->wParam)];
        }
      }
    return CallNextHookEx(nullptr, Code, W, L);
  }
  static LRESULT WINAPI SendA(HWND H, UINT M, WPARAM W, LPARAM L) {
    if (TCallCounter* c = Current()) ++c->Sends;
    static auto real = Real<decltype(&SendA)>("user32.dll", "SendMessageA");
    return real(H, M, W, L);
  }
  static LRESULT WINAPI SendW(HWND H, UINT M, WPARAM W, LPARAM L) {
    if (TCallCounter* c = Current()) ++c->Sends;
    static auto real = Real<decltype(&SendW)>("user32.dll", "SendMessageW");
    return real(H, M, W, L);
  }
#define QV_COUNTED_DC(Module, Ret, Name, Params, Args)                 \
  static Ret WINAPI Name##_ Params {                                    \
    Bump(#Name, &TCallCounter::DCCalls);                                \
    static auto real = Real<decltype(&Name##_)>(Module, #Name);         \
    return real Args;                                                   \
  }
#define QV_COUNTED_BMP(Module, Ret, Name, Params, Args)                \
  static Ret WINAPI Name##_ Params {                                    \
    Bump(#Name, &TCallCounter::BitmapCalls);                            \
    static auto real = Real<decltype(&Name##_)>(Module, #Name);         \
    return real Args;                                                   \
  }
#define QV_COUNTED_RGN(Module, Ret, Name, Params, Args)                \
  static Ret WINAPI Name##_ Params {                                    \
    Bump(#Name, &TCallCounter::RegionCalls);                            \
    static auto real = Real<decltype(&Name##_)>(Module, #Name);         \
    return real Args;                                                   \
  }
  QV_COUNTED_DC("user32.dll", HDC, GetDC, (HWND H), (H))
  QV_COUNTED_DC("user32.dll", HDC, GetDCEx, (HWND H, HRGN R, DWORD F), (H, R, F))
  QV_COUNTED_DC("user32.dll", HDC, GetWindowDC, (HWND H), (H))
  QV_COUNTED_DC("gdi32.dll", HDC, CreateCompatibleDC, (HDC D), (D))
  QV_COUNTED_BMP("gdi32.dll", HBITMAP, CreateDIBSection,
                 (HDC D, const BITMAPINFO* B, UINT U, void** P, HANDLE S, DWORD O), (D, B, U, P, S, O))
  QV_COUNTED_BMP("gdi32.dll", HBITMAP, CreateCompatibleBitmap, (HDC D, int W, int H), (D, W, H))
  QV_COUNTED_RGN("user32.dll", int, SetWindowRgn, (HWND H, HRGN R, BOOL B), (H, R, B))
  QV_COUNTED_RGN("user32.dll", int, GetWindowRgn, (HWND H, HRGN R), (H, R))
  QV_COUNTED_RGN("gdi32.dll", HRGN, CreateRectRgn, (int A, int B, int C, int D), (A, B, C, D))
  QV_COUNTED_RGN("gdi32.dll", HRGN, CreateRectRgnIndirect, (const RECT* R), (R))
  QV_COUNTED_RGN("gdi32.dll", int, CombineRgn, (HRGN D, HRGN A, HRGN B, int M), (D, A, B, M))
  QV_COUNTED_RGN("gdi32.dll", int, SelectClipRgn, (HDC D, HRGN R), (D, R))
  QV_COUNTED_RGN("gdi32.dll", int, ExtSelectClipRgn, (HDC D, HRGN R, int M), (D, R, M))
  QV_COUNTED_RGN("gdi32.dll", int, GetClipRgn, (HDC D, HRGN R), (D, R))
#undef QV_COUNTED_DC
#undef QV_COUNTED_BMP
#undef QV_COUNTED_RGN

  UINT alpha_ = 0;
  HHOOK hook_ = nullptr;
  std::vector<std::unique_ptr<TImportHook>> hooks_;
};

}  // namespace qv_test
