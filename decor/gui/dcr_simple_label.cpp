/*
 * Draws and measures a caption with a 3D effect and lets it act as a link. jumpMode_ decides what
 * a click does: open a URL, start a program, or run the base class's click. The look of a link
 * lives in the label's own font, whose colour and underline are overwritten when the mode changes
 * and when the mouse is pressed. useAsJump_ is a separate flag read from the stored layout; Loaded
 * turns it into the internet mode once the properties are in. The link text comes from LinkTarget
 * for clicks, the clipboard and the hint alike.
 */
#include "gui/dcr_simple_label.h"

#include "gui/controls/hint_window.h"

#include <cstring>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gui/dcr_consts.h"
#include "gui/dcr_shell.h"
#include "gui/dcr_system_calls.h"
#include "gui/dcr_text3d.h"
#include "gui/forms/forms.h"
#include "rtl/sysutils.h"

namespace qv::decor {

// Listed in the order of TDCRJumpModes, so index 2 is jmNone; a new mode has to be added at the
// same place in both.
static const std::vector<std::string> kJumpModeNames{"jmInternet", "jmApplication", "jmNone", "jmCustom"};
static const std::vector<std::string> kLabelOptionNames{"loPathEllipsis", "loEndEllipsis", "loEditControl",
                                                        "loShowLabelHint"};

QV_BEGIN_CLASS(TDCRCustomSimpleLabel, TDCRBaseLabel)
  p.Enum("Alignment", DCRAlignmentNames(), &TDCRCustomSimpleLabel::Alignment, &TDCRCustomSimpleLabel::SetAlignment);
  // The accessors belong to the base class; the casts turn them into member pointers of this
  // class.
  p.Ref("FocusControl", static_cast<qv::TWinControl* (TDCRCustomSimpleLabel::*)() const>(&TDCRBaseLabel::FocusControl),
        static_cast<void (TDCRCustomSimpleLabel::*)(qv::TWinControl*)>(&TDCRBaseLabel::SetFocusControl));
  p.Obj("Font3D", &TDCRCustomSimpleLabel::Font3D);
  p.Bool("MultiLine", &TDCRCustomSimpleLabel::MultiLine, &TDCRCustomSimpleLabel::SetMultiLine);
  p.Bool("ShowAccelChar", &TDCRCustomSimpleLabel::ShowAccelChar, &TDCRCustomSimpleLabel::SetShowAccelChar);
  p.Bool("Transparent", &TDCRCustomSimpleLabel::Transparent, &TDCRCustomSimpleLabel::SetTransparent);
  p.Bool("Twinkle", &TDCRCustomSimpleLabel::Twinkle, &TDCRCustomSimpleLabel::SetTwinkle);
  p.Int("TwinkleColor", &TDCRCustomSimpleLabel::TwinkleColor, &TDCRCustomSimpleLabel::SetTwinkleColor, qv::clNone);
  p.Int("TwinkleVisible", &TDCRCustomSimpleLabel::TwinkleVisible, &TDCRCustomSimpleLabel::SetTwinkleVisible, 700);
  p.Int("TwinkleInVisible", &TDCRCustomSimpleLabel::TwinkleInVisible, &TDCRCustomSimpleLabel::SetTwinkleInVisible,
        700);
  p.Bool("UseGlobalTimer", &TDCRCustomSimpleLabel::UseGlobalTimer, &TDCRCustomSimpleLabel::SetUseGlobalTimer);
QV_END_CLASS

QV_BEGIN_CLASS(TDCRSimpleLabel, TDCRCustomSimpleLabel)
  p.Bool("FontSmoothing", &TDCRSimpleLabel::FontSmoothing, &TDCRSimpleLabel::SetFontSmoothing);
  p.Str("Jump", &TDCRSimpleLabel::Jump, &TDCRSimpleLabel::SetJump);
  // The last argument equals the initial value of activeColor_ in the class, and the next line
  // does the same for inActiveColor_. Change each pair together.
  p.Int("ActiveColor", &TDCRSimpleLabel::ActiveColor, &TDCRSimpleLabel::SetActiveColor, 0x800080);
  p.Int("InActiveColor", &TDCRSimpleLabel::InActiveColor, &TDCRSimpleLabel::SetInActiveColor, 0xFF0000);
  p.Bool("JumpUnderline", &TDCRSimpleLabel::JumpUnderline, &TDCRSimpleLabel::SetJumpUnderline);
  p.Enum("JumpMode", kJumpModeNames, &TDCRSimpleLabel::JumpMode, &TDCRSimpleLabel::SetJumpMode);
  p.Set("Options", kLabelOptionNames, &TDCRSimpleLabel::Options, &TDCRSimpleLabel::SetOptions);
  p.Bool("ShowURLInHint", &TDCRSimpleLabel::ShowURLInHint, &TDCRSimpleLabel::SetShowURLInHint);
  p.Bool("ShowURLMenu", &TDCRSimpleLabel::ShowURLMenu, &TDCRSimpleLabel::SetShowURLMenu);
QV_END_CLASS


TDCRCustomSimpleLabel::TDCRCustomSimpleLabel(qv::TComponent* AOwner)
    : TDCRBaseLabel(AOwner), font3D_(new TDCR3DCaption(0)) {
  // A change of the 3D effect is handled like a change of the font.
  font3D_->OnChange = qv::TNotifyEvent(static_cast<TDCRBaseLabel*>(this), &TDCRBaseLabel::FontChanged);
  SetParentColor(true);
}

// The event is detached first, while the label is still whole, so that font3D_ cannot call back
// into it during destruction.
TDCRCustomSimpleLabel::~TDCRCustomSimpleLabel() { font3D_->OnChange = qv::TNotifyEvent(); }

void TDCRCustomSimpleLabel::SetFont3D(TDCR3DCaption* v) {
  if (v == font3D_.get()) return;
  font3D_->Assign(v);
}

// Only stored: the colour is next used when MouseDown presses the link.
void TDCRCustomSimpleLabel::SetActiveColor(TColor v) { activeColor_ = v; }

void TDCRCustomSimpleLabel::SetInActiveColor(TColor v) {
  if (v == inActiveColor_) return;
  inActiveColor_ = v;
  // The font follows at once only under useAsJump_. For a link made through SetJumpMode the new
  // colour waits until ShowAsLink runs again.
  if (useAsJump_) Font()->SetColor(v);
}

void TDCRCustomSimpleLabel::SetJumpUnderline(bool v) {
  if (v == jumpUnderline_) return;
  jumpUnderline_ = v;
  if (useAsJump_) Font()->SetStyle(v ? (Font()->Style() | qv::fsUnderline) : (Font()->Style() & ~qv::fsUnderline));
}

// Starts the link look afresh: the click count returns to 0 and the font takes the inactive
// colour. With jumpUnderline_ off, an underline the font already has is left in place.
void TDCRCustomSimpleLabel::ShowAsLink() {
  clickCount_ = 0;
  Font()->SetColor(inActiveColor_);
  if (jumpUnderline_) Font()->SetStyle(Font()->Style() | qv::fsUnderline);
}

void TDCRCustomSimpleLabel::SetJumpMode(TDCRJumpModes v) {
  if (v == jumpMode_) return;
  jumpMode_ = v;
  // While the layout is loading, a switch to jmNone is stored without touching the font or the
  // cursor; otherwise the code below would paint a font read from the layout black.
  if (Loading() && v == jmNone) return;
  if (v != jmNone) {
    ShowAsLink();
    if (!Designing()) SetCursor(crHandPoint);
  } else {
    if (!Designing()) SetCursor(crDefault);
    // The colour the font had before it became a link is not remembered, so leaving link mode
    // always gives black.
    Font()->SetColor(qv::clBlack);
    if (jumpUnderline_) Font()->SetStyle(Font()->Style() & ~qv::fsUnderline);
  }
}

// Trim only decides whether jump_ is blank. A jump_ of three spaces gives the caption, while " a b
// " is returned as stored, with its outer blanks.
std::string TDCRCustomSimpleLabel::LinkTarget() {
  const std::string trimmed = qv::Trim(jump_);
  return trimmed.empty() ? DisplayText() : jump_;
}

void TDCRCustomSimpleLabel::CopyURL() {
  const std::string text = LinkTarget();
  // The clipboard can be held by another program; then the call ends silently and the old contents
  // stay.
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  // The extra byte is for the terminating zero that CF_TEXT requires.
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* p = GlobalLock(mem)) {
      std::memcpy(p, text.c_str(), text.size() + 1);
      GlobalUnlock(mem);
      // After a successful SetClipboardData the memory belongs to the system and must not be freed
      // here; only a refused block is still ours.
      if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
    } else {
      GlobalFree(mem);
    }
  }
  CloseClipboard();
}

