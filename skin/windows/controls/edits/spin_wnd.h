// Up-down (spin) controls: both halves drawn as skinned scroll buttons with their arrows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/base/adapter_base.h"

namespace qv::skin {

class TacSpinWnd : public TacMainWnd {
 public:
  TacSpinWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
             bool Repaint);
  void WndProc(TMessage& Message) override;
  // True unless the window has UDS_HORZ.
  virtual bool Vertical() const;
  // The two halves in window coordinates: up (or left) first, down (or right) second.
  // The first is the larger one by an odd pixel; a vertical control's start at LeftOffset.
  void Halves(RECT& First, RECT& Second) const;

  // Left edge of the painted halves of a vertical control (2 inside system dialogs).
  int32_t LeftOffset = 0;
  // The left mouse button went down on the control and is not up yet.
  bool MouseDown = false;
  // Visual states (0 normal, 1 hot, 2 pressed) of the halves at the last paint.
  int32_t UpState = 0;
  int32_t DownState = 0;

 private:
  void Paint(TMessage& Message);
  void PrepareCache();
};

}  // namespace qv::skin
