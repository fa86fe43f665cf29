/*
 * Gives the decorative set's graphic controls their common behaviour in three layers. The lowest
 * turns mouse messages into enter and exit events and draws a frame in the designer. The middle
 * one repaints when an image list, an effect, the theme or the transparency changes, and finds the
 * bitmap lying behind the control. The label on top adds automatic sizing, twinkling by timer and
 * font smoothing. Changes mostly run through SubObjectChanged, which stays quiet during updates,
 * loading and destruction, so Loaded catches up afterwards.
 */
#include "gui/dcr_base_controls.h"

#include <cctype>

#include "classes/publish.h"
#include "classes/layout_value.h"
#include "gui/dcr_list_images.h"
#include "gui/dcr_text3d.h"
#include "gui/forms/forms.h"
#include "gui/controls/hint_window.h"
#include "gui/graphics/rect_size.h"
#include "gui/statics/label.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRBaseControl, qv::TGraphicControl)
  p.Str("About", &TDCRBaseControl::About, &TDCRBaseControl::SetAbout);
  p.Event("OnMouseEnter", &TDCRBaseControl::OnMouseEnter);
  p.Event("OnMouseExit", &TDCRBaseControl::OnMouseExit);
QV_END_CLASS

QV_SIMPLE_CLASS(TDCRBaseGraphicControl, TDCRBaseControl)
QV_SIMPLE_CLASS(TDCRBaseLabel, TDCRBaseGraphicControl)


// ---- TDCRBaseControl

void TDCRBaseControl::Dispatch(qv::TMessage& m) {
  switch (m.Msg) {
    case qv::CM_MOUSEENTER:
      // The inherited handling runs first, so the event handler sees the control after it has
      // dealt with the message.
      TGraphicControl::Dispatch(m);
      if (!Designing()) DoMouseEnter();
      return;
    case qv::CM_MOUSELEAVE:
      TGraphicControl::Dispatch(m);
      if (!Designing()) DoMouseExit();
      return;
    default:
      TGraphicControl::Dispatch(m);
  }
}

void TDCRBaseControl::Paint() {
  if (Designing()) DrawDesignFrame();
}

void TDCRBaseControl::DoMouseEnter() {
  if (Enabled()) OnMouseEnter(this);
}
void TDCRBaseControl::DoMouseExit() {
  if (Enabled()) OnMouseExit(this);
}

void TDCRBaseControl::DrawDesignFrame() {
  qv::TCanvas* c = Canvas();
  c->Pen()->SetColor(qv::clBlack);
  // GDI draws dashed pens only at width 1; a wider pen would come out solid.
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(qv::psDash);
  c->Pen()->SetMode(qv::pmCopy);
  c->Brush()->SetStyle(qv::bsClear);
  c->Rectangle(0, 0, Width(), Height());
}

void TDCRBaseControl::FillBackground() {
  qv::TCanvas* c = Canvas();
  c->Brush()->SetStyle(qv::bsSolid);
  c->Brush()->SetColor(Color());
  c->Pen()->SetStyle(qv::psClear);
  c->FillRect(ClientRect());
}

// ---- TDCRBaseGraphicControl

TDCRBaseGraphicControl::TDCRBaseGraphicControl(qv::TComponent* AOwner)
    : TDCRBaseControl(AOwner), link_(new qv::TChangeLink()), effect_(new TDCRBitmapEffectObject(0)) {
  SetControlStyle((ControlStyle() & ~qv::csOpaque) | qv::csReplicatable);
  link_->OnChange = qv::TNotifyEvent(this, &TDCRBaseGraphicControl::ImageListChanged);
  effect_->OnChange = qv::TNotifyEvent(this, &TDCRBaseGraphicControl::SubObjectChanged);
  // Set directly in the fields, so no SetBounds and no bounds notification runs during
  // construction.
  width_ = 30;
  height_ = 30;
}

