// The skinned speed button: the class library's windowless speed button drawn from the
// section "SPEEDBUTTON" into a cache bitmap of its skin data, with tool-button styles (a
// drop-down part with its own menu, separator, divider), glyph or image beside the caption,
// cross-faded state changes, and the overlapping sibling controls painted over its cache so
// that they stay on top.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "core/skin_records.h"
#include "core/skin_types.h"
#include "forms/controls/glyph_button_look.h"
#include "forms/controls/speed_button_layout.h"
#include "gdi/common_data/common_data.h"
#include "gdi/timers/fade_timer.h"
#include "gui/graphics/image_list.h"
#include "gui/forms/menus.h"
#include "gui/buttons/speed_button.h"
#include "gui/bars/tool_bar.h"  // the button styles

namespace qv::skin {

using TBmpPaintEvent = TEvent<void(TObject* Sender, TBitmap* Bmp)>;

// Width of the drop-down part of a tbsDropDown button.
inline constexpr int32_t kDropDownWidth = 16;

class TsSpeedButton : public TSpeedButton, public IacSkinnedControl, public TacGlyphButtonLook {
  QV_CLASS(TsSpeedButton)
 public:
  explicit TsSpeedButton(TComponent* AOwner);
  ~TsSpeedButton() override;

  TsCommonData* SkinData() override { return skinData_.get(); }
  TsCtrlSkinData* SkinDataObject() const { return skinData_.get(); }

  // ---- published
  TacAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TacAnimatEvents Value) { animatEvents_ = Value; }
  TToolButtonStyle ButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(TToolButtonStyle Value);
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* Value);
  TsDisabledKind DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TsDisabledKind Value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  int32_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int32_t Value);
  bool Reflected() const { return reflected_; }
  void SetReflected(bool Value);
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TBmpPaintEvent OnPaint;

  // ---- state
  TsAnimTimer* AnimTimer = nullptr;
  bool MenuOpen = false;

  // 2 pressed or down, 1 hot, 0 normal.
  virtual int32_t VisualState();
  virtual int32_t GlyphFrameWidth();
  virtual int32_t GlyphFrameHeight();
  virtual RECT GlyphBounds();
  virtual RECT CaptionBounds();
  virtual void MeasureCaption(SIZE& Size);
  // Rebuilds the cache for the current state; False when the parent's picture is missing.
  virtual bool RebuildCache();
  virtual void PaintUnskinned(bool Full);
  // Paints the button on its parent at once (the setters and handlers call it).
  void RedrawNow();
  // The visible siblings whose corner lies inside the button, painted over the cache.
  void PaintSiblingsIntoCache();
  void StopAnimation();

  void WndProc(TMessage& Message) override;
  void Invalidate() override;
  void Loaded() override;
  void AfterConstruction() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetDown(bool Value) override;

  // ---- what the glyph painter reads
  TBitmap* GlyphBitmap() override;
  int32_t GlyphCount() override { return NumGlyphs(); }
  TCustomImageList* GlyphImages() override { return images_; }
  int32_t GlyphImageIndex() override { return imageIndex_; }
  TsCommonData* GlyphSkinData() override { return skinData_.get(); }
  RECT GlyphRect() override { return GlyphBounds(); }
  int32_t GlyphState() override { return VisualState(); }
  bool GlyphDown() override { return Down(); }
  bool GlyphReflected() override { return reflected_; }

 protected:
  void Paint() override;
  // The platform's handling, then the action's images and image index; BgDirty, repaint.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual void PaintText(RECT& R, UINT Flags);
  virtual void PaintCaption();
  virtual void PaintGlyph();
  // A changed look is painted again at once (the blend and the grey look wait while the skin
  // data updates); a hidden caption is kept aside and comes back when it is shown again.
  void GlyphLookChanged(TacGlyphLookValue Value) override;

 private:
  int32_t DropDownWidth() const { return buttonStyle_ == tbsDropDown ? kDropDownWidth : 0; }
  bool ImageValid() const;
  bool CaptionShown() const;
  int32_t MaxCaptionWidth();
  // The sizes the placement of glyph and caption is computed from.
  TacSpeedButtonLayout LayoutSnapshot();
  void PaintDropDownPart(const TacBgSource& Bg);
  // A property that changes the picture: the cache is made again and shown at once.
  void LayoutChanged();
  // The section in State over R (Offset: R's place in the parent): with DrawOverBorder the
  // whole item, else the background alone; PaintPartBorder then lays the border image over
  // R once the content is drawn.
  void PaintPart(const TacBgSource& Bg, int32_t State, const RECT& R, POINT Offset);
  void PaintPartBorder(const TacBgSource& Bg, int32_t State, const RECT& R);
  void DropDown();
  void AnimateState(bool HalfSteps);
  void AnimateOrRedraw(bool HalfSteps, bool Allowed);
  void HandleHover(bool Enter);
  bool ReadyToRedraw() const;
  void ImageListChange(TObject* Sender);
  void GlyphChanged(TObject* Sender);
  // kNotMine, kHandled or kGoOn (to the platform).
  int HandleAlpha(TMessage& Message);
  void CopyToCanvas(TBitmap* Source);

  std::unique_ptr<TsCtrlSkinData> skinData_;
  // Cleared by the destructor: code after a nested loop tests it before touching members.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::unique_ptr<TChangeLink> imageChangeLink_;
  TNotifyEvent prevGlyphChange_;
  TacAnimatEvents animatEvents_ = 1u << aeGlobalDef;
  TToolButtonStyle buttonStyle_ = tbsButton;
  TPopupMenu* dropdownMenu_ = nullptr;
  TsDisabledKind disabledKind_ = SetOf(dkBlended);
  TCustomImageList* images_ = nullptr;
  int32_t imageIndex_ = -1;
  bool reflected_ = false;
  std::string savedCaption_;
  bool lastDown_ = false;
  int32_t lastState_ = -1;
  int32_t lastNumGlyphs_ = 1;
  int32_t lastSpacing_ = 4;
  TButtonLayout lastLayout_ = blGlyphLeft;
};

// The button whose drop-down menu is showing (re-entry guard of the drop-down).
extern bool DropDownShowing;

void RegisterSkinnedSpeedButton();

}  // namespace qv::skin
