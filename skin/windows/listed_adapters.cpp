/*
 * Turns a list code and a control into the adapter that skins this kind of control. The adapter is
 * built on the control's window handle with the caller's skin data, manager and section, and is
 * handed back as its common base type. A null control or an unlisted code gives nullptr, so
 * callers have to test the result.
 */
#include "windows/listed_adapters.h"

#include "gui/controls.h"
#include "windows/combo_box_wnd.h"
#include "windows/edit_wnd.h"
#include "windows/grid_wnd.h"
#include "windows/list_view_wnd.h"
#include "windows/tree_view_wnd.h"
#include "windows/virtual_tree_wnd.h"
#include "windows/ww_combo_box_wnd.h"

namespace qv::skin {

TacMainWnd* CreateListedAdapter(int List, TWinControl* Control, TsCommonData* SkinData, TsSkinManager* Manager,
                                const std::string& SkinSection) {
  // Has to come before the handle is read from the control.
  if (!Control) return nullptr;
  const HWND wnd = Control->Handle();
  switch (List) {
    case kListEdit:
      return Create<TacEditWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListGrid:
      return Create<TacGridWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListListView:
      return Create<TacListViewWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListTreeView:
      return Create<TacTreeViewWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListGridEh:
      return Create<TacGridEhWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListVirtualTree:
      return Create<TacVirtualTreeViewWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListComboBox:
      return Create<TacComboBoxWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListWWComboBox:
      // This adapter's own factory takes the control instead of its window handle.
      return TacWWComboBoxWnd::CreateEx(Control, SkinData, Manager, SkinSection, true);
    default:
      return nullptr;
  }
}

}  // namespace qv::skin
