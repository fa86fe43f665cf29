/*
 * Paints a native tool bar from the skin in two layers. PrepareCache keeps the background of the
 * whole window in the cache, rebuilt only when it is dirty or absent; PaintAll copies it, has
 * PaintButton draw each button onto the copy, and sends the client part to the DC. Button data is
 * asked from the control at each painting, so hover and pressed looks do not enter the cache. The
 * control reports rectangles in client coordinates while the cache starts at the window's corner,
 * and BorderSize bridges the two.
 */
#include "windows/controls/bars/tool_bar_wnd.h"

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
#include "windows/controls/bars/tool_bar_skin.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// Take "Open last saved file", four words, where "Open last" fits but "Open last saved" does not:
// the test fails at k = 3, so First is "Open last" and Second "saved file". If "Open last" were
// already too wide, cut would be 2 and First just "Open". A measured prefix includes the blank
// before the next word.
void SplitToolButtonText(const std::string& Text, const std::function<bool(const std::string&)>& Fits,
                         std::string& First, std::string& Second) {
  static const TacCharSet delims = MakeCharSet(" \t\r\n");
  First.clear();
  Second = Text;
  const int n = CountWords(Text, delims);
  if (n < 3) return;
  // Words 1 .. k are measured in turn; at the first that no longer fits, the first line
  // ends before word k. When all fit, the last two words make the second line.
  int cut = n - 1;
  for (int k = 1; k <= n - 1; ++k) {
    const std::string prefix = Text.substr(0, static_cast<size_t>(NthWordPos(k + 1, Text, delims) - 1));
    if (!Fits(prefix)) {
      cut = k;
      break;
    }
  }
  if (cut < 2) return;
  // NthWordPos counts from 1 and substr from 0, hence the minus one.
  const size_t at = static_cast<size_t>(NthWordPos(cut, Text, delims) - 1);
  First = Text.substr(0, at);
  while (!First.empty() && delims[static_cast<unsigned char>(First.back())]) First.pop_back();
  Second = Text.substr(at);
  if (First.empty()) Second = Text;
}

// =======================================================================================
// The dialog tool bar.

std::string TacToolBarWnd::ButtonText(int Command) const {
  if (Command == -1) return {};
  // Without a buffer the message returns only the text's length, which excludes the terminating
  // zero; a failure gives -1.
  const LRESULT n = SendMessageA(CtrlHandle, TB_GETBUTTONTEXTA, static_cast<WPARAM>(Command), 0);
  if (n <= 0) return {};
  std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
  const LRESULT got =
      SendMessageA(CtrlHandle, TB_GETBUTTONTEXTA, static_cast<WPARAM>(Command), reinterpret_cast<LPARAM>(buf.data()));
  if (got <= 0) return {};
  buf.back() = '\0';
  // The string ends at the first zero, at the count returned or before the buffer's last byte,
  // whichever comes first.
  return std::string(buf.data(), strnlen(buf.data(), std::min<size_t>(static_cast<size_t>(got), buf.size() - 1)));
}

void TacToolBarWnd::PrepareCache() {
  ReadGeometry();
  if (!SkinData->BgDirty && SkinData->CacheBmp) return;
  GetClientRect(CtrlHandle, &ClientArea);
  // Set here as well for the case where only the bitmap was absent, so that PrepareAdapterCache
  // starts from a dirty state either way.
  SkinData->BgDirty = true;
  PrepareAdapterCache(SkinData, CtrlHandle, false);
  FillCornerHoles(SkinData, 0, this);
  // A window 30 high with a client area of 26 gives 2. The value serves both axes, which takes the
  // border to be equally wide on all sides.
  BorderSize = (WindowSize.cy - RectHeight(ClientArea)) / 2;
  SkinData->BgDirty = false;
}

