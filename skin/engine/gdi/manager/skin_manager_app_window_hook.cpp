// The skin manager's hook of the application window: its answers to the application
// window's messages (the window hidden while the application ends, minimise and restore,
// activation, menu borders). The window-creation hook's install: skin_manager_creation_hook.cpp.
#include "gdi/manager/skin_manager.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/skinned_forms.h"

namespace qv::skin {

bool TsSkinManager::AppWindowHook(TMessage& Message) {
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
      if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
          pos && (pos->flags & SWP_HIDEWINDOW) && FormAnimationHooks().AppWindowHidden)
        FormAnimationHooks().AppWindowHidden(this);
      return false;
    case WM_SYSCOMMAND:
      if (!SkinReady()) return false;
      switch (Message.WParam & 0xFFF0) {
        case SC_MINIMIZE: minimizeState_ = 2; break;
        case SC_RESTORE: minimizeState_ = 1; break;
        default: minimizeState_ = 0; return false;
      }
      // The main form's minimise and restore animations.
      return FormAnimationHooks().AppMinimizeCommand &&
             FormAnimationHooks().AppMinimizeCommand(this, Message.WParam & 0xFFF0);
    case WM_THEMECHANGED:
      return true;
    case CM_ACTIVATE:
      if (Screen)
        for (int i = Screen->FormCount() - 1; i >= 0; --i) {
          if (i >= Screen->FormCount()) continue;
          // A form without a window yet gets the command as an object: asking for its handle
          // here would create windows only to repaint them.
          TCustomForm* f = Screen->Forms(i);
          if (f->HandleAllocated())
            SendAlphaCmd(f->Handle(), AC_REPAINTNOW, 0);
          else
            f->Perform(SM_ALPHACMD, AlphaWParam(AC_REPAINTNOW), 0);
        }
      return false;
    case SM_DRAWMENUBORDER:
    case SM_DRAWMENUBORDER2: {
      if (!skinnedPopups_) return false;
      if (!menus_) return true;
      if (Message.Msg == SM_DRAWMENUBORDER2)
        menus_->ApplyPopupRegion(reinterpret_cast<HWND>(Message.LParam));
      else
        menus_->ApplyItemPopupRegion(Message.LParam);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace qv::skin
