// The skinned single-line edit. While skinned, the system edit keeps painting its own client
// area (text, caret, selection) when enabled; the skin supplies the frame, copied in the
// non-client paint from the control's cache bitmap, and the whole look of a disabled edit
// (background, frame, text or password characters, disabled tint).
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/skin_types.h"
#include "forms/controls/bound_label.h"
#include "gdi/common_data/common_data.h"
#include "gui/edits/edit.h"

namespace qv::skin {

class TsEdit : public TEdit, public IacSkinnedControl {
  QV_CLASS(TsEdit)
 public:
  explicit TsEdit(TComponent* AOwner);
  ~TsEdit() override;
  void AfterConstruction() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;

  // ---- published
  TsCtrlSkinData* SkinDataObject() const { return skinData_.get(); }
  TsDisabledKind DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TsDisabledKind Value);
  TsBoundLabel* BoundLabel() const { return boundLabel_.get(); }

  TsCommonData* SkinData() override { return skinData_.get(); }

  // Frame width of the system edit: 0 without a border, else 2 (the 3D client edge).
  int BorderWidth() const;
  // The cache: section item in the active or normal state, the text, the disabled tint.
  virtual void RebuildCache();
  // The text (or password characters) as a disabled or printed edit shows it, into the cache.
  virtual void PaintDisabledText();

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  void PaintFrame();
  // The whole cache into DC (the window DC when DC is nil): the look of a disabled edit.
  void PaintDisabledClient(HDC DC, bool WithBeginPaint);
  void PrintTo(TMessage& Message);
  void AfterDefault(TMessage& Message);

  std::unique_ptr<TsCtrlSkinData> skinData_;
  std::unique_ptr<TsBoundLabel> boundLabel_;
  TsDisabledKind disabledKind_ = SetOf(dkBlended);
};

void RegisterSkinnedEdit();

}  // namespace qv::skin
