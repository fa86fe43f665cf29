// The skin provider's hit test: the frame as the mouse sees it (the form's state, its buttons
// where the frame as it is now has them, the icon, the menu line, the grip and the scroll
// corner) and WM_NCHITTEST's answer. The hit test changes nothing: the hovered button follows
// the mouse's moves (NCMouseMove here; the client's moves and the leaves in provider_mouse.cpp).
#include <algorithm>

#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

TacHitFrame TsSkinProvider::HitFrame() const {
  TacHitFrame f;
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return f;
  const TacFrameLayout l = FrameLayout();
  // The buttons where the frame as it is now has them, not where the last paint put them.
  const TacCaptionButtonRects buttons = CaptionButtonRects(l);
  TacMDIButtonRects mdi;
  MDIButtonRects(l, mdi);
  f.Rules = SysMenuRules();
  f.Help = (ownerForm_->BorderIcons() & biHelp) != 0;
  f.Minimized = l.Minimized;
  f.Maximized = l.Maximized;
  f.Sizable = (l.Style & WS_THICKFRAME) != 0;
  f.HasBorderWindow = l.HasBorderWindow;
  f.CloseRect = buttons.Close;
  f.MaxRect = buttons.Max;
  f.MinRect = buttons.Min;
  f.HelpRect = buttons.Help;
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    const TsTitleButton* b = titleButtons_->Items(i);
    const size_t n = static_cast<size_t>(i);
    f.TitleButtons.push_back({n < buttons.TitleButtons.size() ? buttons.TitleButtons[n] : TacRect{}, b->Visible(), b->Enabled()});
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
  f.MDICloseRect = mdi.Close;
  f.MDIRestoreRect = mdi.Restore;
  f.MDIMinRect = mdi.Min;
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

int32_t TsSkinProvider::ButtonIndexAt(POINT P) const { return qv::skin::ButtonIndexAt(HitFrame(), P); }

bool TsSkinProvider::FrameTakesTheMouse() const {
  return drawNonClientArea_ && FrameLayout().CaptionHeight(true) != 0;
}

bool TsSkinProvider::NCHitTestMessage(TMessage& Message) {
  if (!FrameTakesTheMouse()) return false;
  // (OnExtHitTest belongs to the border window's hit test, not to the form's.)
  const POINT pt = MessagePoint(Message);
  const int32_t code = HitTest(pt.x, pt.y);
  // The system's own answer stands for the client, the caption and the menu.
  if (SystemAnswersHit(code))
    CallSaved(Message);
  else
    Message.Result = code;
  return true;
}

bool TsSkinProvider::NCMouseMove(const TMessage& Message, HWND Wnd) {
  // A held button keeps its press; the pressed look follows the mouse (PressedLookFollows).
  if (!FrameTakesTheMouse() || (CaptionButtonDown && GetCapture() == Wnd)) return false;
  const POINT pt = MessagePoint(Message);
  int32_t hot = HotButton;
  if (HoverAfterMove(HitAt(pt.x, pt.y), hot)) SetHotButton(hot, true);
  return false;  // the form hears of the move as well
}

TacHitResult TsSkinProvider::HitAt(int32_t X, int32_t Y) const { return FrameHitTest(HitFrame(), ScreenToFrame(X, Y)); }

int32_t TsSkinProvider::HitTest(int32_t X, int32_t Y) const { return HitAt(X, Y).Code; }

}  // namespace qv::skin
