#include "windows/listed_adapters.h"

#include "gui/controls.h"
#include "windows/combo_box_wnd.h"
#include "windows/edit_wnd.h"
#include "windows/ww_combo_box_wnd.h"

namespace qv::skin {

TacMainWnd* CreateListedAdapter(int List, TWinControl* Control, TsCommonData* SkinData, TsSkinManager* Manager,
                                const std::string& SkinSection) {
  if (!Control) return nullptr;
  const HWND wnd = Control->Handle();
  switch (List) {
    case kListEdit:
      return Create<TacEditWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListComboBox:
      return Create<TacComboBoxWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListWWComboBox:
      return TacWWComboBoxWnd::CreateEx(Control, SkinData, Manager, SkinSection, true);
    default:
      return nullptr;
  }
}

}  // namespace qv::skin
