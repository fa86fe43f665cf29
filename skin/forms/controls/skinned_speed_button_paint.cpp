// The skinned speed button's painting: the cache built for the current state (the section
// over the parent's background, caption, glyph, the border, the drop-down part, separator
// and divider, the disabled look), the cache copied to the canvas with the overlapping
// siblings painted over it, the look without a skin, and the cross-fade between states.
// The button's state and properties are in skinned_speed_button.cpp, its messages and
// mouse in skinned_speed_button_messages.cpp.
#include "forms/controls/skinned_speed_button.h"

#include <algorithm>

#include "core/bitmap32.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "core/skin_section_names.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/bg_request.h"
#include "gdi/messages/control_tree.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gui/statics/caption_text.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

// ---------------------------------------------------------------- painting

void TsSpeedButton::PaintText(RECT& R, UINT Flags) {
  const std::string text = Caption();
  // DT_SINGLELINE is cleared whatever the caller passes, because DrawText breaks no lines while it
  // is set and PaintCaption asks for DT_WORDBREAK.
  Flags = DrawTextBiDiModeFlags(Flags) & ~UINT(DT_SINGLELINE);
  if (skinData_->Skinned()) {
    TCanvas* c = skinData_->CacheBmp->Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    WriteSkinDataText(c, text.c_str(), Enabled(), R, Flags, skinData_.get(), VisualState() != 0);
    return;
  }
  HDC dc = Canvas()->Handle();
  SelectObject(dc, Canvas()->Font()->Handle());
  // The canvas font carries the system's button-text colour (PaintUnskinned).
  DrawCaptionText(dc, text, R, Flags, Enabled(), Canvas()->Font()->Color());
}

void TsSpeedButton::PaintCaption() {
  if (!ShowCaption() || Caption().empty()) return;
  RECT r = CaptionBounds();
  PaintText(r, GetTextAlignFlags(this, TextAlignment()) | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER);
}

void TsSpeedButton::PaintGlyph() {
  if (skinData_->Skinned()) {
    PaintButtonGlyph(this, nullptr);
    return;
  }
  const RECT g = GlyphBounds();
  if (!ImageValid()) DrawGlyphFrame(Canvas(), g.left, g.top);
}

TBitmap* TsSpeedButton::GlyphBitmap() {
  if (ImageValid()) return nullptr;
  return Glyph();
}

void TsSpeedButton::PaintDropDownPart(const TacBgSource& Bg) {
  TsCommonData& d = *skinData_;
  TBitmap* cache = d.CacheBmp.get();
  const int32_t W = Width(), H = Height(), dd = DropDownWidth();
  int32_t state = 0;
  if ((MenuOpen && dropdownMenu_) || Down() || State() == bsDown || State() == bsExclusive)
    state = 2;
  else if (d.ControlIsActive())
    state = 1;
  const RECT part{W - dd, 0, W, H};
  PaintPart(Bg, state, part, POINT{Left() + W - dd, Top()});
  if (!DrawOverBorder()) PaintPartBorder(Bg, state, part);
  TsSkinManager* m = d.GetSkinManager();
  const TsMaskData* arrow = m ? m->Tables().MaskOrNull(m->Tables().Cached.ScrollBtnBottom.Glyph) : nullptr;
  if (arrow) {
    const TsMaskData& img = *arrow;
    const int32_t count = std::max<int32_t>(img.ImageCount, 1);
    // The arrow image holds its frames side by side. A 48-pixel-wide image with 3 frames gives fw
    // = 16; with W = 100 and dd = 20 the arrow starts at 100 - 20 + (20 - 16) / 2 + 1 = 83.
    const int32_t fw = RectWidth(img.R) / count;
    const int32_t fh = RectHeight(img.R) / std::max<int32_t>(img.MaskType + 1, 1);
    PaintSkinImageAt(PixelViewOf(cache), PixPoint{W - dd + (dd - fw) / 2 + 1, (H - fh) / 2},
                     std::min(state, count - 1), 1, m->Tables(), img, Bg.Moved(Left(), Top()));
  }
}

