// Small pictures for the pixel routine tests.
#pragma once
#include <cstdint>
#include <vector>

#include "core/pixel_view.h"

namespace qv::skin::test {

// An owned picture that can be viewed top-down or bottom-up (negative row step), with a
// guard band around the rows so that writes outside the picture are caught.
struct Pic {
  int32_t W, H;
  bool BottomUp;
  static constexpr uint32_t kGuard = 0xDEADBEEF;
  static constexpr int32_t kPad = 3;  // guard pixels at each end of a row
  std::vector<uint32_t> mem;

  Pic(int32_t w, int32_t h, uint32_t fill = kNewPixel, bool bottomUp = false)
      : W(w), H(h), BottomUp(bottomUp), mem(size_t(w + 2 * kPad) * (h + 2), kGuard) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) Ref(x, y) = fill;
  }
  int32_t Stride() const { return W + 2 * kPad; }
  uint32_t& Ref(int32_t x, int32_t y) {
    const int32_t memRow = BottomUp ? H - y : y + 1;
    return mem[size_t(memRow) * Stride() + kPad + x];
  }
  uint32_t operator()(int32_t x, int32_t y) { return Ref(x, y); }
  PixelView View() {
    PixelView v;
    v.Width = W;
    v.Height = H;
    v.FirstRow = reinterpret_cast<uint8_t*>(&Ref(0, 0));
    v.RowStep = (BottomUp ? -1 : 1) * ptrdiff_t(Stride()) * 4;
    return v;
  }
  // True when nothing outside the picture was written.
  bool GuardsIntact() {
    size_t inside = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) inside += Ref(x, y) == kGuard;
    size_t guards = 0;
    for (uint32_t v : mem) guards += v == kGuard;
    return guards - inside == mem.size() - size_t(W) * H;
  }
  // Every pixel a different value (alpha byte included).
  void Pattern(uint32_t seed = 1) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        uint32_t v = seed * 2654435761u + uint32_t(x * 7919 + y * 104729);
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        Ref(x, y) = v ^ (v >> 15);
      }
  }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) out.push_back(Ref(x, y));
    return out;
  }
};

inline uint32_t Px(int a, int r, int g, int b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

}  // namespace qv::skin::test
