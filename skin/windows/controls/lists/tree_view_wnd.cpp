/*
 * Gives a native tree control its background and text colours from the skin and leaves frame, bars
 * and remaining messages to the edit adapter. SkinColors picks the colour pair from dialog mode or
 * from the section and its active state, and SetSkinParams hands that pair to the owner control's
 * font or to the window by tree messages. WndProc takes over the background erase unless the owner
 * has a custom draw handler. SaveStdParams has to run before SetSkinParams, because
 * RestoreStdParams sends back the colours it read from the window.
 */
#include "windows/controls/lists/tree_view_wnd.h"

// after windows.h
#include <commctrl.h>

#include "classes/published_props.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/paint/window_dc.h"

namespace qv::skin {

namespace {

// The events through which a tree control of the class library draws its own background.
constexpr const char* kCustomDrawEvents[] = {"OnCustomDraw", "OnAdvancedCustomDraw"};

}  // namespace

// The handlers are found by property name on the owner control. A tree without an owner object
// answers false and so gets the skin's erase.
bool TacTreeViewWnd::OwnerDrawsBackground() const {
  TControl* owner = SkinData ? SkinData->OwnerControl : nullptr;
  if (!owner) return false;
  for (const char* name : kCustomDrawEvents)
    if (MethodPropAssigned(owner, name)) return true;
  return false;
}

// On false both outputs are left unset, so a caller must test the result before using them. The
// active colours need a section with more than one state; with States at 1 an active tree still
// takes Props[0].
bool TacTreeViewWnd::SkinColors(TColor& Color, TColor& FontColor) const {
  if (DialogMode) {
    Color = clWindow;
    FontColor = clWindowText;
    return true;
  }
  if (!SkinData) return false;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!man || !man->Tables().IsValidSkinIndex(SkinData->SectionIndex)) return false;
  const TsGeneralData& s = man->Tables().Sections()[static_cast<size_t>(SkinData->SectionIndex)];
  const bool active = SkinData->ControlIsActive() && s.States > 1;
  Color = s.Props[active ? 1 : 0].Color;
  FontColor = SectionTextState(s, active).FontColor;
  return true;
}

void TacTreeViewWnd::WndProc(TMessage& m) {
  const bool skinned = SkinsWindow();
  if (skinned && m.Msg == WM_ERASEBKGND && OwnerDrawsBackground()) {
    // The control draws its background itself: the erase is its own, untouched.
    CallPrev(m);
    return;
  }
  if (skinned && m.Msg == WM_ERASEBKGND) {
    SkinData->HoldWhilePreparing();
    // While the data is held back nothing is painted and the message result stays as it came.
    if (SkinData->HeldBack()) return;
    if (SkinData->BgDirty) PrepareAdapterCache(SkinData, CtrlHandle, DialogMode);
    // The section's own colour (also while the tree is active): the tree fills its items'
    // background itself.
    TColor color = clWindow;
    if (!DialogMode)
      if (TsSkinManager* man = SkinData->GetSkinManager(); man && man->Tables().IsValidSkinIndex(SkinData->SectionIndex))
        color = man->Tables().Sections()[static_cast<size_t>(SkinData->SectionIndex)].Color;
    ReadGeometry();
    const RECT r{0, 0, WindowSize.cx, WindowSize.cy};
    if (const TacWindowDC dc(CtrlHandle, reinterpret_cast<HDC>(m.WParam)); dc) {
      HBRUSH br = CreateSolidBrush(ColorToRGB(color));
      FillRect(dc.Handle(), &r, br);
      DeleteObject(br);
    }
    m.Result = 0;
    return;
  }
  TacEditWnd::WndProc(m);
  // Runs after the base has handled the button, and lets go of the capture only when this tree is
  // the window holding it.
  if (skinned && m.Msg == WM_LBUTTONUP && GetCapture() == CtrlHandle) ReleaseCapture();
}

void TacTreeViewWnd::SaveStdParams() {
  TacEditWnd::SaveStdParams();
  if (!CtrlHandle) return;
  SavedBkColor = static_cast<COLORREF>(SendMessageA(CtrlHandle, TVM_GETBKCOLOR, 0, 0));
  SavedTextColor = static_cast<COLORREF>(SendMessageA(CtrlHandle, TVM_GETTEXTCOLOR, 0, 0));
}

// With an owner control the text colour goes through its font; without one it is sent to the
// window. Each value is compared first, so that an unchanged colour causes no further change
// messages or repaint.
void TacTreeViewWnd::SetSkinParams() {
  SkinParamsSet = true;
  TColor color, font;
  if (!SkinColors(color, font)) return;
  const bool customFont = SkinData && SkinData->CustomFont();
  if (TControl* owner = SkinData ? SkinData->OwnerControl : nullptr) {
    if (!customFont && owner->Font()->Color() != font) owner->Font()->SetColor(font);
    if (Released) return;  // the change took the window with it
    // A custom colour, or an owner that already has the skin's colour, ends the work here, before
    // the window's background is touched.
    if (SkinData->CustomColor() || owner->Color() == color) return;
  } else if (!customFont && CtrlHandle) {
    const COLORREF text = ColorToRGB(font);
    if (static_cast<COLORREF>(SendMessageA(CtrlHandle, TVM_GETTEXTCOLOR, 0, 0)) != text)
      SendMessageA(CtrlHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
  }
  if (!CtrlHandle) return;
  const COLORREF bk = ColorToRGB(color);
  if (static_cast<COLORREF>(SendMessageA(CtrlHandle, TVM_GETBKCOLOR, 0, 0)) != bk)
    SendMessageA(CtrlHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(bk));
}

void TacTreeViewWnd::RestoreStdParams() {
  TacEditWnd::RestoreStdParams();
  if (!CtrlHandle || !IsWindow(CtrlHandle)) return;
  // The tree's own colours come back (-1 returns it to the system's colours).
  SendMessageA(CtrlHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(SavedBkColor));
  // Mirrors SetSkinParams, which sends a text colour to the window only when there is no owner
  // control.
  if (!SkinData || !SkinData->OwnerControl)
    SendMessageA(CtrlHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(SavedTextColor));
}

}  // namespace qv::skin
