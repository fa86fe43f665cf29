// A skin switch end to end: SetSkinName for the project's packed skin (unpack, decode,
// parse, apply to a form with 20 controls), split into the load and the apply, beside the
// yardstick of zlib's inflate of the same container entries plus the image decoder on the
// same bytes. Timed with QueryPerformanceCounter; run by hand under Wine:
//   wine build/bench/bench_skin_switch.exe <path of "Snow Leopard.asz">
// After the timings, what one apply sends and paints (a hook on the thread, the tests'
// import hooks). The form of the timings is a plain form (no provider: its buttons are asked
// and passed over); the same is then timed and counted for a form with its provider and 20
// skinned buttons, the skin-change fade off (it would take its 100 ms). The switch is also
// timed in turn with the yardstick (the ratio of each pair, so that a busy machine weighs on
// both alike) and split into its steps, each timed in turn with the others. Every C++
// allocation is counted and timed, for one switch and for the yardstick.
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "../packed_entries.h"
#include "core/packed_skin.h"
#include "core/skin_loader.h"
#include "core/skin_utils.h"
#include "rtl/file_utils.h"
#include "forms/controls/skinned_button.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/loading/skin_image_decoder.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/loading/whole_file.h"
#include "gui/buttons/button.h"
#include "gui/forms/forms.h"
#include "support/call_counter.h"

// Every C++ allocation of the program counted and timed: under Wine each goes to msvcrt's heap,
// several times slower a block than glibc's, so a switch that allocates more than the
// yardstick pays for it.
namespace {
struct TAllocTally {
  long Count = 0, Bytes = 0;
  double Micros = 0;
};
TAllocTally g_allocs;
void* CountedNew(size_t n) {
  const double t0 = qv_test::MicrosNow();
  void* p = std::malloc(n ? n : 1);
  g_allocs.Micros += qv_test::MicrosNow() - t0;
  ++g_allocs.Count;
  g_allocs.Bytes += long(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void CountedDelete(void* p) {
  if (!p) return;
  const double t0 = qv_test::MicrosNow();
  std::free(p);
  g_allocs.Micros += qv_test::MicrosNow() - t0;
}
}  // namespace
void* operator new(size_t n) { return CountedNew(n); }
void* operator new[](size_t n) { return CountedNew(n); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, size_t) noexcept { CountedDelete(p); }

namespace {

using namespace qv;
using namespace qv::skin;

// The allocations of one piece of work, the median of 15 runs of their time inside
// new and delete.
template <class F>
void PrintAllocs(const char* What, F Work) {
  Work();
  std::vector<double> micros;
  long count = 0, bytes = 0;
  for (int r = 0; r < 15; ++r) {
    const TAllocTally before = g_allocs;
    Work();
    count = g_allocs.Count - before.Count;
    bytes = g_allocs.Bytes - before.Bytes;
    micros.push_back(g_allocs.Micros - before.Micros);
  }
  std::sort(micros.begin(), micros.end());
  std::printf("  %s: %ld allocations, %ld KB, %.1f us inside new and delete (fastest %.1f)\n", What, count,
              bytes / 1024, micros[micros.size() / 2], micros[0]);
}

template <class F>
double MillisPerCall(F f) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  f();  // warm
  std::vector<double> runs;
  for (int r = 0; r < 15; ++r) {
    QueryPerformanceCounter(&t0);
    f();
    QueryPerformanceCounter(&t1);
    runs.push_back(1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart));
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];  // the median
}

// zlib's inflate over every entry of the container, then the image decoder over every
// image entry: the work a load cannot avoid.
size_t InflateAndDecode(const std::vector<uint8_t>& packed) {
  size_t pixels = 0;
  std::vector<uint8_t> out;
  qv::bench::InflateEachEntry(packed, out, [&](uint32_t, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (upper != "OPTIONS.DAT") {
      TacDecodedImage d = DecodeSkinImage(name, bytes);
      if (d.Image) pixels += d.Image->Pixels.size();
    }
  });
  return pixels;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// One piece of work counted: the program's sends, the skin commands by sub-command, the paints and
// the device context, region and bitmap calls, over all windows and per window.
template <class F>
void PrintCost(const char* What, F Work) {
  Pump();
  qv_test::TCallCounter count(SM_ALPHACMD);
  Work();
  Pump();
  std::printf("  %s: %s\n", What, count.Summary().c_str());
  std::printf("  windows reached %zu, WM_PAINT %d, WM_NCPAINT %d\n", count.ReceivedByWindow.size(),
              count.PaintTotal(), count.NcPaintTotal());
}

// The same piece of work timed, 15 times over, per time: its whole time, then the hooked calls
// by the time spent inside them (their own time, less the hooked calls they made), the largest
// first.
template <class F>
void PrintTimes(const char* What, F Work) {
  constexpr int kRuns = 15;
  Pump();
  qv_test::TCallCounter count(0, true);
  const double t0 = qv_test::MicrosNow();
  for (int r = 0; r < kRuns; ++r) {
    Work();
    Pump();
  }
  const double whole = (qv_test::MicrosNow() - t0) / kRuns;
  for (auto& c : count.Calls) {
    c.second.Micros /= kRuns;
    c.second.OwnMicros /= kRuns;
  }
  std::vector<std::pair<std::string, qv_test::TCallTally>> calls(count.Calls.begin(), count.Calls.end());
  std::sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.second.OwnMicros > b.second.OwnMicros; });
  double own = 0;
  for (const auto& c : calls) own += c.second.OwnMicros;
  std::printf("  %s timed: %.0f us, %.0f us of it inside the hooked calls:\n", What, whole, own);
  for (const auto& c : calls)
    if (c.second.OwnMicros >= 1)
      std::printf("    %-22s %4d calls, own %7.0f us, inclusive %7.0f us\n", c.first.c_str(), c.second.Count / kRuns,
                  c.second.OwnMicros, c.second.Micros);
}

