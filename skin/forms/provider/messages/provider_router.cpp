// The provider's window procedure: where each of the form's messages goes. FormMessage takes
// every message with the side steps around it (TacFormMessageScope: before and after each
// message the frame layouts kept for one message are let go, FormMessageTurn in
// provider_geometry.cpp, and the children's kept answers dropped, DropAlphaAnswers in
// kept_answers.cpp) and keeps the children's read-only answers; FormWindowProc sends the skin
// engine's commands to AlphaCommand, an unskinned form's messages to the form with the hide
// effect after them, and a skinned form's to RouteMessage (after DeferredSetUp, the set-up a
// provider made on its own runs at the first hit test, paint or show), whose table names each
// handler and, by group, the file it lives in. Every MDI step of a message (provider_mdi.cpp)
// is named here: before and after the handler in FormWindowProc, between the form's handling
// and the handler's rest in RouteMessage's table. The pass-on primitive (PassOnFirst) and the
// watch over what is still there after calling out (TacCallOutWatch) live here too.
#include "forms/provider/skin_provider.h"

#include "core/alpha_commands.h"
#include "forms/frame/window_region.h"
#include "forms/provider/geometry/provider_geometry.h"
#include "forms/provider/skin_change/provider_live_skin.h"
#include "forms/provider/messages/provider_message_numbers.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/common_data/kept_answers.h"
#include "gdi/manager/skin_manager.h"
#include "gui/messages/messages.h"

namespace qv::skin {

namespace {

// What one message of the form does to the answers its children keep (kept_answers.cpp).
enum class TacKeptAnswers {
  Untouched,  // the children's colour questions while they paint change nothing of the form
  Kept,       // a child's read-only question asked while it paints: answered once and kept
  Dropped,    // any other message may change the answers, before and while it is handled
};

TacKeptAnswers KeptAnswersOf(const TMessage& Message) {
  if (Message.Msg >= WM_CTLCOLORMSGBOX && Message.Msg <= WM_CTLCOLORSTATIC) return TacKeptAnswers::Untouched;
  if (Message.Msg == SM_ALPHACMD && KeepsAlphaAnswer(AlphaSubCommand(Message), Message.LParam))
    return TacKeptAnswers::Kept;
  return TacKeptAnswers::Dropped;
}

// The side steps around every message of a form, in one place. Before the message: the
// frame layouts kept for one message are let go (FormMessageTurn, provider_geometry.cpp) and,
// when the message may change them, the children's kept answers of the form's window are
// dropped (DropAlphaAnswers, kept_answers.cpp). After it: the answers are dropped again once
// the message is handled (Handled), and the layouts let go again on every way out, an
// exception included. Nothing here touches the provider, which the message may have freed.
class TacFormMessageScope {
 public:
  TacFormMessageScope(HWND Wnd, TacKeptAnswers Answers) : drop_(Answers == TacKeptAnswers::Dropped ? Wnd : nullptr) {
    FormMessageTurn();
    if (drop_) DropAlphaAnswers(drop_);
  }
  ~TacFormMessageScope() { FormMessageTurn(); }
  TacFormMessageScope(const TacFormMessageScope&) = delete;
  TacFormMessageScope& operator=(const TacFormMessageScope&) = delete;
  void Handled() const {
    if (drop_) DropAlphaAnswers(drop_);
  }

