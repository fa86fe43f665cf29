// The skin provider's moving and sizing of its form: a press on the frame that moves or sizes
// it (by the system, by an outline, or with fading), the caption's double click that
// maximises or restores it, its snapping to the work area's edges, and the maximised place of
// the skinned frame.
#include <vector>

#include "core/alpha_commands.h"
#include "forms/frame/caption_mouse_rules.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/frame/work_area_placement.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/skinned_forms.h"

namespace qv::skin {

namespace {

bool IsSizingCode(int32_t Code) { return Code >= HTLEFT && Code <= HTBOTTOMRIGHT; }

}  // namespace

bool TsSkinProvider::PressMovesOrSizes(const TMessage& Message, HWND Wnd, int32_t Code) {
  const POINT pt = MessagePoint(Message);
  if (IsIconic(Wnd)) {
    SendMessageW(Wnd, WM_SYSCOMMAND, kScDragMove, 0);
    return true;
  }
  SetHotButton(0, true);
  if (IsZoomed(Wnd)) {
    // A maximised form is not moved by its caption (the row below it counts as well).
    const POINT f = ScreenToFrame(pt.x, pt.y);
    const TacFrameLayout l = FrameLayout();
    if (OnMaximizedCaption(f.y, 0, l.CaptionHeight(false) + l.InnerFrameExt + 1)) {
      if (GetActiveWindow() != Wnd) SetActiveWindow(Wnd);
      return true;
    }
    return false;
  }
  BOOL fullDrag = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
  if (!fullDrag) return false;
  // With rmBorder every code but the menu's (passed on before) moves the form by an outline,
  // the sizing edges size it.
  if (resizeMode_ != rmBorder || !ownerForm_->Enabled() || outline_.Active()) return FadingCaptionDrag(Wnd, Code);
  // Moved or sized by an inverted outline; the form follows on release.
  if (GetActiveWindow() != Wnd) SetActiveWindow(Wnd);
  const bool move = !IsSizingCode(Code);
  outline_.Prepare(move, move ? 0 : Code);
  SetCapture(Wnd);
  BeginOutlineDrag(pt.x, pt.y);
  return true;
}

bool TsSkinProvider::FadingCaptionDrag(HWND Wnd, int32_t Code) {
  TsSkinManager* m = SkinManager();
  TacBlendOnMoving* blend = m ? m->AnimEffects()->BlendOnMoving() : nullptr;
  if (Code != HTCAPTION || !blend) return false;
  if (!CaptionDragBlends({.Active = blend->Active(),
                          .Value = blend->BlendValue(),
                          .Allowed = allowBlendOnMoving_,
                          .Minimized = IsIconic(Wnd) != FALSE,
                          .Maximized = IsZoomed(Wnd) != FALSE,
                          .MdiChild = ownerForm_->FormStyle() == fsMDIChild}))
    return false;
  if (!FormActive) {
    FormActive = true;
    RepaintNonClient();
  }
  if (GetFocus() != Wnd) SetFocus(Wnd);
  StartBlendOnMoving();
  return true;
}

void TsSkinProvider::StartBlendOnMoving() {
  if (FormEffectCalls().BlendOnMoving) FormEffectCalls().BlendOnMoving(this);
}

void TsSkinProvider::CaptionDoubleClick(HWND Wnd) {
  const TacSysMenuRules r = SysMenuRules();
  const WPARAM command =
      CaptionDoubleClickCommand(r.VisibleClose && (r.EnabledMax || r.EnabledRestore), IsIconic(Wnd), IsZoomed(Wnd));
  if (!command) return;
  const TacCallOutWatch still(*this);
  SendSysCommand(Wnd, command);
  if (still.Provider())
    SyncSystemMenu();
}

bool TsSkinProvider::PosChanging(TMessage& Message, HWND Wnd) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  if (!pos || IsZoomed(Wnd) || (pos->flags & SWP_NOMOVE) || (pos->x == 0 && pos->y == 0) || !ownerForm_->Showing())
    return false;
  // Snapping first; a stretched form then takes its size from before the stretch.
  if (screenSnap_) {
    RECT work{};
    GetWorkArea(work);
    const int32_t w = (pos->flags & SWP_NOSIZE) ? WindowRectWidth(Wnd) : pos->cx;
    const int32_t h = (pos->flags & SWP_NOSIZE) ? WindowRectHeight(Wnd) : pos->cy;
    int32_t x = pos->x, y = pos->y;
    // With a border window its wider frame (less the skin's align offset) is what snaps.
    int32_t v = 0, top = 0;
    if (borderForm_) {
      const int32_t align = SkinManager() ? SkinManager()->Tables().SkinData.FrameAlignOffset : 0;
      v = FrameWidthExtra(borderForm_.get()) + align;
      top = -TitleHeightExtra(borderForm_.get()) - align;
    }
    // Right and bottom first, so that the left and top edges win when both are in range.
    SnapEdge(x, work.right, snapBuffer_, v + w);
    SnapEdge(y, work.bottom, snapBuffer_, v + h);
    SnapEdge(x, work.left, snapBuffer_, -v);
    SnapEdge(y, work.top, snapBuffer_, top);
    pos->x = x;
    pos->y = y;
  }
  if (stateFlags_ & (kStretchedVert | kStretchedHorz)) {
    // The user moves or sizes a form that an edge double-click stretched: it takes its
    // height from before the stretch back (sized at the bottom edge: its top too, the
    // bottom staying where the user put it).
    if (stateFlags_ & kStretchedVert) {
      const int32_t top = ownerForm_->Top();
      if (pos->flags & SWP_NOSIZE) {  // a plain move: the height from before as well
        pos->flags &= ~SWP_NOSIZE;
        pos->cx = WindowRectWidth(Wnd);
        pos->cy = RectHeight(NormalBounds);
      } else if (pos->y == top) {
        pos->y = NormalBounds.top;
        pos->cy += top - NormalBounds.top;
      } else {
        pos->cy = RectHeight(NormalBounds);
      }
    }
    stateFlags_ &= ~(kStretchedVert | kStretchedHorz);
    Message.Result = 0;
    return true;
  }
  return false;
}

