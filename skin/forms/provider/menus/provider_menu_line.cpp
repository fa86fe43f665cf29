// The skin provider's menu line. The form's main menu stays the system's menu bar (the
// system measures it, wraps it into rows and runs its menu loop), but the provider paints
// the bar's band from the skin into the frame cache and lets the menu engine draw every item
// there, where the system places it. An MDI parent's window menu lists its children.
#include <algorithm>
#include <vector>

#include "core/section_paint.h"
#include "core/pixel_blits.h"
#include "core/skin_loader.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"

#include "gdi/messages/adapter_seams.h"
#include "forms/controls/skinned_push_button.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/pictures/icon_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/menus/skinable_menus.h"
#include "gui/forms/menus.h"

namespace qv::skin {

namespace {

// What the render asks the items to draw: not selected, no accelerator underline.
constexpr UINT kRenderItemState = 0x500;

bool MenuLineForm(const TCustomForm* F) {
  if (!F || F->FormStyle() == fsMDIChild || F->BorderStyle() == bsDialog) return false;
  TMainMenu* m = F->Menu();
  return m && !m->AutoMerge() && m->Items() && m->Items()->Count() > 0;
}

TsSkinableMenus* EngineOf(TsSkinManager* M) {
  return M ? dynamic_cast<TsSkinableMenus*>(M->MenuEngine()) : nullptr;
}

// Window-menu entries added by the provider carry this bit in their Tag.
constexpr intptr_t kWindowMenuTag = 0x200;

}  // namespace

// ---------------------------------------------------------------- metrics

bool TsSkinProvider::HasMainMenuLine() const { return MenuLineForm(ownerForm_); }

bool TsSkinProvider::HasVisibleMenuItems() const {
  if (!MenuLineForm(ownerForm_)) return false;
  TMenuItem* root = ownerForm_->Menu()->Items();
  for (int i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Visible()) return true;
  // An MDI parent's line also shows the active child's menu (merged into it).
  if (ownerForm_->FormStyle() == fsMDIForm)
    if (TCustomForm* child = ownerForm_->ActiveMDIChild(); child && child->Menu())
      for (int i = 0; i < child->Menu()->Items()->Count(); ++i)
        if (child->Menu()->Items()->Items(i)->Visible()) return true;
  return false;
}

// ---------------------------------------------------------------- the render

void TsSkinProvider::PaintMenuLine(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!m || !cache || !wnd || !drawNonClientArea_ || !m->SkinnedPopups() || !HasVisibleMenuItems()) return;
  const int32_t mh = MenuHeight();
  if (mh <= 0) return;
  const int32_t rows = std::max(1, MenuRowCount());
  const TacSkinTables& t = m->Tables();
  const TacRect s = L.ShadowMargins();
  const int32_t titleBottom = L.InnerFrame + L.CaptionHeight(true) + s.Top;
  const PixelView view = PixelViewOf(cache);

  // 1. The line's section over the whole band.
  std::string section = menuLineSkin_;
  int32_t index = section.empty() ? -1 : m->GetSkinIndex(section);
  if (!t.IsValidSkinIndex(index)) {
    section = kMenuLineSection;
    index = m->GetSkinIndex(section);
  }
  if (t.IsValidSkinIndex(index)) {
    const int32_t states = t.Sections()[static_cast<size_t>(index)].States;
    const int32_t state = std::max(0, std::min<int32_t>(FormActive ? 1 : 0, states - 1));
    PaintSectionItem(t, index, section, BgSourceOf(cache, 0, 0, true, kHoleColor), state,
                     PixRect{s.Left, titleBottom, cache->Width() - s.Right, titleBottom + rows * mh + 1},
                     PixPoint{s.Left, titleBottom}, view);
  }

  // 2. The band behind the items, kept for the engine (and for items drawn later alone).
  const int32_t bw = L.TitleWidth() - s.Left - s.Right, bh = rows * mh + 1;
  if (bw > 0) {
    if (!MenuLineBitmap || MenuLineBitmap->Width() != bw || MenuLineBitmap->Height() != bh)
      MenuLineBitmap = NewBitmap32(bw, bh);
    if (MenuLineBitmap && !MenuLineBitmap->Empty()) {
      GdiFlush();
      CopyPixels(PixelViewOf(MenuLineBitmap.get()), 0, 0, view, L.ClientOffsetX() - L.BorderWidth,
                 L.ClientOffsetY() - rows * mh - L.BorderWidth - 1, bw, bh);
    }
  }

