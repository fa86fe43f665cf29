/*
 * Draws text in the colours of a skin section, by two routes. Text for a canvas goes straight to
 * its device context through PutText; text for a 32-bit picture is first drawn into a temporary
 * bitmap and then laid in pixel by pixel. On both routes the contour copies go down before the
 * text itself, so that it covers all but their edges, and a glow is laid before either. The last
 * functions are thin helpers for shortening, measuring and plain output.
 */
#include "gdi/control_paint/skinned_text.h"

#include <algorithm>

#include "core/pixel_math.h"
#include "core/text_glow.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

namespace {

// DrawText with the canvas's font in Color, transparent background; the DC's font, colour
// and mode are given back.
void PutText(TCanvas* canvas, const char* text, RECT r, UINT format, TColor color) {
  HDC dc = canvas->Handle();
  HGDIOBJ oldFont = SelectObject(dc, canvas->Font()->Handle());
  const COLORREF oldColor = SetTextColor(dc, ColorToRGB(color));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // The length -1 requires zero-terminated text. r is a copy, so a rectangle changed by
  // DT_CALCRECT does not reach the caller.
  DrawTextA(dc, text, -1, &r, format);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  SelectObject(dc, oldFont);
}

RECT Moved(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

// The colour is resolved to RGB first, because a system colour constant holds an index and not
// channels that could be shifted.
TColor HueSat(TColor c, int32_t hue, int32_t sat) {
  return static_cast<TColor>(ShiftHueSaturation(static_cast<uint32_t>(ColorToRGB(c)), hue, sat));
}

struct Contours {
  TColor Side[4];  // left, top, right, bottom; -1 none
};

const TsGenState& StateOf(const TsGeneralData& s, bool hot) { return SectionTextState(s, hot); }

Contours ContoursOf(const TsGeneralData& s, bool hot) {
  const TsGenState& p = StateOf(s, hot);
  return {{p.TCLeft, p.TCTop, p.TCRight, p.TCBottom}};
}

// Offsets in the order of Contours::Side. The bits of Sides in DrawGlowingText use the same order
// (bit 0 left, bit 3 bottom), so all three must change together.
constexpr int kSideDx[4] = {-1, 0, 1, 0};
constexpr int kSideDy[4] = {0, -1, 0, 1};

// Restores a canvas font's style on every way out.
struct StyleKeeper {
  TFont* font;
  TFontStyles saved;
  explicit StyleKeeper(TFont* f) : font(f), saved(f->Style()) {}
  ~StyleKeeper() {
    if (font->Style() != saved) font->SetStyle(saved);
  }
};

}  // namespace

const TsGenState& SectionTextState(const TsGeneralData& Section, bool Hot) { return Section.Props[Hot ? 1 : 0]; }

void WriteSkinDataText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, TsCommonData* SkinData,
                       bool Hot, int) {
  DrawSkinDataText(Canvas, Text, Enabled, R, Format, SkinData, Hot);
}

void DrawSkinDataText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, TsCommonData* SkinData,
                      bool Hot) {
  if (!Text || !Canvas) return;
  StyleKeeper style(Canvas->Font());
  // The underline is set before the skin checks, so it also shows with a custom font; the keeper
  // above takes it off again on return.
  if (Hot && SkinData && SkinData->SkinSection() == "WEBBUTTON") Canvas->Font()->SetStyle(style.saved | fsUnderline);
  HDC dc = Canvas->Handle();
  const int saved = SaveDC(dc);
  struct Restore {
    HDC dc;
    int saved;
    ~Restore() { RestoreDC(dc, saved); }
  } restore{dc, saved};
  // Keeps the shifted contour copies inside R. The clip region would outlast this call, which is
  // why the DC state is saved and given back on every return.
  IntersectClipRect(dc, R.left, R.top, R.right, R.bottom);
  const TColor fontColor = Canvas->Font()->Color();
  if (!SkinData || !SkinData->Skinned() || SkinData->CustomFont()) {
    PutText(Canvas, Text, R, Format, fontColor);
    return;
  }
  TsSkinManager* m = SkinData->GetSkinManager();
  const int f = Hot ? 1 : 0;
  int s = SkinData->SectionIndex;
  TControl* c = SkinData->OwnerControl;
  // A control that follows its parent's font, and whose own section is transparent in this state,
  // is read against what lies behind it, so its section index is replaced through
  // GetParentSkinIndex.
  if (c && c->Parent() && c->ParentFont() &&
      (SkinData->KindCode == 32 || SkinData->KindCode == 33 || SkinData->KindCode == 74 ||
       dynamic_cast<TGraphicControl*>(c))) {
    const TsGeneralData& sec = m->Tables().Sections()[static_cast<size_t>(s)];
    if (StateOf(sec, f != 0).Transparency > 0) s = GetParentSkinIndex(c, s, m);
  }
  // Tested after the parent lookup, since that may have replaced s; without a valid section the
  // text keeps the canvas font's colour.
  if (!m->Tables().IsValidSkinIndex(s)) {
    PutText(Canvas, Text, R, Format, fontColor);
    return;
  }
  const TsGeneralData& sec = m->Tables().Sections()[static_cast<size_t>(s)];
  const int32_t hue = SkinData->HUEOffset(), sat = SkinData->Saturation();
  const TsGenState& st = StateOf(sec, f != 0);
  const uint8_t glowSize = st.GlowSize;
  // The glow goes into the cache bitmap, not through Canvas, and disabled text gets it too. 15
  // sets all four side bits. The mask is local, so it is built anew on each call.
  if (SkinData->CacheBmp && glowSize > 0) {
    std::unique_ptr<TBitmap> mask;
    DrawGlowingText(SkinData->CacheBmp.get(), Text, R, Format, 15, glowSize,
                    HueSat(st.GlowColor, hue, sat), mask);
  }
  if (!Enabled) {
    const TColor c2 = static_cast<TColor>(MixColors(static_cast<uint32_t>(ColorToRGB(sec.FontColor)),
                                                    static_cast<uint32_t>(m->GetGlobalColor()), 0.4));
    // The canvas font takes the colour (the caller's later writes keep it).
    Canvas->Font()->SetColor(HueSat(c2, hue, sat));
    PutText(Canvas, Text, R, Format, Canvas->Font()->Color());
    return;
  }
  // Each side that has a colour adds a copy one pixel off: with R at (10, 5) the left one is drawn
  // at (9, 5).
  const Contours tc = ContoursOf(sec, Hot);
  for (int side = 0; side < 4; ++side)
    if (tc.Side[side] != -1)
      PutText(Canvas, Text, Moved(R, kSideDx[side], kSideDy[side]), Format, HueSat(tc.Side[side], hue, sat));
  // DT_NOCLIP lifts only DrawText's own clipping; the clip region set above still holds the text
  // to R.
  PutText(Canvas, Text, R, Format | DT_NOCLIP, HueSat(st.FontColor, hue, sat));
}