void TacToolBarWnd::PaintAll(HDC DC) {
  PrepareCache();
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache || cache->Width() <= 0 || cache->Height() <= 0) return;
  // Buttons go onto a copy because PaintButton reads the cache as the background behind each
  // button; drawing into the cache itself would leave old button states there.
  auto bmp = CopyBitmap32(cache);
  const int count = static_cast<int>(SendMessageA(CtrlHandle, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    // The control gives no rectangle for a hidden button, which is then passed over.
    if (!SendMessageA(CtrlHandle, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
    OffsetRect(&r, BorderSize, BorderSize);
    PaintButton(i, r, bmp.get());
  }
  const bool own = DC == nullptr;
  HDC dc = own ? GetDC(CtrlHandle) : DC;
  if (!dc) return;
  // The DC starts at the client's origin, so the border is cut off: with BorderSize 2, a cache of
  // 200 x 30 yields 196 x 26 pixels taken from (2,2).
  BitBlt(dc, 0, 0, cache->Width() - 2 * BorderSize, cache->Height() - 2 * BorderSize, bmp->Canvas()->Handle(),
         BorderSize, BorderSize, SRCCOPY);
  if (own) ReleaseDC(CtrlHandle, dc);
}

// Builds the button in a bitmap of its own size and copies it to Target in one step at the end.
// The early returns leave Target as it was, so the bar's background shows there.
void TacToolBarWnd::PaintButton(int Index, const RECT& R, TBitmap* Target) {
  TBBUTTON b{};
  if (!SendMessageA(CtrlHandle, TB_GETBUTTON, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&b))) return;
  const int w = RectWidth(R), h = RectHeight(R);
  if (w <= 0 || h <= 0 || (b.fsState & TBSTATE_HIDDEN)) return;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!ManagerReady(man)) return;
  const TacSkinTables& t = man->Tables();
  TBitmap* cache = SkinData->CacheBmp.get();
  const PixelView cacheView = PixelViewOf(cache);
  auto bmp = NewBitmap32(w, h);
  const PixelView v = PixelViewOf(bmp.get());
  HDC bdc = bmp->Canvas()->Handle();
  const TacBgSource bg = MakeBgSource(cacheView, R.left, R.top);

  if (b.fsStyle & BTNS_SEP) {
    if (!BorderImageOf(man, kDividerSection)) return;
    BitBlt(bdc, 0, 0, w, h, cache->Canvas()->Handle(), R.left, R.top, SRCCOPY);
    // Centres a divider four pixels wide: in a separator of width 8 it starts at column 3 and ends
    // before 7.
    const int x = w / 2 - 1;
    // What lies behind the divider is the cache under its own place, (x, 2) into the button.
    PaintSectionItem(t, man->GetSkinIndex(kDividerSection), kDividerSection, bg, 0, PixRect{x, 2, x + 4, h - 2},
                     PixPoint{x, 2}, v);
    BitBlt(Target->Canvas()->Handle(), R.left, R.top, w, h, bdc, 0, 0, SRCCOPY);
    return;
  }

  const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
  const bool pressed = (b.fsState & TBSTATE_PRESSED) != 0;
  // State 0 is at rest or disabled, 1 under the cursor, 2 pressed. The cursor's position is asked
  // at painting time, so a button shows hover only if a repaint happens while the cursor is on it.
  int state = 0;
  if (enabled) {
    if (pressed) {
      state = 2;
    } else {
      POINT cur{};
      GetCursorPos(&cur);
      // R is in window coordinates already (moved by the border).
      RECT screen = R;
      OffsetRect(&screen, WindowRect.left, WindowRect.top);
      if (PtInRect(&screen, cur)) state = 1;
    }
  }
  // A pressed button moves its picture, arrow and text one pixel right and down, while its face
  // stays in place.
  const int shift = pressed ? 1 : 0;
  PaintSectionItem(t, man->GetSkinIndex(kToolButtonSection), kToolButtonSection, bg, state, PixRect{0, 0, w, h},
                   PixPoint{0, 0}, v);

  // Stays 0 without a picture, which lets the text rectangle below begin near the top edge.
  int ih = 0;
  HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(CtrlHandle, TB_GETIMAGELIST, 0, 0));
  if (b.iBitmap >= 0 && images) {
    int iw = 0;
    ImageList_GetIconSize(images, &iw, &ih);
    // Without a background colour the list draws its pictures transparently over the skinned face.
    ImageList_SetBkColor(images, CLR_NONE);
    const int y = 4 + shift;
    int x = (w - iw) / 2 + shift;
    // Only a whole drop-down button carries the arrow inside its own face; a split drop-down
    // button's arrow part is a button of its own to the system and gets no glyph here.
    if (b.fsStyle & BTNS_WHOLEDROPDOWN) {
      if (const TsMaskData* glyph = ArrowGlyph(man)) {
        const int gw = MaskFrameWidth(*glyph), gh = MaskFrameHeight(*glyph);
        // In a button 40 wide with an 8 wide arrow, gx is 30, and a 16 wide picture is centred in
        // the space left of it, at x = 7 instead of 12.
        const int gx = w - gw - 2 + shift;
        PaintSkinImageAt(v, PixPoint{gx, (h - gh) / 2 + shift}, state, 1, t, *glyph, MakeBgSource(v, 0, 0));
        x = (gx - iw) / 2 + shift;
      }
    }
    ImageList_Draw(images, b.iBitmap, bdc, x, y, ILD_NORMAL);
  }

  const std::string text = ButtonText(b.idCommand);
  if (!text.empty()) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0));
    TCanvas* c = bmp->Canvas();
    if (font) c->Font()->SetHandle(font, false);
    // An unpressed 60 x 40 button with a picture 16 high gets {2,20,58,38}; without a picture the
    // top would be 2.
    RECT tr{2 + shift, 2 + (ih ? ih + 2 : 0) + shift, w - 2 + shift, h - 2 + shift};
    c->Brush()->SetStyle(bsClear);
    int section = SkinData->SectionIndex;
    const TsGeneralData* own = SkinData->Section();
    // Text at rest takes the bar's own section; hovered or pressed it takes the tool button
    // section, unless the bar's section has GiveOwnFont set.
    if (state != 0 && !(own && own->GiveOwnFont)) section = man->GetSkinIndex(kToolButtonSection);
    std::string first, second;
    TEXTMETRICA tm{};
    GetTextMetricsA(c->Handle(), &tm);
    SplitToolButtonText(
        text,
        [&](const std::string& s) {
          SIZE sz{};
          GetTextExtentPoint32A(c->Handle(), s.c_str(), static_cast<int>(s.size()), &sz);
          return sz.cx <= RectWidth(tr);
        },
        first, second);
    if (!first.empty() && !second.empty()) {
      // The first line gets exactly one font height and the second all that remains below it,
      // where an overlong text ends in an ellipsis.
      RECT r1{tr.left, tr.top, tr.right, tr.top + tm.tmHeight};
      WriteSectionText(c, first.c_str(), true, r1, DT_CENTER, section, state != 0, man);
      RECT r2{tr.left, r1.bottom, tr.right, tr.bottom};
      WriteSectionText(c, second.c_str(), true, r2, DT_CENTER | DT_END_ELLIPSIS, section, state != 0, man);
    } else {
      WriteSectionText(c, text.c_str(), true, tr, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS, section,
                       state != 0, man);
    }
  }

  // Comes after face, picture and text so that it dims all of them together against the background
  // from the cache.
  if (!enabled) PaintDisabledLook(v, SetOf(dkBlended), bg, PixPoint{0, 0}, kHoleColor);
  BitBlt(Target->Canvas()->Handle(), R.left, R.top, w, h, bdc, 0, 0, SRCCOPY);
}