  // 3. The items, where the system placed them (positions count visible items only). The
  // system puts a maximised MDI child's window-menu item in front of them; its icon is drawn.
  HMENU bar = GetMenu(wnd);
  if (!bar) return;
  // The system's item sits there for any maximised child, skinned or not: it is told by
  // the bar itself (a popup that is not the line's first item).
  const bool childItem = MDIChildItemInBar(bar);
  // The icon of the active child (else the program's, else the system's), opaque where it
  // paints.
  if (childItem && IsMaxMdiChildWithIcon())
    DrawIconOpaque(cache, MDIChildIcon(MaximizedMDIChild(ownerForm_)->Handle()), L.FrameWidth + 1 + s.Left,
                   titleBottom + 1, mh - 2, mh - 2);
  TMainMenu* menu = ownerForm_->Menu();
  // The line as the bar shows it: an active MDI child's items take the place of the
  // parent's items of their group.
  const std::vector<TMenuItem*> items = menu->LineItems();
  // Items without the engine's handlers (and, under composition, a bar the engine does not
  // own) are handed to it from the message loop: switching the bar to owner drawing here
  // would make the system measure and paint the frame again from inside this render.
  if (!menuLineSwitching_ && MenuLineNeedsEngine()) RequestMenuLineSwitch();
  menuLineRendering_ = true;
  struct RenderEnd {
    bool& Flag;
    ~RenderEnd() { Flag = false; }
  } renderEnd{menuLineRendering_};
  RECT w{};
  GetWindowRect(wnd, &w);
  const int32_t dx = L.FrameExtra + s.Left - w.left;
  const int32_t dy = TitleHeightExtra(borderForm_.get()) + s.Top - w.top + L.ZoomedCaptionOverlap();
  int position = childItem ? 1 : 0;
  for (TMenuItem* item : items) {
    if (!item->Visible()) continue;
    const int pos = position++;
    // Not the engine's yet: drawn once the switch asked for above has run.
    if (!item->OnAdvancedDrawItem || !item->OnMeasureItem) continue;
    RECT r{};
    if (!GetMenuItemRect(wnd, bar, static_cast<UINT>(pos), &r) || r.right <= r.left || r.bottom <= r.top) continue;
    OffsetRect(&r, dx, dy);
    item->AdvancedDrawItem(cache->Canvas(), r, kRenderItemState);
  }
  GdiFlush();
}

bool TsSkinProvider::MDIChildItemInBar(HMENU Bar) const {
  if (!Bar || !MaximizedMDIChild(ownerForm_) || !ownerForm_->Menu()) return false;
  HMENU first = GetSubMenu(Bar, 0);
  if (!first) return false;
  for (TMenuItem* item : ownerForm_->Menu()->LineItems())
    if (item->Visible()) return item->Count() == 0 || item->Handle() != first;
  return true;
}

bool TsSkinProvider::MenuLineSource(HDC DC, const RECT& Rect, TBitmap*& Bitmap, POINT& Origin) {
  Bitmap = nullptr;
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd || !MenuLineBitmap || MenuLineBitmap->Empty() || !HasVisibleMenuItems()) return false;
  const TacFrameLayout l = FrameLayout();
  const TacRect s = l.ShadowMargins();
  const bool onCache = skinData_->CacheBmp && DC == skinData_->CacheBmp->Canvas()->Handle();
  if (onCache) {
    Origin.x = Rect.left - s.Left - l.FrameWidthExt;
    Origin.y = l.HasBorderWindow ? Rect.top - l.CaptionHeight(true) - s.Top
                                 : Rect.top - l.FrameWidth - l.CaptionHeight(false);
  } else {
    // The system draws into the window DC during its menu loop. A maximised form whose
    // skin title is low keeps the zoomed caption's overlap more of its caption in the window
    // than in the cache.
    const int32_t titleExtra = TitleHeightExtra(borderForm_.get());
    Origin.x = Rect.left + l.FrameExtra - l.FrameWidthExt;
    Origin.y = l.HasBorderWindow ? Rect.top + titleExtra + l.ZoomedCaptionOverlap() - l.CaptionHeight(true)
                                 : Rect.top + titleExtra - l.CaptionHeight(false) - l.FrameWidth;
  }
  Bitmap = MenuLineBitmap.get();
  return true;
}

