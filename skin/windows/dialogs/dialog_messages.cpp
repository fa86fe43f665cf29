// The dialog adapter's window procedure: the skin's own commands and the window messages,
// each passed to the part of the adapter that handles it.
#include "windows/dialogs/dialog_wnd.h"
#include "gdi/control_tree.h"

#include "forms/border/border_form.h"
#include "gdi/layered_windows.h"
#include "gdi/alpha_message.h"
#include "gdi/engine_flags.h"
#include "gdi/skin_manager.h"
#include "gui/menus.h"
#include "gui/messages.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// The class library's request to re-create a dialog's children.
constexpr UINT kRecreateChildren = 0x52E;

}  // namespace

void TacDialogWnd::WndProc(TMessage& m) {
  HWND wnd = CtrlHandle;
  if (!SkinsWindow()) {
    TacScrollWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = Manager();
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    const bool own = OwnCommand(m);
    switch (cmd) {
      case AC_NEWSKIN:
        SyncBorderForm();
        if (own) {
          SkinData->UpdateIndexes();
          CaptionIndex = man->GetSkinIndex(kCaptionSection);
          LoadButtonImages();
          SkinData->BgDirty = true;
          RegionDirty = true;
        }
        // The scroll-window procedure passes the message on to the direct children.
        TacScrollWnd::WndProc(m);
        return;
      case AC_REFRESH:
        if (own) {
          SkinData->UpdateIndexes();
          CaptionIndex = man->GetSkinIndex(kCaptionSection);
          LoadButtonImages();
          RegionDirty = true;
        }
        SyncBorderForm();
        SkinData->Invalidate();
        if (BorderForm) UpdateBorderForm(true);
        TacScrollWnd::WndProc(m);
        return;
      case AC_SETUPDATING:
        SkinData->SetHeld(kHoldParent, LOWORD(m.WParam) == 1);
        if (SkinData->HeldBack()) SkinData->BgDirty = true;
        TacScrollWnd::WndProc(m);
        return;
      case AC_QUERYPREPARING:
        m.Result = SkinData->HeldBack() ? 1 : 0;
        return;
      case AC_REPAINTNOW:
        UpdateBorderForm(false);
        TacScrollWnd::WndProc(m);
        return;
      case AC_QUERYPOSDEPENDENT: {
        const TsGeneralData* s = SkinData->Section();
        m.Result = s && s->GradientPercent + s->ImagePercent > 0 ? 1 : 0;
        return;
      }
      case AC_GETBGCOLOR:
        m.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, wnd));
        return;
      case AC_ADOPTCHILDREN:
        if (Provider) Provider->AdaptChildren(wnd);
        TacScrollWnd::WndProc(m);
        return;
      case AC_GETBGINFO:
        AnswerBgInfo(m);
        return;
      case AC_GETCLIENTOFFSET:
        m.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
        return;
      default:
        TacScrollWnd::WndProc(m);
        return;
    }
  }

  switch (m.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
      PressedButton = 0;
      FreeButtonAnimations();
      HideAllGlowWindows();
      FreeBorderForm();
      TacScrollWnd::WndProc(m);  // the dialog's own procedure, then the window given back
      return;
    }
    case WM_NCHITTEST:
      m.Result = HitTest(m);
      return;
    // The mouse on the frame (dialog_frame_mouse.cpp).
    case WM_NCLBUTTONDOWN:
      NcLButtonDown(m);
      return;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      ButtonUp(m);
      return;
    case WM_NCLBUTTONDBLCLK:
      NcLButtonDblClk(m);
      return;
    case WM_NCRBUTTONDOWN:
      NcRButtonDown(m);
      return;
    case WM_NCRBUTTONUP:
      NcRButtonUp(m);
      return;
    case WM_MOUSEMOVE:
      if (DefaultManager && IsWindowEnabled(wnd)) DefaultManager->SetHotWindow(nullptr);
      TacScrollWnd::WndProc(m);
      return;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      if (!PressedButton) SetHotButton(0, true);
      TacScrollWnd::WndProc(m);
      return;
    case WM_SIZE:
      SkinData->BgDirty = true;
      RegionDirty = true;
      CallPrev(m);
      if (BorderForm && !AnimationInProgress) UpdateBorderForm(true);
      RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
      return;
    case WM_SETFOCUS:
      CallPrev(m);
      if (HWND active = GetActiveWindow())
        RedrawWindow(active, nullptr, nullptr, kRedrawAll);
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETICON:
      CallPrev(m);
      if (m.Msg == WM_SETTEXT) Caption = GetWndTextA(wnd);
      if (m.Msg == WM_SETICON) ReadIcon();
      if (IsWindowVisible(wnd)) {
        SkinData->BgDirty = true;
        if (m.Msg == WM_SETTEXT && BorderForm)
          UpdateBorderForm(true);
        else
          SendMessageA(wnd, WM_NCPAINT, 1, 0);
      }
      return;
    case WM_PAINT:
      if (ValidateOnlyPaint) {
        ValidateUnpainted(wnd);
        m.Result = 0;
        return;
      }
      CallPrev(m);
      return;
    case WM_ERASEBKGND:
      EraseBackground(m);
      return;
    case WM_SHOWWINDOW: {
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
      return;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
      // The system menu's items (owned by the dialog while it is open) draw themselves;
      // the dialog's own procedure sees the message as well.
      LRESULT drawn = 0;
      if (dis && dis->CtlType == ODT_MENU && IsLiveMenuItem(reinterpret_cast<const void*>(dis->itemData)))
        drawn = SendMessageA(PopupListWindow(), WM_DRAWITEM, m.WParam, m.LParam);
      TacScrollWnd::WndProc(m);
      if (drawn) m.Result = drawn;
      return;
    }
    case WM_MEASUREITEM: {
      // The system menu's items (owned by the dialog while it is open) measure themselves.
      const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam);
      if (mis && mis->CtlType == ODT_MENU && IsLiveMenuItem(reinterpret_cast<const void*>(mis->itemData))) {
        m.Result = SendMessageA(PopupListWindow(), WM_MEASUREITEM, m.WParam, m.LParam);
        return;
      }
      TacScrollWnd::WndProc(m);
      return;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
      const bool hiding = wp && (wp->flags & SWP_HIDEWINDOW);
      if (hiding && WindowLayered(wnd)) RegionDirty = true;
      CallPrev(m);
      TacFormAnimation* hide = man && man->AnimEffects() ? man->AnimEffects()->DialogHide() : nullptr;
      if (hiding && hide && hide->Active() && hide->Time() != 0) {
        // The animation takes the border window over and frees it.
        RunHideAnimation();
      } else if (hiding) {
        // Hidden with the dialog and kept: shown again with it.
        UpdateBorderForm(false);
      } else if (!(StateFlags & kBlendOnMoving)) {
        // Shown again: the border window comes back with its picture.
        UpdateBorderForm(wp && (wp->flags & SWP_SHOWWINDOW));
      }
      return;
    }
    case WM_NCPAINT:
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
      return;
    case WM_NCACTIVATE:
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
      return;
    case WM_GETDLGCODE:
      m.Result = 0;
      return;
    case WM_COMMAND: {
      TacFormAnimation* hide = man && man->AnimEffects() ? man->AnimEffects()->DialogHide() : nullptr;
      const WORD id = LOWORD(m.WParam);
      if ((id == IDCANCEL || id == IDNO) && hide && hide->Active() && hide->Time() != 0) CaptureBeforeHide();
      TacScrollWnd::WndProc(m);
      return;
    }
    case WM_CTLCOLORDLG:
      m.Result = reinterpret_cast<LRESULT>(DialogBrush());
      return;
    case WM_USER + 1:
      TacScrollWnd::WndProc(m);
      if (Provider && IsWindow(wnd)) Provider->AdaptChildren(wnd);
      return;
    case kRecreateChildren:
      CallPrev(m);
      if (Provider && IsWindow(wnd)) Provider->AdaptChildren(wnd);
      RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
      return;
    case CM_VISIBLECHANGED:
      TacScrollWnd::WndProc(m);
      if (m.WParam == 0) FreeButtonAnimations();  // hidden: the button animations are freed
      return;
    default:
      break;
  }
  TacScrollWnd::WndProc(m);
  if (Released || !IsWindow(wnd)) return;
  switch (m.Msg) {
    case WM_SYSCOMMAND:
      switch (m.WParam & 0xFFF0) {
        case kScDragMove & 0xFFF0:
          if (m.WParam == kScDragMove) {
            RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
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
      return;
    case WM_EXITSIZEMOVE:
      UpdateBorderForm(false);
      return;
    default:
      return;
  }
}

}  // namespace qv::skin
