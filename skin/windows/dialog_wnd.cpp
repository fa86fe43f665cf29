/*
 * Passes a dialog adapter's construction and messages straight to TacScrollWnd and answers the
 * dialog's own queries with neutral values. Measures are 0, rectangles empty, and maximise,
 * minimise and restore are refused, while the painting and button calls do nothing. The system
 * menu at the end takes the visibility of its close item from the dialog.
 */
#include "windows/dialog_wnd.h"

#include "classes/publish.h"
#include "forms/border_form.h"
#include "forms/move_timer.h"
#include "windows/adopted_windows.h"

namespace qv::skin {

TacDialogWnd::TacDialogWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager,
                           const std::string& SkinSection, bool Repaint)
    : TacScrollWnd(Handle, SkinData, SkinManager, SkinSection, Repaint) {}

TacDialogWnd::~TacDialogWnd() = default;

void TacDialogWnd::AfterConstruction() { TacScrollWnd::AfterConstruction(); }

void TacDialogWnd::WndProc(TMessage& Message) { TacScrollWnd::WndProc(Message); }

void TacDialogWnd::Init() {}
void TacDialogWnd::LoadButtonImages() {}
int32_t TacDialogWnd::CaptionHeight(bool) const { return 0; }
int32_t TacDialogWnd::ClientOffsetX() const { return 0; }
int32_t TacDialogWnd::ClientOffsetY() const { return 0; }
// Overwrites R, so nothing the caller had in it survives.
void TacDialogWnd::GetIconRect(RECT& R) const { R = RECT{}; }
void TacDialogWnd::ExtBorderOffsets(RECT& R) const { R = RECT{}; }
void TacDialogWnd::PaintAll() {}
void TacDialogWnd::PaintButtons() {}
void TacDialogWnd::RepaintButton(int32_t) {}
void TacDialogWnd::PaintFrame() {}
void TacDialogWnd::SetHotButton(int32_t, bool) {}
void TacDialogWnd::SetRegion(bool) {}
void TacDialogWnd::FreeButtonAnimations() {}
int32_t TacDialogWnd::HitTest(TMessage&) { return 0; }
void TacDialogWnd::ShowSystemMenu(int32_t, int32_t) {}
// The answer is null for any code, so callers must test it before use.
TacCaptionButtonState* TacDialogWnd::ButtonByCode(int32_t) { return nullptr; }
bool TacDialogWnd::CanMaximize() const { return false; }
bool TacDialogWnd::CanMinimize() const { return false; }
bool TacDialogWnd::CanRestore() const { return false; }

TacSystemMenu::TacSystemMenu(TacDialogWnd* Dialog) : TsCustomSysMenu(nullptr), Dialog(Dialog) {}
void TacSystemMenu::UpdateItems() {}
// A menu without a dialog reports close as hidden; the null test must stay first.
bool TacSystemMenu::VisibleClose() { return Dialog && Dialog->HasSysMenu(); }

QV_BEGIN_CLASS(TacSystemMenu, TsCustomSysMenu)
QV_END_CLASS

}  // namespace qv::skin
