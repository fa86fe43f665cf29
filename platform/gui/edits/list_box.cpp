/*
 * Wraps the system LISTBOX control around a string list that exists with or without a window. The
 * list is the master copy: SyncItems refills the whole control from it, both when a string changes
 * and when a new window is set up. The selection is read from the window while there is one and
 * from itemIndex_ otherwise.
 */
#include "gui/edits/list_box.h"

#include "classes/publish.h"

namespace qv {

QV_BEGIN_CLASS(TCustomListBox, TWinControl)
  p.Int("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex);
  p.Obj("Items", &TCustomListBox::Items);
QV_END_CLASS

QV_SIMPLE_CLASS(TListBox, TCustomListBox)

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), items_(new TStringList) {
  width_ = 121;
  height_ = 97;
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  items_->OnChange = TNotifyEvent(this, &TCustomListBox::ItemsChanged);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, "LISTBOX");
  p.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::InitializeWindow() {
  // The strings must go in before the selection, since LB_SETCURSEL fails for an index the box
  // does not hold yet.
  SyncItems();
  if (itemIndex_ >= 0) SendMessageA(handle_, LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TCustomListBox::SyncItems() {
  if (!HandleAllocated()) return;
  SendMessageA(handle_, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < items_->Count(); ++i)
    SendMessageA(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_->Get(i).c_str()));
}

void TCustomListBox::ItemsChanged(TObject*) { SyncItems(); }

int TCustomListBox::ItemIndex() const {
  if (handle_) return static_cast<int>(SendMessageA(handle_, LB_GETCURSEL, 0, 0));
  return itemIndex_;
}

void TCustomListBox::SetItemIndex(int v) {
  itemIndex_ = v;
  if (HandleAllocated()) SendMessageA(handle_, LB_SETCURSEL, static_cast<WPARAM>(v), 0);
}

}  // namespace qv
