// The dialog's skinned system menu: its items, what they send to the dialog, and its
// popup at the icon or the caption.
#include "windows/dialogs/dialog_wnd.h"

#include "classes/publish.h"
#include "core/skin_records.h"
#include "gdi/skin_manager.h"
#include "gui/menus.h"

namespace qv::skin {

void TacDialogWnd::ShowSystemMenu(int32_t X, int32_t Y) {
  if (!SystemMenu) return;
  SystemMenu->UpdateItems();
  // The dialog owns the menu while it is open.
  SystemMenu->SetWindowHandle(CtrlHandle);
  SystemMenu->Popup(X, Y);
}

// ---------------------------------------------------------------- system menu

namespace {
constexpr TShortCut kAltF4 = scAlt | VK_F4;
}  // namespace

TacSystemMenu::TacSystemMenu(TacDialogWnd* Dialog) : TsCustomSysMenu(nullptr), Dialog(Dialog) {
  ItemRestore = NewItem(kCapRestore, "miRestore", SC_RESTORE, {this, &TacSystemMenu::RestoreClick});
  ItemMove = NewItem(kCapMove, "miMove", SC_MOVE, {this, &TacSystemMenu::MoveClick});
  ItemSize = NewItem(kCapSize, "miSize", SC_SIZE, {this, &TacSystemMenu::SizeClick});
  ItemMinimize = NewItem(kCapMinimize, "miMinimize", SC_MINIMIZE, {this, &TacSystemMenu::MinimizeClick});
  ItemMaximize = NewItem(kCapMaximize, "miMaximize", SC_MAXIMIZE, {this, &TacSystemMenu::MaximizeClick});
  auto* separator = qv::Create<TMenuItem>(this);
  separator->SetCaption("-");
  Items()->Add(separator);
  ItemClose = NewItem(kCapClose, "miClose", SC_CLOSE, {this, &TacSystemMenu::CloseClick});
  ItemClose->SetShortCut(kAltF4);
}

TMenuItem* TacSystemMenu::NewItem(int CaptionId, const char* Name, intptr_t Command, TNotifyEvent Click) {
  auto* item = qv::Create<TMenuItem>(this);
  item->SetName(Name);
  const char* c = SkinCaption(CaptionId);
  item->SetCaption(c ? c : "");
  item->SetTag(Command);
  item->OnClick = Click;
  Items()->Add(item);
  return item;
}

void TacSystemMenu::Send(WPARAM Command) {
  if (!Dialog || !Dialog->CtrlHandle || !IsWindow(Dialog->CtrlHandle)) return;
  SendMessageA(Dialog->CtrlHandle, WM_SYSCOMMAND, Command, 0);
}

void TacSystemMenu::RestoreClick(TObject*) {
  Send(SC_RESTORE);
  UpdateItems();
}
void TacSystemMenu::MoveClick(TObject*) { Send(SC_MOVE); }
void TacSystemMenu::SizeClick(TObject*) { Send(SC_SIZE); }
void TacSystemMenu::MinimizeClick(TObject*) { Send(SC_MINIMIZE); }
void TacSystemMenu::MaximizeClick(TObject*) {
  Send(SC_MAXIMIZE);
  UpdateItems();
}
void TacSystemMenu::CloseClick(TObject*) { Send(SC_CLOSE); }

void TacSystemMenu::UpdateItems() {
  if (!Dialog || !ItemClose) return;
  HWND wnd = Dialog->CtrlHandle;
  const uint8_t kind = Dialog->BorderKind;
  const bool iconic = wnd && IsIconic(wnd), zoomed = wnd && IsZoomed(wnd);
  const bool fixed = kind == kDialogModalFrame || kind == kDialogPopup || kind == kDialogToolWindow;
  ItemRestore->SetVisible(!fixed && kind != kDialogSizableToolWindow && Dialog->HasSysMenu());
  ItemMove->SetVisible(true);
  ItemSize->SetVisible(!fixed);
  ItemMinimize->SetVisible(Dialog->HasMinButton());
  ItemMaximize->SetVisible(Dialog->HasMaxButton());
  ItemClose->SetVisible(Dialog->HasSysMenu());
  ItemRestore->SetEnabled(Dialog->CanRestore());
  ItemMove->SetEnabled(!zoomed);
  ItemSize->SetEnabled(kind != kDialogInitial && !iconic);
  ItemMinimize->SetEnabled(Dialog->CanMinimize());
  ItemMaximize->SetEnabled(Dialog->CanMaximize());
  ItemClose->SetEnabled(true);
}

bool TacSystemMenu::VisibleClose() { return Dialog && Dialog->HasSysMenu(); }

QV_BEGIN_CLASS(TacSystemMenu, TsCustomSysMenu)
QV_END_CLASS

}  // namespace qv::skin
