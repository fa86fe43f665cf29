// Scrolling a memo of 10,000 lines from top to bottom in 100 thumb-track steps, each step
// repainted at once, with the edit adapter and the skin's frame and scroll bar, beside the same
// memo without adapter, in one run. Each sweep starts from the top again.
// - messages: both memos get WM_VSCROLL SB_THUMBTRACK for each step (then SB_THUMBPOSITION
//   and SB_ENDSCROLL); the adapter repaints its bar after every one;
// - dragged: the skinned memo's thumb is dragged through its skinned bar (button down on the
//   thumb, 100 mouse moves, button up), which draws the thumb where the mouse holds it; the
//   plain memo gets the WM_VSCROLL steps as above (without the thumb the system's own
//   tracking would draw, so the plain figure is on the low side).
// Timed with QueryPerformanceCounter (medians of 15 sweeps of each memo, taken in turn).
// After the timing, the profile of one step of each kind against the plain memo's: the system
// calls by name with the time inside them, the messages sent, and the skinned bar's paint
// taken apart (the tests' call counter, tests/support/call_counter.h). Run by hand under Wine:
//   wine build/bench/bench_memo_scroll.exe <skin folder, e.g. resources/skins> [--profile]
// (--profile: the profile alone, without the timed sweeps).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "micros_per_call.h"
#include "project_skin.h"
#include "support/call_counter.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/adoption/window_adapters.h"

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

// Thumb-track steps First to Last of a sweep from the top (kSteps in all), each painted
// before the next.
void Steps(HWND W, int First, int Last) {
  const int last = LastPos(W);
  for (int i = First; i <= Last; ++i) {
    const int pos = static_cast<int>(static_cast<long long>(last) * i / kSteps);
    Scroll(W, SB_THUMBTRACK, pos);
    UpdateWindow(W);
  }
}

// One sweep: top to bottom in kSteps thumb-track steps, each painted before the next.
void Sweep(HWND W) {
  ToTop(W);
  Steps(W, 1, kSteps);
  const int last = LastPos(W);
  Scroll(W, SB_THUMBPOSITION, last);
  Scroll(W, SB_ENDSCROLL, 0);
  UpdateWindow(W);
  GdiFlush();
}

// The mouse on the skinned bar's thumb: pressed, moved down in kSteps steps, released.
class TThumbDrag {
 public:
  TThumbDrag(HWND W, TacScrollWnd* Adapter) : w_(W) {
    RECT bar{};
    Adapter->GetVertBarRect(bar);
    TacScrollBar& vert = *Adapter->VertBar;
    vert.ReadInfo(W);
    const int32_t arrow = GetScrollMetric(vert, kMetricArrow, false, nullptr);
    const TacThumbGeometry g = ThumbGeometry(vert, bar, arrow);
    grab_ = POINT{(bar.left + bar.right) / 2, g.Start + g.Len / 2};
    travel_ = (bar.bottom - arrow) - (g.Start + g.Len);
  }
  void Press() { SendMessageW(w_, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab_.x, grab_.y)); }
  void Moves(int First, int Last) {
    for (int i = First; i <= Last; ++i) {
      at_ = POINT{grab_.x, grab_.y + travel_ * i / kSteps};
      ScreenToClient(w_, &at_);
      SendMessageW(w_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at_.x, at_.y));
      UpdateWindow(w_);
    }
  }
  void Release() {
    SendMessageW(w_, WM_LBUTTONUP, 0, MAKELPARAM(at_.x, at_.y));
    UpdateWindow(w_);
  }

 private:
  HWND w_;
  POINT grab_{}, at_{};
  int travel_ = 0;
};

