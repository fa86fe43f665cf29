/*
 * Runs the fade of one caption button over its own layered window. StartTitleButtonAnimation
 * either creates a TacSBAnimation and hands it to the button, or redirects the one the button
 * already owns. From then on the timer's Tick moves Step up or down and passes the matching alpha
 * to ShowFrame. ShowFrame builds the picture and the window only when they are missing, so a new
 * look appears only after Frame has been reset. A rise ends with the timer still running to watch
 * for the mouse leaving; a fall ends with the timer off and both objects freed.
 */
#include "forms/animations/button_animation.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "core/skin_records.h"
#include "forms/border/border_form.h"
#include "forms/frame/frame_hit_test.h"
#include "forms/frame/title_button_images.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

constexpr UINT kSwpAboveOwner = 0x613;  // no move, no size, no activation, no owner z-order, no changing message

bool IsGlowCode(int32_t Code) { return Code == HTMINBUTTON || Code == HTMAXBUTTON || Code == HTCLOSE; }

// The owner's top-left on screen: the border window's, else the owner window's.
POINT OwnerOrigin(const TacFadeOwner& O) {
  RECT r{};
  if (HWND bw = BorderWindowOf(O.BorderForm))
    GetWindowRect(bw, &r);
  else if (O.Wnd)
    GetWindowRect(O.Wnd, &r);
  return POINT{r.left, r.top};
}

}  // namespace

// A null provider gives an owner with every pointer null. A null Wnd keeps
// StartTitleButtonAnimation from creating an animation.
TacFadeOwner FadeOwnerOf(TsSkinProvider* Provider) {
  TacFadeOwner o;
  if (!Provider) return o;
  o.Provider = Provider;
  o.BorderForm = Provider->BorderForm();
  o.SkinData = Provider->SkinData();
  o.Manager = Provider->SkinManager();
  TCustomForm* f = Provider->OwnerForm();
  o.Wnd = TWinControl::HandleIfAllocated(f);
  return o;
}

QV_SIMPLE_CLASS(TacSBAnimation, TTimer)

TacSBAnimation::TacSBAnimation(TComponent* AOwner) : TTimer(AOwner) {
  SetEnabled(false);
  OnTimer = TNotifyEvent(this, &TacSBAnimation::Tick);
}

// A Tick further up the stack may hold a copy of alive_, so the flag is cleared first to tell it
// that the object is gone.
TacSBAnimation::~TacSBAnimation() {
  *alive_ = false;
  SetEnabled(false);
  GlowForm.reset();
  Frame.reset();
}

// Integer division: 10 steps give 25 and 1 step gives 255. The -1 that marks a finished rise would
// give -255 and is raised to 0, so StepCount must be set anew before a fade can run again.
int32_t TacSBAnimation::StepAlpha() const { return StepCount == 0 ? 0 : std::max(255 / StepCount, 0); }

// Setting the current state again does nothing, so a new animation, which starts in state 0,
// ignores a request for 0. A rise shows its first step at once and leaves Step at 2 for the first
// tick. With 10 steps that is alpha 25 here, then 50, 75 and on to 225 from the ticks, then 255.
void TacSBAnimation::SetState(int32_t NewState, bool NewRising) {
  if (NewState == State) return;
  State = NewState;
  if (State != 0) {
    // The pressed look needs a new picture; with Frame kept, ShowFrame would go on showing the hot
    // one.
    if (State == 2) {
      GlowForm.reset();
      Frame.reset();
    }
    Step = 1;
    Rising = NewRising;
    ShowFrame(std::min(StepAlpha(), 255));
    Step = 2;
  } else {
    Rising = false;
    --Step;
    ShowFrame(std::min(StepAlpha(), 255));
  }
  // A one-step fade is already at full alpha after the ShowFrame above and needs no timer.
  SetEnabled(StepCount > 1);
}

