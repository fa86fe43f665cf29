// Fades between two pictures of a skinned control when its state changes (mouse enters or
// leaves, a button is pressed or released): the old picture is cross-faded into the newly
// built cache bitmap in a few frames 10 ms apart. TsFadeTimer draws the frames straight onto
// a windowed control; TsAnimTimer computes them for a windowless control, which paints them.
//
// A control keeps at most one TsFadeTimer in a field of its own and answers
// AC_STOPANIMATION with CancelFade on that field. A fade ends (and asks its control to free
// it through AC_STOPANIMATION) when it is done, when its control becomes disabled and when
// the session ends; a timer freed in its own tick touches nothing afterwards.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "core/skin_records.h"
#include "gui/graphics/graphics.h"
#include "gui/messages/timer.h"

namespace qv::skin {

class TsCommonData;
class TsCtrlSkinData;
class TsSkinManager;

// Fade and animation timers alive in the process.
extern int FadeTimerCount;
// Set when the session ends; from then on no fade starts or steps.
extern bool FadesStopped;

// The old picture's weight in frame StepIndex of StepCount: 255 - StepIndex * 256 div
// StepCount, limited to 0..255 (0 for a count of 0).
uint8_t FadeWeight(int32_t StepIndex, int32_t StepCount);

// The fade settings of a control's skin section: whether it fades at all (never without a
// section) and in how many frames (the section's count limited to 0..1000, 5 without one).
bool FadingEnabled(const TsCommonData* d);
int32_t FadingIterations(const TsCommonData* d);

// What both fade timers share: the frame counter over the old picture, 10 ms apart, and the
// count of live timers. A step that the control may answer by freeing the timer checks
// alive_ (held in a copy) before touching the timer again.
class TsFadeStepTimer : public TTimer {
  QV_CLASS(TsFadeStepTimer)
 public:
  explicit TsFadeStepTimer(TComponent* AOwner);
  ~TsFadeStepTimer() override;

  int32_t StepCount = 0;
  int32_t StepIndex = 0;
  std::unique_ptr<TBitmap> OldImage;

  // One tick as the window timer gives it (tests step the fade with it).
  void Tick() { Timer(); }

 protected:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TsFadeTimer : public TsFadeStepTimer {
  QV_CLASS(TsFadeTimer)
 public:
  using TsFadeStepTimer::TsFadeStepTimer;

  uint8_t FadeMode = 0;  // 0 stopped, 1 and 2 running
  TsCommonData* SkinData = nullptr;

  void Prepare(TsCommonData* Data);
  void SetMode(uint8_t Value);
  void Step();
  bool Finished();

 protected:
  void Timer() override;
};

class TsAnimTimer : public TsFadeStepTimer {
  QV_CLASS(TsAnimTimer)
 public:
  using TsFadeStepTimer::TsFadeStepTimer;

  bool Busy = false;
  std::unique_ptr<TBitmap> Frame;
  TsCtrlSkinData* SkinData = nullptr;

  void Prepare(TsCtrlSkinData* Data);
  void Step();
  bool Finished();

 protected:
  void Timer() override;
};

// True when Event is in Events; else, with aeGlobalDef in Events, when the matching button
// event is in the manager's AnimEffects.Buttons.Events (nil Manager: the default manager).
bool IsAnimEventEnabled(TacAnimatEvent Event, TacAnimatEvents Events, TsSkinManager* Manager);

// The one entry the controls call after a state change: fades when allowed and possible,
// otherwise cancels a running fade and repaints at once. HalfSteps for press and release.
void RepaintWithFade(TsFadeTimer*& Timer, TsCommonData* SkinData, bool HalfSteps, bool Allowed, uint8_t Mode);
void BeginFade(TsFadeTimer*& Timer, TsCommonData* SkinData, bool HalfSteps, uint8_t Mode);
// Stops and frees Timer (nothing for nil or a timer being destroyed); Timer becomes nil.
void CancelFade(TsFadeTimer*& Timer, TsCommonData* SkinData);

}  // namespace qv::skin
