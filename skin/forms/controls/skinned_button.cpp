/*
 * Measures, places and paints the caption, image and hint of a push button, split button or
 * command link. CaptionBounds and ImageBounds work their rectangles out afresh on each call from
 * the button's size, the content margin and the image margins, and both add the same shift for a
 * pressed button. PaintContent draws image and caption into the skin cache, while
 * PaintClassicContent uses a given canvas; TextCanvas chooses between the two. The setters here
 * store a changed value and invalidate the skin data, those for images only if an image list is
 * set.
 */
#include "forms/controls/skinned_button.h"

#include "gui/forms/actions.h"

#include <algorithm>

#include "core/skin_type_names.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/statics/caption_text.h"
#include "classes/publish.h"
#include "gdi/pictures/alpha_image_list.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/skinned_text.h"

namespace qv::skin {

namespace {

// A static inside a function is built on first use, so the names are ready whenever class
// registration asks for them, whatever the order of static initialisation.
const std::vector<std::string>& StyleNames() {
  static const std::vector<std::string> n{"bsPushButton", "bsCommandLink", "bsSplitButton"};
  return n;
}
const std::vector<std::string>& ImageAlignmentNames() {
  static const std::vector<std::string> n{"iaLeft", "iaRight", "iaTop", "iaBottom", "iaCenter"};
  return n;
}

// The command link's caption: bold and two points larger while it is measured or drawn.
class LinkFont {
 public:
  // Changes the canvas's own font in place, from size 9 to 11 for instance, and the destructor
  // puts style and size back. The object's scope therefore decides which text is drawn in the
  // larger font.
  LinkFont(TCanvas* c, bool on) : font_(c->Font()), on_(on), style_(font_->Style()), size_(font_->Size()) {
    if (!on_) return;
    font_->SetStyle(style_ | fsBold);
    font_->SetSize(size_ + 2);
  }
  ~LinkFont() {
    if (!on_) return;
    font_->SetStyle(style_);
    font_->SetSize(size_);
  }

