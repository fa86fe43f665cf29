/*
 * Skins the list window of a combo box: frame and scroll bars are drawn here, while the items stay
 * with the window's own procedure. Frame painting and printing both start with PrepareListCache,
 * which fills the cache whose edges are then copied, and PaintBars follows on top. SimpleList
 * decides between the edit's skinned frame and a plain outline. A press on a bar is passed to
 * NcButtonDown, and the matching release comes back through ButtonUpInList, which has to tell the
 * end of a scroll from the choice of an item.
 */
#include "windows/controls/edits/combo_list_wnd.h"

#include <windowsx.h>

#include "core/pixel_blits.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_theme.h"

namespace qv::skin {

TacComboListWnd::TacComboListWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                                 bool Repaint, bool Simple)
    : TacEditWnd(Handle, Data, Manager, Section, Repaint), SimpleList(Simple) {}

TacComboListWnd* TacComboListWnd::CreateEx(HWND Handle, TsCommonData* Data, TsSkinManager* Manager,
                                           const std::string& Section, bool Repaint, bool Simple) {
  auto* a = Create<TacComboListWnd>(Handle, Data, Manager, Section, Repaint, Simple);
  if (!Simple && Handle && IsWindow(Handle)) {
    RECT r{};
    GetWindowRect(Handle, &r);
    // A drop-down list 120 wide becomes 121. SWP_FRAMECHANGED has the system send WM_NCCALCSIZE,
    // and SWP_NOSENDCHANGING keeps the window from being asked about, and altering, the new size.
    // A simple list keeps its size.
    SetWindowPos(Handle, nullptr, 0, 0, RectWidth(r) + 1, RectHeight(r),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                     SWP_NOSENDCHANGING);
  }
  return a;
}

void TacComboListWnd::AfterConstruction() {
  TacEditWnd::AfterConstruction();
  if (!SkinData) {
    // Without a window nothing was set up: the adapter still owns data of its own.
    SkinData = new TsCommonData(nullptr, true);
    OwnSkinData = true;
    if (SkinManager) SkinData->SetSkinManager(SkinManager);
  }
  ComboTracking = false;
  if (CtrlHandle) GetWindowRect(CtrlHandle, &WindowRect);
}

void TacComboListWnd::BeforeDestruction() {
  // The list gets its visual style back, also when its creator has given the window back
  // already.
  if (CtrlHandle && IsWindow(CtrlHandle))
    if (auto fn = SetWindowThemeProc()) fn(CtrlHandle, nullptr, nullptr);
  TacEditWnd::BeforeDestruction();
}

// Leaves the cache at the window's full size, or unchanged when the window is empty or the adapter
// gets released on the way.
void TacComboListWnd::PrepareListCache() {
  ReadGeometry();
  if (SimpleList) {
    SendAlphaCmd(CtrlHandle, AC_PREPARECACHE, 0);
    return;
  }
  const int w = WindowSize.cx, h = WindowSize.cy;
  if (w <= 0 || h <= 0) return;
  // The section index has to be current before SetSkinParams, which uses it to choose PlainColor
  // for the fill below.
  SkinData->UpdateIndexes();
  SetSkinParams();
  if (Released) return;
  SkinData->SizeCacheBmp(w, h);
  HDC dc = SkinData->CacheBmp->Canvas()->Handle();
  HBRUSH brush = CreateSolidBrush(ResolveColor(PlainColor));
  HPEN pen = CreatePen(PS_SOLID, 1, ResolveColor(PlainFrameColor));
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  // One call fills with the brush and outlines with the pen; the right and bottom edges are
  // exclusive, so at width 120 the outline's last column is 119.
  Rectangle(dc, 0, 0, w, h);
  // The old objects go back first, because GDI does not delete a brush or pen that is still
  // selected into a DC.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  SkinData->BgDirty = false;
}

// Covers the part of the combo box's window below its list with the background of the combo box's
// parent.
void TacComboListWnd::FillBelowSimpleList(HDC) {
  HWND combo = GetParent(CtrlHandle);
  if (!combo || !GetParent(combo)) return;
  TacBgSource bg;
  GetWindowBgSource(combo, bg);
  if (!bg.HasPixels()) return;
  RECT cr{}, lr{};
  GetWindowRect(combo, &cr);
  GetWindowRect(CtrlHandle, &lr);
  // Measured from the combo box's top: with the combo box from 100 to 250 and the list ending at
  // 240, the strip starts at 140 and is 10 high. A list reaching the bottom leaves nothing to
  // fill.
  const int w = RectWidth(cr), top = lr.bottom - cr.top, h = cr.bottom - lr.bottom;
  if (w <= 0 || h <= 0) return;
  POINT pos{cr.left, cr.top};
  ScreenToClient(GetParent(combo), &pos);
  auto strip = NewBitmap32(w, h);
  // The background is addressed in the parent's client coordinates, hence the combo box's position
  // there plus the strip's offset.
  CopyPixels(PixelViewOf(strip.get()), 0, 0, bg.Bmp, bg.X + pos.x, bg.Y + pos.y + top, w, h);
  // The strip lies outside the list, so it needs the combo box's window DC, whose origin is the
  // corner that top is measured from.
  if (HDC dc = GetWindowDC(combo)) {
    BitBlt(dc, 0, top, w, h, strip->Canvas()->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(combo, dc);
  }
}

void TacComboListWnd::NcPaint(TMessage& m) {
  // While a scroll bar is being tracked the base paints the frame and the cache is not rebuilt
  // here.
  if (ScrollTracking) {
    TacEditWnd::WndProc(m);
    return;
  }
  PrepareListCache();
  if (Released || !SkinData->CacheBmp) return;
  FillCornerHoles(SkinData, 0, this);
  HDC dc = GetWindowDC(CtrlHandle);
  if (!dc) return;
  const int saved = SaveDC(dc);
  TBitmap* cache = SkinData->CacheBmp.get();
  CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, 2);
  PaintBars(dc);
  m.Result = 0;
  if (SimpleList) FillBelowSimpleList(dc);
  RestoreDC(dc, saved);
  ReleaseDC(CtrlHandle, dc);
}

