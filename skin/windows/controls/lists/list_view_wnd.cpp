/*
 * Adapts a list view window to the skin: it sets the list's colours, keeps its header hooked and
 * turns thumb drags into LVM_SCROLL. WndProc answers some messages before TacEditWnd sees them and
 * follows up on others afterwards. SaveStdParams has to run before SetSkinParams first writes
 * colours, since RestoreStdParams writes the saved ones back. The header is hooked after
 * construction, when the list creates a new one, or by SetSkinParams when none is held.
 */
#include "windows/controls/lists/list_view_wnd.h"

// after windows.h
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "classes/published_props.h"
#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_class_name.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/graphics/image_list.h"

namespace qv::skin {

namespace {

bool IsHeaderClass(HWND Wnd) { return WindowClassIs(Wnd, WC_HEADERA); }

}  // namespace

TacListViewWnd::TacListViewWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                               bool Repaint)
    : TacEditWnd(Handle, Data, Manager, Section, Repaint) {}

TacListViewWnd::~TacListViewWnd() {
  // Comes before the loop, because it moves the current hook into retired_. The loop then also
  // frees the newest one, which HookHeader itself always spares.
  HookHeader(nullptr);
  for (TacHeaderHook* h : retired_) Free(h);
  retired_.clear();
}

void TacListViewWnd::AfterConstruction() {
  // Set before the base set-up, which may already bring messages that read them. The HeaderWnd
  // test below likewise allows for a header hooked in the meantime.
  HotColumn = -1;
  DownColumn = -1;
  TacEditWnd::AfterConstruction();
  if (!CtrlHandle || Released) return;
  if (HWND header = FindWindowExA(CtrlHandle, nullptr, WC_HEADERA, nullptr); header && !HeaderWnd) HookHeader(header);
}

