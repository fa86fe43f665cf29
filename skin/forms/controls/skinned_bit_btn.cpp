/*
 * Lays out and paints the glyph and caption of a bitmap button. Both paint routes, PaintContent
 * into the skin cache and PaintClassicContent onto a given canvas, start with LayOut, which
 * measures the caption and fills GlyphPos and CaptionRect. The text drawing and GlyphBounds then
 * read these two, so they are valid only after a layout. Property changes reach the picture
 * through GlyphLookChanged and Invalidate, and GatherContent lists the values the picture depends
 * on.
 */
#include "forms/controls/skinned_bit_btn.h"

#include "gui/forms/actions.h"

#include <algorithm>

#include "core/skin_type_names.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/statics/caption_text.h"
#include "classes/publish.h"
#include "gdi/messages/control_tree.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/buttons/glyph_frame.h"

namespace qv::skin {

QV_BEGIN_CLASS(TsBitBtn, TBitBtn)
  p.Obj<TsCtrlSkinData>("SkinData", &TsBitBtn::SkinDataObject);
  p.Set("AnimatEvents", AnimatEventNames(), &TsBitBtn::AnimatEvents, &TsBitBtn::SetAnimatEvents);
  p.Enum("Alignment", AlignmentNames(), &TsBitBtn::Alignment, &TsBitBtn::SetAlignment);
  p.Enum("TextAlignment", AlignmentNames(), &TsBitBtn::TextAlignment, &TsBitBtn::SetTextAlignment);
  p.Int("Blend", &TsBitBtn::Blend, &TsBitBtn::SetBlend, 0);
  p.Set("DisabledGlyphKind", DisabledGlyphKindNames(), &TsBitBtn::DisabledGlyphKind, &TsBitBtn::SetDisabledGlyphKind);
  p.Set("DisabledKind", DisabledKindNames(), &TsBitBtn::DisabledKind, &TsBitBtn::SetDisabledKind);
  p.Bool("Down", &TsBitBtn::Down, &TsBitBtn::SetDown);
  p.Int("FocusMargin", &TsBitBtn::FocusMargin, &TsBitBtn::SetFocusMargin, 1);
  p.Bool("Grayed", &TsBitBtn::Grayed, &TsBitBtn::SetGrayed);
  p.Ref<TCustomImageList>("Images", &TsBitBtn::Images, &TsBitBtn::SetImages);
  p.Int("ImageIndex", &TsBitBtn::ImageIndex, &TsBitBtn::SetImageIndex, -1);
  p.Bool("Reflected", &TsBitBtn::Reflected, &TsBitBtn::SetReflected);
  p.Bool("ShowCaption", &TsBitBtn::ShowCaption, &TsBitBtn::SetShowCaption);
  p.Bool("ShowFocus", &TsBitBtn::ShowFocus, &TsBitBtn::SetShowFocus);
  p.Bool("DrawOverBorder", &TsBitBtn::DrawOverBorder, &TsBitBtn::SetDrawOverBorder);
  p.Int("TextOffset", &TsBitBtn::TextOffset, &TsBitBtn::SetTextOffset, 0);
  p.Bool("WordWrap", &TsBitBtn::WordWrap, &TsBitBtn::SetWordWrap);
  p.Event<void(TObject*)>("OnMouseEnter", &TsBitBtn::OnMouseEnter);
  p.Event<void(TObject*)>("OnMouseLeave", &TsBitBtn::OnMouseLeave);
  p.Event<void(TObject*, TBitmap*)>("OnPaint", &TsBitBtn::OnPaint);
QV_END_CLASS

TsBitBtn::TsBitBtn(TComponent* AOwner) : TacSkinnedPushButton<TBitBtn>(AOwner, kKindBitBtn) {
  // Taken from the platform's values so that the first Invalidate does not mistake the initial
  // layout for a change.
  LastLayout = Layout();
  LastSpacing = Spacing();
}

// The fade is stopped here, while the timer and the skin data it uses still exist.
TsBitBtn::~TsBitBtn() { CancelFade(FadeTimer, skinData_.get()); }

void TsBitBtn::GlyphLookChanged(TacGlyphLookValue Value) {
  if (Value != glTextOffset) skinData_->Invalidate();
}

void TsBitBtn::Invalidate() {
  // The platform's layout setters only invalidate: a new layout needs a new cache.
  if (Layout() != LastLayout) {
    // Remembered at once, so one change of layout marks the cache dirty one time and later calls
    // with the same layout leave it alone.
    LastLayout = Layout();
    if (skinData_) skinData_->BgDirty = true;
  }
  TacSkinnedPushButton<TBitBtn>::Invalidate();
}

void TsBitBtn::ActionChange(TObject* Sender, bool CheckDefaults) {
  TacSkinnedPushButton<TBitBtn>::ActionChange(Sender, CheckDefaults);
  if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
    // An action outside an action list leaves the button's images as they are; its image index is
    // taken over either way.
    if (a->ActionList()) SetImages(a->ActionList()->Images());
    SetImageIndex(a->ImageIndex());
  }
  if (!Loading() && !Destroying()) skinData_->Invalidate();
}

void TsBitBtn::Loaded() {
  TacSkinnedPushButton<TBitBtn>::Loaded();
  // With a valid list image the glyph would not be painted, so its bitmap is emptied. This waits
  // for the end of loading, when list and index can be judged together.
  if (ImageValid(ImageIndex()) && Glyph()) Glyph()->Assign(nullptr);
}