void TsSkinProvider::DrawMenuLineItem(TMenuItem* Item, RECT Rect, UINT State) {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!wnd || !Item || !cache || !HasVisibleMenuItems()) return;
  // Only an item of this form's main menu (by its handle).
  TMainMenu* menu = ownerForm_->Menu();
  if (!IsLiveMenuItem(Item) || GetMenu(wnd) != menu->Handle()) return;
  // Items of a merged menu (an active MDI child's) are drawn in this line too.
  if (Item->GetParentMenu() != menu && (!menu->MergedMenu() || Item->GetParentMenu() != menu->MergedMenu())) return;
  // Rect is where the window shows the item; with a border window the cache holds the
  // window's picture moved by the wider frame, the taller title and the shadow.
  const TacFrameLayout l = FrameLayout();
  const TacRect s = l.ShadowMargins();
  const int32_t dx = l.FrameExtra + s.Left;
  const int32_t dy = TitleHeightExtra(borderForm_.get()) + s.Top + l.ZoomedCaptionOverlap();
  RECT inCache = Rect;
  OffsetRect(&inCache, dx, dy);
  Item->AdvancedDrawItem(cache->Canvas(), inCache, State);
  GdiFlush();
  if (HDC dc = GetWindowDC(wnd)) {
    BitBlt(dc, Rect.left, Rect.top, RectWidth(Rect), RectHeight(Rect), cache->Canvas()->Handle(),
           inCache.left, inCache.top, SRCCOPY);
    ReleaseDC(wnd, dc);
  }
}

void TsSkinProvider::ResetHotMenuLineItem() {
  TsSkinableMenus* engine = EngineOf(SkinManager());
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!engine || !wnd || !engine->HotLineItem()) return;
  TMenuItem* item = engine->HotLineItem();
  if (!IsLiveMenuItem(item)) {
    engine->ForgetHotLineItem();
    return;
  }
  // Only an item of this form's line (its own menu or the one merged into it).
  TMainMenu* menu = ownerForm_->Menu();
  TMenu* parent = item->GetParentMenu();
  if (!menu || !parent || (parent != menu && parent != menu->MergedMenu())) return;
  const RECT r = engine->HotLineRect();
  RECT onScreen{};
  GetWindowRect(wnd, &onScreen);
  RECT itemOnScreen = r;
  OffsetRect(&itemOnScreen, onScreen.left, onScreen.top);
  POINT cursor{};
  // The item under the mouse is hot by right (every move over the menu line clears the
  // caption buttons).
  if (GetCursorPos(&cursor) && PtInRect(&itemOnScreen, cursor)) return;
  engine->ForgetHotLineItem();
  DrawMenuLineItem(item, r, 0);
}

void TsSkinProvider::MenuBandChanged(bool WithFrame) {
  skinData_->BgDirty = true;
  if (WithFrame) FrameDirty = true;
  MenuRows = -1;
}

void TsSkinProvider::RefreshMenuLine() {
  MenuBandChanged(true);
  if (HWND wnd = TWinControl::HandleIfAllocated(ownerForm_)) SendMessageW(wnd, WM_NCPAINT, 1, 0);
}

bool TsSkinProvider::RemeasureMenuLine() {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (PressedLookForced || !wnd || !ownerForm_->Menu() || ownerForm_->Menu()->Items()->Count() == 0) return false;
  // An MDI child's menu is shown in its parent's line (merged there): the parent measures it.
  if (ownerForm_->FormStyle() == fsMDIChild) return false;
  PressedLookForced = true;
  struct Reset {
    ~Reset() { PressedLookForced = false; }
  } reset;
  // The bar's items are made again: the system measures owner-drawn items anew (it keeps
  // the sizes it measured once, under an old skin's font), and the form hears of it. The
  // system's items of a maximised MDI child stay in the bar.
  ownerForm_->Menu()->Items()->Items(0)->MenuChanged(true);
  MenuRows = -1;
  return true;
}

