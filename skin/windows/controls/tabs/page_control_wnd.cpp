/*
 * Gives the pages of a tab control adapters of their own and paints each page from the tab
 * control's background. The page control looks for pages without an adapter when it is constructed
 * and again on later messages, because page windows can appear at any time. New adapters go into
 * one process-wide list, which owns them until they are swept out or FreePageAdapters runs. A page
 * adapter answers skin commands, relays some of them to its children, and asks its parent window
 * for the picture or colour to paint.
 */
#include "windows/controls/tabs/page_control_wnd.h"

// after windows.h
#include <commctrl.h>

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/system/window_class_name.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// ---------------------------------------------------------------------------------------
// The page-adapter list

namespace {

std::vector<TacPageWnd*>* g_pages = nullptr;

// The sweep runs before the new page is added, so it looks only at earlier entries. An entry
// leaves the list before it is freed, so the list does not hold a pointer to a freed adapter.
void AddPageAdapter(TacPageWnd* Page) {
  if (!g_pages) g_pages = new std::vector<TacPageWnd*>;
  // Adapters of destroyed pages are inert: they go when the next page comes, so that a
  // control whose pages come and go does not collect them for the life of the process.
  for (auto it = g_pages->begin(); it != g_pages->end();) {
    if ((*it)->Released) {
      TacPageWnd* dead = *it;
      it = g_pages->erase(it);
      Free(dead);
    } else {
      ++it;
    }
  }
  g_pages->push_back(Page);
}

bool IsUpDown(HWND Wnd) { return WindowClassIs(Wnd, UPDOWN_CLASSA); }

BOOL CALLBACK AdoptPageProc(HWND Child, LPARAM Param) {
  const HWND tab = reinterpret_cast<HWND>(Param);
  // EnumChildWindows also visits deeper descendants, so only direct children count as pages. The
  // up-down child is the tab scroll arrows, not a page. TRUE keeps the enumeration going.
  if (GetParent(Child) != tab || IsUpDown(Child)) return TRUE;
  auto* man = reinterpret_cast<TsSkinManager*>(SendAlphaCmd(tab, AC_GETCONTAINERINFO, 0));
  // A page adapter answers AC_QUERYSKINNED with 1, so a page that has one is not given a second.
  // Without a manager from the tab window no adapter is made.
  if (man && !AskWindow(Child, AC_QUERYSKINNED)) {
    auto* page = Create<TacPageWnd>(Child, nullptr, man, kCheckBoxSection, true);
    AddPageAdapter(page);
  }
  return TRUE;
}

}  // namespace

const std::vector<TacPageWnd*>* PageAdapters() { return g_pages; }

void FreePageAdapters() {
  if (!g_pages) return;
  // Each adapter is taken out before it is freed, so code running during Free finds only live
  // entries. Setting the pointer back to null lets a later AddPageAdapter start a new list.
  while (!g_pages->empty()) {
    TacPageWnd* a = g_pages->front();
    g_pages->erase(g_pages->begin());
    Free(a);
  }
  delete g_pages;
  g_pages = nullptr;
}
// ---------------------------------------------------------------------------------------
// Page controls

void TacPageControlWnd::AfterConstruction() {
  TacTabControlWnd::AfterConstruction();
  // The base construction can leave the adapter released, and then there is no control to search
  // for pages.
  if (!Released) AdoptPages();
}

void TacPageControlWnd::AdoptPages() {
  if (Released || !SkinData) return;
  if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl)) {
    for (int i = 0; i < owner->ControlCount(); ++i) {
      auto* sheet = dynamic_cast<TWinControl*>(owner->Controls(i));
      // A sheet whose window does not exist yet is passed over; a later WM_NCPAINT,
      // WM_PARENTNOTIFY or WM_PRINT brings another search. The parent test keeps out controls that
      // sit in some other window.
      if (!sheet || !sheet->HandleAllocated() || GetParent(sheet->Handle()) != CtrlHandle) continue;
      if (AskWindow(sheet->Handle(), AC_QUERYSKINNED)) continue;
      auto* page = Create<TacPageWnd>(sheet->Handle(), nullptr, SkinManager, kCheckBoxSection, true);
      // Set once Create has returned, because the page's AfterConstruction clears this field.
      page->PageSheet = sheet;
      AddPageAdapter(page);
    }
    return;
  }
  // Without a class library control as owner, the pages are found through their windows, and their
  // PageSheet stays null.
  EnumChildWindows(CtrlHandle, &AdoptPageProc, reinterpret_cast<LPARAM>(CtrlHandle));
}

