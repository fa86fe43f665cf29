// The provider's window procedure: where each of the form's messages goes. FormMessage takes
// every message and keeps the children's read-only answers; FormWindowProc sends the skin
// engine's commands to AlphaCommand, an unskinned form's messages to the form with the hide
// effect after them, and a skinned form's to RouteMessage (after DeferredSetUp, the set-up a
// provider made on its own runs at the first hit test, paint or show), whose cases each name
// their handler and the file it lives in; the steps that follow a message once the form had it
// (MDIAfterMessage, UnskinnedAfterSteps) are named at their case.
#include "forms/provider/skin_provider.h"

#include "core/alpha_commands.h"
#include "forms/frame/window_region.h"
#include "forms/provider/provider_geometry.h"
#include "forms/provider/provider_live_skin.h"
#include "forms/provider/provider_message_numbers.h"
#include "gdi/alpha_message.h"
#include "gdi/kept_answers.h"
#include "gdi/skin_manager.h"
#include "gui/messages.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

void TsSkinProvider::FormMessage(TMessage& Message) {
  FormMessageTurn();
  // The children's read-only questions asked while they paint are answered once and kept;
  // any other message may change the answers, before and while it is handled.
  const HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  ScopeExit next([] { FormMessageTurn(); });
  const bool query = Message.Msg == SM_ALPHACMD && KeepsAlphaAnswer(AlphaSubCommand(Message), Message.LParam);
  // The children's colour questions while they paint change nothing of the form.
  if (Message.Msg >= WM_CTLCOLORMSGBOX && Message.Msg <= WM_CTLCOLORSTATIC) {
    FormWindowProc(Message);
    return;
  }
  if (!query) {
    if (wnd) DropAlphaAnswers(wnd);
    FormWindowProc(Message);
    if (wnd) DropAlphaAnswers(wnd);
    return;
  }
  const TacCallOutWatch still(*this);
  FormWindowProc(Message);
  if (wnd && still.Form() && Skinned())
    KeepAlphaAnswer(wnd, AlphaSubCommand(Message), Message.Result, Message.LParam, still.AliveFlag(), skinData_.get());
}

void TsSkinProvider::FormWindowProc(TMessage& Message) {
  if (Message.Msg == MenuLineSwitchMessage()) {
    // Posted by the menu line's render to itself; carries nothing (provider_menu_line.cpp).
    SwitchMenuLine();
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_NCDESTROY && ownerForm_ && ownerForm_->FormStyle() == fsMDIChild) {
    if (PassOnFirst(Message, TacStillThere::Provider)) MDIChildWindowGone();  // provider_mdi.cpp
    return;
  }
  // The skin engine's commands, skinned or not (provider_skin_commands.cpp).
  if (Message.Msg == SM_ALPHACMD) {
    AlphaCommand(Message);
    return;
  }
  if (FormDestroying() || !Skinned()) {
    if (PassOnFirst(Message, TacStillThere::Form)) UnskinnedAfterSteps(Message);  // provider_show_hide.cpp
    return;
  }
  const TacCallOutWatch still(*this);
  if (!DeferredSetUp(Message)) return;
  if (!RouteMessage(Message)) CallSaved(Message);
  // An MDI form or child follows WM_ACTIVATE, WM_SHOWWINDOW, WM_PAINT and WM_MDIACTIVATE up
  // with its own steps once the form has handled them (provider_mdi.cpp).
  if (still.Provider()) MDIAfterMessage(Message);
}

bool TsSkinProvider::TacCallOutWatch::Still(TacStillThere Needed) const {
  switch (Needed) {
    case TacStillThere::Provider: return Provider();
    case TacStillThere::Form: return Form();
    case TacStillThere::Window: return Window();
  }
  return false;
}

bool TsSkinProvider::TacCallOutWatch::Serves(HWND Wnd) const {
  return *alive_ && IsWindow(Wnd) &&
         SendAlphaCmd(Wnd, AC_QUERYPROVIDER, 0) == reinterpret_cast<LRESULT>(static_cast<const IacFormProvider*>(p_));
}

