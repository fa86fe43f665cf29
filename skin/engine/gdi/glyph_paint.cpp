/*
 * Places a glyph and its caption in a button and paints the glyph, either from a bitmap holding
 * the states side by side or from an image list. The button painter reads what it needs through
 * the control's glyph interface and draws on the canvas it is given or, with none, into the
 * control's cached bitmap. Images with alpha are blended; the others are painted by a transparent
 * key colour, and plain image lists are first drawn over their background colour to supply it.
 * Tool button images take the same two routes straight into a caller's bitmap. Small frame, text
 * extent and class name helpers complete the set.
 */
#include "gdi/glyph_paint.h"

#include <algorithm>
#include <memory>

#include "core/bitmap32.h"
#include "core/skin_image_paint.h"
#include "gdi/alpha_image_list.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/common_data.h"
#include "gdi/png_graphic.h"
#include "gdi/skin_manager.h"

namespace qv::skin {

// ---------------------------------------------------------------- layout

void CalcGlyphCaptionLayout(const RECT& Client, POINT G, POINT T, int32_t Layout, int32_t Alignment,
                            int32_t M, int32_t S, POINT& GlyphPos, RECT& TextBounds, uint32_t BiDiFlags) {
  // Right-to-left swaps only glyph-left and glyph-right; Alignment is used as passed, so a caller
  // that wants it mirrored must do that itself.
  if (BiDiFlags & 2) {
    if (Layout == 0)
      Layout = 1;
    else if (Layout == 1)
      Layout = 0;
  }
  const POINT C{Client.right - Client.left, Client.bottom - Client.top};
  const bool horz = Layout == 0 || Layout == 1;
  POINT tp{0, 0};
  GlyphPos = POINT{0, 0};
  TextBounds = RECT{0, 0, T.x, T.y};
  if (horz) {
    // Centres on the axis the layout does not use, rounding up: a 16-pixel glyph in a height of 25
    // starts at 5, leaving 5 above and 4 below.
    GlyphPos.y = (C.y - G.y + 1) / 2;
    tp.y = (C.y - T.y + 1) / 2;
  } else {
    GlyphPos.x = (C.x - G.x + 1) / 2;
    tp.x = (C.x - T.x + 1) / 2;
  }
  // Without a text or a glyph there is nothing to keep apart. A zero S also bypasses the
  // negative-S branches below, so a lone item is placed by Alignment and not by spreading.
  if (T.x == 0 || G.x == 0) S = 0;
  const int32_t c = horz ? C.x : C.y, g = horz ? G.x : G.y, t = horz ? T.x : T.y;
  // M of -1 asks for a computed margin, and a negative S for a computed gap. With both, the spare
  // room is cut in three: in 100 pixels with a 16-pixel glyph and a 40-pixel text, M and S become
  // 14. With S = 4 and Alignment 2, M is (100 - 60 + 1) / 2 = 20.
  if (M == -1) {
    if (S < 0) {
      M = (c - g - t) / 3;
      S = M;
    } else {
      M = Alignment == 2 ? (c - (g + S + t) + 1) / 2 : 2;
    }
  } else if (S < 0) {
    // The margin is fixed here, so the gap takes half of the room left after margin, glyph and
    // text.
    S = ((c - (M + g)) - t) / 2;
  }
  switch (Layout) {
    case 0:
      if (Alignment == 0) {
        GlyphPos.x = M;
        tp.x = M + G.x + S;
        TextBounds.right = std::min<LONG>(T.x, Client.right - M - tp.x);
      } else if (Alignment == 1) {
        tp.x = C.x - M - T.x;
        GlyphPos.x = tp.x - S - G.x;
      } else {
        // The centred start never falls below M: with a width of 60, text 50, S 4 and glyph 16 the
        // centre formula gives -5, and an M of 4 wins. Layout 1 has no such floor.
        M = std::max<int32_t>((C.x - T.x - S - G.x) / 2, M);
        GlyphPos.x = M;
        tp.x = M + G.x + S;
      }
      break;
    case 1:
      if (Alignment == 0) {
        tp.x = M;
        GlyphPos.x = M + T.x + S;
      } else if (Alignment == 1) {
        GlyphPos.x = C.x - M - G.x;
        tp.x = GlyphPos.x - S - T.x;
      } else {
        M = int32_t((C.x - T.x - S - G.x) / 2);
        tp.x = M;
        GlyphPos.x = M + S + T.x;
      }
      break;
    case 2:
      // The stacked layouts centre glyph, gap and text as one block and do not use M. For a height
      // of 60, glyph 16, S 4 and text 13, the glyph starts at 13 and the text at 33; layout 3 puts
      // the text at 14 and the glyph at 31.
      GlyphPos.y = (C.y - G.y - S - T.y) / 2;
      tp.y = GlyphPos.y + G.y + S;
      break;
    case 3:
      GlyphPos.y = C.y - G.y - (C.y - G.y - S - T.y) / 2;
      tp.y = GlyphPos.y - S - T.y;
      break;
    default:
      break;
  }
  // Everything so far was measured from 0,0; only now is it moved to the client rectangle's
  // origin.
  GlyphPos.x += Client.left;
  GlyphPos.y += Client.top;
  OffsetRect(&TextBounds, Client.left + tp.x, Client.top + tp.y);
}

// ---------------------------------------------------------------- small drawing routines

void DrawBevelFrame(HDC DC, RECT& R, TColor TopLeftColor, COLORREF BottomRightColor, int32_t& Width) {
  // R and Width are changed for the caller: R ends up as the area inside the frame and a positive
  // Width counts down to 0. A 10 by 10 rectangle at 0,0 with Width 2 comes back as 2,2,8,8.
  HPEN tl = CreatePen(PS_SOLID, 1, ColorToRGB(TopLeftColor));
  HPEN br = CreatePen(PS_SOLID, 1, BottomRightColor);
  HGDIOBJ oldPen = SelectObject(DC, tl);
  HGDIOBJ oldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
  // Line coordinates name the pixels themselves, so right and bottom step back onto the last
  // column and row until the loop is done.
  --R.right;
  --R.bottom;
  while (Width > 0) {
    --Width;
    const POINT a[3] = {{R.left, R.bottom}, {R.left, R.top}, {R.right, R.top}};
    SelectObject(DC, tl);
    Polyline(DC, a, 3);
    // Polyline leaves out its last point. Ending one pixel past the left edge therefore paints the
    // bottom-left corner too, and both shared corners get the bottom-right colour.
    const POINT b[3] = {{R.right, R.top}, {R.right, R.bottom}, {R.left - 1, R.bottom}};
    SelectObject(DC, br);
    Polyline(DC, b, 3);
    InflateRect(&R, -1, -1);
  }
  ++R.right;
  ++R.bottom;
  // The old pen goes back first, because a pen still selected into a device context must not be
  // deleted.
  SelectObject(DC, oldPen);
  SelectObject(DC, oldBrush);
  DeleteObject(tl);
  DeleteObject(br);
}

// Color2 stands before Color1 in the parameter list. Along a width of 10, Color1 lands on pixels
// 0, 3, 6 and 9 and Color2 on 2, 5 and 8, while 1, 4 and 7 keep what was there.
void DrawDottedFrame(TCanvas* Canvas, const RECT& R, TColor Color2, TColor Color1) {
  if (!Canvas) return;
  HDC dc = Canvas->Handle();
  const COLORREF c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
  const int w = R.right - R.left, h = R.bottom - R.top;
  if (w <= 0 || h <= 0) return;
  // Every third pixel of each edge in Color1, the one before it in Color2; the device
  // context clips what falls outside it.
  for (int i = 0; i <= w / 3; ++i) {
    const int x = R.left + 3 * i;
    SetPixelV(dc, x, R.top, c1);
    SetPixelV(dc, x, R.bottom - 1, c1);
    SetPixelV(dc, x - 1, R.top, c2);
    SetPixelV(dc, x - 1, R.bottom - 1, c2);
  }
  for (int i = 0; i <= h / 3; ++i) {
    const int y = R.top + 3 * i;
    SetPixelV(dc, R.left, y, c1);
    SetPixelV(dc, R.right - 1, y, c1);
    SetPixelV(dc, R.left, y - 1, c2);
    SetPixelV(dc, R.right - 1, y - 1, c2);
  }
}

// Measures on the screen's device context, so no canvas is needed. Size is zero whenever the
// context or the measurement fails.
void GetFontTextExtent(HFONT Font, const std::string& Text, SIZE& Size) {
  Size = SIZE{0, 0};
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, Font);
  if (!GetTextExtentPoint32A(dc, Text.c_str(), int(Text.size()), &Size)) Size = SIZE{0, 0};
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

int GetImageListCount(TCustomImageList* List) { return List ? List->Count() : 0; }

// Built once, on the first call; the returned reference stays valid until the program's statics
// are destroyed.
const std::vector<std::string>& SkipAdoptClassList() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> l{"TApplication", "TfcPopup"};
    std::sort(l.begin(), l.end());
    return l;
  }();
  return list;
}