 private:
  // Has to stay declared before style_ and size_: members are initialised in this order, and those
  // two are read through font_.
  TFont* font_;
  bool on_;
  TFontStyles style_;
  int size_;
};

// The width is the limit for wrapped text; without DT_WORDBREAK the rectangle grows to the width
// of the text. A negative width counts as 0.
SIZE MeasureText(TCanvas* c, const std::string& text, int width, UINT flags) {
  RECT r{0, 0, std::max(width, 0), 0};
  DrawTextA(c->Handle(), text.c_str(), int(text.size()), &r, flags | DT_CALCRECT);
  return SIZE{RectWidth(r), RectHeight(r)};
}

}  // namespace

// ---------------------------------------------------------------- TImageMargins

QV_BEGIN_CLASS(TImageMargins, TPersistent)
  p.Int("Left", &TImageMargins::Left, &TImageMargins::SetLeft, 0);
  p.Int("Top", &TImageMargins::Top, &TImageMargins::SetTop, 0);
  p.Int("Right", &TImageMargins::Right, &TImageMargins::SetRight, 0);
  p.Int("Bottom", &TImageMargins::Bottom, &TImageMargins::SetBottom, 0);
QV_END_CLASS

void TImageMargins::SetMargin(int Index, int32_t Value) {
  // Index runs 0 left, 1 top, 2 right, 3 bottom, and must stay in that range because it is not
  // checked.
  int32_t* fields[4] = {&left_, &top_, &right_, &bottom_};
  if (*fields[Index] == Value) return;
  *fields[Index] = Value;
  NotifyChanged();
}

void TImageMargins::Assign(TPersistent* Source) {
  if (auto* m = dynamic_cast<TImageMargins*>(Source)) {
    // The fields are copied directly so that the owner hears of one change, where four setters
    // could report four.
    left_ = m->left_;
    top_ = m->top_;
    right_ = m->right_;
    bottom_ = m->bottom_;
    NotifyChanged();
    return;
  }
  TPersistent::Assign(Source);
}

// ---------------------------------------------------------------- TsButton

QV_BEGIN_CLASS(TsButton, TButton)
  p.Obj<TsCtrlSkinData>("SkinData", &TsButton::SkinDataObject);
  p.Set("AnimatEvents", AnimatEventNames(), &TsButton::AnimatEvents, &TsButton::SetAnimatEvents);
  p.Set("DisabledKind", DisabledKindNames(), &TsButton::DisabledKind, &TsButton::SetDisabledKind);
  p.Bool("Down", &TsButton::Down, &TsButton::SetDown);
  p.Int("FocusMargin", &TsButton::FocusMargin, &TsButton::SetFocusMargin, 1);
  p.Bool("ShowFocus", &TsButton::ShowFocus, &TsButton::SetShowFocus);
  p.Bool("Reflected", &TsButton::Reflected, &TsButton::SetReflected);
  p.Bool("WordWrap", &TsButton::WordWrap, &TsButton::SetWordWrap);
  p.Enum("Style", StyleNames(), &TsButton::Style, &TsButton::SetStyle);
  p.Int("ContentMargin", &TsButton::ContentMargin, &TsButton::SetContentMargin, 6);
  p.Str("CommandLinkHint", &TsButton::CommandLinkHint, &TsButton::SetCommandLinkHint);
  p.Ref<TCustomImageList>("Images", &TsButton::Images, &TsButton::SetImages);
  p.Int("ImageIndex", &TsButton::ImageIndex, &TsButton::SetImageIndex, -1);
  p.Int("HotImageIndex", &TsButton::HotImageIndex, &TsButton::SetHotImageIndex, -1);
  p.Int("PressedImageIndex", &TsButton::PressedImageIndex, &TsButton::SetPressedImageIndex, -1);
  p.Int("SelectedImageIndex", &TsButton::SelectedImageIndex, &TsButton::SetSelectedImageIndex, -1);
  p.Int("DisabledImageIndex", &TsButton::DisabledImageIndex, &TsButton::SetDisabledImageIndex, -1);
  p.Enum("ImageAlignment", ImageAlignmentNames(), &TsButton::ImageAlignment, &TsButton::SetImageAlignment);
  p.Obj<TImageMargins>("ImageMargins", &TsButton::ImageMargins);
  p.Event<void(TObject*)>("OnMouseEnter", &TsButton::OnMouseEnter);
  p.Event<void(TObject*)>("OnMouseLeave", &TsButton::OnMouseLeave);
QV_END_CLASS

TsButton::TsButton(TComponent* AOwner)
    : TacSkinnedPushButton<TButton>(AOwner, kKindButton), imageMargins_(std::make_unique<TImageMargins>()) {
  imageMargins_->OnChange = TNotifyEvent(this, &TsButton::MarginsChanged);
}

TsButton::~TsButton() {
  imageMargins_.reset();
  CancelFade(FadeTimer, skinData_.get());
}

void TsButton::WndProc(TMessage& Message) {
  if (Message.Msg == CN_MEASUREITEM) {
    if (auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)) {
      // The structure's fields are unsigned, so a negative size would turn into a huge one without
      // the lower bound of 0.
      mis->itemWidth = static_cast<UINT>(std::max(0, Width()));
      mis->itemHeight = static_cast<UINT>(std::max(0, Height()));
    }
    // Reports the message as handled; the inherited window procedure does not see it.
    Message.Result = 1;
    return;
  }
  TacSkinnedPushButton<TButton>::WndProc(Message);
}

void TsButton::MarginsChanged(TObject*) {
  if (Images()) skinData_->Invalidate();
}

void TsButton::SetStyle(TButtonStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  skinData_->Invalidate();
}

void TsButton::SetContentMargin(int32_t Value) {
  if (Value == contentMargin_) return;
  contentMargin_ = Value;
  skinData_->Invalidate();
}

