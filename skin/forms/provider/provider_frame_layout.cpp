// The frame's layout as the provider measures it from the form's window and the skin
// (FrameLayout), kept once per message, and whether the form has a frame at all.
#include "forms/provider/provider_frame_layout.h"

#include "forms/provider/skin_provider.h"

#include <unordered_map>

#include "gdi/adapter_seams.h"
#include "gdi/skin_manager.h"
#include "gui/loop_turn.h"

namespace qv::skin {

namespace {

// The frame layout is measured once per message: it is kept until any skinned form takes a
// message (before and after the message is handled), the application's loop takes the next
// message, or what the provider holds of it changes.
struct TKeptLayout {
  uint32_t FormMessages = 0;
  uint32_t Turn = 0;
  const void* Border = nullptr;
  bool ZoomedCaption = false;
  bool Icon = false;
  int32_t IconWidth = 0, IconHeight = 0, MenuHeight = 0;
  TacFrameLayout Layout;
};
uint32_t formMessages = 1;
std::unordered_map<const TsSkinProvider*, TKeptLayout>& KeptLayouts() {
  static std::unordered_map<const TsSkinProvider*, TKeptLayout> kept;
  return kept;
}

}  // namespace

void FormMessageTurn() { ++formMessages; }

void DropKeptLayout(const TsSkinProvider* Provider) { KeptLayouts().erase(Provider); }

bool TsSkinProvider::HasFrame() const {
  if (!ownerForm_) return false;
  if (ownerForm_->BorderStyle() != bsNone || ownerForm_->FormStyle() == fsMDIChild) return true;
  return ownerForm_->HandleAllocated() && (GetWindowLongW(ownerForm_->Handle(), GWL_STYLE) & WS_CHILD);
}

TacFrameLayout TsSkinProvider::FrameLayout() const {
  TacFrameLayout l;
  if (!ownerForm_ || !ownerForm_->HandleAllocated()) return l;
  const TKeptLayout& kept = KeptLayouts()[this];
  const int32_t iconW = titleIcon_ ? titleIcon_->Width() : 0, iconH = titleIcon_ ? titleIcon_->Height() : 0;
  // The provider's own settings change without a message to the form.
  const bool icon = ShowsIcon();
  const int32_t menu = MenuHeight();
  if (kept.FormMessages == formMessages && kept.Turn == LoopTurn() && kept.Border == borderForm_.get() &&
      kept.ZoomedCaption == ZoomedSkinCaption && kept.Icon == icon && kept.IconWidth == iconW &&
      kept.IconHeight == iconH && kept.MenuHeight == menu)
    return kept.Layout;
  HWND wnd = ownerForm_->Handle();
  const IacBorderWindow* border = borderForm_.get();
  l.Style = static_cast<uint32_t>(GetWindowLongW(wnd, GWL_STYLE));
  l.HasFrame = HasFrame();
  l.ToolWindow = ownerForm_->BorderStyle() == bsToolWindow || ownerForm_->BorderStyle() == bsSizeToolWin;
  l.Minimized = IsIconic(wnd) != FALSE;
  l.Maximized = IsZoomed(wnd) != FALSE;
  l.MDIChild = ownerForm_->FormStyle() == fsMDIChild;
  l.MainForm = Application && Application->MainForm() == ownerForm_;
  l.BorderWidth = ownerForm_->BorderWidth();
  l.WindowWidth = WindowRectWidth(wnd);
  l.WindowHeight = WindowRectHeight(wnd);
  l.ClientWidth = ClientRectWidth(wnd);
  l.ClientHeight = ClientRectHeight(wnd);
  {
    RECT w{}, c{};
    GetWindowRect(wnd, &w);
    GetClientRect(wnd, &c);
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
    l.ClientTop = c.top - w.top;
  }
  l.ZoomedSkinCaption = ZoomedSkinCaption;
  FillFrameWidths(l, wnd, border);
  if (border)
    if (TsSkinManager* m = SkinManager()) l.Shadow = m->ShadowMargins();
  l.SysCaption = GetSystemMetrics(SM_CYCAPTION);
  l.SysSmallCaption = GetSystemMetrics(SM_CYSMCAPTION);
  l.MenuHeight = MenuHeight();
  l.MenuRows = l.MenuHeight > 0 ? MenuRowCount() : 0;
  // The skinned horizontal bar of a scrolling form takes space below the client area.
  if (scrollAdapter_ && !scrollAdapter_->IsReleased() && skinData_->Skinned(false) && scrollAdapter_->BarShown(0))
    l.HScrollThickness = scrollAdapter_->BarThickness(0);
  // ... and the vertical one beside it, so the frame's left strip keeps its own width.
  if (scrollAdapter_ && !scrollAdapter_->IsReleased() && skinData_->Skinned(false) && scrollAdapter_->BarShown(1))
    l.VScrollThickness = scrollAdapter_->BarThickness(1);
  if (ShowsIcon()) {
    // The icon is drawn at the size of its rectangle (IconSizeFor of the caption height), not
    // at the caption height less the icon's top: a 16-pixel icon drawn one pixel smaller would
    // be scaled (blurred) and no longer centred on the rectangle the caption and the hit test use.
    const int32_t size = IconSizeFor(l.CaptionHeight(true));
    l.IconWidth = titleIcon_->Width() ? titleIcon_->Width() : size;
    l.IconHeight = titleIcon_->Height() ? titleIcon_->Height() : size;
  }
  if (TsSkinManager* m = SkinManager()) {
    const TsSkinData& d = m->Tables().SkinData;
    l.IconLeftMargin = d.TitleIconLeftMargin;
    l.CenterOffset = d.FrameCenterOffset;
    l.SkinTitleHeightValue = d.FrameTitleHeight;
    l.SkinMaxHeight = d.FrameMaxTitleHeight ? d.FrameMaxTitleHeight : d.FrameTitleHeight;
  }
  // (Looked up again: measuring may have kept another form's layout meanwhile.)
  KeptLayouts()[this] =
      TKeptLayout{formMessages, LoopTurn(), borderForm_.get(), ZoomedSkinCaption, icon, iconW, iconH, menu, l};
  return l;
}

}  // namespace qv::skin
