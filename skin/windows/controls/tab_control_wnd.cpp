/*
 * Paints tab controls, page controls and their pages from the skin in place of the native drawing.
 * A tab control's paint messages lead to PaintControl, which builds the strip background, the
 * unselected tabs and the page frame in the cache bitmap and copies it to the window around the
 * selected tab; that tab is composed apart and copied last. All geometry starts from what the
 * native control answers by message and is then corrected by the free functions. Pages get
 * adapters of their own, held in one process-wide list that owns them, and take their background
 * from the tab control by passing the request on with their position added. A control whose
 * SkinData is still preparing marks itself Updating and stays unpainted until AC_PARENTPAINTED
 * arrives.
 */
#include "windows/controls/tab_control_wnd.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/skin_image_paint.h"
#include "gdi/alpha_message.h"
#include "gdi/bg_request.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/control_tree.h"
#include "gdi/engine_flags.h"
#include "gdi/pix_rect_win.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_paint_win.h"
#include "gdi/skin_utils_win.h"
#include "gdi/skinned_text.h"
#include "gui/image_list.h"
#include "windows/controls/spin_wnd.h"

namespace qv::skin {

// ---------------------------------------------------------------------------------------
// Geometry

TacTabPosition TabPositionOf(LONG_PTR Style) {
  // TCS_RIGHT and TCS_BOTTOM are the same bit, so TCS_VERTICAL has to be tested first: it decides
  // which of the two meanings the bit has.
  if (Style & TCS_VERTICAL) return (Style & TCS_RIGHT) ? TacTabPosition::Right : TacTabPosition::Left;
  return (Style & TCS_BOTTOM) ? TacTabPosition::Bottom : TacTabPosition::Top;
}

TacTabKind TabKindOf(LONG_PTR Style) {
  // Flat buttons are a variant of TCS_BUTTONS and normally carry both styles, so the flat style
  // must be tested first or such a control would count as plain buttons.
  if (Style & TCS_FLATBUTTONS) return TacTabKind::FlatButtons;
  if (Style & TCS_BUTTONS) return TacTabKind::Buttons;
  return TacTabKind::Tabs;
}

namespace {

// Where the page frame begins and the tab strip ends, on the side of the tabs.
LONG TabSideEdge(const RECT& Page, TacTabPosition Position) {
  switch (Position) {
    // Page comes from PageRect, which has already moved the top down by 2. The edge therefore lies
    // 2 pixels above the display area the control itself reports, not 4.
    case TacTabPosition::Top: return Page.top - 4;
    case TacTabPosition::Bottom: return Page.bottom + 1;
    case TacTabPosition::Left: return Page.left - 1;
    case TacTabPosition::Right: return Page.right + 1;
  }
  return 0;
}

}  // namespace

// The frame is the whole window cut back on the tabs' side. With a 300 x 200 window, tabs on top
// and Page.top 25, the edge is 21 and the frame {0, 21, 300, 200}. Without tabs there is no strip
// and the frame fills the window.
RECT PageFrameFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs) {
  RECT r{0, 0, Width, Height};
  if (!HasTabs) return r;
  const LONG edge = TabSideEdge(Page, Position);
  switch (Position) {
    case TacTabPosition::Top: r.top = edge; break;
    case TacTabPosition::Bottom: r.bottom = edge; break;
    case TacTabPosition::Left: r.left = edge; break;
    case TacTabPosition::Right: r.right = edge; break;
  }
  return r;
}

// The counterpart of PageFrameFrom: it uses the same edge, so strip and frame meet without a gap
// or an overlap. For the 300 x 200 window with Page.top 25 the strip is {0, 0, 300, 21}. Without
// tabs this too returns the whole window, so a caller must check the tab count before painting a
// strip.
RECT TabStripFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs) {
  RECT r{0, 0, Width, Height};
  if (!HasTabs) return r;
  const LONG edge = TabSideEdge(Page, Position);
  switch (Position) {
    case TacTabPosition::Top: r.bottom = edge; break;
    case TacTabPosition::Bottom: r.top = edge; break;
    case TacTabPosition::Left: r.right = edge; break;
    case TacTabPosition::Right: r.left = edge; break;
  }
  return r;
}

// Turns the control's item rectangle into the one the skin paints. A selected tab grows over its
// neighbours, an unselected one reaches towards the page. On top, {2, 2, 62, 20} becomes {0, 0,
// 64, 22} when selected and {2, 2, 61, 24} when not. Buttons keep their rectangle, and an empty
// one stays empty, so that the margins do not turn a missing item into a small visible tab.
RECT TabRectFromItem(const RECT& i, TacTabPosition Position, TacTabKind Kind, bool Selected) {
  if (Kind != TacTabKind::Tabs || IsRectEmpty(&i)) return i;
  switch (Position) {
    case TacTabPosition::Top:
      return Selected ? RECT{i.left - 2, i.top - 2, i.right + 2, i.bottom + 2} : RECT{i.left, i.top, i.right - 1, i.bottom + 4};
    case TacTabPosition::Bottom:
      return Selected ? RECT{i.left - 2, i.top - 3, i.right + 2, i.bottom + 1} : RECT{i.left, i.top - 2, i.right - 1, i.bottom};
    case TacTabPosition::Left:
      return Selected ? RECT{i.left - 1, i.top - 2, i.right + 3, i.bottom + 1} : RECT{i.left, i.top - 1, i.right + 3, i.bottom};
    case TacTabPosition::Right:
      return Selected ? RECT{i.left - 3, i.top - 2, i.right + 1, i.bottom + 2}
                      : RECT{i.left - 2, i.top - 1, i.right - 1, i.bottom};
  }
  return i;
}

