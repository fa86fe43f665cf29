/*
 * Skins a list view and paints the header of its report view. The list's adapter keeps the colours
 * in step with the skin and turns thumb tracking into LVM_SCROLL amounts. A small hook subclasses
 * the header window and hands its messages to the list's adapter, which paints the columns, the
 * sort arrow and the images, and tracks the hot and the pressed column as item indexes. The hook
 * is replaced when the list creates a new header and given back when the header dies or the skin
 * is removed. Given-back hooks wait in a list before they are freed, because one of them may still
 * be executing.
 */
#include "windows/controls/list_view_wnd.h"

// after windows.h
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "gdi/alpha_message.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/skin_manager.h"
#include "gdi/skin_utils_win.h"
#include "gdi/skinned_text.h"
#include "gui/image_list.h"

namespace qv::skin {

// ---------------------------------------------------------------------------------------
// The header hook.

TacHeaderHook::TacHeaderHook(HWND Header, TacListViewWnd* Owner)
    : TacMainWnd(Header, nullptr, nullptr, "", false), owner_(Owner) {}

void TacHeaderHook::AfterConstruction() {
  // Goes straight to TObject and so skips the set-up of TacMainWnd: the hook has no skin data or
  // manager and only needs the window procedure.
  TObject::AfterConstruction();
  SubclassWnd(this, CtrlHandle);
  // The header is not adapted on its own: the list view's adapter paints it.
  if (CtrlHandle && GetPropA(CtrlHandle, kAdapterProp) == this) RemovePropA(CtrlHandle, kAdapterProp);
}

void TacHeaderHook::BeforeDestruction() {
  GiveBack();
  TacMainWnd::BeforeDestruction();
}

void TacHeaderHook::GiveBack() { GiveBackWindow({}); }

// The owner decides about each message and calls the hook's CallPrev itself when the header's own
// procedure should run.
void TacHeaderHook::WndProc(TMessage& m) {
  if (owner_)
    owner_->HeaderWndProc(m);
  else
    CallPrev(m);
}

// ---------------------------------------------------------------------------------------

namespace {

constexpr UINT kHeaderItemMask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;  // $36
constexpr UINT kHeaderTextFlags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_END_ELLIPSIS;  // $8064

bool IsHeaderClass(HWND Wnd) { return WindowClassIs(Wnd, WC_HEADERA); }

int HeaderCount(HWND Header) { return static_cast<int>(SendMessageA(Header, HDM_GETITEMCOUNT, 0, 0)); }

// Columns can be dragged into another order, so the position on screen and the item index differ.
// Loops from left to right go through this conversion.
int OrderToIndex(HWND Header, int Order) {
  return static_cast<int>(SendMessageA(Header, HDM_ORDERTOINDEX, static_cast<WPARAM>(Order), 0));
}

RECT HeaderItemRect(HWND Header, int Index) {
  RECT r{};
  if (!SendMessageA(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r))) r = RECT{};
  return r;
}

}  // namespace

TacListViewWnd::TacListViewWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                               bool Repaint)
    : TacEditWnd(Handle, Data, Manager, Section, Repaint) {}

TacListViewWnd::~TacListViewWnd() {
  // Moves the current hook into retired_, so the loop below frees it along with the older ones.
  HookHeader(nullptr);
  for (TacHeaderHook* h : retired_) Free(h);
  retired_.clear();
}

void TacListViewWnd::AfterConstruction() {
  HotColumn = -1;
  DownColumn = -1;
  TacEditWnd::AfterConstruction();
  if (!CtrlHandle || Released) return;
  // SetSkinParams also hooks the header, so one already in HeaderWnd is left alone.
  if (HWND header = FindWindowExA(CtrlHandle, nullptr, WC_HEADERA, nullptr); header && !HeaderWnd) HookHeader(header);
}

