// The dialog frame's geometry: the measures over one layout snapshot and the caption's hit
// test, and the adapter's caption height, client offsets, icon rectangle, frame layout and
// caption button row.
//
// Everything is measured through the form frame's routines (frame_geometry), so a dialog's
// frame lines up with a form's under the same skin.
#include "windows/dialogs/dialog_frame_geometry.h"

#include "forms/border/border_form.h"
#include "forms/frame/frame_hit_test.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/nonclient_metrics.h"
#include "windows/dialogs/dialog_wnd.h"

namespace qv::skin {

TacRect DialogIconRect(const TacFrameLayout& L, bool CentredFrame) {
  const TacRect s = L.ShadowMargins();
  TacRect r;
  r.Left = L.FrameWidthExt + L.IconLeftMargin + s.Left;
  r.Right = r.Left + L.IconWidth;
  r.Top = s.Top + (L.InnerFrameExt + L.CaptionHeight(true) - L.IconHeight) / 2;
  if (L.HasBorderWindow && CentredFrame) r.Top += L.CenterOffset;
  r.Bottom = r.Top + L.IconHeight;
  return r;
}

int32_t DialogCaptionHitAt(const TacDialogCaptionRow& Row, POINT P) {
  if (P.y >= Row.Top && P.y < Row.Top + Row.Height && P.x >= Row.FrameWidth && P.x < Row.FrameWidth + Row.IconWidth)
    return HTSYSMENU;
  for (const TacDialogCaptionRow::Button& b : Row.Buttons)
    if (RectWidth(b.Rect) > 0 && RectHolds(b.Rect, P)) return b.Code;
  return 0;
}

int32_t DialogButtonAnswer(int32_t Code, const TacDialogButtonsAct& Act) {
  switch (Code) {
    case HTCLOSE: return Act.Close ? HTCLOSE : HTCAPTION;
    case HTMAXBUTTON: return Act.Max ? HTMAXBUTTON : HTCAPTION;
    case HTMINBUTTON: return Act.Min ? HTMINBUTTON : HTCAPTION;
    case HTHELP: return HTHELP;
    default: return HTCAPTION;
  }
}

IacBorderWindow* TacDialogWnd::Border() const { return BorderForm; }

int32_t TacDialogWnd::CaptionHeight(bool UseExtended) const {
  HWND wnd = CtrlHandle;
  if (!wnd) return 0;
  const uint32_t style = static_cast<uint32_t>(GetWindowLongA(wnd, GWL_STYLE));
  if ((style & WS_CAPTION) != WS_CAPTION && !IsIconic(wnd)) return 0;
  if (UseExtended && BorderForm) {
    const int32_t h = SkinTitleHeight(Border());
    if (h != 0) return h;
  }
  return GetSystemMetrics(SM_CYCAPTION);
}

int32_t TacDialogWnd::ClientOffsetX() const {
  if (!CtrlHandle) return 0;
  // The client origin in the window rectangle, read from the window itself: the frame, the
  // caption and a skinned scroll bar on the left all move it, whatever the style says.
  int32_t x = ClientRectInWindow(CtrlHandle).left;
  if (BorderForm) x += FrameWidthExtra(Border()) + (Manager() ? Manager()->ShadowMargins().Left : 0);
  return x;
}

int32_t TacDialogWnd::ClientOffsetY() const {
  if (!CtrlHandle) return 0;
  int32_t y = ClientRectInWindow(CtrlHandle).top;
  if (BorderForm) y += (Manager() ? Manager()->ShadowMargins().Top : 0) + TitleHeightExtra(Border());
  return y;
}

void TacDialogWnd::ExtBorderOffsets(RECT& R) const {
  R = RECT{};
  if (!BorderForm || !Manager()) return;
  const TacRect s = Manager()->ShadowMargins();
  R = ToRECT(s);
}

void TacDialogWnd::GetIconRect(RECT& R) const {
  R = RECT{};
  TsSkinManager* m = Manager();
  if (!CtrlHandle) return;
  const TacRect r = DialogIconRect(FrameLayout(), m && m->Tables().SkinData.FrameBorderMode == 1);
  R = ToRECT(r);
}

TacFrameLayout TacDialogWnd::FrameLayout() const {
  TacFrameLayout l;
  HWND wnd = CtrlHandle;
  if (!wnd) return l;
  const IacBorderWindow* border = Border();
  l.Style = static_cast<uint32_t>(GetWindowLongA(wnd, GWL_STYLE));
  l.HasFrame = true;
  l.Minimized = IsIconic(wnd) != FALSE;
  l.Maximized = IsZoomed(wnd) != FALSE;
  l.WindowWidth = WindowRectWidth(wnd);
  l.WindowHeight = WindowRectHeight(wnd);
  l.ClientWidth = ClientRectWidth(wnd);
  l.ClientHeight = ClientRectHeight(wnd);
  FillFrameWidths(l, wnd, border);
  l.SysCaption = GetSystemMetrics(SM_CYCAPTION);
  l.SysSmallCaption = GetSystemMetrics(SM_CYSMCAPTION);
  if (TsSkinManager* m = Manager()) {
    if (border) l.Shadow = m->ShadowMargins();
    FillSkinTitleMeasures(l, m->Tables().SkinData);
  }
  l.IconWidth = GetSystemMetrics(SM_CXSMICON);
  l.IconHeight = GetSystemMetrics(SM_CYSMICON);
  return l;
}

int32_t TacDialogWnd::ButtonRowTop() const {
  TsSkinManager* m = Manager();
  const int32_t h = m ? CaptionButtonHeight(m->Tables(), ButtonClose.ImageIndex) : 21;
  return (InnerFrameWidth(CtrlHandle, Border(), false) + CaptionHeight(false) - h) / 2;
}

}  // namespace qv::skin