void TacPageControlWnd::WndProc(TMessage& m) {
  if (!SkinsWindow()) {
    TacTabControlWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_ERASEBKGND:
      if (IsWindowVisible(CtrlHandle)) {
        // During an animation nothing is painted, but the message still counts as handled, so the
        // default erase does not wipe the window.
        if (!AnimationInProgress) PaintControl(m);
        m.Result = 1;
        return;
      }
      break;
    case WM_NCPAINT:
      AdoptPages();
      m.Result = 0;
      return;
    case WM_PARENTNOTIFY:
      if (LOWORD(m.WParam) == WM_CREATE || LOWORD(m.WParam) == WM_DESTROY) AdoptPages();
      break;
    case WM_PRINT: {
      UpdateSpinAdapter();
      AdoptPages();
      // WM_PRINT carries flags in LParam, so a copy with LParam 1 is passed on; that value makes
      // PaintControl use the given DC.
      TMessage p{m.Msg, m.WParam, 1, 0};
      PaintControl(p);
      return;
    }
    case TCM_SETCURSEL:
      if (SkinData->OwnerControl) SendChildAdded(SkinData->OwnerControl);
      break;
    default:
      break;
  }
  TacTabControlWnd::WndProc(m);
}

// ---------------------------------------------------------------------------------------
// Pages

void TacPageWnd::AfterConstruction() {
  TacMainWnd::AfterConstruction();
  PageSheet = nullptr;
  ReadGeometry();
}

void TacPageWnd::WndProc(TMessage& m) {
  if (Released || !SkinData) {
    TacMainWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = SkinData->GetSkinManager();
  const bool skinned = SkinData->Skinned(false);
  // Commands go to the children through the sheet if there is one, else through the owner control,
  // which may be null.
  TWinControl* relayTo = PageSheet ? PageSheet : dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    // LParam names the manager a command is meant for. A command for another manager is still
    // relayed to the children but leaves this page's own skin data alone.
    const bool own = man && m.LParam == reinterpret_cast<LPARAM>(man);
    switch (cmd) {
      case AC_NEWSKIN:
        RelayToChildren(relayTo, CtrlHandle, m);
        if (own) CommonWndProc(m, SkinData);
        return;
      case AC_SKINREMOVED:
      case AC_REFRESH:
        if (own) {
          CommonWndProc(m, SkinData);
          InvalidateRect(CtrlHandle, nullptr, TRUE);
        }
        RelayToChildren(relayTo, CtrlHandle, m);
        if (cmd == AC_SKINREMOVED) TacMainWnd::WndProc(m);
        return;
      case AC_PARENTPAINTED:
        if (SkinData->TakeParentPainted(TacWaitTest::Preparing, false) == TacParentPainted::Ready) {
          InvalidateRect(CtrlHandle, nullptr, TRUE);
          return;
        }
        break;
      case AC_QUERYSKINNED:
        m.Result = 1;
        return;
      case AC_QUERYPREPARING:
        m.Result = SkinData->HeldBack() ? 1 : 0;
        return;
      case AC_GETBGINFO: {
        if (!m.LParam) return;
        auto& req = *reinterpret_cast<TacBgRequest*>(m.LParam);
        ReadGeometry();
        // The asker's position seen from the tab control.
        req.OffsetX += WindowPos.x;
        req.OffsetY += WindowPos.y;
        // The offsets go out in the tab control's coordinates. WindowPos is added again to what
        // comes back, just as PaintPage adds it to the origin it receives.
        QueryWindowBackground(req, ParentWnd, req.PaintToDC);
        req.OffsetX += WindowPos.x;
        req.OffsetY += WindowPos.y;
        return;
      }
      default:
        break;
    }
    TacMainWnd::WndProc(m);
    return;
  }
  if (skinned) {
    switch (m.Msg) {
      case WM_PAINT:
        if (IsWindowVisible(CtrlHandle)) {
          // The erase that BeginPaint sends paints the page on screen; a DC in WParam (a
          // print) gets the page painted into it.
          PAINTSTRUCT ps;
          // BeginPaint validates the update region; without it Windows would keep sending
          // WM_PAINT. With no DC in WParam, PaintPage returns without drawing, as the erase has
          // already done the work.
          const HDC painting = BeginPaint(CtrlHandle, &ps);
          PaintPage(m);
          if (painting) EndPaint(CtrlHandle, &ps);
          return;
        }
        break;
      case WM_ERASEBKGND:
        if (IsWindowVisible(CtrlHandle)) {
          PaintPage(m);
          return;
        }
        break;
      case WM_NCPAINT:
        m.Result = 0;
        return;
      case WM_PRINT:
        PaintPage(m);
        SendMessageA(CtrlHandle, WM_PAINT, m.WParam, m.LParam);
        return;
      default:
        break;
    }
  }
  TacMainWnd::WndProc(m);
  // Released is read again because the base class has handled the message in between.
  if (m.Msg == WM_PARENTNOTIFY && LOWORD(m.WParam) == WM_CREATE && !Released) NotifyTopParent(CtrlHandle);
}

