/*
 * Hooks the WindowProc of a control and paints the control from the skin in place of its own
 * drawing. WndProc handles skin commands and WM_PAINT and hands the remaining messages to the next
 * procedure through PassOn. Paint has PrepareCache compose skin, caption and glyph in the cache
 * bitmap, then copies it to the DC that came with the message. Control and handler may end in
 * either order: the watch clears HandledControl when the control goes first, and the destructor
 * gives the hook back when the handler does.
 */
#include "windows/controls/buttons/speed_button_handler.h"

#include <algorithm>

#include "core/glyph_strip.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/buttons/button_layout.h"
#include "gui/buttons/glyph_frame.h"
#include "gui/buttons/speed_button.h"
#include "windows/base/adapter_base.h"

namespace qv::skin {

// Learns of the control's destruction, so that the handler never reaches a freed control.
class TacSpeedButtonHandler::TControlWatch : public TComponent {
 public:
  explicit TControlWatch(TacSpeedButtonHandler* Handler) : TComponent(nullptr), handler_(Handler) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Notices about other components are ignored; only the removal of the handled control counts.
    if (Operation == TOperation::opRemove && handler_ && AComponent == handler_->HandledControl)
      handler_->ControlGone();
  }

 private:
  TacSpeedButtonHandler* handler_;
};

TacSpeedButtonHandler::TacSpeedButtonHandler(TControl* Control, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                             const std::string& SkinSection, bool)
    : HandledControl(Control), HandlerData(SkinData) {
  // The manager passed in wins, then the one the skin data knows; with neither it stays null.
  HandlerManager = SkinManager ? SkinManager : SkinData ? SkinData->GetSkinManager() : nullptr;
  // A section already set in the skin data is kept over the one passed in.
  if (HandlerData && HandlerData->SkinSection().empty()) HandlerData->SetSkinSection(SkinSection);
  // Without a control there is nothing to hook: the handler starts out released, with neither
  // watch nor hook.
  if (!HandledControl) {
    Released = true;
    return;
  }
  watch_ = new TControlWatch(this);
  HandledControl->FreeNotification(watch_);
  hook_ = HookWindowProc(HandledControl, TWndMethod(this, &TacSpeedButtonHandler::WndProc));
}

TacSpeedButtonHandler::~TacSpeedButtonHandler() {
  // A handler freed while it still holds the WindowProc of a living control gives it back
  // (hooked over, its hook stays as the other procedure's next link): the control would
  // otherwise call into a freed handler.
  GiveBack();
  // Needs the control's pointer, which is null if the control was destroyed first; then there is
  // no registration left to undo.
  if (HandledControl && watch_) HandledControl->RemoveFreeNotification(watch_);
  HandledControl = nullptr;
  HandlerManager = nullptr;
  delete watch_;
}

// The hook stays in place: messages that still arrive find no control in WndProc and are only
// passed on.
void TacSpeedButtonHandler::ControlGone() { HandledControl = nullptr; }

void TacSpeedButtonHandler::GiveBack() { hook_.reset(); }

// The next procedure works on a copy whose Result starts at 0. Only LParam and Result come back,
// so a changed WParam is not seen by the caller. No member of the handler is used after the call.
void TacSpeedButtonHandler::PassOn(TMessage& m) {
  if (!hook_) {
    m.Result = 0;
    return;
  }
  TMessage copy{m.Msg, m.WParam, m.LParam, 0};
  hook_->PassOn(copy);
  m.LParam = copy.LParam;
  m.Result = copy.Result;
}

// Gives 2 for a speed button that is down or held down in its group, else 1 while active and 0
// otherwise. Another kind of control never gets 2.
int32_t TacSpeedButtonHandler::ButtonState() const {
  if (auto* sb = dynamic_cast<TSpeedButton*>(HandledControl))
    if (sb->State() == bsDown || sb->State() == bsExclusive) return 2;
  return HandlerData && HandlerData->ControlIsActive() ? 1 : 0;
}

