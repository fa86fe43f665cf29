// What the two skinned push buttons (TsButton, TsBitBtn) share: a 32-bit cache bitmap in
// the control's skin data, built from the section "BUTTON" and copied to the window in one
// block transfer, built anew by a paint only when what it is built from changed (kept_cache.h); the visual state 0 normal, 1 hot, 2 pressed; hover and
// press cross-fades; the window region cut from the transparent corners of the border
// image (rounded buttons); the classic look while no skin is active.
//
// TacSkinnedPushButton is put between the platform's button class and the skinned class;
// it exists for TButton and TBitBtn only (instantiated in skinned_push_button.cpp, its window
// procedure in skinned_push_button_messages.cpp).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "core/bg_source.h"
#include "core/skin_records.h"
#include "core/skin_types.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/timers/fade_timer.h"
#include "gdi/common_data/kept_cache.h"
#include "gui/buttons/bitbtn.h"
#include "gui/buttons/button.h"
#include "gui/graphics/image_list.h"

namespace qv::skin {

// While set, every skinned push button that asks for its visual state counts as pushed.
extern bool PressedLookForced;
// HintsSuspended and SavedShowHint (the application's ShowHint while a press is being
// started) are the engine's (gdi/manager/engine_flags.h).

// The timer id a button uses to repaint once a running animation or skin change is over.
inline constexpr UINT_PTR kDeferredPaintTimer = 0xAC20;

template <class Base>
class TacSkinnedPushButton : public Base, public IacSkinnedControl {
 public:
  TacSkinnedPushButton(TComponent* AOwner, int32_t KindCode);
  ~TacSkinnedPushButton() override;

  TsCommonData* SkinData() override { return skinData_.get(); }
  TsCtrlSkinData* SkinDataObject() const { return skinData_.get(); }

