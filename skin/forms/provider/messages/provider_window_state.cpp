// The skinned form's window made and its state changed: the skin set up with each new
// window, activation (WM_ACTIVATE; the frame's WM_NCACTIVATE is in
// provider_activation_caption.cpp), the redraw lock, system settings and colours, the layered
// style, the enabled state and a floating form's new window.
#include <algorithm>

#include "core/alpha_commands.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

namespace {

constexpr uint32_t kMovingOrAnimating = kBlendOnMoving | kMinimizing | kRestoring;

}  // namespace

bool TsSkinProvider::WmCreate(TMessage& Message) {
  if (!ownerForm_->HandleAllocated()) return false;
  // The skin is set up with each new window of the form (a form made after its manager
  // was loaded, a window made again); an MDI child's when it is first activated.
  if (PassOnFirst(Message, TacStillThere::Form) && ownerForm_->FormStyle() != fsMDIChild) SetupSkin();
  return true;
}

bool TsSkinProvider::WmNcCreate(TMessage& Message) {
  if (PassOnFirst(Message, TacStillThere::Window) && ownerForm_->FormStyle() != fsMDIChild) SetupSkin();
  return true;
}

bool TsSkinProvider::WmActivate(TMessage& Message) {
  if (!ownerForm_->Showing()) return false;
  if (!PassOnFirst(Message)) return true;
  if (!scrollAdapter_ && drawNonClientArea_) CheckScrollAdapter();
  if (ownerForm_->FormState() & fsCreating) return true;
  MenuRows = -1;
  if (LOWORD(Message.WParam) == WA_ACTIVE) {
    TsSkinManager* m = SkinManager();
    if (!(m && m->Designing())) UpdateMenus(skinData_->Skinned(false));
    SyncSystemMenu();
    if (ownerForm_->BorderStyle() == bsNone) SendParentPainted(ownerForm_);
  }
  return true;
}

bool TsSkinProvider::WmSetRedraw(TMessage& Message) {
  if (Message.WParam == 1)
    RedrawLockCount = std::max<int32_t>(0, RedrawLockCount - 1);
  else
    ++RedrawLockCount;
  return false;
}

bool TsSkinProvider::WmSettingChange(TMessage& Message) {
  skinData_->BgDirty = true;
  // The taskbar moved or changed size: the minimise picture aims at its new place.
  if (Message.WParam == SPI_SETWORKAREA)
    if (FormEffectCalls().WorkAreaChanged) FormEffectCalls().WorkAreaChanged(this);
  return false;
}

bool TsSkinProvider::WmSysColorChange(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  RemeasureMenuLine();
  return true;
}

bool TsSkinProvider::WmStyleChanged(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  auto* ss = reinterpret_cast<const STYLESTRUCT*>(Message.LParam);
  if (static_cast<int>(Message.WParam) == GWL_EXSTYLE && ss && !(stateFlags_ & kMovingOrAnimating) &&
      ((ss->styleOld ^ ss->styleNew) & WS_EX_LAYERED) && borderForm_)
    borderForm_->UpdateBorderWindow(true, 255);
  return true;
}

bool TsSkinProvider::CmEnabledChanged(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Form)) return true;
  if (drawNonClientArea_) {
    skinData_->BgDirty = true;
    SendMessageW(ownerForm_->Handle(), WM_NCPAINT, 0, 0);
  }
  return true;
}

bool TsSkinProvider::CmFloat(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Window)) return true;
  // The scroll adapter belongs to the old window: the refresh makes one for the new.
  FreeScrollAdapter();
  ownerForm_->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(SkinManager()));
  return true;
}

}  // namespace qv::skin