void TacSBAnimation::Tick(TObject*) {
  if (!Enabled()) return;
  if (Rising) {
    if (Step >= StepCount) {
      // CheckMouseLeave sends a message whose handler may destroy this animation. The local copy
      // keeps the flag readable, and no member may be touched once it reads false.
      std::shared_ptr<bool> alive = alive_;
      CheckMouseLeave();
      if (!*alive) return;
      // The full picture is shown once. With StepCount at -1 the Step test above stays true, so
      // later ticks only look for the mouse.
      if (StepCount != -1) {
        StepCount = -1;
        ShowFrame(255);
      }
    } else {
      ShowFrame(std::max(std::min(StepAlpha() * Step, 255), 0));
      ++Step;
    }
  } else if (Step <= 0) {
    // The -1 differs from every event value, so a later SetState is not taken for a repeat.
    State = -1;
    SetEnabled(false);
    Frame.reset();
    GlowForm.reset();
  } else {
    ShowFrame(std::max(0, std::min(StepAlpha() * Step, 255)));
    --Step;
  }
}

// Polls the cursor, because the fade window lets the mouse through and gets no leave message of
// its own. The button's Rect counts from the owner's top-left and excludes its right and bottom
// edges.
void TacSBAnimation::CheckMouseLeave() {
  if (!ButtonState) return;
  POINT p{};
  GetCursorPos(&p);
  const POINT o = OwnerOrigin(Owner);
  p.x -= o.x;
  p.y -= o.y;
  const TacRect& r = ButtonState->Rect;
  if (p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom) return;
  // The timer stops before the message is sent, so a handler that starts the fade-out can switch
  // it on again. Nothing may follow the call, since the handler may free this object.
  SetEnabled(false);
  if (Owner.Wnd && IsWindow(Owner.Wnd)) SendMessageA(Owner.Wnd, WM_MOUSELEAVE, 0, 0);
}

// The glow picture is found by name: the mask's PropertyName with GLOW0 appended, looked up in the
// global section. Either index being invalid gives -1, which callers treat as no glow.
int32_t TacSBAnimation::GlowImageIndex(int32_t ImageIndex) const {
  if (!Owner.Manager) return -1;
  const TacSkinTables& t = Owner.Manager->Tables();
  if (!t.IsValidImgIndex(ImageIndex)) return -1;
  const std::string name = t.Masks()[static_cast<size_t>(ImageIndex)].PropertyName + "GLOW0";
  const int32_t g = Owner.Manager->GetOwnMaskIndex(kGlobalInfoSection, name);
  return t.IsValidImgIndex(g) ? g : -1;
}

// Only the hot state of the minimise, maximise and close buttons glows, and only while the
// manager's effects allow it. A true result also guarantees that ButtonState and Owner.Manager are
// set, which GlowMargin relies on.
bool TacSBAnimation::Glowing() {
  return ButtonState && Owner.Manager && Owner.Manager->Effects()->GetAllowGlowing() && State == 1 &&
         IsGlowCode(ButtonState->HitCode);
}

int32_t TacSBAnimation::GlowMargin() {
  if (!Glowing()) return 0;
  const TsSkinData& d = Owner.Manager->Tables().SkinData;
  switch (ButtonState->HitCode) {
    case HTMINBUTTON: return d.MinIconGlowMargin;
    case HTMAXBUTTON: return d.MaxIconGlowMargin;
    default: return d.CloseIconGlowMargin;
  }
}

// Without a manager there are no tables to consult, so the button's stored index is returned.
// Otherwise the window is asked on each call whether it is zoomed or iconic, so the answer follows
// its present state.
int32_t TacSBAnimation::ButtonImageIndex() const {
  if (!ButtonState) return -1;
  if (!Owner.Manager) return ButtonState->ImageIndex;
  // The image the frame shows for the button (a restoring button's is the restore image).
  const TacSkinTables& t = Owner.Manager->Tables();
  TacCaptionButtonAsk a;
  a.HitCode = ButtonState->HitCode;
  a.Image = ButtonState->ImageIndex;
  a.RestoreImage = Owner.SkinData
                       ? RestoreButtonImage(t, Owner.SkinData->SectionIndex, Owner.SkinData->SkinSectionRef())
                       : RestoreButtonImage(t, -1, {});
  a.Zoomed = Owner.Wnd && IsZoomed(Owner.Wnd);
  a.Iconic = Owner.Wnd && IsIconic(Owner.Wnd);
  return CaptionButtonLook(t, a).Image;
}

