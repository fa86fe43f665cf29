// The dialog frame's geometry: caption height, client offsets, icon rectangle, the frame
// layout as the form code measures it and the caption button row.
//
// Everything is measured through the form frame's routines (frame_geometry), so a dialog's
// frame lines up with a form's under the same skin.
#include "windows/dialogs/dialog_wnd.h"

#include "forms/border/border_form.h"
#include "gdi/skin_manager.h"

namespace qv::skin {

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

// The client origin is read from the window itself: the frame, the caption and a skinned
// scroll bar on the left all move it, whatever the style says.
int32_t TacDialogWnd::ClientOffsetX() const {
  if (!CtrlHandle) return 0;
  RECT w{};
  GetWindowRect(CtrlHandle, &w);
  POINT c{0, 0};
  ClientToScreen(CtrlHandle, &c);
  int32_t x = c.x - w.left;
  if (BorderForm) x += FrameWidthExtra(Border()) + (Manager() ? Manager()->ShadowMargins().Left : 0);
  return x;
}

int32_t TacDialogWnd::ClientOffsetY() const {
  if (!CtrlHandle) return 0;
  RECT w{};
  GetWindowRect(CtrlHandle, &w);
  POINT c{0, 0};
  ClientToScreen(CtrlHandle, &c);
  int32_t y = c.y - w.top;
  if (BorderForm) y += (Manager() ? Manager()->ShadowMargins().Top : 0) + TitleHeightExtra(Border());
  return y;
}

void TacDialogWnd::ExtBorderOffsets(RECT& R) const {
  R = RECT{};
  if (!BorderForm || !Manager()) return;
  const TacRect s = Manager()->ShadowMargins();
  R = RECT{s.Left, s.Top, s.Right, s.Bottom};
}

void TacDialogWnd::GetIconRect(RECT& R) const {
  R = RECT{};
  TsSkinManager* m = Manager();
  if (!CtrlHandle) return;
  const int32_t cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  RECT shadow{};
  ExtBorderOffsets(shadow);
  R.left = WindowFrameWidth(CtrlHandle, Border(), true) + (m ? m->Tables().SkinData.TitleIconLeftMargin : 0) + shadow.left;
  R.right = R.left + cx;
  R.top = shadow.top + (InnerFrameWidth(CtrlHandle, Border(), true) + CaptionHeight(true) - cy) / 2;
  if (BorderForm && m && m->Tables().SkinData.FrameBorderMode == 1) R.top += m->Tables().SkinData.FrameCenterOffset;
  R.bottom = R.top + cy;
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
  l.HasBorderWindow = border != nullptr;
  l.FrameWidth = WindowFrameWidth(wnd, border, false);
  l.FrameWidthExt = WindowFrameWidth(wnd, border, true);
  l.InnerFrame = InnerFrameWidth(wnd, border, false);
  l.InnerFrameExt = InnerFrameWidth(wnd, border, true);
  l.SkinTitle = SkinTitleHeight(border);
  l.FrameExtra = FrameWidthExtra(border);
  l.SysCaption = GetSystemMetrics(SM_CYCAPTION);
  l.SysSmallCaption = GetSystemMetrics(SM_CYSMCAPTION);
  if (TsSkinManager* m = Manager()) {
    if (border) l.Shadow = m->ShadowMargins();
    const TsSkinData& d = m->Tables().SkinData;
    l.IconLeftMargin = d.TitleIconLeftMargin;
    l.CenterOffset = d.FrameCenterOffset;
    l.SkinTitleHeightValue = d.FrameTitleHeight;
    l.SkinMaxHeight = d.FrameMaxTitleHeight ? d.FrameMaxTitleHeight : d.FrameTitleHeight;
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