TDCRBaseGraphicControl::~TDCRBaseGraphicControl() {
  // The handlers are cut first, so a change raised while the link and the effect are torn down
  // cannot call into a half-destroyed control.
  link_->OnChange = qv::TNotifyEvent();
  effect_->OnChange = qv::TNotifyEvent();
  OnBoundsChange = {};
  link_.reset();  // leaves the list's change links
}

void TDCRBaseGraphicControl::SetInternalImageList(qv::TCustomImageList* Value) {
  // Value is not stored here; only the change link moves. InternalImageList must still return the
  // old list at this point, or that list is not unregistered.
  if (qv::TCustomImageList* old = InternalImageList()) old->UnRegisterChanges(link_.get());
  if (Value) {
    Value->RegisterChanges(link_.get());
    Value->FreeNotification(this);
  }
  ImageListChanged(nullptr);
}

void TDCRBaseGraphicControl::Loaded() {
  TDCRBaseControl::Loaded();
  if (InternalImageList()) ImageListChanged(nullptr);
}

void TDCRBaseGraphicControl::DefineProperties(qv::TFiler& filer) {
  TDCRBaseControl::DefineProperties(filer);
  filer.DefineProperty("Internal", [this](const qv::TLayoutValue& v) { SetInternalImageList(ImageListOfReference(v)); });
}

void TDCRBaseGraphicControl::EndUpdate() {
  // With updateCount_ at 2, the first call only lowers it and the second triggers a single
  // repaint. A surplus call is ignored, so the count never goes below zero here.
  if (updateCount_ > 0 && --updateCount_ == 0) SubObjectChanged(nullptr);
}

void TDCRBaseGraphicControl::SetTransparent(bool v) {
  if (v == transparent_) return;
  // A control that is not opaque needs its parent painted behind it, so this style bit has to
  // change together with transparent_.
  SetControlStyle(v ? (ControlStyle() & ~qv::csOpaque) : (ControlStyle() | qv::csOpaque));
  transparent_ = v;
  Perform(CM_DCR_TRANSPARENCY);
}

void TDCRBaseGraphicControl::SetBounds(int l, int t, int w, int h) {
  const int ol = Left(), ot = Top(), ow = Width(), oh = Height();
  TDCRBaseControl::SetBounds(l, t, w, h);
  if (Loading()) return;
  uint32_t changes = 0;
  // Old and new values are compared after the inherited call, so only what really changed is
  // reported: 1 for size, 2 for position, 3 for both. Nothing is reported while loading.
  if (ow != Width() || oh != Height()) changes |= 1;
  if (ol != Left() || ot != Top()) changes |= 2;
  if (changes) NotifyBoundsChange(changes);
}

void TDCRBaseGraphicControl::Notification(qv::TComponent* c, qv::TOperation op) {
  TDCRBaseControl::Notification(c, op);
  if (op != qv::TOperation::opRemove || !c) return;
  auto* list = dynamic_cast<qv::TCustomImageList*>(c);
  if (!list) return;
  // The list is going away, so the link must leave it now. Destroying is tested before effect_ is
  // touched, and the alpha blend then drops its pointer to the list.
  if (list == InternalImageList()) list->UnRegisterChanges(link_.get());
  if (!Destroying() && effect_->AlphaBlend()->ImageList() == list) effect_->AlphaBlend()->SetImageList(nullptr);
}

void TDCRBaseGraphicControl::Dispatch(qv::TMessage& m) {
  switch (m.Msg) {
    case kDCRThemeChangedMessage:
      // Both theme messages end here without reaching the inherited handler. The first comes from
      // NotifyThemeChange, the second from the system or from the same method.
      ThemeChanged();
      return;
    case WM_THEMECHANGED:
      ThemeChanged();
      m.Result = 1;
      return;
    case CM_DCR_TRANSPARENCY:
      if (Visible()) RepaintNow();
      return;
    default:
      TDCRBaseControl::Dispatch(m);
  }
}