void TacPageWnd::PaintPage(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // Set before the early returns, so an erase counts as handled even when nothing could be
  // painted.
  m.Result = 1;
  if (!dc) return;
  ReadGeometry();
  const int w = WindowSize.cx, h = WindowSize.cy;
  if (!ParentWnd || w <= 0 || h <= 0) return;
  // Asked without painting: a picture answer gives the tab control's origin in it.
  TacBgRequest req{};
  QueryWindowBackground(req, ParentWnd, false);
  TBitmap* bmp = RequestBitmap(req);
  HDC src = bmp && bmp->Width() > 0 ? bmp->Canvas()->Handle() : nullptr;
  // The page's origin in the picture: a page at (4, 25) with the tab control's origin at (0, 0) is
  // copied from (4, 25).
  const int sx = WindowPos.x + req.OffsetX, sy = WindowPos.y + req.OffsetY;
  if (req.Kind == bgkBitmap && src) {
    BitBlt(dc, 0, 0, w, h, src, sx, sy, SRCCOPY);
  } else {
    // Without a usable picture answer the page gets a plain fill, and a 3-pixel strip is then
    // copied over it. For tabs at the bottom and h = 200 that strip is rows 197 to 199.
    PaintSolidRect(dc, RECT{0, 0, w, h}, ResolveColor(req.Color));
    if (src) {
      // The page frame's edge on the tabs' side comes from the tab control's picture.
      switch (TabPositionOf(GetWindowLongPtrA(ParentWnd, GWL_STYLE))) {
        case TacTabPosition::Top: BitBlt(dc, 0, 0, w, 3, src, sx, sy, SRCCOPY); break;
        case TacTabPosition::Bottom: BitBlt(dc, 0, h - 3, w, 3, src, sx, sy + h - 3, SRCCOPY); break;
        case TacTabPosition::Left: BitBlt(dc, 0, 0, 3, h, src, sx, sy, SRCCOPY); break;
        case TacTabPosition::Right: BitBlt(dc, w - 3, 0, 3, h, src, sx + w - 3, sy, SRCCOPY); break;
      }
    }
  }
  if (PageSheet) {
    // Graphic controls have no window of their own, so they are drawn into the page's DC here. The
    // children are told afterwards, when the background they may show through is complete.
    PaintGraphicControls(dc, PageSheet, POINT{0, 0}, true);
    SendParentPainted(PageSheet);
  }
}

}  // namespace qv::skin