void TsButton::SetCommandLinkHint(const std::string& Value) {
  if (Value == commandLinkHint_) return;
  commandLinkHint_ = Value;
  skinData_->Invalidate();
}

void TsButton::SetImageAlignment(TImageAlignment Value) {
  if (Value == imageAlignment_) return;
  imageAlignment_ = Value;
  if (Images()) skinData_->Invalidate();
}

// Field is the caller's own index member. The value is kept even without an image list, and simply
// causes no repaint then.
void TsButton::SetIndex(int32_t& Field, int32_t Value) {
  if (Field == Value) return;
  Field = Value;
  if (Images()) skinData_->Invalidate();
}

void TsButton::SetImageIndex(int32_t Value) { TacSkinnedPushButton<TButton>::SetImageIndex(Value); }

void TsButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TacSkinnedPushButton<TButton>::ActionChange(Sender, CheckDefaults);
  if (auto* a = dynamic_cast<TCustomAction*>(Sender)) SetEnabled(a->Enabled());
}

// The order of the tests is the priority: disabled, pressed, focused, hot, normal. A focused
// button under the mouse thus shows its selected image, not the hot one.
int32_t TsButton::StateImageIndex() {
  int32_t index;
  if (!Enabled())
    index = disabledImageIndex_;
  else if (VisualState() == 2)
    index = pressedImageIndex_;
  else if (HandleAllocated() && GetFocus() == Handle())
    index = selectedImageIndex_;
  else if (VisualState() == 1)
    index = hotImageIndex_;
  else
    index = ImageIndex();
  // A state without a usable image of its own falls back: if the pressed index is not valid and
  // ImageIndex is 3, image 3 is drawn.
  return ImageValid(index) ? index : ImageIndex();
}

SIZE TsButton::ImageSize(bool WithMargins) {
  // Without a valid image a 32 by 32 place is still counted, which keeps a command link's text at
  // a fixed indent. With margins of 2 on all sides that makes 36 by 36.
  SIZE s = ImageValid(ImageIndex()) ? SIZE{Images()->Width(), Images()->Height()} : SIZE{32, 32};
  if (WithMargins) {
    s.cx += imageMargins_->Left() + imageMargins_->Right();
    s.cy += imageMargins_->Top() + imageMargins_->Bottom();
  }
  return s;
}

// A null Canvas stands for the skin cache, whose bitmap is prepared first so that text can be
// measured before anything has been painted.
TCanvas* TsButton::TextCanvas(TCanvas* Canvas) {
  if (Canvas) return Canvas;
  skinData_->InitCacheBmp();
  return skinData_->CacheBmp->Canvas();
}

SIZE TsButton::CaptionSize(TCanvas* Canvas) {
  const std::string text = GetText();
  if (text.empty()) return SIZE{0, 0};
  TCanvas* c = TextCanvas(Canvas);
  // Measured in the same enlarged font that PaintCaption draws with, otherwise the rectangle would
  // be too small for a command link.
  LinkFont link(c, style_ == bsCommandLink);
  // A command link 200 wide with content margin 6, no image and no image margins has 200 - 12 - 32
  // - 6 = 150 pixels, the same width that CaptionBounds gives it.
  const int width = style_ != bsPushButton ? Width() - 2 * contentMargin_ - ImageSize(true).cx - 6 : Width();
  return MeasureText(c, text, width, DT_EXPANDTABS | DT_CENTER | (WordWrap() ? DT_WORDBREAK : DT_SINGLELINE));
}

// The hint wraps whatever WordWrap says, and is measured in the canvas's normal font, not in the
// link font.
SIZE TsButton::HintSize(TCanvas* Canvas) {
  if (commandLinkHint_.empty()) return SIZE{0, 0};
  return MeasureText(TextCanvas(Canvas), commandLinkHint_, (Width() - 2 * contentMargin_) - ImageSize(true).cx,
                     DT_EXPANDTABS | DT_WORDBREAK | DT_CENTER);
}