// Gives the screen rectangle of the fade window. With a glow, the margin moves only the left and
// top, while the size comes from the glow picture. A button at 100,5 with margin 4 and a 38 by 28
// picture gives 96,1 to 134,29.
void TacSBAnimation::FrameRect(RECT& R) {
  const POINT o = OwnerOrigin(Owner);
  const TacRect b = ButtonState ? ButtonState->Rect : TacRect{};
  R.left = o.x + b.Left;
  R.top = o.y + b.Top;
  const int32_t m = GlowMargin();
  const int32_t glow = m > 0 ? GlowImageIndex(ButtonImageIndex()) : -1;
  if (glow >= 0) {
    const TsMaskData& g = Owner.Manager->Tables().Masks()[static_cast<size_t>(glow)];
    R.left -= m;
    R.top -= m;
    R.right = R.left + (g.Bmp ? g.Bmp->Width : RectWidth(g.R));
    R.bottom = R.top + (g.Bmp ? g.Bmp->Height : RectHeight(g.R));
  } else {
    R.right = R.left + RectWidth(b);
    R.bottom = R.top + RectHeight(b);
  }
}

void TacSBAnimation::MakeGlowForm() {
  if (GlowForm) return;
  GlowForm.reset(MakeHelperForm(nullptr, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT));
}

void TacSBAnimation::BuildFrame() {
  if (State == 0 && Frame) return;
  RECT r{};
  FrameRect(r);
  const int32_t image = ButtonImageIndex();
  const int32_t glow = Glowing() ? GlowImageIndex(image) : -1;
  if (!Frame) Frame.reset(NewBitmap32(std::max<int32_t>(RectWidth(r), 0), std::max<int32_t>(RectHeight(r), 0)).release());
  if (Frame->Empty() || !Owner.Manager) return;
  const TacSkinTables& t = Owner.Manager->Tables();
  const PixelView px = PixelViewOf(Frame.get());
  if (glow >= 0) {
    // The glow image's pixels, from its own picture (premultiplied when loaded) or cut from
    // the master bitmap and premultiplied here; a hole stays clear in the layered window.
    const TsMaskData& g = t.Masks()[static_cast<size_t>(glow)];
    const PixRect gr = g.Bmp ? PixRect{0, 0, g.Bmp->Width, g.Bmp->Height}
                             : PixRect{g.R.Left, g.R.Top, g.R.Right, g.R.Bottom};
    CopyPixels(px, 0, 0, SkinImagePixels(t, g), gr.Left, gr.Top, gr.Width(), gr.Height());
    for (int32_t y = 0; y < std::min(px.Height, gr.Height()); ++y)
      for (int32_t x = 0; x < std::min(px.Width, gr.Width()); ++x) {
        const uint32_t p = px.At(x, y);
        if (IsExactHole(p)) px.Set(x, y, 0);
        else if (!g.Bmp) px.Set(x, y, PremultipliedPixel(p));
      }
  } else {
    FillBitmapRect32(px, PixRect{0, 0, Frame->Width(), Frame->Height()}, 0);
    SetRectAlpha(px, PixRect{0, 0, Frame->Width(), Frame->Height()}, 0, false);
    if (t.IsValidImgIndex(image)) {
      const TsMaskData& m = t.Masks()[static_cast<size_t>(image)];
      // State serves as the image's state index, so the -1 of a finished fade is drawn as normal.
      PaintSkinImageAt(px, PixPoint{0, 0}, State < 0 ? 0 : State, 1, t, m, MakeBgSource(px, 0, 0));
      if (!Owner.BorderForm && m.MaskType == 0)
        for (int32_t y = 0; y < px.Height; ++y)
          for (int32_t x = 0; x < px.Width; ++x)
            if (IsExactHole(px.At(x, y))) px.Set(x, y, 0xFFFF00FFu);
    }
  }
  // A title button's glyph over its image.
  if (Owner.Provider && ButtonState && ButtonState->HitCode >= kTitleButtonCodeBase) {
    TsTitleButtons* buttons = Owner.Provider->TitleButtons();
    const int32_t i = ButtonState->HitCode - kTitleButtonCodeBase;
    if (buttons && i < buttons->Count()) {
      TBitmap* glyph = buttons->Items(i)->Glyph();
      if (glyph && !glyph->Empty()) {
        // A pressed glyph moves one pixel right and down: 16 pixels wide in a 20 pixel frame, it
        // starts at 2 normally and at 3 when pressed.
        const int32_t shift = State == 2 ? 1 : 0;
        if (glyph->PixelFormat() == pf32bit) {
          const int32_t x = (Frame->Width() - glyph->Width()) / 2 + shift, y = (Frame->Height() - glyph->Height()) / 2 + shift;
          DrawAlphaBitmap(RECT{x, y, x + glyph->Width(), y + glyph->Height()}, RECT{0, 0, glyph->Width(), glyph->Height()},
                          Frame.get(), glyph, TacBgSource{}, true);
        } else {
          const TacRect& b = ButtonState->Rect;
          const int32_t x = (RectWidth(b) - glyph->Width()) / 2 + shift, y = (RectHeight(b) - glyph->Height()) / 2 + shift;
          // A glyph without an alpha channel is keyed on the colour of its bottom-left pixel.
          CopyBitmapKeyed(Frame.get(), glyph, x, y,
                          static_cast<TColor>(GetPixel(glyph->Canvas()->Handle(), 0, glyph->Height() - 1)));
        }
      }
    }
  }
}

