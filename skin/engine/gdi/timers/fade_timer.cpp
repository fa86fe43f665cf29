/*
 * Cross-fades a control from its old picture to its newly built cache, one blended frame per timer
 * tick. RepaintWithFade needs a valid cache to fade: BeginFade copies it as the old picture, has
 * the control prepare the new one and starts the timer; otherwise the control is repainted at
 * once. TsFadeTimer draws on the window itself, while TsAnimTimer keeps its frame and asks the
 * control to repaint. A finished fade sends AC_STOPANIMATION, whose handler may free the timer, so
 * the steps check a shared alive token after calling the control.
 */
#include "gdi/timers/fade_timer.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/bitmap32.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/pictures/selected_bitmap.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"

namespace qv::skin {

// Living timers of both kinds, counted by the constructor and destructor of TsFadeStepTimer.
int FadeTimerCount = 0;
// While set, a TsFadeTimer ends at its next tick and RepaintWithFade repaints without fading.
bool FadesStopped = false;

namespace {

constexpr int32_t kDefaultFadingIterations = 5;
constexpr int32_t kMaxFadingIterations = 1000;

}  // namespace

int32_t FadingIterations(const TsCommonData* d) {
  const TsGeneralData* s = d ? d->Section() : nullptr;
  // TsAnimTimer takes its count without asking FadingEnabled, so data without a section still
  // needs a usable number.
  if (!s) return kDefaultFadingIterations;
  return std::clamp<int32_t>(s->FadingIterations, 0, kMaxFadingIterations);
}

bool FadingEnabled(const TsCommonData* d) {
  const TsGeneralData* s = d ? d->Section() : nullptr;
  return s && s->FadingEnabled;
}

namespace {

bool OwnerAlive(const TsCommonData* d) {
  return d && d->OwnerControl && !d->OwnerControl->Destroying();
}

bool ApplicationEnding() { return !Application || Application->Terminated(); }

// A 32-bit copy of Old blended with the cache: each byte (old * A + cache * (255 - A) + 127) shr 8.
std::unique_ptr<TBitmap> MakeFrame(TBitmap* old, TBitmap* cache, uint8_t a) {
  // No old picture means no frame; the callers still advance their step, so the fade runs out
  // undrawn.
  if (!old || old->Empty()) return nullptr;
  auto frame = NewBitmap32(old->Width(), old->Height());
  PixelView fv = PixelViewOf(frame.get()), ov = PixelViewOf(old);
  if (ov.Valid())
    for (int32_t y = 0; y < fv.Height && y < ov.Height; ++y)
      std::copy(ov.Row(y), ov.Row(y) + std::min(fv.Width, ov.Width), fv.Row(y));
  // Without a cache the frame stays a plain copy of the old picture.
  if (cache) BlendBitmapsEqualSize(fv, PixelViewOf(cache), a);
  return frame;
}

std::unique_ptr<TBitmap> CopyOf(TBitmap* b) {
  // An empty bitmap, not null, which MakeFrame treats like a missing picture.
  if (!b || b->Empty()) return std::make_unique<TBitmap>();
  auto c = NewBitmap32(b->Width(), b->Height());
  PixelView cv = PixelViewOf(c.get()), bv = PixelViewOf(b);
  if (bv.Valid())
    for (int32_t y = 0; y < cv.Height; ++y) std::copy(bv.Row(y), bv.Row(y) + cv.Width, cv.Row(y));
  return c;
}

}  // namespace

// The old picture's share in a frame, falling to 0 at the last step. With 5 steps, step 1 gives
// 255 - 256 / 5 = 204, step 4 gives 51, and step 5 gives -1, clamped to 0.
uint8_t FadeWeight(int32_t StepIndex, int32_t StepCount) {
  if (StepCount == 0) return 0;
  const int64_t a = 255 - int64_t(StepIndex) * 256 / StepCount;
  return uint8_t(std::clamp<int64_t>(a, 0, 255));
}

// ---------------------------------------------------------------- TsFadeStepTimer

QV_BEGIN_CLASS(TsFadeStepTimer, TTimer)
QV_END_CLASS

TsFadeStepTimer::TsFadeStepTimer(TComponent* AOwner) : TTimer(AOwner) {
  ++FadeTimerCount;
}

// A step holds its own reference to the token, so it can still read it after the timer is gone.
TsFadeStepTimer::~TsFadeStepTimer() {
  *alive_ = false;
  --FadeTimerCount;
}

// ---------------------------------------------------------------- TsFadeTimer

QV_BEGIN_CLASS(TsFadeTimer, TsFadeStepTimer)
QV_END_CLASS

void TsFadeTimer::Prepare(TsCommonData* Data) {
  SkinData = Data;
  if (!Data) return;
  if (Data->BgDirty && (!Data->CacheBmp || Data->CacheBmp->Empty()) && Data->OwnerControl) {
    if (auto* w = dynamic_cast<TWinControl*>(Data->OwnerControl); w && w->HandleAllocated())
      SendAlphaCmd(w->Handle(), AC_PREPARECACHE, 0);
  }
  // Copied now because BeginFade has the control prepare its cache again right after this call.
  OldImage = CopyOf(Data->CacheBmp.get());
  SetInterval(10);
  const int32_t iterations = FadingIterations(Data);
  StepCount = iterations;
  // FadeMode is still the mode from before, as BeginFade calls SetMode last. With 5 iterations and
  // StepIndex 2, mode 1 leaves 2 steps and mode 2 leaves 3.
  if (FadeMode == 1)
    StepCount = StepIndex;
  else if (FadeMode == 2)
    StepCount = iterations - StepIndex;
}

void TsFadeTimer::SetMode(uint8_t Value) {
  FadeMode = Value;
  // A negative index would count as finished at the first tick.
  if (StepIndex < 0) StepIndex = 1;
  SetEnabled(Value != 0);
}

// True means the control was told to stop and this timer may be freed, so the caller must return
// at once. A lost owner or an ending application gives false, but with mode 0, so Timer takes no
// step.
bool TsFadeTimer::Finished() {
  if (SkinData && OwnerAlive(SkinData) && !ApplicationEnding()) {
    if (StepIndex >= 0 && StepIndex <= StepCount) return false;
    // The control answers by freeing this timer: nothing here is touched afterwards.
    SkinData->OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_STOPANIMATION), 0);
    return true;
  }
  FadeMode = 0;
  SetEnabled(false);  // idles until its owner frees it
  return false;
}

