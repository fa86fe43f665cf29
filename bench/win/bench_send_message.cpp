// What one same-thread SendMessage costs the system, with nothing of ours in the way: a window
// of a class whose procedure answers every message with a constant, sent a private message
// from the thread that made it. Under Wine this is the price of every question one window asks
// another, so a repaint's count of sends times this figure is what its sends cost. Run by hand:
//   wine build/bench/bench_send_message.exe
// Prints the median over 31 samples (each 2,000 sends) in microseconds per send, for
// SendMessageA and SendMessageW, beside a direct call of the same procedure (the floor), and
// for scale two other trips through the system a paint makes: GetUpdateRect, and a GetDC with
// its ReleaseDC.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr UINT kAsk = WM_APP + 1;

LRESULT CALLBACK Trivial(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == kAsk) return 1;
  return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

template <class F>
double MicrosPerCall(F f) {
  constexpr int kCalls = 2000;
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  for (int i = 0; i < kCalls; ++i) f();  // warm
  std::vector<double> runs;
  for (int r = 0; r < 31; ++r) {
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < kCalls; ++i) f();
    QueryPerformanceCounter(&t1);
    runs.push_back(1e6 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart) / kCalls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &Trivial;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QuorvelBenchTrivial";
  if (!RegisterClassW(&wc)) {
    std::printf("bench_send_message: RegisterClass failed\n");
    return 1;
  }
  // A visible child of a visible top-level window, as the forms' controls are.
  HWND top = CreateWindowExW(0, wc.lpszClassName, L"send", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120,
                             nullptr, nullptr, wc.hInstance, nullptr);
  HWND child = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top, nullptr,
                               wc.hInstance, nullptr);
  if (!top || !child) {
    std::printf("bench_send_message: CreateWindow failed\n");
    return 1;
  }
  volatile LRESULT sink = 0;
  const double direct = MicrosPerCall([&] { sink = sink + Trivial(child, kAsk, 0, 0); });
  const double sendA = MicrosPerCall([&] { sink = sink + SendMessageA(child, kAsk, 0, 0); });
  const double sendW = MicrosPerCall([&] { sink = sink + SendMessageW(child, kAsk, 0, 0); });
  const double sendTop = MicrosPerCall([&] { sink = sink + SendMessageA(top, kAsk, 0, 0); });
  RECT r{};
  const double updateRect = MicrosPerCall([&] { sink = sink + GetUpdateRect(child, &r, FALSE); });
  const double dc = MicrosPerCall([&] {
    HDC d = GetDC(child);
    sink = sink + (d != nullptr);
    ReleaseDC(child, d);
  });
  std::printf("direct call of the procedure:      %8.3f us\n", direct);
  std::printf("SendMessageA to a child window:    %8.3f us per send\n", sendA);
  std::printf("SendMessageW to a child window:    %8.3f us per send\n", sendW);
  std::printf("SendMessageA to a top-level window: %7.3f us per send\n", sendTop);
  std::printf("GetUpdateRect of a child window:    %7.3f us\n", updateRect);
  std::printf("GetDC and ReleaseDC of a child:     %7.3f us\n", dc);
  DestroyWindow(top);
  return 0;
}
