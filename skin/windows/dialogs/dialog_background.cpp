// The dialog's client background: the brush it answers with, the erase from the frame cache
// and the background that children ask for.
#include "windows/dialogs/dialog_wnd.h"

#include "core/bg_source.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_class_name.h"

namespace qv::skin {

namespace {

// Direct children that paint themselves are left out of the background copy; group boxes
// are drawn over the background.
struct ExcludeChildren {
  HWND Parent;
  HDC DC;
};
BOOL CALLBACK ExcludeChildProc(HWND Child, LPARAM LParam) {
  auto* e = reinterpret_cast<ExcludeChildren*>(LParam);
  if (GetParent(Child) != e->Parent || !IsWindowVisible(Child)) return TRUE;
  if (WindowClassIs(Child, "Button") && (GetWindowLongA(Child, GWL_STYLE) & 0xF) == BS_GROUPBOX) return TRUE;
  RECT r{};
  GetWindowRect(Child, &r);
  MapWindowPoints(nullptr, e->Parent, reinterpret_cast<POINT*>(&r), 2);
  ExcludeClipRect(e->DC, r.left, r.top, r.right, r.bottom);
  return TRUE;
}

}  // namespace

HBRUSH TacDialogWnd::DialogBrush() {
  TsSkinManager* m = Manager();
  const COLORREF color = m ? static_cast<COLORREF>(ColorToRGB(m->GetGlobalColor())) : GetSysColor(COLOR_BTNFACE);
  if (!dialogBrush_ || color != dialogBrushColor_) {
    if (dialogBrush_) DeleteObject(dialogBrush_);
    dialogBrush_ = CreateSolidBrush(color);
    dialogBrushColor_ = color;
  }
  return dialogBrush_;
}

void TacDialogWnd::EraseBackground(TMessage& m) {
  HWND wnd = CtrlHandle;
  ReadGeometry();
  if (!ChildrenAdapted) {
    ChildrenAdapted = true;
    if (Provider) Provider->AdaptChildren(wnd);
  }
  SkinData->ReleaseHold();
  PaintAll();
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  TBitmap* cache = SkinData->CacheBmp.get();
  if (dc && cache && cache->Width() > 0) {
    const int saved = SaveDC(dc);
    ExcludeChildren e{wnd, dc};
    EnumChildWindows(wnd, &ExcludeChildProc, reinterpret_cast<LPARAM>(&e));
    RECT c{};
    GetClientRect(wnd, &c);
    BitBlt(dc, 0, 0, c.right, c.bottom, cache->Canvas()->Handle(), ClientOffsetX(), ClientOffsetY(), SRCCOPY);
    RestoreDC(dc, saved);
  }
  SendParentPaintedToWindows(wnd);
  m.Result = 1;
}

void TacDialogWnd::AnswerBgInfo(TMessage& m) {
  auto* req = reinterpret_cast<TacBgRequest*>(m.LParam);
  if (!req) return;
  if (req->PaintToDC) {
    req->OffsetX += ClientOffsetX();
    req->OffsetY += ClientOffsetY();
  }
  SkinData->FillBgRequest(*req, 0, CtrlHandle);
  if (req->Kind != bgkBitmap || req->PaintToDC) return;
  // The cache holds the whole frame: the client origin lies at the client offsets in it.
  if (!req->Bmp) PaintAll();
  if (!req->Bmp || req->Bmp == SkinData->CacheBmp.get()) {
    req->Bmp = SkinData->CacheBmp.get();
    req->OffsetX = ClientOffsetX();
    req->OffsetY = ClientOffsetY();
  }
  m.Result = 0;
}

}  // namespace qv::skin
