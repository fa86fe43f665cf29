// A full repaint of the admin's compose form as QuorvelAdmin makes it (the stored layout
// embedded in the program, read from the same resource script), beside the same layout with
// plain controls: the skinned class names replaced by the plain ones and without the skin
// manager and skin provider. Both in one run; run by hand under Wine:
//   wine build/bench/bench_form_repaint.exe
//
// One repaint is RedrawWindow on the form with RDW_INVALIDATE | RDW_ERASE | RDW_FRAME |
// RDW_ALLCHILDREN | RDW_UPDATENOW: the frame, the background and every child window are
// invalidated and painted before the call returns, which is what the form costs whenever it
// is uncovered or repainted after a skin change. After it the message queue is emptied and
// GDI is flushed inside the timing, so work that a control defers to a posted message or
// that GDI batches is counted too; the same holds for both variants. The forms are visible,
// on the screen, side by side, not overlapped, the pointer away from them, and the show
// effects and fades are over before timing starts.
//
// The two forms are timed in turn, one repaint each (the form that goes first changes from
// one pair to the next), 151 pairs; the ratio is the median of the pairs' ratios. Timing one
// form after the other, as this program did at first, let the machine's load in the two
// stretches decide the ratio: on a shared machine five runs with the code unchanged gave
// 0.42x to 2.12x. Neither form is the active one while timed (a small window of its own is):
// the active form's focused control blinks its caret on a timer, which would land in some
// samples of one form and not the other's.
// After the timing the same samples are taken once more with the calls counted per sample;
// a sample that does more than the others (a cache rebuilt, a timer's work, a fade) is listed.
//
// After that a table: for each kind of device context, region, update and blit call,
// the cost of one call (measured on the skinned form's first child window) and how often one
// repaint of each form makes it, counted where this executable calls the system; the plain
// controls paint inside the system's own libraries, whose calls are not counted. The cost
// given for BitBlt is that of the largest one, a form-sized cache to the window's DC.
// Last, each window painted alone, and one cache build of each skinned push button and
// check box: where the skinned form's own work goes.
//
// The plain form is made and shown before the skin manager exists (the program's form
// brings it along), and the program checks that it stays unskinned: once a skin manager
// exists it can take over forms and windows that are made without one, and the plain figure
// must not include any of that.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin_start.h"
#include "compose_form.h"
#include "classes/layout_reader.h"
#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_check_box.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "startup/decor_startup.h"
#include "gui/forms/forms.h"
#include "machine_names.h"
#include "micros_per_call.h"
#include "support/call_counter.h"