void TacSBAnimation::ShowFrame(int32_t Alpha) {
  if (!Frame) BuildFrame();
  if (!GlowForm) MakeGlowForm();
  if (!Frame || !GlowForm || !GlowForm->HandleAllocated()) return;
  RECT r{};
  FrameRect(r);
  // Frame may have been built for another state, such as a glow picture kept after the hot state
  // ended. The rectangle then grows evenly around its centre: a 38 pixel frame over a 30 pixel
  // button starts 4 pixels further left.
  if (RectWidth(r) != Frame->Width())
    InflateRect(&r, (Frame->Width() - RectWidth(r)) / 2, (Frame->Height() - RectHeight(r)) / 2);
  HWND glow = GlowForm->Handle();
  MoveWindow(glow, r.left, r.top, Frame->Width(), Frame->Height(), FALSE);
  // Inserting the window behind the one just above the owner puts it directly over the owner. If
  // it is already there, the z-order is left alone.
  HWND after = Owner.Wnd ? GetWindow(Owner.Wnd, GW_HWNDPREV) : nullptr;
  if (after != glow) SetWindowPos(glow, after ? after : HWND_TOP, 0, 0, 0, 0, kSwpAboveOwner);
  AddExStyle(glow, WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT);
  ShowLayeredBitmap(glow, Frame.get(), static_cast<uint8_t>(std::clamp(Alpha, 0, 255)), nullptr);
  ShowWindow(glow, SW_SHOWNOACTIVATE);
}

// An existing animation keeps its Step, so a reversed fade goes on from its present strength:
// leaving at step 4 of 10 shows 100, 75, 50 and 25 before it ends. State changes only when fading
// in, so a fade-out keeps the look it had. The Owner passed here is used only for a new animation.
void StartTitleButtonAnimation(TacCaptionButtonState& Button, int32_t Event, int32_t Value, const TacFadeOwner& Owner,
                               bool Flag) {
  if (auto* a = dynamic_cast<TacSBAnimation*>(Button.Animation.get())) {
    if (Flag) a->State = Event;
    a->StepCount = Value;
    a->Rising = Flag;
    a->SetEnabled(true);
    if (Event == 2) {
      // Step at its limit makes the next tick show the pressed picture at full alpha.
      a->Step = Value;
      a->Frame.reset();
      a->GlowForm.reset();
      a->MakeGlowForm();
      a->BuildFrame();
    }
    return;
  }
  if (!Owner.Wnd) return;
  auto* a = Create<TacSBAnimation>(nullptr);
  Button.Animation.reset(a);
  a->Owner = Owner;
  // The button owns the animation and the animation points back to the button, so the button must
  // not move in memory while the animation lives.
  a->ButtonState = &Button;
  a->StepCount = Value;
  a->SetInterval(kAnimFrameInterval);
  a->SetEnabled(false);
  a->SetState(Event, true);
}

void StartTitleButtonAnimation(TacCaptionButtonState& Button, int32_t Event, int32_t Value, TsSkinProvider* Provider,
                               bool Flag) {
  StartTitleButtonAnimation(Button, Event, Value, FadeOwnerOf(Provider), Flag);
}

}  // namespace qv::skin