void TacSpeedButtonHandler::WndProc(TMessage& m) {
  TControl* c = HandledControl;
  TsCommonData* d = HandlerData;
  if (!c || !d) {
    PassOn(m);
    return;
  }
  if (AnswerAdapterQuestion(m)) return;
  if (m.Msg == SM_ALPHACMD) {
    // These commands carry the manager they concern in LParam; those of another manager are passed
    // on unhandled.
    const bool own = m.LParam == reinterpret_cast<LPARAM>(HandlerManager);
    switch (AlphaSubCommand(m)) {
      case AC_NEWSKIN:
        if (!own) break;
        CommonWndProc(m, d);
        return;
      case AC_SKINREMOVED:
        // A control already being destroyed is not repainted, and its hook is left to the
        // destructor.
        if (!own || c->Destroying()) break;
        CommonWndProc(m, d);
        if (c->Visible()) c->Repaint();
        GiveBack();
        Released = true;
        return;
      case AC_REFRESH:
        if (!own) break;
        CommonWndProc(m, d);
        if (c->Visible()) c->Repaint();
        return;
      case AC_PARENTPAINTED:
        // Ready and still waiting are treated alike, because PrepareCache checks for itself
        // whether the parent's picture is there.
        if (d->TakeParentPainted(TacWaitTest::Preparing, false) == TacParentPainted::NotWaiting) break;
        c->Repaint();
        return;
      case AC_REPAINTNOW:
        d->ReleaseHold();
        d->BgDirty = true;
        c->Repaint();
        // Unlike the cases that return, this one also lets the next procedure see the message.
        break;
      default:
        break;
    }
    PassOn(m);
    return;
  }
  switch (m.Msg) {
    case WM_PAINT:
      Paint(reinterpret_cast<HDC>(m.WParam));
      m.Result = 0;
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Only the flags change here; the message then goes on to the control's own handling.
      d->MouseAbove = m.Msg == CM_MOUSEENTER;
      d->BgDirty = true;
      break;
    default:
      break;
  }
  PassOn(m);
}

void TacSpeedButtonHandler::Paint(HDC DC) {
  // The DC comes from WParam; a paint message without one draws nothing.
  if (!DC || !HandledControl) return;
  const int saved = SaveDC(DC);
  // On False the DC is left as it was, without a half-built picture.
  if (PrepareCache()) {
    CopyParentIntoCacheCorners(HandlerData, 0);
    BitBlt(DC, 0, 0, HandledControl->Width(), HandledControl->Height(), HandlerData->CacheBmp->Canvas()->Handle(), 0,
           0, SRCCOPY);
  }
  RestoreDC(DC, saved);
}

// D shifts the whole layout area, so glyph and caption move together: a 25 x 25 button with D = 1
// is laid out in (1, 1, 26, 26).
void HandlerButtonLayout(int32_t W, int32_t H, int32_t D, SIZE Text, SIZE Glyph, int32_t Layout, int32_t Margin,
                         int32_t Spacing, RECT& GlyphRect, RECT& CaptionRect) {
  LayOutGlyphAndCaption(RECT{D, D, W + D, H + D}, Glyph, Text, static_cast<TButtonLayout>(Layout), Margin, Spacing,
                        GlyphRect, CaptionRect);
}

