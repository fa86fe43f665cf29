// The handler of a windowless speed button (of the class library or of another component
// set named in the manager's speed-button list): it has no window to subclass, so the
// handler replaces the control's WindowProc, paints the button from the skin into the skin
// data's cache and copies that to the parent's device context.
#pragma once
#include <windows.h>

#include <string>

#include "gdi/messages/adapter_seams.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/window_proc_hook.h"
#include "gui/controls/controls.h"

namespace qv::skin {

class TacSpeedButtonHandler : public TObject, public IacSpeedButtonHandler {
 public:
  // Takes the control's WindowProc over at once. Repaint is not used.
  TacSpeedButtonHandler(TControl* Control, TsCommonData* SkinData, TsSkinManager* SkinManager,
                        const std::string& SkinSection, bool Repaint);
  // Gives the WindowProc back when the control still lives and its WindowProc is still the
  // handler's; hooked over, the handler's hook stays and forwards until the control goes. A
  // control that went away first is never touched.
  ~TacSpeedButtonHandler() override;

  virtual void WndProc(TMessage& Message);
  // The control went away, or the WindowProc was given back at the skin's removal.
  bool Destroyed() const override { return HandledControl == nullptr || Released; }

  // 2 pressed or down, 1 hot, 0 normal.
  int32_t ButtonState() const;
  // Rebuilds the cache; False (BgDirty stays set) when the parent's background is missing.
  bool PrepareCache();

  TControl* HandledControl = nullptr;
  TsSkinManager* HandlerManager = nullptr;
  TsCommonData* HandlerData = nullptr;
  bool Released = false;

 private:
  class TControlWatch;
  void PassOn(TMessage& Message);
  void Paint(HDC DC);
  void ControlGone();
  void GiveBack();

  TControlWatch* watch_ = nullptr;
  TacWindowProcHookPtr hook_;  // WndProc in front of the control's own
};

// Where glyph and caption stand in a speed button of W x H painted by the handler: where the
// plain speed button puts them (LayOutGlyphAndCaption), moved by D pixels down and right (1
// when the button is drawn pressed). Text and glyph sizes 0 x 0 when there is none.
// Layout: 0 glyph left, 1 right, 2 top, 3 bottom.
void HandlerButtonLayout(int32_t W, int32_t H, int32_t D, SIZE Text, SIZE Glyph, int32_t Layout, int32_t Margin,
                         int32_t Spacing, RECT& GlyphRect, RECT& CaptionRect);

// The entries of the control adapter's seam (SpeedButtonSupport): a flat speed button of the
// class library, and a new handler of Control (nil without one).
bool IsFlatSpeedButton(TControl* Control);
IacSpeedButtonHandler* NewSpeedButtonHandler(TControl* Control, bool Repaint, const std::string& SkinSection,
                                             TsSkinManager* Manager, TsCommonData* SkinData);

}  // namespace qv::skin