// Derives the row from the item's far edge, with half a tab added so that small margins do not
// matter. Top tabs 18 high with bottoms at 20 and 38 give 29 / 18 = 1 and 47 / 18 = 2. Right and
// bottom tabs count back from Rows, so on each side the highest row is the one next to the page.
// With S.top 180, two rows and a bottom at 200, (200 + 9 - 180) / 18 = 1, and the row is 2 - 1 + 1
// = 2.
int TabRowFromItem(const RECT& i, TacTabPosition Position, int Rows, const RECT& S) {
  if (Rows < 2) return 1;
  const int w = i.right - i.left, h = i.bottom - i.top;
  int row = 1;
  switch (Position) {
    case TacTabPosition::Top:
      if (h > 0) row = (i.bottom + h / 2) / h;
      break;
    case TacTabPosition::Left:
      if (w > 0) row = (i.right + w / 2) / w;
      break;
    case TacTabPosition::Right:
      if (w > 0) row = Rows - (i.right + w / 2 - S.left) / w + 1;
      break;
    case TacTabPosition::Bottom:
      if (h > 0) row = Rows - (i.bottom + h / 2 - S.top) / h + 1;
      break;
  }
  // A tab outside the rows would never be painted.
  return std::clamp(row, 1, Rows);
}

// Returns the tab's text and, when ImageIndex is given, its image index. If the control does not
// answer, the text is empty and the index -1, which PaintTab takes as a tab without an image.
std::string ReadTabText(HWND TabWnd, int Item, int* ImageIndex) {
  char buf[kTabTextBufferSize] = {};
  TCITEMA it{};
  it.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
  it.dwStateMask = TCIS_HIGHLIGHTED;
  it.pszText = buf;
  it.cchTextMax = kTabTextBufferSize;
  // Preset, so that an answer that leaves the field alone means no image rather than image 0.
  it.iImage = -1;
  if (!SendMessageA(TabWnd, TCM_GETITEMA, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&it))) {
    if (ImageIndex) *ImageIndex = -1;
    return {};
  }
  if (ImageIndex) *ImageIndex = it.iImage;
  // Ends the text even when the control filled the buffer to the last byte.
  buf[kTabTextBufferSize - 1] = 0;
  // The control may answer with a buffer of its own; never read more than ours holds.
  const char* text = it.pszText ? it.pszText : buf;
  return std::string(text, strnlen(text, kTabTextBufferSize - 1));
}

// ---------------------------------------------------------------------------------------
// The page-adapter list

namespace {

// Owns the page adapters of all page controls in the process. It is null until the first page is
// adopted and again after FreePageAdapters, so users of PageAdapters must expect null.
std::vector<TacPageWnd*>* g_pages = nullptr;

void AddPageAdapter(TacPageWnd* Page) {
  if (!g_pages) g_pages = new std::vector<TacPageWnd*>;
  // Adapters of destroyed pages are inert: they go when the next page comes, so that a
  // control whose pages come and go does not collect them for the life of the process.
  for (auto it = g_pages->begin(); it != g_pages->end();) {
    if ((*it)->Released) {
      TacPageWnd* dead = *it;
      // The entry leaves the list before the adapter is freed, so the list does not hold a
      // dangling pointer while Free runs. The iterator that erase returns already stands on the
      // next entry, hence no increment in this branch.
      it = g_pages->erase(it);
      Free(dead);
    } else {
      ++it;
    }
  }
  g_pages->push_back(Page);
}

HDC CacheDC(TsCommonData* d) { return d && d->CacheBmp ? d->CacheBmp->Canvas()->Handle() : nullptr; }

bool IsUpDown(HWND Wnd) { return WindowClassIs(Wnd, UPDOWN_CLASSA); }

// Used for a page control that has no owner control. Lifts the tab control's direct children into
// page adapters and returns TRUE in every case, because FALSE would end the enumeration.
BOOL CALLBACK AdoptPageProc(HWND Child, LPARAM Param) {
  const HWND tab = reinterpret_cast<HWND>(Param);
  // EnumChildWindows also visits the children of children, which are controls on a page and not
  // pages. The up-down that scrolls the tabs is a direct child but no page either.
  if (GetParent(Child) != tab || IsUpDown(Child)) return TRUE;
  // The tab control's own adapter answers this with its skin manager. A null answer leaves the
  // child unadopted.
  auto* man = reinterpret_cast<TsSkinManager*>(SendAlphaCmd(tab, AC_GETCONTAINERINFO, 0));
  // A page that already has an adapter answers 1, so running the enumeration again does not put a
  // second adapter on it.
  if (man && !AskWindow(Child, AC_QUERYSKINNED)) {
    auto* page = Create<TacPageWnd>(Child, nullptr, man, "CHECKBOX", true);
    AddPageAdapter(page);
  }
  return TRUE;
}

}  // namespace

