// One animation frame of the admin's compose form with extended borders, as QuorvelAdmin
// makes the form (its stored layout, its skin manager with ExtendedBorders switched on).
// Run by hand under Wine:
//   wine build/bench/bench_border_frame.exe
//
// One frame is what a fade or a move of the form costs on the border window: the layered
// picture is composed again (the whole frame rendered into the provider's cache: frame,
// title, caption, buttons, shadow) and shown with UpdateLayeredWindow at the frame's
// constant alpha. GDI is flushed inside the timing. The figure is the median of 31 samples
// of 10 frames each, and its share of the 12 ms frame time of the form animations.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "admin_start.h"
#include "compose_form.h"
#include "forms/border/border_form.h"
#include "gdi/layered/layered_windows.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "startup/decor_startup.h"
#include "gui/forms/forms.h"

namespace {

using namespace qv;

constexpr double kFrameMillis = 12.0;

void Pump(DWORD Millis) {
  const DWORD end = GetTickCount() + Millis;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

}  // namespace

int main() {
  qv_bench::StartAdminProgram();
  try {
    Application->CreateForm(admin::Form1);
    admin::Form1->SetBounds(60, 60, admin::Form1->Width(), admin::Form1->Height());
    admin::Form1->Show();
    Pump(1500);
    auto* manager = admin::Form1->Find<skin::TsSkinManager>("sSkinManager1");
    auto* provider = admin::Form1->Find<skin::TsSkinProvider>("sSkinProvider1");
    if (!manager || !provider) {
      std::printf("bench_border_frame: the compose form has no skin manager or provider\n");
      return 1;
    }
    manager->SetExtendedBorders(true);
    Pump(500);
    skin::TacBorderForm* border = provider->BorderForm();
    if (!border) {
      std::printf("bench_border_frame: no border window (layered windows unavailable?)\n");
      return 1;
    }
    // The whole frame, and its two halves: composing the picture, showing it.
    auto frame = [&](int i) {
      provider->SkinData()->BgDirty = true;
      border->UpdateBorderWindow(true, static_cast<uint8_t>(255 - (i % 16) * 8));
      GdiFlush();
    };
    auto compose = [&](int) {
      provider->SkinData()->BgDirty = true;
      provider->Painting().PaintAll();
      GdiFlush();
    };
    auto show = [&](int i) {
      skin::ShowBitmapLayered(border->Handle(), provider->SkinData()->CacheBmp.get(),
                              static_cast<uint8_t>(255 - (i % 16) * 8), nullptr);
      GdiFlush();
    };
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    std::printf("border frame %d x %d (medians of 31 samples of 10 frames):\n", cache ? cache->Width() : 0,
                cache ? cache->Height() : 0);
    auto measure = [&](const char* what, auto step) {
      for (int i = 0; i < 20; ++i) step(i);  // warm
      LARGE_INTEGER freq, t0, t1;
      QueryPerformanceFrequency(&freq);
      std::vector<double> runs;
      for (int r = 0; r < 31; ++r) {
        QueryPerformanceCounter(&t0);
        for (int i = 0; i < 10; ++i) step(i);
        QueryPerformanceCounter(&t1);
        runs.push_back(1000.0 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart) / 10);
      }
      std::sort(runs.begin(), runs.end());
      const double median = runs[runs.size() / 2];
      std::printf("  %-28s %8.3f ms (min %.3f), %5.1f %% of the %.0f ms frame time\n", what, median, runs.front(),
                  100.0 * median / kFrameMillis, kFrameMillis);
    };
    measure("whole frame", frame);
    measure("compose (frame cache)", compose);
    measure("UpdateLayeredWindow", show);
  } catch (const std::exception& e) {
    std::printf("bench_border_frame: %s\n", e.what());
    return 1;
  }
  skin::DoneSkinEngine();
  decor::DoneDecorComponents();
  FinalizeClassLibrary();
  return 0;
}