bool TsSkinProvider::DeferredSetUp(const TMessage& Message) {
  if (!autoSetupPending_) return true;
  const bool shown = Message.Msg == CM_VISIBLECHANGED && Message.WParam != 0;
  if (Message.Msg != WM_NCHITTEST && Message.Msg != WM_NCPAINT && !shown) return true;
  // The set-up runs once; from now on the provider counts as set up like a placed one (a
  // provider placed later becomes passive instead of replacing it).
  const TacCallOutWatch still(*this);
  autoSetupPending_ = autoCreated_ = false;
  InitAfterLoad();
  if (!still.Provider()) return false;
  if (shown) SyncBorderWindowToSkin();
  return true;
}

bool TsSkinProvider::RouteMessage(TMessage& Message) {
  // Most handlers read the form's window: without one they leave the message to the form.
  const HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  const bool window = wnd != nullptr;
  switch (Message.Msg) {
    // ---- the mouse over the frame (provider_mouse.cpp; the hit test: provider_hit_test.cpp;
    //      the caption buttons: provider_caption_buttons.cpp; the system menu:
    //      provider_system_menu.cpp; moving and sizing: provider_move_size.cpp). The border
    //      window forwards its presses with the hit code -1: WithBorderHitCode puts its own in.
    case WM_NCHITTEST: return window && NCHitTestMessage(Message);
    case WM_NCLBUTTONDOWN: return window && NCLButtonDown(WithBorderHitCode(Message), wnd);
    case WM_NCLBUTTONUP: return window && NCLButtonUp(WithBorderHitCode(Message), wnd);
    case WM_NCLBUTTONDBLCLK: return window && NCLButtonDblClk(WithBorderHitCode(Message), wnd);
    case WM_NCRBUTTONDOWN: return window && NCRButtonDown(Message);
    case WM_NCRBUTTONUP: return window && NCRButtonUp(WithBorderHitCode(Message));
    case WM_LBUTTONUP: return window && LButtonUp(Message, wnd);
    case WM_MOUSEMOVE: return window && MouseMove(Message, wnd);
    case WM_KEYDOWN: return window && EscapeEndsOutlineDrag(Message);
    case WM_CAPTURECHANGED:
      if (window) CaptureChanged(Message, wnd);
      return false;
    case WM_NCMOUSELEAVE:
      if (window) HoverLeaves(wnd);
      return false;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      // The hovered caption button first, then the skin's hot window (provider_messages.cpp).
      if (!window) return false;
      HoverLeaves(wnd);
      return WmMouseLeave(Message);
    case WM_GETMINMAXINFO:
      if (window) WmGetMinMaxInfo(Message);
      return false;  // the form's own limits still apply
    case WM_WINDOWPOSCHANGING:
      // Neither a region being set nor a form being read moves or sizes the window; else
      // snapping and the bounds from before a stretch, then the hide effect (provider_show_hide.cpp).
      if (InRegionUpdate || Loading() || ownerForm_->Loading()) {
        Message.Result = 0;
        return true;
      }
      return window && (PosChanging(Message, wnd) || HideOnPosChanging(Message));

    // ---- painting, the caption and the size (the frame: provider_paint.cpp; the client area:
    //      provider_client_paint.cpp; provider_caption_change.cpp, provider_size.cpp; what an
    //      MDI child leaves unpainted: provider_mdi.cpp)
    case WM_CREATE: return WmCreate(Message);  // provider_messages.cpp
    case WM_NCPAINT: return MDIChildPaintsNothing(Message) || (window && WmNcPaint(Message));
    case WM_NCACTIVATE: return window && WmNcActivate(Message);
    case WM_SETTEXT: return window && WmSetText(Message);
    case WM_SETICON: return window && WmSetIcon(Message);
    case WM_SIZE: return WmSize(Message);
    case WM_ERASEBKGND: return MDIChildPaintsNothing(Message) || (window && WmEraseBkgnd(Message));
    case WM_PAINT:  // then MDIAfterMessage
      return MDIChildPaintsNothing(Message) || (window && WmPaint(Message));
    case WM_PRINT: return MDIChildPaintsNothing(Message) || (window && WmPrint(Message));
    case WM_PRINTCLIENT:
    case kRegionQueryMsg:
      if (!window) return false;
      Message.Result = 0;
      return true;

    // ---- menus (provider_menu_line.cpp, provider_mdi_icons.cpp, provider_system_menu.cpp)
    case WM_MEASUREITEM: return WmMeasureItem(Message);
    case WM_INITMENUPOPUP: return WmInitMenuPopup(Message);
    case WM_POPUPSYSTEMMENU: return WmPopupSystemMenu(Message);
    case WM_ENTERMENULOOP: return WmEnterMenuLoop(Message);
    case WM_EXITMENULOOP: return WmExitMenuLoop(Message);
    case WM_CONTEXTMENU: return window && WmContextMenu(Message);  // provider_messages.cpp
    case CM_MENUCHANGED: return window && CmMenuChanged(Message);  // provider_messages.cpp

    // ---- the window's life, state and commands (provider_messages.cpp; the show and hide
    //      effects: provider_show_hide.cpp; the skin editor's live preview: provider_live_skin.cpp)
    case WM_NCCREATE: return window && WmNcCreate(Message);
    case WM_SYSCOMMAND: return WmSysCommand(Message);
    case WM_MOVE:
      if (window) StopButtonAnimations();
      return false;
    case WM_ACTIVATE: return window && WmActivate(Message);  // then MDIAfterMessage
    case WM_SETREDRAW: return window && WmSetRedraw(Message);
    case WM_CLOSE: return window && WmClose(Message);  // provider_show_hide.cpp
    case WM_QUERYENDSESSION: return window && WmQueryEndSession(Message);
    case WM_ENDSESSION: return window && WmEndSession(Message);
    case WM_SHOWWINDOW: return window && WmShowWindow(Message);  // then MDIAfterMessage
    case WM_SETTINGCHANGE: return window && WmSettingChange(Message);
    case WM_SYSCOLORCHANGE: return window && WmSysColorChange(Message);
    case WM_WINDOWPOSCHANGED: return window && WmWindowPosChanged(Message);
    case WM_COPYDATA:  // provider_live_skin.cpp
      if (!window) return false;
      LiveSkinPush(Message);
      return true;
    case WM_NOTIFY: return window && WmNotify(Message);
    case WM_STYLECHANGED: return window && WmStyleChanged(Message);
    case WM_CHILDACTIVATE: return window && WmChildActivate(Message);  // provider_mdi.cpp
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:  // provider_mdi.cpp; WM_MDIACTIVATE then MDIAfterMessage
      return window && WmMDIActivate(Message);
    case WM_PARENTNOTIFY: return window && WmParentNotify(Message);
    case WM_SIZING: return window && WmSizing(Message);
    case WM_EXITSIZEMOVE: return window && WmExitSizeMove(Message);
    case WM_ENTERIDLE:
    case WM_DWMSENDICONICTHUMBNAIL:  // the forms supply no taskbar thumbnails of their own
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
    case kQueryOwnerMsg:
      if (!window) return false;
      Message.Result = 0;
      return true;
    case SM_PREVIEWCMD: return window && SmPreviewCmd(Message);  // provider_live_skin.cpp
    case CM_VISIBLECHANGED:  // a first show has run the deferred set-up before (DeferredSetUp)
      return window && CmVisibleChanged(Message);
    case CM_SHOWINGCHANGED: return window && CmShowingChanged(Message);  // provider_show_hide.cpp
    case CM_MOUSEENTER: return window && CmMouseEnter(Message);
    case CM_ENABLEDCHANGED: return window && CmEnabledChanged(Message);
    case CM_CONTROLLISTCHANGE: return window && CmControlListChange(Message);
    case CM_FLOAT: return window && CmFloat(Message);
    default:
      return false;
  }
}

}  // namespace qv::skin
