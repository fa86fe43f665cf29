/*
 * Composes the final pixels of an extended frame in its cache. PaintFrameShadow works out the
 * frame rectangle and which border images give the corners, then hands PaintExtendedShadow a
 * callback. That routine stretches the template into a temporary image of the cache's size, lets
 * the callback lay the corners into it, and merges it into the cache pixel by pixel. The frame
 * must already be painted in the cache, because its colours decide which pixels stay.
 */
#include "forms/frame/frame_shadow.h"

#include <windows.h>

#include "core/shadow_corners.h"
#include "core/skin_tables.h"
#include "core/picture.h"
#include "core/bitmap_by_margins.h"

namespace qv::skin {

namespace {
// Without a title border image the top corners come from the frame's own border image, at
// most this many pixels each way.
constexpr int32_t kCornerLimit = 8;
}  // namespace

void PaintExtendedShadow(const PixelView& Cache, const TacRect& Frame, const TacSkinImage* Template,
                         const TacRect& Margins, const std::function<void(const PixelView&)>& AdjustTemplate) {
  if (!Cache.Valid()) return;
  TacSkinImage shadow(Cache.Width, Cache.Height, 0);
  if (Template && !Template->Empty()) {
    const PixRect m{Margins.Left, Margins.Top, Margins.Right, Margins.Bottom};
    DrawBitmapByMargins(shadow.View(), Template->View(), PixRect{0, 0, Cache.Width, Cache.Height},
                        PixRect{0, 0, Template->Width, Template->Height}, m, m, PixRect{1, 1, 1, 1}, 1, false);
  }
  // Runs after the stretch, so the corners are laid at their final place and are not scaled, and
  // before the merge that carries them into the cache.
  if (AdjustTemplate) AdjustTemplate(shadow.View());
  for (int32_t y = 0; y < Cache.Height; ++y) {
    uint32_t* row = Cache.Row(y);
    const uint32_t* under = shadow.Row(y);
    const bool rowInside = y >= Frame.Top && y < Frame.Bottom;
    for (int32_t x = 0; x < Cache.Width; ++x) {
      const bool inside = rowInside && x >= Frame.Left && x < Frame.Right;
      // The alpha byte is masked off, so a hole is recognised whatever its alpha. A hole takes the
      // template pixel together with its alpha; a painted pixel such as 0x00123456 becomes
      // 0xFF123456, since GDI drawing can leave the alpha byte at 0.
      if (!inside || (row[x] & 0xFFFFFF) == kHoleColor)
        row[x] = under[x];
      else
        row[x] |= 0xFF000000u;
    }
  }
}

int32_t TitleBorderMask(const TacSkinTables& Tables, int32_t TitleIndex, std::string_view TitleSection) {
  return Tables.IsValidSkinIndex(TitleIndex) ? Tables.GetMaskIndex(TitleIndex, TitleSection, "BORDERSMASK") : -1;
}

void PaintFrameShadow(const PixelView& Cache, const TacRect& ShadowMargins, const TacSkinTables& Tables,
                      const TacSkinImage* Shadow, int32_t OwnBorder, int32_t TitleBorder, bool HasCaption,
                      int32_t State) {
  const TacRect& sh = ShadowMargins;
  const int32_t w = Cache.Width, h = Cache.Height;
  const TsMaskData* own = Tables.MaskOrNull(OwnBorder);
  const TsMaskData* title = HasCaption ? Tables.MaskOrNull(TitleBorder) : nullptr;
  const TsMaskData* top = title ? title : own;
  // A cache 200 wide with shadow margins 10 left and 12 right gives a frame from x = 10 up to, not
  // including, 188.
  const PixRect frame{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom};
  const int32_t off = Tables.SkinData.FrameFormOffset;
  // GDI may still hold batched drawing for this thread; it must reach the bitmap before the pixels
  // are read directly.
  GdiFlush();
  PaintExtendedShadow(Cache, TacRect{sh.Left, sh.Top, w - sh.Right, h - sh.Bottom}, Shadow,
                      TacRect{sh.Left + off, sh.Top + off, sh.Right + off, sh.Bottom + off},
                      [&](const PixelView& tpl) {
                        CopyFrameCornersIntoShadow(tpl, frame, Tables, top, title ? 0 : kCornerLimit, own, State);
                      });
}

}  // namespace qv::skin