bool TacSpeedButtonHandler::PrepareCache() {
  TControl* c = HandledControl;
  TsCommonData* d = HandlerData;
  if (!c || !d || !d->Skinned()) return false;
  d->OwnerControl = c;
  d->InitCacheBmp();
  TBitmap* cache = d->CacheBmp.get();
  const int32_t w = c->Width(), h = c->Height();
  if (!cache || w <= 0 || h <= 0 || cache->Width() <= 0) return false;
  cache->Canvas()->Font()->Assign(c->Font());
  TacBgRequest request{};
  QueryParentBackground(request, c->Parent(), false);
  // A parent whose picture is not there yet: nothing now, the next paint tries again.
  if (request.Kind == bgkBitmap && (!RequestBitmap(request) || RequestBitmap(request)->Width() == 0)) return false;
  TacBgSource bg;
  BgRequestToSource(request, bg);
  const int32_t state = ButtonState();
  // The control's place in its parent goes along, so that the background is taken from the right
  // spot.
  PaintSkinDataItem(cache, d, bg, state, RECT{0, 0, w, h}, POINT{c->Left(), c->Top()}, true);
  CopyParentIntoCacheCorners(d, state);

  auto* sb = dynamic_cast<TSpeedButton*>(c);
  const std::string text = c->Caption();
  TCanvas* canvas = cache->Canvas();
  SIZE ts{0, 0};
  if (!text.empty()) {
    canvas->Font()->Assign(c->Font());
    // Captions wrap at 255 pixels whatever the button's width.
    RECT calc{0, 0, 255, 0};
    DrawTextA(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &calc,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    ts = SIZE{RectWidth(calc), RectHeight(calc)};
  }
  TBitmap* glyph = sb ? sb->Glyph() : nullptr;
  const int32_t numGlyphs = sb ? std::max(sb->NumGlyphs(), 1) : 1;
  const SIZE gs = GlyphFrameSize(glyph, numGlyphs);
  RECT gr{}, tr{};
  // A control that is not a speed button gets layout 0, margin -1 and spacing 4. The pressed state
  // shifts everything by one pixel.
  HandlerButtonLayout(w, h, state == 2 ? 1 : 0, ts, gs, sb ? sb->Layout() : 0, sb ? sb->Margin() : -1,
                      sb ? sb->Spacing() : 4, gr, tr);
  if (!text.empty()) {
    canvas->Font()->Assign(c->Font());
    canvas->Brush()->SetStyle(bsClear);
    // DT_SINGLELINE would cancel the word breaks that the measuring above counted on, so it is
    // removed from whatever flags the control gives.
    const UINT flags = c->DrawTextBiDiModeFlags(GetTextAlignFlags(c, taLeftJustify) | DT_WORDBREAK | DT_EXPANDTABS) &
                       ~UINT(DT_SINGLELINE);
    WriteSkinDataText(canvas, text.c_str(), c->Enabled(), tr, flags, d, state != 0);
  }
  if (glyph && gs.cx > 0 && gs.cy > 0) {
    // This converts the control's own glyph in place, before its format decides how it is drawn.
    if (glyph->PixelFormat() == pfDevice) glyph->SetPixelFormat(pf24bit);
    if (numGlyphs == 1 && glyph->PixelFormat() == pf32bit) {
      DrawBitmap32(gr, RECT{0, 0, gs.cx, gs.cy}, cache, glyph, TacBgSource{}, false, TColor(0x1FFFFFFF), 0, false);
    } else {
      // Keying works on a copy, so the control's glyph keeps its pixels; whether it was a 4-bit
      // image is still read from the original.
      TBitmap copy;
      CopyGlyphForKeying(glyph, copy);
      DrawGlyphStrip(PixelViewOf(&copy), glyph->PixelFormat() == pf4bit, PixelViewOf(cache), ToPixRect(gr),
                     numGlyphs, c->Enabled(), SetOf(dgBlended), state, 0, sb && sb->Down());
    }
  }
  // Done after caption and glyph so that the whole picture fades toward the parent's background.
  if (!c->Enabled()) {
    TacBgSource parentBg;
    d->GetParentBgSource(parentBg);
    PaintDisabledLook(cache, SetOf(dkBlended), c->Parent(), parentBg, POINT{c->Left(), c->Top()});
  }
  d->BgDirty = false;
  return true;
}

// ---------------------------------------------------------------- the adapter's seam

bool IsFlatSpeedButton(TControl* Control) {
  // A null control gives a null cast and so answers False.
  auto* sb = dynamic_cast<TSpeedButton*>(Control);
  return sb && sb->Flat();
}

IacSpeedButtonHandler* NewSpeedButtonHandler(TControl* Control, bool Repaint, const std::string& SkinSection,
                                             TsSkinManager* Manager, TsCommonData* SkinData) {
  // No handler is made for a null control; otherwise the caller receives a newly allocated one.
  if (!Control) return nullptr;
  return new TacSpeedButtonHandler(Control, SkinData, Manager, SkinSection, Repaint);
}

}  // namespace qv::skin
