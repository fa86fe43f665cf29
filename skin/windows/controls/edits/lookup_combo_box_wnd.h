// The adapter of a data-aware lookup combo box (of another component set) whose list is a
// list-box control of its own (not a system drop-down list): the box as the combo box
// adapter draws it, the inner list box skinned by an edit adapter of its own.
#pragma once
#include <windows.h>

#include <string>

#include "windows/controls/edits/combo_box_wnd.h"

namespace qv::skin {

class TacLookupComboBoxWnd : public TacComboBoxWnd {
 public:
  using TacComboBoxWnd::TacComboBoxWnd;
  // Made for the control: the button is left out for a class-library combo box of a
  // style without one.
  static TacLookupComboBoxWnd* CreateEx(TWinControl* ComboControl, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                    const std::string& SkinSection, bool Repaint);
  ~TacLookupComboBoxWnd() override;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;
  void ButtonRect(RECT& R) override;

  // The list box child of the combo, its adapter and its skin data (owned).
  TWinControl* InnerList = nullptr;
  TacMainWnd* InnerListAdapter = nullptr;
  TsCommonData* InnerListData = nullptr;
  bool HasButton = true;

 private:
  void FreeInnerList();
  void FindInnerLists();
};

// A list box control of the class library (any descendant of its list box class).
bool IsListBoxControl(TControl* Control);

}  // namespace qv::skin