// A menu supplied by the base class wins. The link menu appears only for an internet link with
// showURLMenu_ set, and not at design time.
qv::TPopupMenu* TDCRCustomSimpleLabel::GetPopupMenu() const {
  qv::TPopupMenu* menu = TDCRBaseLabel::GetPopupMenu();
  if (menu || !showURLMenu_ || jumpMode_ != jmInternet || Designing()) return menu;
  // One link menu per label, made on the first request and kept until the label goes.
  if (!linkMenu_) {
    // The method is const, but the menu needs the label as its owner and as the target of its
    // events, hence the cast; linkMenu_ is mutable for the same reason.
    auto* self = const_cast<TDCRCustomSimpleLabel*>(this);
    linkMenu_ = qv::Create<qv::TPopupMenu>(self);
    auto* open = qv::Create<qv::TMenuItem>(linkMenu_);
    open->SetCaption(SDCROpenURL);
    open->OnClick = qv::TNotifyEvent(self, &TDCRCustomSimpleLabel::MenuOpenURL);
    linkMenu_->Items()->Add(open);
    auto* copy = qv::Create<qv::TMenuItem>(linkMenu_);
    copy->SetCaption(SDCRCopyURL);
    copy->OnClick = qv::TNotifyEvent(self, &TDCRCustomSimpleLabel::MenuCopyURL);
    linkMenu_->Items()->Add(copy);
  }
  return linkMenu_;
}