// Paints one part of the button, background first. With DrawOverBorder, PaintSkinDataItem is the
// only step; otherwise just the background is laid down here and the callers add the border
// through PaintPartBorder, which in the main part comes after caption and glyph.
void TsSpeedButton::PaintPart(const TacBgSource& Bg, int32_t State, const RECT& R, POINT Offset) {
  TsCommonData& d = *skinData_;
  TBitmap* cache = d.CacheBmp.get();
  if (DrawOverBorder()) {
    PaintSkinDataItem(cache, &d, Bg, State, R, Offset, true);
    return;
  }
  TsSkinManager* m = d.GetSkinManager();
  const PixelView v = PixelViewOf(cache);
  if (!m || !v.Valid() || R.left < 0 || R.top < 0 || R.right > v.Width || R.bottom > v.Height || R.right <= R.left ||
      R.bottom <= R.top)
    return;
  PaintSkinDataBackground(m->Tables(), ItemSkinOf(d), Bg, State, ToPixRect(R),
                          PixPoint{Offset.x, Offset.y}, v);
  // Hue and saturation of the skin data, on this part only.
  PixelView part = v;
  // The sub-view starts at the part's first pixel, four bytes per pixel, and keeps the cache's
  // RowStep: with R.left = 80 each row begins 320 bytes further in. On the whole view, painting
  // the drop-down part would shift the main part's colours a second time.
  part.FirstRow = v.FirstRow + static_cast<ptrdiff_t>(R.top) * v.RowStep + static_cast<ptrdiff_t>(R.left) * 4;
  part.Width = RectWidth(R);
  part.Height = RectHeight(R);
  if (d.HUEOffset() != 0) ApplyHueOffset(part, d.HUEOffset());
  if (d.Saturation() != 0) ApplySaturation(part, d.Saturation());
}

void TsSpeedButton::PaintPartBorder(const TacBgSource& Bg, int32_t State, const RECT& R) {
  TsCommonData& d = *skinData_;
  const TsMaskData* border = ControlBorderImage(&d);
  if (!border || !FramePaintedInState(*border, State)) return;
  const PixelView v = PixelViewOf(d.CacheBmp.get());
  PaintSkinImageRect(v, ToPixRect(R), Bg.Moved(Left(), Top()), d.GetSkinManager()->Tables(), *border, State,
                     true);
}

// Redraws the whole button into CacheBmp, bottom layer first. On false BgDirty stays as it was, so
// a cache marked dirty is tried again at the next paint; only a complete run records the state in
// lastState_ and clears the mark.
bool TsSpeedButton::RebuildCache() {
  TsCommonData& d = *skinData_;
  d.InitCacheBmp();
  TBitmap* cache = d.CacheBmp.get();
  const int32_t W = Width(), H = Height();
  if (!cache || W <= 0 || H <= 0 || cache->Width() <= 0) return false;
  cache->Canvas()->Font()->Assign(Font());
  TacBgRequest request{};
  QueryParentBackground(request, Parent(), false);
  if (request.Kind == bgkBitmap && (!RequestBitmap(request) || RequestBitmap(request)->Width() == 0)) return false;
  TacBgSource bg;
  BgRequestToSource(request, bg);
  const PixelView v = PixelViewOf(cache);
  if (buttonStyle_ == tbsSeparator || buttonStyle_ == tbsDivider) {
    // What lies behind: the parent's colour, then its picture where it has one.
    if ((bg.FillColor & 0x00FFFFFFu) != kHoleColor) FillBitmapRect32(v, PixRect{0, 0, W, H}, bg.FillColor);
    // Pixels are read at the button's position in the parent: cache pixel (0, 0) takes the one at
    // (Left, Top).
    if (bg.HasPixels())
      for (int32_t y = 0; y < v.Height; ++y)
        for (int32_t x = 0; x < v.Width; ++x)
          BgStoredPixelAt(bg, int64_t(Left()) + x, int64_t(Top()) + y, v.Row(y)[x]);
    TsSkinManager* m = d.GetSkinManager();
    const TsMaskData* divider =
        m && buttonStyle_ == tbsDivider ? SectionBorderImage(m->Tables(), kDividerSection) : nullptr;
    if (divider) {
      const TsMaskData& img = *divider;
      const int32_t fw = RectWidth(img.R) / std::max<int32_t>(img.ImageCount, 1);
      // The divider keeps its own frame width and is centred over the full height: with W = 10 and
      // fw = 2 it spans 4 to 6.
      PaintSkinImageRect(v, PixRect{(W - fw) / 2, 0, (fw + W) / 2, H}, bg.Moved(Left(), Top()), m->Tables(), img, 1,
                         true);
    }
  } else {
    const int32_t state = VisualState();
    const RECT main{0, 0, W - DropDownWidth(), H};
    PaintPart(bg, state, main, POINT{Left(), Top()});
    PaintCaption();
    PaintGlyph();
    if (!DrawOverBorder()) PaintPartBorder(bg, state, main);
    if (buttonStyle_ == tbsDropDown) PaintDropDownPart(bg);
  }
  // Applied to the finished picture, so it takes in the drop-down part, a separator or a divider
  // as well as caption and glyph.
  if (!Enabled()) {
    TacBgSource parentBg;
    d.GetParentBgSource(parentBg);
    PaintDisabledLook(cache, disabledKind_, this, parentBg, POINT{Left(), Top()});
  }
  // What the handler draws becomes part of the cache and is shown by later copies without calling
  // it again.
  OnPaint(this, cache);
  lastState_ = VisualState();
  d.BgDirty = false;
  return true;
}

