/*
 * Puts skin drawing and skin messages in front of a native tab control. WndProc answers skin
 * commands first, then takes over painting while the control is skinned, and passes the remaining
 * messages to TacMainWnd, reacting afterwards to a few of them. Geometry starts with live queries
 * to the window, is gathered in a TacTabLayout snapshot and is then worked out by the functions of
 * tab_geometry. The scroll arrows of the control have an adapter of their own, which this class
 * owns and replaces as the window changes.
 */
#include "windows/controls/tabs/tab_control_wnd.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/graphics/image_list.h"
#include "gui/messages/messages.h"
#include "windows/controls/edits/spin_wnd.h"
#include "core/skin_section_names.h"

namespace qv::skin {

std::string ReadTabText(HWND TabWnd, int Item, int* ImageIndex) {
  char buf[kTabTextBufferSize] = {};
  TCITEMA it{};
  it.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
  it.dwStateMask = TCIS_HIGHLIGHTED;
  it.pszText = buf;
  it.cchTextMax = kTabTextBufferSize;
  // The preset -1 means "no image" and survives if the control leaves the field alone.
  it.iImage = -1;
  if (!SendMessageA(TabWnd, TCM_GETITEMA, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&it))) {
    if (ImageIndex) *ImageIndex = -1;
    return {};
  }
  if (ImageIndex) *ImageIndex = it.iImage;
  // Terminates the text even when the control filled the whole buffer, so at most 4095 characters
  // come back.
  buf[kTabTextBufferSize - 1] = 0;
  // The control may answer with a buffer of its own; never read more than ours holds.
  const char* text = it.pszText ? it.pszText : buf;
  return std::string(text, strnlen(text, kTabTextBufferSize - 1));
}

// ---------------------------------------------------------------------------------------
// Tab controls

void TacTabControlWnd::AfterConstruction() {
  // The default goes in before the base call, so the base already finds a section name; a name
  // given by the creator is kept.
  if (SkinSection_.empty()) SkinSection_ = kPageControlSection;
  TacMainWnd::AfterConstruction();
}

TacTabControlWnd::~TacTabControlWnd() { FreeSpinAdapter(); }

// Clears the member before freeing, so code that runs during Free finds null instead of an adapter
// being destroyed. A second call does nothing.
void TacTabControlWnd::FreeSpinAdapter() {
  TacSpinWnd* s = SpinAdapter;
  SpinAdapter = nullptr;
  if (s) Free(s);
}

TacTabPosition TacTabControlWnd::TabPosition() const { return TabPositionOf(GetWindowLongPtrA(CtrlHandle, GWL_STYLE)); }
TacTabKind TacTabControlWnd::TabKind() const { return TabKindOf(GetWindowLongPtrA(CtrlHandle, GWL_STYLE)); }
int TacTabControlWnd::TabCount() const {
  // A negative answer becomes 0, which the geometry treats as a control without tabs.
  return std::max(0, static_cast<int>(SendMessageA(CtrlHandle, TCM_GETITEMCOUNT, 0, 0)));
}

// Starts from the window rectangle moved to the origin and lets the control shrink it to its
// display area (FALSE asks for that direction). The top then moves down by 2; TabSideEdge
// subtracts 4 from it, so with tabs on top the frame starts 2 pixels above the display area the
// control reported.
void TacTabControlWnd::PageRect(RECT& R) {
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  R = RECT{0, 0, RectWidth(wr), RectHeight(wr)};
  SendMessageA(CtrlHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
  R.top += 2;
}

// Calls the virtual PageRect, so an override also moves the page frame, the tab strip and the rows
// computed from it. Take one snapshot and pass it on when measuring several tabs: each call
// queries the window again.
TacTabLayout TacTabControlWnd::Layout() {
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  TacTabLayout l;
  l.Width = RectWidth(wr);
  l.Height = RectHeight(wr);
  PageRect(l.Page);
  l.Position = TabPosition();
  l.Kind = TabKind();
  l.TabCount = TabCount();
  l.Rows = std::max(1, static_cast<int>(SendMessageA(CtrlHandle, TCM_GETROWCOUNT, 0, 0)));
  return l;
}

void TacTabControlWnd::PageFrameRect(RECT& R) { R = PageFrameOf(Layout()); }

RECT TacTabControlWnd::TabStripRect() { return TabStripOf(Layout()); }

RECT TacTabControlWnd::TabRect(int Item, bool Selected) { return TabRect(Layout(), Item, Selected); }

RECT TacTabControlWnd::TabRect(const TacTabLayout& L, int Item, bool Selected) {
  // Checked against the snapshot's count, so an index from before a tab was deleted gives an empty
  // rectangle.
  if (Item < 0 || Item >= L.TabCount) return RECT{};
  RECT r{};
  if (!SendMessageA(CtrlHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&r))) return RECT{};
  return TabRectOf(L, r, Selected);
}

int TacTabControlWnd::TabRow(int Item) { return TabRow(Layout(), Item); }