void TsFadeTimer::Timer() {
  if (!SkinData || Destroying()) return;
  if (FadesStopped) {
    // The session ends: the control frees the fade so that the end-session wait finishes.
    SetEnabled(false);
    if (OwnerAlive(SkinData)) SkinData->OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_STOPANIMATION), 0);
    return;
  }
  if (Finished()) return;
  if (FadeMode == 1 || FadeMode == 2) Step();
}

void TsFadeTimer::Step() {
  if (!OwnerAlive(SkinData) || StepCount == 0 || FadesStopped) return;
  TControl* owner = SkinData->OwnerControl;
  if (!owner->Enabled()) {
    SetEnabled(false);
    // With a count of 0 a further Step does nothing, should the timer outlive the message.
    StepCount = 0;
    SkinData->Invalidate();
    // A disabled control stops fading for good: it frees the fade (this timer).
    owner->Perform(SM_ALPHACMD, AlphaWParam(AC_STOPANIMATION), 0);
    return;
  }
  const std::shared_ptr<bool> alive = alive_;
  // The step advances however it ends, a handler that throws included: a failing frame is
  // skipped, not shown again every 10 ms.
  struct Advance {
    const std::shared_ptr<bool>& Alive;
    int32_t& Index;
    ~Advance() {
      if (*Alive) ++Index;
    }
  } advance{alive, StepIndex};
  std::unique_ptr<TBitmap> frame = MakeFrame(OldImage.get(), SkinData->CacheBmp.get(), FadeWeight(StepIndex, StepCount));
  auto* w = dynamic_cast<TWinControl*>(owner);
  // A control without a window gets no frame here, yet the step still counts.
  if (!frame || !w || !w->HandleAllocated()) return;
  HWND wnd = w->Handle();
  HDC dc = GetDC(wnd);
  if (!dc) return;
  // The window's device context goes back on every way out.
  struct Release {
    HWND Wnd;
    HDC DC;
    int Saved;
    ~Release() {
      RestoreDC(DC, Saved);
      ReleaseDC(Wnd, DC);
    }
  } release{wnd, dc, SaveDC(dc)};
  // The control may paint over the window or draw the frame itself; any answer but 0 skips the
  // copy below. The frame dies with this step, so the pointer holds only during the call.
  const LRESULT answer = owner->Perform(SM_ALPHACMD, AlphaWParam(AC_FADEFRAME), reinterpret_cast<LPARAM>(frame.get()));
  if (*alive && answer == 0 && !owner->Destroying()) {
    const TacSelectedBitmap mem(frame->Handle(), dc);
    BitBlt(dc, 0, 0, frame->Width(), frame->Height(), mem.Handle(), 0, 0, SRCCOPY);
  }
}

// ---------------------------------------------------------------- TsAnimTimer

QV_BEGIN_CLASS(TsAnimTimer, TsFadeStepTimer)
QV_END_CLASS

void TsAnimTimer::Prepare(TsCtrlSkinData* Data) {
  SkinData = Data;
  SetInterval(10);
  StepCount = FadingIterations(Data);
}