void TDCRBaseGraphicControl::SetThemeSetting(uint8_t v) {
  if (v == themeSetting_) return;
  themeSetting_ = v;
  ThemeChanged();
}

void TDCRBaseGraphicControl::ThemeChanged() {
  if (UsesThemes()) Invalidate();
}

void TDCRBaseGraphicControl::SubObjectChanged(qv::TObject*) {
  if (updateCount_ != 0 || LoadingOrReading() || Destroying()) return;
  RepaintNow();
}

void TDCRBaseGraphicControl::RepaintNow() {
  if (updateCount_ > 0 || !Parent() || !Parent()->HandleAllocated()) return;
  if (transparent_) {
    // What lies behind must be painted first, so the control waits for a normal paint cycle.
    Invalidate();
    return;
  }
  // An opaque control covers its whole area and can draw at once. Its canvas then gives back the
  // device context, which was taken outside a paint message.
  Paint();
  if (auto* cc = dynamic_cast<qv::TControlCanvas*>(Canvas())) cc->FreeHandle();
}

IDCRBackground* TDCRBaseGraphicControl::FindBackgroundProvider(bool* fromForm) {
  if (fromForm) *fromForm = false;
  qv::TWinControl* parent = Parent();
  if (!parent) return nullptr;
  if (auto* form = dynamic_cast<qv::TCustomForm*>(parent)) {
    if (fromForm) *fromForm = true;
    for (int i = 0; i < form->ComponentCount(); ++i) {
      qv::TComponent* c = form->Components(i);
      // On a form the provider is a non-visual component, so controls are passed over; the first
      // match in component order wins. On any other parent, only the parent itself can be the
      // provider.
      if (dynamic_cast<qv::TControl*>(c)) continue;
      if (auto* bg = dynamic_cast<IDCRBackground*>(c)) return bg;
    }
    return nullptr;
  }
  return dynamic_cast<IDCRBackground*>(parent);
}

qv::TBitmap* TDCRBaseGraphicControl::BackgroundBitmap() {
  IDCRBackground* p = FindBackgroundProvider();
  return p ? p->BackgroundBitmap() : nullptr;
}

bool TDCRBaseGraphicControl::HasBackground() {
  bool fromForm = false;
  IDCRBackground* p = FindBackgroundProvider(&fromForm);
  if (!p) return false;
  // A form's background counts even for an opaque control, while that of another parent shows only
  // through a transparent one.
  if (fromForm) return p->HasBackground();
  return IsTransparent() && p->HasBackground();
}

void TDCRBaseGraphicControl::MapToBackground(POINT pt, POINT& result) {
  result = pt;
  if (!HasBackground()) return;
  bool fromForm = false;
  IDCRBackground* p = FindBackgroundProvider(&fromForm);
  if (!p) return;
  if (fromForm) {
    result = POINT{pt.x + Left(), pt.y + Top()};
  } else {
    POINT origin{0, 0};
    // The provider may itself sit on a background, so it maps this control's corner. If it turns
    // (10, 20) into (110, 70), the point (3, 4) becomes (113, 74).
    p->MapToBackground(POINT{Left(), Top()}, origin);
    result = POINT{pt.x + origin.x, pt.y + origin.y};
  }
}

bool TDCRBaseGraphicControl::PaintBackground(qv::TCanvas* canvas, const RECT& r, int, POINT origin) {
  if (qv::TBitmap* bmp = BackgroundBitmap()) {
    POINT at{0, 0};
    MapToBackground(origin, at);
    // The source rectangle has the size of r, so the bitmap is copied without stretching.
    canvas->CopyRect(r, bmp->Canvas(), RECT{at.x, at.y, at.x + RectWidth(r), at.y + RectHeight(r)});
  }
  return true;
}

void TDCRBaseGraphicControl::BackgroundChanged() {
  if (!Visible()) return;
  if (!Loading() && HasParentBackground()) SubObjectChanged(nullptr);
  effect_->SetBufferValid(false);
}

