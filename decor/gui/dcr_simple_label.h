// The windowless 3D text label: draws its caption with the effect of its Font3D object,
// optionally smoothed, and can act as a link (opens a URL or starts a program when clicked).
#pragma once
#include <memory>
#include <string>

#include "gui/dcr_base_controls.h"
#include "gui/dcr_caption.h"
#include "gui/forms/menus.h"

namespace qv::decor {

enum TDCRJumpModes { jmInternet, jmApplication, jmNone, jmCustom };

class TDCRCustomSimpleLabel : public TDCRBaseLabel {
  QV_CLASS(TDCRCustomSimpleLabel)
 public:
  explicit TDCRCustomSimpleLabel(qv::TComponent* AOwner);
  ~TDCRCustomSimpleLabel() override;

  TDCR3DCaption* Font3D() const { return font3D_.get(); }
  void SetFont3D(TDCR3DCaption* v);
  std::string Jump() const { return jump_; }
  void SetJump(const std::string& v) { jump_ = v; }
  TColor ActiveColor() const { return activeColor_; }
  void SetActiveColor(TColor v);
  TColor InActiveColor() const { return inActiveColor_; }
  void SetInActiveColor(TColor v);
  bool UseAsJump() const { return useAsJump_; }
  bool ShowURLInHint() const { return showURLInHint_; }
  void SetShowURLInHint(bool v) { showURLInHint_ = v; }
  bool ShowURLMenu() const { return showURLMenu_; }
  void SetShowURLMenu(bool v) { showURLMenu_ = v; }
  bool JumpUnderline() const { return jumpUnderline_; }
  void SetJumpUnderline(bool v);
  TDCRJumpModes JumpMode() const { return jumpMode_; }
  void SetJumpMode(TDCRJumpModes v);
  int ClickCount() const { return clickCount_; }

  // Jump without its surrounding blanks, or the caption when that leaves nothing.
  std::string LinkTarget();
  // Puts the link target on the clipboard as text.
  void CopyURL();
  qv::TPopupMenu* GetPopupMenu() const override;
  // CM_HINTSHOW: the caption under loShowLabelHint; then, without a hint of its own, the
  // link target of an internet link with ShowURLInHint.
  void HintShow(qv::THintInfo& Info) override;
  // A change of the label's action; it reaches the label only in jmCustom.
  void ActionChange(qv::TObject* Sender, bool CheckDefaults) override;

  void Loaded() override;
  void DefineProperties(qv::TFiler& filer) override;
  void DoAutoSize() override;
  void Click() override;

 protected:
  void Paint() override;
  void MouseDown(qv::TMouseButton Button, qv::TShiftState Shift, int X, int Y) override;
  void MouseUp(qv::TMouseButton Button, qv::TShiftState Shift, int X, int Y) override;
  void ShowAsLink();

 private:
  void MenuOpenURL(qv::TObject*) { Click(); }
  void MenuCopyURL(qv::TObject*) { CopyURL(); }
  std::unique_ptr<TDCR3DCaption> font3D_;
  std::string jump_;
  TColor activeColor_ = 0x800080;
  TColor inActiveColor_ = 0xFF0000;
  bool useAsJump_ = false;
  bool showURLInHint_ = false;
  bool showURLMenu_ = false;
  bool jumpUnderline_ = true;
  TDCRJumpModes jumpMode_ = jmNone;
  int clickCount_ = 0;
  bool painting_ = false;
  mutable qv::TPopupMenu* linkMenu_ = nullptr;
};

class TDCRSimpleLabel : public TDCRCustomSimpleLabel {
  QV_CLASS(TDCRSimpleLabel)
 public:
  using TDCRCustomSimpleLabel::TDCRCustomSimpleLabel;
};

}  // namespace qv::decor
