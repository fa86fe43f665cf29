/*
 * Skins a combo box whose drop-down is a list box child control. When the combo reports a newly
 * created child, its children are searched and a list box found there gets skin data and an
 * adapter of its own. Both belong to the combo's adapter and are given up before it is destroyed,
 * the adapter before the data.
 */
#include "windows/controls/edits/lookup_combo_box_wnd.h"

#include "gdi/paint/pix_rect_win.h"
#include "gui/edits/combo_box.h"
#include "gui/edits/list_box.h"
#include "core/skin_section_names.h"

namespace qv::skin {

bool IsListBoxControl(TControl* Control) { return dynamic_cast<TCustomListBox*>(Control) != nullptr; }

TacLookupComboBoxWnd* TacLookupComboBoxWnd::CreateEx(TWinControl* ComboControl, TsCommonData* Data, TsSkinManager* Manager,
                                             const std::string& Section, bool Repaint) {
  if (!ComboControl) return nullptr;
  auto* a = Create<TacLookupComboBoxWnd>(ComboControl->Handle(), Data, Manager, Section, Repaint);
  a->InnerList = nullptr;
  a->InnerListData = nullptr;
  if (auto* box = dynamic_cast<TComboBox*>(ComboControl))
    a->HasButton = box->Style() == csDropDown || box->Style() == csDropDownList;
  else
    a->HasButton = true;
  return a;
}

TacLookupComboBoxWnd::~TacLookupComboBoxWnd() { FreeInnerList(); }

void TacLookupComboBoxWnd::BeforeDestruction() {
  FreeInnerList();
  TacComboBoxWnd::BeforeDestruction();
}

void TacLookupComboBoxWnd::FreeInnerList() {
  // The adapter uses the data: it goes first.
  if (InnerListAdapter) {
    HWND wnd = InnerListAdapter->CtrlHandle;
    UnsubclassWnd(wnd, true, false, InnerListAdapter);
  }
  delete InnerListData;
  InnerListData = nullptr;
  InnerList = nullptr;
}

// Pins the button 2 pixels inside the right edge, keeping the inherited top and bottom: a window
// 150 wide with a button of 17 gives 131 to 148. With WS_EX_RTLREADING the inherited left edge
// stays.
void TacLookupComboBoxWnd::ButtonRect(RECT& R) {
  TacComboBoxWnd::ButtonRect(R);
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  const int bw = ButtonWidth(HasButton);
  if (!(GetWindowLongA(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING)) R.left = RectWidth(wr) - bw - 2;
  R.right = R.left + bw;
}

void TacLookupComboBoxWnd::FindInnerLists() {
  auto* owner = SkinData ? dynamic_cast<TWinControl*>(SkinData->OwnerControl) : nullptr;
  if (!owner) return;
  for (int i = 0; i < owner->ControlCount(); ++i) {
    TControl* c = owner->Controls(i);
    if (!IsListBoxControl(c)) continue;
    // Each list box found replaces the one before it, so the last in the control order is kept.
    FreeInnerList();
    InnerList = static_cast<TWinControl*>(c);
    InnerListData = new TsCommonData(InnerList, true);
    InnerListData->SetSkinSection(kEditSection);
    if (SkinData->SkinManager()) InnerListData->SetSkinManager(SkinData->SkinManager());
    InnerListData->UpdateIndexes();
    SyncListAdapter(InnerListData, InnerListAdapter);
    // An adapter that could not take the list over is dead at once: freed, and tried again.
    if (InnerListAdapter && InnerListAdapter->Released) FreeAndNil(InnerListAdapter);
    SyncListAdapter(InnerListData, InnerListAdapter);
  }
}

void TacLookupComboBoxWnd::WndProc(TMessage& m) {
  if (m.Msg == WM_CTLCOLORLISTBOX) {
    CallPrev(m);
    return;
  }
  TacComboBoxWnd::WndProc(m);
  // The base handles the message first and may release this adapter, hence the test of Released.
  if (m.Msg == WM_PARENTNOTIFY && LOWORD(m.WParam) == WM_CREATE && !Released) FindInnerLists();
}

}  // namespace qv::skin