// If the control does not report the item, r stays empty and TabRowOf answers row 1.
int TacTabControlWnd::TabRow(const TacTabLayout& L, int Item) {
  if (L.Rows < 2) return 1;
  RECT r{};
  SendMessageA(CtrlHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&r));
  return TabRowOf(L, r);
}

// Looks up the up-down child afresh and replaces the adapter even if the child is the same window.
// Without such a child the old adapter is freed and SpinAdapter stays null, so don't keep a copy
// of the pointer across calls.
void TacTabControlWnd::UpdateSpinAdapter() {
  if (!SkinsWindow()) return;
  HWND spin = FindWindowExA(CtrlHandle, nullptr, UPDOWN_CLASSA, nullptr);
  FreeSpinAdapter();
  if (spin) SpinAdapter = Create<TacSpinWnd>(spin, nullptr, SkinData->GetSkinManager(), "UPDOWNBTN", true);
}

void TacTabControlWnd::WndProc(TMessage& m) {
  if (Released || !SkinData) {
    TacMainWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = SkinData->GetSkinManager();
  const bool skinned = SkinData->Skinned(false);
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    // The sender passes its skin manager in LParam. Only a match changes this control, but
    // new-skin, removal and refresh commands still go on to the children, which may belong to
    // another manager.
    const bool own = man && m.LParam == reinterpret_cast<LPARAM>(man);
    switch (cmd) {
      case AC_NEWSKIN:
        if (own) CommonWndProc(m, SkinData);
        RelayToChildren(owner, CtrlHandle, m);
        return;
      case AC_SKINREMOVED:
        if (own) {
          CommonWndProc(m, SkinData);
          UpdateSpinAdapter();
          RelayToChildren(owner, CtrlHandle, m);
          InvalidateRect(CtrlHandle, nullptr, TRUE);
          // RDW_UPDATENOW repaints the frame, the control and its children before the call
          // returns, rather than with the next paint message.
          RedrawWindow(CtrlHandle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW |
                           RDW_FRAME);
        } else {
          RelayToChildren(owner, CtrlHandle, m);
        }
        return;
      case AC_REFRESH:
        if (own) {
          CommonWndProc(m, SkinData);
          InvalidateRect(CtrlHandle, nullptr, TRUE);
          UpdateSpinAdapter();
        }
        RelayToChildren(owner, CtrlHandle, m);
        return;
      case AC_PARENTPAINTED:
        if (skinned) {
          // The hold is released before invalidating, so it no longer applies when the repaint
          // arrives.
          SkinData->ReleaseHold();
          InvalidateRect(CtrlHandle, nullptr, TRUE);
        }
        return;
      case AC_QUERYSKINNED:
        m.Result = 1;
        return;
      case AC_QUERYPREPARING:
        if (skinned) m.Result = SkinData->HeldBack() ? 1 : 0;
        return;
      case AC_GETCONTAINERINFO:
        m.Result = reinterpret_cast<LRESULT>(man);
        return;
      case AC_GETBGINFO:
        if (skinned) CommonWndProc(m, SkinData);
        return;
      default:
        TacMainWnd::WndProc(m);
        return;
    }
  }
  if (skinned) {
    switch (m.Msg) {
      case WM_PAINT:
        PaintThroughErase(CtrlHandle);
        m.Result = 0;
        return;
      case WM_ERASEBKGND:
        if (IsWindowVisible(CtrlHandle)) {
          // During an animation the painting is skipped, but the message still counts as handled
          // and the arrows are still looked up. A hidden window falls through to the base class
          // instead.
          if (!AnimationInProgress) PaintControl(m);
          UpdateSpinAdapter();
          m.Result = 0;
          return;
        }
        break;
      case WM_NCPAINT:
        m.Result = 0;
        return;
      case WM_PRINT: {
        UpdateSpinAdapter();
        // Printing goes into the DC given.
        TMessage p{m.Msg, m.WParam, 1, 0};
        PaintControl(p);
        return;
      }
      default:
        break;
    }
  }
  // Copied before the base class sees the message, since handling it may change WindowSize.
  const SIZE before = WindowSize;
  TacMainWnd::WndProc(m);
  // Handling the message may have released the adapter, so the flag is tested again before
  // SkinData or the window is used.
  if (!skinned || Released) return;
  if (m.Msg == WM_SIZE) {
    UpdateSpinAdapter();
    RECT wr{};
    GetWindowRect(CtrlHandle, &wr);
    // Only a smaller width or height forces this redraw: going from 300x200 to 280x220 does, going
    // to 320x200 does not.
    if (RectWidth(wr) < before.cx || RectHeight(wr) < before.cy)
      RedrawWindow(CtrlHandle, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
  } else if (m.Msg == TCM_SETCURSEL) {
    RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  } else if (m.Msg == CM_CONTROLLISTCHANGE) {
    UpdateSpinAdapter();
  }
}

}  // namespace qv::skin
