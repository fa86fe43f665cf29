// The glow around a skinned control: the seam through which the glow windows are shown and
// hidden, and the skin data's glow update.
#include "gdi/common_data/common_data.h"

#include "gdi/messages/alpha_message.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

// ---------------------------------------------------------------- glow seam

TacGlowHooks& GlowHooks() {
  static TacGlowHooks hooks;
  return hooks;
}

void HideGlowWindow(int& Index) {
  if (Index >= 0 && GlowHooks().Hide) GlowHooks().Hide(Index);
  Index = -1;
}

void HideAllGlowWindows() {
  if (GlowHooks().HideAll) GlowHooks().HideAll();
}

// ---------------------------------------------------------------- glow

void TsCommonData::UpdateGlow(bool HideIfShown, HWND Wnd) {
  TsSkinManager* m = GetSkinManager();
  const TsGeneralData* s = Section();
  if (!m || !s || !m->Effects()->GetAllowGlowing() || s->Glow < 1) return;
  RECT r{}, clip{};
  HWND ownerWnd = nullptr;
  if (OwnerControl) {
    if (!MouseAbove || (OwnerControl->ControlState() & csLButtonDown) || (HideIfShown && GlowIndex >= 0)) {
      HideGlowWindow(GlowIndex);
      return;
    }
    TCustomForm* form = nullptr;
    for (TWinControl* p = OwnerControl->Parent(); p; p = p->Parent())
      if ((form = dynamic_cast<TCustomForm*>(p))) break;
    if (!form) return;
    ownerWnd = form->Parent() && form->Parent()->HandleAllocated() ? form->Parent()->Handle() : form->Handle();
    // An MDI child's glow belongs to the skinned MDI parent (the window its client lies in).
    if (!form->Parent() && form->FormStyle() == fsMDIChild && form->HandleAllocated())
      if (HWND client = GetParent(form->Handle()))
        if (HWND frame = GetParent(client); frame && AskWindow(frame, AC_QUERYSKINNED)) ownerWnd = frame;
    if (auto* w = dynamic_cast<TWinControl*>(OwnerControl)) {
      if (!w->HandleAllocated()) return;
      GetWindowRect(w->Handle(), &r);
      HDC dc = GetWindowDC(w->Handle());
      GetClipBox(dc, &clip);
      ReleaseDC(w->Handle(), dc);
    } else {
      TWinControl* parent = OwnerControl->Parent();
      if (!parent->HandleAllocated()) return;
      POINT tl = OwnerControl->ClientToScreen(POINT{0, 0});
      r = RECT{tl.x, tl.y, tl.x + OwnerControl->Width(), tl.y + OwnerControl->Height()};
      RECT pc{};
      HDC dc = GetDC(parent->Handle());
      GetClipBox(dc, &pc);
      ReleaseDC(parent->Handle(), dc);
      const int L = OwnerControl->Left(), T = OwnerControl->Top(), W = OwnerControl->Width(), H = OwnerControl->Height();
      clip.left = L < 0 ? -L : 0;
      clip.top = T < 0 ? -T : 0;
      clip.right = L + W > pc.right ? pc.right - L : W;
      clip.bottom = T + H > pc.bottom ? pc.bottom - T : H;
    }
  } else if (Wnd) {
    GetWindowRect(Wnd, &r);
    HDC dc = GetWindowDC(Wnd);
    GetClipBox(dc, &clip);
    ReleaseDC(Wnd, dc);
    ownerWnd = GetTopLevelWindow(Wnd);
  } else {
    return;
  }
  // One glow per control: the one shown before (an earlier hover, another state) goes.
  HideGlowWindow(GlowIndex);
  if (GlowHooks().Show)
    GlowIndex = GlowHooks().Show(r, clip, skinSection_, m, ownerWnd, 255, s->GlowMargin, "GLOW");
}

}  // namespace qv::skin
