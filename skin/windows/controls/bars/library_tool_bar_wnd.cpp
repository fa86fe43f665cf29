/*
 * Paints the class library's tool bar from the skin through the bar's two custom-draw events and
 * its window messages. Background, buttons and frame share one cache bitmap in window coordinates,
 * which PrepareCache rebuilds when BgDirty is set or no bitmap exists. DrawBackground copies the
 * client part, DrawButton composes a button over its piece of the cache, and PaintFrame copies
 * what lies outside the client area. WndProc hooks and unhooks the events as skins come and go,
 * and keeps HotButton and DroppedButton, which DrawButton reads to choose a look. The handlers
 * must be off the bar before the adapter goes.
 */
#include "windows/controls/bars/library_tool_bar_wnd.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "core/bitmap32.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "core/skin_utils.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/paint/window_dc.h"
#include "gui/graphics/image_list.h"
#include "gui/input/mouse_tracking.h"
#include "gui/forms/nonclient_metrics.h"
#include "windows/controls/bars/tool_bar_skin.h"
#include "core/skin_section_names.h"

namespace qv::skin {

void TacLibraryToolBarWnd::AfterConstruction() {
  TacMainWnd::AfterConstruction();
  HotButton = -1;
  // The cast gives null when the owner is no TToolBar; SkinnedNow is then false and the adapter
  // paints nothing itself.
  OwnerBar = SkinData ? dynamic_cast<TToolBar*>(SkinData->OwnerControl) : nullptr;
  if (!OwnerBar) return;
  // A section chosen beforehand is kept; only an empty one gets the default, and the indexes are
  // updated after the name is set.
  if (SkinData->SkinSection().empty()) {
    SkinData->SetSkinSection(kToolBarSection);
    SkinData->UpdateIndexes();
  }
  BindEvents();
}

void TacLibraryToolBarWnd::BeforeDestruction() {
  // The bar must never call into an adapter that is gone.
  UnbindEvents();
  TacMainWnd::BeforeDestruction();
}

// Called at construction and again on AC_NEWSKIN, because AC_SKINREMOVED takes the handlers away.
// Binding twice only stores the same handlers again.
void TacLibraryToolBarWnd::BindEvents() {
  if (!OwnerBar) return;
  OwnerBar->OnAdvancedCustomDraw = TTBAdvancedCustomDrawEvent(this, &TacLibraryToolBarWnd::DrawBackground);
  OwnerBar->OnAdvancedCustomDrawButton = TTBAdvancedCustomDrawBtnEvent(this, &TacLibraryToolBarWnd::DrawButton);
}

void TacLibraryToolBarWnd::UnbindEvents(bool BarKnownAlive) {
  if (!OwnerBar || OwnerBar->Destroying()) return;
  // A bar whose window is gone may be gone itself.
  if (!BarKnownAlive && (!IsWindow(CtrlHandle) || TWinControl::FindControl(CtrlHandle) != OwnerBar)) return;
  // Only the adapter's own handlers are taken away.
  if (OwnerBar->OnAdvancedCustomDraw.Data() == this) OwnerBar->OnAdvancedCustomDraw = {};
  if (OwnerBar->OnAdvancedCustomDrawButton.Data() == this) OwnerBar->OnAdvancedCustomDrawButton = {};
}

// The gate for skinned painting. When it returns true, OwnerBar and SkinData are both set; it
// turns false once WndProc clears OwnerBar on WM_DESTROY.
bool TacLibraryToolBarWnd::SkinnedNow() const {
  return !Released && SkinData && SkinData->Skinned(true) && OwnerBar;
}

void TacLibraryToolBarWnd::PrepareCache() {
  ReadGeometry();
  SkinData->InitCacheBmp();
  TBitmap* cache = SkinData->CacheBmp.get();
  // An empty bitmap returns before BgDirty is cleared, so a set flag stays set for the next try.
  // Callers check the cache's width again for this case.
  if (cache->Width() <= 0 || cache->Height() <= 0) return;
  TacBgSource bg;
  SkinData->GetParentBgSource(bg);
  PaintSkinDataItem(cache, SkinData, bg, 0, RECT{0, 0, cache->Width(), cache->Height()}, WindowPos, true);
  SkinData->BgDirty = false;
}

int TacLibraryToolBarWnd::ButtonAt(POINT P) const {
  if (!OwnerBar) return -1;
  for (int i = 0; i < OwnerBar->ButtonCount(); ++i) {
    TToolButton* b = OwnerBar->Buttons(i);
    // Relies on the order of the style enum: tbsSeparator and the values after it do not count as
    // buttons.
    if (b->Style() >= tbsSeparator) continue;
    RECT r{};
    // The native control supplies the rectangle, and the message fails for a hidden button, which
    // is then passed over.
    if (SendMessageA(CtrlHandle, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) &&
        PtInRect(&r, P))
      return i;
  }
  return -1;
}

void TacLibraryToolBarWnd::DrawBackground(TToolBar* Sender, const RECT& ARect, TCustomDrawStage Stage,
                                      bool& DefaultDraw) {
  if (!SkinnedNow()) {
    DefaultDraw = true;
    return;
  }
  SkinData->HoldWhilePreparing();
  // The pre-paint stage does all the work; at the other stages the system's drawing is only
  // switched off, so nothing covers the result.
  if (Stage != cdPrePaint) {
    DefaultDraw = false;
    return;
  }
  if (SkinData->HeldBack()) return;
  TToolBar* bar = OwnerBar;
  if (SkinData->BgDirty || !SkinData->CacheBmp) PrepareCache();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache || cache->Width() <= 0) return;
  cache->Canvas()->Font()->Assign(bar->Font());
  // The parent's picture in the holes of the border image's corners first.
  CopyParentIntoCacheCorners(SkinData);
  const RECT cr = ClientRectInWindow(CtrlHandle);
  // The system's rectangle may hold only the buttons; the whole client area is copied and
  // the paint's clip keeps it to what needs painting.
  RECT area{};
  GetClientRect(CtrlHandle, &area);
  UnionRect(&area, &area, &ARect);
  HDC dc = bar->Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  const bool designing = bar->Designing();
  // While windowless children are being painted (one asks the bar's background), they are
  // not cut out: what they ask for is the background under them.
  const bool keepWindowless = PaintingGraphicControls();
  for (int i = 0; i < bar->ControlCount(); ++i) {
    TControl* c = bar->Controls(i);
    if (!c->Visible()) continue;
    RECT b = c->BoundsRect(), x{};
    if (!IntersectRect(&x, &b, &area)) continue;
    const bool windowless = dynamic_cast<TWinControl*>(c) == nullptr;
    const bool toolButton = dynamic_cast<TToolButton*>(c) != nullptr;
    // Windowless and opaque children are cut out so that the copy does not overwrite them, and so
    // is every visible child while designing. The next two lines take back some of these choices,
    // so they must come after this one.
    bool exclude = windowless || (c->ControlStyle() & csOpaque) || designing;
    if (toolButton && designing) exclude = false;
    if (windowless && keepWindowless) exclude = false;
    // The buttons draw themselves over the background; separators and dividers are
    // painted with the windowless children below, over the background they ask for.
    if (exclude) ExcludeClipRect(dc, b.left, b.top, b.right, b.bottom);
  }
  // The cache covers the whole window while area is in client coordinates, hence the offset. With
  // the client area starting at (2, 2), client point (0, 0) is read from cache point (2, 2).
  BitBlt(dc, area.left, area.top, RectWidth(area), RectHeight(area), cache->Canvas()->Handle(),
         cr.left + area.left, cr.top + area.top, SRCCOPY);
  // The cut-outs must be lifted before the windowless children are painted, or the clip would
  // swallow them.
  RestoreDC(dc, saved);
  PaintGraphicControls(dc, bar, POINT{0, 0}, true);
  SendParentPainted(bar);
  // A client area smaller than the cache means the window has a frame. WM_NCPAINT brings WndProc
  // to PaintFrame, which now finds a filled cache; without a frame the message is spared.
  if (cr.left != 0 || cr.top != 0 || cr.right != cache->Width() || cr.bottom != cache->Height())
    SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
}