// ---- TDCRBaseLabel

TDCRBaseLabel::TDCRBaseLabel(qv::TComponent* AOwner) : TDCRBaseGraphicControl(AOwner) {
  // The qualified call sets the property without running DoAutoSize from this class's SetAutoSize
  // during construction.
  qv::TControl::SetAutoSize(true);
}

TDCRBaseLabel::~TDCRBaseLabel() { FreeTimer(); }

void TDCRBaseLabel::FreeTimer() {
  TDCRTimer* t = timer_;
  // Cleared before the timer is freed, so a tick arriving meanwhile finds no timer in TwinkleTick
  // and returns.
  timer_ = nullptr;
  if (t) qv::Free(t);
}

void TDCRBaseLabel::SetShowAccelChar(bool v) {
  if (v == showAccelChar_) return;
  showAccelChar_ = v;
  RepaintNow();
}
void TDCRBaseLabel::SetMultiLine(bool v) {
  if (v == multiLine_) return;
  multiLine_ = v;
  SubObjectChanged(nullptr);
}
void TDCRBaseLabel::SetAlignment(TDCRAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  SubObjectChanged(nullptr);
}
void TDCRBaseLabel::SetOptions(TDCRLabelOptions v) {
  if (v == options_) return;
  options_ = v;
  SubObjectChanged(nullptr);
}
void TDCRBaseLabel::SetTwinkleVisible(int v) { twinkleVisible_ = v; }
void TDCRBaseLabel::SetTwinkleInVisible(int v) { twinkleInVisible_ = v; }
void TDCRBaseLabel::SetTwinkleColor(TColor v) {
  if (v == twinkleColor_) return;
  twinkleColor_ = v;
}
void TDCRBaseLabel::SetFontSmoothing(bool v) {
  if (v == fontSmoothing_) return;
  fontSmoothing_ = v;
  ApplyFontSmoothing();
}
void TDCRBaseLabel::SetFocusControl(qv::TWinControl* v) {
  if (v == focusControl_) return;
  focusControl_ = v;
  // Asks to be told when the control is destroyed; Notification then clears the pointer.
  if (v) v->FreeNotification(this);
}
void TDCRBaseLabel::SetAutoSize(bool v) {
  if (v == AutoSize()) return;
  qv::TControl::SetAutoSize(v);
  DoAutoSize();
}

void TDCRBaseLabel::SetTwinkle(bool v) {
  if (v == twinkle_) return;
  if (v && !Designing()) {
    FreeTimer();
    // The flag follows the timer: a timer that cannot be made leaves the label still, and
    // a later call tries again.
    timer_ = qv::Create<TDCRTimer>(static_cast<uint16_t>(twinkleVisible_), useGlobalTimer_, Enabled(),
                                   qv::TNotifyEvent(this, &TDCRBaseLabel::TwinkleTick));
    twinkle_ = true;
  } else {
    // Reached when switching off, and in the designer also when switching on: there the flag is
    // kept but no timer runs. The phase returns to visible so that the label does not stop in its
    // other phase.
    twinkle_ = v;
    FreeTimer();
    visiblePhase_ = true;
    RepaintNow();
  }
}

void TDCRBaseLabel::TwinkleTick(qv::TObject*) {
  if (!timer_) return;
  visiblePhase_ = !visiblePhase_;
  // The interval belongs to the phase just begun: with 500 and 200, the tick that ends the visible
  // phase sets 200 and the next one sets 500 again.
  timer_->SetInterval(static_cast<uint16_t>(visiblePhase_ ? twinkleVisible_ : twinkleInVisible_));
  if (Visible()) RepaintNow();
}

void TDCRBaseLabel::HintShow(qv::THintInfo& Info) {
  if (Hint().empty() && (options_ & loShowLabelHint) && Info.HintControl == this) Info.HintStr = DisplayText();
}

