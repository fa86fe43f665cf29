// The fade of a caption button (minimise, maximise, close, help, a title button): when the
// button becomes hot, pressed or normal, a click-through layered window laid over it shows
// the button's new look (with a glow picture around a hot system button when the skin has
// one) at rising or falling alpha, one step per 12 ms.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "forms/animations/anim_frames.h"
#include "forms/frame/frame_geometry.h"
#include "gui/messages/timer.h"

namespace qv::skin {

class TsSkinProvider;
class TacBorderForm;
class TsCommonData;
class TsSkinManager;

// Whose caption button fades: a form's provider or a dialog's frame adapter.
struct TacFadeOwner {
  TsSkinProvider* Provider = nullptr;  // nil for a dialog
  TacBorderForm* BorderForm = nullptr;
  TsCommonData* SkinData = nullptr;
  TsSkinManager* Manager = nullptr;
  HWND Wnd = nullptr;
};
TacFadeOwner FadeOwnerOf(TsSkinProvider* Provider);

class TacSBAnimation : public TTimer, public IacButtonAnimation {
  QV_CLASS(TacSBAnimation)
 public:
  explicit TacSBAnimation(TComponent* AOwner);
  ~TacSBAnimation() override;

  void SetState(int32_t NewState, bool Rising);
  void Tick(TObject* Sender);
  int32_t StepAlpha() const;
  void FrameRect(RECT& R);
  int32_t GlowMargin();
  void BuildFrame();
  void MakeGlowForm();
  void ShowFrame(int32_t Alpha);
  void CheckMouseLeave();

  TacFadeOwner Owner;
  TacCaptionButtonState* ButtonState = nullptr;
  int32_t Step = 0;
  int32_t State = 0;  // 0 normal, 1 hot, 2 pressed; -1 after a finished fade-out
  bool Rising = false;
  int32_t StepCount = 0;  // -1 once a fade-in reached full strength
  TacOwned<TForm> GlowForm;
  TacOwned<TBitmap> Frame;

 private:
  // The glow image of the button's image (-1: none).
  int32_t GlowImageIndex(int32_t ImageIndex) const;
  int32_t ButtonImageIndex() const;
  bool Glowing();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Starts or advances the fade of Button: Event 0 normal, 1 hot, 2 pressed; Value the steps
// of a full fade (10 for hot and normal, 1 for pressed); Flag: fading in.
void StartTitleButtonAnimation(TacCaptionButtonState& Button, int32_t Event, int32_t Value, const TacFadeOwner& Owner,
                               bool Flag);
void StartTitleButtonAnimation(TacCaptionButtonState& Button, int32_t Event, int32_t Value, TsSkinProvider* Provider,
                               bool Flag);

}  // namespace qv::skin