void TsSpeedButton::CopyToCanvas(TBitmap* Source) {
  if (!Source || Source->Empty()) return;
  HDC dc = Canvas()->Handle();
  BitBlt(dc, 0, 0, Width(), Height(), Source->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSpeedButton::Paint() {
  TsCommonData& d = *skinData_;
  TsSkinManager* m = d.GetSkinManager();
  if (m && m->Active() && d.SectionIndex <= 0) d.UpdateIndexes();
  if (!d.Skinned()) {
    PaintUnskinned(true);
    return;
  }
  if (Width() <= 0 || Height() <= 0) return;
  // While a fade runs its current frame is shown and the cache is left alone. The width test
  // rejects a frame made before the button's width changed.
  if (AnimTimer && AnimTimer->Frame && AnimTimer->Frame->Width() == Width()) {
    CopyToCanvas(AnimTimer->Frame.get());
    return;
  }
  const int32_t state = VisualState();
  // The values kept from the last paint decide whether the cache still holds. PartlyCovered is
  // refreshed only after this test, so a true RepaintOnMove now forces the rebuild at the next
  // paint.
  if (Down() != lastDown_ || state != lastState_ || d.PartlyCovered) d.BgDirty = true;
  lastDown_ = Down();
  lastState_ = state;
  d.PartlyCovered = d.RepaintOnMove();
  if (NumGlyphs() != lastNumGlyphs_ || Spacing() != lastSpacing_) {
    lastNumGlyphs_ = NumGlyphs();
    lastSpacing_ = Spacing();
    d.BgDirty = true;
  }
  // With PaintUrgent set, a dirty cache is copied as it stands and BgDirty survives for a later
  // paint. A failed rebuild draws nothing at all.
  if (d.BgDirty && !d.PaintUrgent && !RebuildCache()) return;
  CopyToCanvas(d.CacheBmp.get());
}

bool TsSpeedButton::ReadyToRedraw() const {
  if ((ControlState() & csCreating) || Destroying() || Loading()) return false;
  TWinControl* p = Parent();
  return p && Visible() && p->HandleAllocated();
}

// Draws straight to the screen without waiting for a paint message. Unlike Paint it lays the
// overlapping siblings over the cache first, since this copy would otherwise cover them.
void TsSpeedButton::RedrawNow() {
  if (!ReadyToRedraw()) return;
  TsCommonData& d = *skinData_;
  if (!d.Skinned() || Designing()) {
    Repaint();
    return;
  }
  if (d.BgDirty && !RebuildCache()) return;
  PaintSiblingsIntoCache();
  CopyToCanvas(AnimTimer && AnimTimer->Frame && AnimTimer->Frame->Width() == Width() ? AnimTimer->Frame.get()
                                                                                      : d.CacheBmp.get());
  // The canvas took a DC for this copy outside a paint message, so it is handed back at once.
  static_cast<TControlCanvas*>(Canvas())->FreeHandle();
}

void TsSpeedButton::PaintSiblingsIntoCache() {
  TWinControl* p = Parent();
  TBitmap* cache = skinData_->CacheBmp.get();
  // csPaintCopy means this button is itself being painted into a sibling's cache; going on could
  // let two overlapping buttons paint each other without end.
  if (!p || !cache || cache->Empty() || (ControlState() & csPaintCopy)) return;
  const RECT me = BoundsRect();
  HDC dc = cache->Canvas()->Handle();
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this || !c->Visible()) continue;
    const RECT b = c->BoundsRect();
    const POINT tl{b.left, b.top}, br{b.right - 1, b.bottom - 1};
    if (!PtInRect(&me, tl) && !PtInRect(&me, br)) continue;
    // The sibling's paint may raise: the cache's DC and the copy mark come back regardless.
    const int saved = SaveDC(dc);
    ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
    c->SetControlState(c->ControlState() | csPaintCopy);
    ScopeExit unmark([c] { c->SetControlState(c->ControlState() & ~csPaintCopy); });
    // Shifts the DC so that the sibling can paint from its own (0, 0): with Left = 100 and b.left
    // = 130 the origin becomes -30 and the sibling starts at x = 30 of the cache. The clip
    // rectangle is read in these shifted units, so the origin must be set first.
    SetWindowOrgEx(dc, Left() - b.left, Top() - b.top, nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

void TsSpeedButton::PaintUnskinned(bool Full) {
  UpdateDisabledState();
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Font()->SetColor(clBtnText);
  if (buttonStyle_ == tbsSeparator) return;
  HDC dc = c->Handle();
  if (buttonStyle_ == tbsDivider) {
    // A sunken line two pixels wide in the middle.
    RECT r{(Width() - 2) / 2, 2, (Width() - 2) / 2 + 2, Height() - 2};
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    return;
  }
  const bool pushed = State() == bsDown || State() == bsExclusive;
  const int32_t dd = DropDownWidth();
  if (Full) {
    RECT r{0, 0, Width() - dd, Height()};
    // The designer shows where a flat button is.
    PaintFace(r, Designing());
    if (buttonStyle_ == tbsDropDown) {
      RECT part{Width() - dd, 0, Width(), Height()};
      const bool partPushed = (MenuOpen && dropdownMenu_) || Down() || pushed;
      DrawButtonFace(dc, part, Flat(), partPushed, MouseInControl());
      // The arrow is five pixels wide and centred: with W = 100 and dd = 15 it starts at 85 + 5 =
      // 90, or 91 when pushed.
      const int32_t x = Width() - dd + (dd - 5) / 2 + (partPushed ? 1 : 0);
      const int32_t y = (Height() - 5) / 2 + (partPushed ? 1 : 0);
      const POINT tri[3] = {{x, y}, {x + 5, y}, {x + 2, y + 5}};
      HBRUSH b = CreateSolidBrush(ColorToRGB(clBtnText));
      HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(clBtnText));
      HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
      Polygon(dc, tri, 3);
      // The old brush and pen go back into the DC first, since GDI objects must not be deleted
      // while selected.
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
      DeleteObject(pen);
    }
  }
  PaintCaption();
  PaintGlyph();
}

// ---------------------------------------------------------------- animation

void TsSpeedButton::StopAnimation() {
  // The member is cleared before the timer is freed, so no paint in between can reach its Frame. A
  // timer already being destroyed is not freed a second time.
  TsAnimTimer* t = AnimTimer;
  AnimTimer = nullptr;
  if (t && !t->Destroying()) {
    t->SetEnabled(false);
    Free(t);
  }
}

void TsSpeedButton::AnimateState(bool HalfSteps) {
  if (Designing()) return;
  int32_t left = 1;
  if (AnimTimer) {
    // What the running fade still had to do becomes the new one's starting step. Interrupted at
    // step 3 of 10 it leaves 7, so a new fade of 10 starts at 7 and turns back in about the time
    // the first one had used.
    left = std::max(AnimTimer->StepCount - AnimTimer->StepIndex, 1);
    StopAnimation();
  }
  TsCommonData& d = *skinData_;
  // FadingEnabled is false without a section, so FadingIterations below always reads the
  // section's own count (its default of 5 for a missing section never applies here).
  if (!FadingEnabled(&d) || FadesStopped || AnimationInProgress) {
    RedrawNow();
    return;
  }
  auto* timer = Create<TsAnimTimer>(this);
  timer->SetEnabled(false);
  timer->Prepare(skinData_.get());
  if (HalfSteps) timer->StepCount /= 2;
  // Halving can bring a single step down to 0; such a fade is replaced by a plain redraw.
  if (timer->StepCount <= 0 || FadingIterations(&d) <= 0) {
    Free(timer);
    RedrawNow();
    return;
  }
  timer->StepIndex = std::clamp(left, 0, timer->StepCount);
  // The old picture, siblings included, must be copied out before RebuildCache overwrites the
  // cache with the new state. The siblings are painted again afterwards, so that both pictures
  // hold them and they do not fade along with the button.
  PaintSiblingsIntoCache();
  timer->OldImage = std::make_unique<TBitmap>();
  timer->OldImage->Assign(d.CacheBmp.get());
  AnimTimer = timer;
  if (!RebuildCache()) {
    StopAnimation();
    return;
  }
  PaintSiblingsIntoCache();
  CopyParentIntoCacheCorners(&d, VisualState());
  timer->SetEnabled(true);
  timer->Step();
}

void TsSpeedButton::AnimateOrRedraw(bool HalfSteps, bool Allowed) {
  TsCommonData& d = *skinData_;
  // A fade needs the old look as its start, so the cache must be filled and still valid. BgDirty
  // is therefore tested here and set only inside the branches.
  if (Allowed && !SkinLoading && d.Skinned() && FadingEnabled(&d) && !FadesStopped && !d.BgDirty &&
      d.CacheBmp && !d.CacheBmp->Empty()) {
    d.BgDirty = true;
    AnimateState(HalfSteps);
  } else {
    d.BgDirty = true;
    StopAnimation();
    RedrawNow();
  }
  d.UpdateGlow(HalfSteps, nullptr);
}

}  // namespace qv::skin