void TacToolBarWnd::WndProc(TMessage& m) {
  if (Released || !SkinData) {
    TacMainWnd::WndProc(m);
    return;
  }
  TsSkinManager* man = SkinData->GetSkinManager();
  const bool skinned = ManagerReady(man);
  if (!skinned) {
    TacMainWnd::WndProc(m);
    return;
  }
  // Painting is held back while the parent or this bar is still preparing.
  auto updating = [&] {
    const HWND parent = GetParent(CtrlHandle);
    return (parent && SendAlphaCmd(parent, AC_QUERYPREPARING, 0) != 0) || SkinData->Preparing();
  };
  switch (m.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // Marked before the base procedure runs, so that a painting it sets off already rebuilds the
      // cache for the new size.
      SkinData->BgDirty = true;
      TacMainWnd::WndProc(m);
      if (!Released) SendMessageA(CtrlHandle, WM_NCPAINT, 0, 0);
      return;
    case WM_PAINT: {
      if (!IsWindowVisible(CtrlHandle)) break;
      PAINTSTRUCT ps{};
      // BeginPaint and EndPaint run even when painting is held back; otherwise the area would stay
      // invalid and WM_PAINT would keep coming.
      HDC dc = BeginPaint(CtrlHandle, &ps);
      SkinData->SetHeld(kHoldParent, updating());
      if (!SkinData->HeldBack()) PaintAll(m.WParam ? reinterpret_cast<HDC>(m.WParam) : dc);
      EndPaint(CtrlHandle, &ps);
      m.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      // Nothing is erased because PaintAll covers the client area itself; erasing first would
      // flicker.
      m.Result = 1;
      return;
    case WM_NCPAINT: {
      // Without a client edge the frame is the system's own (a WS_BORDER line or nothing):
      // the previous procedure draws it.
      if (!(GetWindowLongA(CtrlHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) break;
      SkinData->SetHeld(kHoldParent, updating());
      if (!SkinData->HeldBack()) {
        PrepareCache();
        RECT cr{};
        GetClientRect(CtrlHandle, &cr);
        const int bw = (WindowSize.cx - cr.right) / 2;
        // A bar of no size has no cache picture to copy its edge from.
        TBitmap* cache = SkinData->CacheBmp.get();
        if (cache && !cache->Empty())
          if (const TacWindowDC dc(CtrlHandle, nullptr); dc) {
            // Saving and restoring the DC undoes whatever state CopyCacheBorder changes in it.
            const int saved = SaveDC(dc.Handle());
            CopyCacheBorder(dc.Handle(), SkinData, WindowSize.cx, WindowSize.cy, bw);
            RestoreDC(dc.Handle(), saved);
          }
      }
      m.Result = 0;
      return;
    }
    case WM_PRINT:
      PaintAll(reinterpret_cast<HDC>(m.WParam));
      m.Result = 0;
      return;
    default:
      // The bar and its children are redrawn at once only when TakeParentPainted answers Ready;
      // otherwise the message goes on to the base procedure.
      if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_PARENTPAINTED &&
          SkinData->TakeParentPainted(TacWaitTest::Preparing, false) == TacParentPainted::Ready) {
        RedrawWithChildrenNow(CtrlHandle);
        m.Result = 0;
        return;
      }
      break;
  }
  TacMainWnd::WndProc(m);
}

}  // namespace qv::skin
