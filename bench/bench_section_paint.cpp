// Painting whole controls of the project's skin into their cache pictures (the portable core
// of the control painter: background, corner images, border) beside a memcpy of the same
// cache bytes, the yardstick. The skin's images come through the tests' stand-in decoder
// (the real decoders give the same picture sizes); the parent background is a ready picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../tests/skin_core/stand_in_decoder.h"
#include "core/section_paint.h"
#include "core/skin_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace qv::skin;

const fs::path kFolder = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins" / "Snow Leopard";

const TacSkinTables& ProjectSkin() {
  static const std::unique_ptr<TacSkinTables> tables = [] {
    std::ifstream f(kFolder / "Options.dat", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    TacSkinFiles files;
    files.SkinFolder = kFolder.string() + "/";
    return LoadSkinTables(text, files, qv::skin::test::StandInDecoder());
  }();
  return *tables;
}

// One control: its section at a size, with or without its border.
void PaintControl(benchmark::State& state, const char* section, int32_t w, int32_t h, bool border) {
  const TacSkinTables& t = ProjectSkin();
  TacItemSkin skin;
  skin.SkinIndex = t.GetSkinIndex(section);
  if (skin.SkinIndex < 0) {
    state.SkipWithError("section missing");
    return;
  }
  skin.SectionName = section;
  skin.BorderIndex = border ? t.Sections()[size_t(skin.SkinIndex)].BorderMaskIndex : -1;
  TacSkinImage cache(w, h), parent(640, 480, 0xFFF4F4F4u);
  const TacBgSource bg = MakeBgSource(parent.View(), 0, 0);
  for (auto _ : state) {
    PaintSkinDataItem(t, skin, bg, 0, {0, 0, w, h}, {12, 40}, cache.View(), true);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

void CopyCache(benchmark::State& state, int32_t w, int32_t h) {
  TacSkinImage a(w, h), b(w, h);
  for (auto _ : state) {
    std::memcpy(b.Pixels.data(), a.Pixels.data(), size_t(w) * h * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

void BM_Paint_Button_97x33(benchmark::State& s) { PaintControl(s, "BUTTON", 97, 33, true); }
void BM_Memcpy_97x33(benchmark::State& s) { CopyCache(s, 97, 33); }
void BM_Paint_Edit_305x21(benchmark::State& s) { PaintControl(s, "EDIT", 305, 21, true); }
void BM_Memcpy_305x21(benchmark::State& s) { CopyCache(s, 305, 21); }
void BM_Paint_FormClient_321x241(benchmark::State& s) { PaintControl(s, "FORM", 321, 241, false); }
void BM_Memcpy_321x241(benchmark::State& s) { CopyCache(s, 321, 241); }

BENCHMARK(BM_Paint_Button_97x33);
BENCHMARK(BM_Memcpy_97x33);
BENCHMARK(BM_Paint_Edit_305x21);
BENCHMARK(BM_Memcpy_305x21);
BENCHMARK(BM_Paint_FormClient_321x241);
BENCHMARK(BM_Memcpy_321x241);

}  // namespace

BENCHMARK_MAIN();