bool TsAnimTimer::Finished() {
  // These cases end the tick without a message, as there is no control left to answer it.
  if (Destroying() || !OwnerAlive(SkinData) || ApplicationEnding()) return true;
  if (StepIndex >= 0 && StepIndex <= StepCount) return false;
  SkinData->OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_STOPANIMATION), 0);
  return true;
}

void TsAnimTimer::Timer() {
  if (Destroying() || Finished()) return;
  Step();
}

void TsAnimTimer::Step() {
  const std::shared_ptr<bool> alive = alive_;
  // Busy stops a tick that arrives while the control is still repainting from replacing Frame
  // under it; such a tick only advances the index. A count of 0 also draws nothing and finishes on
  // a later tick.
  if (!Busy && OwnerAlive(SkinData) && StepCount != 0 && StepIndex >= 0) {
    Busy = true;
    TControl* owner = SkinData->OwnerControl;
    try {
      Frame = MakeFrame(OldImage.get(), SkinData->CacheBmp.get(), FadeWeight(StepIndex, StepCount));
      owner->Perform(SM_ALPHACMD, AlphaWParam(AC_SETUPDATING, 0), 0);
      if (*alive) owner->Perform(SM_ALPHACMD, AlphaWParam(AC_REPAINTNOW), 0);
    } catch (...) {
      // The failed frame is passed over and Busy cleared, or no later tick would draw again.
      if (*alive) {
        ++StepIndex;
        Busy = false;
      }
      throw;
    }
    if (!*alive) return;
    ++StepIndex;
    Busy = false;
    return;
  }
  ++StepIndex;
}

// ---------------------------------------------------------------- entries

bool IsAnimEventEnabled(TacAnimatEvent Event, TacAnimatEvents Events, TsSkinManager* Manager) {
  // An event set directly wins; aeGlobalDef defers to the manager's button settings, with
  // DefaultManager standing in for a missing manager.
  if (Events & (1u << Event)) return true;
  if (!(Events & (1u << aeGlobalDef))) return false;
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  if (!m || !m->AnimEffects() || !m->AnimEffects()->Buttons()) return false;
  TacBtnEvent e = beMouseUp;
  switch (Event) {
    case aeMouseEnter: e = beMouseEnter; break;
    case aeMouseLeave: e = beMouseLeave; break;
    case aeMouseDown: e = beMouseDown; break;
    // Any event other than enter, leave and down follows the mouse-up setting.
    default: e = beMouseUp; break;
  }
  return m->AnimEffects()->Buttons()->HasEvent(e);
}

void CancelFade(TsFadeTimer*& Timer, TsCommonData* /*SkinData*/) {
  // A timer already being destroyed must not be freed a second time.
  if (!Timer || Timer->Destroying()) return;
  Timer->SetEnabled(false);
  Timer->SetMode(0);
  FreeAndNil(Timer);
}

void BeginFade(TsFadeTimer*& Timer, TsCommonData* SkinData, bool HalfSteps, uint8_t Mode) {
  if (!SkinData || !FadingEnabled(SkinData) || !SkinData->OwnerControl) return;
  if (!Timer) {
    Timer = Create<TsFadeTimer>(SkinData->OwnerControl);
    Timer->SetEnabled(false);
    Timer->StepIndex = 1;
  } else {
    Timer->StepIndex = FadingIterations(SkinData);
  }
  Timer->Prepare(SkinData);
  // 5 steps become 2, with old-picture weights of 127 and 0.
  if (HalfSteps) Timer->StepCount = Timer->StepCount / 2;
  // Restarts at 1 when the index lies outside the count, as it does for a reused timer.
  if (Timer->StepIndex >= Timer->StepCount || Timer->StepIndex <= 0) Timer->StepIndex = 1;
  SkinData->OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_PREPARECACHE), 0);
  // Timer refers to the caller's variable, so a fade cancelled during the message shows up as
  // null.
  if (Timer) Timer->SetMode(Mode);
}

void RepaintWithFade(TsFadeTimer*& Timer, TsCommonData* SkinData, bool HalfSteps, bool Allowed, uint8_t Mode) {
  if (!SkinData || !SkinData->Skinned()) return;
  // The old picture comes from the cache, so only a filled and current one can start a fade.
  if (Allowed && !SkinLoading && FadingEnabled(SkinData) && !FadesStopped && SkinData->CacheBmp &&
      !SkinData->CacheBmp->Empty() && !SkinData->BgDirty) {
    // Marked before BeginFade, so that the cache already counts as outdated when the control is
    // asked to prepare it.
    SkinData->BgDirty = true;
    BeginFade(Timer, SkinData, HalfSteps, Mode);
  } else {
    SkinData->BgDirty = true;
    CancelFade(Timer, SkinData);
    if (SkinData->OwnerControl && !SkinData->OwnerControl->Destroying()) SkinData->OwnerControl->Repaint();
  }
  SkinData->UpdateGlow(HalfSteps, nullptr);
}

}  // namespace qv::skin