namespace {

using namespace qv;

// The layout as the program stores it (the compose form's resource, named after its class).
std::string StoredComposeLayout() {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, "TFORM1", MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL mem = res ? LoadResource(module, res) : nullptr;
  const char* data = mem ? static_cast<const char*>(LockResource(mem)) : nullptr;
  return data ? std::string(data, SizeofResource(module, res)) : std::string();
}

const std::map<std::string, std::string>& PlainClassNames() {
  static const std::map<std::string, std::string> names{
      {"TsBitBtn", "TBitBtn"}, {"TsButton", "TButton"}, {"TsCheckBox", "TCheckBox"},
      {"TsLabel", "TLabel"},   {"TsEdit", "TEdit"},     {"TsComboBox", "TComboBox"}};
  return names;
}

// The same layout with plain controls: skinned classes renamed, the skin manager and skin
// provider left out, and what only the skinned classes know (skin data, glyph indexes) and
// the events (the plain form is not the program's form class) dropped. Returns the number of
// components renamed.
int MakePlain(TLayoutObject& object, std::vector<std::string>& dropped) {
  int renamed = 0;
  auto named = PlainClassNames().find(object.ClassName);
  if (named != PlainClassNames().end()) {
    object.ClassName = named->second;
    ++renamed;
  }
  const TClassInfo* cls = FindClass(object.ClassName);
  std::vector<TLayoutProperty> kept;
  for (TLayoutProperty& p : object.Properties) {
    const std::string head = p.Name.substr(0, p.Name.find('.'));
    const bool event = head.size() > 2 && head.compare(0, 2, "On") == 0 && p.Value.kind == TLayoutValue::Kind::Ident;
    if (event || (cls && !cls->FindProp(head))) {
      dropped.push_back(object.Name + "." + p.Name);
      continue;
    }
    kept.push_back(std::move(p));
  }
  object.Properties = std::move(kept);
  std::vector<TLayoutObject> children;
  for (TLayoutObject& child : object.Children) {
    if (child.ClassName == "TsSkinManager" || child.ClassName == "TsSkinProvider") {
      dropped.push_back(child.Name + ": " + child.ClassName);
      continue;
    }
    renamed += MakePlain(child, dropped);
    children.push_back(std::move(child));
  }
  object.Children = std::move(children);
  return renamed;
}

void Pump(DWORD Millis) {
  const DWORD end = GetTickCount() + Millis;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

void SetCaption(TComponent* Root, const char* Name, const std::string& Caption) {
  TComponent* c = Root->FindComponent(Name);
  if (!c) return;
  TLayoutProperty p;
  p.Name = "Caption";
  p.Value.kind = TLayoutValue::Kind::String;
  p.Value.Str = Caption;
  SetLayoutProperty(c, p, Root);
}

constexpr const char* kMessage =
    "Die Server werden heute um 18 Uhr neu gestartet.\r\nBitte speichern Sie vorher Ihre Arbeit.";

// Shows the form at X, Y with the same contents as the other variant and lets it settle.
void ShowSettled(TCustomForm* Form, int X, int Y) {
  Form->SetBounds(X, Y, Form->Width(), Form->Height());
  Form->Show();
  SetForegroundWindow(Form->Handle());
  SetCaption(Form, "sLabel1", quorvel::CurrentUserName());
  SetCaption(Form, "sLabel2", quorvel::LocalComputerName());
  if (auto* memo = dynamic_cast<TWinControl*>(Form->FindComponent("Memo1"))) SetWindowTextA(memo->Handle(), kMessage);
  Pump(1500);
}

struct SkinCount {
  int windows = 0, skinned = 0;
};
BOOL CALLBACK CountSkinned(HWND h, LPARAM lp) {
  auto* c = reinterpret_cast<SkinCount*>(lp);
  ++c->windows;
  if (skin::AskWindow(h, skin::AC_QUERYSKINNED)) ++c->skinned;
  return TRUE;
}

// One full repaint, the message queue emptied and GDI flushed after it.
void RepaintOnce(TCustomForm* Form) {
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Application->ProcessMessages();
  GdiFlush();
}

constexpr int kSamples = 151, kRepaintsPerSample = 1;

// The time of one sample of Form, in ms per repaint.
double SampleMillis(TCustomForm* Form) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&t0);
  for (int i = 0; i < kRepaintsPerSample; ++i) RepaintOnce(Form);
  QueryPerformanceCounter(&t1);
  return 1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart) / kRepaintsPerSample;
}

