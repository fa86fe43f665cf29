// The skin provider's mouse handling over the frame: where each mouse message goes.
#include "core/alpha_commands.h"
#include "forms/provider/outline_drag.h"
#include "forms/provider/provider_mouse.h"
#include "forms/provider/system_menu.h"
#include "gdi/alpha_message.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"
#include "gui/menus.h"

namespace qv::skin {

namespace {

constexpr UINT kMouseLeave = 0x02A3;    // WM_MOUSELEAVE
constexpr UINT kNCMouseLeave = 0x02A2;  // WM_NCMOUSELEAVE
constexpr UINT kCMMouseLeave = 0xB014;  // CM_MOUSELEAVE
constexpr WPARAM kScDragMove = 0xF012;  // SC_MOVE + HTCAPTION
constexpr int32_t kBorderFrameHit = 19;  // what the border window answers inside its frame

bool IsSizingCode(int32_t Code) { return Code >= HTLEFT && Code <= HTBOTTOMRIGHT; }

// The form's skinned system menu; nil without.
TPopupMenu* SystemMenuOf(const TsSkinProvider& P) { return P.SystemMenu; }

// True while Wnd still belongs to P (a nested message loop may have freed the form).
bool StillServes(const TsSkinProvider& P, HWND Wnd) {
  return IsWindow(Wnd) &&
         SendAlphaCmd(Wnd, AC_QUERYPROVIDER, 0) ==
             reinterpret_cast<LRESULT>(static_cast<const IacFormProvider*>(&P));
}

}  // namespace

void TsSkinProvider::CancelMouseTracking() {
  HWND wnd = FormWnd(*this);
  if (g_outline.Owner == this) {
    CloseOutline(*this);
    g_outline.Pending = false;
  }
  if (CaptionButtonDown) {
    CaptionButtonDown = false;
    if (TacCaptionButtonState* b = ButtonByCode(HotButton)) b->State = 0;
    HotButton = 0;
  }
  if (wnd && GetCapture() == wnd) ReleaseCapture();
}

bool TsSkinProvider::MouseMessage(TMessage& Message) {
  HWND wnd = FormWnd(*this);
  if (!wnd) return false;
  // The border window forwards frame input with hit code -1: the code is its hit test's.
  if (borderForm_ && static_cast<int32_t>(Message.WParam) == -1 &&
      (Message.Msg == WM_NCLBUTTONDOWN || Message.Msg == WM_NCLBUTTONUP || Message.Msg == WM_NCRBUTTONUP ||
       Message.Msg == WM_NCLBUTTONDBLCLK))
    Message.WParam = static_cast<WPARAM>(borderForm_->HitTest(Message));
  switch (Message.Msg) {
    case WM_NCHITTEST: {
      if (!drawNonClientArea_ || FrameLayout().CaptionHeight(true) == 0) return false;
      // (OnExtHitTest belongs to the border window's hit test, not to the form's.)
      const POINT pt = MessagePoint(Message);
      const int32_t code = HitTest(pt.x, pt.y);
      if (code == HTNOWHERE || code == HTCLIENT || code == HTCAPTION || code == HTMENU) {
        // The system's own answer stands for the client, the caption and the menu.
        CallSaved(Message);
        SetHotButton(0, true);
      } else {
        Message.Result = code;
      }
      return true;
    }

    case WM_NCLBUTTONDOWN: {
      const int32_t code = static_cast<int32_t>(Message.WParam);
      if (!drawNonClientArea_) {
        // The system draws the frame, but its icon still opens the skinned system menu.
        if (code != HTSYSMENU || !SystemMenuOf(*this)) return false;
        const TacFrameLayout l = FrameLayout();
        RECT r{};
        GetWindowRect(wnd, &r);
        PopupSystemMenu(r.left + l.FrameWidthExt,
                        r.top + l.InnerBorderWidth(true) + HitFrame().IconRect.Height() + l.InnerFrame);
        Message.Result = 0;
        return true;
      }
      const POINT pt = MessagePoint(Message);
      // The border window's answer inside its frame is not ours to act on.
      if (code == HTMENU || (borderForm_ && code == kBorderFrameHit)) return false;
      if (IsButtonCode(code)) {
        if (!MDIButtonAllowed(code)) {
          Message.Result = 0;
          return true;
        }
        SetPressedButton(code);
        if (CaptionButtonDown) {
          SetCapture(wnd);
          // A title button hears of the press at the message's (screen) coordinates.
          if (code >= kTitleButtonCodeBase && code - kTitleButtonCodeBase < titleButtons_->Count())
            titleButtons_->Items(code - kTitleButtonCodeBase)->MouseDown(mbLeft, 0, pt.x, pt.y);
        }
        Message.Result = 0;
        return true;
      }
      if (code == HTSYSMENU) {
        SetHotButton(0, true);
        TPopupMenu* menu = SystemMenuOf(*this);
        if (!menu) return false;
        TsSkinManager* m = SkinManager();
        if (m && !m->SkinnedPopups()) {
          // A plain menu would swallow the second click of a double click (which closes).
          const bool updatingBefore = skinData_->Updating;
          iconMenuWaiting_ = true;
          WaitProcessing(200);
          if (!StillServes(*this, wnd)) return true;
          iconMenuWaiting_ = false;
          if (skinData_->Updating) {
            // A double click asked to close and the form stayed: the menu is dropped, and
            // the frame paints again.
            if (!updatingBefore) skinData_->Updating = false;
            return true;
          }
        }
        const TacFrameLayout l = FrameLayout();
        RECT r{};
        GetWindowRect(wnd, &r);
        const TacRect icon = HitFrame().IconRect;
        if (ownerForm_->FormStyle() == fsMDIChild && MDIParentProvider()) {
          // Below the child's caption, wherever the child lies in its parent.
          const POINT o = ScreenToFrame(0, 0);
          PopupSystemMenu(-o.x, -o.y + l.CaptionHeight(false) + 4);
          return true;
        }
        PopupSystemMenu(r.left + l.FrameWidth, r.top + l.InnerBorderWidth(true) + icon.Height() + l.InnerFrame);
        return true;
      }
      if (IsIconic(wnd)) {
        SendMessageW(wnd, WM_SYSCOMMAND, kScDragMove, 0);
        return true;
      }
      SetHotButton(0, true);
      if (IsZoomed(wnd)) {
        // A maximised form is not moved by its caption.
        const POINT f = ScreenToFrame(pt.x, pt.y);
        const TacFrameLayout l = FrameLayout();
        if (f.y >= 0 && f.y <= l.CaptionHeight(false) + l.InnerFrameExt) {
          if (GetActiveWindow() != wnd) SetActiveWindow(wnd);
          return true;
        }
        return false;
      }
      BOOL fullDrag = FALSE;
      SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
      if (!fullDrag) return false;
      // With rmBorder every code but the menu's (passed on above) moves the form by an outline,
      // the sizing edges size it.
      if (resizeMode_ != rmBorder || !ownerForm_->Enabled() || g_outline.Active) {
        // Dragged by the caption with fading.
        TsSkinManager* m = SkinManager();
        TacBlendOnMoving* blend = m ? m->AnimEffects()->BlendOnMoving() : nullptr;
        if (code != HTCAPTION || ownerForm_->FormStyle() == fsMDIChild || IsIconic(wnd) || !blend ||
            !blend->Active() || blend->BlendValue() == 255 || !allowBlendOnMoving_)
          return false;
        if (!FormActive) {
          FormActive = true;
          RepaintNonClient();
        }
        if (GetFocus() != wnd) SetFocus(wnd);
        StartBlendOnMoving();
        return true;
      }
      // Moved or sized by an inverted outline; the form follows on release.
      if (GetActiveWindow() != wnd) SetActiveWindow(wnd);
      g_outline.Move = !IsSizingCode(code);
      g_outline.Kind = g_outline.Move ? 0 : code;
      g_outline.Pending = true;
      SetCapture(wnd);
      BeginOutlineDrag(pt.x, pt.y);
      return true;
    }

    case WM_NCLBUTTONUP: {
      if (g_outline.Active && g_outline.Owner == this) {
        const POINT pt = MessagePoint(Message);
        EndOutlineDrag(pt.x, pt.y);
        return true;
      }
      if (!drawNonClientArea_) return false;
      const int32_t code = static_cast<int32_t>(Message.WParam);
      if (IsButtonCode(code)) return ReleaseCaptionButton(*this, code, MessagePoint(Message));
      if (CaptionButtonDown) return ReleaseCaptionButton(*this, HotButton, MessagePoint(Message));
      if (IsIconic(wnd) && MDIParentProvider()) {
        // A minimised form beside an MDI parent opens its menu where it was clicked.
        const POINT pt = MessagePoint(Message);
        PopupSystemMenu(pt.x, pt.y);
        Message.Result = 0;
        return true;
      }
      return false;
    }

    case WM_LBUTTONUP: {
      if (g_outline.Active && g_outline.Owner == this) {
        POINT pt = MessagePoint(Message);
        ClientToScreen(wnd, &pt);
        EndOutlineDrag(pt.x, pt.y);
        return true;
      }
      // Only a press of a caption button ends here; WParam holds key flags, not a hit code.
      if (!drawNonClientArea_ || !CaptionButtonDown || HotButton <= 0) return false;
      POINT pt = MessagePoint(Message);
      ClientToScreen(wnd, &pt);
      return ReleaseCaptionButton(*this, HotButton, pt);
    }

    case WM_MOUSEMOVE: {
      // The mouse is over the form itself: no control of another window stays hot.
      if (TsSkinManager* m = SkinManager(); m && m->HotWindow()) m->SetHotWindow(nullptr);
      if (g_outline.Active && g_outline.Owner == this) {
        // The form hears of the move first (its own handlers, the control under the mouse).
        const std::shared_ptr<bool> alive = alive_;
        CallSaved(Message);
        if (!*alive || !IsWindow(wnd) || !g_outline.Active || g_outline.Owner != this) return true;
        POINT pt = MessagePoint(Message);
        ClientToScreen(wnd, &pt);
        OutlineMouseMove(*this, pt);
        return true;
      }
      if (!CaptionButtonDown || HotButton <= 0 || GetCapture() != wnd) return false;
      {
        // The form hears of the move first here too; its handlers may end the press.
        const std::shared_ptr<bool> alive = alive_;
        CallSaved(Message);
        if (!*alive || !IsWindow(wnd) || !CaptionButtonDown || HotButton <= 0) return true;
      }
      // While the button is held the pressed look follows the mouse on and off it.
      POINT pt = MessagePoint(Message);
      ClientToScreen(wnd, &pt);
      if (TacCaptionButtonState* b = ButtonByCode(HotButton)) {
        const int32_t state = RectHolds(b->Rect, ScreenToFrame(pt.x, pt.y)) ? 2 : 0;
        if (state != b->State) {
          b->State = state;
          RedrawCaptionButton(HotButton);
        }
      }
      return true;
    }

    case WM_KEYDOWN:
      if (Message.WParam == VK_ESCAPE && g_outline.Active && g_outline.Owner == this) {
        CancelMouseTracking();
        return true;
      }
      return false;

    case WM_CAPTURECHANGED:
      if (g_outline.Active && g_outline.Owner == this && reinterpret_cast<HWND>(Message.LParam) != wnd) {
        CloseOutline(*this);
        g_outline.Pending = false;
      }
      // Another window took the mouse during a press: the press is cancelled.
      if (CaptionButtonDown && reinterpret_cast<HWND>(Message.LParam) != wnd) SetHotButton(0, true);
      return false;

    case kMouseLeave:
    case kNCMouseLeave:
    case kCMMouseLeave:
      if (CaptionButtonDown && GetCapture() == wnd) return false;
      // The client area's leave also comes when the mouse goes from the client onto a
      // caption button, after the hit test made that button hot: the hover stays while the
      // cursor rests on it (the frame's own leave is asked for again).
      if (CursorOnHotButton(*this, wnd)) {
        TrackLeave(wnd);
        return false;
      }
      SetHotButton(0, true);
      return false;

    case WM_NCLBUTTONDBLCLK: {
      if (!drawNonClientArea_) return false;
      const int32_t code = static_cast<int32_t>(Message.WParam);
      Message.Result = 0;
      if (g_outline.Active && g_outline.Owner == this) {
        const POINT pt = MessagePoint(Message);
        EndOutlineDrag(pt.x, pt.y);
      }
      if (code == HTCAPTION) {
        const bool minimized = IsIconic(wnd) != FALSE, maximized = IsZoomed(wnd) != FALSE;
        const TacSysMenuRules r = SysMenuRules();
        const std::shared_ptr<bool> alive = alive_;
        bool sent = true;
        if ((r.VisibleClose && (r.EnabledMax || r.EnabledRestore)) || (!HasFrame() && minimized))
          SendSysCommand(wnd, maximized || minimized ? SC_RESTORE : SC_MAXIMIZE);
        else if (minimized)
          SendSysCommand(wnd, SC_RESTORE);
        else
          sent = false;
        if (sent && *alive)
          if (auto* sys = dynamic_cast<TsSystemMenu*>(SystemMenu)) sys->SyncItems(false);
      } else if (code == HTSYSMENU) {
        // The pending single-click menu is dropped.
        const bool dropMenu = [&] {
          TsSkinManager* m = SkinManager();
          return m && !m->SkinnedPopups();
        }();
        const bool updatingBefore = skinData_->Updating;
        if (dropMenu) skinData_->Updating = true;
        const std::shared_ptr<bool> alive = alive_;
        ownerForm_->Close();
        // A refused close: without a waiting press to drop its menu, the form paints again.
        if (dropMenu && *alive && StillServes(*this, wnd) && !iconMenuWaiting_ && !updatingBefore)
          skinData_->Updating = false;
      }
      return true;
    }

    case WM_NCRBUTTONDOWN:
      // The menu opens on the release.
      return drawNonClientArea_ && (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU);

    case WM_NCRBUTTONUP: {
      if (!drawNonClientArea_ || !HasFrame()) return false;
      const POINT pt = MessagePoint(Message);
      const int32_t code = borderForm_ ? static_cast<int32_t>(Message.WParam) : HitTest(pt.x, pt.y);
      if (code == HTCAPTION || code == HTSYSMENU) {
        SetHotButton(0, true);
        PopupSystemMenu(pt.x, pt.y);
      }
      return true;
    }

    case WM_GETMINMAXINFO:
      if (!Message.LParam || !GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(Message.LParam))) return false;
      Message.Result = 0;
      return false;  // the form's own limits still apply

    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
      if (!pos || IsZoomed(wnd) || (pos->flags & SWP_NOMOVE) || (pos->x == 0 && pos->y == 0) ||
          !ownerForm_->Showing())
        return false;
      // Snapping first; a stretched form then takes its size from before the stretch.
      if (screenSnap_) {
        RECT work{};
        GetWorkArea(work);
        const int32_t w = (pos->flags & SWP_NOSIZE) ? WindowRectWidth(wnd) : pos->cx;
        const int32_t h = (pos->flags & SWP_NOSIZE) ? WindowRectHeight(wnd) : pos->cy;
        int32_t x = pos->x, y = pos->y;
        // With a border window its wider frame (less the skin's align offset) is what snaps.
        int32_t v = 0, top = 0;
        if (borderForm_) {
          const int32_t align = SkinManager() ? SkinManager()->Tables().SkinData.FrameAlignOffset : 0;
          v = FrameWidthExtra(borderForm_.get()) + align;
          top = -TitleHeightExtra(borderForm_.get()) - align;
        }
        // Right and bottom first, so that the left and top edges win when both are in range.
        SnapEdge(x, work.right, snapBuffer_, v + w);
        SnapEdge(y, work.bottom, snapBuffer_, v + h);
        SnapEdge(x, work.left, snapBuffer_, -v);
        SnapEdge(y, work.top, snapBuffer_, top);
        pos->x = x;
        pos->y = y;
      }
      if (StateFlags & (kStretchedVert | kStretchedHorz)) {
        // The user moves or sizes a form that an edge double-click stretched: it takes its
        // height from before the stretch back (sized at the bottom edge: its top too, the
        // bottom staying where the user put it).
        if (StateFlags & kStretchedVert) {
          const int32_t top = ownerForm_->Top();
          if (pos->flags & SWP_NOSIZE) {  // a plain move: the height from before as well
            pos->flags &= ~SWP_NOSIZE;
            pos->cx = WindowRectWidth(wnd);
            pos->cy = NormalBounds.bottom - NormalBounds.top;
          } else if (pos->y == top) {
            pos->y = NormalBounds.top;
            pos->cy += top - NormalBounds.top;
          } else {
            pos->cy = NormalBounds.bottom - NormalBounds.top;
          }
        }
        StateFlags &= ~(kStretchedVert | kStretchedHorz);
        Message.Result = 0;
        return true;
      }
      return false;
    }

    default:
      return false;
  }
}

}  // namespace qv::skin