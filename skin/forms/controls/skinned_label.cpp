/*
 * Colours a label's text from the active skin and paints a skin section behind it on request.
 * Paint first changes the label's own font colour, then paints the section, and leaves the text to
 * the base class, which comes back through DoDrawText. Setting a font colour sends a font-change
 * message to the label itself, so two flags shared by all labels keep a repaint from turning into
 * a new layout. When the skin is removed, the message handlers put the system's text colour back.
 */
#include "forms/controls/skinned_label.h"

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "core/pixel_math.h"
#include "forms/controls/bound_label.h"
#include "gdi/messages/control_tree.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

bool LabelPainting = false;
bool LabelFontChanging = false;

namespace {

// The default manager when it has a skin that is in use; nil otherwise.
TsSkinManager* ActiveDefaultManager() {
  TsSkinManager* m = DefaultManager;
  if (!m || m->Destroying() || !m->Active() || !m->SkinReady()) return nullptr;
  return m;
}

void SetFontColorIfChanged(TFont* Font, TColor Color) {
  // kHoleColor is not taken as a text colour. A colour that is already set is not set again, which
  // spares a font change at every paint.
  if (Color != static_cast<TColor>(kHoleColor) && Font->Color() != Color) Font->SetColor(Color);
}

}  // namespace

QV_BEGIN_CLASS(TsCustomLabel, TCustomLabel)
  p.Str("SkinSection", &TsCustomLabel::SkinSection, &TsCustomLabel::SetSkinSection);
  p.Event("OnMouseEnter", &TsCustomLabel::OnMouseEnter);
  p.Event("OnMouseLeave", &TsCustomLabel::OnMouseLeave);
QV_END_CLASS

QV_BEGIN_CLASS(TsLabel, TsCustomLabel)
  p.Bool("UseSkinColor", &TsLabel::UseSkinColor, &TsLabel::SetUseSkinColor, true);
QV_END_CLASS

QV_SIMPLE_CLASS(TsEditLabel, TsLabel)

TsCustomLabel::TsCustomLabel(TComponent* AOwner) : TCustomLabel(AOwner) { SetTransparent(true); }

void TsCustomLabel::SetSkinSection(const std::string& Value) {
  if (Value == skinSection_) return;
  skinSection_ = Value;
  Repaint();
}

// A result of 0 or more also shows that the default manager exists and is active. Paint relies on
// that when it uses DefaultManager without a test.
int TsCustomLabel::ActiveSectionIndex() const {
  if (skinSection_.empty()) return -1;
  TsSkinManager* m = ActiveDefaultManager();
  return m ? m->GetSkinIndex(skinSection_) : -1;
}

TFont* TsCustomLabel::SkinFont() {
  if (TsSkinManager* m = ActiveDefaultManager()) {
    // The colour is written into the label's own font, not into a copy, so it stays there after
    // the paint.
    const int index = GetParentSkinIndex(this, -1, m);
    const TColor color = index >= 0 ? SkinColorToRGB(m->Tables().Sections()[static_cast<size_t>(index)].FontColor)
                                    : m->GetGlobalFontColor();
    SetFontColorIfChanged(Font(), color);
  }
  return Font();
}

void TsCustomLabel::Paint() {
  if (!Destroying()) {
    // The flag is up only while the font is recoloured and is down again before the section and
    // the text are painted.
    if (!LabelPainting) {
      FlagScope painting(LabelPainting, true);
      SkinFont();
      // The label's own section comes after SkinFont, so its colour wins over the parent's. It
      // also applies to a TsLabel whose UseSkinColor is off.
      const int index = ActiveSectionIndex();
      if (index >= 0)
        SetFontColorIfChanged(Font(),
                              SkinColorToRGB(DefaultManager->Tables().Sections()[static_cast<size_t>(index)].FontColor));
    }
    // The first section of a skin paints no background.
    const int index = ActiveSectionIndex();
    if (index > 0 && Parent()) {
      TacBgSource bg;
      GetControlBgSource(this, bg);
      const RECT r{0, 0, Width(), Height()};
      PaintSectionToDC(index, skinSection_, bg, 0, r, POINT{Left(), Top()}, Canvas()->Handle(), DefaultManager);
    }
  }
  TCustomLabel::Paint();
}

