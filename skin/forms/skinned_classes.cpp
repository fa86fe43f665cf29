/*
 * One call hands four classes straight to RegisterComponentClass, leaves the other controls to
 * their own registration functions, and finishes by installing the form animation hooks.
 */
#include "forms/skinned_classes.h"

#include "forms/animations/animation_hook_tables.h"
#include "forms/animations/form_animations.h"
#include "forms/provider/skin_provider.h"
#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "forms/controls/skinned_label.h"
#include "forms/controls/skinned_speed_button.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

void RegisterSkinnedFormClasses() {
  RegisterComponentClass(TsSkinManager::StaticClass());
  RegisterComponentClass(TsSkinProvider::StaticClass());
  RegisterComponentClass(TsBitBtn::StaticClass());
  RegisterComponentClass(TsButton::StaticClass());
  RegisterSkinnedCheckBoxClasses();
  RegisterSkinnedLabelClasses();
  RegisterSkinnedEdit();
  RegisterSkinnedComboBox();
  RegisterSkinnedSpeedButton();
  // Not a class registration: the animation hooks come with this call, so a program that registers
  // the classes gets them too.
  InstallFormAnimationHooks();
}

}  // namespace qv::skin
