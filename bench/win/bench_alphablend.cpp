// The per-frame blends against GDI's AlphaBlend on DIB sections of the same size, timed with
// QueryPerformanceCounter (run by hand, e.g. under Wine). Prints microseconds per call and the
// ratio ours / AlphaBlend (below 1: ours is faster).
#include <windows.h>

#include <cstdio>

#include "core/bitmap32.h"

namespace {

// Makes a 32-bit section filled with repeatable pseudo-random pixels and points V at its memory.
// The caller owns the bitmap, and V is valid only until that is deleted.
HBITMAP Dib(int w, int h, qv::skin::PixelView& v, unsigned seed) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A negative height makes the section top-down, so row 0 comes first in memory and the view's
  // stride is positive.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  v = {static_cast<uint8_t*>(bits), ptrdiff_t(w) * 4, w, h};
  auto* p = static_cast<uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // Alpha scales the colour bytes below: a colour of 200 at alpha 128 is stored as 200 * 128 /
    // 255 = 100.
    const uint32_t a = seed >> 24;
    // Premultiplied for AlphaBlend's per-pixel mode: colour bytes not above alpha.
    p[i] = (a << 24) | (((seed >> 16) & 0xFF) * a / 255 << 16) | (((seed >> 8) & 0xFF) * a / 255 << 8) |
           ((seed & 0xFF) * a / 255);
  }
  return b;
}

// Doubles the number of calls until one batch lasts over 200 ms and returns that batch's mean; the
// shorter batches before it only warm up. A call of 50 us stops at n = 4096, after 204.8 ms.
template <class F>
double MicrosPerCall(F f) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  int n = 1;
  for (;;) {
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < n; ++i) f();
    QueryPerformanceCounter(&t1);
    const double us = double(t1.QuadPart - t0.QuadPart) * 1e6 / double(freq.QuadPart);
    // The cap on n ends the search for calls too short to fill 200 ms.
    if (us > 200000 || n >= (1 << 24)) return us / n;
    n *= 2;
  }
}

}  // namespace

int main() {
  const int sizes[][2] = {{64, 64}, {400, 300}, {1280, 1024}};
  std::printf("%-28s %10s %12s %14s %8s\n", "blend", "size", "ours (us)", "AlphaBlend (us)", "ratio");
  for (auto [w, h] : sizes) {
    qv::skin::PixelView sv, dv;
    HBITMAP src = Dib(w, h, sv, 1), dst = Dib(w, h, dv, 2);
    HDC sdc = CreateCompatibleDC(nullptr), ddc = CreateCompatibleDC(nullptr);
    HGDIOBJ so = SelectObject(sdc, src), dob = SelectObject(ddc, dst);
    const qv::skin::PixRect r{0, 0, w, h};

    // Alpha format 0 makes GDI ignore the pixels' alpha bytes and weight the whole source by
    // 155/255.
    BLENDFUNCTION constant = {AC_SRC_OVER, 0, 155, 0};
    const double fadeOurs = MicrosPerCall([&] { qv::skin::BlendBitmapsEqualSize(dv, sv, 100); });
    // GDI may batch calls, so the flush puts the blend itself inside the timing and finishes it
    // before our code writes to the same pixels directly.
    const double fadeGdi = MicrosPerCall([&] { AlphaBlend(ddc, 0, 0, w, h, sdc, 0, 0, w, h, constant); GdiFlush(); });
    std::printf("%-28s %4dx%-5d %12.1f %14.1f %8.2f\n", "constant alpha (fade)", w, h, fadeOurs, fadeGdi,
                fadeOurs / fadeGdi);

    // A constant of 255 leaves the per-pixel alpha as the only weight.
    BLENDFUNCTION perPixel = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const double alphaOurs = MicrosPerCall([&] { qv::skin::DrawAlphaBitmap(r, r, dv, sv, qv::skin::TacBgSource{}, false); });
    const double alphaGdi = MicrosPerCall([&] { AlphaBlend(ddc, 0, 0, w, h, sdc, 0, 0, w, h, perPixel); GdiFlush(); });
    std::printf("%-28s %4dx%-5d %12.1f %14.1f %8.2f\n", "per-pixel alpha", w, h, alphaOurs, alphaGdi,
                alphaOurs / alphaGdi);
    // Set against the per-pixel AlphaBlend time from above, which is not measured again.
    const double drawOurs = MicrosPerCall(
        [&] { qv::skin::DrawBitmap32(r, r, dv, sv, qv::skin::TacBgSource{}, false, qv::skin::kClNone, 0, false); });
    std::printf("%-28s %4dx%-5d %12.1f %14.1f %8.2f\n", "DrawBitmap32 (plain)", w, h, drawOurs, alphaGdi,
                drawOurs / alphaGdi);

    // The old bitmaps go back first because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(sdc, so);
    SelectObject(ddc, dob);
    DeleteDC(sdc);
    DeleteDC(ddc);
    DeleteObject(src);
    DeleteObject(dst);
  }
  return 0;
}