void TsButton::CaptionBounds(RECT& R) {
  const int W = Width(), H = Height(), CM = contentMargin_;
  const TImageMargins& IM = *imageMargins_;
  const SIZE C = CaptionSize(nullptr);
  const bool valid = ImageValid(ImageIndex());
  const int IW = valid ? Images()->Width() : 0, IH = valid ? Images()->Height() : 0;
  // A command link's caption starts at the top margin and is as high as its text, which leaves the
  // room below for the hint.
  if (style_ == bsCommandLink) {
    R.left = ImageSize(true).cx + CM + 6;
    R.right = W - CM;
    R.top = CM;
    R.bottom = CM + C.cy;
  } else if (!valid || imageAlignment_ == iaCenter) {
    // Centred with two spare pixels on the right: width 100 and text 40 wide give 30 to 72. Height
    // 25 and text 13 high give 6 to 19.
    R.left = (W - C.cx) / 2;
    R.right = R.left + C.cx + 2;
    R.top = (H - C.cy) / 2;
    R.bottom = H - R.top;
  } else if (imageAlignment_ == iaLeft || imageAlignment_ == iaRight) {
    if (imageAlignment_ == iaLeft) {
      // With content margin 6, a 16 pixel image and no image margins the caption starts at 22;
      // iaRight takes the same amount off the right side instead.
      R.left = IM.Right() + CM + IW + IM.Left();
      R.right = W - CM;
    } else {
      R.left = CM;
      R.right = W - IM.Right() - CM - IW - IM.Left();
    }
    R.top = (H - C.cy) / 2;
    R.bottom = H - R.top;
  } else if (imageAlignment_ == iaTop) {
    // The first row below the image and its gaps, from which the text is centred in what remains.
    // Height 60, content margin 6, a 16 pixel image and text 13 high give a = 28 and a top of 28 +
    // 13 / 2 = 34.
    const int a = IM.Top() + 2 * CM + IH;
    R.top = a + (H - CM - a - C.cy) / 2;
    R.bottom = R.top + C.cy;
    R.left = CM;
    R.right = W - CM;
  } else {
    // The lower limit of the text, just above the image and its top margin. With the same numbers
    // b is 38 and the text runs from 12 to 25.
    const int b = H - IM.Bottom() - CM - IH - IM.Top();
    R.top = IM.Top() + (b - IM.Top() - C.cy) / 2;
    R.bottom = R.top + C.cy;
    R.left = CM;
    R.right = W - CM;
  }
  if (VisualState() == 2) OffsetRect(&R, 1, 1);
}

RECT TsButton::ImageBounds() {
  if (!ImageValid(ImageIndex())) return RECT{};
  const int W = Width(), H = Height(), CM = contentMargin_;
  const int IW = Images()->Width(), IH = Images()->Height();
  const TImageMargins& IM = *imageMargins_;
  // Starts centred both ways; an alignment then replaces one coordinate and keeps the other
  // centred. In a 100 by 40 button with content margin 6, a 16 by 16 image goes from (42, 12) to
  // (6, 12) for iaLeft and to (78, 12) for iaRight.
  int left = (W - IW) / 2, top = (H - IH) / 2;
  // A command link ignores ImageAlignment: its image stays at the top left, beside the first line
  // of the caption.
  if (style_ == bsCommandLink) {
    left = IM.Left() + CM;
    top = CM;
  } else {
    switch (imageAlignment_) {
      case iaLeft: left = IM.Left() + CM; break;
      case iaRight: left = W - IM.Right() - CM - IW; break;
      case iaTop: top = IM.Top() + CM; break;
      case iaBottom: top = H - IM.Bottom() - CM - IH; break;
      case iaCenter: break;
    }
  }
  RECT r{left, top, left + IW, top + IH};
  if (VisualState() == 2) OffsetRect(&r, 1, 1);
  return r;
}