// Ignores case, so "tapplication" matches. The lengths are compared first, which keeps std::equal
// from reading past the end of ClassName.
bool IsSkipAdoptClass(std::string_view ClassName) {
  for (const auto& n : SkipAdoptClassList())
    if (n.size() == ClassName.size() &&
        std::equal(n.begin(), n.end(), ClassName.begin(), [](char a, char b) { return tolower(a) == tolower(b); }))
      return true;
  return false;
}

// ---------------------------------------------------------------- glyph painter

namespace {

// Image Index of a list that is not an alpha list, drawn into a 32-bit bitmap of the list's
// size filled with the list's background colour ($FF00FF when it has none); Key receives that
// colour.
std::unique_ptr<TBitmap> ListImageOverItsColour(TCustomImageList* List, int32_t Index, COLORREF& Key) {
  const TColor bk = List->BkColor();
  Key = (bk == clNone || bk == TColor(0x1FFFFFFF)) ? RGB(255, 0, 255) : ColorToRGB(bk);
  auto tmp = NewBitmap32(List->Width(), List->Height());
  if (!tmp || tmp->Empty()) return nullptr;
  HDC dc = tmp->Canvas()->Handle();
  HBRUSH brush = CreateSolidBrush(Key);
  RECT all{0, 0, List->Width(), List->Height()};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  ImageList_Draw(List->Handle(), Index, dc, 0, 0, ILD_NORMAL);
  // GDI may still hold the drawing in its batch; callers read the pixels directly, so it has to be
  // finished here.
  GdiFlush();
  return tmp;
}

// One pixel of alpha 255 is enough. The button painter uses this to tell a real alpha channel from
// a 32-bit bitmap whose alpha was never filled.
bool AnyOpaque(const PixelView& v) {
  for (int32_t y = 0; y < v.Height; ++y)
    for (int32_t x = 0; x < v.Width; ++x)
      if ((v.Row(y)[x] >> 24) == 0xFF) return true;
  return false;
}

}  // namespace

