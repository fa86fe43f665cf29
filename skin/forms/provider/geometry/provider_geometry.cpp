// What the skin provider measures of its frame (nothing here paints): the frame's layout
// from the form's window and the skin (FrameLayout), kept once per message, and whether the
// form has a frame at all; the caption buttons' widths; the rows of the menu line; and where
// frame coordinates start on the screen. Painting and hit testing both measure here.
#include "forms/provider/geometry/provider_geometry.h"

#include "forms/provider/skin_provider.h"

#include <algorithm>
#include <unordered_map>

#include "core/skin_loader.h"
#include "forms/frame/caption_button_place.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/provider/caption/caption_buttons_shown.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/manager/skin_manager.h"
#include "gui/app/loop_turn.h"
#include "gui/forms/nonclient_metrics.h"
#include "gui/controls/size_constraints.h"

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
  l.ClientTop = ClientRectInWindow(wnd).top;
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
  if (TsSkinManager* m = SkinManager()) FillSkinTitleMeasures(l, m->Tables().SkinData);
  // (Looked up again: measuring may have kept another form's layout meanwhile.)
  KeptLayouts()[this] =
      TKeptLayout{formMessages, LoopTurn(), borderForm_.get(), ZoomedSkinCaption, icon, iconW, iconH, menu, l};
  return l;
}

// ---------------------------------------------------------------- the caption buttons' widths

bool TsSkinProvider::ShowsIcon() const {
  if (!ownerForm_ || !BigButtonsOf(ownerForm_) || !showAppIcon_) return false;
  if (sysMenuStyleRemoved_) return true;
  return ownerForm_->HandleAllocated() && GetSystemMenu(ownerForm_->Handle(), FALSE) != nullptr;
}

int32_t TsSkinProvider::SystemButtonCount() const {
  const TacCaptionButtonsShown s = CaptionButtonsOf(*this);
  if (!s.Rules.VisibleClose) return 0;
  return 1 + s.Rules.VisibleMax + s.Rules.VisibleMin + s.Help;
}

int32_t TsSkinProvider::ButtonsWidth() const {
  TsSkinManager* m = SkinManager();
  if (!m || !ownerForm_) return 0;
  const TacSkinTables& t = m->Tables();
  const TacCaptionButtonsShown s = CaptionButtonsOf(*this);
  TacButtonBlock b;
  b.RightMargin = t.SkinData.TitleIconRightMargin;
  b.Spacing = t.SkinData.TitleIconSpacing;
  b.BigButtons = BigButtonsOf(ownerForm_);
  b.HasClose = s.Rules.VisibleClose;
  b.HasMax = s.Rules.VisibleMax;
  b.HasMin = s.Rules.VisibleMin;
  b.HasHelp = (ownerForm_->BorderIcons() & biHelp) != 0;
  b.CloseWidth = ButtonWidth(ButtonClose);
  b.MaxWidth = ButtonWidth(ButtonMax);
  b.MinWidth = ButtonWidth(ButtonMin);
  b.HelpWidth = ButtonWidth(ButtonHelp);
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    TsTitleButton* tb = titleButtons_->Items(i);
    if (tb->Visible()) b.TitleButtonWidths.push_back(TitleButtonWidth(tb));
  }
  return qv::skin::ButtonsWidth(b);
}

int32_t TsSkinProvider::ButtonWidth(const TacCaptionButtonState& Button) const {
  TsSkinManager* m = SkinManager();
  return m ? CaptionButtonWidth(m->Tables(), Button.ImageIndex) : 21;
}

int32_t TsSkinProvider::ButtonHeight() const {
  TsSkinManager* m = SkinManager();
  return m ? CaptionButtonHeight(m->Tables(), ButtonClose.ImageIndex) : 21;
}

int32_t TsSkinProvider::TitleButtonWidth(TsTitleButton* Button) const {
  TsSkinManager* m = SkinManager();
  const int32_t glyph = Button && Button->Glyph() ? Button->Glyph()->Width() : 0;
  return m ? TitleButtonWidthFor(m->Tables(), TitleButtonImage, glyph) : std::max(glyph > 0 ? glyph + 2 : 0, 21);
}

int32_t TsSkinProvider::TitleBarRightWidth(int32_t MaskIndex) const {
  TsSkinManager* m = SkinManager();
  const TsMaskData* img = m ? m->Tables().MaskOrNull(MaskIndex) : nullptr;
  return (img ? 2 * MaskFrameWidth(*img) : 0) + ButtonsWidth();
}

int32_t TsSkinProvider::MDIButtonWidth() const {
  TsSkinManager* m = SkinManager();
  return m ? MDIButtonSize(m->Tables(), ButtonMDIClose.ImageIndex).cx : 16;
}

int32_t TsSkinProvider::MDIButtonHeight() const {
  TsSkinManager* m = SkinManager();
  return m ? MDIButtonSize(m->Tables(), ButtonMDIClose.ImageIndex).cy : 16;
}

// ---------------------------------------------------------------- the menu line's rows

