// The skin provider's hit test: the frame as the mouse sees it (the form's state, its laid-out
// buttons, the icon, the menu line, the grip and the scroll corner) and WM_NCHITTEST's answer,
// with the hovered button kept up to date.
#include <algorithm>

#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacHitFrame TsSkinProvider::HitFrame() {
  TacHitFrame f;
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return f;
  TacFrameLayout l = FrameLayout();
  // The buttons where the frame as it is now has them, not where the last paint put them.
  LayoutCaptionButtons(l);
  LayoutMDIButtons(l);
  f.Rules = SysMenuRules();
  f.Help = (ownerForm_->BorderIcons() & biHelp) != 0;
  f.Minimized = l.Minimized;
  f.Maximized = l.Maximized;
  f.Sizable = (l.Style & WS_THICKFRAME) != 0;
  f.HasBorderWindow = l.HasBorderWindow;
  f.CloseRect = ButtonClose.Rect;
  f.MaxRect = ButtonMax.Rect;
  f.MinRect = ButtonMin.Rect;
  f.HelpRect = ButtonHelp.Rect;
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    const TsTitleButton* b = titleButtons_->Items(i);
    f.TitleButtons.push_back({b->State.Rect, b->Visible(), b->Enabled()});
  }
  f.Width = l.WindowWidth;
  f.Height = l.WindowHeight;
  f.EdgeWidth = l.FrameWidthExt;
  f.InnerFrame = l.InnerFrame;
  f.InnerFrameExt = l.InnerFrameExt;
  f.CaptionHeight = l.CaptionHeight(false);
  if (HasMainMenuLine()) {
    f.MenuHeight = MenuHeight();
    f.MenuRows = std::max(1, MenuRowCount());
  }
  // The icon where the title shows it (the layout sized it by the same rule).
  if (ShowsIcon()) f.IconRect = l.IconRect();
  f.MDIButtons = HasMDIButtons();
  f.MDICloseRect = ButtonMDIClose.Rect;
  f.MDIRestoreRect = ButtonMDIMax.Rect;
  f.MDIMinRect = ButtonMDIMin.Rect;
  f.GripCounts = gripMode_ == gmRightBottom && !l.Maximized && f.Sizable;
  // Both skinned bars of a scrolling form: the square between their ends.
  if (scrollAdapter_ && !scrollAdapter_->IsReleased() && scrollAdapter_->BarShown(0) && scrollAdapter_->BarShown(1)) {
    RECT h{}, v{};
    scrollAdapter_->GetHorzBarRect(h);
    scrollAdapter_->GetVertBarRect(v);
    const POINT tl = ScreenToFrame(h.right, v.bottom), br = ScreenToFrame(v.right, h.bottom);
    f.ScrollCorner = TacRect{tl.x, tl.y, br.x, br.y};
  }
  if (TsSkinManager* m = SkinManager(); m && (f.GripCounts || f.ScrollCorner.Right > f.ScrollCorner.Left)) {
    const int32_t grip = m->Tables().Cached.Grip;
    if (m->Tables().IsValidImgIndex(grip)) {
      const TsMaskData& md = m->Tables().Masks()[static_cast<size_t>(grip)];
      f.GripImage = true;
      // Where the frame paint puts it: at the bottom right of the frame picture of the
      // window as it is now, whose size (with a border window) includes the wider frame,
      // the taller title and the shadow.
      f.GripPos = l.GripPosition(MaskFrameWidth(md), MaskFrameHeight(md));
    }
  }
  return f;
}

int32_t TsSkinProvider::ButtonIndexAt(POINT P) { return qv::skin::ButtonIndexAt(HitFrame(), P); }

bool TsSkinProvider::NCHitTestMessage(TMessage& Message) {
  if (!drawNonClientArea_ || FrameLayout().CaptionHeight(true) == 0) return false;
  // (OnExtHitTest belongs to the border window's hit test, not to the form's.)
  const POINT pt = MessagePoint(Message);
  const int32_t code = HitTest(pt.x, pt.y);
  if (code == HTNOWHERE || code == HTCLIENT || code == HTCAPTION || code == HTMENU) {
    // The system's own answer stands for the client, the caption and the menu.
    CallSaved(Message);
    SetHotButton(0, true);
  } else {
    Message.Result = code;
  }
  return true;
}

int32_t TsSkinProvider::HitTest(int32_t X, int32_t Y) {
  const TacHitResult r = FrameHitTest(HitFrame(), ScreenToFrame(X, Y));
  switch (r.Hot) {
    case hcSet:
      SetHotButton(r.HotCode, true);
      break;
    case hcEdge:
      SetHotButton(-1, true);
      break;
    case hcNone:
      break;
  }
  return r.Code;
}

}  // namespace qv::skin
