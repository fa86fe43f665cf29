// The form effects' hooks: the show, hide, minimise, caption-button and moving animations
// that the providers start through one table, which the form animations fill at their start-up
// (animation_hook_tables.cpp), and how long a log-off waits for the running fades.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/skin_records.h"

namespace qv::skin {

class TsSkinProvider;
struct TacCaptionButtonState;

// Longest wait of a log-off for the running fades (ms; provider_session_end.cpp).
inline constexpr DWORD kEndSessionFadeWait = 3000;
// The form animations the providers start (forms/animations fills them,
// animation_hook_tables.cpp; tests replace the show and hide animations to watch the calls).
struct TacFormEffectCalls {
  void (*ShowForm)(TsSkinProvider* Provider, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode) = nullptr;
  void (*HideForm)(TsSkinProvider* Provider) = nullptr;
  // The hide effect's shared timer is let go: a fade still running goes on by itself.
  void (*ForgetHideTimer)() = nullptr;
  // The form was minimised by the minimise animation (its picture waits on the taskbar).
  bool (*MinimizedByAnimation)(TsSkinProvider* Provider) = nullptr;
  // The minimise animation played backwards (False: none started).
  bool (*StartRestoreAnimation)(TsSkinProvider* Provider) = nullptr;
  // The work area changed: a minimise picture aims at the taskbar's new place.
  void (*WorkAreaChanged)(TsSkinProvider* Provider) = nullptr;
  // The provider's animation timer and a snapshot form it still holds are freed.
  void (*FreeAnimationObjects)(TsSkinProvider* Provider) = nullptr;
  // The caption drag with fading: the system's move loop runs inside, the blend ends with it
  // (BlendFormOnMoving).
  void (*BlendOnMoving)(TsSkinProvider* Provider) = nullptr;
  // The fade of a caption button (StartTitleButtonAnimation).
  void (*FadeTitleButton)(TacCaptionButtonState& Button, int32_t Event, int32_t Value, TsSkinProvider* Provider,
                          bool Flag) = nullptr;
};
TacFormEffectCalls& FormEffectCalls();

}  // namespace qv::skin