void TsButton::PaintImage() {
  if (!ImageValid(ImageIndex()) || !skinData_->CacheBmp) return;
  const RECT r = ImageBounds();
  // The place comes from ImageIndex and the picture from the current state, so a change of state
  // alters the image without moving the layout, apart from the pressed shift.
  const int32_t index = StateImageIndex();
  // The alpha list's own drawing route is given the Reflected setting, which the plain list's Draw
  // does not take.
  if (dynamic_cast<TsAlphaImageList*>(Images())) {
    POINT size{};
    DrawListImageFrame(Images(), skinData_->CacheBmp.get(), r.left, r.top, index, 0, TColor(kClNone), 0, 1,
                       Reflected(), size);
  } else {
    Images()->Draw(skinData_->CacheBmp->Canvas(), r.left, r.top, index, true);
  }
}

void TsButton::PaintCaption(TCanvas* Canvas) {
  TCanvas* c = TextCanvas(Canvas);
  const std::string text = GetText();
  // Set before CaptionBounds, which measures on the cache canvas; when painting into the cache
  // that is this same canvas.
  c->Font()->Assign(Font());
  c->Brush()->SetStyle(bsClear);
  RECT r{};
  CaptionBounds(r);
  const bool hot = VisualState() != 0;
  UINT flags;
  {
    // The inner block ends the enlarged font before the hint is drawn.
    LinkFont link(c, style_ == bsCommandLink);
    flags = style_ == bsCommandLink ? DT_WORDBREAK | DT_EXPANDTABS
                                    : DT_CENTER | DT_VCENTER | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0);
    // With a null Canvas the text goes into the skin cache, so the classic look is considered only
    // for a canvas handed in.
    if (Canvas && !skinData_->Skinned(true)) {
      // The classic look: the platform's colours, embossed when disabled.
      DrawCaptionText(c->Handle(), text, r, flags, Enabled(), Font()->Color());
    } else {
      WriteSkinDataText(c, text.c_str(), Enabled(), r, flags, skinData_.get(), hot);
    }
  }
  if (style_ == bsCommandLink && !commandLinkHint_.empty()) {
    // Six pixels below the caption, down to the content margin: a caption from 6 to 26 in a button
    // 60 high with margin 6 gives 32 to 54. The left, top and right edges come from r and so
    // include the pressed shift.
    const RECT hr{r.left, r.bottom + 6, r.right, Height() - contentMargin_};
    if (Canvas && !skinData_->Skinned(true))
      DrawTextStr(c->Handle(), commandLinkHint_, hr, flags);
    else
      WriteSkinDataText(c, commandLinkHint_.c_str(), Enabled(), hr, flags, skinData_.get(), hot);
  }
  if (skinData_->Skinned()) PaintFocusFrame(c, r);
}

void TsButton::PaintContent(int32_t) {
  // The image goes first so that the caption stays readable over it when iaCenter puts both in the
  // same place.
  PaintImage();
  PaintCaption(nullptr);
}

void TsButton::GatherContent(TacKeptCache& Inputs) {
  // A new field that alters the painted content belongs in this list, or a kept cache could be
  // taken for current after it changes.
  for (int64_t v : {int64_t(style_), int64_t(contentMargin_), int64_t(hotImageIndex_), int64_t(pressedImageIndex_),
                    int64_t(selectedImageIndex_), int64_t(disabledImageIndex_), int64_t(imageAlignment_)})
    Inputs.Add(v);
  // The margins are null once the destructor has released them.
  if (imageMargins_)
    for (int64_t v : {int64_t(imageMargins_->Left()), int64_t(imageMargins_->Top()), int64_t(imageMargins_->Right()),
                      int64_t(imageMargins_->Bottom())})
      Inputs.Add(v);
  Inputs.Add(commandLinkHint_);
}

void TsButton::PaintClassicContent(TCanvas* Canvas, bool) {
  PaintCaption(Canvas);
  // Here the image follows the caption, through the glyph painter shared with the bitmap button,
  // not through PaintImage, which draws into the cache.
  if (ImageValid(ImageIndex())) PaintButtonGlyph(this, Canvas);
}

}  // namespace qv::skin