  // ---- properties both buttons publish
  TacAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TacAnimatEvents Value) { animatEvents_ = Value; }
  TsDisabledKind DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TsDisabledKind Value);
  bool Down() const { return down_; }
  virtual void SetDown(bool Value);
  int32_t FocusMargin() const { return focusMargin_; }
  void SetFocusMargin(int32_t Value) { focusMargin_ = Value; }  // takes effect at the next paint
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool Value);
  bool Reflected() const { return reflected_; }
  void SetReflected(bool Value);
  bool WordWrap() const { return wordWrap_; }
  virtual void SetWordWrap(bool Value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  int32_t ImageIndex() const { return imageIndex_; }
  virtual void SetImageIndex(int32_t Value);
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // ---- state
  TsFadeTimer* FadeTimer = nullptr;
  bool MousePressed = false;
  bool IsDefault = false;
  RECT LastBounds{};

  // 0 normal, 1 hot, 2 pressed; evaluated anew at every use, except while the button paints:
  // then it is the state the paint began with (the system is asked once per paint).
  virtual int32_t VisualState();
  // The state the skin paints: the visual state limited to the section's STATES.
  int32_t SkinState();
  // Records whether the button is the focused or default button of its form (the window
  // style stays owner-drawn).
  void SetButtonStyle(bool ADefault) override;
  // Rebuilds the cache bitmap for the current state (the window is not touched).
  void PrepareCache();
  // How often the cache was built (tests: a paint with nothing changed builds none).
  int32_t CacheBuilds() const { return cacheBuilds_; }
  // Paints the button into DC (nil: its own window). WmPaint: answering WM_PAINT.
  void PaintButton(HDC DC, bool WmPaint);
  // The region handed to the window at the last paint is still pending (tests).
  bool RegionPending() const { return pendingRegion_ != nullptr; }
  // The region built by the last rebuild differs from the window's (or is not known to match).
  bool RegionChanges() const;

  void WndProc(TMessage& Message) override;
  void Loaded() override;
  void AfterConstruction() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // The glyph or image and the caption, painted into the cache in State.
  virtual void PaintContent(int32_t State) = 0;
  // Caption (and glyph) of the classic look on Canvas.
  virtual void PaintClassicContent(TCanvas* Canvas, bool Selected) = 0;
  // The border image is painted after the content (TsBitBtn with DrawOverBorder False).
  virtual bool BorderAfterContent() { return false; }
  // Called with the finished cache.
  virtual void CachePainted() {}
  // What the kind's own content is built from, beyond what all push buttons share.
  virtual void GatherContent(TacKeptCache& Inputs) { (void)Inputs; }
  // False while the finished cache is more than its inputs make it (a paint handler
  // draws on it): every paint then builds it.
  virtual bool CacheKeepable() { return true; }
  // The next paint builds the cache anew.
  void DropKeptCache() { kept_.Drop(); }
  // A focus frame around R is drawn when the button is focused and enabled, has a caption,
  // shows focus and its section says SHOWFOCUS.
  void PaintFocusFrame(TCanvas* Canvas, RECT R);
  bool ImageValid(int32_t Index) const;
  std::unique_ptr<TsCtrlSkinData> skinData_;

 private:
  void ContentChanged();
  void HandleHover(bool Enter);
  // The window procedure's steps (skinned_push_button_messages.cpp): each table of message
  // and handler answers whether it took the message.
  bool SkinCommand(TMessage& Message);
  bool AnyStateMessage(TMessage& Message);
  void UnskinnedMessage(TMessage& Message);
  bool SkinnedCommand(TMessage& Message);
  bool SkinnedMessage(TMessage& Message);
  // What no table took: the common handler, else the platform and what follows it.
  void Continue(TMessage& Message);
  void AfterPlatform(TMessage& Message);
  // The handlers; those answering bool took the message when true.
  void TakeSkinCommand(TMessage& Message);
  void SkinRemovedCommand(TMessage& Message);
  void RefreshCommand(TMessage& Message);
  void WindowComesOrGoes();
  void ButtonStyleSet(TMessage& Message);
  bool KeyPressed(TMessage& Message);
  bool KeyReleased(TMessage& Message);
  bool TimerFired(TMessage& Message);
  void DrawUnskinned(TMessage& Message);
  void Moved();
  bool FocusEnters(TMessage& Message);
  bool FocusLeaves(TMessage& Message);
  bool TextSet(TMessage& Message);
  bool PaintMessage(TMessage& Message);
  void DialogChar(const TMessage& Message);
  bool FocusChanged(TMessage& Message);
  bool TextChanged();
  void RepaintAnew();
  void DropPendingRegion();
  void ForgetWindowRegion();
  void PaintBorder(int32_t State, const TacBgSource& Bg, TAOR* CutOuts);
  void DrawClassic(const DRAWITEMSTRUCT& Item);
  void ApplyRegion(HDC DC, bool Redraw);
  void ImageListChange(TObject* Sender);
  void DeferPaint();
  void CancelFadeNow() { CancelFade(FadeTimer, skinData_.get()); }
  // Lists what the cache is built from now (the state held for the paint included).
  void GatherCacheInputs();

  TacAnimatEvents animatEvents_ = 1u << aeGlobalDef;
  TsDisabledKind disabledKind_ = SetOf(dkBlended);
  bool down_ = false;
  int32_t focusMargin_ = 1;
  bool showFocus_ = true;
  bool reflected_ = false;
  bool wordWrap_ = true;
  TCustomImageList* images_ = nullptr;
  int32_t imageIndex_ = -1;
  std::unique_ptr<TChangeLink> imageChangeLink_;
  HRGN pendingRegion_ = nullptr;  // built by the last rebuild, not yet handed to the window
  HRGN windowRegion_ = nullptr;   // a copy of the window's region as last set or found, or null: ask
  int32_t paintState_ = -1;       // the visual state held while the button paints, or -1
  bool firstRegion_ = true;       // the first region is applied with a redraw
  static inline bool focusReentry_ = false;  // one per class: set while the platform takes focus
  bool deferredPaint_ = false;
  bool tracking_ = false;
  TacKeptCache kept_;        // the cache as the last paint built it, and what from
  int32_t cacheBuilds_ = 0;
};

}  // namespace qv::skin
