// The MDI buttons (minimise, restore and close of a maximised MDI child) at the right end of
// its parent's menu line: which of them the child allows, where they lie (laid out from the
// window as it is now, for the paint and the hit test alike), how the skin paints them into
// the parent's frame cache, one button repainted over the menu band, and a button's command
// sent to the child.
#include <algorithm>

#include "core/alpha_commands.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "core/skin_utils.h"
#include "forms/frame/caption_button_paint.h"
#include "forms/frame/caption_button_place.h"
#include "forms/frame/frame_copy.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_manager.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// A button of the maximised child: its image is its own (the restore image included).
TacCaptionButtonLook MDIButtonLook(const TacSkinTables& Tables, const TacCaptionButtonState& Button, bool Enabled,
                                   bool Active) {
  TacCaptionButtonAsk a;
  a.HitCode = Button.HitCode;
  a.Image = Button.ImageIndex;
  a.State = Button.State;
  a.Active = Active;
  a.Enabled = Enabled;
  return CaptionButtonLook(Tables, a);
}

}  // namespace

// ---------------------------------------------------------------- which buttons

bool TsSkinProvider::HasMDIButtons() const {
  // The buttons belong to a skinned child (it has the active child provider).
  if (!ownerForm_ || !ownerForm_->Menu() || !ActiveChildProvider()) return false;
  // A maximised child that was hidden (closing a form hides it) shows no buttons: nothing
  // of it is on the screen any more. (Its own visibility: a hidden parent hides it too.)
  TCustomForm* child = MaximizedMDIChild(ownerForm_);
  return child && (GetWindowLongW(child->Handle(), GWL_STYLE) & WS_VISIBLE) && (child->BorderIcons() & biSystemMenu);
}

bool TsSkinProvider::MDIButtonAllowed(int32_t Code) const {
  if (Code != HTMDIMINIMIZE && Code != HTMDIRESTORE) return true;
  TsSkinProvider* child = ActiveChildProvider();
  if (!child || !child->OwnerForm() || !child->OwnerForm()->HandleAllocated()) return true;
  const TacSysMenuRules r = child->SysMenuRules();
  return Code == HTMDIMINIMIZE ? r.EnabledMin : r.EnabledRestore;
}

// ---------------------------------------------------------------- places

TsSkinProvider::TacMDIButtonImages TsSkinProvider::MDIButtonImages() const {
  TacMDIButtonImages i;
  TsSkinManager* m = SkinManager();
  if (!m) return i;
  const TacSkinTables& t = m->Tables();
  auto own = [m](const char* name) { return m->GetOwnMaskIndex(kGlobalInfoSection, name); };
  i.Min = own("SICONMIN");
  i.Restore = own("SICONNORM");
  if (!t.IsValidImgIndex(i.Restore)) i.Restore = own("BICONNORM");
  i.Close = own("SICONCLOSE");
  if (!t.IsValidImgIndex(i.Close)) {
    // A skin without the small close image: the MDI buttons take the big images.
    i.Min = own("BICONMIN");
    i.Close = own("BICONCLOSE");
  }
  if (!t.IsValidImgIndex(i.Min)) {
    i.Min = ButtonMin.ImageIndex;
    i.Restore = ButtonMax.ImageIndex;
    i.Close = ButtonClose.ImageIndex;
  }
  return i;
}

bool TsSkinProvider::MDIButtonRects(const TacFrameLayout& L, TacMDIButtonRects& Rects) const {
  Rects = TacMDIButtonRects{};
  TsSkinManager* m = SkinManager();
  if (!m || !HasMDIButtons() || MenuHeight() <= 0) return false;
  const SIZE button = MDIButtonSize(m->Tables(), MDIButtonImages().Close);
  Rects = qv::skin::LayoutMDIButtons(L, button, MenuHeight(), MenuRowCount());
  return true;
}