int32_t TsSkinProvider::MenuHeight() const { return HasMainMenuLine() ? GetSystemMetrics(SM_CYMENU) - 1 : 0; }

bool TsSkinProvider::CountMenuRows(int32_t& Rows) const {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  Rows = 0;
  if (!wnd || !HasMainMenuLine()) return false;
  Rows = 1;
  HMENU bar = GetMenu(wnd);
  RECT item{};
  if (!bar || GetMenuItemCount(bar) <= 0 || !GetMenuItemRect(wnd, bar, 0, &item)) return false;
  RECT w{}, c{};
  GetWindowRect(wnd, &w);
  GetClientRect(wnd, &c);
  const int32_t border = ownerForm_->BorderWidth();
  const int32_t inner = InnerFrameWidth(wnd, borderForm_.get(), false) + border;
  // The skinned horizontal bar of a scrolling form lies between the client area and the
  // bottom edge.
  const int32_t hbar = scrollAdapter_ && !scrollAdapter_->IsReleased() && scrollAdapter_->BarShown(0)
                           ? GetSystemMetrics(SM_CYHSCROLL)
                           : 0;
  const int32_t clientTop = w.bottom - c.bottom - inner - hbar - 2 * border;
  Rows = MenuRowsFor(true, item.bottom, clientTop, GetSystemMetrics(SM_CYMENU) - 1);
  return true;
}

int32_t TsSkinProvider::MenuRowCount() const {
  if (MenuRows != -1) return MenuRows;
  int32_t rows = 0;
  CountMenuRows(rows);
  return rows;
}

void TsSkinProvider::KeepMenuRows() {
  int32_t rows = 0;
  if (MenuRows == -1 && CountMenuRows(rows)) MenuRows = rows;
}

// ---------------------------------------------------------------- screen and frame coordinates

POINT TsSkinProvider::FormScreenOrigin() const {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return {0, 0};
  POINT origin{};
  if (ownerForm_->FormStyle() == fsMDIChild) {
    ClientToScreen(wnd, &origin);
    const TacFrameLayout l = FrameLayout();
    origin.x -= l.FrameWidthExt;
    origin.y -= l.InnerFrameExt + (l.Minimized ? 0 : l.CaptionHeight(true));
  } else {
    RECT r{};
    GetWindowRect(wnd, &r);
    origin = {r.left, r.top};
  }
  return origin;
}

POINT TsSkinProvider::ScreenToFrame(int32_t X, int32_t Y) const {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return {X, Y};
  POINT origin = FormScreenOrigin();
  if (borderForm_ && borderForm_->Handle()) {
    // The frame picture is the border window's.
    RECT r{};
    GetWindowRect(borderForm_->Handle(), &r);
    origin = {r.left, r.top};
  }
  return {X - origin.x, Y - origin.y};
}

// ---------------------------------------------------------------- the caption buttons' places

TacCaptionButtonRects TsSkinProvider::CaptionButtonRects(const TacFrameLayout& L) const {
  TsSkinManager* m = SkinManager();
  if (!m || !ownerForm_) return {};
  const TacSkinTables& t = m->Tables();
  const TacCaptionButtonsShown shown = CaptionButtonsOf(*this);
  TacCaptionButtonRow row = SkinCaptionButtonRow(t, BigButtonsOf(ownerForm_), ButtonClose.ImageIndex);
  if (TSizeConstraints* c = ownerForm_->Constraints()) row.Constrained = c->MaxWidth() != 0 || c->MaxHeight() != 0;
  // A close button without an image is not drawn and takes no place.
  row.Close = SkinCaptionButton(t, ButtonClose, shown.Rules.VisibleClose && t.MaskOrNull(ButtonClose.ImageIndex));
  row.Max = SkinCaptionButton(t, ButtonMax, shown.Rules.VisibleMax);
  row.Min = SkinCaptionButton(t, ButtonMin, shown.Rules.VisibleMin);
  row.Help = SkinCaptionButton(t, ButtonHelp, (ownerForm_->BorderIcons() & biHelp) != 0);
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    TsTitleButton* b = titleButtons_->Items(i);
    row.TitleButtons.push_back({b->Visible(), TitleButtonWidth(b), b->State.TitleImage});
  }
  return qv::skin::LayoutCaptionButtons(L, row);
}

void TsSkinProvider::LayoutFrameButtons(const TacFrameLayout& L) {
  LayoutCaptionButtons(L);
  LayoutMDIButtons(L);
}

void TsSkinProvider::LayoutCaptionButtons(const TacFrameLayout& L) {
  if (!SkinManager() || !ownerForm_) return;
  const TacCaptionButtonRects r = CaptionButtonRects(L);
  ButtonClose.Rect = r.Close;
  ButtonMax.Rect = r.Max;
  ButtonMin.Rect = r.Min;
  ButtonHelp.Rect = r.Help;
  for (int i = 0; i < titleButtons_->Count(); ++i) titleButtons_->Items(i)->State.Rect = r.TitleButtons[static_cast<size_t>(i)];
}

}  // namespace qv::skin
