// The caption label that sticks to a skinned edit or combo box: while active it owns a
// TsEditLabel left of or above the control, with the control as its focus control, and
// places it whenever a layout property changes or the control asks (after a move).
#pragma once
#include <memory>
#include <string>

#include "core/skin_records.h"
#include "core/skin_types.h"
#include "forms/controls/skinned_label.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsCommonData;

class TsBoundLabel : public TPersistent {
  QV_CLASS(TsBoundLabel)
 public:
  // CommonData is the owning control's skin data; its OwnerControl is the label's control.
  explicit TsBoundLabel(TsCommonData* CommonData);
  ~TsBoundLabel() override;

  // ---- published
  bool Active() const { return active_; }
  void SetActive(bool Value);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  int Indent() const { return indent_; }
  void SetIndent(int Value);
  TsCaptionLayout Layout() const { return layout_; }
  void SetLayout(TsCaptionLayout Value);
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int Value);
  // The label's font while a label exists, else the one that stands for it.
  TFont* Font() const;
  void SetFont(TFont* Value);
  bool UseSkinColor() const;
  void SetUseSkinColor(bool Value);

  // ---- placing
  void AlignLabel();
  void UpdateAlignment();

  TsEditLabel* TheLabel() const { return theLabel_; }
  TsCommonData* CommonData() const { return commonData_; }
  // The label tells its bound label that it is going away.
  void ForgetLabel(TsEditLabel* Label);

 private:
  TControl* FocusControl() const;

  int maxWidth_ = 0;
  std::string caption_;
  TsCaptionLayout layout_ = sclLeft;
  std::unique_ptr<TFont> font_;
  int indent_ = 0;
  bool active_ = false;
  TsEditLabel* theLabel_ = nullptr;
  TsCommonData* commonData_ = nullptr;
};

// What a skinned edit or combo box passes on to its bound label after a message: the label
// follows the control's place, visibility and enabled state (a control disabled without
// the blended look keeps its label enabled).
void BoundLabelFollows(TsBoundLabel* BoundLabel, TControl* Control, TsDisabledKind DisabledKind,
                       const TMessage& Message);

}  // namespace qv::skin
