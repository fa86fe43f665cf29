/*
 * Adds frame and scroll bar upkeep to the scroll window for controls that paint their own client
 * area. While the window is skinned, a message first passes a stage that marks the cache dirty,
 * prepares it or ends the message. It then goes through TacScrollWnd, and afterwards the bars or
 * the frame are refreshed if that is still needed.
 */
#include "windows/scroll/client_drawn_scroll_wnd.h"

#include "gdi/messages/alpha_message.h"
#include "gui/messages/messages.h"

namespace qv::skin {

namespace {

constexpr UINT kSwallowedMsg = 0x2100;  // never reaches the window

bool Visible(HWND Wnd) { return IsWindowVisible(Wnd) != FALSE; }

}  // namespace

TacBaseWnd::TacBaseWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                       bool Repaint)
    : TacScrollWnd(Handle, Data, Manager, Section, Repaint) {}

void TacBaseWnd::WndProc(TMessage& m) {
  if (!SkinsWindow()) {
    TacScrollWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    const bool own = OwnCommand(m);
    if (cmd == AC_REFRESH && own) {
      TacScrollWnd::WndProc(m);
      // The base class may have let go of the window during the refresh, hence the test of
      // Released before painting.
      if (!Released && Visible(CtrlHandle)) SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
      return;
    }
    if (cmd == AC_PREPARECACHE) PrepareAdapterCache(SkinData, CtrlHandle, false);
  } else {
    switch (m.Msg) {
      case WM_SIZE:
        SkinData->BgDirty = true;
        break;
      case WM_SETCURSOR:
        // Goes straight to the previous window procedure, past the scroll window's handling.
        CallPrev(m);
        return;
      case kSwallowedMsg:
        m.Result = 0;
        return;
      default:
        break;
    }
  }
  const bool scroll = m.Msg == WM_SIZE || m.Msg == WM_HSCROLL || m.Msg == WM_VSCROLL;
  SCROLLINFO h{}, v{};
  if (scroll && HorzBar && VertBar) {
    // Copies taken before the base class runs, to tell afterwards whether it changed, and so
    // repainted, the bars.
    h = HorzBar->ScrollInfo;
    v = VertBar->ScrollInfo;
  }
  TacScrollWnd::WndProc(m);
  if (Released) return;
  switch (m.Msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // The scroll window repaints the bars itself when their position or range changed;
      // once is enough.
      auto same = [](const SCROLLINFO& a, const SCROLLINFO& b) {
        return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
      };
      const bool repainted = HorzBar && VertBar && (!same(h, HorzBar->ScrollInfo) || !same(v, VertBar->ScrollInfo));
      // During a thumb drag the bars are left alone.
      if (!ScrollTracking && !repainted) UpdateScrollInfo(true);
      break;
    }
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
      if (Visible(CtrlHandle)) {
        // The frame shows the disabled look: the cache is rebuilt for the new state.
        if (SkinData) SkinData->BgDirty = true;
        SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
      }
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
