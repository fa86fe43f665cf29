// The form animations' state on a skinned form: what forms/animations (the show and hide
// effects, the minimise and restore animation, the blend on moving, the skin change's fade)
// reads and drives while an effect runs; the provider's painting and messages follow it.
// Every change is a call that names what happens; the state itself is the provider's
// (skin_provider.h).
#pragma once
#include <cstdint>
#include <memory>

namespace qv {
class TBitmap;
class TForm;
}  // namespace qv

namespace qv::skin {

class TacThreadedTimer;

class IacProviderAnimationState {
 public:
  virtual ~IacProviderAnimationState() = default;
  // kBlendOnMoving, kMinimizing, kRestoring, kHiddenByEffect, ... as they stand.
  virtual uint32_t StateFlags() const = 0;
  // The running minimise or blend-on-moving timer (owned by the provider): read, taken out
  // (none left) and handed over.
  virtual TacThreadedTimer* AnimTimer() const = 0;
  virtual TacThreadedTimer* TakeAnimTimer() = 0;
  virtual void SetAnimTimer(TacThreadedTimer* Timer) = 0;
  // The snapshot left on screen by a hide effect, taken over by the hide animation (nil: none).
  virtual TForm* TakeSnapshotForm() = 0;
  // The frame under the old skin taken before a skin change, taken over by its fade (nil: none).
  virtual std::unique_ptr<TBitmap> TakeSkinChangeBitmap() = 0;
  // The caption drag with fading runs (the frame's render waits for it) and ends.
  virtual void BeginBlendOnMoving() = 0;
  virtual void EndBlendOnMoving() = 0;
  // The minimise animation runs one way (kMinimizing or kRestoring; the other way's flag
  // goes): the frame waits for it until a restore ends. That way ended: its flag goes.
  virtual void StartMinimizeState(uint32_t Direction) = 0;
  virtual void EndMinimizeState(uint32_t Direction) = 0;
  // The form comes back without animation from the hide effect's hiding.
  virtual void EndHiddenByEffect() = 0;
  // The hide animation starts for the form; false when it runs already.
  virtual bool EnterHideEffect() = 0;
  // The show effect is over: the form draws again.
  virtual void EndShowPending() = 0;
  // The frame is drawn active (a restore animation brings the form back active).
  virtual void ShowActive() = 0;
  // Whether the skin caption is zoomed follows the frame as it is now (a border window is
  // placed after it).
  virtual void FollowCaptionZoom() = 0;
};

}  // namespace qv::skin
