/*
 * Hooks the header window of a list view and paints it from the skin. HookHeader installs a
 * TacHeaderHook, whose procedure hands its messages to HeaderWndProc; that one paints, follows the
 * mouse and passes what it does not answer to the previous procedure. WM_PAINT and changes of the
 * hot column both end in PaintHeader, which walks the columns in display order and has
 * PaintHeaderItem draw each one. The shared state is HotColumn and DownColumn, which hold item
 * indexes, not display positions, with -1 for none.
 */
#include "windows/controls/lists/list_view_header.h"

// after windows.h
#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "classes/published_props.h"
#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/graphics/image_list.h"
#include "gui/input/mouse_tracking.h"
#include "windows/controls/lists/list_view_wnd.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

constexpr UINT kHeaderItemMask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;  // $36
constexpr UINT kHeaderTextFlags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_END_ELLIPSIS;  // $8064

int HeaderCount(HWND Header) { return static_cast<int>(SendMessageA(Header, HDM_GETITEMCOUNT, 0, 0)); }

// Order is the place counted from the left as shown, the index is the item's own number. If item 2
// was dragged to the front, order 0 gives index 2.
int OrderToIndex(HWND Header, int Order) {
  return static_cast<int>(SendMessageA(Header, HDM_ORDERTOINDEX, static_cast<WPARAM>(Order), 0));
}

// A failed request gives an empty rectangle, which ColumnAt can never hit and PaintHeader skips.
RECT HeaderItemRect(HWND Header, int Index) {
  RECT r{};
  if (!SendMessageA(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r))) r = RECT{};
  return r;
}

}  // namespace

TacHeaderHook::TacHeaderHook(HWND Header, TacListViewWnd* Owner)
    : TacMainWnd(Header, nullptr, nullptr, "", false), owner_(Owner) {}

void TacHeaderHook::AfterConstruction() {
  // Goes straight to TObject, past TacMainWnd: the hook needs the window procedure and no other
  // set-up of an adapter.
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

void TacHeaderHook::WndProc(TMessage& m) {
  if (owner_)
    owner_->HeaderWndProc(m);
  else
    CallPrev(m);
}

// Swaps the hooked header; null only gives the present one back. The old hook is retired rather
// than freed, because this also runs from WM_NCDESTROY, inside that hook's own procedure.
void TacListViewWnd::HookHeader(HWND Header) {
  if (headerHook_) {
    headerHook_->GiveBack();
    retired_.push_back(headerHook_);
    headerHook_ = nullptr;
  }
  HeaderWnd = nullptr;
  // Hooks given back before can go now, except one whose procedure may be running.
  if (retired_.size() > 1) {
    // Frees all but the newest: of three retired hooks two go now, and the last waits for a later
    // call or for the destructor.
    for (size_t i = 0; i + 1 < retired_.size(); ++i) Free(retired_[i]);
    retired_.erase(retired_.begin(), retired_.end() - 1);
  }
  if (!Header || !IsWindow(Header)) return;
  auto* hook = Create<TacHeaderHook>(Header, this);
  if (hook->Released) {  // no procedure could be installed
    retired_.push_back(hook);
    return;
  }
  headerHook_ = hook;
  HeaderWnd = Header;
}

void TacListViewWnd::RepaintHeader() {
  if (HeaderWnd && IsWindowVisible(HeaderWnd)) PaintHeader(nullptr);
}

// Takes screen coordinates and returns the display position, not the item index; -2 means no
// column there.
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
  TacHeaderHook* hook = headerHook_;
  if (!hook) return;
  const bool skinned = SkinsWindow();
  // Outside report view the header works unskinned, but its end must still be noticed, or
  // HeaderWnd would name a destroyed window.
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
      // A DC passed in WParam belongs to the sender and is painted as it is. Only without one is
      // BeginPaint needed, which also validates the update region so that WM_PAINT does not keep
      // coming.
      const bool began = dc == nullptr;
      if (began) dc = BeginPaint(header, &ps);
      if (dc) PaintHeader(dc);
      if (began) EndPaint(header, &ps);
      m.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      // Claims the erasing as done: PaintHeader covers the columns and the rest of the bar, so a
      // separate erase would only flicker.
      m.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
      if (IsWindowVisible(CtrlHandle)) SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
      hook->CallPrev(m);
      return;
    case WM_NCDESTROY:
      // The previous procedure must get this last message before the hook is taken out.
      hook->CallPrev(m);
      HookHeader(nullptr);
      return;
    // Hit tests come with mouse moves and carry screen coordinates, so they serve to track the hot
    // column. Repainting only on a change keeps plain moves cheap.
    case WM_NCHITTEST: {
      hook->CallPrev(m);
      const int col = ColumnAt(POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      const int hot = col >= 0 ? OrderToIndex(header, col) : -1;
      if (hot != HotColumn) {
        HotColumn = hot;
        if (hot >= 0) {
          // Told when the mouse leaves the header, so that no column stays hot.
          RequestMouseLeave(header, false);
        }
        RepaintHeader();
      }
      return;
    }
    case WM_MOUSELEAVE:
      hook->CallPrev(m);
      // While a column is pressed the hot one is kept, even if the mouse leaves.
      if (HotColumn >= 0 && DownColumn < 0) {
        HotColumn = -1;
        RepaintHeader();
      }
      return;
    case WM_LBUTTONUP:
      // Cleared first, so that a paint during the previous procedure already shows the column
      // released. That call may run click handlers that destroy the header, hence the IsWindow
      // test after it.
      DownColumn = -1;
      hook->CallPrev(m);
      if (IsWindow(header)) RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE);
      return;
    case WM_LBUTTONDOWN: {
      hook->CallPrev(m);
      HDHITTESTINFO hi{};
      hi.pt = POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      SendMessageA(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi));
      // A press on a divider resizes and presses no column: on the body of item 3 this gives 3, on
      // its divider -1.
      DownColumn = (hi.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) || hi.iItem < 0 ? -1 : hi.iItem;
      RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE);
      return;
    }
    default:
      hook->CallPrev(m);
      return;
  }
}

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
      if (IsRectEmpty(&r)) continue;
      HeaderHeight = RectHeight(r);
      PaintHeaderItem(r, index, DC);
      right = std::max(right, static_cast<int>(r.right));
    }
  }
  // The bar beyond the last column: columns ending at 300 in a client 500 wide leave 300 to 500.
  // Index -2 matches no column, so it is drawn in the normal state and without text.
  const RECT rest{right, 0, client.right, client.bottom};
  if (!IsRectEmpty(&rest)) PaintHeaderItem(rest, -2, DC);
}

