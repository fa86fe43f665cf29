// Scrolling a memo of 10,000 lines from top to bottom in 100 thumb-track steps, each step
// repainted at once, with the edit adapter and the skin's frame and scroll bar, beside the same
// memo without adapter, in one run. Each sweep starts from the top again.
// - messages: both memos get WM_VSCROLL SB_THUMBTRACK for each step (then SB_THUMBPOSITION
//   and SB_ENDSCROLL); the adapter repaints its bar after every one;
// - dragged: the skinned memo's thumb is dragged through its skinned bar (button down on the
//   thumb, 100 mouse moves, button up), which draws the thumb where the mouse holds it; the
//   plain memo gets the WM_VSCROLL steps as above (without the thumb the system's own
//   tracking would draw, so the plain figure is on the low side).
// Timed with QueryPerformanceCounter (medians of 15 sweeps of each memo, taken in turn); run by
// hand under Wine:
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
#include "windows/controls/edit_wnd.h"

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

void ToTop(HWND W) {
  Scroll(W, SB_TOP, 0);
  Scroll(W, SB_ENDSCROLL, 0);
  UpdateWindow(W);
}

int LastPos(HWND W) {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(W, SB_VERT, &si);
  return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}

// One sweep: top to bottom in kSteps thumb-track steps, each painted before the next.
void Sweep(HWND W) {
  ToTop(W);
  const int last = LastPos(W);
  for (int i = 1; i <= kSteps; ++i) {
    const int pos = static_cast<int>(static_cast<long long>(last) * i / kSteps);
    Scroll(W, SB_THUMBTRACK, pos);
    UpdateWindow(W);
  }
  Scroll(W, SB_THUMBPOSITION, last);
  Scroll(W, SB_ENDSCROLL, 0);
  UpdateWindow(W);
  GdiFlush();
}

// The same sweep with the mouse on the skinned bar's thumb.
void DragSweep(HWND W, TacScrollWnd* Adapter) {
  ToTop(W);
  RECT bar{};
  Adapter->GetVertBarRect(bar);
  TacScrollBar& vert = *Adapter->VertBar;
  vert.ReadInfo(W);
  const int32_t arrow = GetScrollMetric(vert, kMetricArrow, false, nullptr);
  const TacThumbGeometry g = ThumbGeometry(vert, bar, arrow);
  const POINT grab{(bar.left + bar.right) / 2, g.Start + g.Len / 2};
  const int travel = (bar.bottom - arrow) - (g.Start + g.Len);
  SendMessageW(W, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab.x, grab.y));
  POINT c{};
  for (int i = 1; i <= kSteps; ++i) {
    c = POINT{grab.x, grab.y + travel * i / kSteps};
    ScreenToClient(W, &c);
    SendMessageW(W, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    UpdateWindow(W);
  }
  SendMessageW(W, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  UpdateWindow(W);
  GdiFlush();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Sweeps of both memos taken in turn, so that the load of the machine falls on both alike.
template <class S, class P>
void MedianMillis(S SkinnedSweep, P PlainSweep, double& Skinned, double& Plain) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  auto timed = [&](auto sweep) {
    QueryPerformanceCounter(&t0);
    sweep();
    QueryPerformanceCounter(&t1);
    Pump();
    return 1e3 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
  };
  timed(SkinnedSweep);  // warm
  timed(PlainSweep);
  std::vector<double> s, p;
  for (int r = 0; r < kRuns; ++r) {
    s.push_back(timed(SkinnedSweep));
    p.push_back(timed(PlainSweep));
  }
  Skinned = Median(s);
  Plain = Median(p);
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
  const HWND sw = skinned->Handle(), pw = plain->Handle();
  auto* scroller = dynamic_cast<TacScrollWnd*>(adapter);
  double s = 0, p = 0, ds = 0, dp = 0;
  MedianMillis([&] { Sweep(sw); }, [&] { Sweep(pw); }, s, p);
  MedianMillis([&] { DragSweep(sw, scroller); }, [&] { Sweep(pw); }, ds, dp);
  const int first = static_cast<int>(SendMessageW(sw, EM_GETFIRSTVISIBLELINE, 0, 0));
  std::printf("memo of %d lines, %d thumb-track steps per sweep (the drag ends at line %d)\n", kLines, kSteps, first);
  std::printf("messages: skinned %8.2f ms per sweep, plain %8.2f ms: %.2fx\n", s, p, s / p);
  std::printf("dragged:  skinned %8.2f ms per sweep, plain %8.2f ms: %.2fx\n", ds, dp, ds / dp);
  UnsubclassWnd(skinned->Handle(), true, false, adapter);
  delete data;
  Free(skinned->Owner());
  Free(plain->Owner());
  Free(manager);
  return 0;
}
