/*
 * Builds a frame cache from a template in two independent passes. The first draws the template's
 * borders into a cleared scratch picture, then replaces the cache's border with it and makes the
 * cache's own centre opaque. The second rewrites the finished pixels in place, raising the alpha
 * of soft coloured ones.
 */
#include "core/extended_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/bitmap_by_margins.h"
#include "core/picture.h"

namespace qv::skin {

void LayExtendedFrame(const PixelView& Cache, const PixelView& Template, const PixRect& Margins) {
  if (!Cache.Valid() || !Template.Valid()) return;
  const PixRect m{std::max(Margins.Left, 0), std::max(Margins.Top, 0), std::max(Margins.Right, 0),
                  std::max(Margins.Bottom, 0)};
  // The template's parts as they lie in the cache (transparent where none lies).
  TacSkinImage frame(Cache.Width, Cache.Height, 0);
  // Passing the same margins twice makes the corners full rectangles, so no border pixel is left
  // at 0 by a notch.
  DrawBitmapByMargins(frame.View(), Template, PixRect{0, 0, Cache.Width, Cache.Height},
                      PixRect{0, 0, Template.Width, Template.Height}, m, m, PixRect{1, 1, 1, 1}, 1, false);
  // Margins wider than the cache give cl >= cr: no pixel counts as centre and the scratch picture
  // replaces everything.
  const int64_t cl = m.Left, ct = m.Top, cr = int64_t(Cache.Width) - m.Right, cb = int64_t(Cache.Height) - m.Bottom;
  for (int32_t y = 0; y < Cache.Height; ++y) {
    uint32_t* row = Cache.Row(y);
    const uint32_t* over = frame.Row(y);
    const bool rowInside = y >= ct && y < cb;
    for (int32_t x = 0; x < Cache.Width; ++x) {
      if (rowInside && x >= cl && x < cr)
        row[x] = (row[x] & 0xFFFFFF) == kHoleColor ? (row[x] & 0xFFFFFF) : (row[x] | 0xFF000000u);
      else
        row[x] = over[x];
    }
  }
}

uint32_t NoGlowPixel(uint32_t Pixel) {
  const uint32_t a = Pixel >> 24;
  // A hole stays a hole: raising its alpha would show the key colour.
  if (a >= 255 || (Pixel & 0xFFFFFF) == kHoleColor) return Pixel;
  const int32_t r = (Pixel >> 16) & 0xFF, g = (Pixel >> 8) & 0xFF, b = Pixel & 0xFF;
  const int32_t p = std::max({r, g, b}) - std::min({r, g, b});
  if (p <= 0) return Pixel;
  // Alpha 55 with channels 100, 49, 49 has P = 51: 55 + 400 * 0.447 rounds to 234, and the
  // channels become 94, 46, 46. From P = 64 on the sum reaches 255 or more, hence the clamp.
  const double raised = double(a) + 2.0 * double(255 - a) * std::sqrt(double(p) / 255.0);
  const uint32_t na = static_cast<uint32_t>(std::clamp(std::nearbyint(raised), 0.0, 255.0));
  const uint32_t nr = static_cast<uint32_t>(r - r / 16), ng = static_cast<uint32_t>(g - g / 16),
                 nb = static_cast<uint32_t>(b - b / 16);
  return (na << 24) | (nr << 16) | (ng << 8) | nb;
}

// Run it once per composed cache: pixels still below 255 would be raised and darkened again.
void ApplyNoGlowCorrection(const PixelView& Cache) {
  if (!Cache.Valid()) return;
  for (int32_t y = 0; y < Cache.Height; ++y) {
    uint32_t* row = Cache.Row(y);
    for (int32_t x = 0; x < Cache.Width; ++x) row[x] = NoGlowPixel(row[x]);
  }
}

}  // namespace qv::skin
