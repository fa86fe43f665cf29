// The non-client area of the compose form (caption "Netzwerknachricht", single border, close
// and minimise, client 321 x 241) painted by the skin provider, beside the system's own
// non-client painting of the same form without a provider, in one run:
// - skinned render + copy: the frame, title, caption and buttons rendered into the cache
//   and copied to the window (what a size or skin change costs);
// - skinned copy: the cache copied to the window (what every other frame paint costs);
// - system: WM_NCPAINT answered by the system's default procedure for the plain form.
// Timed with QueryPerformanceCounter; run by hand under Wine:
//   wine build/bench/bench_nc_paint.exe <skin folder, e.g. resources/skins>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "project_skin.h"

namespace {

using namespace qv;
using namespace qv::skin;

// Median of 15 runs of Reps calls, in microseconds per call.
template <class F>
double MicrosPerCall(int Reps, F f) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  for (int i = 0; i < Reps; ++i) f();  // warm
  std::vector<double> runs;
  for (int r = 0; r < 15; ++r) {
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < Reps; ++i) f();
    QueryPerformanceCounter(&t1);
    runs.push_back(1e6 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart) / Reps);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

TForm* ComposeLikeForm(int Left) {
  auto* f = Create<TForm>(Application);
  f->SetBorderStyle(bsSingle);
  f->SetBorderIcons(biSystemMenu | biMinimize);
  f->SetCaption("Netzwerknachricht");
  f->SetBounds(Left, 40, 100, 100);
  f->SetClientWidth(321);
  f->SetClientHeight(241);
  f->HandleNeeded();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "resources/skins";
  InitializeClassLibrary();
  InitSkinEngine();
  TForm* plain = ComposeLikeForm(420);
  TForm* skinned = ComposeLikeForm(40);
  auto* provider = Create<TsSkinProvider>(skinned);
  TsSkinManager* manager = qv_bench::ProjectSkinManager(folder);
  if (!manager) return 1;
  plain->Show();
  skinned->Show();
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(10);
  }
  HWND sw = skinned->Handle(), pw = plain->Handle();
  const int reps = 50;
  const double render = MicrosPerCall(reps, [&] {
    provider->SkinData()->BgDirty = true;
    SendMessageW(sw, WM_NCPAINT, 1, 0);
  });
  const double copy = MicrosPerCall(reps, [&] { SendMessageW(sw, WM_NCPAINT, 1, 0); });
  const double system = MicrosPerCall(reps, [&] { SendMessageW(pw, WM_NCPAINT, 1, 0); });
  std::printf("frame %dx%d\n", skinned->Width(), skinned->Height());
  std::printf("skinned render + copy: %8.1f us  (%.2fx the system)\n", render, render / system);
  std::printf("skinned copy:          %8.1f us  (%.2fx the system)\n", copy, copy / system);
  std::printf("system WM_NCPAINT:     %8.1f us\n", system);
  Free(skinned);
  Free(plain);
  Free(manager);
  return 0;
}