// Gives back the current hook, if there is one, and installs one on Header; a null or dead Header
// only unhooks. It can be called from within the hook's own procedure, as on WM_NCDESTROY, so the
// hook is put aside instead of being deleted here.
void TacListViewWnd::HookHeader(HWND Header) {
  if (headerHook_) {
    headerHook_->GiveBack();
    retired_.push_back(headerHook_);
    headerHook_ = nullptr;
  }
  HeaderWnd = nullptr;
  // Hooks given back before can go now, except one whose procedure may be running.
  if (retired_.size() > 1) {
    // Frees all but the newest: with A and B put aside, A goes and B stays until a later call or
    // the destructor.
    for (size_t i = 0; i + 1 < retired_.size(); ++i) Free(retired_[i]);
    retired_.erase(retired_.begin(), retired_.end() - 1);
  }
  if (!Header || !IsWindow(Header)) return;
  auto* hook = Create<TacHeaderHook>(Header, this);
  if (hook->Released) {  // no procedure could be installed
    // HeaderWnd stays null in this case, so the header keeps its own look and SetSkinParams tries
    // again later.
    retired_.push_back(hook);
    return;
  }
  headerHook_ = hook;
  HeaderWnd = Header;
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
      default:
        // Ordinal 2 and unknown values count as List. The system branch below does the same with
        // views it doesn't name, such as tiles.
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
    default:
      return TacListViewStyle::List;
  }
}

void TacListViewWnd::RepaintHeader() {
  // Paints at once through a DC of the header, without waiting for a WM_PAINT.
  if (HeaderWnd && IsWindowVisible(HeaderWnd)) PaintHeader(nullptr);
}

// ---------------------------------------------------------------------------------------
// The list view's messages.