TacListViewStyle TacListViewWnd::ViewStyle() const {
  // A control of the class library tells its view itself (vsIcon, vsSmallIcon, vsList,
  // vsReport); a list view of the system is asked.
  if (TControl* owner = SkinData ? SkinData->OwnerControl : nullptr; owner && PropertyExists(owner, "ViewStyle")) {
    switch (OrdPropValue(owner, "ViewStyle")) {
      case 0:
        return TacListViewStyle::Icon;
      case 1:
        return TacListViewStyle::SmallIcon;
      case 3:
        return TacListViewStyle::Report;
      // 2 is vsList; other values are treated the same way.
      default:
        return TacListViewStyle::List;
    }
  }
  switch (SendMessageA(CtrlHandle, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON:
      return TacListViewStyle::Icon;
    case LV_VIEW_DETAILS:
      return TacListViewStyle::Report;
    case LV_VIEW_SMALLICON:
      return TacListViewStyle::SmallIcon;
    // Views without a style of their own here, such as tiles, count as List.
    default:
      return TacListViewStyle::List;
  }
}

// ---------------------------------------------------------------------------------------
// The list view's messages.

void TacListViewWnd::WndProc(TMessage& m) {
  // Read once, so that the steps after the base call follow the same choice as those before it,
  // even if the message changes the skin.
  const bool skinned = SkinsWindow();
  if (skinned) {
    if (m.Msg == SM_ALPHACMD) {
      const uint16_t cmd = AlphaSubCommand(m);
      if (cmd == AC_REFRESH && OwnCommand(m)) {
        // The base refreshes first, so that the header is painted with the new state.
        TacEditWnd::WndProc(m);
        RepaintHeader();
        return;
      }
      if (cmd == AC_GETSKININDEX) {
        if (m.LParam)
          reinterpret_cast<TacSectionInfo*>(m.LParam)->SectionIndex = SkinData->SectionIndex;
        return;
      }
      if (cmd == AC_BEFORESCROLL) {
        // The list scrolls itself while the thumb is dragged (below).
        m.Result = 1;
        return;
      }
    }
    switch (m.Msg) {
      case WM_PAINT:
        // Picks up colours or a header changed since the last paint. As SetSkinParams writes only
        // differences, this does not start an endless round of repaints.
        SetSkinParams();
        break;
      case WM_NCHITTEST:
        // The mouse is over the list, not over the header.
        if (HotColumn >= 0 || DownColumn >= 0) {
          HotColumn = -1;
          DownColumn = -1;
          RepaintHeader();
        }
        break;
      case WM_NCPAINT:
        m.Result = 0;
        break;
      case WM_HSCROLL:
      case WM_VSCROLL: {
        // All codes but thumb tracking are left to the list's own procedure. The bars are
        // refreshed afterwards, except while ScrollTracking is set.
        if (LOWORD(m.WParam) != SB_THUMBTRACK) {
          if (m.Msg == WM_VSCROLL) m.LParam = 0;
          CallPrev(m);
          if (!Released && !ScrollTracking) UpdateScrollInfo(true);
          return;
        }
        // The position the thumb was dragged to, against the previous tracking position of
        // the skinned bar's drag; a tracking message from elsewhere (no drag of this window's
        // bar) is counted from where the list stands now.
        const int64_t pos = m.LParam ? static_cast<int64_t>(m.LParam) : HIWORD(m.WParam);
        SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(CtrlHandle, m.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, &si);
        const TacScrollOperation& op = ScrollOperation();
        const bool dragging = op.OperatedWnd == CtrlHandle && ThumbTracking && op.LastTrackPos >= 0;
        const int64_t last = dragging ? op.LastTrackPos : si.nPos;
        // LVM_SCROLL takes a distance, not a position: a drag from 40 to 43 gives 3. The position
        // comes from LParam when set, since the high word of WParam ends at 65535.
        int64_t delta = pos - last;
        if (delta == 0) return;
        const TacListViewStyle vs = ViewStyle();
        // LVIR_BOUNDS is passed in the left field, as the message expects. Item 0 stands for the
        // size of all items; in an empty list the request fails and delta stays unscaled.
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        const bool haveItem = SendMessageA(CtrlHandle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)) != 0;
        if (m.Msg == WM_HSCROLL) {
          // In list view the horizontal bar counts columns: a delta of 2 with items 120 wide sends
          // 240 pixels.
          const bool byColumns = vs == TacListViewStyle::List && haveItem && item.right > item.left;
          SendMessageA(CtrlHandle, LVM_SCROLL, static_cast<WPARAM>(static_cast<int>(byColumns ? delta * RectWidth(item) : delta)), 0);
          if (byColumns) {
            // Some list views count this scroll in columns, not pixels: the rest in columns.
            GetScrollInfo(CtrlHandle, SB_HORZ, &si);
            // If position 5 was wanted and the list stands at 3, the missing 2 are sent as they
            // are.
            if (si.nPos != pos) SendMessageA(CtrlHandle, LVM_SCROLL, static_cast<WPARAM>(static_cast<int>(pos - si.nPos)), 0);
          }
        } else {
          // The vertical bar of a report counts rows while the message wants pixels: 3 rows of 17
          // make 51.
          if (vs == TacListViewStyle::Report && haveItem) delta *= RectHeight(item);
          SendMessageA(CtrlHandle, LVM_SCROLL, 0, static_cast<LPARAM>(static_cast<int>(delta)));
        }
        return;
      }
      default:
        break;
    }
  }

  TacEditWnd::WndProc(m);
  if (Released || !skinned) return;

  switch (m.Msg) {
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
      // New items or a new style can change the scroll range. While the skin data is being
      // prepared the update is left out.
      if (!SkinData->Preparing()) UpdateScrollInfo(true);
      break;
    case WM_LBUTTONUP:
      if (GetCapture() == CtrlHandle) ReleaseCapture();
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(m.WParam) == WM_CREATE) {
        HWND child = reinterpret_cast<HWND>(m.LParam);
        // The list's new header is the one to paint.
        if (child && IsHeaderClass(child) && GetParent(child) == CtrlHandle) HookHeader(child);
      }
      break;
    case WM_PRINT:
      if (HeaderWnd && m.WParam && ViewStyle() == TacListViewStyle::Report && IsWindowVisible(HeaderWnd)) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        RECT lw{}, hw{};
        GetWindowRect(CtrlHandle, &lw);
        GetWindowRect(HeaderWnd, &hw);
        // The sender's DC gets its origin and clipping back afterwards.
        const int saved = SaveDC(dc);
        POINT org{};
        GetWindowOrgEx(dc, &org);
        // Moves the origin so that PaintHeader's 0,0 falls on the header's place in the list
        // window: a header 2 right of and 2 below the window's corner subtracts 2 from each
        // coordinate.
        SetWindowOrgEx(dc, org.x - (hw.left - lw.left), org.y - (hw.top - lw.top), nullptr);
        IntersectClipRect(dc, 0, 0, RectWidth(hw), RectHeight(hw));
        PaintHeader(dc);
        RestoreDC(dc, saved);
      }
      break;
    default:
      break;
  }
}

