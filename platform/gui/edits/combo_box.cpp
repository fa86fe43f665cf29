/*
 * Wraps the system COMBOBOX window as a control whose strings live in items_, a list that exists
 * with or without a window. CreateParams turns the properties into window styles, InitializeWindow
 * fills the new window from the stored fields, and SyncItems refills it when items_ changes. The
 * edit part is a separate system window, so EditPartProc is hooked into it to send typed keys
 * through KeyDown and the dialog keys. Dispatch turns the box's notifications into events and sets
 * inBoxKey_, which tells EditPartProc that the box has already handled a key.
 */
#include "gui/edits/combo_box.h"

#include <commctrl.h>

#include "classes/publish.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "rtl/sysutils.h"

namespace qv {

// The order follows TComboBoxStyle and has to change with it.
static const std::vector<std::string> kStyleNames{"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                  "csOwnerDrawVariable"};

QV_BEGIN_CLASS(TCustomComboBox, TWinControl)
  p.Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount);
  p.Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight);
  p.Int("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex);
  p.Obj("Items", &TCustomComboBox::Items);
  p.Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength);
  p.Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted);
  p.Enum("Style", kStyleNames, &TCustomComboBox::Style, &TCustomComboBox::SetStyle);
  p.Event("OnChange", &TCustomComboBox::OnChange);
  p.Event("OnCloseUp", &TCustomComboBox::OnCloseUp);
  p.Event("OnDropDown", &TCustomComboBox::OnDropDown);
  p.Event("OnSelect", &TCustomComboBox::OnSelect);
QV_END_CLASS

QV_SIMPLE_CLASS(TComboBox, TCustomComboBox)

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), items_(new TStringList) {
  width_ = 145;
  height_ = 21;
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  items_->OnChange = TNotifyEvent(this, &TCustomComboBox::ItemsChanged);
}

TCustomComboBox::~TCustomComboBox() {
  // The subclass holds a raw pointer to this object, so it must come off before the object goes.
  // The id 1 has to match the one given in InitializeWindow.
  if (editPart_ && IsWindow(editPart_)) RemoveWindowSubclass(editPart_, &TCustomComboBox::EditPartProc, 1);
}

// With the default fields the window is created 21 + 13 * 8 + 2 = 127 pixels high, though the
// closed control shows only its 21.
void TCustomComboBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "COMBOBOX");
  // Indexed by TComboBoxStyle, whose values are not the system's: csDropDown is 0 while
  // CBS_DROPDOWN is 2.
  static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  // CBS_HASSTRINGS makes an owner-drawn box keep the strings themselves; without it CB_ADDSTRING
  // would store just the pointer, which in SyncItems belongs to a temporary.
  p.Style |= styles[style_] | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
  if (sorted_) p.Style |= CBS_SORT;
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
  // The height of a dropped-down list: the edit plus DropDownCount items.
  p.Height = height_ + itemHeight_ * dropDownCount_ + 2;
}

namespace {
COMBOBOXINFO ComboInfo(HWND Combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // On failure the struct is all zero, so both callers below return null.
  if (!GetComboBoxInfo(Combo, &info)) return COMBOBOXINFO{};
  return info;
}
}  // namespace

HWND ComboEditPart(HWND Combo) {
  const HWND item = ComboInfo(Combo).hwndItem;
  return item != Combo ? item : nullptr;
}

HWND ComboListPart(HWND Combo) { return ComboInfo(Combo).hwndList; }