 private:
  HWND drop_;  // the window whose kept answers the message drops; nil: none
};

}  // namespace

void TsSkinProvider::FormMessage(TMessage& Message) {
  const HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  const TacKeptAnswers answers = KeptAnswersOf(Message);
  const TacFormMessageScope scope(wnd, answers);
  if (answers != TacKeptAnswers::Kept) {
    FormWindowProc(Message);
    scope.Handled();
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
  // The MDI steps of a message (provider_mdi.cpp), each asking the form's style itself:
  //   before the handler (here): a child behind a maximised child paints nothing
  //     (WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_PRINT): no handler, no form's procedure;
  //   WM_NCDESTROY of a child (above, skinned or not): the form's first, then its parent's
  //     line and client follow (MDIChildWindowGone);
  //   in RouteMessage's table, named with the handler they join:
  //     WM_CREATE         MDIChildCreating before the handler;
  //     WM_SIZE           MDISized between the form's handling with the frame's and the
  //                       client rectangle kept;
  //     WM_NCACTIVATE     MDIChildNcActivated between the form's handling and the frame's;
  //     WM_SETTEXT        MDIChildCaptionChange passes the text on under the parent's cover
  //                       in place of the form's own way;
  //     WM_SYSCOMMAND     a child's commands take its way (MDIChildSysCommand); a parent's
  //                       frame follows its own (MDIParentCommandDone in place of the rest);
  //     WM_CHILDACTIVATE  MDIParentFollowsActiveChild after the form's and the menu line's;
  //     WM_MDIACTIVATE,   MDIParentLineFollows after the form's handling;
  //     WM_MDIDESTROY
  //     CM_SHOWINGCHANGED MDIChildShown after the show effect;
  //   after the handler (here): an MDI form or child follows WM_ACTIVATE, WM_SHOWWINDOW,
  //     WM_PAINT and WM_MDIACTIVATE up once the form has handled them (MDIAfterMessage).
  if (!MDIChildPaintsNothing(Message) && !RouteMessage(Message)) CallSaved(Message);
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

// The one step a hit test takes besides its answer: a form adopted while shown under the
// mouse hears WM_NCHITTEST, WM_SETCURSOR and the mouse's moves and presses before the paint of
// its invalidated frame (input comes before paints, on Windows and Wine alike; both also
// move the mouse over a window newly shown under it), and no WM_NCCALCSIZE or
// WM_NCACTIVATE need come at all. Its first hit test sets it up, so that no mouse message
// meets a provider without its buttons, system menu style and menu line.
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
    //      provider_system_menu.cpp; moving and sizing: provider_move_size.cpp). The hit test
    //      only answers; the hovered button follows the moves and the leaves. The border
    //      window forwards its presses with its own hit code.
    // (The first hit test of an adopted form has run its deferred set-up: DeferredSetUp.)
    case WM_NCHITTEST: return window && NCHitTestMessage(Message);
    case WM_NCMOUSEMOVE: return window && NCMouseMove(Message, wnd);
    case WM_NCLBUTTONDOWN: return window && NCLButtonDown(Message, wnd);
    case WM_NCLBUTTONUP: return window && NCLButtonUp(Message, wnd);
    case WM_NCLBUTTONDBLCLK: return window && NCLButtonDblClk(Message, wnd);
    case WM_NCRBUTTONDOWN: return window && NCRButtonDown(Message);
    case WM_NCRBUTTONUP: return window && NCRButtonUp(Message);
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
      // The hovered caption button first, then the skin's hot window.
      if (!window) return false;
      HoverLeaves(wnd);
      return WmMouseLeave(Message);
    case CM_MOUSEENTER: return window && CmMouseEnter(Message);

    // ---- moving and sizing (provider_move_size.cpp; the hide effect: provider_show_hide.cpp)
    case WM_GETMINMAXINFO:
      if (window) WmGetMinMaxInfo(Message);
      return false;  // the form's own limits still apply
    case WM_WINDOWPOSCHANGING:
      // Neither a region being set nor a form being read moves or sizes the window; else
      // snapping and the bounds from before a stretch, then the hide effect.
      if (InRegionUpdate || Loading() || ownerForm_->Loading()) {
        Message.Result = 0;
        return true;
      }
      return window && (PosChanging(Message, wnd) || HideOnPosChanging(Message));
    case WM_WINDOWPOSCHANGED: return window && WmWindowPosChanged(Message);
    case WM_MOVE:
      if (window) StopButtonAnimations();
      return false;
    case WM_SIZING: return window && WmSizing(Message);
    case WM_EXITSIZEMOVE: return window && WmExitSizeMove(Message);

    // ---- painting, activation, the caption and the size (the frame: provider_paint.cpp; the
    //      client area: provider_client_paint.cpp; activation, the caption and the icon:
    //      provider_activation_caption.cpp; provider_size.cpp; what an MDI child leaves
    //      unpainted: MDIChildPaintsNothing in FormWindowProc; the MDI steps named with the
    //      handler: provider_mdi.cpp)
    case WM_NCPAINT: return window && WmNcPaint(Message);
    case WM_NCACTIVATE: return window && WmNcActivate(Message, &TsSkinProvider::MDIChildNcActivated);
    case WM_SETTEXT: return window && WmSetText(Message, &TsSkinProvider::MDIChildCaptionChange);
    case WM_SETICON: return window && WmSetIcon(Message);
    case WM_SIZE: return window && WmSize(Message, &TsSkinProvider::MDISized);
    case WM_ERASEBKGND: return window && WmEraseBkgnd(Message);
    case WM_PAINT: return window && WmPaint(Message);  // then MDIAfterMessage
    case WM_PRINT: return window && WmPrint(Message);

    // ---- menus (provider_menu_line.cpp, provider_mdi_icons.cpp, provider_system_menu.cpp)
    case WM_MEASUREITEM: return WmMeasureItem(Message);
    case WM_INITMENUPOPUP: return WmInitMenuPopup(Message);
    case WM_POPUPSYSTEMMENU: return WmPopupSystemMenu(Message);
    case WM_ENTERMENULOOP: return WmEnterMenuLoop(Message);
    case WM_EXITMENULOOP: return WmExitMenuLoop(Message);
    case WM_CONTEXTMENU: return window && WmContextMenu(Message);
    case CM_MENUCHANGED: return window && CmMenuChanged(Message);

    // ---- the window made and its state (provider_window_state.cpp)
    case WM_CREATE:
      MDIChildCreating();
      return WmCreate(Message);
    case WM_NCCREATE: return window && WmNcCreate(Message);
    case WM_ACTIVATE: return window && WmActivate(Message);  // then MDIAfterMessage
    case WM_SETREDRAW: return window && WmSetRedraw(Message);
    case WM_SETTINGCHANGE: return window && WmSettingChange(Message);
    case WM_SYSCOLORCHANGE: return window && WmSysColorChange(Message);
    case WM_STYLECHANGED: return window && WmStyleChanged(Message);
    case CM_ENABLEDCHANGED: return window && CmEnabledChanged(Message);
    case CM_FLOAT: return window && CmFloat(Message);

    // ---- window commands (provider_sys_command.cpp; an MDI child's and what follows an MDI
    //      parent's: provider_mdi.cpp) and the end of the session (provider_session_end.cpp)
    case WM_SYSCOMMAND:
      if (FormStyleIs(fsMDIChild)) {
        // With rmBorder a child's move and size are the outline drag too.
        if (!PrepareOutlineFromCommand(Message.WParam)) MDIChildSysCommand(Message);
        return true;
      }
      return window && WmSysCommand(Message, &TsSkinProvider::MDIParentCommandDone);
    case WM_QUERYENDSESSION: return window && WmQueryEndSession(Message);
    case WM_ENDSESSION: return window && WmEndSession(Message);

    // ---- showing and hiding (provider_show_hide.cpp)
    case WM_SHOWWINDOW: return window && WmShowWindow(Message);  // then MDIAfterMessage
    case WM_CLOSE: return window && WmClose(Message);
    case CM_VISIBLECHANGED:  // a first show has run the deferred set-up before (DeferredSetUp)
      return window && CmVisibleChanged(Message);
    case CM_SHOWINGCHANGED: {
      // Once the show effect ran to its end a maximised MDI child refreshes its parent.
      if (!window) return false;
      const TacCallOutWatch shown(*this);
      if (!CmShowingChanged(Message)) return false;
      if (shown.Provider()) MDIChildShown();
      return true;
    }

    // ---- the form's children come and go (provider_children.cpp)
    case WM_NOTIFY: return window && WmNotify(Message);
    case WM_PARENTNOTIFY: return window && WmParentNotify(Message);
    case CM_CONTROLLISTCHANGE: return window && CmControlListChange(Message);

    // ---- MDI parents and children (provider_mdi.cpp; the menu line: provider_menu_line.cpp)
    case WM_CHILDACTIVATE:
      if (!window) return false;
      if (PassOnFirst(Message)) {
        RemeasureMenuLine();
        MDIParentFollowsActiveChild();
      }
      return true;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:  // WM_MDIACTIVATE then MDIAfterMessage
      if (!window) return false;
      if (PassOnFirst(Message, TacStillThere::Provider)) MDIParentLineFollows(wnd);
      return true;

    // ---- the skin editor's live preview (provider_live_skin.cpp)
    case WM_COPYDATA:
      if (!window) return false;
      LiveSkinPush(Message);
      return true;
    case SM_PREVIEWCMD: return window && SmPreviewCmd(Message);

    // ---- answered with 0 here, never passed on
    case WM_PRINTCLIENT:
    case kRegionQueryMsg:
    case WM_ENTERIDLE:
    case WM_DWMSENDICONICTHUMBNAIL:  // the forms supply no taskbar thumbnails of their own
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
    case kQueryOwnerMsg:
      if (!window) return false;
      Message.Result = 0;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- calling out

bool TsSkinProvider::PassOnFirst(TMessage& Message, TacStillThere Needed) {
  const TacCallOutWatch still(*this);
  CallSaved(Message);
  return still.Still(Needed);
}

}  // namespace qv::skin