// The same sweep with the mouse on the skinned bar's thumb.
void DragSweep(HWND W, TacScrollWnd* Adapter) {
  ToTop(W);
  TThumbDrag drag(W, Adapter);
  drag.Press();
  drag.Moves(1, kSteps);
  drag.Release();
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

// The profile of one step: steps kFrom to kSteps of a sweep (the steps before them warm up),
// in kRounds sweeps with the system calls counted and timed (the median of the rounds is
// taken for each call, since the machine's load falls on single calls) and once with the sends
// counted; per step.
constexpr int kFrom = kSteps / 2, kProfiled = kSteps - kFrom + 1, kRounds = 5;

// What the steps sent: every message delivered, the skin commands and paints among them, and
// the messages by id.
struct StepSends {
  int Delivered = 0, SkinCommands = 0, Paints = 0, NcPaints = 0;
  std::map<UINT, int> ByMessage;
};

struct StepProfile {
  qv_test::TCallTallies Calls;  // over the kProfiled steps
  StepSends Sent;
  double Micros = 0;  // the kProfiled steps with the hooks in place
};

// Per call the median count and times of the rounds.
qv_test::TCallTallies MedianOf(const std::vector<qv_test::TCallTallies>& Rounds) {
  std::map<std::string, int> names;
  for (const auto& r : Rounds)
    for (const auto& c : r) names[c.first] = 0;
  qv_test::TCallTallies m;
  for (const auto& n : names) {
    std::vector<double> count, micros, own;
    for (const auto& r : Rounds) {
      auto i = r.find(n.first);
      const qv_test::TCallTally t = i == r.end() ? qv_test::TCallTally{} : i->second;
      count.push_back(t.Count);
      micros.push_back(t.Micros);
      own.push_back(t.OwnMicros);
    }
    m[n.first] = qv_test::TCallTally{static_cast<int>(Median(count)), Median(micros), Median(own)};
  }
  return m;
}

template <class Begin, class StepsFn, class End>
StepProfile ProfileSteps(Begin BeginSweep, StepsFn Steps, End EndSweep) {
  StepProfile p;
  std::vector<qv_test::TCallTallies> rounds;
  std::vector<double> whole;
  for (int r = 0; r < kRounds; ++r) {
    BeginSweep();
    Steps(1, kFrom - 1);
    {
      qv_test::TCallCounter hooks(0, true);
      const double t0 = qv_test::MicrosNow();
      Steps(kFrom, kSteps);
      GdiFlush();
      whole.push_back(qv_test::MicrosNow() - t0);
      rounds.push_back(hooks.Calls);
    }
    EndSweep();
    Pump();
  }
  p.Calls = MedianOf(rounds);
  p.Micros = Median(whole);
  BeginSweep();
  Steps(1, kFrom - 1);
  {
    qv_test::TCallCounter sent(SM_ALPHACMD);
    Steps(kFrom, kSteps);
    p.Sent = {sent.ReceivedTotal(), sent.AlphaTotal(), sent.PaintTotal(), sent.NcPaintTotal(), sent.Received};
  }
  EndSweep();
  Pump();
  return p;
}

// The scroll adapter asks for the bars' state through a function bound at start-up: counted
// here in its place while the profile runs.
GetScrollBarInfoFn realScrollBarInfo = nullptr;
BOOL WINAPI CountedScrollBarInfo(HWND W, LONG Id, PSCROLLBARINFO Info) {
  return qv_test::TCallCounter::Tally<BOOL>("GetScrollBarInfo", [&] { return realScrollBarInfo(W, Id, Info); });
}

// Per step: how often each call is made and the time inside it less the hooked calls inside
// it (own time), for the skinned memo by messages and dragged and for the plain one.
void PrintProfile(const StepProfile& Msg, const StepProfile& Drag, const StepProfile& Plain) {
  std::map<std::string, int> names;
  for (const StepProfile* p : {&Msg, &Drag, &Plain})
    for (const auto& c : p->Calls) names[c.first] = 0;
  std::printf("\none step (average of steps %d to %d; own time: inside the call less the hooked calls inside it)\n",
              kFrom, kSteps);
  std::printf("%-22s %20s %20s %20s\n", "", "skinned, messages", "skinned, dragged", "plain");
  std::printf("%-22s %9s %10s %9s %10s %9s %10s\n", "call", "calls", "own us", "calls", "own us", "calls", "own us");
  double sums[3] = {0, 0, 0};
  for (const auto& n : names) {
    std::printf("%-22s", n.first.c_str());
    int k = 0;
    for (const StepProfile* p : {&Msg, &Drag, &Plain}) {
      auto i = p->Calls.find(n.first);
      const qv_test::TCallTally t = i == p->Calls.end() ? qv_test::TCallTally{} : i->second;
      std::printf(" %9.2f %10.1f", double(t.Count) / kProfiled, t.OwnMicros / kProfiled);
      sums[k++] += t.OwnMicros / kProfiled;
    }
    std::printf("\n");
  }
  std::printf("%-22s %20.1f %20.1f %20.1f\n", "all hooked calls, us", sums[0], sums[1], sums[2]);
  std::printf("%-22s %20.1f %20.1f %20.1f\n", "whole step, us", Msg.Micros / kProfiled, Drag.Micros / kProfiled,
              Plain.Micros / kProfiled);
  std::printf("%-22s %20.1f %20.1f %20.1f\n", "outside hooked calls", Msg.Micros / kProfiled - sums[0],
              Drag.Micros / kProfiled - sums[1], Plain.Micros / kProfiled - sums[2]);
  auto sent = [](const char* what, int StepSends::*field, const StepProfile& a, const StepProfile& b,
                 const StepProfile& c) {
    std::printf("%-22s %20.2f %20.2f %20.2f\n", what, double(a.Sent.*field) / kProfiled,
                double(b.Sent.*field) / kProfiled, double(c.Sent.*field) / kProfiled);
  };
  sent("messages delivered", &StepSends::Delivered, Msg, Drag, Plain);
  sent("  skin commands", &StepSends::SkinCommands, Msg, Drag, Plain);
  sent("  WM_PAINT", &StepSends::Paints, Msg, Drag, Plain);
  sent("  WM_NCPAINT", &StepSends::NcPaints, Msg, Drag, Plain);
  std::map<UINT, int> ids;
  for (const StepProfile* p : {&Msg, &Drag, &Plain})
    for (const auto& m : p->Sent.ByMessage) ids[m.first] = 0;
  for (const auto& id : ids) {
    std::printf("  message %04X        ", id.first);
    for (const StepProfile* p : {&Msg, &Drag, &Plain}) {
      auto i = p->Sent.ByMessage.find(id.first);
      std::printf(" %20.2f", double(i == p->Sent.ByMessage.end() ? 0 : i->second) / kProfiled);
    }
    std::printf("\n");
  }
}

// The skinned bars painted alone (what the adapter adds to a step by messages): their time,
// and the calls of one paint (medians of kRounds rounds of kPaints paints).
void PrintBarPaint(TacScrollWnd* Adapter, HWND PlainMemo) {
  constexpr int kPaints = 50;
  const double micros = qv_bench::MicrosPerCall([&] { Adapter->PaintBars(); }, kPaints);
  std::vector<qv_test::TCallTallies> rounds;
  std::vector<double> whole;
  for (int r = 0; r < kRounds; ++r) {
    qv_test::TCallCounter hooks(0, true);
    const double t0 = qv_test::MicrosNow();
    for (int i = 0; i < kPaints; ++i) Adapter->PaintBars();
    GdiFlush();
    whole.push_back((qv_test::MicrosNow() - t0) / kPaints);
    rounds.push_back(hooks.Calls);
  }
  const qv_test::TCallTallies calls = MedianOf(rounds);
  const double hooked = Median(whole);
  std::printf("\nthe skinned bar painted alone (PaintBars): %.1f us (%.1f us with the hooks); per paint:\n", micros,
              hooked);
  double sum = 0;
  for (const auto& c : calls) {
    std::printf("  %-22s %6.2f calls %8.1f us own\n", c.first.c_str(), double(c.second.Count) / kPaints,
                c.second.OwnMicros / kPaints);
    sum += c.second.OwnMicros / kPaints;
  }
  std::printf("  %-22s %21.1f us (the skin's pixel work)\n", "outside hooked calls", hooked - sum);
  // The send of each paint alone: the question what lies behind the bar, beside a skin
  // command that the adapter answers at once.
  const HWND w = Adapter->CtrlHandle;
  const double background = qv_bench::MicrosPerCall([&] {
    TacBgRequest req{};
    QueryWindowBackground(req, w, false);
  });
  const double query = qv_bench::MicrosPerCall([&] { SendAlphaCmd(w, AC_QUERYSKINNED, 0); });
  std::printf("  alone: the background question %.1f us, a skin command answered at once %.1f us\n", background,
              query);
  // The same command to the plain memo (the class library's window procedure alone) and to a
  // static control of the system (no procedure of ours).
  const HWND plainMemo = PlainMemo;
  const double plainQuery = qv_bench::MicrosPerCall([&] { SendAlphaCmd(plainMemo, AC_QUERYSKINNED, 0); });
  HWND stat = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 4, 4, GetParent(w), nullptr, nullptr,
                              nullptr);
  const double staticQuery = qv_bench::MicrosPerCall([&] { SendAlphaCmd(stat, AC_QUERYSKINNED, 0); });
  DestroyWindow(stat);
  std::printf("  the same command to the plain memo %.1f us, to a static control of the system %.1f us\n", plainQuery,
              staticQuery);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "resources/skins";
  const bool profileOnly = argc > 2 && std::string(argv[2]) == "--profile";
  InitializeClassLibrary();
  InitSkinEngine();
  InitWindowAdapters();
  TsSkinManager* manager = qv_bench::ProjectSkinManager(folder);
  if (!manager) return 1;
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
  if (!profileOnly) {
    double s = 0, p = 0, ds = 0, dp = 0;
    MedianMillis([&] { Sweep(sw); }, [&] { Sweep(pw); }, s, p);
    MedianMillis([&] { DragSweep(sw, scroller); }, [&] { Sweep(pw); }, ds, dp);
    const int first = static_cast<int>(SendMessageW(sw, EM_GETFIRSTVISIBLELINE, 0, 0));
    std::printf("memo of %d lines, %d thumb-track steps per sweep (the drag ends at line %d)\n", kLines, kSteps,
                first);
    std::printf("messages: skinned %8.2f ms per sweep, plain %8.2f ms: %.2fx\n", s, p, s / p);
    std::printf("dragged:  skinned %8.2f ms per sweep, plain %8.2f ms: %.2fx\n", ds, dp, ds / dp);
  }

  realScrollBarInfo = BoundGetScrollBarInfo();
  if (realScrollBarInfo) BoundGetScrollBarInfo() = &CountedScrollBarInfo;
  const auto endSweep = [](HWND W) {
    Scroll(W, SB_THUMBPOSITION, LastPos(W));
    Scroll(W, SB_ENDSCROLL, 0);
    UpdateWindow(W);
  };
  const StepProfile msg = ProfileSteps([&] { ToTop(sw); }, [&](int a, int b) { Steps(sw, a, b); },
                                       [&] { endSweep(sw); });
  std::unique_ptr<TThumbDrag> drag;
  const StepProfile dragged = ProfileSteps(
      [&] {
        ToTop(sw);
        drag = std::make_unique<TThumbDrag>(sw, scroller);
        drag->Press();
      },
      [&](int a, int b) { drag->Moves(a, b); }, [&] { drag->Release(); });
  const StepProfile plainSteps = ProfileSteps([&] { ToTop(pw); }, [&](int a, int b) { Steps(pw, a, b); },
                                              [&] { endSweep(pw); });
  PrintProfile(msg, dragged, plainSteps);
  PrintBarPaint(scroller, pw);
  if (realScrollBarInfo) BoundGetScrollBarInfo() = realScrollBarInfo;
  UnsubclassWnd(skinned->Handle(), true, false, adapter);
  delete data;
  Free(skinned->Owner());
  Free(plain->Owner());
  Free(manager);
  return 0;
}
