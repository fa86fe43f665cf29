// Labels that take their text colour from the skin: windowless and transparent, recoloured
// before every paint from the default manager's skin, optionally painted over a skin
// section, with disabled text mixed toward the parent's colour. They own no skin data.
#pragma once
#include <windows.h>

#include <string>

#include "gui/statics/label.h"

namespace qv::skin {

class TsBoundLabel;

// Re-entry guards shared by all labels: a label is recolouring its font inside Paint, and a
// label is handling its own font change.
extern bool LabelPainting;
extern bool LabelFontChanging;

class TsCustomLabel : public TCustomLabel {
  QV_CLASS(TsCustomLabel)
 public:
  explicit TsCustomLabel(TComponent* AOwner);

  std::string SkinSection() const { return skinSection_; }
  void SetSkinSection(const std::string& Value);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // The font after it took the skin's colour (the parent's section when that gives its own
  // font, else the skin's global font colour).
  virtual TFont* SkinFont();
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void DoDrawText(RECT& Rect, UINT Flags) override;
  // The default manager's index of SkinSection, or -1 (no section, no manager, no skin).
  int ActiveSectionIndex() const;

 private:
  std::string skinSection_;
};

class TsLabel : public TsCustomLabel {
  QV_CLASS(TsLabel)
 public:
  explicit TsLabel(TComponent* AOwner);

  bool UseSkinColor() const { return useSkinColor_; }
  void SetUseSkinColor(bool Value) { useSkinColor_ = Value; }

  TFont* SkinFont() override;
  void WndProc(TMessage& Message) override;

 private:
  bool useSkinColor_ = true;
};

// The label that a bound label places beside its control.
class TsEditLabel : public TsLabel {
  QV_CLASS(TsEditLabel)
 public:
  explicit TsEditLabel(TComponent* AOwner, TsBoundLabel* BoundLabel = nullptr);
  ~TsEditLabel() override;
  TsBoundLabel* BoundLabel() const { return boundLabel_; }

 private:
  friend class TsBoundLabel;
  TsBoundLabel* boundLabel_ = nullptr;
};

void RegisterSkinnedLabelClasses();

}  // namespace qv::skin