// Samples of both forms taken in turn: sample R of each, the plain form first in even R.
// Each takes the work of sample R of each form (Work(Form, R)).
template <typename F>
void InTurn(TCustomForm* Plain, TCustomForm* Skinned, F Work) {
  for (int r = 0; r < kSamples; ++r) {
    TCustomForm* first = r % 2 ? Skinned : Plain;
    TCustomForm* second = r % 2 ? Plain : Skinned;
    Work(first, r);
    Work(second, r);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The quartiles of V: first, median, third.
struct Spread {
  double Low, Mid, High;
};
Spread QuartilesOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return {v[n / 4], v[n / 2], v[(3 * n) / 4]};
}

struct Timing {
  std::vector<double> Plain, Skinned, Ratio;  // per sample
};

Timing TimeInTurn(TCustomForm* Plain, TCustomForm* Skinned) {
  for (int i = 0; i < 10; ++i) {  // warm
    RepaintOnce(Plain);
    RepaintOnce(Skinned);
  }
  Timing t;
  t.Plain.resize(kSamples);
  t.Skinned.resize(kSamples);
  InTurn(Plain, Skinned, [&](TCustomForm* Form, int R) {
    (Form == Plain ? t.Plain : t.Skinned)[static_cast<size_t>(R)] = SampleMillis(Form);
  });
  for (int r = 0; r < kSamples; ++r) t.Ratio.push_back(t.Skinned[static_cast<size_t>(r)] / t.Plain[static_cast<size_t>(r)]);
  return t;
}

// The posted messages the class library dispatches (counted by id in a sample's tally as
// "posted XXXX"): a timer or a deferred piece of work shows there.
qv_test::TCallTallies* g_posted = nullptr;
LRESULT(WINAPI* g_dispatch)(const MSG*) = nullptr;
LRESULT WINAPI CountedDispatch(const MSG* Msg) {
  if (g_posted && Msg) {
    char name[24];
    std::snprintf(name, sizeof name, "posted %04X", Msg->message);
    ++(*g_posted)[name].Count;
  }
  return g_dispatch(Msg);
}

std::string Difference(const qv_test::TCallTallies& Usual, const qv_test::TCallTallies& Seen) {
  std::map<std::string, std::pair<int, int>> both;
  for (const auto& u : Usual) both[u.first].first = u.second.Count;
  for (const auto& s : Seen) both[s.first].second = s.second.Count;
  std::string d;
  for (const auto& b : both)
    if (b.second.first != b.second.second)
      d += " " + b.first + " " + std::to_string(b.second.second) + " (usually " + std::to_string(b.second.first) + ")";
  return d;
}

// The samples once more, the calls of each counted (sends, DC, region, bitmap and blit calls
// by name, the posted messages dispatched by id); lists each sample that made calls other
// than the form's usual ones (the most frequent tally among its samples).
void ListUnusualSamples(TCustomForm* Plain, TCustomForm* Skinned) {
  g_dispatch = &DispatchMessageA;
  qv_test::TImportHook dispatch("user32.dll", "DispatchMessageA", reinterpret_cast<void*>(&CountedDispatch));
  if (dispatch.Installed()) g_dispatch = dispatch.Original<decltype(g_dispatch)>();
  std::map<TCustomForm*, std::vector<qv_test::TCallTallies>> tallies;
  InTurn(Plain, Skinned, [&](TCustomForm* Form, int) {
    qv_test::TCallCounter counter(skin::SM_ALPHACMD);
    g_posted = &counter.Calls;
    for (int i = 0; i < kRepaintsPerSample; ++i) RepaintOnce(Form);
    g_posted = nullptr;
    qv_test::TCallTallies calls = counter.Calls;
    calls["messages delivered"].Count = counter.ReceivedTotal();
    tallies[Form].push_back(std::move(calls));
  });
  int unusual = 0;
  for (const auto& [form, samples] : tallies) {
    std::map<std::string, int> seen;  // a tally by its text, how often it was seen
    auto key = [](const qv_test::TCallTallies& t) {
      std::string k;
      for (const auto& c : t) k += c.first + "=" + std::to_string(c.second.Count) + ";";
      return k;
    };
    for (const auto& t : samples) ++seen[key(t)];
    const auto usualKey = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
    const qv_test::TCallTallies* usual = nullptr;
    for (const auto& t : samples)
      if (key(t) == usualKey) usual = &t;
    for (size_t r = 0; r < samples.size(); ++r)
      if (key(samples[r]) != usualKey) {
        ++unusual;
        std::printf("  %s form, sample %zu:%s\n", form == Plain ? "plain" : "skinned", r,
                    Difference(*usual, samples[r]).c_str());
      }
  }
  std::printf("samples with calls beyond the form's usual ones: %d of %d\n", unusual, 2 * kSamples);
}

// The system calls a repaint makes, counted by name where the executable makes them (its own
// code and the libraries linked into it; what the system libraries call among themselves is
// not counted), in a repaint of its own, by the tests' call counter.
qv_test::TCallTallies CallsOfOneRepaint(TCustomForm* Form) {
  qv_test::TCallCounter counter(0, true);
  RepaintOnce(Form);
  return counter.Calls;
}

using qv_bench::MicrosPerCall;

// One kind of call: its cost measured on a child window of the shown form and the names the
// counts add up under.
struct CallKind {
  const char* kind;
  std::vector<const char*> names;
  double micros;
};

std::vector<CallKind> MeasureCallCosts(HWND Form, HWND Child) {
  RECT rc;
  GetClientRect(Form, &rc);
  const int w = rc.right, h = rc.bottom;
  HDC screen = GetDC(Form);
  HDC cache = CreateCompatibleDC(screen);
  HBITMAP cacheBits = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldBits = SelectObject(cache, cacheBits);
  PatBlt(cache, 0, 0, w, h, WHITENESS);
  HRGN a = CreateRectRgn(0, 0, 50, 20), b = CreateRectRgn(10, 5, 40, 30), d = CreateRectRgn(0, 0, 0, 0);
  HDC childDc = GetDC(Child);
  std::vector<CallKind> k;
  k.push_back({"GetDC/GetDCEx + ReleaseDC", {"GetDC", "GetDCEx"}, MicrosPerCall([&] { ReleaseDC(Child, GetDC(Child)); })});
  k.push_back({"GetWindowDC + ReleaseDC", {"GetWindowDC"}, MicrosPerCall([&] { ReleaseDC(Child, GetWindowDC(Child)); })});
  k.push_back({"CreateCompatibleDC + DeleteDC", {"CreateCompatibleDC"},
               MicrosPerCall([&] { DeleteDC(CreateCompatibleDC(screen)); })});
  k.push_back({"CreateCompatibleBitmap (form size) + DeleteObject", {"CreateCompatibleBitmap"},
               MicrosPerCall([&] { DeleteObject(CreateCompatibleBitmap(screen, w, h)); })});
  k.push_back({"CreateRectRgn(Indirect) + DeleteObject", {"CreateRectRgn", "CreateRectRgnIndirect"},
               MicrosPerCall([&] { DeleteObject(CreateRectRgn(0, 0, 10, 10)); })});
  k.push_back({"CombineRgn", {"CombineRgn"}, MicrosPerCall([&] { CombineRgn(d, a, b, RGN_DIFF); })});
  k.push_back({"SelectClipRgn (window DC)", {"SelectClipRgn", "ExtSelectClipRgn"},
               MicrosPerCall([&] { SelectClipRgn(childDc, a); })});
  k.push_back({"GetClipRgn", {"GetClipRgn"}, MicrosPerCall([&] { GetClipRgn(childDc, d); })});
  k.push_back({"GetClipBox", {"GetClipBox"}, MicrosPerCall([&] { RECT r; GetClipBox(childDc, &r); })});
  k.push_back({"ExcludeClipRect (clip reset before it)", {"ExcludeClipRect"}, MicrosPerCall([&] {
                 SelectClipRgn(childDc, nullptr);
                 ExcludeClipRect(childDc, 1, 1, 5, 5);
               })});
  k.push_back({"IntersectClipRect (clip reset before it)", {"IntersectClipRect"}, MicrosPerCall([&] {
                 SelectClipRgn(childDc, nullptr);
                 IntersectClipRect(childDc, 1, 1, 5, 5);
               })});
  SelectClipRgn(childDc, nullptr);
  k.push_back({"GetWindowRgn", {"GetWindowRgn"}, MicrosPerCall([&] { GetWindowRgn(Child, d); })});
  k.push_back({"SetWindowRgn (not measured)", {"SetWindowRgn"}, 0});
  k.push_back({"GetUpdateRgn", {"GetUpdateRgn"}, MicrosPerCall([&] { GetUpdateRgn(Child, d, FALSE); })});
  k.push_back({"GetUpdateRect", {"GetUpdateRect"}, MicrosPerCall([&] { RECT r; GetUpdateRect(Child, &r, FALSE); })});
  k.push_back({"BitBlt of a form-sized cache to the window DC", {"BitBlt"},
               MicrosPerCall([&] { BitBlt(screen, 0, 0, w, h, cache, 0, 0, SRCCOPY); })});
  ReleaseDC(Child, childDc);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(d);
  SelectObject(cache, oldBits);
  DeleteObject(cacheBits);
  DeleteDC(cache);
  ReleaseDC(Form, screen);
  return k;
}

int CountOf(const qv_test::TCallTallies& Calls, const CallKind& Kind) { return qv_test::CountOf(Calls, Kind.names); }

// The table: per kind the cost of one call and how often one repaint of each form makes it.
void PrintCallTable(const std::vector<CallKind>& Kinds, const qv_test::TCallTallies& Plain,
                    const qv_test::TCallTallies& Skinned, double PlainMillis, double SkinnedMillis) {
  std::printf("\n%-50s %9s %8s %8s %10s %10s\n", "kind of call", "us/call", "skinned", "plain", "skinned us",
              "plain us");
  double sumSkinned = 0, sumPlain = 0;
  for (const CallKind& k : Kinds) {
    const int s = CountOf(Skinned, k), p = CountOf(Plain, k);
    sumSkinned += s * k.micros;
    sumPlain += p * k.micros;
    std::printf("%-50s %9.2f %8d %8d %10.1f %10.1f\n", k.kind, k.micros, s, p, s * k.micros, p * k.micros);
  }
  for (const char* extra : {"ReleaseDC", "DeleteDC"})
    std::printf("%-50s %9s %8d %8d\n", extra, "(above)", qv_test::CountOf(Skinned, {extra}),
                qv_test::CountOf(Plain, {extra}));
  std::printf("these calls: skinned %.1f us, plain %.1f us, difference %.1f us of the %.1f us measured\n", sumSkinned,
              sumPlain, sumSkinned - sumPlain, 1000.0 * (SkinnedMillis - PlainMillis));
}

// Where each form's paint goes: every window painted alone (its frame and background, no
// children), plain and skinned, and for the skinned push buttons and check boxes one build
// of the cache (what a paint cost them before they kept it). The form's own paint includes
// what the check boxes repaint when they hear of it.
void PrintWindowProfile(TCustomForm* Plain, TCustomForm* Skinned) {
  auto paint = [](HWND w) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN);
    Application->ProcessMessages();
  };
  std::printf("\n%-28s %10s %10s %14s\n", "one window painted alone, us", "plain", "skinned", "cache build");
  std::printf("%-28s %10.1f %10.1f\n", "the form", qv_bench::MicrosPerCall([&] { paint(Plain->Handle()); }, 8),
              qv_bench::MicrosPerCall([&] { paint(Skinned->Handle()); }, 8));
  for (int i = 0; i < Skinned->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Skinned->Controls(i));
    auto* p = w ? dynamic_cast<TWinControl*>(Plain->FindComponent(w->Name())) : nullptr;
    if (!w || !p || !w->HandleAllocated() || !p->HandleAllocated()) continue;
    const double plainUs = qv_bench::MicrosPerCall([&] { paint(p->Handle()); }, 8);
    const double skinnedUs = qv_bench::MicrosPerCall([&] { paint(w->Handle()); }, 8);
    double build = 0;
    if (auto* b = dynamic_cast<skin::TsBitBtn*>(w)) build = qv_bench::MicrosPerCall([&] { b->PrepareCache(); }, 8);
    if (auto* b = dynamic_cast<skin::TsCheckBox*>(w)) build = qv_bench::MicrosPerCall([&] { b->RebuildCache(); }, 8);
    std::printf("%-28s %10.1f %10.1f", w->Name().c_str(), plainUs, skinnedUs);
    if (build > 0) std::printf(" %14.1f", build);
    std::printf("\n");
    paint(w->Handle());  // the window shows its kept picture again
  }
}