void TsSkinProvider::WmGetMinMaxInfo(TMessage& Message) {
  if (Message.LParam && GetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(Message.LParam))) Message.Result = 0;
}

bool TsSkinProvider::GetMinMaxInfo(MINMAXINFO& Info) {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd || !drawNonClientArea_ || ownerForm_->BorderStyle() == bsNone || ownerForm_->FormStyle() == fsMDIChild ||
      ownerForm_->Parent() || (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD))
    return false;
  const TacFrameLayout l = FrameLayout();
  TacMaxInputs in;
  RECT work{};
  GetWorkArea(work);
  in.WorkArea = ToPixRect(work);
  in.HasBorderWindow = l.HasBorderWindow;
  in.FullCaption = (l.Style & WS_CAPTION) == WS_CAPTION;
  in.FrameWidth = l.FrameWidth;
  in.CaptionHeightExt = l.CaptionHeight(true);
  in.CaptionHeight = l.CaptionHeight(false);
  in.TitleHeight = l.SkinTitleHeightValue;
  in.MaxHeight = l.SkinMaxHeight;
  in.CenterOffset = l.CenterOffset;
  if (TsSkinManager* m = SkinManager()) {
    in.VAlign = m->Tables().SkinData.TitleIconVAlign;
    in.ButtonTop = m->Tables().SkinData.TitleIconTopMargin;
  }
  const TacMaxPlacement p = MaximizedPlacement(in);
  Info.ptMaxPosition = p.Position;
  Info.ptMaxSize = p.Size;
  return true;
}

// ---------------------------------------------------------------- the move and size loop

bool TsSkinProvider::WmSizing(TMessage& Message) {
  if (!PassOnFirst(Message)) return true;
  if (borderForm_) borderForm_->UpdateBorderWindow(false, 255);
  return true;
}

bool TsSkinProvider::WmExitSizeMove(TMessage& Message) {
  if (PassOnFirst(Message, TacStillThere::Window) && borderForm_) {
    // The windows the creation hook took over repaint over the moved border window; a
    // handler may change the list, so the handles are taken first.
    std::vector<HWND> adopted;
    if (std::vector<IacAdoptedEntry*>* list = AdoptedProviders())
      for (IacAdoptedEntry* e : *list)
        if (e && e->Wnd()) adopted.push_back(e->Wnd());
    for (HWND w : adopted)
      if (IsWindow(w)) SendAlphaCmd(w, AC_REPAINTNOW, 0);
  }
  return true;
}

bool TsSkinProvider::WmWindowPosChanged(TMessage& Message) {
  const TacCallOutWatch still(*this);
  HideOnPosChanged(Message);
  if (!still.Window()) return true;
  // A frame change (scroll bars coming or going) may call for the scroll adapter.
  const auto* wp = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
  if (wp && (wp->flags & SWP_FRAMECHANGED) && drawNonClientArea_) CheckScrollAdapter();
  return true;
}

}  // namespace qv::skin
