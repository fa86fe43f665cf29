// Fuzz target: sections and images of a fuzzed skin text painted at fuzzed sizes, states and
// background offsets into a cache picture with a guard band around it. Files named by the
// text resolve to tiny pictures with holes; the last input byte chooses the size and the
// offsets. No painter may write outside the picture, and border cut-outs must lie in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"
#include "core/section_paint.h"
#include "core/skin_errors.h"
#include "core/skin_image_on_bitmap.h"
#include "core/skin_image_paint.h"
#include "core/skin_image_region_runs.h"
#include "core/skin_loader.h"

namespace {

using namespace qv::skin;

// The two bytes from ReadFile set the size: a name ending in "MP" (77, 80) gives 1 + 77 % 24 = 6
// by 1 + 80 % 24 = 9 pixels. Without bytes the picture is empty.
TacDecodedImage Picture(const std::string& name, std::span<const uint8_t> bytes) {
  auto img = std::make_shared<TacSkinImage>();
  img->Width = bytes.empty() ? 0 : 1 + bytes[0] % 24;
  img->Height = bytes.size() < 2 ? 0 : 1 + bytes[1] % 24;
  img->Pixels.resize(static_cast<size_t>(img->Width) * img->Height);
  // Holes fall on indices 0, 3, 6 and so on, so they shift from row to row unless the width is a
  // multiple of 3.
  for (size_t i = 0; i < img->Pixels.size(); ++i)
    img->Pixels[i] = i % 3 == 0 ? kHoleColor : static_cast<uint32_t>(0x80402010u * (i + 1));
  return {img, name.find(".PNG") != std::string::npos};
}

// A picture with a guard band of 4 pixels on every side.
struct Guarded {
  static constexpr uint32_t kGuard = 0xA5A5A5A5u;
  static constexpr int32_t kPad = 4;
  // Declared before mem, whose initialiser already reads w and h to size the buffer.
  int32_t w, h;
  std::vector<uint32_t> mem;
  Guarded(int32_t w_, int32_t h_) : w(w_), h(h_), mem(size_t(w + 2 * kPad) * (h + 2 * kPad), kGuard) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) mem[Index(x, y)] = 0x00FFFFFFu;
  }
  // Takes coordinates from -kPad, which the padding lifts to zero. With w = 10 a row is 18
  // elements and (0, 0) is element 4 * 18 + 4 = 76.
  size_t Index(int32_t x, int32_t y) const { return size_t(y + kPad) * (w + 2 * kPad) + (x + kPad); }
  // The view points into mem, so it must not outlive this object; its stride is in bytes and
  // includes both side bands.
  PixelView View() {
    return {reinterpret_cast<uint8_t*>(&mem[Index(0, 0)]), ptrdiff_t(w + 2 * kPad) * 4, w, h};
  }
  void Check() const {
    for (int32_t y = -kPad; y < h + kPad; ++y)
      for (int32_t x = -kPad; x < w + kPad; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < w && y < h;
        if (!inside && mem[Index(x, y)] != kGuard) __builtin_trap();
      }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t knobs = data[size - 1];
  std::string_view text(reinterpret_cast<const char*>(data), size - 1);
  TacSkinFiles files;
  files.SkinFolder = "skin/";
  files.ReadFile = [](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    if (path.size() < 6) return std::nullopt;
    return std::vector<uint8_t>(path.end() - 2, path.end());  // two bytes that size the picture
  };
  std::unique_ptr<TacSkinTables> t;
  try {
    t = LoadSkinTables(text, files, Picture);
  } catch (const EacSkinError&) {
    // A text that the loader refuses is a normal outcome; an exception of another type escapes and
    // ends the run.
    return 0;
  } catch (const qv::EConvertError&) {
    return 0;
  }
  // Sizes run from 1 to 61 by 1 to 43, offsets from -6 to 9. Knob byte 0x35 (53) gives w = 1 + 371
  // % 61 = 6, h = 1 + 689 % 43 = 2, ox = 5 - 6 = -1 and oy = 3 - 6 = -3.
  const int32_t w = 1 + (knobs * 7) % 61, h = 1 + (knobs * 13) % 43;
  const int32_t ox = (knobs & 0x0F) - 6, oy = (knobs >> 4) - 6;
  Guarded cache(w, h);
  // The background is guarded too, so a painter that writes just outside its source is caught as
  // well.
  Guarded back(24, 20);
  const PixelView cv = cache.View();
  const TacBgSource ready = MakeBgSource(back.View(), ox, oy);
  const TacBgSource colour = ColorBgSource(knobs & 1 ? kHoleColor : 0x336699);
  const size_t sections = std::min<size_t>(t->Sections().size(), 12);
  for (size_t i = 0; i < sections; ++i) {
    const TsGeneralData& s = t->Sections()[i];
    TacItemSkin skin;
    skin.SkinIndex = int32_t(i);
    skin.SectionName = s.SectionName;
    skin.BorderIndex = s.BorderMaskIndex;
    skin.HueOffset = knobs & 2 ? 40 : 0;
    skin.Saturation = knobs & 4 ? -30 : 0;
    for (int32_t state : {0, 1, 2}) {
      PaintSkinDataItem(*t, skin, ready, state, cv.Bounds(), {ox, oy}, cv, true);
      PaintSectionItem(*t, int32_t(i), s.SectionName, colour, state, cv.Bounds(), {}, cv);
      PaintSectionItemBorder(*t, int32_t(i), s.BorderMaskIndex, int32_t(knobs % 5) - 1, 0, s.SectionName, ready,
                             state, cv.Bounds(), {1, 1}, cv);
      // The rectangle reaches past the picture on all four sides, so the painter has to clip it.
      PaintSectionBackground(*t, int32_t(i), s.SectionName, ready, state, {-3, -2, w + 5, h + 1}, {ox, oy}, cv, -1,
                             -1);
    }
  }
  if (!t->Sections().empty())
    PaintSectionByName(*t, cv, t->Sections()[knobs % t->Sections().size()].SectionName, "FORM", knobs % 3, 0xFF00FF,
                       knobs & 32);
  const size_t masks = std::min<size_t>(t->Masks().size(), 24);
  for (size_t i = 0; i < masks; ++i) {
    const TsMaskData& m = t->Masks()[i];
    TAOR cut;
    PaintSkinImageOnBitmap(cv, &cut, true, *t, m, knobs % 4);
    // Each cut-out must be a non-empty run on a single row, with Right and Bottom exclusive.
    for (const TacRect& r : cut)
      if (r.Left < 0 || r.Top < 0 || r.Right > w || r.Bottom > h || r.Right <= r.Left || r.Bottom != r.Top + 1)
        __builtin_trap();
    TAOR runs;
    CollectTransparentRuns(runs, w, *t, m, 0, knobs & 8);
    PaintSkinImageAt(cv, {ox, oy}, knobs % 3, knobs & 1, *t, m, ready);
    // The rectangle can be inverted: knob byte 9 gives w = 3 and ox = 3, hence left 3 and right 0.
    PaintSkinImageRect(cv, {ox, oy, w - ox, h + oy}, ready, *t, m, knobs % 3, true);
    CopyParentIntoBorderCorners(cv, *t, m, knobs % 3, ready);
    TileMaskedImage(cv, cv.Bounds(), ready, *t, m, knobs & 16 ? 10 : 0);
  }
  // Nothing above restores guard pixels, so one check at the end covers all the painters.
  cache.Check();
  back.Check();
  return 0;
}