// Composes the whole button in a bitmap of its own, in the order background, border, caption,
// image, arrow, disabled look, and copies it to the bar at the end. It runs from the bar's event
// and from RepaintButton.
void TacLibraryToolBarWnd::DrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                  TCustomDrawStage Stage, TTBCustomDrawFlags& Flags, bool& DefaultDraw) {
  if (!SkinnedNow()) {
    DefaultDraw = true;
    return;
  }
  DefaultDraw = false;
  if (Stage != cdPrePaint || !Button) return;
  TToolBar* bar = OwnerBar;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!ManagerReady(man)) return;
  const TacSkinTables& t = man->Tables();
  const int index = bar->IndexOfButton(Button);
  if (index < 0) return;
  // WndProc tracks HotButton only for bars that are not flat, so the hot flag is added here.
  // RepaintButton passes state 0 and depends on this line for the hot look.
  if (!bar->Flat() && HotButton == index) State |= cdsHot;
  Flags |= tbNoEdges | tbNoEtchedEffect;

  RECT r{};
  if (!SendMessageA(CtrlHandle, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) return;
  const int w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0) return;
  // A button can be painted without DrawBackground having run first, as from RepaintButton, so the
  // cache is made ready here too.
  if (SkinData->BgDirty || !SkinData->CacheBmp) PrepareCache();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache || cache->Width() <= 0) return;
  auto bmp = NewBitmap32(w, h);
  bmp->Canvas()->Font()->Assign(bar->Font());
  const PixelView v = PixelViewOf(bmp.get());

  int state = 0;
  // Pressed (2) wins over hot (1). cdsHot alone gives 1, cdsHot with cdsChecked gives 2, and no
  // flags or exactly cdsDisabled gives 0.
  if (Button->Indeterminate() || (State & (cdsSelected | cdsChecked | cdsMarked)))
    state = 2;
  else if (State != 0 && State != cdsDisabled)
    state = 1;

  // The button's place in the cache: its client position plus the client's offset in the
  // window (the border width and the edges).
  const RECT cr = ClientRectInWindow(CtrlHandle);
  const TacBgSource bg = MakeBgSource(PixelViewOf(cache), r.left + cr.left, r.top + cr.top);
  const int tbIndex = man->GetSkinIndex(kToolButtonSection);
  PaintSectionBackground(t, tbIndex, kToolButtonSection, bg, state, PixRect{0, 0, w, h}, PixPoint{0, 0}, v, -1, -1,
                         kHoleColor);
  const TsMaskData* border = BorderImageOf(man, kToolButtonSection);
  if (border) PaintSkinImageRect(v, PixRect{0, 0, w, h}, bg, t, *border, state, true);

  const bool dropDown = Button->Style() == tbsDropDown;
  // aw is the width of the face without the arrow part. With w = 40 and a scroll bar width of 17,
  // aw is 21 and the arrow gets the other 19.
  const int aw = dropDown ? w - GetSystemMetrics(SM_CXVSCROLL) - 2 : w;
  TCustomImageList* images = bar->Images();
  const bool hasImage = images && Button->ImageIndex() >= 0 && Button->ImageIndex() < images->Count();
  const int shift = state == 2 ? 1 : 0;
  TCanvas* c = bmp->Canvas();
  const int textH = c->TextHeight("A");
  if (bar->ShowCaptions()) {
    const std::string caption = Button->Caption();
    RECT tr{};
    if (bar->List()) {
      // Caption beside the image: with images 16 wide the text starts at 22, without an image at
      // 1. The right edge follows aw, so the text keeps off the arrow.
      tr = RECT{images && Button->ImageIndex() >= 0 ? images->Width() + 6 : 1, 2, aw - 2, h - 2};
    } else {
      const int tw = c->TextWidth(caption);
      const int x = (aw - tw) / 2;
      int b = 0, top = 0;
      if (images) {
        // Centres image, a gap of 3 and text as one block. With h = 40, image height 16 and text
        // height 13, b is 4 and top is 23; the text ends at 36, exactly 13 high.
        b = (h - images->Height() - textH - 3) / 2;
        top = b + images->Height() + 3;
      } else {
        b = (h - textH) / 2;
        top = b;
      }
      tr = RECT{x - 1, top, aw - x + 2, h - b};
    }
    OffsetRect(&tr, shift, shift);
    c->Brush()->SetStyle(bsClear);
    WriteSectionText(c, caption.c_str(), true, tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                     GetParentSkinIndex(Button, tbIndex, man), state != 0, man);
  }
  if (hasImage) CopyToolButtonImage(bar, Button, State, bmp.get());
  if (dropDown) {
    if (const TsMaskData* glyph = ArrowGlyph(man)) {
      int arrowState = 0;
      // The arrow has a state apart from the face: it stays pressed while DroppedButton names this
      // button, from TBN_DROPDOWN until CN_DROPDOWNCLOSED.
      if ((Button == DroppedButton && Button->DropdownMenu()) || Button->Down())
        arrowState = 2;
      else if (State & cdsHot)
        arrowState = 1;
      const int arrowW = w - aw;
      if (border) PaintSkinImageRect(v, PixRect{aw, 0, w, h}, bg.Moved(aw, 0), t, *border, arrowState, true);
      const int gw = MaskFrameWidth(*glyph), gh = MaskFrameHeight(*glyph);
      // The glyph takes its background from the button's own bitmap, so it blends with the border
      // just painted. With arrowW = 19 and gw = 7 it starts at aw + 6.
      PaintSkinImageAt(v, PixPoint{aw + 2 + (arrowW - gw - 3) / 2, (bar->ButtonHeight() - gh) / 2}, arrowState, 1, t,
                       *glyph, MakeBgSource(v, 0, 0));
    }
  }
  // Comes after caption, image and arrow so that the disabled look covers them all.
  if (!Button->Enabled() || Button->Indeterminate()) {
    TacBgSource parentBg = bg;
    PaintDisabledLook(bmp.get(), SetOf(dkBlended), bar->Parent(), parentBg, POINT{0, 0});
  }
  // The target is in client coordinates; RepaintButton shifts the origin of its window DC so that
  // they hold there as well.
  BitBlt(bar->Canvas()->Handle(), Button->Left(), Button->Top(), w, h, c->Handle(), 0, 0, SRCCOPY);
}