// The steps of one switch, each timed alone (the median of 15), beside the yardstick's two
// halves: where a switch spends what the yardstick does not.
void PrintSections(TsSkinManager& manager, const std::vector<uint8_t>& packed) {
  const std::string file = manager.PackedFileName();
  TacUnsetBytes bytes;
  TacSkinConvertor conv;
  ReadFileBytes(file, bytes);
  UnpackSkin(bytes, conv);
  const std::string text(conv.OptionsData->begin(), conv.OptionsData->end());
  TacSkinFiles files;
  files.Packed = &conv;
  TacSkinLoadOptions opts;
  opts.Manager = &manager;
  std::vector<uint8_t> out;
  struct Row {
    const char* What;
    std::function<void()> Work;
    std::vector<double> Ms;
  };
  Row rows[] = {
      {"yardstick: inflate alone", [&] { qv::bench::InflateEachEntry(packed, out, [](uint32_t, const std::string&, const std::vector<uint8_t>&) {}); }},
      {"yardstick: decode alone", [&] { for (const TacImageItem& item : conv.Images) DecodeSkinImage(item.Name, item.Data); }},
      {"yardstick: both", [&] { InflateAndDecode(packed); }},
      {"look for the file (FileExists)", [&] { FileExists(file); }},
      {"read the file (C++ stream)", [&] { ReadFileBytes(file, bytes); }},
      {"read the file (one open, Win32)", [&] { DWORD error; ReadWholeFile(file, bytes, error); }},
      {"unpack from memory", [&] { UnpackSkin(bytes, conv); }},
      {"text and tables, images decoded", [&] { LoadSkinTables(text, files, SkinImageDecoder(), opts); }},
      {"text and tables, no decoder", [&] { LoadSkinTables(text, files, TacImageDecoder(), opts); }},
      {"LoadPackedSkin", [&] { manager.LoadPackedSkin(); }},
      {"ApplySkin(true)", [&] { manager.ApplySkin(true); }},
      {"SetSkinName", [&] { manager.SetSkinName(manager.SkinName()); }},
  };
  // In turn, one of each per round, so that the machine's load falls on all of them alike.
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  for (int round = 0; round < 41; ++round)
    for (Row& r : rows) {
      QueryPerformanceCounter(&t0);
      r.Work();
      QueryPerformanceCounter(&t1);
      if (round > 0) r.Ms.push_back(1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart));
    }
  for (Row& r : rows) {
    std::sort(r.Ms.begin(), r.Ms.end());
    std::printf("  %-36s %8.3f ms (fastest %.3f)\n", r.What, r.Ms[r.Ms.size() / 2], r.Ms[0]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: bench_skin_switch <packed skin file>\n");
    return 1;
  }
  std::ifstream f(argv[1], std::ios::binary);
  std::vector<uint8_t> packed((std::istreambuf_iterator<char>(f)), {});
  if (packed.size() < 8) return 1;
  std::string path = argv[1];
  std::replace(path.begin(), path.end(), '/', '\\');
  const size_t slash = path.find_last_of('\\');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string name = path.substr(slash + 1);
  name = name.substr(0, name.size() - 4);  // without ".asz"

  InitializeClassLibrary();
  Application->Initialize();
  InitSkinEngine();
  auto* form = Create<TForm>(Application);
  form->SetBounds(-3000, -3000, 400, 400);
  for (int i = 0; i < 20; ++i) {
    auto* b = Create<TButton>(form);
    b->SetParent(form);
    b->SetBounds(10, 10 + i * 18, 100, 16);
  }
  form->Show();
  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(dir);

  const double yardstick = MillisPerCall([&] { InflateAndDecode(packed); });
  // The setter loads even when the name is unchanged.
  const double whole = MillisPerCall([&] { manager->SetSkinName(name); });
  manager->SetSkinName(name);
  const double load = MillisPerCall([&] { manager->LoadPackedSkin(); });
  const double apply = MillisPerCall([&] { manager->ApplySkin(true); });
  const double applyPlain = MillisPerCall([&] { manager->ApplySkin(false); });
  const double message = MillisPerCall([&] { for (int i = 0; i < 100; ++i) SendMessageA(form->Handle(), WM_NULL, 0, 0); }) / 100;
  // The ratio as the machine's load allows: the yardstick and the switch timed in turn, one
  // pair after the other, the ratio the median of the pairs' ratios.
  std::vector<double> pairRatios;
  {
    LARGE_INTEGER freq, t0, t1, t2;
    QueryPerformanceFrequency(&freq);
    for (int r = 0; r < 41; ++r) {
      QueryPerformanceCounter(&t0);
      InflateAndDecode(packed);
      QueryPerformanceCounter(&t1);
      manager->SetSkinName(name);
      QueryPerformanceCounter(&t2);
      pairRatios.push_back(double(t2.QuadPart - t1.QuadPart) / double(t1.QuadPart - t0.QuadPart));
    }
    std::sort(pairRatios.begin(), pairRatios.end());
  }
  std::printf("inflate + decode (zlib, image decoder): %8.3f ms\n", yardstick);
  std::printf("SetSkinName, whole switch:              %8.3f ms  (%.2fx)\n", whole, whole / yardstick);
  std::printf("  the two in turn, 41 pairs: the switch %.2fx the yardstick (quartiles %.2fx, %.2fx)\n",
              pairRatios[pairRatios.size() / 2], pairRatios[pairRatios.size() / 4], pairRatios[pairRatios.size() * 3 / 4]);
  std::printf("  load (unpack, decode, parse):         %8.3f ms\n", load);
  std::printf("  apply (broadcast, 1 form, 20 buttons):%8.3f ms\n", apply);
  std::printf("  apply without repaint:                %8.3f ms\n", applyPlain);
  std::printf("  one SendMessage to the form:          %8.3f ms\n", message);
  std::printf("  the form skinned: %s\n", QueryProvider(form) ? "yes" : "no (plain form, no provider)");
  PrintCost("one apply", [&] { manager->ApplySkin(true); });
  PrintCost("one switch", [&] { manager->SetSkinName(name); });
  PrintAllocs("one switch", [&] { manager->SetSkinName(name); });
  PrintAllocs("the yardstick", [&] { InflateAndDecode(packed); });
  PrintSections(*manager, packed);

  // The same with a provider on the form and skinned buttons.
  Free(form);
  Pump();
  manager->AnimEffects()->SkinChanging()->SetActive(false);
  auto* skinned = Create<TForm>(Application);
  skinned->SetBounds(40, 40, 400, 400);
  skinned->HandleNeeded();
  Create<TsSkinProvider>(skinned);
  for (int i = 0; i < 20; ++i) {
    auto* b = Create<TsButton>(skinned);
    b->SetParent(skinned);
    b->SetBounds(10, 10 + i * 18, 100, 16);
  }
  skinned->Show();
  Pump();
  const double whole2 = MillisPerCall([&] { manager->SetSkinName(name); Pump(); });
  const double apply2 = MillisPerCall([&] { manager->ApplySkin(true); Pump(); });
  const double applyPlain2 = MillisPerCall([&] { manager->ApplySkin(false); Pump(); });
  std::printf("form with provider, 20 skinned buttons (skinned: %s):\n", QueryProvider(skinned) ? "yes" : "no");
  std::printf("SetSkinName, whole switch:              %8.3f ms  (%.2fx)\n", whole2, whole2 / yardstick);
  std::printf("  apply (broadcast, repaint):           %8.3f ms\n", apply2);
  std::printf("  apply without repaint:                %8.3f ms\n", applyPlain2);
  PrintCost("one apply", [&] { manager->ApplySkin(true); });
  PrintCost("one switch", [&] { manager->SetSkinName(name); });
  PrintTimes("one apply", [&] { manager->ApplySkin(true); });
  const double repaint2 = MillisPerCall([&] {
    RedrawWindow(skinned->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
  });
  std::printf("  repaint of the form and its buttons alone (RedrawWindow): %8.3f ms\n", repaint2);
  PrintTimes("one repaint", [&] {
    RedrawWindow(skinned->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
  // What Wine's calls cost alone, on the form's first button: a window region handed over
  // with and without a redraw, a window's region asked and compared.
  if (HWND button = GetWindow(skinned->Handle(), GW_CHILD)) {
    const double setRgn = MillisPerCall([&] { SetWindowRgn(button, CreateRectRgn(0, 0, 100, 16), FALSE); }) * 1000;
    const double setRgnRedraw = MillisPerCall([&] { SetWindowRgn(button, CreateRectRgn(0, 0, 100, 16), TRUE); Pump(); }) * 1000;
    HRGN probe = CreateRectRgn(0, 0, 0, 0), same = CreateRectRgn(0, 0, 100, 16);
    const double getRgn = MillisPerCall([&] { GetWindowRgn(button, probe); EqualRgn(probe, same); }) * 1000;
    DeleteObject(probe);
    DeleteObject(same);
    const double formRgn = MillisPerCall([&] {
      SetWindowRgn(skinned->Handle(), CreateRectRgn(0, 0, skinned->Width(), skinned->Height()), TRUE);
      Pump();
    }) * 1000;
    std::printf("  SetWindowRgn of a button %.1f us, with its redraw %.1f us; of the form with its redraw %.1f us;"
                " GetWindowRgn + EqualRgn %.1f us\n", setRgn, setRgnRedraw, formRgn, getRgn);
  }
  Free(manager);
  DoneSkinEngine();
  FinalizeClassLibrary();
  return 0;
}
