/*
 * Draws a bitmap into a canvas, placed, tiled, stretched, clipped or with one colour left out, and
 * builds the palettes, bitmaps and masks for such drawing. DrawBitmapFlags gets the position and
 * tile count from PlaceBitmap, selects palette and clip region, draws the tiles and then undoes
 * its selections. Masked drawing needs a matching pair: the mask is white where the background
 * stays, and the image is black there. MakeTransparentImage produces that pair and DrawMasked
 * combines it with the target.
 */
#include "gui/dcr_graph.h"

#include "gui/dcr_application.h"
#include "gui/dcr_system.h"
#include "gui/graphics/rect_size.h"

namespace qv::decor {

HPALETTE PaletteFromColorList(const std::vector<uint32_t>& colors) {
  if (colors.empty()) return nullptr;
  // LOGPALETTE already holds one entry, so the buffer has room for one more than needed. The
  // caller owns the returned palette and must delete it.
  std::vector<uint8_t> mem(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) {
    lp->palPalEntry[i].peRed = GetRValue(colors[i]);
    lp->palPalEntry[i].peGreen = GetGValue(colors[i]);
    lp->palPalEntry[i].peBlue = GetBValue(colors[i]);
    lp->palPalEntry[i].peFlags = PC_NOCOLLAPSE;
  }
  return CreatePalette(lp);
}

// Only the size of r counts: {10, 10, 30, 20} gives a bitmap of 20 by 10, filled from its own
// corner. An empty r leaves the bitmap untouched, and clNone sizes it without filling.
void PrepareBitmap(qv::TBitmap* bmp, const RECT& r, qv::TColor color) {
  if (!bmp || r.right <= r.left || r.bottom <= r.top) return;
  bmp->SetSize(RectWidth(r), RectHeight(r));
  if (color == qv::clNone) return;
  qv::TCanvas* c = bmp->Canvas();
  c->Brush()->SetStyle(qv::bsSolid);
  c->Brush()->SetColor(color);
  c->FillRect(RECT{0, 0, bmp->Width(), bmp->Height()});
}

void MakeTransparentImage(qv::TCanvas* canvas, const RECT& r, qv::TBitmap* mask, qv::TColor transparent,
                          qv::TBitmap* image, HPALETTE maskPalette) {
  if (!mask || !image || !canvas) return;
  const int w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0) return;
  HDC src = canvas->Handle();
  image->SetSize(w, h);
  BitBlt(image->Canvas()->Handle(), 0, 0, w, h, src, r.left, r.top, SRCCOPY);
  // The mask: a monochrome copy in which the transparent colour becomes 1 (white).
  HBITMAP mono = CreateBitmap(w, h, 1, 1, nullptr);
  mask->SetHandle(mono, true);
  HDC maskDC = mask->Canvas()->Handle();
  // The palette is still selected into the mask on return, so the caller has to take it out before
  // freeing either, as DrawBitmapFlags does at its end.
  if (maskPalette) SelectPalette(maskDC, maskPalette, FALSE);
  // A blit from colour to monochrome takes its key from the background colour of the source DC, so
  // that is set on src and put back afterwards.
  COLORREF oldBk = SetBkColor(src, qv::ColorToRGB(transparent));
  BitBlt(maskDC, 0, 0, w, h, src, r.left, r.top, SRCCOPY);
  SetBkColor(src, oldBk);
  // Image AND mask-as-colour (1 -> background 0, 0 -> text $FFFFFF): transparent areas black.
  HDC imgDC = image->Canvas()->Handle();
  COLORREF ob = SetBkColor(imgDC, 0), ot = SetTextColor(imgDC, 0xFFFFFF);
  BitBlt(imgDC, 0, 0, w, h, maskDC, 0, 0, SRCAND);
  SetBkColor(imgDC, ob);
  SetTextColor(imgDC, ot);
}

namespace {

// The AND blacks out the target where the image will show, and the OR puts the image there. Over a
// grey 808080 target, a white mask pixel with a black image pixel leaves 808080, while a black
// mask pixel lets the image colour replace it.
void DrawMasked(HDC dst, const RECT& d, HDC maskDC, HDC imgDC, int sw, int sh, bool stretch) {
  COLORREF ob = SetBkColor(dst, 0xFFFFFF), ot = SetTextColor(dst, 0);
  if (stretch) {
    int oldMode = SetStretchBltMode(dst, COLORONCOLOR);
    StretchBlt(dst, d.left, d.top, RectWidth(d), RectHeight(d), maskDC, 0, 0, sw, sh, SRCAND);
    StretchBlt(dst, d.left, d.top, RectWidth(d), RectHeight(d), imgDC, 0, 0, sw, sh, SRCPAINT);
    SetStretchBltMode(dst, oldMode);
  } else {
    BitBlt(dst, d.left, d.top, RectWidth(d), RectHeight(d), maskDC, 0, 0, SRCAND);
    BitBlt(dst, d.left, d.top, RectWidth(d), RectHeight(d), imgDC, 0, 0, SRCPAINT);
  }
  SetBkColor(dst, ob);
  SetTextColor(dst, ot);
}

}  // namespace

