/*
 * Turns the position of a class-name list into a new window adapter for one control.
 * TacAdapterItem::AttachHandler looks up the control's class with ListOfClass and passes the
 * result here, along with the item's skin data and section. The item then owns the adapter that
 * comes back and frees it before that skin data.
 */
#include "windows/adoption/listed_adapters.h"

#include "gui/controls/controls.h"
#include "windows/controls/buttons/button_wnd.h"
#include "windows/controls/buttons/check_box_wnd.h"
#include "windows/controls/statics/group_box_wnd.h"
#include "windows/controls/statics/panel_wnd.h"
#include "windows/controls/bars/status_bar_wnd.h"
#include "windows/controls/tabs/page_control_wnd.h"
#include "windows/controls/tabs/tab_control_wnd.h"
#include "windows/controls/bars/library_tool_bar_wnd.h"
#include "windows/controls/edits/combo_box_wnd.h"
#include "windows/controls/edits/edit_wnd.h"
#include "windows/controls/lists/grid_wnd.h"
#include "windows/controls/lists/list_view_wnd.h"
#include "windows/controls/lists/tree_view_wnd.h"
#include "windows/controls/lists/virtual_tree_wnd.h"
#include "windows/controls/edits/lookup_combo_box_wnd.h"

namespace qv::skin {

// List must follow the order of the manager's lists, because ListOfClass returns a bare index: a
// class first found at position 5 arrives as kListGrid and gets a TacGridWnd. A non-null result
// may still have Released set, so the caller has to check it and free such an adapter.
TacMainWnd* CreateListedAdapter(int List, TWinControl* Control, TsCommonData* SkinData, TsSkinManager* Manager,
                                const std::string& SkinSection) {
  if (!Control) return nullptr;
  const HWND wnd = Control->Handle();
  switch (List) {
    case kListEdit:
      // The last argument is the adapter's Repaint flag, fixed to true here, whereas
      // CreateListAdapter passes on its caller's choice.
      return Create<TacEditWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListGrid:
    case kListOtherGrids:  // the second grid list: the same adapter
      return Create<TacGridWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListListView:
      return Create<TacListViewWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListTreeView:
      return Create<TacTreeViewWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListVirtualTree:
      return Create<TacVirtualTreeViewWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListButton:
      return Create<TacBtnWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListBitBtn:
      return Create<TacBitBtnWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListCheckBox:
      return Create<TacCheckBoxWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListGroupBox:
      return Create<TacGroupBoxWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListPanel:
      return Create<TacPanelWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListPageControl:
      return Create<TacPageControlWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListTabControl:
      return Create<TacTabControlWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListToolBar:
      return Create<TacLibraryToolBarWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListStatusBar:
      return Create<TacStatusBarWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListComboBox:
      return Create<TacComboBoxWnd>(wnd, SkinData, Manager, SkinSection, true);
    case kListLookupComboBox:
      // This factory takes the control itself, not just its window handle.
      return TacLookupComboBoxWnd::CreateEx(Control, SkinData, Manager, SkinSection, true);
    default:
      // For a new item, AttachControlSection reads nil as nothing attached, and removes and frees
      // the item.
      return nullptr;
  }
}

}  // namespace qv::skin