void PaintButtonGlyph(TControl* Control, TCanvas* Canvas) {
  auto* src = dynamic_cast<IacGlyphSource*>(Control);
  if (!src) return;
  TsCommonData* sd = src->GlyphSkinData();
  const bool skinned = sd && sd->Skinned();
  const bool enabled = Control->Enabled();
  const int32_t state = std::clamp(src->GlyphState(), 0, 2);
  const TsDisabledGlyphKind kind = src->GlyphDisabledKind();
  const bool grayedKind = kind & (1u << dgGrayed), blendedKind = kind & (1u << dgBlended);
  const int32_t blend = std::clamp(src->GlyphBlend(), 0, 100);
  const RECT gr = src->GlyphRect();
  const int32_t gw = gr.right - gr.left, gh = gr.bottom - gr.top;
  TBitmap* cache = sd ? sd->CacheBmp.get() : nullptr;
  // A given canvas takes precedence, so target is set only when Canvas is null; the branches below
  // rely on exactly one of the two being present.
  TBitmap* target = Canvas ? nullptr : cache;
  if (!Canvas && !target) return;

  TColor blendColor = TColor(0x1FFFFFFF);
  if ((state == 0 && src->GlyphGrayed()) || (!enabled && grayedKind)) {
    const TsGeneralData* s = skinned ? sd->Section() : nullptr;
    blendColor = s ? s->Color : TColor(ColorToRGB(clBtnFace));
  }

  // A usable bitmap wins over the image list, and the list is not consulted afterwards.
  TBitmap* glyph = src->GlyphBitmap();
  if (glyph && !glyph->Empty() && gw > 0 && gh > 0) {
    const int32_t numGlyphs = std::max<int32_t>(src->GlyphCount(), 1);
    if (glyph->PixelFormat() == pfDevice) glyph->SetPixelFormat(pf32bit);
    // This changes the control's own bitmap, not a copy: once it is 24-bit, later paints go
    // straight to the keyed strip branch.
    if (glyph->PixelFormat() == pf32bit && !AnyOpaque(PixelViewOf(glyph))) glyph->SetPixelFormat(pf24bit);
    if (glyph->PixelFormat() == pf32bit) {
      // States beyond the last picture reuse it: with two pictures 16 wide, state 2 takes frame 1,
      // columns 16 to 31.
      const int32_t frame = std::min(state, numGlyphs - 1);
      const RECT srcRect{frame * gw, 0, frame * gw + gw, gh};
      if (target) {
        DrawBitmap32(gr, srcRect, target, glyph, TacBgSource{}, false, blendColor, state == 0 ? blend : 0,
                     src->GlyphReflected());
      } else {
        // Onto a canvas through a PNG picture of the frame, which blends with the alpha and
        // adds the reflection.
        TPNGGraphic pic;
        pic.SetPixelFormat(pf32bit);
        pic.SetSize(gw, gh);
        pic.SetReflected(src->GlyphReflected());
        PixelView dv = PixelViewOf(&pic), sv = PixelViewOf(glyph);
        for (int32_t y = 0; y < gh; ++y)
          for (int32_t x = 0; x < gw; ++x) {
            const int32_t sx = srcRect.left + x;
            // Where the frame reaches past the strip, the pixel becomes fully transparent instead
            // of being read out of bounds.
            dv.Row(y)[x] = (sx < sv.Width && y < sv.Height) ? sv.Row(y)[sx] : 0;
          }
        int32_t b = blend;
        if (!enabled && blendedKind) b = std::max(b, 50);
        if (state == 0 && b > 0)
          for (int32_t y = 0; y < gh; ++y)
            for (int32_t x = 0; x < gw; ++x) {
              uint32_t& p = dv.Row(y)[x];
              // Scales the alpha byte alone: with b = 50 an alpha of 255 becomes 127, and the
              // colour bits stay.
              p = (p & 0xFFFFFF) | ((((p >> 24) * uint32_t(100 - b)) / 100) << 24);
            }
        if ((!enabled && grayedKind) || (state == 0 && src->GlyphGrayed())) GrayBitmap(dv);
        pic.Draw(Canvas, RECT{gr.left, gr.top, gr.left + gw, gr.top + gh});
      }
    } else {
      // The strip painter works on a 32-bit copy whose alpha is 0, so that the bottom-left
      // colour keys on all 32 bits.
      TBitmap copy;
      copy.Assign(glyph);
      copy.SetPixelFormat(pf32bit);
      PixelView cv = PixelViewOf(&copy);
      for (int32_t y = 0; y < cv.Height; ++y)
        for (int32_t x = 0; x < cv.Width; ++x) cv.Row(y)[x] &= 0x00FFFFFFu;
      // Asked of the original, since the copy has already been converted to 32 bits.
      const bool fourBit = glyph->PixelFormat() == pf4bit;
      if (target) {
        DrawGlyphStrip(cv, fourBit, PixelViewOf(target), PixRect{gr.left, gr.top, gr.right, gr.bottom}, numGlyphs,
                       enabled, kind, state, blend, src->GlyphDown());
      } else {
        // Onto a canvas: through a bitmap that holds the canvas's pixels under the glyph.
        auto tmp = NewBitmap32(gw, gh);
        HDC tdc = tmp->Canvas()->Handle();
        // The strip painter needs the real background under the glyph, so it is fetched first,
        // flushed before the pixels are touched directly, and copied back whole afterwards.
        BitBlt(tdc, 0, 0, gw, gh, Canvas->Handle(), gr.left, gr.top, SRCCOPY);
        GdiFlush();
        DrawGlyphStrip(cv, fourBit, PixelViewOf(tmp.get()), PixRect{0, 0, gw, gh}, numGlyphs, enabled, kind, state,
                       blend, src->GlyphDown());
        BitBlt(Canvas->Handle(), gr.left, gr.top, gw, gh, tdc, 0, 0, SRCCOPY);
      }
    }
    return;
  }

  TCustomImageList* list = src->GlyphImages();
  const int32_t index = src->GlyphImageIndex();
  if (!list || index < 0 || index >= GetImageListCount(list)) return;
  if (dynamic_cast<TsAlphaImageList*>(list)) {
    // The stronger of two fades: the control's blend in state 0, and 50 for a disabled glyph of
    // the blended kind.
    const int32_t b = std::max(state == 0 ? blend : 0, (!enabled && blendedKind) ? 50 : 0);
    // Being held down moves one frame further, so state 1 held down asks for frame 2.
    const int32_t frame = (src->GlyphDown() ? 1 : 0) + state;
    const int32_t numGlyphs = std::max<int32_t>(src->GlyphCount(), 1);
    if (skinned && target) {
      POINT size{};
      DrawListImageFrame(list, target, gr.left, gr.top, index, b, blendColor, frame, numGlyphs,
                         src->GlyphReflected(), size);
    } else if (Canvas) {
      DrawListImageFrameDC(list, Canvas->Handle(), gr.left, gr.top, index, b, blendColor, frame, numGlyphs,
                           src->GlyphReflected());
    }
    return;
  }
  // Another list: through a bitmap filled with the list's background colour.
  COLORREF bkRgb = 0;
  auto tmp = ListImageOverItsColour(list, index, bkRgb);
  if (!tmp) return;
  PixelView tv = PixelViewOf(tmp.get());
  // Taken from the drawn bitmap's top-left pixel, so it is in the bitmap's own pixel format,
  // unlike the COLORREF in bkRgb.
  const uint32_t key = tv.Valid() ? tv.Row(0)[0] : 0;
  if (!skinned || !target) {
    if (!Canvas) return;
    if (!enabled && grayedKind) GrayBitmapKeyed(tv, key);
    // From the picture's own canvas: its bitmap is selected there and cannot be selected
    // into a second device context (that one would copy its empty default bitmap: black).
    TransparentBlt(Canvas->Handle(), gr.left, gr.top, list->Width(), list->Height(), tmp->Canvas()->Handle(), 0, 0,
                   list->Width(), list->Height(), RGB(255, 0, 255));
    return;
  }
  // Only a skinned control painting into its cache gets here, so sd is not null.
  PixelView dv = PixelViewOf(target);
  const PixRect whole{0, 0, tv.Width - 1, tv.Height - 1};
  if (enabled) {
    const bool active = sd->ControlIsActive();
    if (!active && src->GlyphGrayed()) GrayBitmapKeyed(tv, key);
    // An active control, or a blend of 0, gets the image at full strength; otherwise the
    // percentage becomes a fraction, 30 giving 0.3.
    if (active || blend < 1)
      CopyBitmapKeyed(dv, tv, gr.left, gr.top, uint32_t(bkRgb), true);
    else
      BlendKeyedBitmap(dv, gr.left, gr.top, tv, whole, blend / 100.0, 0x00FF00FF);
  } else {
    if (grayedKind) GrayBitmapKeyed(tv, key);
    if (blendedKind)
      BlendKeyedBitmap(dv, gr.left, gr.top, tv, whole, 0.5, 0x00FF00FF);
    else
      CopyBitmapKeyed(dv, tv, gr.left, gr.top, uint32_t(bkRgb), true);
  }
}

