// Scrolling a memo of 10,000 lines from top to bottom in 100 thumb-track steps
// (WM_VSCROLL SB_THUMBTRACK, each step repainted at once, then SB_THUMBPOSITION and
// SB_ENDSCROLL), with the edit adapter and the skin's frame and scroll bar, beside the same
// memo without adapter, in one run. Each sweep starts from the top again.
// Timed with QueryPerformanceCounter (medians of 15 sweeps of each, taken in turn); run by hand under Wine:
//   wine build/bench/bench_memo_scroll.exe <skin folder, e.g. resources/skins>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/skin_engine_startup.h"
#include "gdi/skin_manager.h"
#include "gui/edit.h"
#include "gui/forms.h"
#include "windows/edit_wnd.h"

namespace {

using namespace qv;
using namespace qv::skin;

constexpr int kLines = 10000, kSteps = 100, kRuns = 15;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

TMemo* MemoOnForm(int Left, const std::string& Text) {
  auto* f = Create<TForm>(Application);
  f->SetBounds(Left, 40, 360, 460);
  auto* m = Create<TMemo>(f);
  m->SetParent(f);
  m->SetBounds(8, 8, 320, 400);
  m->SetScrollBars(ssVertical);
  m->SetWordWrap(false);
  f->Show();
  m->Lines()->SetText(Text);
  return m;
}

void Scroll(HWND W, int Code, int Pos) { SendMessageW(W, WM_VSCROLL, MAKEWPARAM(Code, Pos), 0); }

// One sweep: top to bottom in kSteps thumb-track steps, each painted before the next.
void Sweep(HWND W) {
  Scroll(W, SB_TOP, 0);
  Scroll(W, SB_ENDSCROLL, 0);
  UpdateWindow(W);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(W, SB_VERT, &si);
  const int last = si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
  for (int i = 1; i <= kSteps; ++i) {
    Scroll(W, SB_THUMBTRACK, static_cast<int>(static_cast<long long>(last) * i / kSteps));
    UpdateWindow(W);
  }
  Scroll(W, SB_THUMBPOSITION, last);
  Scroll(W, SB_ENDSCROLL, 0);
  UpdateWindow(W);
  GdiFlush();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Sweeps of both memos taken in turn, so that the load of the machine falls on both alike.
void MedianMillis(HWND Skinned, HWND Plain, double& S, double& P) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  auto timed = [&](HWND W) {
    QueryPerformanceCounter(&t0);
    Sweep(W);
    QueryPerformanceCounter(&t1);
    Pump();
    return 1e3 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
  };
  timed(Skinned);  // warm
  timed(Plain);
  std::vector<double> s, p;
  for (int r = 0; r < kRuns; ++r) {
    s.push_back(timed(Skinned));
    p.push_back(timed(Plain));
  }
  S = Median(s);
  P = Median(p);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "resources/skins";
  InitializeClassLibrary();
  InitSkinEngine();
  InitWindowAdapters();
  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(folder);
  manager->SetSkinName("Snow Leopard");
  if (!manager->SkinReady()) {
    std::fprintf(stderr, "no skin \"Snow Leopard\" in %s\n", folder.c_str());
    return 1;
  }
  std::string text;
  text.reserve(kLines * 48);
  for (int i = 0; i < kLines; ++i) text += "Zeile " + std::to_string(i) + " der Nachricht an alle Benutzer\r\n";
  TMemo* plain = MemoOnForm(400, text);
  TMemo* skinned = MemoOnForm(20, text);
  auto* data = new TsCommonData(skinned, true);
  data->SetSkinSection("EDIT");
  data->UpdateIndexes();
  TacMainWnd* adapter = Create<TacEditWnd>(skinned->Handle(), data, manager, "EDIT", true);
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(10);
  }
  if (adapter->Released) {
    std::fprintf(stderr, "the adapter did not take the memo\n");
    return 1;
  }
  double s = 0, p = 0;
  MedianMillis(skinned->Handle(), plain->Handle(), s, p);
  std::printf("memo of %d lines, %d thumb-track steps per sweep\n", kLines, kSteps);
  std::printf("skinned:   %8.2f ms per sweep  (%.2fx the plain memo)\n", s, s / p);
  std::printf("plain:     %8.2f ms per sweep\n", p);
  UnsubclassWnd(skinned->Handle(), true, false, adapter);
  delete data;
  Free(skinned->Owner());
  Free(plain->Owner());
  Free(manager);
  return 0;
}