void TDCRCustomSimpleLabel::HintShow(qv::THintInfo& Info) {
  TDCRBaseLabel::HintShow(Info);
  // Runs after the base class, so the link target replaces whatever hint text the base has set,
  // provided the label has no hint of its own.
  if (Hint().empty() && showURLInHint_ && jumpMode_ == jmInternet && Info.HintControl == this)
    Info.HintStr = LinkTarget();
}

void TDCRCustomSimpleLabel::ActionChange(qv::TObject* Sender, bool CheckDefaults) {
  // An action drives the label only when the label is a custom link.
  if (jumpMode_ == jmCustom) TDCRBaseLabel::ActionChange(Sender, CheckDefaults);
}

void TDCRCustomSimpleLabel::Loaded() {
  TDCRBaseLabel::Loaded();
  // Writes the field directly, so the font and cursor changes of SetJumpMode do not take place
  // here.
  if (useAsJump_) jumpMode_ = jmInternet;
}

void TDCRCustomSimpleLabel::DefineProperties(qv::TFiler& filer) {
  TDCRBaseLabel::DefineProperties(filer);
  filer.DefineProperty("UseAsJump", [this](const qv::TLayoutValue& v) {
    // An identifier counts as true only when it matches "True"; a value of another kind is true
    // when its number is not 0.
    useAsJump_ = v.kind == qv::TLayoutValue::Kind::Ident ? qv::SameText(v.Str, "True") : v.Int != 0;
  });
}

void TDCRCustomSimpleLabel::DoAutoSize() {
  // An aligned label gets its size from the layout of its parent, and an open update or a load in
  // progress would measure a half-set state.
  if (Align() != qv::alNone || !AutoSize() || updateCount_ != 0) return;
  if (LoadingOrReading()) return;
  RECT r = ClientRect();
  UINT f = OptionFlags();
  f |= DrawTextBiDiModeFlags(f);
  // r goes in as the client area and comes back with the measured text, so its right and bottom
  // become the new width and height.
  Measure3DText(Canvas(), DisplayText(), font3D_.get(), r, Font(), MultiLine(), ShowAccelChar(), 0, f);
  SetBounds(Left(), Top(), r.right, r.bottom);
}