// Draws at once through DrawButton instead of invalidating. An index out of range, such as -1 for
// a button no longer on the bar, is ignored.
void TacLibraryToolBarWnd::RepaintButton(int Index) {
  if (!OwnerBar || Index < 0 || Index >= OwnerBar->ButtonCount()) return;
  TToolButton* b = OwnerBar->Buttons(Index);
  if (!b->Visible() || !IsWindowVisible(CtrlHandle)) return;
  const TacWindowDC target(CtrlHandle, nullptr);
  if (!target) return;
  const HDC dc = target.Handle();
  const int saved = SaveDC(dc);
  const RECT cr = ClientRectInWindow(CtrlHandle);
  // Moves the origin to the client area: with cr.left = 2 the window origin is -2, so logical 0
  // lands on device 2.
  SetWindowOrgEx(dc, -cr.left, -cr.top, nullptr);
  {
    // The inner block ends the lease on the canvas before the DC's state is restored.
    TCanvasDCLease lease(OwnerBar->Canvas(), dc);
    TTBCustomDrawFlags flags = 0;
    bool def = true;
    DrawButton(OwnerBar, b, 0, cdPrePaint, flags, def);
  }
  RestoreDC(dc, saved);
}

void TacLibraryToolBarWnd::PaintFrame(HDC DC) {
  const RECT cr = ClientRectInWindow(CtrlHandle);
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  const int W = RectWidth(wr), H = RectHeight(wr);
  if (cr.left == 0 && cr.top == 0 && cr.right == W && cr.bottom == H) return;
  TBitmap* cache = SkinData->CacheBmp.get();
  // Never builds the cache itself. Before the first paint nothing is drawn, and DrawBackground
  // sends WM_NCPAINT once the cache exists.
  if (!cache || cache->Width() <= 0) return;
  const TacWindowDC target(CtrlHandle, DC);
  if (!target) return;
  const HDC dc = target.Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, W, H);
  // The client area is cut out so that the copy of the whole cache does not wipe the buttons.
  ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  BitBlt(dc, 0, 0, W, H, cache->Canvas()->Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
}