uint16_t TDCRBaseLabel::OptionFlags() const {
  // The largest of these flags is 0x8000, so 16 bits suffice; both ellipsis options together give
  // 0xC000.
  uint16_t f = 0;
  if (options_ & loPathEllipsis) f |= DT_PATH_ELLIPSIS;
  if (options_ & loEndEllipsis) f |= DT_END_ELLIPSIS;
  if (options_ & loEditControl) f |= DT_EDITCONTROL;
  return f;
}

bool TDCRBaseLabel::ApplyFontSmoothing() {
  if (applyingSmoothing_) return false;
  LOGFONTA lf{};
  if (!GetObjectA(Font()->Handle(), sizeof lf, &lf)) return false;
  // Ends the work once the font already fits. With smoothing off, any quality other than
  // ANTIALIASED_QUALITY is left as it is.
  if ((lf.lfQuality == ANTIALIASED_QUALITY) == fontSmoothing_) return false;
  lf.lfQuality = fontSmoothing_ ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
  HFONT h = CreateFontFrom(lf);
  // A font that cannot be made leaves the current one: handing a null handle to the font
  // would report a change, come back here and try again without end.
  if (!h) return false;
  // Setting the handle reports a font change, which calls this method again; the flag stops that
  // inner call. It is cleared on an exception too, or smoothing would stay blocked for good.
  applyingSmoothing_ = true;
  try {
    Font()->SetHandle(h, true);
  } catch (...) {
    applyingSmoothing_ = false;
    throw;
  }
  applyingSmoothing_ = false;
  return true;
}

void TDCRBaseLabel::FontChanged(qv::TObject* Sender) {
  if (Loading()) return;
  // A font set on the label itself must not be replaced by the parent's later.
  if (Sender == Font()) SetParentFont(false);
  if (!(ComponentState() & qv::csReading)) AssignFontExact(Canvas()->Font(), Font());
  SubObjectChanged(nullptr);
}

void TDCRBaseLabel::SubObjectChanged(qv::TObject*) {
  if (updateCount_ != 0 || LoadingOrReading() || Destroying()) return;
  // The size is settled first, so the repaint already uses the new bounds.
  DoAutoSize();
  RepaintNow();
}

void TDCRBaseLabel::Loaded() {
  TDCRBaseGraphicControl::Loaded();
  // Font changes during loading were skipped by FontChanged, so the canvas font and the size are
  // brought up to date here.
  AssignFontExact(Canvas()->Font(), Font());
  DoAutoSize();
}

void TDCRBaseLabel::Notification(qv::TComponent* c, qv::TOperation op) {
  TDCRBaseGraphicControl::Notification(c, op);
  if (op == qv::TOperation::opRemove && c == focusControl_) focusControl_ = nullptr;
}

void TDCRBaseLabel::Dispatch(qv::TMessage& m) {
  switch (m.Msg) {
    case qv::CM_DIALOGCHAR:
      // An accelerator that was handled goes no further. A disabled label, or one not showing
      // accelerators, passes false and so does not claim the key.
      if (qv::FocusByAccel(m, showAccelChar_ && Enabled(), GetText(), focusControl_)) return;
      TDCRBaseGraphicControl::Dispatch(m);
      return;
    case qv::CM_FONTCHANGED: {
      // Smoothing comes first, so that FontChanged copies the font with its final quality to the
      // canvas and measures with it.
      ApplyFontSmoothing();
      TDCRBaseGraphicControl::Dispatch(m);
      FontChanged(Font());
      return;
    }
    case qv::CM_TEXTCHANGED:
      DoAutoSize();
      RepaintNow();
      return;
    case qv::CM_HINTSHOW:
      // The inherited handler fills in the hint first; HintShow may then replace the text with the
      // label's own.
      TDCRBaseGraphicControl::Dispatch(m);
      if (auto* info = reinterpret_cast<qv::THintInfo*>(m.LParam)) HintShow(*info);
      return;
    default:
      TDCRBaseGraphicControl::Dispatch(m);
  }
}

}  // namespace qv::decor