void TsSkinProvider::EnsureMenuLineMeasured() {
  // A menu that had no item when the skin was set up is measured at the first paint or
  // activation that finds one; MDI activation asks for it again.
  if (!MenuHooked && RemeasureMenuLine()) MenuHooked = true;
}

// ---------------------------------------------------------------- the hand-over to the engine

UINT MenuLineSwitchMessage() {
  static const UINT id = RegisterWindowMessageA("QuorvelMenuLineSwitch");
  return id;
}

bool TsSkinProvider::MenuLineNeedsEngine() const {
  TsSkinManager* m = SkinManager();
  TsSkinableMenus* engine = EngineOf(m);
  if (!engine || !m->SkinnedPopups() || !m->SkinReady() || !drawNonClientArea_ || !HasMainMenuLine()) return false;
  TMainMenu* menu = ownerForm_->Menu();
  // Under composition the engine owns the whole bar: owner drawing on, its handlers on every
  // top-level item.
  if (DwmEnabled && !engine->MainMenuSkinned(menu)) return true;
  for (TMenuItem* item : menu->LineItems())
    if (item->Visible() && (!item->OnAdvancedDrawItem || !item->OnMeasureItem)) return true;
  return false;
}

void TsSkinProvider::RequestMenuLineSwitch() {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd || menuLineSwitchPending_ || menuLineSwitching_ || menuLineSwitchGaveUp_) return;
  if (PostMessageW(wnd, MenuLineSwitchMessage(), 0, 0)) menuLineSwitchPending_ = true;
}

void TsSkinProvider::MenuLineMenuChanged() {
  if (!menuLineSwitching_) menuLineSwitchGaveUp_ = false;
}

void TsSkinProvider::SwitchMenuLine() {
  if (menuLineSwitching_) return;  // a switch runs already (it repaints when done)
  menuLineSwitchPending_ = false;
  if (menuLineRendering_) {
    // Never inside the render: once more from the queue.
    RequestMenuLineSwitch();
    return;
  }
  if (FormDestroying() || !Skinned() || !MenuLineNeedsEngine()) return;
  TsSkinableMenus* engine = EngineOf(SkinManager());
  TMainMenu* menu = ownerForm_->Menu();
  const bool wasOwnerDrawn = menu->OwnerDraw();
  const TacCallOutWatch still(*this);
  menuLineSwitching_ = true;
  if (DwmEnabled) engine->SetMainMenuSkinned(menu, drawNonClientArea_);
  if (still.Provider() && ownerForm_->Menu() == menu)
    for (TMenuItem* item : menu->LineItems())
      if (item->Visible() && (!item->OnAdvancedDrawItem || !item->OnMeasureItem)) engine->SetItemSkinned(item, true);
  if (!still.Provider()) return;
  if (!wasOwnerDrawn) RemeasureMenuLine();
  menuLineSwitching_ = false;
  // What the engine could not take stays as it is until the menu changes again.
  menuLineSwitchGaveUp_ = MenuLineNeedsEngine();
  RefreshMenuLine();
}

// ---------------------------------------------------------------- messages

// One handler per message (provider_router.cpp routes them); true when the message is answered.

bool TsSkinProvider::WmMeasureItem(TMessage& Message) {
  // An item of the main menu measured without the engine's handlers gets them first.
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  TsSkinableMenus* engine = EngineOf(SkinManager());
  if (!mis || mis->CtlType != ODT_MENU || !engine || !HasMainMenuLine()) return false;
  TMenuItem* root = ownerForm_->Menu()->Items();
  TMenuItem* item = root->Find(mis->itemID);
  if (!item && ownerForm_->Menu()->MergedMenu()) item = ownerForm_->Menu()->MergedMenu()->Items()->Find(mis->itemID);
  if (item && item != root && (!item->OnMeasureItem || !item->OnAdvancedDrawItem)) engine->SetItemSkinned(item, true);
  return false;
}