void TacListViewWnd::WndProc(TMessage& m) {
  // Taken once before the message is handled; the steps after the inherited call rely on this
  // answer and test only Released again.
  const bool skinned = SkinsWindow();
  if (skinned) {
    if (m.Msg == SM_ALPHACMD) {
      const uint16_t cmd = AlphaSubCommand(m);
      if (cmd == AC_REFRESH && OwnCommand(m)) {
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
        // Runs before every paint, which is bearable only because SetSkinParams writes nothing
        // when the colours already match; otherwise each paint would bring on the next.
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
        if (LOWORD(m.WParam) != SB_THUMBTRACK) {
          if (m.Msg == WM_VSCROLL) m.LParam = 0;
          CallPrev(m);
          // The list has moved by now, so the skinned bars are brought up to date, except during a
          // drag of the thumb.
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
        int64_t delta = pos - last;
        if (delta == 0) return;
        const TacListViewStyle vs = ViewStyle();
        // LVM_GETITEMRECT reads the wanted part from the left field. Item 0 serves as the measure
        // for all items; an empty list gives no rectangle and the distance stays unscaled.
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        const bool haveItem = SendMessageA(CtrlHandle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)) != 0;
        if (m.Msg == WM_HSCROLL) {
          // In list view the bar counts columns while LVM_SCROLL is first tried in pixels: 2
          // columns of 120 pixels make 240.
          const bool byColumns = vs == TacListViewStyle::List && haveItem && item.right > item.left;
          SendMessageA(CtrlHandle, LVM_SCROLL, static_cast<WPARAM>(static_cast<int>(byColumns ? delta * (item.right - item.left) : delta)), 0);
          if (byColumns) {
            // Some list views count this scroll in columns, not pixels: the rest in columns.
            GetScrollInfo(CtrlHandle, SB_HORZ, &si);
            // Reading the position back corrects a list that took the pixels for columns. Going
            // from 1 to 3 with 240 may run to the last position, say 8; the difference of -5
            // columns then leads back to 3.
            if (si.nPos != pos) SendMessageA(CtrlHandle, LVM_SCROLL, static_cast<WPARAM>(static_cast<int>(pos - si.nPos)), 0);
          }
        } else {
          // A report's vertical bar counts rows, but LVM_SCROLL wants pixels: 3 rows of 17 pixels
          // make 51. The other views pass the distance on as it is.
          if (vs == TacListViewStyle::Report && haveItem) delta *= item.bottom - item.top;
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
      // These messages can change the scroll range, so the bars are measured only after the list
      // has handled them.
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
        const int saved = SaveDC(dc);
        POINT org{};
        GetWindowOrgEx(dc, &org);
        // Shifts the origin so that the header's point (0, 0) lands at its place in the list: with
        // the header 2 pixels right of and below the list's corner, the origin moves by -2 each
        // way.
        SetWindowOrgEx(dc, org.x - (hw.left - lw.left), org.y - (hw.top - lw.top), nullptr);
        // Must follow the shift, because the rectangle is in header coordinates. RestoreDC undoes
        // both.
        IntersectClipRect(dc, 0, 0, hw.right - hw.left, hw.bottom - hw.top);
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
  // Read before the skin writes its own colours; RestoreStdParams sends these values back.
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
  if (DialogMode) {
    bk = textBk = ColorToRGB(clWindow);
    text = ColorToRGB(clWindowText);
  } else {
    TsSkinManager* man = SkinData ? SkinData->GetSkinManager() : nullptr;
    // Without a valid section the list keeps the colours it has.
    if (!man || !man->Tables().IsValidSkinIndex(SkinData->SectionIndex)) return;
    const TsGeneralData& s = man->Tables().Sections()[static_cast<size_t>(SkinData->SectionIndex)];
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

// ---------------------------------------------------------------------------------------
// The header.

int TacListViewWnd::ColumnAt(POINT Screen) const {
  if (!HeaderWnd) return -2;
  POINT p = Screen;
  ScreenToClient(HeaderWnd, &p);
  const int n = HeaderCount(HeaderWnd);
  for (int i = 0; i < n; ++i) {
    const RECT r = HeaderItemRect(HeaderWnd, OrderToIndex(HeaderWnd, i));
    if (PtInRect(&r, p)) return i;
  }
  return -2;
}

void TacListViewWnd::HeaderWndProc(TMessage& m) {
  // Kept in a local because a nested message may replace headerHook_. The object outlives that, as
  // HookHeader holds on to the hook given back last.
  TacHeaderHook* hook = headerHook_;
  if (!hook) return;
  const bool skinned = SkinsWindow();
  // Outside the report view, or without a skin, the header acts on its own; only its destruction
  // is still watched, so that no hook stays on a dead window.
  if (!skinned || ViewStyle() != TacListViewStyle::Report) {
    hook->CallPrev(m);
    if (m.Msg == WM_NCDESTROY) HookHeader(nullptr);
    return;
  }
  HWND header = hook->CtrlHandle;
  switch (m.Msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      const bool began = dc == nullptr;
      // A DC in WParam comes from the sender and is painted as it is; only without one is the
      // update region opened and closed here.
      if (began) dc = BeginPaint(header, &ps);
      if (dc) PaintHeader(dc);
      if (began) EndPaint(header, &ps);
      m.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      // Claims the erase as done: PaintHeader covers the columns and the space beside them, and an
      // erase before it would flicker.
      m.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
      if (IsWindowVisible(CtrlHandle)) SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
      hook->CallPrev(m);
      return;
    case WM_NCDESTROY:
      // The header's procedure needs its last message before HookHeader takes the hook off the
      // window.
      hook->CallPrev(m);
      HookHeader(nullptr);
      return;
    case WM_NCHITTEST: {
      hook->CallPrev(m);
      const int col = ColumnAt(POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      // ColumnAt gives a position while HotColumn holds an item index, which is what
      // PaintHeaderItem compares.
      const int hot = col >= 0 ? OrderToIndex(header, col) : -1;
      if (hot != HotColumn) {
        HotColumn = hot;
        if (hot >= 0) {
          // Told when the mouse leaves the header, so that no column stays hot.
          TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, header, 0};
          TrackMouseEvent(&tme);
        }
        RepaintHeader();
      }
      return;
    }
    case WM_MOUSELEAVE:
      hook->CallPrev(m);
      // While a column is held down its state stays, even if the mouse leaves the header.
      if (HotColumn >= 0 && DownColumn < 0) {
        HotColumn = -1;
        RepaintHeader();
      }
      return;
    case WM_LBUTTONUP:
      // Cleared before the header acts on the click, so that a repaint during that handling shows
      // the column released.
      DownColumn = -1;
      hook->CallPrev(m);
      // Handling the click can destroy the header, hence the test.
      if (IsWindow(header)) RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE);
      return;
    case WM_LBUTTONDOWN: {
      hook->CallPrev(m);
      HDHITTESTINFO hi{};
      hi.pt = POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi));
      // A press on a divider starts a resize, so no column is shown as pressed then.
      DownColumn = (hi.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) || hi.iItem < 0 ? -1 : hi.iItem;
      RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE);
      return;
    }
    default:
      hook->CallPrev(m);
      return;
  }
}

// Paints the columns from left to right, then the strip beside them. A null DC makes each piece
// get its own DC from the header.
void TacListViewWnd::PaintHeader(HDC DC) {
  if (!HeaderWnd || ViewStyle() != TacListViewStyle::Report) return;
  RECT client{};
  GetClientRect(HeaderWnd, &client);
  const int n = HeaderCount(HeaderWnd);
  int right = 0;
  if (n <= 0) {
    HeaderHeight = HeaderItemRect(HeaderWnd, 0).bottom;
  } else {
    for (int i = 0; i < n; ++i) {
      const int index = OrderToIndex(HeaderWnd, i);
      const RECT r = HeaderItemRect(HeaderWnd, index);
      // A column of width 0 is hidden and must not affect HeaderHeight or the right edge.
      if (IsRectEmpty(&r)) continue;
      HeaderHeight = r.bottom - r.top;
      PaintHeaderItem(r, index, DC);
      right = std::max(right, static_cast<int>(r.right));
    }
  }
  // With columns ending at 240 in a client area 300 wide, the strip from 240 to 300 is painted as
  // an item without a caption. Without columns it starts at 0.
  const RECT rest{right, 0, client.right, client.bottom};
  if (!IsRectEmpty(&rest)) PaintHeaderItem(rest, -2, DC);
}

// Builds one item in a bitmap of its own size and copies it over in a single step, so no
// half-drawn state is seen. Coordinates inside start at 0; R gives the place in the header. A
// negative Index draws the background only.
void TacListViewWnd::PaintHeaderItem(const RECT& R, int Index, HDC DC) {
  TsSkinManager* man = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (!man || !HeaderWnd) return;
  const int w = R.right - R.left, h = R.bottom - R.top;
  if (w <= 0 || h <= 0) return;
  const TacSkinTables& t = man->Tables();
  std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
  const PixelView view = PixelViewOf(bmp.get());
  // While some column is held down, only that one differs from normal: it gets 2 and hot is
  // suppressed. Otherwise the column under the mouse gets 1.
  const int state = DownColumn >= 0 ? (Index == DownColumn ? 2 : 0) : (Index == HotColumn && Index >= 0 ? 1 : 0);
  const COLORREF fill = ColorToRGB(SkinData->OwnerControl ? SkinData->OwnerControl->Color() : clWindow);
  const int section = PaintSectionByName(t, view, "COLHEADER", "BUTTON", state, fill, false);

  if (Index >= 0) {
    char text[129] = {};
    HDITEMA item{};
    item.mask = kHeaderItemMask;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    if (SendMessageA(HeaderWnd, HDM_GETITEMA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item))) {
      text[sizeof(text) - 1] = 0;
      // The header may answer with a text of its own instead of filling the buffer; never
      // read more of it than the buffer would hold.
      const char* given = item.pszText && item.pszText != LPSTR_TEXTCALLBACKA ? item.pszText : text;
      const std::string caption(given, strnlen(given, sizeof(text) - 1));
      TCanvas* canvas = bmp->Canvas();
      if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0)))
        canvas->Font()->SetHandle(font, false);
      RECT tr{0, 0, w, h};
      InflateRect(&tr, -4, -1);
      const int fmt = item.fmt;

      // The image of the item: from the owner control's small images (drawn as that list
      // draws them); a list view without such an owner, from the header's image list.
      TControl* owner = SkinData->OwnerControl;
      TCustomImageList* smallImages = nullptr;
      HIMAGELIST images = nullptr;
      int imgW = 0, imgH = 0, imageOffset = 0;
      if (owner && PropertyExists(owner, "SmallImages")) {
        smallImages = dynamic_cast<TCustomImageList*>(ObjectPropValue(owner, "SmallImages"));
        if (smallImages) {
          imgW = smallImages->Width();
          imgH = smallImages->Height();
        }
      } else {
        images = reinterpret_cast<HIMAGELIST>(SendMessageA(HeaderWnd, HDM_GETIMAGELIST, 0, 0));
        if (images && !ImageList_GetIconSize(images, &imgW, &imgH)) images = nullptr;
      }
      // Room for the image plus a gap of 4 is kept as soon as the format asks for one, so a 16
      // pixel image moves the text by 20 even when the item has no valid image index.
      if ((smallImages || images) && (fmt & (HDF_IMAGE | HDF_OWNERDRAW)) && imgW > 0) imageOffset = imgW + 4;

      // The sort arrow.
      const TsMaskData* arrow = nullptr;
      const char* arrowSection = (fmt & HDF_SORTDOWN) ? "SCROLLBTNBOTTOM" : (fmt & HDF_SORTUP) ? "SCROLLBTNTOP" : nullptr;
      if (arrowSection) {
        const int mi = man->GetMaskIndex(man->GetSkinIndex(arrowSection), arrowSection, "GLYPHMASK");
        if (t.IsValidImgIndex(mi)) arrow = &t.Masks()[static_cast<size_t>(mi)];
      }
      // The 6 is the gap between the text rectangle and the arrow.
      const int arrowW = arrow ? MaskFrameWidth(*arrow) + 6 : 0;
      const int arrowH = arrow ? MaskFrameHeight(*arrow) : 0;

      const int textW = canvas->TextWidth(caption) + 5;
      const int areaW = tr.right - tr.left;
      // Example for an item 120 wide, so tr runs from 4 to 116, with textW 50 and arrowW 15:
      // aligned right, the text takes 51 to 101 and the arrow starts at 107, ending at 116.
      if (fmt & HDF_RIGHT) {
        tr.right = tr.right - arrowW;
        tr.left = tr.right - textW;
      } else if (fmt & HDF_CENTER) {
        // Image, text and arrow are centred as one group: with the same numbers and an image
        // offset of 20, (112 - 50 - 15 - 20) / 2 is 13, so the text takes 37 to 87 and the image
        // starts at 17.
        tr.left = tr.left + imageOffset + (areaW - textW - arrowW - imageOffset) / 2;
        tr.right = tr.left + textW;
      } else {
        tr.left = tr.left + imageOffset;
        tr.right = tr.left + textW;
      }
      if (arrow) {
        const int frames = std::max<int>(1, arrow->ImageCount);
        // Placed from the right edge of the text before the pressed shift below, so the arrow
        // stays still while the text moves.
        PaintSkinImageAt(view, PixPoint{tr.right + 6, (h - arrowH) / 2}, std::min(state, frames - 1), 1, t, *arrow,
                         MakeBgSource(view, 0, 0));
      }
      if (state == 2) OffsetRect(&tr, 1, 1);
      WriteSectionText(canvas, caption.c_str(), true, tr, kHeaderTextFlags, section, state != 0 ? 1 : 0, man);
      // A positive offset implies that one of the two image lists exists, so the else branch has a
      // valid handle. The x follows the shifted text; y adds the pressed pixel itself.
      if (imageOffset > 0 && item.iImage >= 0) {
        const int x = tr.left - imageOffset, y = (h - imgH) / 2 + (state == 2 ? 1 : 0);
        if (smallImages)
          smallImages->Draw(canvas, x, y, item.iImage);
        else
          ImageList_Draw(images, item.iImage, canvas->Handle(), x, y, ILD_TRANSPARENT);
      }
    }
  }

  HDC dc = DC;
  if (!dc) dc = GetDC(HeaderWnd);
  if (dc) {
    BitBlt(dc, R.left, R.top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    // Only a DC obtained here is released; the caller's stays with the caller.
    if (!DC) ReleaseDC(HeaderWnd, dc);
  }
}

}  // namespace qv::skin