bool TsSkinProvider::LayoutMDIButtons(const TacFrameLayout& L) {
  TacMDIButtonRects r;
  const bool shown = MDIButtonRects(L, r);
  ButtonMDIMin.Rect = r.Min;
  ButtonMDIMax.Rect = r.Restore;
  ButtonMDIClose.Rect = r.Close;
  if (!shown) return false;
  const TacMDIButtonImages i = MDIButtonImages();
  ButtonMDIMin.ImageIndex = i.Min;
  ButtonMDIMax.ImageIndex = i.Restore;
  ButtonMDIClose.ImageIndex = i.Close;
  for (TacCaptionButtonState* b : {&ButtonMDIMin, &ButtonMDIMax, &ButtonMDIClose}) b->TitleImage = false;
  return true;
}

// ---------------------------------------------------------------- painting

void TsSkinProvider::PaintMDIButtons(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!LayoutMDIButtons(L) || !cache) return;
  const TacSkinTables& t = m->Tables();
  // What the child's window menu allows.
  TCustomForm* child = MaximizedMDIChild(ownerForm_);
  HMENU childMenu = child ? GetSystemMenu(child->Handle(), FALSE) : nullptr;
  auto allows = [childMenu](UINT Command) {
    if (!childMenu) return true;
    const UINT st = GetMenuState(childMenu, Command, MF_BYCOMMAND);
    return st == static_cast<UINT>(-1) || !(st & (MF_GRAYED | MF_DISABLED));
  };
  struct Slot {
    TacCaptionButtonState* Button;
    bool Enabled;
  };
  const Slot slots[] = {{&ButtonMDIMin, allows(SC_MINIMIZE)}, {&ButtonMDIMax, allows(SC_RESTORE)}, {&ButtonMDIClose, true}};
  for (const Slot& slot : slots) PaintCaptionButtonLook(cache, slot.Button->Rect, MDIButtonLook(t, *slot.Button, slot.Enabled, FormActive), t);
}

void TsSkinProvider::RedrawMDIButton(TacCaptionButtonState& Button, int32_t HitCode) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  TBitmap* band = MenuLineBitmap.get();
  if (!m || !cache || !band || band->Empty() || skinData_->BgDirty || RectWidth(Button.Rect) <= 0) {
    RepaintNonClient();
    return;
  }
  const bool enabled = MDIButtonAllowed(HitCode);
  if (HitCode == HTMDIMINIMIZE && !enabled) return;
  // The band behind the line lies in the cache where the render took it.
  const TacFrameLayout l = FrameLayout();
  const int32_t rows = std::max(1, MenuRowCount());
  const int32_t bx = l.ClientOffsetX() - l.BorderWidth, by = l.ClientOffsetY() - rows * MenuHeight() - l.BorderWidth - 1;
  GdiFlush();
  CopyPixels(PixelViewOf(cache), Button.Rect.Left, Button.Rect.Top, PixelViewOf(band), Button.Rect.Left - bx,
             Button.Rect.Top - by, RectWidth(Button.Rect), RectHeight(Button.Rect));
  PaintCaptionButtonLook(cache, Button.Rect, MDIButtonLook(m->Tables(), Button, enabled, FormActive), m->Tables());
  GdiFlush();
  if (borderForm_)
    borderForm_->UpdateBorderWindow(true, 255);
  else
    ShowCacheRect(TWinControl::HandleIfAllocated(ownerForm_), cache, Button.Rect);
}

// ---------------------------------------------------------------- commands

void TsSkinProvider::MDIButtonCommand(int32_t HitCode) {
  TCustomForm* child = MaximizedMDIChild(ownerForm_);
  if (!child) return;
  const WPARAM command = HitCode == HTMDIMINIMIZE ? SC_MINIMIZE : HitCode == HTMDIRESTORE ? SC_RESTORE : SC_CLOSE;
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  // A minimised child takes its buttons out of this line: the frame waits until the child
  // has refreshed it (and is let go when a child without skin does not).
  const bool frozen = command == SC_MINIMIZE;
  if (frozen) skinData_->BeginUpdate();
  const TacCallOutWatch still(*this);
  SendMessageW(child->Handle(), WM_SYSCOMMAND, command, 0);
  if (!still.Provider()) return;
  if (frozen && skinData_->HeldBack()) skinData_->EndUpdate(false);
  // The child may be gone; the parent's line is drawn again without or with other buttons.
  if (wnd && still.Serves(wnd)) RefreshMenuLine();
}

}  // namespace qv::skin
