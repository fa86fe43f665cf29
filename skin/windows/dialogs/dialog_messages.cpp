// The dialog adapter's window procedure: the skin's own commands and the window messages,
// each passed to the part of the adapter that handles it.
#include "windows/dialogs/dialog_wnd.h"
#include "gdi/messages/control_tree.h"

#include "forms/border/border_form.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/menus.h"
#include "gui/messages/messages.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// The class library's request to re-create a dialog's children.
constexpr UINT kRecreateChildren = 0x52E;

}  // namespace

// The window procedure reads as a table: the skin's commands, then each window message to
// its handler; what no handler takes goes to the scroll-window procedure, after which a few
// messages are followed up.
void TacDialogWnd::WndProc(TMessage& m) {
  if (!SkinsWindow()) {
    TacScrollWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    SkinCommand(m);
    return;
  }
  if (WindowMessage(m)) return;
  TacScrollWnd::WndProc(m);
  if (Released || !IsWindow(CtrlHandle)) return;
  switch (m.Msg) {
    case WM_SYSCOMMAND:
      SysCommandDone(m);
      return;
    case WM_EXITSIZEMOVE:
      UpdateBorderForm(false);
      return;
    default:
      return;
  }
}

// The commands that are answered here end here; the others go on to the scroll-window
// procedure, which passes them on to the direct children.
void TacDialogWnd::SkinCommand(TMessage& m) {
  switch (AlphaSubCommand(m)) {
    case AC_NEWSKIN:
      NewSkin(m);
      break;
    case AC_REFRESH:
      RefreshSkin(m);
      break;
    case AC_SETUPDATING:
      SkinData->SetHeld(kHoldParent, LOWORD(m.WParam) == 1);
      if (SkinData->HeldBack()) SkinData->BgDirty = true;
      break;
    case AC_QUERYPREPARING:
      m.Result = SkinData->HeldBack() ? 1 : 0;
      return;
    case AC_REPAINTNOW:
      UpdateBorderForm(false);
      break;
    case AC_QUERYPOSDEPENDENT: {
      const TsGeneralData* s = SkinData->Section();
      m.Result = s && s->GradientPercent + s->ImagePercent > 0 ? 1 : 0;
      return;
    }
    case AC_GETBGCOLOR:
      m.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, CtrlHandle));
      return;
    case AC_ADOPTCHILDREN:
      if (Provider) Provider->AdaptChildren(CtrlHandle);
      break;
    case AC_GETBGINFO:
      AnswerBgInfo(m);
      return;
    case AC_GETCLIENTOFFSET:
      m.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
      return;
    default:
      break;
  }
  TacScrollWnd::WndProc(m);
}

// True when the handler took the message whole (the scroll-window procedure included where it
// needs it).
bool TacDialogWnd::WindowMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      Destroyed(m);
      return true;
    // The mouse on the frame (dialog_frame_mouse.cpp). The hit test only answers; the hovered
    // button follows the moves and the leaves.
    case WM_NCHITTEST:
      m.Result = HitTest(m);
      return true;
    case WM_NCMOUSEMOVE:
      FrameMouseMove(m);
      return false;  // the scroll bars hear of it as well
    case WM_NCLBUTTONDOWN:
      NcLButtonDown(m);
      return true;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      ButtonUp(m);
      return true;
    case WM_NCLBUTTONDBLCLK:
      NcLButtonDblClk(m);
      return true;
    case WM_NCRBUTTONDOWN:
      NcRButtonDown(m);
      return true;
    case WM_NCRBUTTONUP:
      NcRButtonUp(m);
      return true;
    case WM_MOUSEMOVE:
      if (DefaultManager && IsWindowEnabled(CtrlHandle)) DefaultManager->SetHotWindow(nullptr);
      ClientMouseMove();
      return false;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      if (!PressedButton) SetHotButton(0, true);
      return false;
    // The window.
    case WM_SIZE:
      Sized(m);
      return true;
    case WM_STYLECHANGED:
      // The caption and the buttons follow the style (the caption's height is read from it).
      TacScrollWnd::WndProc(m);
      if (!Released && IsWindow(CtrlHandle)) LayoutButtons(FrameLayout());
      return true;
    case WM_SETFOCUS:
      CallPrev(m);
      if (HWND active = GetActiveWindow()) RedrawWindow(active, nullptr, nullptr, kRedrawAll);
      return true;
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETICON:
      TitleChanged(m);
      return true;
    case WM_SHOWWINDOW:
      ShowChanged(m);
      return true;
    case WM_WINDOWPOSCHANGED:
      PosChanged(m);
      return true;
    case WM_COMMAND:
      // The dialog closing by its cancel buttons is captured first for the hide effect.
      if ((LOWORD(m.WParam) == IDCANCEL || LOWORD(m.WParam) == IDNO) && HideAnimates()) CaptureBeforeHide();
      return false;
    case CM_VISIBLECHANGED:
      TacScrollWnd::WndProc(m);
      if (m.WParam == 0) FreeButtonAnimations();  // hidden: the button animations are freed
      return true;
    // Painting.
    case WM_PAINT:
      if (ValidateOnlyPaint) {
        ValidateUnpainted(CtrlHandle);
        m.Result = 0;
      } else {
        CallPrev(m);
      }
      return true;
    case WM_ERASEBKGND:
      EraseBackground(m);
      return true;
    case WM_NCPAINT:
      NcPaint(m);
      return true;
    case WM_NCACTIVATE:
      NcActivate(m);
      return true;
    case WM_CTLCOLORDLG:
      m.Result = reinterpret_cast<LRESULT>(DialogBrush());
      return true;
    // The system menu's items while it is open, owned by the dialog.
    case WM_DRAWITEM:
      DrawMenuItem(m);
      return true;
    case WM_MEASUREITEM:
      return MeasureMenuItem(m);
    case WM_GETDLGCODE:
      m.Result = 0;
      return true;
    // New child windows get their adapters.
    case WM_USER + 1:
      TacScrollWnd::WndProc(m);
      AdaptNewChildren();
      return true;
    case kRecreateChildren:
      CallPrev(m);
      AdaptNewChildren();
      RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------
