/*
 * Holds the title bar options as streamable objects: a collection of buttons, an icon and a second
 * text. Each object owns its bitmap or font, and assigning copies the content into it instead of
 * sharing the pointer. Changes to a button's visibility or to the added text reach the screen
 * through IacTitleHost, which buttons find through their collection and the added title holds
 * directly; the other setters only store the value.
 */
#include "forms/provider/caption/title_options.h"

#include "classes/publish.h"

namespace qv::skin {

// ---------------------------------------------------------------- title buttons

QV_BEGIN_CLASS(TsTitleButton, TCollectionItem)
  p.Bool("UseSkinData", &TsTitleButton::UseSkinData, &TsTitleButton::SetUseSkinData, true);
  p.Str("Name", &TsTitleButton::Name, &TsTitleButton::SetName);
  p.Obj("Glyph", &TsTitleButton::Glyph);
  p.Event("OnMouseUp", &TsTitleButton::OnMouseUp);
  p.Event("OnMouseDown", &TsTitleButton::OnMouseDown);
  p.Bool("Enabled", &TsTitleButton::Enabled, &TsTitleButton::SetEnabled, true);
  p.Str("Hint", &TsTitleButton::Hint, &TsTitleButton::SetHint);
  p.Bool("Visible", &TsTitleButton::Visible, &TsTitleButton::SetVisible, true);
QV_END_CLASS

TsTitleButton::TsTitleButton(TCollection* Collection) : TCollectionItem(Collection), glyph_(new TBitmap) {
  glyph_->OnChange = TNotifyEvent(this, &TsTitleButton::GlyphChanged);
  if (name_.empty()) name_ = ClassName();
}

// The change handler is detached before the glyph goes, so the bitmap cannot call back into a
// button that is being destroyed.
TsTitleButton::~TsTitleButton() {
  State.Animation.reset();
  glyph_->OnChange = TNotifyEvent();
  glyph_.reset();
  HintWindow.reset();
}

// State and HintWindow stay the destination's own, as they belong to the button on screen and not
// to its options. A destination of another type is left to the base class.
void TsTitleButton::AssignTo(TPersistent* Dest) {
  auto* d = dynamic_cast<TsTitleButton*>(Dest);
  if (!d) {
    TCollectionItem::AssignTo(Dest);
    return;
  }
  d->enabled_ = enabled_;
  d->SetGlyph(glyph_.get());
  d->hint_ = hint_;
  d->SetName(name_);
  d->useSkinData_ = useSkinData_;
  d->OnMouseDown = OnMouseDown;
  d->OnMouseUp = OnMouseUp;
}

// Null when the button is in no collection or in one of another type, so callers have to test the
// result.
IacTitleHost* TsTitleButton::Host() const {
  auto* owner = dynamic_cast<TsTitleButtons*>(Collection());
  return owner ? owner->Host() : nullptr;
}

void TsTitleButton::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  if (IacTitleHost* h = Host()) h->RepaintNonClient();
}

// Drops the glow animation, so that one made for the old picture does not go on over the new one.
void TsTitleButton::GlyphChanged(TObject*) { State.Animation.reset(); }

void TsTitleButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TsTitleButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

namespace {
// The collection makes its items through this function; the unchecked cast in
// TsTitleButtons::Items relies on their being TsTitleButton.
TCollectionItem* NewTitleButton(TCollection* Owner) { return new TsTitleButton(Owner); }
}  // namespace

QV_BEGIN_CLASS(TsTitleButtons, TCollection)
QV_END_CLASS

TsTitleButtons::TsTitleButtons(TPersistent* Owner, IacTitleHost* Host)
    : TCollection(&NewTitleButton, Owner), owner_(Owner), host_(Host) {}

// ---------------------------------------------------------------- title icon

QV_BEGIN_CLASS(TsTitleIcon, TPersistent)
  p.Obj("Glyph", &TsTitleIcon::Glyph);
  p.Int("Height", &TsTitleIcon::Height, &TsTitleIcon::SetHeight, 0);
  p.Int("Width", &TsTitleIcon::Width, &TsTitleIcon::SetWidth, 0);
QV_END_CLASS

TsTitleIcon::TsTitleIcon() : glyph_(new TBitmap) {}
TsTitleIcon::~TsTitleIcon() = default;

// The size is copied along with the picture, so a 0 stays 0 and still follows the caption height.
// No repaint is asked for, as the icon knows no host.
void TsTitleIcon::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TsTitleIcon*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  SetGlyph(s->Glyph());
  width_ = s->width_;
  height_ = s->height_;
}

// ---------------------------------------------------------------- added title

QV_BEGIN_CLASS(TacAddedTitle, TPersistent)
  p.Obj("Font", &TacAddedTitle::Font);
  p.Bool("ShowMainCaption", &TacAddedTitle::ShowMainCaption, &TacAddedTitle::SetShowMainCaption, true);
  p.Str("Text", &TacAddedTitle::Text, &TacAddedTitle::SetText);
QV_END_CLASS

TacAddedTitle::TacAddedTitle(IacTitleHost* Host) : host_(Host), font_(new TFont) { font_->SetColor(clNone); }
TacAddedTitle::~TacAddedTitle() = default;

// The fields are written directly, not through the setters, so that the whole change costs one
// repaint at the end. The host is not copied: the title stays with its own provider.
void TacAddedTitle::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TacAddedTitle*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  font_->Assign(s->Font());
  showMainCaption_ = s->showMainCaption_;
  text_ = s->text_;
  Repaint();
}

// While the layout is being read nothing is repainted, so the properties can arrive one by one
// without a redraw for each. A null host is allowed.
void TacAddedTitle::Repaint() {
  if (host_ && !host_->LoadingLayout()) host_->RepaintNonClient();
}

void TacAddedTitle::SetShowMainCaption(bool v) {
  if (v == showMainCaption_) return;
  showMainCaption_ = v;
  Repaint();
}

void TacAddedTitle::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  Repaint();
}

// Copies v into the title's own font, so the caller keeps v. Unlike the other setters it repaints
// without comparing first.
void TacAddedTitle::SetFont(TFont* v) {
  font_->Assign(v);
  Repaint();
}

}  // namespace qv::skin
