// The form's size change (WM_SIZE): the grip and the skin's corner pictures are painted again
// at the new corner, the frame cache, region and border window follow, and the client
// rectangle is kept for the next change (the MDI step between: named in the router).
#include "forms/provider/skin_provider.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/flag_scope.h"
#include "core/skin_section_names.h"

namespace qv::skin {

// The way of WM_SIZE (the router sends it here when the form has its window):
//   RefreshCorners     the grip and corner pictures invalidated at the old and new corner
//   FrameFollowsSize   the form's own handler first (the frame held meanwhile), then the
//                      cache, region and border window follow and the frame is painted
//   Between            the router's step, told whether the frame cache was kept (an MDI
//                      form's: MDISized)
//   LastClientRect     kept for the next change
bool TsSkinProvider::WmSize(TMessage& Message, void (TsSkinProvider::*Between)(const TMessage&, bool CacheKept)) {
  RefreshCorners(ownerForm_->Handle(), LOWORD(Message.LParam), HIWORD(Message.LParam));
  const TacCallOutWatch still(*this);
  const bool cacheKept = FrameFollowsSize(Message);
  if (!still.Provider()) return true;
  (this->*Between)(Message, cacheKept);
  if (!still.Provider()) return true;
  // The client rectangle the next size change compares with.
  if (ownerForm_->HandleAllocated()) GetClientRect(ownerForm_->Handle(), &LastClientRect);
  return true;
}

bool TsSkinProvider::FrameFollowsSize(TMessage& Message) {
  HWND wnd = ownerForm_->Handle();
  const bool showing = FormShowing(wnd);
  TBitmap* cache = skinData_->CacheBmp.get();
  MenuRows = -1;
  DropCaptionCaches();
  skinData_->Hold(kHoldResize);
  const TacCallOutWatch still(*this);
  {
    // Also when the form's OnResize raises: the frame is painted again afterwards.
    ScopeExit thaw([this, still] {
      if (still.Provider()) skinData_->ReleaseHold();
    });
    CallSaved(Message);
  }
  // The form's OnResize may have freed the provider or begun the form's end.
  if (!still.Window()) return false;
  // The menu bar wrapped for the new width: its rows are counted again and kept.
  KeepMenuRows();
  const TacFrameLayout l = FrameLayout();
  // The buttons follow the size at once, also on a hidden form that no paint lays out.
  LayoutFrameButtons(l);
  if (AnimationInProgress) return false;
  if (!showing) {
    skinData_->BgDirty = true;
    // The region follows a size change only: a hidden form told its size again (after a
    // frame change, say) keeps the region it has.
    if (l.WindowWidth != RegionSize.cx || l.WindowHeight != RegionSize.cy) RegionDirty = true;
    return false;
  }
  if (!drawNonClientArea_ && skinData_->ComplexBackground()) {
    // Under the system's frame nothing else paints the client after a size change: the
    // background made for the old size (a gradient, the corner pictures) is made again.
    skinData_->BgDirty = true;
    InvalidateRect(wnd, nullptr, FALSE);
  }
  // Composition as it was when the provider was made.
  const bool composition = DwmEnabled;
  if ((cache && cache->Width() == l.TitleWidth() && cache->Height() == l.WindowHeight) ||
      (IsIconic(wnd) && composition))
    return true;
  RegionDirty = true;
  skinData_->BgDirty = true;
  const bool shrunk = skinData_->ComplexBackground() && cache &&
                      (cache->Width() > ownerForm_->Width() || cache->Height() > ownerForm_->Height());
  if (drawNonClientArea_) {
    // The form's own skinned scroll bars lie over the border window's hole: while they
    // show, the border window keeps its place in the z-order.
    const bool bars = SkinnedScrollBarShown();
    if (borderForm_ && !bars) {
      stateFlags_ |= kBorderFollowsSize;
      borderForm_->UpdateBorderWindow(true, 255);
      stateFlags_ &= ~kBorderFollowsSize;
    }
    // The frame is painted now, through the form's procedure (its hooks and handlers hear
    // it), before the client below: the paint may call out too.
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
    if (!still.Window()) return false;
    RECT client{};
    GetClientRect(wnd, &client);
    const bool heightChanged = client.bottom != RectHeight(LastClientRect);
    const bool widthChanged = client.right != RectWidth(LastClientRect);
    if ((heightChanged && (skinData_->BgKind & kBgHeight)) || (widthChanged && (skinData_->BgKind & kBgWidth))) {
      TMessage changed{SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, 1), 0, 0};
      BroadcastToControls(ownerForm_, changed);
    }
    SendParentPainted(ownerForm_);
    // The client is painted at once (the form's OnPaint runs inside).
    RedrawWindow(wnd, nullptr, nullptr, RDW_NOFRAME | RDW_UPDATENOW | RDW_NOERASE | RDW_INVALIDATE);
    if (!still.Window()) return false;
    if (borderForm_ && !bars && borderForm_->Handle()) SetZOrderQuietly(borderForm_->Handle(), wnd);
  }
  if (shrunk && !composition) InvalidateRect(wnd, nullptr, FALSE);
  return false;
}

void TsSkinProvider::RefreshCorners(HWND Wnd, int32_t NewWidth, int32_t NewHeight) {
  TsSkinManager* m = SkinManager();
  if (!m || !skinData_->Skinned(false)) return;
  const TacSkinTables& t = m->Tables();
  const RECT& old = LastClientRect;
  const int32_t oldW = RectWidth(old), oldH = RectHeight(old);
  const bool grew = NewWidth > oldW || NewHeight > oldH;
  const bool shrank = NewWidth < oldW || NewHeight < oldH;
  const bool complex = skinData_->ComplexBackground();
  auto corner = [](const RECT& r, int32_t w, int32_t h) { return RECT{r.right - w, r.bottom - h, r.right, r.bottom}; };
  if (GripVisible()) {
    const int32_t grip = t.Cached.Grip;
    if (t.IsValidImgIndex(grip)) {
      const TsMaskData& md = t.Masks()[static_cast<size_t>(grip)];
      const int32_t w = MaskFrameWidth(md), h = MaskFrameHeight(md);
      if (oldW != 0 && grew && !complex) {
        const RECT r = corner(old, w, h);
        InvalidateRect(Wnd, &r, TRUE);
      }
      if (shrank) {
        const RECT r = corner(RECT{0, 0, NewWidth, NewHeight}, w, h);
        InvalidateRect(Wnd, &r, !complex);
      }
    }
  }
  if (shrank || oldW == 0) {
    // The form's own corner pictures repeat at the new corner.
    const std::string& section = skinData_->SkinSectionRef();
    for (const char* name : {"IMGTOPRIGHT", "IMGBTMRIGHT"}) {
      const int32_t index = m->GetMaskIndex(skinData_->SectionIndex, section, name);
      if (!t.IsValidImgIndex(index)) continue;
      const TsMaskData& md = t.Masks()[static_cast<size_t>(index)];
      const RECT r = corner(old, MaskFrameWidth(md), MaskFrameHeight(md));
      InvalidateRect(Wnd, &r, !complex);
    }
  }
}

}  // namespace qv::skin
