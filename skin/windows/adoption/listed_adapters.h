// The window adapter that belongs to each of the manager's class-name lists: the control
// adapter of a skinned form makes one for every control whose class name a list holds.
#pragma once
#include <windows.h>

#include <string>

#include "windows/base/adapter_base.h"

namespace qv::skin {

// The lists that have a window adapter (indexes of the manager's class-name lists).
inline constexpr int kListEdit = 0, kListButton = 1, kListBitBtn = 2, kListCheckBox = 3, kListComboBox = 4,
                     kListGrid = 5, kListGroupBox = 6, kListListView = 7, kListPanel = 8, kListTreeView = 9,
                     kListLookupComboBox = 10, kListOtherGrids = 11, kListVirtualTree = 12, kListPageControl = 13,
                     kListTabControl = 14, kListToolBar = 15, kListStatusBar = 16;

// The adapter of list List for Control (with its skin data and section); nil for a list
// without a window adapter.
TacMainWnd* CreateListedAdapter(int List, TWinControl* Control, TsCommonData* SkinData, TsSkinManager* Manager,
                                const std::string& SkinSection);

}  // namespace qv::skin