// ---------------------------------------------------------------- tool buttons

void CopyToolButtonImage(TToolBar* ToolBar, TToolButton* Button, TCustomDrawState DrawState, TBitmap* Bmp) {
  if (!ToolBar || !Button || !Bmp || Bmp->Empty()) return;
  const int32_t index = Button->ImageIndex();
  // Disabled counts as state 0 only when it is the sole flag; combined with checked it gives state
  // 2.
  const int32_t state = (DrawState == 0 || DrawState == cdsDisabled) ? 0 : (DrawState & (cdsSelected | cdsChecked)) ? 2 : 1;
  TCustomImageList* list = ToolBar->Images();
  // The hot list serves both non-normal states, but only if it reaches this index; otherwise the
  // ordinary list stays in use.
  if (state != 0 && ToolBar->HotImages() && index < ToolBar->HotImages()->Count()) list = ToolBar->HotImages();
  if (!list || index < 0 || index >= list->Count()) return;
  const int32_t iw = list->Width(), ih = list->Height();
  int32_t x = 0, y = 0;
  if (ToolBar->List()) {
    x = 5;
    y = (ToolBar->ButtonHeight() - ih) / 2;
  } else {
    // Centred one pixel to the right, with 8 pixels taken off for a drop-down button: a 16-pixel
    // image in a width of 40 starts at 13, or at 5 with the drop-down.
    x = (ToolBar->ButtonWidth() - iw) / 2 + 1 - (Button->Style() == tbsDropDown ? 8 : 0);
    const int32_t caption = ToolBar->ShowCaptions() ? Bmp->Canvas()->TextHeight("A") + 3 : 0;
    // Room for the caption is set aside below the image: height 40, image 16 and a text height of
    // 13 plus 3 give y = 4.
    y = (ToolBar->ButtonHeight() - ih - caption) / 2;
  }
  if (state == 2) {
    ++x;
    ++y;
  }
  if (dynamic_cast<TsAlphaImageList*>(list)) {
    // Chosen from the raw flags, not from state: hot goes before checked, and selected alone keeps
    // frame 0.
    const int32_t frame = (DrawState & cdsHot) ? 1 : (DrawState & cdsChecked) ? 2 : 0;
    POINT size{};
    DrawListImageFrame(list, Bmp, x, y, index, 0, TColor(0x1FFFFFFF), frame, 1, false, size);
    return;
  }
  COLORREF key = 0;
  auto tmp = ListImageOverItsColour(list, index, key);
  if (!tmp) return;
  // The keyed copy works on 32-bit pixels, so the caller's bitmap is converted in place and stays
  // that way.
  if (Bmp->PixelFormat() != pf32bit) Bmp->SetPixelFormat(pf32bit);
  CopyBitmapKeyed(PixelViewOf(Bmp), PixelViewOf(tmp.get()), x, y, uint32_t(key), true);
}

}  // namespace qv::skin