void WriteSectionText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, int SkinIndex, int Hot,
                      TsSkinManager* Manager) {
  DrawSectionText(Canvas, Text, Enabled, R, Format, SkinIndex, Hot, Manager);
}

// Works from a section index alone: no hue shift, glow or clip region, so contour copies can reach
// one pixel past R. For disabled text the mixed colour stays in the canvas font after the call.
void DrawSectionText(TCanvas* Canvas, const char* Text, bool Enabled, RECT R, UINT Format, int SkinIndex, int Hot,
                     TsSkinManager* Manager) {
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  if (!Text || !Canvas || !m || !m->Tables().IsValidSkinIndex(SkinIndex)) return;
  const TsGeneralData& sec = m->Tables().Sections()[static_cast<size_t>(SkinIndex)];
  const bool hot = Hot != 0;
  if (Enabled) {
    const Contours tc = ContoursOf(sec, hot);
    for (int side = 0; side < 4; ++side)
      if (tc.Side[side] != -1) PutText(Canvas, Text, Moved(R, kSideDx[side], kSideDy[side]), Format, tc.Side[side]);
    PutText(Canvas, Text, R, Format, StateOf(sec, hot).FontColor);
  } else {
    Canvas->Font()->SetColor(static_cast<TColor>(MixColors(static_cast<uint32_t>(ColorToRGB(sec.FontColor)),
                                                           static_cast<uint32_t>(ColorToRGB(sec.Color)), 0.4)));
    PutText(Canvas, Text, R, Format, Canvas->Font()->Color());
  }
}

// One write of DrawSkinTextContour: the text drawn black on white into a temporary picture,
// then laid into Bmp in the colour.
static void WriteKeepingAlpha(TBitmap* bmp, const char* text, RECT r, UINT format, TColor color, bool strong) {
  const int w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0) return;
  std::unique_ptr<TBitmap> tmp = NewBitmap32(w, h);
  if (!tmp || tmp->Width() == 0) return;
  // PutText takes the font from the canvas it draws on, so the temporary one needs the target's
  // font.
  tmp->Canvas()->Font()->Assign(bmp->Canvas()->Font());
  // Same size as r but starting at 0, so alignment flags in format place the text as they would in
  // r.
  RECT tr{0, 0, w, h};
  PutText(tmp->Canvas(), text, tr, format, clBlack);
  LayTextColor(PixelViewOf(bmp), r.left, r.top, PixelViewOf(tmp.get()), static_cast<uint32_t>(ColorToRGB(color)),
               strong);
}

void DrawSkinTextContour(TBitmap* Bmp, const char* Text, bool Contours_, RECT R, UINT Format, int SkinIndex, bool Hot,
                         TsSkinManager* Manager, int) {
  if (!Text || !Bmp || !Manager || Bmp->PixelFormat() != pf32bit) return;
  if (!Manager->Tables().IsValidSkinIndex(SkinIndex)) {
    WriteKeepingAlpha(Bmp, Text, R, Format, Bmp->Canvas()->Font()->Color(), true);
    return;
  }
  const TsGeneralData& sec = Manager->Tables().Sections()[static_cast<size_t>(SkinIndex)];
  if (Contours_) {
    const Contours tc = ContoursOf(sec, Hot);
    for (int side = 0; side < 4; ++side)
      if (tc.Side[side] != -1)
        WriteKeepingAlpha(Bmp, Text, Moved(R, kSideDx[side], kSideDy[side]), Format, tc.Side[side], true);
  }
  // Over contours the text is laid with the same strong setting as the copies beneath it; without
  // contours it is laid with strong off.
  WriteKeepingAlpha(Bmp, Text, R, Format, StateOf(sec, Hot).FontColor, Contours_);
}