void Describe(const char* what, TCustomForm* Form, double Millis) {
  SkinCount count;
  EnumChildWindows(Form->Handle(), CountSkinned, reinterpret_cast<LPARAM>(&count));
  std::printf("%-8s form %s, %d of %d child windows skinned: %8.3f ms per repaint\n", what,
              skin::AskWindow(Form->Handle(), skin::AC_QUERYSKINNED) ? "skinned" : "not skinned", count.skinned,
              count.windows, Millis);
  // What one repaint sends, counted by a hook on this thread's window procedures in a repaint
  // of its own (the hook is not there while timing).
  int sends = 0, paints = 0, ncPaints = 0, skinCommands = 0;
  {
    qv_test::TCallCounter sent(skin::SM_ALPHACMD);
    RepaintOnce(Form);
    sends = sent.ReceivedTotal();
    paints = sent.PaintTotal();
    ncPaints = sent.NcPaintTotal();
    skinCommands = sent.AlphaTotal();
  }
  std::printf("%-8s one repaint sends %d messages (%d WM_PAINT, %d WM_NCPAINT, %d skin commands)\n", what, sends,
              paints, ncPaints, skinCommands);
}

}  // namespace

int main() {
  qv_bench::StartAdminProgram();

  const std::string stored = StoredComposeLayout();
  if (stored.empty()) {
    std::printf("bench_form_repaint: the compose form's layout resource is missing\n");
    return 1;
  }
  double plain = 0, skinned = 0, ratio = 0;
  try {
    TLayoutObject plainLayout = ParseLayout(stored);
    plainLayout.Name = "PlainForm1";
    plainLayout.ClassName = "TForm";
    std::vector<std::string> dropped;
    const int renamed = MakePlain(plainLayout, dropped);
    std::printf("plain variant: %d controls renamed to plain classes; left out:", renamed);
    for (const std::string& d : dropped) std::printf(" %s", d.c_str());
    std::printf("\n");

    auto* plainForm = Create<TForm>(Application);
    ReadLayout(plainForm, plainLayout);
    ShowSettled(plainForm, 40, 40);

    // The program's own way: its form class reads its stored layout and runs OnCreate.
    Application->CreateForm(admin::Form1);
    ShowSettled(admin::Form1, 40 + plainForm->Width() + 20, 40);
    // A small window of its own is the active one while the forms are timed.
    auto* active = Create<TForm>(Application);
    active->SetBounds(40, 40 + std::max(plainForm->Height(), admin::Form1->Height()) + 20, 160, 80);
    active->Show();
    SetForegroundWindow(active->Handle());
    Pump(1500);

    const Timing t = TimeInTurn(plainForm, admin::Form1);
    plain = Median(t.Plain);
    skinned = Median(t.Skinned);
    Describe("plain", plainForm, plain);
    Describe("skinned", admin::Form1, skinned);
    const Spread ps = QuartilesOf(t.Plain), ss = QuartilesOf(t.Skinned), rs = QuartilesOf(t.Ratio);
    std::printf("quartiles of the %d samples, ms per repaint: plain %.3f %.3f %.3f, skinned %.3f %.3f %.3f\n", kSamples,
                ps.Low, ps.Mid, ps.High, ss.Low, ss.Mid, ss.High);
    std::printf("skinned / plain per sample: quartiles %.2fx %.2fx %.2fx; of the medians %.2fx\n", rs.Low, rs.Mid,
                rs.High, skinned / plain);
    ratio = rs.Mid;
    ListUnusualSamples(plainForm, admin::Form1);

    const qv_test::TCallTallies plainCalls = CallsOfOneRepaint(plainForm);
    const qv_test::TCallTallies skinnedCalls = CallsOfOneRepaint(admin::Form1);
    HWND child = GetWindow(admin::Form1->Handle(), GW_CHILD);
    const std::vector<CallKind> kinds = MeasureCallCosts(admin::Form1->Handle(), child ? child : admin::Form1->Handle());
    PrintCallTable(kinds, plainCalls, skinnedCalls, plain, skinned);
    PrintWindowProfile(plainForm, admin::Form1);
    Free(active);
    Free(plainForm);
  } catch (const std::exception& e) {
    std::printf("bench_form_repaint: %s\n", e.what());
    return 1;
  }
  std::printf("skinned / plain: %.2fx (the median of the samples' ratios; goal: within 1.1x)\n", ratio);
  skin::DoneSkinEngine();
  decor::DoneDecorComponents();
  FinalizeClassLibrary();
  return 0;
}
