// Counts, for as long as it lives, what a piece of painting costs in calls to the system:
// the program's own sends, every message the system hands to a window procedure of this
// thread by a send (the skin command by its sub-command), the device context, region,
// update, blit, bitmap, scroll-bar and window-procedure calls by name, and the bitmaps made.
// Under Wine each send and each DC or region call is a trip through the system (and a bitmap
// made and freed costs more than many of them), so their number is what a repaint costs;
// tests pin the numbers as a guard against extra work, the benchmarks under Wine also time
// the calls.
// Calls are counted where the executable makes them (tests/support/import_hook.h); what the
// system libraries call among themselves is not. Each hook passes the call on to what the
// import entry held before it, so that a test's own hook on the same function still runs.
//
// A timed call's time is taken inside its hook: Micros includes the hooked calls made inside
// it (a send runs the window procedure, which calls the system again), OwnMicros leaves them
// out. So the own times of a piece of work add up to its whole time, less what runs between
// the calls in the program's own code (the skin's pixel work, for instance).
#pragma once
#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/import_hook.h"

namespace qv_test {

struct TCallTally {
  int Count = 0;
  double Micros = 0;     // inside the call, hooked calls inside it included (timed counters)
  double OwnMicros = 0;  // the same less the hooked calls inside it
};
using TCallTallies = std::map<std::string, TCallTally, std::less<>>;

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

// How often the calls of the given names were made, added up.
inline int CountOf(const TCallTallies& Calls, const std::vector<const char*>& Names) {
  int n = 0;
  for (const char* name : Names) {
    auto i = Calls.find(std::string_view(name));
    if (i != Calls.end()) n += i->second.Count;
  }
  return n;
}

// The hooked functions: module, result, name, parameters, arguments, and the total each
// adds to (Other: only its count by name).
#define QV_COUNTED_CALLS(X)                                                                                   \
  X("user32.dll", LRESULT, SendMessageA, (HWND H, UINT M, WPARAM W, LPARAM L), (H, M, W, L), Sends)         \
  X("user32.dll", LRESULT, SendMessageW, (HWND H, UINT M, WPARAM W, LPARAM L), (H, M, W, L), Sends)         \
  X("user32.dll", HDC, GetDC, (HWND H), (H), DCCalls)                                                         \
  X("user32.dll", HDC, GetDCEx, (HWND H, HRGN R, DWORD F), (H, R, F), DCCalls)                                \
  X("user32.dll", HDC, GetWindowDC, (HWND H), (H), DCCalls)                                                   \
  X("gdi32.dll", HDC, CreateCompatibleDC, (HDC D), (D), DCCalls)                                              \
  X("gdi32.dll", HBITMAP, CreateDIBSection, (HDC D, const BITMAPINFO* B, UINT U, void** P, HANDLE S, DWORD O), \
    (D, B, U, P, S, O), BitmapCalls)                                                                          \
  X("gdi32.dll", HBITMAP, CreateCompatibleBitmap, (HDC D, int W, int H), (D, W, H), BitmapCalls)              \
  X("user32.dll", int, SetWindowRgn, (HWND H, HRGN R, BOOL B), (H, R, B), RegionCalls)                        \
  X("user32.dll", int, GetWindowRgn, (HWND H, HRGN R), (H, R), RegionCalls)                                   \
  X("gdi32.dll", HRGN, CreateRectRgn, (int A, int B, int C, int D), (A, B, C, D), RegionCalls)                \
  X("gdi32.dll", HRGN, CreateRectRgnIndirect, (const RECT* R), (R), RegionCalls)                              \
  X("gdi32.dll", int, CombineRgn, (HRGN D, HRGN A, HRGN B, int M), (D, A, B, M), RegionCalls)                 \
  X("gdi32.dll", int, SelectClipRgn, (HDC D, HRGN R), (D, R), RegionCalls)                                    \
  X("gdi32.dll", int, ExtSelectClipRgn, (HDC D, HRGN R, int M), (D, R, M), RegionCalls)                       \
  X("gdi32.dll", int, GetClipRgn, (HDC D, HRGN R), (D, R), RegionCalls)                                       \
  X("user32.dll", int, ReleaseDC, (HWND H, HDC D), (H, D), Other)                                             \
  X("user32.dll", BOOL, GetUpdateRect, (HWND H, LPRECT R, BOOL E), (H, R, E), Other)                          \
  X("user32.dll", int, GetUpdateRgn, (HWND H, HRGN R, BOOL E), (H, R, E), Other)                              \
  X("user32.dll", BOOL, UpdateWindow, (HWND H), (H), Other)                                                   \
  X("user32.dll", BOOL, RedrawWindow, (HWND H, const RECT* R, HRGN G, UINT F), (H, R, G, F), Other)           \
  X("user32.dll", BOOL, InvalidateRect, (HWND H, const RECT* R, BOOL E), (H, R, E), Other)                    \
  X("user32.dll", HDC, BeginPaint, (HWND H, LPPAINTSTRUCT P), (H, P), Other)                                  \
  X("user32.dll", BOOL, EndPaint, (HWND H, const PAINTSTRUCT* P), (H, P), Other)                              \
  X("user32.dll", LRESULT, CallWindowProcA, (WNDPROC P, HWND H, UINT M, WPARAM W, LPARAM L), (P, H, M, W, L), \
    Other)                                                                                                    \
  X("user32.dll", BOOL, GetScrollInfo, (HWND H, int B, LPSCROLLINFO I), (H, B, I), Other)                     \
  X("user32.dll", int, SetScrollInfo, (HWND H, int B, LPCSCROLLINFO I, BOOL R), (H, B, I, R), Other)          \
  X("user32.dll", BOOL, GetWindowRect, (HWND H, LPRECT R), (H, R), Other)                                     \
  X("user32.dll", BOOL, GetClientRect, (HWND H, LPRECT R), (H, R), Other)                                     \
  X("user32.dll", BOOL, ClientToScreen, (HWND H, LPPOINT P), (H, P), Other)                                   \
  X("user32.dll", BOOL, ScreenToClient, (HWND H, LPPOINT P), (H, P), Other)                                   \
  X("user32.dll", int, MapWindowPoints, (HWND A, HWND B, LPPOINT P, UINT N), (A, B, P, N), Other)             \
  X("user32.dll", BOOL, IsWindowVisible, (HWND H), (H), Other)                                                \
  X("user32.dll", LONG, GetWindowLongA, (HWND H, int I), (H, I), Other)                                       \
  X("user32.dll", HWND, GetParent, (HWND H), (H), Other)                                                      \
  X("user32.dll", HANDLE, GetPropA, (HWND H, LPCSTR N), (H, N), Other)                                        \
  X("user32.dll", HWND, GetCapture, (), (), Other)                                                            \
  X("gdi32.dll", BOOL, DeleteDC, (HDC D), (D), Other)                                                         \
  X("gdi32.dll", BOOL, DeleteObject, (HGDIOBJ O), (O), Other)                                                 \
  X("gdi32.dll", HGDIOBJ, SelectObject, (HDC D, HGDIOBJ O), (D, O), Other)                                    \
  X("gdi32.dll", BOOL, GdiFlush, (), (), Other)                                                               \
  X("gdi32.dll", int, SaveDC, (HDC D), (D), Other)                                                            \
  X("gdi32.dll", BOOL, RestoreDC, (HDC D, int S), (D, S), Other)                                              \
  X("gdi32.dll", int, GetClipBox, (HDC D, LPRECT R), (D, R), Other)                                           \
  X("gdi32.dll", int, ExcludeClipRect, (HDC D, int A, int B, int C, int E), (D, A, B, C, E), Other)           \
  X("gdi32.dll", int, IntersectClipRect, (HDC D, int A, int B, int C, int E), (D, A, B, C, E), Other)         \
  X("gdi32.dll", BOOL, BitBlt, (HDC D, int X, int Y, int W, int H, HDC S, int SX, int SY, DWORD R),            \
    (D, X, Y, W, H, S, SX, SY, R), Other)

class TCallCounter {
 public:
  // AlphaMsg: the id of the skin command message (its sub-commands are counted apart).
  // Timed: the calls are timed as well; the messages are then not watched (the window hook
  // would add to the times), count them with an untimed counter.
  explicit TCallCounter(UINT AlphaMsg = 0, bool Timed = false) : alpha_(AlphaMsg), timed_(Timed) {
    Current() = this;
#define QV_HOOK_CALL(Module, Ret, Name, Params, Args, Total) Hook(k##Name, Module, #Name, reinterpret_cast<void*>(&Name##_));
    QV_COUNTED_CALLS(QV_HOOK_CALL)
#undef QV_HOOK_CALL
    if (!timed_) hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Delivered, nullptr, GetCurrentThreadId());
  }
  ~TCallCounter() {
    if (hook_) UnhookWindowsHookEx(hook_);
    for (auto i = hooks_.rbegin(); i != hooks_.rend(); ++i) i->reset();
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
  // Every hooked call by name (and what Tally counted).
  TCallTallies Calls;
  // With ByWindow set (untimed counters only): the hooked calls by the window they concern,
  // then by name: the window given to the call, or the window of the device context given to
  // it (a blit counts for the window drawn into; memory DCs are under no window, null).
  bool ByWindow = false;
  std::map<HWND, std::map<std::string, int, std::less<>>> CallsByWindow;
  int CallsOf(HWND Wnd, const char* Name) const {
    auto w = CallsByWindow.find(Wnd);
    if (w == CallsByWindow.end()) return 0;
    auto i = w->second.find(std::string_view(Name));
    return i == w->second.end() ? 0 : i->second;
  }

  int ReceivedOf(UINT Msg) const {
    auto i = Received.find(Msg);
    return i == Received.end() ? 0 : i->second;
  }
  int AlphaReceivedOf(int Cmd) const {
    auto i = AlphaReceived.find(Cmd);
    return i == AlphaReceived.end() ? 0 : i->second;
  }
  int AlphaTotal() const { return Sum(AlphaReceived); }
  // Every message delivered; the WM_PAINT and WM_NCPAINT of all windows.
  int ReceivedTotal() const { return Sum(Received); }
  int PaintTotal() const { return Sum(Paints); }
  int NcPaintTotal() const { return Sum(NcPaints); }
  int CallsOf(const char* Name) const { return CountOf(Calls, {Name}); }
  // One line for a test's log: the totals and the calls by name.
  std::string Summary() const {
    std::string s = "sends " + std::to_string(Sends) + ", skin commands " + std::to_string(AlphaTotal()) +
                    ", DC calls " + std::to_string(DCCalls) + ", region calls " + std::to_string(RegionCalls) + ", bitmaps made " + std::to_string(BitmapCalls) + " (";
    for (const auto& n : Calls) s += n.first + " " + std::to_string(n.second.Count) + " ";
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

  // Counts (and, timed, times) a call that does not go through an import entry, e.g. one
  // bound by name at start-up, under Name; Call makes it.
  template <typename R, typename F>
  static R Tally(const char* Name, F Call) {
    return Counted<R>(Name, &TCallCounter::Other, Call);
  }

 private:
  enum Slot {
#define QV_CALL_SLOT(Module, Ret, Name, Params, Args, Total) k##Name,
    QV_COUNTED_CALLS(QV_CALL_SLOT)
#undef QV_CALL_SLOT
    kSlots
  };
  template <typename M>
  static int Sum(const M& Map) {
    int n = 0;
    for (const auto& e : Map) n += e.second;
    return n;
  }
  static TCallCounter*& Current() {
    static TCallCounter* current = nullptr;
    return current;
  }
  void Hook(Slot S, const char* Module, const char* Name, void* Replacement) {
    hooks_.push_back(std::make_unique<TImportHook>(Module, Name, Replacement));
    next_[S] = hooks_.back()->Original<void*>();
  }
  // What the import entry held before this counter's hook; the system's function when none.
  template <typename F>
  static F Next(Slot S, const char* Module, const char* Name) {
    TCallCounter* c = Current();
    if (c && c->next_[S]) return reinterpret_cast<F>(c->next_[S]);
    return reinterpret_cast<F>(GetProcAddress(GetModuleHandleA(Module), Name));
  }
  // The window a call concerns: its first argument's window or device context's window.
  template <typename... R>
  static HWND WindowArg(HWND W, R...) {
    return W;
  }
  template <typename... R>
  static HWND WindowArg(HDC D, R...) {
    return D ? WindowFromDC(D) : nullptr;
  }
  template <typename T, typename... R>
  static HWND WindowArg(T, R...) {
    return nullptr;
  }
  static HWND WindowArg() { return nullptr; }
  TCallTally& TallyOf(const char* Name) {
    auto i = Calls.find(std::string_view(Name));
    return i != Calls.end() ? i->second : Calls.emplace(Name, TCallTally{}).first->second;
  }
  template <typename R, typename F>
  static R Counted(const char* Name, int TCallCounter::*Total, F Call) {
    TCallCounter* c = Current();
    if (!c) return Call();
    ++(c->*Total);
    if (!c->timed_) {
      ++c->TallyOf(Name).Count;
      return Call();
    }
    c->inner_.push_back(0);
    struct Close {
      const char* Name;
      double T0;
      ~Close() {
        TCallCounter* c = Current();
        if (!c || c->inner_.empty()) return;
        const double spent = MicrosNow() - T0, nested = c->inner_.back();
        c->inner_.pop_back();
        if (!c->inner_.empty()) c->inner_.back() += spent;
        TCallTally& t = c->TallyOf(Name);
        ++t.Count;
        t.Micros += spent;
        t.OwnMicros += spent - nested;
      }
    } close{Name, MicrosNow()};
    return Call();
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
#define QV_COUNTED_CALL(Module, Ret, Name, Params, Args, Total)                                \
  static Ret WINAPI Name##_ Params {                                                            \
    const auto next = Next<decltype(&Name##_)>(k##Name, Module, #Name);                         \
    if (TCallCounter* c = Current(); c && c->ByWindow && !c->timed_)                            \
      ++c->CallsByWindow[WindowArg Args][#Name];                                                 \
    return Counted<Ret>(#Name, &TCallCounter::Total, [&]() -> Ret { return next Args; });       \
  }
  QV_COUNTED_CALLS(QV_COUNTED_CALL)
#undef QV_COUNTED_CALL

  UINT alpha_ = 0;
  bool timed_ = false;
  int Other = 0;  // the calls that add to no total
  HHOOK hook_ = nullptr;
  void* next_[kSlots] = {};
  std::vector<double> inner_;  // per open timed call, the time of the hooked calls inside it
  std::vector<std::unique_ptr<TImportHook>> hooks_;
};

#undef QV_COUNTED_CALLS

}  // namespace qv_test
