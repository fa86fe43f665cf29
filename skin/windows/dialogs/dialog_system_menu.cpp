// The dialog's skinned system menu: its items, what they send to the dialog, and its
// popup at the icon or the caption.
#include "windows/dialogs/dialog_wnd.h"

#include "classes/publish.h"
#include "core/skin_records.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/menus.h"

namespace qv::skin {

// Pops up the dialog's skinned system menu and passes a chosen item to the dialog as
// WM_SYSCOMMAND. The constructor builds a fixed set of items, and UpdateItems then shows, hides
// and enables them by the dialog's stored style, its border kind and whether it is minimised or
// maximised. That state can change between two openings, so the items are refreshed before each
// popup.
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
  auto caption = [](int Id) {
    // A missing caption comes back as null, which must not reach the std::string constructor; the
    // item then gets an empty caption.
    const char* c = SkinCaption(Id);
    return std::string(c ? c : "");
  };
  ItemRestore = AddStandardItem(caption(kCapRestore), "miRestore", SC_RESTORE);
  ItemMove = AddStandardItem(caption(kCapMove), "miMove", SC_MOVE);
  ItemSize = AddStandardItem(caption(kCapSize), "miSize", SC_SIZE);
  ItemMinimize = AddStandardItem(caption(kCapMinimize), "miMinimize", SC_MINIMIZE);
  ItemMaximize = AddStandardItem(caption(kCapMaximize), "miMaximize", SC_MAXIMIZE);
  auto* separator = qv::Create<TMenuItem>(this);
  separator->SetCaption("-");
  Items()->Add(separator);
  ItemClose = AddStandardItem(caption(kCapClose), "miClose", SC_CLOSE);
  ItemClose->SetShortCut(kAltF4);
}

void TacSystemMenu::SendCommand(WPARAM Command) {
  // The handle can outlive its window, so IsWindow is asked as well before anything is sent.
  if (!Dialog || !Dialog->CtrlHandle || !IsWindow(Dialog->CtrlHandle)) return;
  SendMessageA(Dialog->CtrlHandle, WM_SYSCOMMAND, Command, 0);
}

void TacSystemMenu::AfterCommand(WPARAM Command) {
  if (Command == SC_RESTORE || Command == SC_MAXIMIZE) UpdateItems();
}

void TacSystemMenu::UpdateItems() {
  // ItemClose is the last item the constructor makes, so once it is set the others are there too.
  if (!Dialog || !ItemClose) return;
  HWND wnd = Dialog->CtrlHandle;
  const uint8_t kind = Dialog->BorderKind;
  const bool iconic = wnd && IsIconic(wnd), zoomed = wnd && IsZoomed(wnd);
  const bool fixed = kind == kDialogModalFrame || kind == kDialogPopup || kind == kDialogToolWindow;
  // HasSysMenu reads the stored Style, which keeps WS_SYSMENU after Init has removed it from the
  // window itself.
  ItemRestore->SetVisible(!fixed && kind != kDialogSizableToolWindow && Dialog->HasSysMenu());
  ItemMove->SetVisible(true);
  ItemSize->SetVisible(!fixed);
  ItemMinimize->SetVisible(Dialog->HasMinButton());
  ItemMaximize->SetVisible(Dialog->HasMaxButton());
  ItemClose->SetVisible(Dialog->HasSysMenu());
  ItemRestore->SetEnabled(Dialog->CanRestore());
  ItemMove->SetEnabled(!zoomed);
  // BorderKind stays kDialogInitial until Init reads the window's style, and sizing is disabled
  // until then.
  ItemSize->SetEnabled(kind != kDialogInitial && !iconic);
  ItemMinimize->SetEnabled(Dialog->CanMinimize());
  ItemMaximize->SetEnabled(Dialog->CanMaximize());
  ItemClose->SetEnabled(true);
}

TacSysMenuRules TacSystemMenu::Rules() {
  TacSysMenuRules r;
  r.VisibleClose = Dialog && Dialog->HasSysMenu();
  return r;
}

QV_BEGIN_CLASS(TacSystemMenu, TsCustomSysMenu)
QV_END_CLASS

}  // namespace qv::skin