void TacComboListWnd::ButtonUpInList(TMessage& m) {
  ReadGeometry();
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  // The button message carries client coordinates, but a hit test expects screen coordinates.
  ClientToScreen(CtrlHandle, &p);
  TMessage hit{WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y), 0};
  NcHitTest(hit);
  const LRESULT part = hit.Result;
  if (part != HTNOWHERE && part != HTCLIENT) {
    // Released over a scroll bar: the end of a scroll operation, not a choice in the list.
    // An open drop-down list holds the mouse for its combo box (the system gave it back
    // after the press on the bar): it keeps it, or a click outside would no longer close it.
    const bool letGo = SimpleList || (SkinData && SkinData->OwnerControl);
    // When EndOperation answers false the handler returns at once and touches nothing more of the
    // object.
    if (IsOperated() && !EndOperation(letGo)) return;
    if (SimpleList && GetCapture() == CtrlHandle) ReleaseCapture();
    m.Result = 0;
    return;
  }
  // Over the items any running scroll operation ends first, then the list itself gets the release
  // and makes the choice.
  if (IsOperated() && !EndOperation(false)) return;
  CallPrev(m);
  // The choice may have closed the list and released the adapter, so both that and the capture's
  // holder are checked first.
  if (!Released && GetCapture() == CtrlHandle) ReleaseCapture();
}

void TacComboListWnd::Print(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!dc || !IsWindowVisible(CtrlHandle)) return;
  PrepareListCache();
  if (Released) return;
  // The items are printed first; the frame and bars go over them.
  CallPrev(m);
  // A client-only print ends here, and so does an empty list, which gets neither frame nor bars.
  if (m.Msg == WM_PRINTCLIENT || SendMessageA(CtrlHandle, LB_GETCOUNT, 0, 0) < 1) return;
  const auto& op = ScrollOperation();
  const bool pressed = IsOperated() && op.PressedPart != kPartNone;
  // The frame is left out while a bar part is pressed or the combo box tracks the mouse; the bars
  // are painted in either case.
  if (!pressed && !ComboTracking && SkinData->CacheBmp) {
    TBitmap* cache = SkinData->CacheBmp.get();
    CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, 3);
  }
  PaintBars(dc);
  m.Result = 0;
}

void TacComboListWnd::WndProc(TMessage& m) {
  if (!SkinsWindow()) {
    TacEditWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_ERASEBKGND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Erasing and scrolling go directly to the list's own procedure, past the edit adapter's
      // handling.
      CallPrev(m);
      return;
    case WM_NCCALCSIZE:
      NcCalcSize(m);
      return;
    case WM_NCPAINT:
      NcPaint(m);
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      // The part is worked out again from the skinned bars and replaces the code that came with
      // the message. A press on anything but a bar is answered with 0 and goes no further.
      TMessage hit{WM_NCHITTEST, 0, m.LParam, 0};
      NcHitTest(hit);
      m.WParam = static_cast<WPARAM>(hit.Result);
      if (m.WParam == HTHSCROLL || m.WParam == HTVSCROLL)
        NcButtonDown(m);
      else
        m.Result = 0;
      return;
    }
    case kComboStartTrack:
      ComboTracking = true;
      TacEditWnd::WndProc(m);
      return;
    case kComboEndTrack:
      ComboTracking = false;
      // The frame was left out of prints during tracking, so the cache is marked for rebuilding
      // when it ends.
      SkinData->BgDirty = true;
      TacEditWnd::WndProc(m);
      return;
    case WM_LBUTTONUP:
      ButtonUpInList(m);
      return;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      Print(m);
      return;
    default:
      break;
  }
  TacEditWnd::WndProc(m);
  // A new size can change the scroll range, so the bars are updated after the base has handled the
  // move.
  if (m.Msg == WM_WINDOWPOSCHANGED && !Released) UpdateScrollInfo(true);
}

}  // namespace qv::skin
