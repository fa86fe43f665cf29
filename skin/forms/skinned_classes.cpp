#include "forms/skinned_classes.h"

#include "forms/form_animations.h"
#include "forms/skin_provider.h"
#include "forms/skinned_bit_btn.h"
#include "forms/skinned_button.h"
#include "forms/skinned_check_box.h"
#include "forms/skinned_combo_box.h"
#include "forms/skinned_edit.h"
#include "forms/skinned_label.h"
#include "forms/skinned_speed_button.h"
#include "gdi/skin_manager.h"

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
  InstallFormAnimationHooks();
}

}  // namespace qv::skin