void DrawGlowingText(TBitmap* Bmp, const char* Text, RECT R, UINT Format, uint32_t Sides, int GlowSize,
                     TColor GlowColor, std::unique_ptr<TBitmap>& Mask) {
  // A glow size of 0 (or less) has nothing to show.
  if (!Bmp || !Text || GlowSize <= 0 || Bmp->PixelFormat() != pf32bit) return;
  // Skins store the size in a byte; a larger value from elsewhere must not grow the mask
  // without bound.
  GlowSize = std::min(GlowSize, 255);
  // Room on every side for the blur to spread. With GlowSize 5 the pad is 9, so a 100 x 20
  // rectangle gets a 118 x 38 mask with the text at (9, 9), which falls on R's corner again when
  // the mask is laid at a.
  const int pad = GlowSize + 4;
  RECT a = R;
  InflateRect(&a, pad, pad);
  const int aw = RectWidth(a), ah = RectHeight(a);
  if (aw <= 0 || ah <= 0) return;
  // A mask of the right size and format is reused as it stands. Text, font, Format, Sides and
  // GlowSize are not compared, so a caller that keeps the mask must reset it when one of these
  // changes; GlowColor may change freely, as it is applied only when the mask is laid.
  if (!Mask || Mask->Width() != aw || Mask->Height() != ah || Mask->PixelFormat() != pf8bit) {
    if (!Mask) Mask = std::make_unique<TBitmap>();
    Mask->SetPixelFormat(pf8bit);
    Mask->SetSize(aw, ah);
    for (int y = 0; y < ah; ++y) std::fill_n(static_cast<uint8_t*>(Mask->ScanLine(y)), aw, uint8_t(255));
    Mask->Canvas()->Font()->Assign(Bmp->Canvas()->Font());
    const RECT t{pad, pad, RectWidth(R) + pad, RectHeight(R) + pad};
    for (int side = 0; side < 4; ++side)
      if (Sides & (1u << side)) PutText(Mask->Canvas(), Text, Moved(t, kSideDx[side], kSideDy[side]), Format, clBlack);
    PutText(Mask->Canvas(), Text, t, Format, clBlack);
    // GDI may still hold the text in its batch; the blur reads the pixels directly and would miss
    // it.
    GdiFlush();
    BytePlane plane{static_cast<uint8_t*>(Mask->ScanLine(0)), Mask->RowStep(), aw, ah};
    BlurPlane(plane, GlowSize);
  }
  // Also needed when the mask is reused: drawing still pending on Bmp must land before its pixels
  // are changed directly.
  GdiFlush();
  BytePlane plane{static_cast<uint8_t*>(Mask->ScanLine(0)), Mask->RowStep(), aw, ah};
  LayGlowThroughMask(PixelViewOf(Bmp), a.left, a.top, plane, static_cast<uint32_t>(ColorToRGB(GlowColor)));
}

// Drops characters from the end until the rest fits together with the dots. With letters 10 wide
// and dots 5, ABCDEFGH in 60 becomes ABCD... (55). When not even one character fits beside the
// dots, the result is empty rather than bare dots.
void FitTextEllipsis(TCanvas* Canvas, const std::string& Text, int MaxWidth, std::string& Result) {
  Result = MaxWidth <= 0 ? std::string() : Text;
  if (Result.empty() || GetCanvasTextWidth(Canvas, Result) <= MaxWidth) return;
  while (!Result.empty() && GetCanvasTextWidth(Canvas, Result + "...") > MaxWidth) Result.pop_back();
  if (!Result.empty()) Result += "...";
}

// Draws with whatever font, colour and background mode the DC has; the length is passed, so a zero
// byte does not end the text.
void DrawTextStr(HDC DC, const std::string& Text, RECT R, UINT Format) {
  DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &R, Format);
}

int GetCanvasTextWidth(TCanvas* Canvas, const std::string& Text) { return Canvas->TextWidth(Text); }

void GetCanvasTextExtent(TCanvas* Canvas, const std::string& Text, SIZE& Size) { Size = Canvas->TextExtent(Text); }

void DrawCanvasTextRect(TCanvas* Canvas, const RECT& R, int X, int Y, const std::string& Text) {
  Canvas->TextRect(R, X, Y, Text);
}

void GetDCTextExtent(HDC DC, const std::string& Text, SIZE& Size) {
  // Cleared first so that a failed measurement does not leave the caller's old value.
  Size = SIZE{0, 0};
  GetTextExtentPoint32A(DC, Text.c_str(), static_cast<int>(Text.size()), &Size);
}

}  // namespace qv::skin