RECT DrawBitmapFlags(qv::TCanvas* canvas, const RECT& rect, qv::TBitmap* bmp, qv::TBitmap* mask,
                     qv::TColor color, HPALETTE palette, uint32_t extra, uint32_t flags) {
  if (!canvas || !bmp) return rect;
  if (bmp->Canvas()->PenPos().x == -1) return rect;
  const int W = bmp->Width(), H = bmp->Height();
  TDCRPlacement place = PlaceBitmap(flags, ToDCR(rect), W, H);
  RECT placed = ToRECT(place.First);
  if (place.Columns == 0 || place.Rows == 0) return rect;  // an empty bitmap draws nothing

  // The early returns all lie above this point, because the palette and clip region selected from
  // here on must reach the clean-up at the end.
  HDC dc = canvas->Handle();
  // The bitmap's own colours as the canvas palette (only a bitmap with a colour table has
  // them), unless the application asks to leave palettes alone on a palette display.
  HPALETTE bitmapPalette = nullptr, oldPalette = nullptr;
  if ((flags & dbfPalette) && !(DCRApplication && (DCRApplication->Options() & 1) && DisplayColorDepth <= 8)) {
    // Owned by the bitmap: selected for the drawing and put back, never deleted here.
    bitmapPalette = bmp->Palette();
    if (bitmapPalette) {
      oldPalette = SelectPalette(dc, bitmapPalette, FALSE);
      RealizePalette(dc);
    }
  }
  HRGN clip = nullptr;
  if (flags & dbfClip) {
    RECT cr = rect;
    // The low word moves the clip region in x, the high word in y, both signed: 0xFFFE0003 means 3
    // right and 2 up. The drawing itself does not move.
    if (extra != 0) OffsetRect(&cr, static_cast<short>(LOWORD(extra)), static_cast<short>(HIWORD(extra)));
    clip = CreateRectRgnIndirect(&cr);
    SelectClipRgn(dc, clip);
  }
  const RECT src{0, 0, W, H};
  const bool stretch = (flags & dbfStretch) && !(flags & dbfCenter);

  // The mask of the colour-keyed drawing is made once from the whole source.
  qv::TBitmap madeMask, madeImage;
  qv::TBitmap* useMask = mask;
  qv::TBitmap* useImage = bmp;
  if (flags & dbfTransparentMask) {
    // The mask gets the caller's palette before it is made.
    MakeTransparentImage(bmp->Canvas(), src, &madeMask, color, &madeImage, palette);
    useMask = &madeMask;
    useImage = &madeImage;
  }

  // The order of the tests sets the priority: dbfTransparent wins over both mask modes, and
  // dbfMasked without a mask falls through to the plain copy.
  auto drawOne = [&](const RECT& d) {
    if (flags & dbfTransparent) {
      // The bitmap's transparent colour is replaced by the brush colour.
      canvas->Brush()->SetStyle(qv::bsSolid);
      canvas->Brush()->SetColor(color);
      canvas->FillRect(d);
      HDC h = canvas->Handle();
      int oldMode = SetStretchBltMode(h, COLORONCOLOR);
      if (TTransparentBltProc transparentBlt = TransparentBltFunction())
        transparentBlt(h, d.left, d.top, RectWidth(d), RectHeight(d), bmp->Canvas()->Handle(), 0, 0, W, H,
                            qv::ColorToRGB(bmp->TransparentColor()));
      SetStretchBltMode(h, oldMode);
    } else if (((flags & dbfMasked) && useMask) || (flags & dbfTransparentMask)) {
      DrawMasked(canvas->Handle(), d, useMask->Canvas()->Handle(), useImage->Canvas()->Handle(), W, H,
                 stretch);
    } else {
      HDC h = canvas->Handle();
      int oldMode = SetStretchBltMode(h, COLORONCOLOR);
      canvas->CopyRect(d, bmp->Canvas(), src);
      SetStretchBltMode(h, oldMode);
    }
  };

  if (flags & dbfTile) {
    for (int row = 0; row < place.Rows; ++row)
      for (int col = 0; col < place.Columns; ++col) {
        // Each tile is offset from the first one, so rounding or drift cannot build up: with a 16
        // by 16 bitmap, row 2 and column 3 lie 48 right and 32 down.
        RECT d = placed;
        OffsetRect(&d, col * W, row * H);
        drawOne(d);
      }
  } else {
    drawOne(placed);
  }

  if (clip) {
    // SelectClipRgn works with a copy of the region, so the handle still belongs to this function
    // and can be deleted while the clipping is active.
    if (DeleteObject(clip)) SelectClipRgn(dc, nullptr);
  }
  if (bitmapPalette) SelectPalette(dc, oldPalette, FALSE);
  // The caller's palette leaves the made mask before the mask is freed.
  if (palette && (flags & dbfTransparentMask))
    SelectPalette(madeMask.Canvas()->Handle(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  // With dbfTile this is the rectangle of the first tile, not of the whole tiled area.
  return IsRectEmpty(&placed) ? rect : placed;
}

}  // namespace qv::decor