void TacListViewWnd::SaveStdParams() {
  TacEditWnd::SaveStdParams();
  if (!CtrlHandle) return;
  // Read from the window itself, not from the owner's properties, so a list view without an owner
  // control is covered too.
  StdColor = static_cast<COLORREF>(SendMessageA(CtrlHandle, LVM_GETBKCOLOR, 0, 0));
  StdTextBkColor = static_cast<COLORREF>(SendMessageA(CtrlHandle, LVM_GETTEXTBKCOLOR, 0, 0));
  StdFontColor = static_cast<COLORREF>(SendMessageA(CtrlHandle, LVM_GETTEXTCOLOR, 0, 0));
}

void TacListViewWnd::RestoreStdParams() {
  // The list gets the colours it had before the skin.
  if (CtrlHandle && IsWindow(CtrlHandle)) {
    SendMessageA(CtrlHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(StdColor));
    SendMessageA(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(StdTextBkColor));
    SendMessageA(CtrlHandle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(StdFontColor));
  }
  // Done even when the window is gone, so that HeaderWnd and the hook are cleared before the base
  // restores its part.
  HookHeader(nullptr);
  TacEditWnd::RestoreStdParams();
}

void TacListViewWnd::SetSkinParams() {
  TacEditWnd::SetSkinParams();
  if (Released || !CtrlHandle) return;
  // A header given back when the skin was removed is painted again with the next skin.
  if (!HeaderWnd)
    if (HWND header = FindWindowExA(CtrlHandle, nullptr, WC_HEADERA, nullptr)) HookHeader(header);
  COLORREF bk, textBk, text;
  // In dialog mode the list keeps the system's window colours instead of those of its section.
  if (DialogMode) {
    bk = textBk = ColorToRGB(clWindow);
    text = ColorToRGB(clWindowText);
  } else {
    TsSkinManager* man = SkinData ? SkinData->GetSkinManager() : nullptr;
    // Without a manager or a valid section there is nothing to read, and the list keeps its
    // present colours.
    if (!man || !man->Tables().IsValidSkinIndex(SkinData->SectionIndex)) return;
    const TsGeneralData& s = man->Tables().Sections()[static_cast<size_t>(SkinData->SectionIndex)];
    // Text background and list background are the same, so that item texts do not stand in boxes
    // of another colour.
    bk = textBk = ColorToRGB(s.Color);
    text = ColorToRGB(s.FontColor);
  }
  // Only changes are written: the list repaints after each.
  if (static_cast<COLORREF>(SendMessageA(CtrlHandle, LVM_GETBKCOLOR, 0, 0)) != bk)
    SendMessageA(CtrlHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(bk));
  if (static_cast<COLORREF>(SendMessageA(CtrlHandle, LVM_GETTEXTBKCOLOR, 0, 0)) != textBk)
    SendMessageA(CtrlHandle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(textBk));
  if (static_cast<COLORREF>(SendMessageA(CtrlHandle, LVM_GETTEXTCOLOR, 0, 0)) != text)
    SendMessageA(CtrlHandle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
}

}  // namespace qv::skin