bool TsSkinProvider::WmInitMenuPopup(TMessage& Message) {
  // A popup other than the system menu (the window menu too) ends the mark of a skinned
  // popup shown before; its own skinned items set it again when they are measured.
  if (!HIWORD(Message.LParam)) PopupInProgress = false;
  if (MDIWindowMenu(Message)) return true;
  if (HIWORD(Message.LParam)) {
    // The skinned frame does the sizing; the system's keyboard sizing stays off.
    EnableMenuItem(reinterpret_cast<HMENU>(Message.WParam), SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
  }
  return false;
}

// ---------------------------------------------------------------- an MDI parent

bool TsSkinProvider::MDIWindowMenu(TMessage& Message) {
  if (HIWORD(Message.LParam) || !ownerForm_ || ownerForm_->FormStyle() != fsMDIForm) return false;
  TMenuItem* windowMenu = ownerForm_->WindowMenu();
  const int children = ownerForm_->MDIChildCount();
  if (!windowMenu || children == 0 || windowMenu->Count() == 0 ||
      reinterpret_cast<HMENU>(Message.WParam) != windowMenu->Handle())
    return false;
  DropWindowMenuEntries();
  // So does the system's own list of children: every entry it put there with a text, and its
  // separators without item data. The menu's own entries stay.
  HMENU handle = windowMenu->Handle();
  for (int i = GetMenuItemCount(handle) - 1; i >= 0; --i) {
    if (MenuEntryItem(handle, i)) continue;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoA(handle, static_cast<UINT>(i), TRUE, &info)) continue;
    char text[2]{};
    const bool hasText = GetMenuStringA(handle, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) > 0;
    if (hasText || ((info.fType & MFT_SEPARATOR) && !info.dwItemData))
      RemoveMenu(handle, static_cast<UINT>(i), MF_BYPOSITION);
  }
  TsSkinManager* m = SkinManager();
  TsSkinableMenus* engine = m && m->SkinnedPopups() ? EngineOf(m) : nullptr;
  auto add = [&](const std::string& Caption, intptr_t Tag) {
    auto* item = Create<TMenuItem>(nullptr);
    item->SetCaption(Caption);
    item->SetTag(Tag);
    windowMenu->Add(item);
    if (engine) engine->SetItemSkinned(item, true);
    return item;
  };
  if (windowMenu->Count() == 0 || windowMenu->Items(windowMenu->Count() - 1)->Caption() != "-") add("-", kWindowMenuTag);
  TCustomForm* active = ownerForm_->ActiveMDIChild();
  for (int i = 0; i < children; ++i) {
    TCustomForm* child = ownerForm_->MDIChildren(i);
    TMenuItem* item = add(child->Caption(), kWindowMenuTag | i);
    item->SetChecked(child == active);
    item->OnClick = {this, &TsSkinProvider::ActivateMDIChild};
  }
  Message.Result = 0;
  return true;
}

void TsSkinProvider::DropWindowMenuEntries() {
  TMenuItem* windowMenu = ownerForm_ ? ownerForm_->WindowMenu() : nullptr;
  if (!windowMenu) return;
  for (int i = windowMenu->Count() - 1; i >= 0; --i)
    if (windowMenu->Items(i)->Tag() & kWindowMenuTag) Free(windowMenu->Items(i));
}

void TsSkinProvider::ActivateMDIChild(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !ownerForm_) return;
  const int index = static_cast<int>(item->Tag() & ~kWindowMenuTag);
  if (index >= 0 && index < ownerForm_->MDIChildCount()) ownerForm_->MDIChildren(index)->BringToFront();
}

// ---------------------------------------------------------------- the form's menus changed or shown

bool TsSkinProvider::CmMenuChanged(TMessage&) {
  // The form's Visible, not the window style: the redraw lock of an update takes the
  // style off, and a change inside the lock is the one to replay when it ends.
  if ((ownerForm_->FormState() & fsCreating) || !ownerForm_->Visible() || ShowPending) return false;
  if (skinData_->InUpdate()) {
    // Replayed when the update ends.
    skinData_->SkinState |= kStateMenuPending;
    return true;
  }
  MenuRows = -1;
  FrameDirty = true;
  skinData_->BgDirty = true;
  MenuLineMenuChanged();
  return false;
}

}  // namespace qv::skin