// Draws one item into a bitmap at 0,0 and copies it to R in a single step, so no half-painted
// state shows. A null DC means painting straight to the header window.
void TacListViewWnd::PaintHeaderItem(const RECT& R, int Index, HDC DC) {
  TsSkinManager* man = SkinData ? SkinData->GetSkinManager() : nullptr;
  if (!man || !HeaderWnd) return;
  const int w = RectWidth(R), h = RectHeight(R);
  if (w <= 0 || h <= 0) return;
  const TacSkinTables& t = man->Tables();
  std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
  const PixelView view = PixelViewOf(bmp.get());
  // 0 is normal, 1 hot, 2 pressed. A press suppresses hot elsewhere: with DownColumn 2 and
  // HotColumn 1, item 2 gets 2 and item 1 gets 0.
  const int state = DownColumn >= 0 ? (Index == DownColumn ? 2 : 0) : (Index == HotColumn && Index >= 0 ? 1 : 0);
  const COLORREF fill = ColorToRGB(SkinData->OwnerControl ? SkinData->OwnerControl->Color() : clWindow);
  const int section = PaintSectionByName(t, view, "COLHEADER", kButtonSection, state, fill, false);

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
      // An owner that has the property but no list assigned gets no images; the header's own list
      // is not tried then.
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
      // Room for the image plus a gap of 4: an image 16 wide moves the text by 20.
      if ((smallImages || images) && (fmt & (HDF_IMAGE | HDF_OWNERDRAW)) && imgW > 0) imageOffset = imgW + 4;

      // The sort arrow.
      const TsMaskData* arrow = nullptr;
      const char* arrowSection = (fmt & HDF_SORTDOWN) ? kScrollBtnBottomSection
                                 : (fmt & HDF_SORTUP)   ? kScrollBtnTopSection
                                                        : nullptr;
      if (arrowSection) {
        const int mi = man->GetMaskIndex(man->GetSkinIndex(arrowSection), arrowSection, "GLYPHMASK");
        arrow = t.MaskOrNull(mi);
      }
      // The 6 is the gap between text and arrow, used again where the arrow is drawn. Without a
      // mask no room is taken.
      const int arrowW = arrow ? MaskFrameWidth(*arrow) + 6 : 0;
      const int arrowH = arrow ? MaskFrameHeight(*arrow) : 0;

      const int textW = canvas->TextWidth(caption) + 5;
      const int areaW = RectWidth(tr);
      // In an item 100 wide the area is 4 to 96. With an arrow 8 wide (arrowW 14) and textW 40,
      // the text takes 42 to 82 and the arrow starts at 88.
      if (fmt & HDF_RIGHT) {
        tr.right = tr.right - arrowW;
        tr.left = tr.right - textW;
      } else if (fmt & HDF_CENTER) {
        // Image, text and arrow are centred as one group. In the same item with imageOffset 20 the
        // spare room is 92 - 40 - 14 - 20 = 18, so the text starts at 4 + 20 + 9 = 33.
        tr.left = tr.left + imageOffset + (areaW - textW - arrowW - imageOffset) / 2;
        tr.right = tr.left + textW;
      } else {
        tr.left = tr.left + imageOffset;
        tr.right = tr.left + textW;
      }
      if (arrow) {
        const int frames = std::max<int>(1, arrow->ImageCount);
        PaintSkinImageAt(view, PixPoint{tr.right + 6, (h - arrowH) / 2}, std::min(state, frames - 1), 1, t, *arrow,
                         MakeBgSource(view, 0, 0));
      }
      // A pressed item shifts its text and image by one pixel; the arrow is already drawn and
      // stays in place.
      if (state == 2) OffsetRect(&tr, 1, 1);
      WriteSectionText(canvas, caption.c_str(), true, tr, kHeaderTextFlags, section, state != 0 ? 1 : 0, man);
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
    // Only a DC fetched here is released; the caller keeps its own.
    if (!DC) ReleaseDC(HeaderWnd, dc);
  }
}

}  // namespace qv::skin