// The skin's commands.

// The skin's indexes, the caption's and the buttons' pictures read anew; the region follows.
void TacDialogWnd::ReadSkinIndexes() {
  SkinData->UpdateIndexes();
  CaptionIndex = Manager()->GetSkinIndex(kCaptionSection);
  LoadButtonImages();
  LayoutButtons(FrameLayout());
  RegionDirty = true;
}

void TacDialogWnd::NewSkin(const TMessage& m) {
  SyncBorderForm();
  if (!OwnCommand(m)) return;
  ReadSkinIndexes();
  SkinData->BgDirty = true;
}

void TacDialogWnd::RefreshSkin(const TMessage& m) {
  if (OwnCommand(m)) ReadSkinIndexes();
  SyncBorderForm();
  SkinData->Invalidate();
  if (BorderForm) UpdateBorderForm(true);
}

// ---------------------------------------------------------------------------------------
// The window.

void TacDialogWnd::Destroyed(TMessage& m) {
  PressedButton = 0;
  FreeButtonAnimations();
  HideAllGlowWindows();
  FreeBorderForm();
  TacScrollWnd::WndProc(m);  // the dialog's own procedure, then the window given back
}

void TacDialogWnd::Sized(TMessage& m) {
  SkinData->BgDirty = true;
  RegionDirty = true;
  CallPrev(m);
  // The buttons follow the size at once, also on a hidden dialog that no paint lays out.
  LayoutButtons(FrameLayout());
  if (BorderForm && !AnimationInProgress) UpdateBorderForm(true);
  RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

// The state, caption or icon changed: the frame shows it (the border window the caption).
void TacDialogWnd::TitleChanged(TMessage& m) {
  HWND wnd = CtrlHandle;
  CallPrev(m);
  if (m.Msg == WM_SETTEXT) Caption = GetWndTextA(wnd);
  if (m.Msg == WM_SETICON) ReadIcon();
  if (!IsWindowVisible(wnd)) return;
  SkinData->BgDirty = true;
  if (m.Msg == WM_SETTEXT && BorderForm)
    UpdateBorderForm(true);
  else
    SendMessageA(wnd, WM_NCPAINT, 1, 0);
}

// Shown without the system's transitions; with the dialog show effect, by its animation.
void TacDialogWnd::ShowChanged(TMessage& m) {
  HWND wnd = CtrlHandle;
  TsSkinManager* man = Manager();
  const bool layered = WindowLayered(wnd);
  const bool composition = IsDwmCompositionEnabled();
  if (composition && !layered) AddExStyle(wnd, WS_EX_LAYERED);
  CallPrev(m);
  if (composition && !layered) RemoveExStyle(wnd, WS_EX_LAYERED);
  DisableDwmTransitions(wnd, true);
  TacDialogShow* show = man && man->AnimEffects() ? man->AnimEffects()->DialogShow() : nullptr;
  if (m.WParam && show && show->Active() && show->Time() != 0) {
    Caption = GetWndTextA(wnd);
    if (Provider) Provider->AdaptChildren(wnd);
    ChildrenAdapted = true;
    RunShowAnimation();
  }
}

// Hidden: by the hide effect's animation, or with the border window; shown again: the border
// window comes back with its picture.
void TacDialogWnd::PosChanged(TMessage& m) {
  const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
  const bool hiding = wp && (wp->flags & SWP_HIDEWINDOW);
  if (hiding && WindowLayered(CtrlHandle)) RegionDirty = true;
  CallPrev(m);
  if (hiding && HideAnimates()) {
    // The animation takes the border window over and frees it.
    RunHideAnimation();
  } else if (hiding) {
    // Hidden with the dialog and kept: shown again with it.
    UpdateBorderForm(false);
  } else if (!(StateFlags & kBlendOnMoving)) {
    UpdateBorderForm(wp && (wp->flags & SWP_SHOWWINDOW));
  }
}

// The dialog hide effect is on and takes time.
bool TacDialogWnd::HideAnimates() const {
  TsSkinManager* man = Manager();
  TacFormAnimation* hide = man && man->AnimEffects() ? man->AnimEffects()->DialogHide() : nullptr;
  return hide && hide->Active() && hide->Time() != 0;
}

void TacDialogWnd::AdaptNewChildren() {
  if (Provider && IsWindow(CtrlHandle)) Provider->AdaptChildren(CtrlHandle);
}

// After the dialog's own procedure: the end of a drag repaints the frame and places the
// border window; maximising or restoring resets the maximise button and the menu.
void TacDialogWnd::SysCommandDone(const TMessage& m) {
  switch (m.WParam & 0xFFF0) {
    case kScDragMove & 0xFFF0:
      if (m.WParam == kScDragMove) {
        RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        UpdateBorderForm(false);
      }
      break;
    case SC_MAXIMIZE:
    case SC_RESTORE:
      ButtonMax.State = 0;
      SetHotButton(0, false);
      SkinData->BgDirty = true;
      RegionDirty = true;
      if (SystemMenu) SystemMenu->UpdateItems();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// The frame and the system menu's items.

void TacDialogWnd::NcPaint(TMessage& m) {
  HWND wnd = CtrlHandle;
  if (!IsWindowVisible(wnd)) {
    m.Result = 0;
    return;
  }
  ReadGeometry();
  Caption = GetWndTextA(wnd);
  // A hidden border window is shown (with its picture).
  if (BorderForm) UpdateBorderForm(BorderForm->Handle() && !IsWindowVisible(BorderForm->Handle()));
  PaintFrame();
  m.Result = 1;
}

// The system's activation look drawn with drawing off; the skin's frame follows.
void TacDialogWnd::NcActivate(TMessage& m) {
  HWND wnd = CtrlHandle;
  if (!IsWindowVisible(wnd)) {
    CallPrev(m);
    Active = m.WParam != 0;
    return;
  }
  SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
  CallPrev(m);
  Active = m.WParam != 0;
  SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
  SkinData->BgDirty = true;
  SendMessageA(wnd, WM_NCPAINT, 1, 0);
  if (BorderForm) UpdateBorderForm(true);
}

// The system menu's items draw themselves; the dialog's own procedure sees the message as
// well.
void TacDialogWnd::DrawMenuItem(TMessage& m) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
  LRESULT drawn = 0;
  if (dis && dis->CtlType == ODT_MENU && IsLiveMenuItem(reinterpret_cast<const void*>(dis->itemData)))
    drawn = SendMessageA(PopupListWindow(), WM_DRAWITEM, m.WParam, m.LParam);
  TacScrollWnd::WndProc(m);
  if (drawn) m.Result = drawn;
}

// The system menu's items measure themselves; other items are the dialog's.
bool TacDialogWnd::MeasureMenuItem(TMessage& m) {
  const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam);
  if (!mis || mis->CtlType != ODT_MENU || !IsLiveMenuItem(reinterpret_cast<const void*>(mis->itemData)))
    return false;
  m.Result = SendMessageA(PopupListWindow(), WM_MEASUREITEM, m.WParam, m.LParam);
  return true;
}

}  // namespace qv::skin
