// What a piece of painting costs in calls to the system, for the benchmarks under Wine: the
// device context, region, update, blit, bitmap, scroll-bar and window-procedure calls counted
// by name and timed where the executable makes them (hooks on its imports, as the tests' call
// counter; what the system libraries call among themselves is not counted), the messages sent
// to the thread's windows (a hook on the thread), and the cost of one call measured alone.
//
// A call's time is taken inside its hook: "time" includes the hooked calls made inside it (a
// send runs the window procedure, which calls the system again), "own time" leaves them out.
// So the own times of a piece of work add up to its whole time, less what runs between the
// calls in the program's own code (the skin's pixel work, for instance).
#pragma once
#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/import_hook.h"

namespace qv_bench {

struct CallTally {
  int Count = 0;
  double Micros = 0;     // inside the call, hooked calls inside it included
  double OwnMicros = 0;  // the same less the hooked calls inside it
};
using CallTallies = std::map<std::string, CallTally>;

inline double MicrosNow() {
  static const double perMicro = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart) / 1e6;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / perMicro;
}

namespace detail {
inline CallTallies* tallies = nullptr;
// Per open hooked call, the time of the hooked calls inside it.
inline std::vector<double> inner;

template <typename R, typename F>
R Timed(const char* Name, F Call) {
  if (!tallies) return Call();
  inner.push_back(0);
  const double t0 = MicrosNow();
  struct Close {
    const char* name;
    double t0;
    ~Close() {
      const double spent = MicrosNow() - t0;
      const double nested = inner.back();
      inner.pop_back();
      if (!inner.empty()) inner.back() += spent;
      if (tallies) {
        CallTally& t = (*tallies)[name];
        ++t.Count;
        t.Micros += spent;
        t.OwnMicros += spent - nested;
      }
    }
  } close{Name, t0};
  return Call();
}

template <typename F>
F Real(const char* Module, const char* Name) {
  return reinterpret_cast<F>(GetProcAddress(GetModuleHandleA(Module), Name));
}

#define QV_BENCH_COUNTED(Module, Ret, Name, Params, Args)                 \
  inline Ret WINAPI Name##_ Params {                                      \
    static auto real = Real<decltype(&Name##_)>(Module, #Name);           \
    return Timed<Ret>(#Name, [&]() -> Ret { return real Args; });         \
  }
QV_BENCH_COUNTED("user32.dll", HDC, GetDC, (HWND H), (H))
QV_BENCH_COUNTED("user32.dll", HDC, GetDCEx, (HWND H, HRGN R, DWORD F), (H, R, F))
QV_BENCH_COUNTED("user32.dll", HDC, GetWindowDC, (HWND H), (H))
QV_BENCH_COUNTED("user32.dll", int, ReleaseDC, (HWND H, HDC D), (H, D))
QV_BENCH_COUNTED("user32.dll", BOOL, GetUpdateRect, (HWND H, LPRECT R, BOOL E), (H, R, E))
QV_BENCH_COUNTED("user32.dll", int, GetUpdateRgn, (HWND H, HRGN R, BOOL E), (H, R, E))
QV_BENCH_COUNTED("user32.dll", int, GetWindowRgn, (HWND H, HRGN R), (H, R))
QV_BENCH_COUNTED("user32.dll", int, SetWindowRgn, (HWND H, HRGN R, BOOL B), (H, R, B))
QV_BENCH_COUNTED("user32.dll", BOOL, UpdateWindow, (HWND H), (H))
QV_BENCH_COUNTED("user32.dll", BOOL, RedrawWindow, (HWND H, const RECT* R, HRGN G, UINT F), (H, R, G, F))
QV_BENCH_COUNTED("user32.dll", BOOL, InvalidateRect, (HWND H, const RECT* R, BOOL E), (H, R, E))
QV_BENCH_COUNTED("user32.dll", HDC, BeginPaint, (HWND H, LPPAINTSTRUCT P), (H, P))
QV_BENCH_COUNTED("user32.dll", BOOL, EndPaint, (HWND H, const PAINTSTRUCT* P), (H, P))
QV_BENCH_COUNTED("user32.dll", LRESULT, SendMessageA, (HWND H, UINT M, WPARAM W, LPARAM L), (H, M, W, L))
QV_BENCH_COUNTED("user32.dll", LRESULT, SendMessageW, (HWND H, UINT M, WPARAM W, LPARAM L), (H, M, W, L))
QV_BENCH_COUNTED("user32.dll", LRESULT, CallWindowProcA, (WNDPROC P, HWND H, UINT M, WPARAM W, LPARAM L),
                 (P, H, M, W, L))
QV_BENCH_COUNTED("user32.dll", BOOL, GetScrollInfo, (HWND H, int B, LPSCROLLINFO I), (H, B, I))
QV_BENCH_COUNTED("user32.dll", int, SetScrollInfo, (HWND H, int B, LPCSCROLLINFO I, BOOL R), (H, B, I, R))
QV_BENCH_COUNTED("user32.dll", BOOL, GetWindowRect, (HWND H, LPRECT R), (H, R))
QV_BENCH_COUNTED("user32.dll", BOOL, GetClientRect, (HWND H, LPRECT R), (H, R))
QV_BENCH_COUNTED("user32.dll", BOOL, ClientToScreen, (HWND H, LPPOINT P), (H, P))
QV_BENCH_COUNTED("user32.dll", BOOL, ScreenToClient, (HWND H, LPPOINT P), (H, P))
QV_BENCH_COUNTED("user32.dll", int, MapWindowPoints, (HWND A, HWND B, LPPOINT P, UINT N), (A, B, P, N))
QV_BENCH_COUNTED("user32.dll", BOOL, IsWindowVisible, (HWND H), (H))
QV_BENCH_COUNTED("user32.dll", LONG, GetWindowLongA, (HWND H, int I), (H, I))
QV_BENCH_COUNTED("user32.dll", HWND, GetParent, (HWND H), (H))
QV_BENCH_COUNTED("user32.dll", HANDLE, GetPropA, (HWND H, LPCSTR N), (H, N))
QV_BENCH_COUNTED("gdi32.dll", HDC, CreateCompatibleDC, (HDC D), (D))
QV_BENCH_COUNTED("gdi32.dll", HBITMAP, CreateCompatibleBitmap, (HDC D, int W, int H), (D, W, H))
QV_BENCH_COUNTED("gdi32.dll", HBITMAP, CreateDIBSection, (HDC D, const BITMAPINFO* B, UINT U, void** P, HANDLE S, DWORD O),
                 (D, B, U, P, S, O))
QV_BENCH_COUNTED("gdi32.dll", BOOL, DeleteDC, (HDC D), (D))
QV_BENCH_COUNTED("gdi32.dll", BOOL, DeleteObject, (HGDIOBJ O), (O))
QV_BENCH_COUNTED("gdi32.dll", HGDIOBJ, SelectObject, (HDC D, HGDIOBJ O), (D, O))
QV_BENCH_COUNTED("gdi32.dll", BOOL, GdiFlush, (), ())
QV_BENCH_COUNTED("gdi32.dll", int, SaveDC, (HDC D), (D))
QV_BENCH_COUNTED("gdi32.dll", BOOL, RestoreDC, (HDC D, int S), (D, S))
QV_BENCH_COUNTED("gdi32.dll", HRGN, CreateRectRgn, (int A, int B, int C, int D), (A, B, C, D))
QV_BENCH_COUNTED("gdi32.dll", HRGN, CreateRectRgnIndirect, (const RECT* R), (R))
QV_BENCH_COUNTED("gdi32.dll", int, CombineRgn, (HRGN D, HRGN A, HRGN B, int M), (D, A, B, M))
QV_BENCH_COUNTED("gdi32.dll", int, SelectClipRgn, (HDC D, HRGN R), (D, R))
QV_BENCH_COUNTED("gdi32.dll", int, ExtSelectClipRgn, (HDC D, HRGN R, int M), (D, R, M))
QV_BENCH_COUNTED("gdi32.dll", int, GetClipRgn, (HDC D, HRGN R), (D, R))
QV_BENCH_COUNTED("gdi32.dll", int, GetClipBox, (HDC D, LPRECT R), (D, R))
QV_BENCH_COUNTED("gdi32.dll", int, ExcludeClipRect, (HDC D, int A, int B, int C, int E), (D, A, B, C, E))
QV_BENCH_COUNTED("gdi32.dll", int, IntersectClipRect, (HDC D, int A, int B, int C, int E), (D, A, B, C, E))
QV_BENCH_COUNTED("gdi32.dll", BOOL, BitBlt, (HDC D, int X, int Y, int W, int H, HDC S, int SX, int SY, DWORD R),
                 (D, X, Y, W, H, S, SX, SY, R))
#undef QV_BENCH_COUNTED
}  // namespace detail

// The hooks on the executable's imports, in place while the object lives; Take runs a piece
// of work and returns its calls by name. Nothing is counted outside Take.
class TSystemCallProfile {
 public:
  TSystemCallProfile() {
#define QV_BENCH_HOOK(Module, Name) \
  hooks_.push_back(std::make_unique<qv_test::TImportHook>(Module, #Name, reinterpret_cast<void*>(&detail::Name##_)))
    QV_BENCH_HOOK("user32.dll", GetDC);
    QV_BENCH_HOOK("user32.dll", GetDCEx);
    QV_BENCH_HOOK("user32.dll", GetWindowDC);
    QV_BENCH_HOOK("user32.dll", ReleaseDC);
    QV_BENCH_HOOK("user32.dll", GetUpdateRect);
    QV_BENCH_HOOK("user32.dll", GetUpdateRgn);
    QV_BENCH_HOOK("user32.dll", GetWindowRgn);
    QV_BENCH_HOOK("user32.dll", SetWindowRgn);
    QV_BENCH_HOOK("user32.dll", UpdateWindow);
    QV_BENCH_HOOK("user32.dll", RedrawWindow);
    QV_BENCH_HOOK("user32.dll", InvalidateRect);
    QV_BENCH_HOOK("user32.dll", BeginPaint);
    QV_BENCH_HOOK("user32.dll", EndPaint);
    QV_BENCH_HOOK("user32.dll", SendMessageA);
    QV_BENCH_HOOK("user32.dll", SendMessageW);
    QV_BENCH_HOOK("user32.dll", CallWindowProcA);
    QV_BENCH_HOOK("user32.dll", GetScrollInfo);
    QV_BENCH_HOOK("user32.dll", SetScrollInfo);
    QV_BENCH_HOOK("user32.dll", GetWindowRect);
    QV_BENCH_HOOK("user32.dll", GetClientRect);
    QV_BENCH_HOOK("user32.dll", ClientToScreen);
    QV_BENCH_HOOK("user32.dll", ScreenToClient);
    QV_BENCH_HOOK("user32.dll", MapWindowPoints);
    QV_BENCH_HOOK("user32.dll", IsWindowVisible);
    QV_BENCH_HOOK("user32.dll", GetWindowLongA);
    QV_BENCH_HOOK("user32.dll", GetParent);
    QV_BENCH_HOOK("user32.dll", GetPropA);
    QV_BENCH_HOOK("gdi32.dll", CreateCompatibleDC);
    QV_BENCH_HOOK("gdi32.dll", CreateCompatibleBitmap);
    QV_BENCH_HOOK("gdi32.dll", CreateDIBSection);
    QV_BENCH_HOOK("gdi32.dll", DeleteDC);
    QV_BENCH_HOOK("gdi32.dll", DeleteObject);
    QV_BENCH_HOOK("gdi32.dll", SelectObject);
    QV_BENCH_HOOK("gdi32.dll", GdiFlush);
    QV_BENCH_HOOK("gdi32.dll", SaveDC);
    QV_BENCH_HOOK("gdi32.dll", RestoreDC);
    QV_BENCH_HOOK("gdi32.dll", CreateRectRgn);
    QV_BENCH_HOOK("gdi32.dll", CreateRectRgnIndirect);
    QV_BENCH_HOOK("gdi32.dll", CombineRgn);
    QV_BENCH_HOOK("gdi32.dll", SelectClipRgn);
    QV_BENCH_HOOK("gdi32.dll", ExtSelectClipRgn);
    QV_BENCH_HOOK("gdi32.dll", GetClipRgn);
    QV_BENCH_HOOK("gdi32.dll", GetClipBox);
    QV_BENCH_HOOK("gdi32.dll", ExcludeClipRect);
    QV_BENCH_HOOK("gdi32.dll", IntersectClipRect);
    QV_BENCH_HOOK("gdi32.dll", BitBlt);
#undef QV_BENCH_HOOK
  }
  TSystemCallProfile(const TSystemCallProfile&) = delete;
  TSystemCallProfile& operator=(const TSystemCallProfile&) = delete;

  template <typename F>
  CallTallies Take(F Work) {
    CallTallies t;
    detail::tallies = &t;
    Work();
    detail::tallies = nullptr;
    return t;
  }

 private:
  std::vector<std::unique_ptr<qv_test::TImportHook>> hooks_;
};

// How often the calls of the given names were made, added up.
inline int CountOf(const CallTallies& Calls, const std::vector<const char*>& Names) {
  int n = 0;
  for (const char* name : Names) {
    auto i = Calls.find(name);
    if (i != Calls.end()) n += i->second.Count;
  }
  return n;
}

// What a piece of work sends, counted by a hook on this thread's window procedures: every
// message sent to a window of the thread, by the program or by the system, the WM_PAINT and
// WM_NCPAINT among them, and the skin commands (AlphaMsg).
struct SendCount {
  int Sends = 0, Paints = 0, NcPaints = 0, SkinCommands = 0;
  std::map<UINT, int> ByMessage;
};
namespace detail {
inline SendCount* counting = nullptr;
inline UINT countedAlpha = 0;
inline LRESULT CALLBACK CountSent(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && counting) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
    ++counting->Sends;
    ++counting->ByMessage[m->message];
    if (m->message == WM_PAINT) ++counting->Paints;
    if (m->message == WM_NCPAINT) ++counting->NcPaints;
    if (countedAlpha && m->message == countedAlpha) ++counting->SkinCommands;
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}
}  // namespace detail
template <typename F>
SendCount CountSends(UINT AlphaMsg, F Work) {
  SendCount c;
  detail::counting = &c;
  detail::countedAlpha = AlphaMsg;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &detail::CountSent, nullptr, GetCurrentThreadId());
  Work();
  if (hook) UnhookWindowsHookEx(hook);
  detail::counting = nullptr;
  return c;
}

// Median over 31 samples of Calls calls of Body, in us per call, GDI flushed in each sample.
template <typename F>
double MicrosPerCall(F Body, int Calls = 200) {
  for (int i = 0; i < std::max(1, Calls / 4); ++i) Body();
  std::vector<double> runs;
  for (int r = 0; r < 31; ++r) {
    const double t0 = MicrosNow();
    for (int i = 0; i < Calls; ++i) Body();
    GdiFlush();
    runs.push_back((MicrosNow() - t0) / Calls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace qv_bench
