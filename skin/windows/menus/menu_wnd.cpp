#include "windows/menus/menu_wnd.h"

#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/menus/skinable_menus.h"
#include "gui/forms/forms.h"

namespace qv::skin {

namespace {
constexpr int kMenuBorder = 3;

// The window's frame of kMenuBorder pixels from a picture of the whole window. A picture 6
// pixels narrower than the window has its edges and corners put on the window's edges and
// corners; its top and bottom rows are stretched over the window's width between them.
void CopyMenuFrame(HDC Dst, int W, int H, TBitmap* Src) {
  HDC src = Src->Canvas()->Handle();
  const int sw = Src->Width(), b = kMenuBorder;
  if (sw == W) {
    CopyBorderStrips(Dst, 0, 0, W, H, src, 0, 0, b);
    return;
  }
  BitBlt(Dst, 0, 0, b, H, src, 0, 0, SRCCOPY);            // left
  BitBlt(Dst, W - b, 0, b, H, src, sw - b, 0, SRCCOPY);   // right
  const int oldMode = SetStretchBltMode(Dst, COLORONCOLOR);
  StretchBlt(Dst, b, 0, W - 2 * b, b, src, b, 0, sw - 2 * b, b, SRCCOPY);          // top
  StretchBlt(Dst, b, H - b, W - 2 * b, b, src, b, H - b, sw - 2 * b, b, SRCCOPY);  // bottom
  SetStretchBltMode(Dst, oldMode);
}
}  // namespace

std::vector<TacMnuWnd*>& TacMnuArray() {
  static std::vector<TacMnuWnd*> array;
  return array;
}

void FreePopupAdapters() {
  std::vector<TacMnuWnd*> adapters;
  adapters.swap(TacMnuArray());
  for (TacMnuWnd* a : adapters) Free(a);
}

TacMnuWnd::TacMnuWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                     bool Repaint)
    : TacScrollWnd(Handle, SkinData, SkinManager, SkinSection, Repaint) {}

void TacMnuWnd::PrepareCache() {
  ReadGeometry();
  if (!SkinData || !SkinData->BgDirty) return;
  SkinData->InitCacheBmp();
  const int w = RectWidth(WindowRect), h = RectHeight(WindowRect);
  if (w <= 0 || h <= 0) return;
  SkinData->SizeCacheBmp(w, h);
  const POINT pos{WindowRect.left - ParentRect.left, WindowRect.top - ParentRect.top};
  PaintSkinDataItem(SkinData->CacheBmp.get(), SkinData, TacBgSource(), 0, RECT{0, 0, w, h}, pos, false);
  FillCornerHoles(SkinData, 0, this);
  SkinData->BgDirty = false;
}

void TacMnuWnd::AlphaCommand(TMessage& m) {
  if (AnswerAdapterQuestion(m)) return;
  switch (AlphaSubCommand(m)) {
    case AC_SETUPDATING:
      m.Result = BorderDrawn;
      break;
    case AC_DROPPEDDOWN:
      if (IsWindowVisible(CtrlHandle)) BorderDrawn = 1;
      break;
    default:
      break;  // the menu window itself knows nothing of the command
  }
}

void TacMnuWnd::WndProc(TMessage& m) {
  if (m.Msg == SM_ALPHACMD) {
    AlphaCommand(m);
    return;
  }
  switch (m.Msg) {
    case WM_DESTROY:
      // The adapter stays on the window until WM_NCDESTROY.
      CallPrev(m);
      return;

    case WM_NCDESTROY: {
      if (Released) {
        CallPrev(m);
        return;
      }
      BorderDrawn = 0;
      const HWND self = CtrlHandle;
      // Adapters below this one on the same window let go as well; their procedures stay in
      // the chain, forwarding, until the message has passed them.
      for (TacMnuWnd* a : TacMnuArray())
        if (a != this && a->CtrlHandle == self) a->GiveBackWindow({});
      CallPrev(m);
      // This adapter lets go of its window now, so that nothing calls it once it is freed.
      GiveBackWindow({});
      ClearPopupBgCache();
      bool anyLive = false;
      const std::vector<TacMnuWnd*> adapters = TacMnuArray();
      for (TacMnuWnd* a : adapters)
        if (!a->Released && IsWindow(a->CtrlHandle)) {
          anyLive = true;
          RedrawWindow(a->CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        }
      PopupInProgress = false;
      if (!anyLive) FreePopupAdapters();  // this adapter included: nothing below may touch it
      return;
    }

    case WM_TIMER:
      CallPrev(m);
      {
        const LRESULT kept = m.Result;
        TacScrollWnd::WndProc(m);
        m.Result = kept;
      }
      return;

    case WM_ERASEBKGND:
      if (!PopupInProgress) break;
      PrepareCache();
      if (SkinData && SkinData->CacheBmp) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        const bool own = dc == nullptr;
        if (own) dc = GetDC(CtrlHandle);
        TBitmap* cache = SkinData->CacheBmp.get();
        BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), kMenuBorder, kMenuBorder,
               SRCCOPY);
        if (own) ReleaseDC(CtrlHandle, dc);
      }
      BorderDrawn = 0;
      m.Result = 1;
      return;

    case WM_NCPAINT: {
      if (!PopupInProgress || !IsNTPlatform) break;
      RECT wr{};
      GetWindowRect(CtrlHandle, &wr);
      const int w = RectWidth(wr), h = RectHeight(wr);
      // The frame comes from the picture the menu engine made of this window: it is made in
      // the window's size, or (made elsewhere) 6 pixels narrower. One of another size is of an
      // older menu and the adapter's own cache gives the frame.
      TBitmap* source = nullptr;
      for (const TacPopupBgEntry& e : PopupBgCache())
        if (e.Wnd == CtrlHandle && e.Bmp) {
          const int bw = e.Bmp->Width();
          if ((bw == w || bw == w - 2 * kMenuBorder) && e.Bmp->Height() == h && bw > 2 * kMenuBorder)
            source = e.Bmp.get();
          break;
        }
      if (!source) {
        PrepareCache();
        source = SkinData ? SkinData->CacheBmp.get() : nullptr;
      }
      if (source) {
        HDC dc = GetWindowDC(CtrlHandle);
        CopyMenuFrame(dc, w, h, source);
        ReleaseDC(CtrlHandle, dc);
      }
      m.Result = 0;
      return;
    }

    default:
      break;
  }
  TacScrollWnd::WndProc(m);
}

}  // namespace qv::skin