const std::vector<TacPageWnd*>* PageAdapters() { return g_pages; }

// Takes each adapter out of the list before freeing it and rereads the list on every turn, so a
// change to the list during Free does no harm to the loop. Afterwards a new page starts a new
// list.
void FreePageAdapters() {
  if (!g_pages) return;
  while (!g_pages->empty()) {
    TacPageWnd* a = g_pages->front();
    g_pages->erase(g_pages->begin());
    Free(a);
  }
  delete g_pages;
  g_pages = nullptr;
}

// ---------------------------------------------------------------------------------------
// Tab controls

void TacTabControlWnd::AfterConstruction() {
  // Set before the base step, which then finds a section name in place. The default also has a
  // meaning later: PaintControl swaps PAGECONTROL for the variant of the tabs' side but keeps any
  // other name.
  if (SkinSection_.empty()) SkinSection_ = "PAGECONTROL";
  TacMainWnd::AfterConstruction();
}

TacTabControlWnd::~TacTabControlWnd() { FreeSpinAdapter(); }

void TacTabControlWnd::FreeSpinAdapter() {
  TacSpinWnd* s = SpinAdapter;
  // The member is cleared first, so that code reached through Free does not find the adapter that
  // is being destroyed.
  SpinAdapter = nullptr;
  if (s) Free(s);
}

TacTabPosition TacTabControlWnd::TabPosition() const { return TabPositionOf(GetWindowLongPtrA(CtrlHandle, GWL_STYLE)); }
TacTabKind TacTabControlWnd::TabKind() const { return TabKindOf(GetWindowLongPtrA(CtrlHandle, GWL_STYLE)); }
int TacTabControlWnd::TabCount() const {
  return std::max(0, static_cast<int>(SendMessageA(CtrlHandle, TCM_GETITEMCOUNT, 0, 0)));
}

// Starts from the window's size at origin 0, 0 and lets TCM_ADJUSTRECT with FALSE reduce it to the
// display area, so the result is relative to the control and not to the screen. TabSideEdge counts
// on the extra 2 at the top; the two numbers must change together.
void TacTabControlWnd::PageRect(RECT& R) {
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  R = RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  SendMessageA(CtrlHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&R));
  R.top += 2;
}

void TacTabControlWnd::PageFrameRect(RECT& R) {
  RECT wr{}, page{};
  GetWindowRect(CtrlHandle, &wr);
  PageRect(page);
  R = PageFrameFrom(wr.right - wr.left, wr.bottom - wr.top, page, TabPosition(), TabCount() > 0);
}

RECT TacTabControlWnd::TabStripRect() {
  RECT wr{}, page{};
  GetWindowRect(CtrlHandle, &wr);
  PageRect(page);
  return TabStripFrom(wr.right - wr.left, wr.bottom - wr.top, page, TabPosition(), TabCount() > 0);
}

// The rectangle to paint for a tab, relative to the control. An index out of range or an item the
// control cannot place gives an empty rectangle, and the painters test width and height before
// they draw a tab image.
RECT TacTabControlWnd::TabRect(int Item, bool Selected) {
  if (Item < 0 || Item >= TabCount()) return RECT{};
  RECT r{};
  if (!SendMessageA(CtrlHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&r))) return RECT{};
  return TabRectFromItem(r, TabPosition(), TabKind(), Selected);
}

int TacTabControlWnd::TabRow(int Item) {
  const int rows = static_cast<int>(SendMessageA(CtrlHandle, TCM_GETROWCOUNT, 0, 0));
  // With a single row the item's position is of no interest, and the further messages are spared.
  if (rows < 2) return 1;
  RECT r{};
  SendMessageA(CtrlHandle, TCM_GETITEMRECT, static_cast<WPARAM>(Item), reinterpret_cast<LPARAM>(&r));
  return TabRowFromItem(r, TabPosition(), rows, TabStripRect());
}

// The native control makes its up-down when the tabs do not fit and may drop it again, so the
// adapter is not kept but freed and made anew for whatever up-down window exists now. Without one,
// SpinAdapter stays null. It is called wherever that window may have changed: on painting, sizing
// and skin changes.
void TacTabControlWnd::UpdateSpinAdapter() {
  if (!SkinsWindow()) return;
  HWND spin = FindWindowExA(CtrlHandle, nullptr, UPDOWN_CLASSA, nullptr);
  FreeSpinAdapter();
  if (spin) SpinAdapter = Create<TacSpinWnd>(spin, nullptr, SkinData->GetSkinManager(), "UPDOWNBTN", true);
}

