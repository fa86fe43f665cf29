// The windowless control bases of the decorative components: mouse enter and exit events
// and a family identity (TDCRBaseControl); transparency, an update counter, the bitmap
// effect object, theme messages and the background protocol (TDCRBaseGraphicControl);
// caption, font smoothing, twinkling, accelerator and option flags (TDCRBaseLabel).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/graph_math.h"
#include "gui/controls/controls.h"
#include "gui/controls/hint_window.h"
#include "gui/dcr_component.h"
#include "gui/dcr_application.h"
#include "gui/dcr_timer.h"
#include "gui/dcr_objects.h"

namespace qv::decor {

// Interface identities, as other component sets know them.
constexpr const char* kIID_IDCRFamilyIdent = "{42DEE038-9F98-4CA3-9734-F770483E97FF}";
constexpr const char* kIID_IDCRThemeSetting = "{E795105E-6BB6-4A44-84D3-2E9664BBC1FE}";
constexpr const char* kIID_IDCRBackground = "{0068598D-C5C6-488F-8E00-D813525C9163}";
constexpr const char* kIID_IDCRCaptionText = "{F85159D2-2952-4FAB-B795-D772368DEBC4}";

class IDCRThemeSetting {
 public:
  virtual ~IDCRThemeSetting() = default;
  virtual uint8_t GetThemeSetting() = 0;
  virtual void SetThemeSetting(uint8_t Value) = 0;
  virtual bool UsesThemes() = 0;
};

// A provider of a background bitmap for transparent children (a form's component or a
// parent control).
class IDCRBackground {
 public:
  virtual ~IDCRBackground() = default;
  virtual qv::TBitmap* BackgroundBitmap() = 0;
  virtual bool HasBackground() = 0;
  virtual bool PaintBackground(qv::TCanvas* Canvas, const RECT& Rect, int Spare, POINT Origin) = 0;
  virtual bool IsTransparent() = 0;
  virtual void MapToBackground(POINT P, POINT& Result) = 0;
  virtual int BackgroundReserved1() { return 0; }
  virtual void BackgroundChanged() = 0;
  virtual int BackgroundReserved2() { return 0; }
  virtual int BackgroundReserved3() { return 0; }
};

class IDCRCaptionText {
 public:
  virtual ~IDCRCaptionText() = default;
  virtual void SetCaptionText(const std::string& Value) = 0;
  virtual std::string GetCaptionText() = 0;
};

// Messages of the decorative components (besides the application object's theme change,
// kDCRThemeChangedMessage).
constexpr UINT CM_DCR_TRANSPARENCY = 0xB0CD;    // performed by the Transparent setter

class TDCRBaseControl : public qv::TGraphicControl, public IDCRFamilyIdent {
  QV_CLASS(TDCRBaseControl)
 public:
  explicit TDCRBaseControl(qv::TComponent* AOwner) : TGraphicControl(AOwner) {}

  TDCRAboutVar About() const { return about_; }
  void SetAbout(const TDCRAboutVar& v) { about_ = v; }
  qv::TNotifyEvent OnMouseEnter;
  qv::TNotifyEvent OnMouseExit;

  int FamilyIdent() const override { return 22; }
  void Dispatch(qv::TMessage& Message) override;

 protected:
  void Paint() override;
  virtual bool NothingToPaint() { return true; }
  virtual void DoMouseEnter();
  virtual void DoMouseExit();
  void DrawDesignFrame();
  void FillBackground();

 private:
  TDCRAboutVar about_;
};

class TDCRBaseGraphicControl : public TDCRBaseControl, public IDCRThemeSetting, public IDCRBackground {
  QV_CLASS(TDCRBaseGraphicControl)
 public:
  explicit TDCRBaseGraphicControl(qv::TComponent* AOwner);
  ~TDCRBaseGraphicControl() override;

  bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool v);
  int UpdateCount() const { return updateCount_; }
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();  // the last one re-sizes and repaints
  TDCRBitmapEffectObject* Effect() const { return effect_.get(); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Notification(qv::TComponent* AComponent, qv::TOperation Operation) override;
  void Dispatch(qv::TMessage& Message) override;
  void Loaded() override;
  // The hidden layout property "Internal": a reference to one of the global container's
  // image lists, read into the internal image list.
  void DefineProperties(qv::TFiler& filer) override;

  // The internal image list, followed through a change link: every change of its images
  // reaches ImageListChanged.
  qv::TCustomImageList* InternalImageList() const { return link_->Sender(); }
  void SetInternalImageList(qv::TCustomImageList* Value);
  virtual void ImageListChanged(qv::TObject* Sender) { SubObjectChanged(Sender); }

  // Bounds-change event: bit 0 resized, bit 1 moved.
  qv::TEvent<void(qv::TObject* Sender, uint32_t Changes)> OnBoundsChange;

  // IDCRThemeSetting
  uint8_t GetThemeSetting() override { return themeSetting_; }
  void SetThemeSetting(uint8_t v) override;
  bool UsesThemes() override { return false; }

  // IDCRBackground
  qv::TBitmap* BackgroundBitmap() override;
  bool HasBackground() override;
  bool PaintBackground(qv::TCanvas* Canvas, const RECT& Rect, int Spare, POINT Origin) override;
  bool IsTransparent() override { return transparent_; }
  void MapToBackground(POINT P, POINT& Result) override;
  void BackgroundChanged() override;

  virtual bool HasParentBackground() { return transparent_ && HasBackground(); }
  virtual void ThemeChanged();
  virtual void SubObjectChanged(qv::TObject* Sender);
  void RepaintNow();

 protected:
  virtual void NotifyBoundsChange(uint32_t Changes) { OnBoundsChange(this, Changes); }
  // The background provider: with a form parent the first non-control component of the
  // form that provides one, otherwise the parent when it provides one.
  IDCRBackground* FindBackgroundProvider(bool* FromForm = nullptr);
  int updateCount_ = 0;

 private:
  bool transparent_ = true;
  std::unique_ptr<qv::TChangeLink> link_;
  std::unique_ptr<TDCRBitmapEffectObject> effect_;
  uint8_t themeSetting_ = 0;
};

enum : uint32_t { loPathEllipsis = 1, loEndEllipsis = 2, loEditControl = 4, loShowLabelHint = 8 };
using TDCRLabelOptions = uint32_t;

class TDCRBaseLabel : public TDCRBaseGraphicControl, public IDCRCaptionText {
  QV_CLASS(TDCRBaseLabel)
 public:
  explicit TDCRBaseLabel(qv::TComponent* AOwner);
  ~TDCRBaseLabel() override;

  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v);
  bool Twinkle() const { return twinkle_; }
  void SetTwinkle(bool v);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool v);
  TDCRAlignment Alignment() const { return alignment_; }
  virtual void SetAlignment(TDCRAlignment v);
  TDCRLabelOptions Options() const { return options_; }
  virtual void SetOptions(TDCRLabelOptions v);
  int TwinkleVisible() const { return twinkleVisible_; }
  void SetTwinkleVisible(int v);
  int TwinkleInVisible() const { return twinkleInVisible_; }
  void SetTwinkleInVisible(int v);
  TColor TwinkleColor() const { return twinkleColor_; }
  void SetTwinkleColor(TColor v);
  bool FontSmoothing() const { return fontSmoothing_; }
  void SetFontSmoothing(bool v);
  bool UseGlobalTimer() const { return useGlobalTimer_; }
  void SetUseGlobalTimer(bool v) { useGlobalTimer_ = v; }
  qv::TWinControl* FocusControl() const { return focusControl_; }
  virtual void SetFocusControl(qv::TWinControl* v);
  void SetAutoSize(bool v) override;
  bool VisiblePhase() const { return visiblePhase_; }
  TDCRTimer* TwinkleTimer() const { return timer_; }

  // IDCRCaptionText
  void SetCaptionText(const std::string& v) override { SetText(v); }
  std::string GetCaptionText() override { return GetText(); }

  virtual std::string DisplayText() { return GetText(); }
  // CM_HINTSHOW: without a hint of its own and under loShowLabelHint, the label shows its
  // caption.
  virtual void HintShow(qv::THintInfo& Info);
  uint16_t OptionFlags() const;
  virtual void FontChanged(qv::TObject* Sender);
  virtual void DoAutoSize() {}
  // Makes the font's quality match FontSmoothing; true when the font was re-created.
  bool ApplyFontSmoothing();
  void TwinkleTick(qv::TObject* Sender);

  void Loaded() override;
  void Notification(qv::TComponent* AComponent, qv::TOperation Operation) override;
  void Dispatch(qv::TMessage& Message) override;
  void SubObjectChanged(qv::TObject* Sender) override;

 protected:
  bool NothingToPaint() override { return Transparent() && DisplayText().empty(); }
  // Makes the smoothed font; a seam for tests of a failed creation.
  virtual HFONT CreateFontFrom(const LOGFONTA& Font) { return CreateFontIndirectA(&Font); }

  bool visiblePhase_ = true;

 private:
  void FreeTimer();
  bool showAccelChar_ = true;
  bool twinkle_ = false;
  bool multiLine_ = false;
  TDCRAlignment alignment_ = agTopLeft;
  TDCRLabelOptions options_ = 0;
  TDCRTimer* timer_ = nullptr;
  int twinkleVisible_ = 700;
  int twinkleInVisible_ = 700;
  TColor twinkleColor_ = qv::clNone;
  bool fontSmoothing_ = false;
  bool useGlobalTimer_ = false;
  qv::TWinControl* focusControl_ = nullptr;
  bool applyingSmoothing_ = false;
};

}  // namespace qv::decor