void TsCustomLabel::DoDrawText(RECT& Rect, UINT Flags) {
  // Only a disabled label under an active skin is drawn here; the base class draws the others.
  if (Enabled() || Destroying() || !ActiveDefaultManager()) {
    TCustomLabel::DoDrawText(Rect, Flags);
    return;
  }
  std::string text = Caption();
  // An empty caption is measured as one blank, so it keeps a line's height. A lone ampersand would
  // count as a prefix without width, so a blank is added.
  if (Flags & DT_CALCRECT) {
    if (text.empty())
      text = " ";
    else if (ShowAccelChar() && text == "&")
      text = "& ";
  }
  if (!ShowAccelChar()) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  HDC dc = Canvas()->Handle();
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SetBkMode(dc, TRANSPARENT);
  // 40 % of the font colour, 60 % of the parent's.
  const uint32_t mixed = MixColors(static_cast<uint32_t>(ColorToRGB(Font()->Color())),
                                   static_cast<uint32_t>(GetControlColor(Parent())), 0.4);
  // Black text on a white parent gives 0.6 x 255 = 153 in each channel, a middle grey. The mask
  // clears the top byte, which is not part of the colour.
  SetTextColor(dc, mixed & 0xFFFFFF);
  // With DT_CALCRECT nothing is drawn; the measured size goes back to the caller through Rect.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &Rect, Flags);
  SelectObject(dc, old);
}

void TsCustomLabel::WndProc(TMessage& Message) {
  if (Message.Msg == CM_FONTCHANGED && !Destroying() && !LabelFontChanging) {
    // A recolouring inside Paint causes no relayout.
    if (LabelPainting) return;
    // A font change that arrives while the label resizes itself passes to the base class instead
    // of starting a second layout.
    FlagScope changing(LabelFontChanging, true);
    AdjustSize();
    Invalidate();
    return;
  }
  if (Message.Msg == CM_MOUSEENTER) OnMouseEnter(this);
  TCustomLabel::WndProc(Message);
  if (Message.Msg == SM_ALPHACMD && !Destroying()) {
    const uint16_t cmd = AlphaSubCommand(Message);
    if (cmd == AC_SKINREMOVED && DefaultManager &&
        Message.LParam == reinterpret_cast<LPARAM>(DefaultManager)) {
      // Without a skin Paint no longer recolours the font, so the last skin colour would stay if
      // it were not replaced here.
      if (Font()->Color() != clWindowText) Font()->SetColor(clWindowText);
    } else if (cmd == AC_REFRESH && Designing()) {
      // A designer shows the skin's look at once; running forms repaint through their parent.
      Invalidate();
    }
  } else if (Message.Msg == CM_MOUSELEAVE) {
    OnMouseLeave(this);
  }
}

TsLabel::TsLabel(TComponent* AOwner) : TsCustomLabel(AOwner) {}

TFont* TsLabel::SkinFont() {
  // Not for a label in a frame being designed.
  if (Destroying() || !useSkinColor_ || (Designing() && GetOwnerFrame(this))) return Font();
  return TsCustomLabel::SkinFont();
}

void TsLabel::WndProc(TMessage& Message) {
  if (Message.Msg == SM_ALPHACMD && AlphaSubCommand(Message) == AC_SKINREMOVED) {
    // A label in a frame being designed keeps its stored colour, as it does at paint.
    const bool inDesignedFrame = Designing() && GetOwnerFrame(this);
    if (!Destroying() && DefaultManager && Message.LParam == reinterpret_cast<LPARAM>(DefaultManager) &&
        useSkinColor_ && !inDesignedFrame && Font()->Color() != clWindowText)
      Font()->SetColor(clWindowText);
    // The base handler is skipped for this command, because it would reset the colour even with
    // UseSkinColor off or in a designed frame.
    return;
  }
  TsCustomLabel::WndProc(Message);
}

TsEditLabel::TsEditLabel(TComponent* AOwner, TsBoundLabel* BoundLabel) : TsLabel(AOwner), boundLabel_(BoundLabel) {}

TsEditLabel::~TsEditLabel() {
  // The bound label is told that its label is going, so that it does not keep a pointer to a
  // deleted object. A label made without one has nobody to tell.
  if (boundLabel_) boundLabel_->ForgetLabel(this);
}

void RegisterSkinnedLabelClasses() {
  RegisterComponentClass(TsCustomLabel::StaticClass());
  RegisterComponentClass(TsLabel::StaticClass());
  RegisterComponentClass(TsEditLabel::StaticClass());
}

}  // namespace qv::skin