TBitmap* TsBitBtn::GlyphBitmap() {
  // An image of the list wins over the glyph.
  if (ImageValid(ImageIndex())) return nullptr;
  return Glyph();
}

SIZE TsBitBtn::GlyphSize() {
  if (ImageValid(ImageIndex())) return GlyphFrameSize(Images()->Width(), Images()->Height(), NumGlyphs());
  // A glyph with width and no height yet still has frames as wide as it says.
  if (Glyph() && Glyph()->Width() > 0)
    return GlyphFrameSize(Glyph()->Width(), std::max(Glyph()->Height(), 0), NumGlyphs());
  // A zero width tells CaptionRoom that there is no glyph, so neither glyph nor spacing is taken
  // off the caption's room.
  return SIZE{0, 0};
}

// Measuring and drawing share these flags, so that the text breaks into lines in the same way in
// both.
UINT TsBitBtn::CaptionFlags() {
  return GetTextAlignFlags(this, TextAlignment()) | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0);
}

void TsBitBtn::LayOut(TCanvas* Canvas) {
  const SIZE g = GlyphSize();
  const std::string text = GetText();
  int maxWidth = 0;
  // Width 100, margin 5 and a 16 pixel glyph on the left with spacing 4 leave 100 - 10 - 16 - 4 =
  // 70 pixels.
  if (ShowCaption() && !text.empty()) maxWidth = CaptionRoom(Width(), Margin(), Layout(), g.cx, Spacing());
  SIZE t{0, 0};
  if (maxWidth > 0 || (ShowCaption() && !text.empty())) {
    // The measuring uses the canvas's font, so the button's font has to be in place first.
    Canvas->Font()->Assign(Font());
    RECT r{0, 0, std::max(maxWidth, 0), 0};
    // DT_CALCRECT draws nothing: it sizes r to the text, with the width passed in as the limit for
    // word wrapping.
    DrawTextA(Canvas->Handle(), text.c_str(), int(text.size()), &r,
              (CaptionFlags() & ~UINT(DT_VCENTER)) | DT_CALCRECT);
    t = SIZE{RectWidth(r), RectHeight(r)};
  }
  const RECT client{0, 0, Width(), Height()};
  // The results are for the button at rest; the shift for a pressed button is added where they are
  // used.
  CalcGlyphCaptionLayout(client, POINT{g.cx, g.cy}, POINT{t.cx, t.cy}, Layout(), Alignment(), Margin(), Spacing(),
                         GlyphPos, CaptionRect, DrawTextBiDiModeFlags(0));
}

RECT TsBitBtn::GlyphBounds() {
  const SIZE g = GlyphSize();
  RECT r{GlyphPos.x, GlyphPos.y, GlyphPos.x + g.cx, GlyphPos.y + g.cy};
  if (VisualState() == 2) OffsetRect(&r, 1, 1);
  // A reflected glyph is raised by a sixth of its width. A 24 by 24 glyph at (10, 8), pressed and
  // reflected, goes to (11, 5).
  if (Reflected()) OffsetRect(&r, 0, -(RectWidth(r) / 6));
  return r;
}

void TsBitBtn::PaintContent(int32_t) {
  TCanvas* c = skinData_->CacheBmp->Canvas();
  if (Spacing() != LastSpacing) LastSpacing = Spacing();
  LayOut(c);
  const std::string text = GetText();
  if (ShowCaption()) {
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    RECT r = CaptionRect;
    if (VisualState() == 2) OffsetRect(&r, 1, 1);
    WriteSkinDataText(c, text.c_str(), Enabled(), r, CaptionFlags() | DT_END_ELLIPSIS, skinData_.get(),
                      VisualState() != 0);
    // The frame follows the shifted caption, and a button without text gets none.
    if (!text.empty()) PaintFocusFrame(c, r);
  }
  PaintButtonGlyph(this, nullptr);
}

// Measures on the canvas it paints on, and like PaintContent draws the glyph after the caption.
void TsBitBtn::PaintClassicContent(TCanvas* Canvas, bool Selected) {
  LayOut(Canvas);
  const std::string text = GetText();
  if (ShowCaption() && !text.empty()) {
    RECT r = CaptionRect;
    if (Selected) OffsetRect(&r, 1, 1);
    DrawCaptionText(Canvas->Handle(), text, r, CaptionFlags() | DT_END_ELLIPSIS, Enabled(), Font()->Color());
  }
  PaintButtonGlyph(this, Canvas);
}

// The handler may draw on the cache bitmap. What it draws is not among the gathered inputs, which
// is why CacheKeepable answers false while a handler is set.
void TsBitBtn::CachePainted() { OnPaint(this, skinData_->CacheBmp.get()); }

void TsBitBtn::GatherContent(TacKeptCache& Inputs) {
  // The casts give the braced list a single element type. A new property that alters the picture
  // has to be added here, or a kept cache could show the old look.
  for (int64_t v : {int64_t(Layout()), int64_t(Margin()), int64_t(Spacing()), int64_t(NumGlyphs()),
                    int64_t(Alignment()), int64_t(TextAlignment()), int64_t(Blend()), int64_t(DisabledGlyphKind()),
                    int64_t(Grayed()), int64_t(ShowCaption()), int64_t(DrawOverBorder()), int64_t(TextOffset())})
    Inputs.Add(v);
  // The glyph's pixels: it can be drawn on in place without the button hearing of it.
  Inputs.AddBitmap(Glyph());
}

}  // namespace qv::skin
