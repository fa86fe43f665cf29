#include "gdi/control_paint/glyph_paint.h"

#include <algorithm>
#include <memory>

#include "core/bitmap32.h"
#include "core/glyph_strip.h"
#include "gdi/pictures/alpha_image_list.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/pictures/png_graphic.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

// ---------------------------------------------------------------- layout

void CalcGlyphCaptionLayout(const RECT& Client, POINT G, POINT T, int32_t Layout, int32_t Alignment,
                            int32_t M, int32_t S, POINT& GlyphPos, RECT& TextBounds, uint32_t BiDiFlags) {
  if (BiDiFlags & 2) {
    if (Layout == 0)
      Layout = 1;
    else if (Layout == 1)
      Layout = 0;
  }
  const POINT C{RectWidth(Client), RectHeight(Client)};
  const bool horz = Layout == 0 || Layout == 1;
  POINT tp{0, 0};
  GlyphPos = POINT{0, 0};
  TextBounds = RECT{0, 0, T.x, T.y};
  if (horz) {
    GlyphPos.y = (C.y - G.y + 1) / 2;
    tp.y = (C.y - T.y + 1) / 2;
  } else {
    GlyphPos.x = (C.x - G.x + 1) / 2;
    tp.x = (C.x - T.x + 1) / 2;
  }
  if (T.x == 0 || G.x == 0) S = 0;
  const int32_t c = horz ? C.x : C.y, g = horz ? G.x : G.y, t = horz ? T.x : T.y;
  if (M == -1) {
    if (S < 0) {
      M = (c - g - t) / 3;
      S = M;
    } else {
      M = Alignment == 2 ? (c - (g + S + t) + 1) / 2 : 2;
    }
  } else if (S < 0) {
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
  GlyphPos.x += Client.left;
  GlyphPos.y += Client.top;
  OffsetRect(&TextBounds, Client.left + tp.x, Client.top + tp.y);
}

// ---------------------------------------------------------------- small drawing routines

void DrawBevelFrame(HDC DC, RECT& R, TColor TopLeftColor, COLORREF BottomRightColor, int32_t& Width) {
  HPEN tl = CreatePen(PS_SOLID, 1, ColorToRGB(TopLeftColor));
  HPEN br = CreatePen(PS_SOLID, 1, BottomRightColor);
  HGDIOBJ oldPen = SelectObject(DC, tl);
  HGDIOBJ oldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
  --R.right;
  --R.bottom;
  while (Width > 0) {
    --Width;
    const POINT a[3] = {{R.left, R.bottom}, {R.left, R.top}, {R.right, R.top}};
    SelectObject(DC, tl);
    Polyline(DC, a, 3);
    const POINT b[3] = {{R.right, R.top}, {R.right, R.bottom}, {R.left - 1, R.bottom}};
    SelectObject(DC, br);
    Polyline(DC, b, 3);
    InflateRect(&R, -1, -1);
  }
  ++R.right;
  ++R.bottom;
  SelectObject(DC, oldPen);
  SelectObject(DC, oldBrush);
  DeleteObject(tl);
  DeleteObject(br);
}

void DrawDottedFrame(TCanvas* Canvas, const RECT& R, TColor Color2, TColor Color1) {
  if (!Canvas) return;
  HDC dc = Canvas->Handle();
  const COLORREF c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
  const int w = RectWidth(R), h = RectHeight(R);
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

// ---------------------------------------------------------------- glyph painter

void CopyGlyphForKeying(TBitmap* Glyph, TBitmap& Copy) {
  Copy.Assign(Glyph);
  Copy.SetPixelFormat(pf32bit);
  const PixelView cv = PixelViewOf(&Copy);
  for (int32_t y = 0; y < cv.Height; ++y)
    for (int32_t x = 0; x < cv.Width; ++x) cv.Row(y)[x] &= 0x00FFFFFFu;
}

namespace {

// Image Index of a list that is not an alpha list, drawn into a 32-bit bitmap of the list's
// size filled with the list's background colour ($FF00FF when it has none); Key receives that
// colour, FillPixel (when given) the pixel the fill left before the image was drawn.
std::unique_ptr<TBitmap> ListImageOverItsColour(TCustomImageList* List, int32_t Index, COLORREF& Key,
                                                uint32_t* FillPixel = nullptr) {
  const TColor bk = List->BkColor();
  Key = (bk == clNone || bk == TColor(0x1FFFFFFF)) ? RGB(255, 0, 255) : ColorToRGB(bk);
  auto tmp = NewBitmap32(List->Width(), List->Height());
  if (!tmp || tmp->Empty()) return nullptr;
  HDC dc = tmp->Canvas()->Handle();
  HBRUSH brush = CreateSolidBrush(Key);
  RECT all{0, 0, List->Width(), List->Height()};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  if (FillPixel) {
    GdiFlush();
    const PixelView v = PixelViewOf(tmp.get());
    *FillPixel = v.Valid() ? v.Row(0)[0] : 0;
  }
  ImageList_Draw(List->Handle(), Index, dc, 0, 0, ILD_NORMAL);
  GdiFlush();
  return tmp;
}

// What every way of painting a button's glyph reads of the button, asked once.
struct GlyphJob {
  IacGlyphSource* src;
  TsCommonData* sd;
  bool skinned, enabled;
  int32_t state;  // 0..2
  TsDisabledGlyphKind kind;
  bool grayedKind, blendedKind;
  int32_t blend;  // 0..100
  RECT gr;
  int32_t gw, gh;
  TCanvas* canvas;   // nil: into the cache
  TBitmap* target;   // the cache when there is no canvas, else nil
  TColor blendColor;  // the colour a grey glyph is blended towards, or none
};

GlyphJob GlyphJobOf(TControl* Control, IacGlyphSource* src, TCanvas* Canvas) {
  GlyphJob j{};
  j.src = src;
  j.sd = src->GlyphSkinData();
  j.skinned = j.sd && j.sd->Skinned();
  j.enabled = Control->Enabled();
  j.state = std::clamp(src->GlyphState(), 0, 2);
  j.kind = src->GlyphDisabledKind();
  j.grayedKind = j.kind & (1u << dgGrayed);
  j.blendedKind = j.kind & (1u << dgBlended);
  j.blend = std::clamp(src->GlyphBlend(), 0, 100);
  j.gr = src->GlyphRect();
  j.gw = RectWidth(j.gr);
  j.gh = RectHeight(j.gr);
  j.canvas = Canvas;
  j.target = Canvas ? nullptr : (j.sd ? j.sd->CacheBmp.get() : nullptr);
  j.blendColor = TColor(0x1FFFFFFF);
  if ((j.state == 0 && src->GlyphGrayed()) || (!j.enabled && j.grayedKind)) {
    const TsGeneralData* s = j.skinned ? j.sd->Section() : nullptr;
    j.blendColor = s ? s->Color : TColor(ColorToRGB(clBtnFace));
  }
  return j;
}

// A 32-bit glyph frame into the cache.
void PaintAlphaGlyphIntoCache(const GlyphJob& j, TBitmap* glyph, const RECT& srcRect) {
  DrawBitmap32(j.gr, srcRect, j.target, glyph, TacBgSource{}, false, j.blendColor, j.state == 0 ? j.blend : 0,
               j.src->GlyphReflected());
}

// A 32-bit glyph frame onto a canvas through a PNG picture of the frame, which blends with
// the alpha and adds the reflection.
void PaintAlphaGlyphOnCanvas(const GlyphJob& j, TBitmap* glyph, const RECT& srcRect) {
  const int32_t gw = j.gw, gh = j.gh;
  TPNGGraphic pic;
  pic.SetPixelFormat(pf32bit);
  pic.SetSize(gw, gh);
  pic.SetReflected(j.src->GlyphReflected());
  PixelView dv = PixelViewOf(&pic), sv = PixelViewOf(glyph);
  for (int32_t y = 0; y < gh; ++y)
    for (int32_t x = 0; x < gw; ++x) {
      const int32_t sx = srcRect.left + x;
      dv.Row(y)[x] = (sx < sv.Width && y < sv.Height) ? sv.Row(y)[sx] : 0;
    }
  int32_t b = j.blend;
  if (!j.enabled && j.blendedKind) b = std::max(b, 50);
  if (j.state == 0 && b > 0)
    for (int32_t y = 0; y < gh; ++y)
      for (int32_t x = 0; x < gw; ++x) {
        uint32_t& p = dv.Row(y)[x];
        p = (p & 0xFFFFFF) | ((((p >> 24) * uint32_t(100 - b)) / 100) << 24);
      }
  if ((!j.enabled && j.grayedKind) || (j.state == 0 && j.src->GlyphGrayed())) GrayBitmap(dv);
  pic.Draw(j.canvas, RECT{j.gr.left, j.gr.top, j.gr.left + gw, j.gr.top + gh});
}

// A glyph strip without an alpha channel, keyed on its bottom-left colour. Onto a canvas
// through a bitmap that holds the canvas's pixels under the glyph.
void PaintKeyedGlyphStrip(const GlyphJob& j, TBitmap* glyph, int32_t numGlyphs) {
  TBitmap copy;
  CopyGlyphForKeying(glyph, copy);
  const PixelView cv = PixelViewOf(&copy);
  const bool fourBit = glyph->PixelFormat() == pf4bit;
  const RECT& gr = j.gr;
  if (j.target) {
    DrawGlyphStrip(cv, fourBit, PixelViewOf(j.target), ToPixRect(gr), numGlyphs,
                   j.enabled, j.kind, j.state, j.blend, j.src->GlyphDown());
    return;
  }
  auto tmp = NewBitmap32(j.gw, j.gh);
  HDC tdc = tmp->Canvas()->Handle();
  BitBlt(tdc, 0, 0, j.gw, j.gh, j.canvas->Handle(), gr.left, gr.top, SRCCOPY);
  GdiFlush();
  DrawGlyphStrip(cv, fourBit, PixelViewOf(tmp.get()), PixRect{0, 0, j.gw, j.gh}, numGlyphs, j.enabled, j.kind,
                 j.state, j.blend, j.src->GlyphDown());
  BitBlt(j.canvas->Handle(), gr.left, gr.top, j.gw, j.gh, tdc, 0, 0, SRCCOPY);
}

// An image of an alpha image list: the frame of the state (one further while down).
void PaintAlphaListImage(const GlyphJob& j, TCustomImageList* list, int32_t index) {
  const int32_t b = std::max(j.state == 0 ? j.blend : 0, (!j.enabled && j.blendedKind) ? 50 : 0);
  const int32_t frame = (j.src->GlyphDown() ? 1 : 0) + j.state;
  const int32_t numGlyphs = std::max<int32_t>(j.src->GlyphCount(), 1);
  if (j.skinned && j.target) {
    POINT size{};
    DrawListImageFrame(list, j.target, j.gr.left, j.gr.top, index, b, j.blendColor, frame, numGlyphs,
                       j.src->GlyphReflected(), size);
  } else if (j.canvas) {
    DrawListImageFrameDC(list, j.canvas->Handle(), j.gr.left, j.gr.top, index, b, j.blendColor, frame, numGlyphs,
                         j.src->GlyphReflected());
  }
}

// An image of another list, drawn over the list's background colour (key), onto a canvas.
void PaintListImageOnCanvas(const GlyphJob& j, TCustomImageList* list, TBitmap* image, uint32_t key) {
  if (!j.enabled && j.grayedKind) GrayBitmapKeyed(PixelViewOf(image), key);
  // From the picture's own canvas: its bitmap is selected there and cannot be selected
  // into a second device context (that one would copy its empty default bitmap: black).
  TransparentBlt(j.canvas->Handle(), j.gr.left, j.gr.top, list->Width(), list->Height(), image->Canvas()->Handle(), 0,
                 0, list->Width(), list->Height(), RGB(255, 0, 255));
}

// The same into the cache of a skinned button: keyed, greyed and blended by state.
void PaintListImageIntoCache(const GlyphJob& j, TBitmap* image, uint32_t key, COLORREF bkRgb) {
  PixelView tv = PixelViewOf(image), dv = PixelViewOf(j.target);
  const PixRect whole{0, 0, tv.Width - 1, tv.Height - 1};
  const LONG x = j.gr.left, y = j.gr.top;
  if (j.enabled) {
    const bool active = j.sd->ControlIsActive();
    if (!active && j.src->GlyphGrayed()) GrayBitmapKeyed(tv, key);
    if (active || j.blend < 1)
      CopyBitmapKeyed(dv, tv, x, y, uint32_t(bkRgb), true);
    else
      BlendKeyedBitmap(dv, x, y, tv, whole, j.blend / 100.0, kHoleColor);
  } else {
    if (j.grayedKind) GrayBitmapKeyed(tv, key);
    if (j.blendedKind)
      BlendKeyedBitmap(dv, x, y, tv, whole, 0.5, kHoleColor);
    else
      CopyBitmapKeyed(dv, tv, x, y, uint32_t(bkRgb), true);
  }
}

// The glyph bitmap's format made plain: a device bitmap as 32 bits, a 32-bit one without
// any opaque pixel as 24 bits. True when it is then a 32-bit picture with alpha.
bool GlyphHasAlpha(TBitmap* glyph) {
  if (glyph->PixelFormat() == pfDevice) glyph->SetPixelFormat(pf32bit);
  if (glyph->PixelFormat() == pf32bit && !AnyPixelAlpha(PixelViewOf(glyph), 0xFF)) glyph->SetPixelFormat(pf24bit);
  return glyph->PixelFormat() == pf32bit;
}

}  // namespace

void PaintButtonGlyph(TControl* Control, TCanvas* Canvas) {
  auto* src = dynamic_cast<IacGlyphSource*>(Control);
  if (!src) return;
  const GlyphJob j = GlyphJobOf(Control, src, Canvas);
  if (!j.canvas && !j.target) return;
  TBitmap* glyph = src->GlyphBitmap();
  if (glyph && !glyph->Empty() && j.gw > 0 && j.gh > 0) {
    const int32_t numGlyphs = std::max<int32_t>(src->GlyphCount(), 1);
    if (!GlyphHasAlpha(glyph)) {
      PaintKeyedGlyphStrip(j, glyph, numGlyphs);
      return;
    }
    const int32_t frame = std::min(j.state, numGlyphs - 1);
    const RECT srcRect{frame * j.gw, 0, frame * j.gw + j.gw, j.gh};
    if (j.target)
      PaintAlphaGlyphIntoCache(j, glyph, srcRect);
    else
      PaintAlphaGlyphOnCanvas(j, glyph, srcRect);
    return;
  }
  TCustomImageList* list = src->GlyphImages();
  const int32_t index = src->GlyphImageIndex();
  if (!list || index < 0 || index >= GetImageListCount(list)) return;
  if (dynamic_cast<TsAlphaImageList*>(list)) {
    PaintAlphaListImage(j, list, index);
    return;
  }
  // Greying passes over the background the image was drawn on, whatever the image's own
  // top-left pixel is.
  COLORREF bkRgb = 0;
  uint32_t key = 0;
  auto image = ListImageOverItsColour(list, index, bkRgb, &key);
  if (!image) return;
  if (j.skinned && j.target)
    PaintListImageIntoCache(j, image.get(), key, bkRgb);
  else if (j.canvas)
    PaintListImageOnCanvas(j, list, image.get(), key);
}

// ---------------------------------------------------------------- tool buttons

void CopyToolButtonImage(TToolBar* ToolBar, TToolButton* Button, TCustomDrawState DrawState, TBitmap* Bmp) {
  if (!ToolBar || !Button || !Bmp || Bmp->Empty()) return;
  const int32_t index = Button->ImageIndex();
  const int32_t state = (DrawState == 0 || DrawState == cdsDisabled) ? 0 : (DrawState & (cdsSelected | cdsChecked)) ? 2 : 1;
  TCustomImageList* list = ToolBar->Images();
  if (state != 0 && ToolBar->HotImages() && index < ToolBar->HotImages()->Count()) list = ToolBar->HotImages();
  if (!list || index < 0 || index >= list->Count()) return;
  const int32_t iw = list->Width(), ih = list->Height();
  int32_t x = 0, y = 0;
  if (ToolBar->List()) {
    x = 5;
    y = (ToolBar->ButtonHeight() - ih) / 2;
  } else {
    x = (ToolBar->ButtonWidth() - iw) / 2 + 1 - (Button->Style() == tbsDropDown ? 8 : 0);
    const int32_t caption = ToolBar->ShowCaptions() ? Bmp->Canvas()->TextHeight("A") + 3 : 0;
    y = (ToolBar->ButtonHeight() - ih - caption) / 2;
  }
  if (state == 2) {
    ++x;
    ++y;
  }
  if (dynamic_cast<TsAlphaImageList*>(list)) {
    const int32_t frame = (DrawState & cdsHot) ? 1 : (DrawState & cdsChecked) ? 2 : 0;
    POINT size{};
    DrawListImageFrame(list, Bmp, x, y, index, 0, TColor(0x1FFFFFFF), frame, 1, false, size);
    return;
  }
  COLORREF key = 0;
  auto tmp = ListImageOverItsColour(list, index, key);
  if (!tmp) return;
  if (Bmp->PixelFormat() != pf32bit) Bmp->SetPixelFormat(pf32bit);
  CopyBitmapKeyed(PixelViewOf(Bmp), PixelViewOf(tmp.get()), x, y, uint32_t(key), true);
}

}  // namespace qv::skin