void TDCRCustomSimpleLabel::Click() {
  switch (jumpMode_) {
    case jmInternet: {
      // When the target cannot be opened, the link switches itself off and the label is disabled,
      // so the same failing target is not tried on the next click.
      if (!OpenURL(AnsiToWide(LinkTarget()), false)) {
        jumpMode_ = jmNone;
        SetEnabled(false);
      }
      return;
    }
    case jmApplication:
      // Without a StartApplication call the click does nothing; without an Application object a
      // null window handle is passed.
      if (DecorSystem().StartApplication)
        DecorSystem().StartApplication(qv::Application ? qv::Application->Handle() : nullptr, LinkTarget());
      return;
    case jmNone:
    // Only these two modes reach the base Click; the URL and program modes return without it.
    case jmCustom:
      TDCRBaseLabel::Click();
      return;
  }
}

void TDCRCustomSimpleLabel::MouseDown(qv::TMouseButton b, qv::TShiftState s, int x, int y) {
  // Counts presses of the left button, not completed clicks, and shows the active colour before
  // the base class handles the event.
  if (jumpMode_ != jmNone && b == qv::mbLeft) {
    ++clickCount_;
    Font()->SetColor(activeColor_);
  }
  TDCRBaseLabel::MouseDown(b, s, x, y);
}

void TDCRCustomSimpleLabel::MouseUp(qv::TMouseButton b, qv::TShiftState s, int x, int y) {
  // Only a useAsJump_ label returns to the inactive colour on release; other links keep the active
  // colour from MouseDown.
  if (useAsJump_ && b == qv::mbLeft) Font()->SetColor(inActiveColor_);
  // The link menu (GetPopupMenu) is shown by the class library's WM_CONTEXTMENU.
  TDCRBaseLabel::MouseUp(b, s, x, y);
}

void TDCRCustomSimpleLabel::Paint() {
  if (painting_ || Loading()) return;
  if (NothingToPaint()) {
    if (Designing()) DrawDesignFrame();
    return;
  }
  const std::string text = DisplayText();
  // Clears painting_ on every way out, exceptions included. A flag left set would make the first
  // test return each time and the label would never be drawn again.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(painting_);

  RECT r = ClientRect();
  if (!Transparent()) FillBackground();
  UINT f = DrawTextBiDiModeFlags(0);
  // DrawText honours DT_VCENTER and DT_BOTTOM only for single-line text, so for several lines the
  // rectangle itself is moved to centre or bottom.
  if (!MultiLine())
    f |= DT_SINGLELINE;
  else if (Alignment() >= agCenterLeft)
    r = Align3DTextRect(Alignment(), text, font3D_.get(), f, ShowAccelChar(), MultiLine(), Font(), r);
  // Indexed by Alignment(): three entries each for top, centre and bottom, running left, centre,
  // right. Index 4, for example, is centred both ways. The order has to match the alignment
  // enumeration.
  static const UINT kAlign[] = {0, DT_CENTER, DT_RIGHT, DT_VCENTER, DT_VCENTER | DT_CENTER, DT_VCENTER | DT_RIGHT,
                                DT_BOTTOM, DT_BOTTOM | DT_CENTER, DT_BOTTOM | DT_RIGHT};
  f |= DT_EXPANDTABS | DT_WORDBREAK | kAlign[Alignment()] | OptionFlags();
  // Without this flag DrawText would swallow an ampersand and underline the character after it.
  if (!ShowAccelChar()) f |= DT_NOPREFIX;
  qv::TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->Font()->SetColor(Font()->Color());
  // One bit for the state: 2 when the label is enabled, 1 when it is disabled.
  const uint16_t state = static_cast<uint16_t>(1u << (Enabled() ? 1 : 0));
  // In the hidden phase of twinkling the text is drawn in TwinkleColor, or not at all when that is
  // clNone.
  if (visiblePhase_) {
    Draw3DText(c, text, font3D_.get(), nullptr, state, f, r);
  } else if (TwinkleColor() != qv::clNone) {
    c->Font()->SetColor(TwinkleColor());
    Draw3DText(c, text, font3D_.get(), nullptr, state, f, r);
  }
}

}  // namespace qv::decor