// Works in three stages: skin commands are answered first and return, then the paint messages of a
// skinned window are taken over, and what is left goes to the base, with some follow-up once the
// base has done its part.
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
    // Skin commands carry the manager they concern in LParam. A command of another manager leaves
    // this window as it is but is still relayed, since children may belong to that manager.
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
          // PaintControl gives up while Updating is set. Once the parent is painted the flag is
          // cleared and the window invalidated, which brings the postponed painting about.
          SkinData->Updating = false;
          InvalidateRect(CtrlHandle, nullptr, TRUE);
        }
        return;
      case AC_QUERYSKINNED:
        // Answered whether or not a skin is active: it tells that an adapter is already there, not
        // that it paints.
        m.Result = 1;
        return;
      case AC_QUERYPREPARING:
        if (skinned) m.Result = SkinData->Updating ? 1 : 0;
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
        // A hidden window is left to the base. While AnimationInProgress is set the message is
        // still taken, but nothing is drawn.
        if (IsWindowVisible(CtrlHandle)) {
          if (!AnimationInProgress) PaintControl(m);
          UpdateSpinAdapter();
          m.Result = 0;
          return;
        }
        break;
      case WM_NCPAINT:
        // Answered without the base, so the native border is not drawn over the skinned picture.
        m.Result = 0;
        return;
      case WM_PRINT: {
        UpdateSpinAdapter();
        // Printing goes into the DC given.
        TMessage p{m.Msg, m.WParam, 1, 0};
        // The 1 in LParam is what makes PaintControl draw into the DC of WParam instead of the
        // window's own.
        PaintControl(p);
        return;
      }
      default:
        break;
    }
  }
  // Copied before the base handles the message, so that WM_SIZE below can compare the new size
  // with the one recorded earlier.
  const SIZE before = WindowSize;
  TacMainWnd::WndProc(m);
  // Released is read again because it may have changed while the base handled the message.
  if (!skinned || Released) return;
  if (m.Msg == WM_SIZE) {
    UpdateSpinAdapter();
    RECT wr{};
    GetWindowRect(CtrlHandle, &wr);
    // Losing either width or height is enough: from 300 x 200 to 280 x 220 the window is redrawn
    // because 280 < 300. The frame's edge has moved inwards then, over pixels that still show the
    // old inside.
    if (wr.right - wr.left < before.cx || wr.bottom - wr.top < before.cy)
      RedrawWindow(CtrlHandle, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
  } else if (m.Msg == TCM_SETCURSEL) {
    // Comes after the base has changed the selection, because the painting asks the control for
    // the current tab.
    RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  } else if (m.Msg == 0xB02C) {
    UpdateSpinAdapter();
  }
}

void TacTabControlWnd::PaintControl(TMessage& m) {
  // Refreshed first: WindowPos and WindowSize are used below to size the cache and to find the
  // matching part of the parent's background.
  GetWindowGeometry(CtrlHandle, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect);
  // While the background is not ready, nothing is drawn and the flag stays set until
  // AC_PARENTPAINTED clears it.
  SkinData->Updating = SkinData->Preparing();
  if (SkinData->Updating) return;
  TsSkinManager* man = SkinData->GetSkinManager();
  const int w = WindowSize.cx, h = WindowSize.cy;
  if (!man || w <= 0 || h <= 0) return;
  HDC given = reinterpret_cast<HDC>(m.WParam);
  // A DC in WParam is used for a print, an animation or the printing state. Otherwise the window's
  // own DC is taken, which is not clipped to the update region as the DC of an erase message is,
  // so the whole picture reaches the screen.
  const bool useGiven =
      given && (m.LParam == 1 || AnimationInProgress || (SkinData->SkinState & kStatePrinting) != 0);
  HDC dc = useGiven ? given : GetDC(CtrlHandle);
  if (!dc) return;
  const int saved = SaveDC(dc);

  // Stays set while the cache is being rebuilt and is cleared once tabs and frame are in it. The
  // selected tab is not part of the cache.
  SkinData->BgDirty = true;
  const int count = TabCount();
  const TacTabPosition pos = TabPosition();
  std::string name;
  // Without tabs the control is a plain panel and takes CHECKBOX. A section set by the user of the
  // adapter is kept. The default is replaced by the variant for the side the tabs are on, so
  // bottom tabs give PAGECONTROLBOTTOM.
  if (count == 0)
    name = "CHECKBOX";
  else if (SkinData->SkinSectionRef() != "PAGECONTROL")
    name = SkinData->SkinSectionRef();
  else
    name = pos == TacTabPosition::Top      ? "PAGECONTROL"
           : pos == TacTabPosition::Bottom ? "PAGECONTROLBOTTOM"
           : pos == TacTabPosition::Left   ? "PAGECONTROLLEFT"
                                           : "PAGECONTROLRIGHT";
  PaintedSection = name;
  // Starts a new record for this pass; PaintTab adds the index and state of each tab it paints.
  PaintedTabs.clear();
  SkinData->SectionIndex = man->GetSkinIndex(name);

  TacBgSource bg;
  GetWindowBgSource(CtrlHandle, bg);
  SkinData->InitCacheBmp();
  if (SkinData->CacheBmp->Width() != w || SkinData->CacheBmp->Height() != h) SkinData->CacheBmp->SetSize(w, h);
  // Taken after the resize, so that the view describes the bitmap at its final size.
  const PixelView cache = PixelViewOf(SkinData->CacheBmp.get());
  const int sel = static_cast<int>(SendMessageA(CtrlHandle, TCM_GETCURSEL, 0, 0));
  if (count > 0) {
    const RECT strip = TabStripRect();
    if (bg.HasPixels()) {
      // The source position is the control's place in the parent's picture plus the strip's place
      // in the control. With bg.X and bg.Y 0, the control at 10, 30 and a bottom strip starting at
      // 180, the copy begins at 10, 210.
      CopyPixels(cache, strip.left, strip.top, bg.Bmp, bg.X + WindowPos.x + strip.left, bg.Y + WindowPos.y + strip.top,
                 strip.right - strip.left, strip.bottom - strip.top);
    } else {
      // kHoleColor is not painted as it stands; the skin's global colour takes its place.
      const uint32_t c = bg.FillColor == kHoleColor ? ResolveColor(man->GetGlobalColor()) : bg.FillColor;
      PaintSolidRect(CacheDC(SkinData), strip, c);
    }
    // At least one pass, matching TabRow, which answers 1 when the control reports fewer than two
    // rows. Rows are painted from 1 upwards, the outermost first, so that a row nearer the page
    // covers the overlap of the one behind it.
    const int rows = std::max(1, static_cast<int>(SendMessageA(CtrlHandle, TCM_GETROWCOUNT, 0, 0)));
    for (int row = 1; row <= rows; ++row)
      for (int i = 0; i < count; ++i)
        if (i != sel && TabRow(i) == row) PaintTab(i, 0, POINT{0, 0}, SkinData->CacheBmp.get());
  }
  RECT frame{};
  // The frame follows the unselected tabs, so it is drawn over the part of a tab that reaches into
  // it. Its place in the parent is passed along to pick the right piece of background.
  PageFrameRect(frame);
  PaintSectionItem(man->Tables(), SkinData->SectionIndex, name, bg, 0,
                   ToPixRect(frame),
                   PixPoint{WindowPos.x + frame.left, WindowPos.y + frame.top}, cache);
  SkinData->BgDirty = false;

  HDC src = CacheDC(SkinData);
  if (count > 0 && sel >= 0 && sel < count) {
    const RECT sr = TabRect(sel, true);
    const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const int inner = SaveDC(dc);
    // The place of the selected tab is left out of this copy and filled by a single copy below.
    // Copying the cache there first would show the bare frame for a moment and make the tab
    // flicker.
    ExcludeClipRect(dc, sr.left, sr.top, sr.right, sr.bottom);
    BitBlt(dc, 0, 0, w, h, src, 0, 0, SRCCOPY);
    RestoreDC(dc, inner);
    if (sw > 0 && sh > 0) {
      // The selected tab last, over the page frame.
      std::unique_ptr<TBitmap> tab = NewBitmap32(sw, sh);
      // The tab's bitmap starts with what lies behind it in the cache. The offset then moves
      // control coordinates to the bitmap's origin: for a tab at left 58, x = 58 lands on 0.
      BitBlt(tab->Canvas()->Handle(), 0, 0, sw, sh, src, sr.left, sr.top, SRCCOPY);
      PaintTab(sel, 2, POINT{-sr.left, -sr.top}, tab.get());
      BitBlt(dc, sr.left, sr.top, sw, sh, tab->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  } else {
    BitBlt(dc, 0, 0, w, h, src, 0, 0, SRCCOPY);
  }
  if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl))
    PaintGraphicControls(dc, owner, POINT{0, 0}, true);
  // The clipping and settings go back before the DC is released, which matters most for a given
  // DC, as its owner goes on using it.
  RestoreDC(dc, saved);
  if (!useGiven) ReleaseDC(CtrlHandle, dc);
}