void TacLibraryToolBarWnd::WndProc(TMessage& m) {
  if ((m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) && OwnerBar) {
    // The window goes (with its bar, or to be made anew): the bar keeps no event of an
    // adapter that is released now, and the adapter no pointer to the bar.
    UnbindEvents(true);
    OwnerBar = nullptr;
    DroppedButton = nullptr;
  }
  const bool skinned = SkinnedNow();
  if (m.Msg == SM_ALPHACMD && !Released && SkinData) {
    TsSkinManager* man = SkinData->GetSkinManager();
    // The message carries the manager it concerns; removal and refresh for another manager leave
    // this bar's state alone.
    const bool own = man && reinterpret_cast<LPARAM>(man) == m.LParam;
    switch (AlphaSubCommand(m)) {
      case AC_NEWSKIN:
        BindEvents();
        break;
      case AC_SKINREMOVED:
        if (own) {
          UnbindEvents(true);
          DroppedButton = nullptr;
        }
        break;
      case AC_REFRESH:
        if (own) DroppedButton = nullptr;
        break;
      case AC_GETBGINFO:
        // Here LParam is the request, not a manager. The asker counts from the client area and the
        // cache from the window, so the client's offset is added to the answer.
        if (m.LParam && skinned) {
          ReadGeometry();
          auto& req = *reinterpret_cast<TacBgRequest*>(m.LParam);
          SkinData->FillBgRequest(req, 0, CtrlHandle);
          const RECT cr = ClientRectInWindow(CtrlHandle);
          req.OffsetX += cr.left;
          req.OffsetY += cr.top;
          m.Result = 0;
          return;
        }
        break;
      default:
        break;
    }
  } else if (skinned) {
    switch (m.Msg) {
      case WM_ERASEBKGND:
        // Reports the background as erased, since DrawBackground covers it and a separate erase
        // would flicker.
        m.Result = 1;
        return;
      case WM_NCPAINT:
        if (!AnimationInProgress) PaintFrame(nullptr);
        m.Result = 0;
        return;
      case WM_PRINT: {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        if (SkinData->BgDirty || !SkinData->CacheBmp) PrepareCache();
        PaintFrame(dc);
        const RECT cr = ClientRectInWindow(CtrlHandle);
        const int saved = SaveDC(dc);
        POINT org{};
        GetWindowOrgEx(dc, &org);
        // The shift is relative to the origin the caller had set, so a bar printed at some place
        // in a larger picture stays there.
        SetWindowOrgEx(dc, org.x - cr.left, org.y - cr.top, nullptr);
        IntersectClipRect(dc, 0, 0, RectWidth(cr), RectHeight(cr));
        SendMessageA(CtrlHandle, WM_PAINT, m.WParam, 0);
        RestoreDC(dc, saved);
        m.Result = 0;
        return;
      }
      case CN_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(m.LParam);
        if (h && h->code == TBN_DELETINGBUTTON) {
          // Indexes move on: a kept hot index could name another button.
          HotButton = -1;
        } else if (h && h->code == TBN_DROPDOWN) {
          // The notification carries a command identifier, not an index, so it is converted before
          // the button is fetched.
          const int cmd = reinterpret_cast<NMTOOLBARA*>(m.LParam)->iItem;
          const int i = static_cast<int>(SendMessageA(CtrlHandle, TB_COMMANDTOINDEX, static_cast<WPARAM>(cmd), 0));
          TBBUTTON b{};
          if (i >= 0 && SendMessageA(CtrlHandle, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b))) {
            auto* button = reinterpret_cast<TToolButton*>(b.dwData);
            // The pointer from the native button's data is used only after the bar confirms that
            // it holds such a button.
            if (OwnerBar->IndexOfButton(button) >= 0) {
              DroppedButton = button;
              RepaintButton(i);
            }
          }
        }
        break;
      }
      default:
        break;
    }
  }
  if (!Released && SkinData && CommonWndProc(m, SkinData)) return;
  TacMainWnd::WndProc(m);
  // The state is asked anew because the inherited handling may have released the adapter or
  // cleared the bar.
  if (Released || !SkinnedNow()) return;
  const bool designing = OwnerBar->Designing();
  switch (m.Msg) {
    case WM_SIZE:
      RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE);
      break;
    case WM_MOUSEMOVE: {
      if (OwnerBar->Flat() || designing) break;
      const int hot = ButtonAt(POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      if (hot == HotButton) break;
      if (hot >= 0 && !OwnerBar->Buttons(hot)->Enabled()) break;
      const int old = HotButton;
      // HotButton must change before the repaints, because DrawButton reads it; otherwise the old
      // button would be drawn hot again.
      HotButton = hot;
      // Buttons that are down are left out: RepaintButton passes state 0, which would lose their
      // pressed look.
      if (old >= 0 && old < OwnerBar->ButtonCount() && !OwnerBar->Buttons(old)->Down()) RepaintButton(old);
      if (hot >= 0 && !OwnerBar->Buttons(hot)->Down()) RepaintButton(hot);
      break;
    }
    case CN_DROPDOWNCLOSED:
      if (DroppedButton) {
        HotButton = -1;
        const int i = OwnerBar->IndexOfButton(DroppedButton);
        // Cleared before the repaint so that the arrow is no longer drawn pressed; the index is
        // taken first, while the pointer is still known.
        DroppedButton = nullptr;
        RepaintButton(i);
      }
      break;
    case CM_MOUSELEAVE:
      if (OwnerBar->Flat() || designing) break;
      // The mouse going from the bar to one of its buttons or back is no leave of the bar:
      // the class library's mouse control is already the one the mouse came to.
      if (TControl* now = MouseControl(); now && (now == OwnerBar || now->Parent() == OwnerBar)) break;
      if (HotButton >= 0) {
        const int old = HotButton;
        HotButton = -1;
        if (old < OwnerBar->ButtonCount() && !OwnerBar->Buttons(old)->Down()) RepaintButton(old);
      }
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