// The items go in before the selection, because CB_SETCURSEL can only select an item that is
// already there. The stored text is written only when no index is set, as it would overwrite the
// selected item's text. editPart_ is set only if the hook was installed.
void TCustomComboBox::InitializeWindow() {
  if (HWND edit = ComboEditPart(handle_);
      edit && SetWindowSubclass(edit, &TCustomComboBox::EditPartProc, 1, reinterpret_cast<DWORD_PTR>(this)))
    editPart_ = edit;
  SyncItems();
  if (itemIndex_ >= 0) SendMessageA(handle_, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
  if (style_ != csDropDownList && itemIndex_ < 0) SendMessageA(handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  if (maxLength_) SendMessageA(handle_, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

// CB_RESETCONTENT empties the edit part as well as the list, so the text is read first and put
// back last. A drop-down list has no typed text to restore.
void TCustomComboBox::SyncItems() {
  if (!HandleAllocated()) return;
  std::string text = GetText();
  SendMessageA(handle_, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < items_->Count(); ++i)
    SendMessageA(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_->Get(i).c_str()));
  if (style_ != csDropDownList) SendMessageA(handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomComboBox::ItemsChanged(TObject*) { SyncItems(); }

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  if (v == style_) return;
  style_ = v;
  RecreateWnd();
}

void TCustomComboBox::SetSorted(bool v) {
  sorted_ = v;
  items_->SetSorted(v);
}

// CB_GETCURSEL answers -1 when nothing is selected, the same value itemIndex_ starts with.
int TCustomComboBox::ItemIndex() const {
  if (handle_) return static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0));
  return itemIndex_;
}

void TCustomComboBox::SetItemIndex(int v) {
  itemIndex_ = v;
  if (HandleAllocated()) {
    SendMessageA(handle_, CB_SETCURSEL, static_cast<WPARAM>(v), 0);
  } else if (v >= 0 && v < items_->Count()) {
    // With no window to show the selection, the item's text is stored instead; an index outside
    // the list leaves the text as it was.
    text_ = items_->Get(v);
  }
}

bool TCustomComboBox::DroppedDown() const {
  return handle_ && SendMessageA(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool v) {
  if (HandleAllocated()) SendMessageA(handle_, CB_SHOWDROPDOWN, v, 0);
}

LRESULT CALLBACK TCustomComboBox::EditPartProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                                                DWORD_PTR Data) {
  auto* box = reinterpret_cast<TCustomComboBox*>(Data);
  switch (Msg) {
    case WM_NCDESTROY:
      RemoveWindowSubclass(Wnd, &TCustomComboBox::EditPartProc, Id);
      if (box->editPart_ == Wnd) box->editPart_ = nullptr;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A new key-down ends the wait for the previous key's character, so a stale value cannot eat
      // a later one.
      box->swallowChar_ = 0;
      if (box->inBoxKey_) break;
      try {
        if (box->EditPartKeyDown(WParam, LParam)) return 0;
      } catch (const std::exception& e) {
        HandleControlException(box, e);
        return 0;
      } catch (...) {
        HandleControlException(box, Exception(SUnknown));
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter or Escape used up as a dialog key: the edit part gets no character of it.
      if (box->swallowChar_ && WParam == box->swallowChar_) {
        box->swallowChar_ = 0;
        return 0;
      }
      box->swallowChar_ = 0;
      break;
    default:
      break;
  }
  return DefSubclassProc(Wnd, Msg, WParam, LParam);
}

// Key is passed by reference so that a key changed by KeyDown reaches DefSubclassProc in its new
// form. A key set to 0 by KeyDown counts as used up.
bool TCustomComboBox::EditPartKeyDown(WPARAM& Key, LPARAM KeyData) {
  WORD key = static_cast<WORD>(Key);
  KeyDown(key, KeyboardStateToShiftState());
  if (key == 0) return true;
  Key = key;
  // Enter and Escape in an open list close it (the box's own use of them).
  if ((key == VK_RETURN || key == VK_ESCAPE) && DroppedDown()) return false;
  if (!IsDialogKey(key, KeyData)) return false;
  // A standard message loop posts the WM_CHAR before the key-down is dispatched, so using up the
  // key does not stop the character; EditPartProc drops it when it comes.
  if (key == VK_RETURN) swallowChar_ = '\r';
  if (key == VK_ESCAPE) swallowChar_ = 27;
  return true;
}

void TCustomComboBox::Change() {
  Changed();
  OnChange(this);
}

void TCustomComboBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // The old value is put back rather than false, so a nested key-down does not clear the flag
      // for the outer one, even when an exception passes through.
      const bool was = inBoxKey_;
      inBoxKey_ = true;
      try {
        TWinControl::Dispatch(m);
      } catch (...) {
        inBoxKey_ = was;
        throw;
      }
      inBoxKey_ = was;
      return;
    }
    case CN_COMMAND:
      switch (HIWORD(m.WParam)) {
        case CBN_EDITCHANGE:
          Change();
          break;
        case CBN_SELCHANGE: {
          int i = static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0));
          if (i >= 0 && i < items_->Count()) {
            // The edit shows the new item only after this notification: set it now.
            SendMessageA(handle_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(items_->Get(i).c_str()));
          }
          OnSelect(this);
          Change();
          break;
        }
        case CBN_DROPDOWN:
          OnDropDown(this);
          break;
        case CBN_CLOSEUP:
          OnCloseUp(this);
          break;
        case CBN_SETFOCUS:
          // The edit part took the focus: the box is the form's focused control.
          if (TCustomForm* form = GetParentForm(this); form) form->SetFocusedControl(this);
          break;
      }
      return;
    case CM_CANCELMODE:
      // A press elsewhere closes the dropped-down list.
      if (m.LParam != reinterpret_cast<LPARAM>(this) && HandleAllocated() && DroppedDown())
        SendMessageA(handle_, CB_SHOWDROPDOWN, 0, 0);
      return;
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
      // The system sends itemID as -1 when there is no item to draw, so an override of DrawItem
      // has to accept a negative Index.
      DrawItem(static_cast<int>(dis->itemID), dis->rcItem, dis->itemState);
      m.Result = 1;
      return;
    }
    case WM_WINDOWPOSCHANGED:
      // The window includes the dropped-down list; keep the control's own height.
      TWinControl::Dispatch(m);
      return;
  }
  TWinControl::Dispatch(m);
}

}  // namespace qv