namespace {

// The canvas font rotated by Escapement (tenths of a degree), in the tab section's colour.
void RotateCanvasFont(TCanvas* Canvas, int Escapement, TColor Color) {
  LOGFONTA lf{};
  GetObjectA(Canvas->Font()->Handle(), sizeof lf, &lf);
  lf.lfEscapement = Escapement;
  // In GDI's compatible graphics mode escapement and orientation must be equal, so both get the
  // same angle.
  lf.lfOrientation = Escapement;
  lf.lfWeight = FW_NORMAL;
  // MS Sans Serif is a raster font, which GDI does not rotate; Arial is an outline font and can be
  // turned.
  if (lstrcmpiA(lf.lfFaceName, "MS Sans Serif") == 0) lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
  HFONT f = CreateFontIndirectA(&lf);
  // If no font could be made, the canvas keeps its present one and only the colour changes.
  if (f) Canvas->Font()->SetHandle(f, true);
  Canvas->Font()->SetColor(Color);
}

}  // namespace

// Paints one tab, image and text, into Target. Positions are computed relative to the control and
// shifted by Offset: 0, 0 for the cache, minus the tab's corner for a bitmap of its own.
// PaintControl passes State 0 for unselected tabs and 2 for the selected one, whose background
// comes from the cache, so strip and frame must be in the cache by then.
void TacTabControlWnd::PaintTab(int Item, int State, POINT Offset, TBitmap* Target) {
  if (Item < 0 || !Target) return;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!man) return;
  TCanvas* canvas = Target->Canvas();
  TFont savedFont;
  savedFont.Assign(canvas->Font());
  if (auto f = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0))) canvas->Font()->SetHandle(f, false);
  // Puts the canvas font back on every way out, the early returns below included. It is declared
  // after savedFont and so destroyed before it, while the saved font still exists.
  struct FontBack {
    TCanvas* c;
    TFont* f;
    ~FontBack() { c->Font()->Assign(f); }
  } fontBack{canvas, &savedFont};

  const int sel = static_cast<int>(SendMessageA(CtrlHandle, TCM_GETCURSEL, 0, 0));
  const RECT r1 = TabRect(Item, Item == sel);
  if (State == 1 && r1.left < 0) return;
  // Both must hold: state 2 on a tab that is not current gets the smaller, unselected rectangle.
  const bool selectedLook = State == 2 && Item == sel;
  const RECT r = TabRect(Item, selectedLook);
  int image = -1;
  const std::string text = ReadTabText(CtrlHandle, Item, &image);
  PaintedTabs.emplace_back(Item, State);

  const TacTabPosition pos = TabPosition();
  const TacTabKind kind = TabKind();
  auto& tables = man->Tables();
  const char* section = pos == TacTabPosition::Top      ? "TABTOP"
                        : pos == TacTabPosition::Bottom ? "TABBOTTOM"
                        : pos == TacTabPosition::Left   ? "TABLEFT"
                                                        : "TABRIGHT";
  int sidx = man->GetSkinIndex(section);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // TABTOP stands for the tab sections as a whole. A skin without it gets no tab image on any side
  // or for buttons, but the content below is still drawn.
  if (man->GetSkinIndex("TABTOP") > 0 && w > 0 && h > 0) {
    int border = -1;
    if (kind != TacTabKind::Tabs) {
      section = kind == TacTabKind::Buttons ? "BUTTON" : "TOOLBUTTON";
      // The index is replaced along with the section, so the text further down takes its colours
      // from the button section too.
      sidx = man->GetSkinIndex(section);
      border = man->GetOwnMaskIndex(section, "BORDERSMASK");
    } else {
      border = man->GetMaskIndex(sidx, section, "BORDERSMASK");
    }
    if (tables.IsValidImgIndex(border)) {
      std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
      const PixelView bv = PixelViewOf(bmp.get());
      const PixelView cache = PixelViewOf(SkinData->CacheBmp.get());
      const PixelView tv = PixelViewOf(Target);
      if (selectedLook) {
        // The tab is blended over a copy of the cache. Since that copy begins at the tab's corner,
        // the source origin is the negative corner: for r.left 58, -58 + 58 reads column 0 of the
        // copy.
        CopyPixels(bv, 0, 0, cache, r.left, r.top, w, h);
        BitBlt(canvas->Handle(), r.left + Offset.x, r.top + Offset.y, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        PaintSectionItem(tables, sidx, section, MakeBgSource(bv, -r.left, -r.top), 2,
                         PixRect{r.left + Offset.x, r.top + Offset.y, r.right + Offset.x, r.bottom + Offset.y},
                         PixPoint{r.left, r.top}, tv);
      } else {
        PaintSectionItem(tables, sidx, section, MakeBgSource(cache, 0, 0), State, PixRect{0, 0, w, h},
                         PixPoint{r.left, r.top}, bv);
        HDC tdc = canvas->Handle();
        const int saved = SaveDC(tdc);
        // Unselected top and left tabs reach into the page frame's area, and the clip keeps them
        // out of it. On the other two sides the overlap is left to the frame, which PaintControl
        // paints afterwards.
        if (pos == TacTabPosition::Top || pos == TacTabPosition::Left) {
          RECT frame{};
          PageFrameRect(frame);
          ExcludeClipRect(tdc, frame.left + Offset.x, frame.top + Offset.y, frame.right + Offset.x,
                          frame.bottom + Offset.y);
        }
        BitBlt(tdc, r.left + Offset.x, r.top + Offset.y, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        RestoreDC(tdc, saved);
      }
    }
  }

  // The content: image and text.
  RECT r2 = r;
  OffsetRect(&r2, Offset.x, Offset.y);
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (owner) canvas->Font()->Assign(owner->Font());
  // The images: the owner control's Images (drawn as that list draws them), else the
  // window's image list.
  TCustomImageList* images = nullptr;
  HIMAGELIST il = nullptr;
  int iw = 0, ih = 0;
  // An owner with an Images property decides alone: when that property is empty, or the index lies
  // past its end, the sizes stay 0 and the tab has no image. The window's own list is asked only
  // without such a property.
  if (owner && PropertyExists(owner, "Images")) {
    images = dynamic_cast<TCustomImageList*>(ObjectPropValue(owner, "Images"));
    if (images && image < images->Count()) {
      iw = images->Width();
      ih = images->Height();
    }
  } else {
    il = reinterpret_cast<HIMAGELIST>(SendMessageA(CtrlHandle, TCM_GETIMAGELIST, 0, 0));
    if (il && !ImageList_GetIconSize(il, &iw, &ih)) il = nullptr;
  }
  const bool withImage = (images || il) && image >= 0 && iw > 0 && ih > 0;
  auto drawImage = [&](int x, int y) {
    if (images)
      images->Draw(canvas, x, y, image);
    else
      ImageList_Draw(il, image, canvas->Handle(), x, y, ILD_TRANSPARENT);
  };
  const int rw = r2.right - r2.left, rh = r2.bottom - r2.top;
  if (pos == TacTabPosition::Top || pos == TacTabPosition::Bottom) {
    if (withImage) {
      const int tw = canvas->TextWidth(text);
      // Centres image, text and 8 pixels of spacing as one block. With rw 100, tw 40 and iw 16 the
      // image starts at (100 - 64) / 2 = 18 and ends at 34. The text is then centred in the 84
      // pixels from 16 on, so it starts at 38, 4 pixels behind the image.
      drawImage(r2.left + (rw - (tw + iw + 8)) / 2, r2.top + (rh - ih) / 2);
      r2.left += iw;
    }
    canvas->Brush()->SetStyle(bsClear);
    if (!tables.IsValidSkinIndex(sidx)) {
      // A skin without tab sections has no text colours for them: the text is still shown,
      // in the colour of button texts, as the side tabs show theirs.
      canvas->Font()->SetColor(clBtnText);
      SetBkMode(canvas->Handle(), TRANSPARENT);
      DrawTextA(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r2,
                DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      return;
    }
    WriteSectionText(canvas, text.c_str(), true, r2, DT_SINGLELINE | DT_VCENTER | DT_CENTER, sidx, State != 0 ? 1 : 0,
                     man);
    return;
  }
  TColor color = clBtnText;
  if (tables.IsValidSkinIndex(sidx)) {
    const TsGeneralData& s = tables.Sections()[static_cast<size_t>(sidx)];
    color = SectionTextState(s, State != 0).FontColor;
  }
  // Rotated text reads upwards on the left, downwards on the right.
  RotateCanvasFont(canvas, pos == TacTabPosition::Left ? 900 : 2700, color);
  canvas->Brush()->SetStyle(bsClear);
  // The extent is measured as if the text were horizontal. For the turned text tw is therefore its
  // length down the tab and th its breadth across it.
  SIZE ts = canvas->TextExtent(text);
  const int tw = ts.cx, th = ts.cy;
  if (pos == TacTabPosition::Left) {
    if (withImage) {
      if (Item == sel) OffsetRect(&r2, 2, 0);
      // Image, a gap of 4 and the text are centred as one column read from the bottom. With rh
      // 100, ih 16 and tw 40 the margin is 20, so the image's top is 36 above the bottom edge and
      // the text runs from 40 to 80 above it.
      const int y = r2.bottom - (rh - (ih + tw + 4)) / 2 - ih;
      drawImage(r2.left + (rw - iw) / 2, y);
      canvas->TextRect(r2, r2.left + (rw - th) / 2, y - 4, text);
    } else {
      canvas->TextRect(r2, r2.left + (rw - th) / 2, r2.bottom - (rh - tw) / 2, text);
    }
  } else {
    // Applies to all right-hand tabs. A selected tab with an image gets the 2 pixels across back
    // below.
    OffsetRect(&r2, -2, -1);
    if (withImage) {
      if (Item == sel) OffsetRect(&r2, 2, 0);
      // The same column read from the top: with rh 100, ih 16 and tw 40 the image starts 20 below
      // the top edge and the text 40 below it, ending at 80.
      const int y = r2.top + (rh - (ih + tw + 4)) / 2;
      drawImage(r2.left + (rw - iw) / 2, y);
      // Text turned downwards has its upper side on the right, so its starting point is the right
      // edge of the text column. That is why th is added here and not for the left tabs.
      canvas->TextRect(r2, r2.left + (rw - th) / 2 + th, y + ih + 4, text);
    } else {
      // Moved right by the height of the window's own text; a window without text (what a
      // tab control usually is) measures as its tab's text, as the same font's height, else
      // the rotated text would end left of the tab.
      const int own = Caption.empty() ? th : static_cast<int>(canvas->TextExtent(Caption).cy);
      canvas->TextRect(r2, r2.left + (rw - th) / 2 + own, r2.top + (rh - tw) / 2, text);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Page controls

void TacPageControlWnd::AfterConstruction() {
  TacTabControlWnd::AfterConstruction();
  // The base step may have released the adapter, and a released one must not take on pages.
  if (!Released) AdoptPages();
}

// Gives a page adapter to each page that has none. It can be called at any time and as often as
// needed, because pages that answer AC_QUERYSKINNED are passed over. With an owner control its
// child controls are the pages; without one the child windows are enumerated.
void TacPageControlWnd::AdoptPages() {
  if (Released || !SkinData) return;
  if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl)) {
    for (int i = 0; i < owner->ControlCount(); ++i) {
      auto* sheet = dynamic_cast<TWinControl*>(owner->Controls(i));
      // A sheet without a window yet, or one whose window sits elsewhere, is skipped. It gets its
      // adapter on a later call, which creation of a child, WM_NCPAINT and WM_PRINT bring about.
      if (!sheet || !sheet->HandleAllocated() || GetParent(sheet->Handle()) != CtrlHandle) continue;
      if (AskWindow(sheet->Handle(), AC_QUERYSKINNED)) continue;
      auto* page = Create<TacPageWnd>(sheet->Handle(), nullptr, SkinManager, "CHECKBOX", true);
      // Has to come after construction, since TacPageWnd::AfterConstruction clears PageSheet.
      page->PageSheet = sheet;
      AddPageAdapter(page);
    }
    return;
  }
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
        if (!AnimationInProgress) PaintControl(m);
        // Answers 1, erased, where the plain tab control answers 0. The spin adapter is not
        // renewed on this path.
        m.Result = 1;
        return;
      }
      break;
    case WM_NCPAINT:
      // Serves as an occasion to find pages that have come since; the native border is suppressed
      // as for a plain tab control.
      AdoptPages();
      m.Result = 0;
      return;
    case WM_PARENTNOTIFY:
      // The low word of WParam holds the event; clicks in a child arrive by the same message and
      // are no reason to look for pages.
      if (LOWORD(m.WParam) == WM_CREATE || LOWORD(m.WParam) == WM_DESTROY) AdoptPages();
      break;
    case WM_PRINT: {
      UpdateSpinAdapter();
      AdoptPages();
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
  GetWindowGeometry(CtrlHandle, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect);
}

void TacPageWnd::WndProc(TMessage& m) {
  if (Released || !SkinData) {
    TacMainWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = SkinData->GetSkinManager();
  const bool skinned = SkinData->Skinned(false);
  // With a sheet known, commands are relayed through the sheet's controls; otherwise through the
  // owner control.
  TWinControl* relayTo = PageSheet ? PageSheet : dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    const bool own = man && m.LParam == reinterpret_cast<LPARAM>(man);
    switch (cmd) {
      case AC_NEWSKIN:
        // Here the children are told before the page itself, while a refresh or a skin removal
        // handles the page first and its children afterwards.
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
        // Only a page that was waiting reacts; otherwise the command goes on to the base.
        if (SkinData->Preparing()) {
          SkinData->Updating = false;
          InvalidateRect(CtrlHandle, nullptr, TRUE);
          return;
        }
        break;
      case AC_QUERYSKINNED:
        m.Result = 1;
        return;
      case AC_QUERYPREPARING:
        m.Result = SkinData->Updating ? 1 : 0;
        return;
      // A page has no background of its own and hands the question to its tab control. The
      // geometry is read afresh, as the page may have moved since the last painting.
      case AC_GETBGINFO: {
        if (!m.LParam) return;
        auto& req = *reinterpret_cast<TacBgRequest*>(m.LParam);
        GetWindowGeometry(CtrlHandle, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect);
        // The asker's position seen from the tab control.
        req.OffsetX += WindowPos.x;
        req.OffsetY += WindowPos.y;
        QueryWindowBackground(req, ParentWnd, req.PaintToDC);
        // A picture answer gives the tab control's origin in the picture; adding the page's
        // position turns it into the page's origin. With the tab control at 10, 30 and the page at
        // 4, 25 the asker gets 14, 55.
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
          const HDC painting = BeginPaint(CtrlHandle, &ps);
          // In an ordinary WM_PAINT WParam is 0, and PaintPage then returns without drawing.
          // BeginPaint and EndPaint are still needed, since they validate the window; without them
          // WM_PAINT would keep coming.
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
  if (m.Msg == WM_PARENTNOTIFY && LOWORD(m.WParam) == WM_CREATE && !Released) NotifyTopParent(CtrlHandle);
}

void TacPageWnd::PaintPage(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // Set ahead of the checks, so the message counts as erased even when there is nothing to draw
  // into.
  m.Result = 1;
  if (!dc) return;
  GetWindowGeometry(CtrlHandle, ParentWnd, WindowRect, WindowPos, WindowSize, ParentRect);
  const int w = WindowSize.cx, h = WindowSize.cy;
  if (!ParentWnd || w <= 0 || h <= 0) return;
  // Asked without painting: a picture answer gives the tab control's origin in it.
  TacBgRequest req{};
  QueryWindowBackground(req, ParentWnd, false);
  TBitmap* bmp = RequestBitmap(req);
  HDC src = bmp && bmp->Width() > 0 ? bmp->Canvas()->Handle() : nullptr;
  // The page's origin in the picture: its place in the tab control plus the tab control's origin
  // there.
  const int sx = WindowPos.x + req.OffsetX, sy = WindowPos.y + req.OffsetY;
  // A picture covers the whole page. Any other answer gives a colour fill, and a bitmap that comes
  // with it supplies only the strip on the tabs' side.
  if (req.Kind == bgkBitmap && src) {
    BitBlt(dc, 0, 0, w, h, src, sx, sy, SRCCOPY);
  } else {
    PaintSolidRect(dc, RECT{0, 0, w, h}, ResolveColor(req.Color));
    if (src) {
      // The page frame's edge on the tabs' side comes from the tab control's picture.
      switch (TabPositionOf(GetWindowLongPtrA(ParentWnd, GWL_STYLE))) {
        case TacTabPosition::Top: BitBlt(dc, 0, 0, w, 3, src, sx, sy, SRCCOPY); break;
        // Three pixels deep, taken from the same place in the picture: on a page 150 high, rows
        // 147 to 149.
        case TacTabPosition::Bottom: BitBlt(dc, 0, h - 3, w, 3, src, sx, sy + h - 3, SRCCOPY); break;
        case TacTabPosition::Left: BitBlt(dc, 0, 0, 3, h, src, sx, sy, SRCCOPY); break;
        case TacTabPosition::Right: BitBlt(dc, w - 3, 0, 3, h, src, sx + w - 3, sy, SRCCOPY); break;
      }
    }
  }
  if (PageSheet) {
    PaintGraphicControls(dc, PageSheet, POINT{0, 0}, true);
    // Sent once the page is drawn, because a child that was waiting for its parent's background
    // must find it finished.
    SendParentPainted(PageSheet);
  }
}

}  // namespace qv::skin
