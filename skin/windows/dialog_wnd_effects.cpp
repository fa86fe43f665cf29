/*
 * Leaves the dialog adapter's border, blending and animation steps empty.
 */
#include "forms/border_form.h"
#include "windows/dialog_wnd.h"

namespace qv::skin {

void TacDialogWnd::SyncBorderForm() {}
void TacDialogWnd::UpdateBorderForm(bool) {}
void TacDialogWnd::FreeBorderForm() {}
// Lends the pointer; borderOwner_ keeps ownership.
IacBorderOwner* TacDialogWnd::BorderOwner() { return borderOwner_.get(); }
void TacDialogWnd::StartBlendOnMoving() {}
void TacDialogWnd::StopBlendOnMoving() {}
void TacDialogWnd::RunShowAnimation() {}
void TacDialogWnd::RunHideAnimation() {}
void TacDialogWnd::CaptureBeforeHide() {}
// Hands the form over and clears the member, so a second call returns null.
TForm* TacDialogWnd::TakeSnapshotForm() {
  TForm* f = SnapshotForm;
  SnapshotForm = nullptr;
  return f;
}

}  // namespace qv::skin
