#include "forms/controls/skinned_combo_box.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>

#include "core/skin_type_names.h"
#include "classes/publish.h"
#include "forms/controls/bound_label.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "core/skin_utils.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/control_paint/combo_button.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

constexpr UINT kOdSelected = ODS_SELECTED;
constexpr UINT kOdFocused = ODS_FOCUS;
constexpr UINT kOdComboBoxEdit = ODS_COMBOBOXEDIT;
constexpr UINT kItemTextFlags = DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;

// The box's subclass of its edit and list children, in the system's chain of subclass
// procedures (as the class library's combo box subclasses its edit part): any order of
// subclassing and giving back by other parties keeps the chain whole.
constexpr UINT_PTR kChildSubclassId = 0x5143;  // 'QC'

LRESULT CALLBACK ComboChildProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR Id, DWORD_PTR Data) {
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(wnd, &ComboChildProc, Id);
    return DefSubclassProc(wnd, msg, wp, lp);
  }
  TMessage m{msg, wp, lp, 0};
  if (reinterpret_cast<TsCustomComboBox*>(Data)->ComboWndProc(wnd, m)) return m.Result;
  return DefSubclassProc(wnd, msg, wp, lp);
}

void HookChild(HWND wnd, TsCustomComboBox* box) {
  if (wnd) SetWindowSubclass(wnd, &ComboChildProc, kChildSubclassId, reinterpret_cast<DWORD_PTR>(box));
}

void UnhookChild(HWND wnd) {
  if (wnd && IsWindow(wnd)) RemoveWindowSubclass(wnd, &ComboChildProc, kChildSubclassId);
}

// Plain text in the canvas's font, transparent, in Color.
void PutItemText(TCanvas* c, const std::string& text, const RECT& r, TColor color) {
  HDC dc = c->Handle();
  HGDIOBJ oldFont = SelectObject(dc, c->Font()->Handle());
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextStr(dc, text, r, kItemTextFlags);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// The keys a read-only box does not take: space, the navigation keys, 57 and the letters.
bool ReadOnlyKey(WPARAM key) { return (key >= 32 && key <= 40) || key == 57 || (key >= 65 && key <= 90); }
// In the edit child: with Alt the arrows would drop the list down, where a click chooses.
bool ReadOnlySysKey(WPARAM key) { return key >= 32 && key <= 40; }

TsSkinManager* ManagerOf(TsCommonData* d) { return d ? d->GetSkinManager() : nullptr; }
}  // namespace


QV_BEGIN_CLASS(TsCustomComboBox, TComboBox)
  p.Obj("BoundLabel", &TsCustomComboBox::BoundLabel);
  p.Enum("Alignment", AlignmentNames(), &TsCustomComboBox::Alignment, &TsCustomComboBox::SetAlignment);
  p.Set("DisabledKind", DisabledKindNames(), &TsCustomComboBox::DisabledKind, &TsCustomComboBox::SetDisabledKind,
        SetOf(dkBlended));
  p.Int("DropDownCount", &TsCustomComboBox::DropDownCount, &TsCustomComboBox::SetDropDownCount, 16);
  p.Bool("ReadOnly", &TsCustomComboBox::ReadOnly, &TsCustomComboBox::SetReadOnly, false);
  p.Obj("SkinData", &TsCustomComboBox::SkinDataObject);
  p.Event("OnDrawItem", &TsCustomComboBox::OnDrawItem);
QV_END_CLASS

QV_SIMPLE_CLASS(TsComboBox, TsCustomComboBox)

void RegisterSkinnedComboBox() { RegisterComponentClass(TsComboBox::StaticClass()); }

TsCustomComboBox::TsCustomComboBox(TComponent* AOwner)
    : TComboBox(AOwner), skinData_(std::make_unique<TsCtrlSkinData>(this, true)), canvas_(new TCanvas) {
  SetDropDownCount(16);
  skinData_->KindCode = kKindEdit;
  if (skinData_->SkinSection().empty()) skinData_->SetSkinSection(kComboBoxSection);
  boundLabel_ = std::make_unique<TsBoundLabel>(skinData_.get());
}

TsCustomComboBox::~TsCustomComboBox() {
  ReleaseList();
  UnhookChildren();
  boundLabel_.reset();
  skinData_.reset();
}

void TsCustomComboBox::AfterConstruction() {
  TComboBox::AfterConstruction();
  skinData_->Loaded();
}

void TsCustomComboBox::Loaded() {
  TComboBox::Loaded();
  skinData_->Loaded();
}

void TsCustomComboBox::SetDisabledKind(TsDisabledKind Value) {
  if (Value == disabledKind_) return;
  disabledKind_ = Value;
  skinData_->Invalidate();
}

void TsCustomComboBox::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

void TsCustomComboBox::CreateParams(TCreateParams& Params) {
  TComboBox::CreateParams(Params);
  if (Style() == csDropDown || Style() == csDropDownList) Params.Style |= CBS_OWNERDRAWVARIABLE;
}

void TsCustomComboBox::CreateWnd() {
  TComboBox::CreateWnd();
  HookChildren();
  skinData_->Loaded();
}

HWND TsCustomComboBox::EditWnd() const { return handle_ ? ComboEditPart(handle_) : nullptr; }

HWND TsCustomComboBox::ListBoxWnd() const { return handle_ ? ComboListPart(handle_) : nullptr; }

void TsCustomComboBox::HookChildren() {
  UnhookChildren();
  hookedEdit_ = EditWnd();
  hookedList_ = ListBoxWnd();
  HookChild(hookedEdit_, this);
  HookChild(hookedList_, this);
}

void TsCustomComboBox::UnhookChildren() {
  UnhookChild(hookedEdit_);
  UnhookChild(hookedList_);
  hookedEdit_ = hookedList_ = nullptr;
}

void TsCustomComboBox::ReleaseList() {
  if (ListWnd && IsWindow(ListWnd)) {
    LONG style = GetWindowLongA(ListWnd, GWL_STYLE);
    style = (style & ~WS_THICKFRAME) | WS_BORDER;
    SetWindowLongA(ListWnd, GWL_STYLE, style);
  }
  listAdapter_.reset();
  ListWnd = nullptr;
}

bool TsCustomComboBox::Focused() {
  if (HandleAllocated()) {
    HWND f = GetFocus();
    if (f && (f == handle_ || f == EditWnd() || f == ListBoxWnd())) return true;
  }
  return skinData_->Focused;
}

bool TsCustomComboBox::OwnerDrawn() const {
  return (Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable) && OnDrawItem.Assigned();
}

void TsCustomComboBox::Invalidate() {
  if (Focused()) skinData_->Focused = true;
  TComboBox::Invalidate();
}

RECT TsCustomComboBox::ButtonRect() const {
  const int w = (Style() != csSimple && ShowButton) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int left = UseRightToLeftAlignment() ? 2 : Width() - w - 2;
  return RECT{left, 2, left + w, Height() - 2};
}

// ---------------------------------------------------------------- cache

void TsCustomComboBox::RebuildCache() {
  TsCommonData* d = skinData_.get();
  d->InitCacheBmp();
  TBitmap* cache = d->CacheBmp.get();
  int paintHeight = Height();
  if (Style() == csSimple) {
    paintHeight = ItemHeight() + 8;
    cache->SetSize(Width(), paintHeight);
  }
  if (cache->Empty()) return;
  const int state = d->ControlIsActive() ? 1 : 0;
  if (d->Skinned()) {
    TacBgSource bg;
    d->GetParentBgSource(bg);
    PaintSkinDataItem(cache, d, bg, state, RECT{0, 0, Width(), paintHeight}, POINT{Left(), Top()}, true);
  }
  if (Style() != csSimple) {
    UINT itemState = kOdComboBoxEdit;
    if ((Focused() || d->Focused) && (Style() == csDropDownList || Style() == csOwnerDrawFixed ||
                                      Style() == csOwnerDrawVariable))
      itemState |= kOdFocused | kOdSelected;
    const RECT btn = ButtonRect();
    // The edit part beside the button: right of it when the button is at the left.
    const RECT text = UseRightToLeftAlignment() ? RECT{btn.right + 1, 3, Width() - 3, cache->Height() - 3}
                                                              : RECT{3, 3, btn.left - 1, cache->Height() - 3};
    canvas_->Lock();
    DrawItemInto(cache->Canvas()->Handle(), ItemIndex(), text, itemState);
    canvas_->Unlock();
    if (ShowButton) PaintButton();
  }
  if (!Enabled() && !OwnerDrawn()) {
    TacBgSource bg;
    d->GetParentBgSource(bg);
    PaintDisabledLook(cache, disabledKind_, this, bg, POINT{Left(), Top()});
  }
  d->BgDirty = false;
}

void TsCustomComboBox::PaintButton() {
  TsCommonData* d = skinData_.get();
  TsSkinManager* m = ManagerOf(d);
  if (!m || !d->Skinned()) return;
  const int state = ListDropped ? 2 : d->ControlIsActive() ? 1 : 0;
  const RECT b = ButtonRect();
  const PixelView cache = PixelViewOf(d->CacheBmp.get());
  if (!cache.Valid() || b.right <= b.left) return;
  // The button lies over the box: the cache itself is its background.
  PaintComboButton(m->Tables(), cache, MakeBgSource(cache, 0, 0), b, Height(), state);
}

// ---------------------------------------------------------------- painting

void TsCustomComboBox::PaintTo(HDC DC) {
  if (!Showing() || !HandleAllocated() || !DC) return;
  TsCommonData* d = skinData_.get();
  d->HoldWhilePreparing();
  if ((AnimationInProgress && DC != d->PrintingDC) || d->HeldBack()) return;
  d->RefreshCovered(this, true);
  // An owner-drawn box paints its items anew on every paint.
  if (OwnerDrawn()) d->BgDirty = true;
  if (d->BgDirty) RebuildCache();
  TBitmap* cache = d->CacheBmp.get();
  if (!cache || cache->Empty()) return;
  CopyParentIntoCacheCorners(d);
  HDC src = cache->Canvas()->Handle();
  const bool focused = Focused();
  switch (Style()) {
    case csDropDown:
      if (focused) {
        CopyBorderStrips(DC, 0, 0, Width(), cache->Height(), src, 0, 0, 3);
        const RECT b = ButtonRect();
        BitBlt(DC, b.left, b.top, RectWidth(b), RectHeight(b), src, b.left, b.top, SRCCOPY);
      } else {
        BitBlt(DC, 0, 0, Width(), cache->Height(), src, 0, 0, SRCCOPY);
      }
      break;
    case csSimple:
      CopyBorderStrips(DC, 0, 0, Width(), cache->Height(), src, 0, 0, 3);
      break;
    default:
      BitBlt(DC, 0, 0, Width(), cache->Height(), src, 0, 0, SRCCOPY);
      break;
  }
}

void TsCustomComboBox::DrawItem(int Index, const RECT& Rect, UINT State) {
  // Reached from the platform's owner-draw notification without a DC: the control's own.
  HDC dc = GetDC(Handle());
  DrawItemInto(dc, Index, Rect, State);
  ReleaseDC(Handle(), dc);
}

void TsCustomComboBox::DrawItemInto(HDC DC, int Index, const RECT& Rect, UINT State) {
  const int w = RectWidth(Rect), h = RectHeight(Rect);
  if (!DC || w <= 0 || h <= 0) return;
  TsCommonData* d = skinData_.get();
  TsSkinManager* m = ManagerOf(d);
  const bool selected = (State & kOdSelected) != 0, focused = (State & kOdFocused) != 0;
  const bool editPart = (State & kOdComboBoxEdit) != 0;
  const bool validIndex = Index >= 0 && Index < Items()->Count();
  // The edit part of an editable box shows its text also when no item is selected.
  const bool editText = editPart && Style() == csDropDown;
  if (d->Skinned() && m) {
    std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
    TCanvas* c = bmp->Canvas();
    c->Font()->Assign(Font());
    const int selIndex = m->GetSkinIndex(kSelectionSection);
    const bool hasSelection = m->Tables().IsValidSkinIndex(selIndex);
    TBitmap* cache = d->CacheBmp.get();
    if (selected) {
      if (hasSelection) {
        TacBgSource bg = editPart && cache ? MakeBgSource(cache, 0, 0) : TacBgSource{};
        if (!editPart) bg.FillColor = ColorToRGB(Color());
        PaintSectionItem(m->Tables(), selIndex, kSelectionSection, bg, focused ? 1 : 0, PixRect{0, 0, w, h},
                         PixPoint{Rect.left, Rect.top}, PixelViewOf(bmp.get()));
      } else {
        PaintSolidRect(c->Handle(), RECT{0, 0, w, h}, static_cast<uint32_t>(m->GetHighLightColor(focused)));
      }
    } else if (editPart && cache && !cache->Empty()) {
      BitBlt(c->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), Rect.left, Rect.top, SRCCOPY);
    } else {
      PaintSolidRect(c->Handle(), RECT{0, 0, w, h}, static_cast<uint32_t>(Color()));
    }
    const RECT local{0, 0, w, h};
    if (validIndex && OwnerDrawn()) {
      TCanvasDCLease lease(canvas_.get(), c->Handle());
      canvas_->Font()->Assign(Font());
      POINT old{};
      SetWindowOrgEx(c->Handle(), Rect.left, Rect.top, &old);
      OnDrawItem(this, Index, Rect, State);
      SetWindowOrgEx(c->Handle(), old.x, old.y, nullptr);
    } else if (editText) {
      PutItemText(c, Text(), local, Font()->Color());
    } else if (validIndex) {
      RECT tr{2, 0, w - 2, h};
      const std::string text = Items()->Get(Index);
      if (selected && hasSelection) {
        WriteSectionText(c, text.c_str(), true, tr, kItemTextFlags, selIndex, focused ? 1 : 0, m);
      } else {
        PutItemText(c, text, tr, selected ? m->GetHighLightFontColor(focused) : Font()->Color());
      }
      if (focused && !hasSelection) c->DrawFocusRect(local);
    }
    BitBlt(DC, Rect.left, Rect.top, w, h, c->Handle(), 0, 0, SRCCOPY);
    return;
  }
  // Without a skin: system colours.
  TCanvasDCLease lease(canvas_.get(), DC);
  canvas_->Font()->Assign(Font());
  if (selected) {
    canvas_->Brush()->SetColor(clHighlight);
    canvas_->Font()->SetColor(clHighlightText);
  } else {
    canvas_->Brush()->SetColor(Color());
  }
  canvas_->FillRect(Rect);
  if (validIndex && OwnerDrawn()) {
    OnDrawItem(this, Index, Rect, State);
  } else if (validIndex || editText) {
    const RECT tr{Rect.left + 2, Rect.top, Rect.right - 2, Rect.bottom};
    PutItemText(canvas_.get(), editText ? Text() : Items()->Get(Index), tr, canvas_->Font()->Color());
  }
  if (focused) DrawFocusRect(DC, &Rect);
}

// ---------------------------------------------------------------- messages

bool TsCustomComboBox::ReadOnlySwallows(TMessage& m) {
  if (!readOnly_) return false;
  switch (m.Msg) {
    case WM_KEYDOWN:
    case CN_KEYDOWN:
    case WM_SYSKEYDOWN:
    case CN_SYSKEYDOWN:
    case WM_SYSCHAR:
    case CN_SYSCHAR:
      return ReadOnlyKey(m.WParam);
    case WM_CHAR:
      return true;
    case WM_COMMAND:
      // Whatever the edit child reports changes nothing while the skin draws the box.
      return m.WParam == CBN_DROPDOWN || (!Destroying() && skinData_->Skinned());
    case CN_COMMAND:
      return m.WParam == CBN_DROPDOWN;
    default:
      return false;
  }
}

bool TsCustomComboBox::ComboWndProc(HWND Child, TMessage& m) {
  if (readOnly_) {
    switch (m.Msg) {
      case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYUP:
      case WM_CUT: case WM_PASTE: case WM_CLEAR: case WM_UNDO:
      case CN_KEYDOWN: case CN_CHAR: case CN_SYSKEYDOWN: case CN_SYSCHAR:
        m.Result = 0;
        return true;
      case WM_SYSKEYDOWN:
        if (ReadOnlySysKey(m.WParam)) {
          m.Result = 0;
          return true;
        }
        break;
      default:
        break;
    }
  }
  TsCommonData* d = skinData_.get();
  if (Destroying() || !d->Skinned()) return false;
  const bool hidden = Style() != csSimple && (!Focused() || !Enabled() || readOnly_);
  switch (m.Msg) {
    case WM_PAINT:
      if (hidden) {
        PAINTSTRUCT ps{};
        BeginPaint(Child, &ps);
        EndPaint(Child, &ps);
        m.Result = 0;
        return true;
      }
      return false;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      if (hidden) {
        m.Result = 1;
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TsCustomComboBox::EnterOrExit(bool Enter) {
  TsCommonData* d = skinData_.get();
  if (!Enter) SetDroppedDown(false);
  d->Focused = Enter;
  d->MouseAbove = false;
  d->BgDirty = true;
}

void TsCustomComboBox::MouseEnterLeave(TMessage& m) {
  TsCommonData* d = skinData_.get();
  const bool enter = m.Msg == CM_MOUSEENTER;
  if (DroppedDown()) {
    TComboBox::WndProc(m);
    return;
  }
  if (!enter) {
    POINT p{};
    GetCursorPos(&p);
    RECT wr{};
    GetWindowRect(Handle(), &wr);
    if (PtInRect(&wr, p)) return;  // onto the edit child: still over the box
  } else {
    if (d->MouseAbove) return;
    if (TsSkinManager* mgr = ManagerOf(d)) mgr->SetHotWindow(Handle());
  }
  d->MouseAbove = enter;
  d->BgDirty = true;
  Repaint();
  TComboBox::WndProc(m);
  if (enter) {
    HideGlowWindow(d->GlowIndex);
    d->UpdateGlow(false, nullptr);
  } else {
    HideAllGlowWindows();
    d->GlowIndex = -1;
  }
}

void TsCustomComboBox::WndProc(TMessage& m) {
  SkinnedWndProc(m);
  // The button changes sides with the reading order: the picture is built anew.
  if (m.Msg == CM_BIDIMODECHANGED && !Destroying()) {
    skinData_->BgDirty = true;
    if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
  }
  BoundLabelFollows(boundLabel_.get(), this, disabledKind_, m);
}

// The window procedure reads as a table: the read-only box's refusals, the skin's commands,
// the owner drawing and the read-only box's press in every state, then the skinned box's
// messages to their handlers; what none takes goes to the common handler and the platform.
void TsCustomComboBox::SkinnedWndProc(TMessage& m) {
  if (ReadOnlySwallows(m)) {
    m.Result = 0;
    return;
  }
  if (m.Msg == SM_ALPHACMD && SkinCommand(m)) return;
  if (m.Msg == CN_DRAWITEM || m.Msg == CN_MEASUREITEM) {
    OwnerDrawing(m);
    return;
  }
  if (readOnly_ && (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK)) {
    ReadOnlyPress(m);
    return;
  }
  if (!ControlIsReady(this) || !skinData_->Skinned()) {
    TComboBox::WndProc(m);
    return;
  }
  if (SkinnedMessage(m)) return;
  if (CommonWndProc(m, skinData_.get())) return;
  TComboBox::WndProc(m);
  AfterPlatform(m);
}

// The two tables answer whether they took the message (true: nothing else sees it).

bool TsCustomComboBox::SkinCommand(TMessage& m) {
  if (AnswerAdapterQuestion(m)) return true;
  TsCommonData* d = skinData_.get();
  const bool own = m.LParam == reinterpret_cast<LPARAM>(d->GetSkinManager());
  switch (AlphaSubCommand(m)) {
    case AC_NEWSKIN:
      if (!own) return false;
      CommonWndProc(m, d);
      if (listAdapter_) listAdapter_->WndProc(m);
      return true;
    case AC_SKINREMOVED:
      if (own) SkinRemoved(m);
      return own;
    case AC_REFRESH:
      if (!own) return false;
      CommonWndProc(m, d);
      Repaint();
      return true;
    case AC_PARENTPAINTED:
      if (d->TakeParentPainted(TacWaitTest::Preparing, false) != TacParentPainted::Ready) return false;
      Repaint();
      return true;
    case AC_MOUSELEAVE:
      if (HandleAllocated()) SendMessageA(Handle(), CM_MOUSELEAVE, 0, 0);
      return false;
    default:
      return false;
  }
}

bool TsCustomComboBox::SkinnedMessage(TMessage& m) {
  TsCommonData* d = skinData_.get();
  switch (m.Msg) {
    case WM_SETFOCUS:
      if (!CanFocus()) return false;
      FocusMoves(m, true);
      return true;
    case WM_KILLFOCUS:
      // Focus moving into the box's own edit child is no exit.
      if (m.WParam && IsChild(Handle(), reinterpret_cast<HWND>(m.WParam))) return false;
      FocusMoves(m, false);
      return true;
    case CM_ENTER:
    case CM_EXIT:
      // A box that cannot take the focus does not look focused.
      if (m.Msg == CM_ENTER && !CanFocus()) return false;
      FocusMoves(m, m.Msg == CM_ENTER);
      return true;
    case WM_PAINT:
      PaintMessage(m);
      return true;
    case WM_PRINT:
      d->ReleaseHold();
      PaintTo(reinterpret_cast<HDC>(m.WParam));
      return true;
    case WM_NCPAINT:
      m.Result = 0;
      return true;
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_MOUSEWHEEL:
      d->BgDirty = true;
      return false;
    case WM_COMMAND:
      // Only the drop-down notification is kept from a read-only box (above); the rest goes on.
      if (!readOnly_) ShowListDropped(false);
      return false;
    case WM_CTLCOLORLISTBOX:
      AdoptList(m);
      return false;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      if (Designing()) return false;
      MouseEnterLeave(m);
      return true;
    case CN_COMMAND:
      return BoxNotification(m);
    default:
      return false;
  }
}

// After the platform: the box shows its new font, state, selection or text.
void TsCustomComboBox::AfterPlatform(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFONT:
    case CM_ENABLEDCHANGED:
      Repaint();
      break;
    case CB_SETCURSEL:
    case CM_TEXTCHANGED:
    case CM_CHANGED:
      skinData_->BgDirty = true;
      Repaint();
      break;
    default:
      if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_DROPPEDDOWN) m.Result = DroppedDown() ? 1 : 0;
      break;
  }
}

// ---------------------------------------------------------------------------------------
// The handlers.

// Back to the system's look of the box and its children.
void TsCustomComboBox::SkinRemoved(TMessage& m) {
  TsCommonData* d = skinData_.get();
  CommonWndProc(m, d);
  if (!d->CustomColor()) SetColor(clWindow);
  if (!d->CustomFont()) Font()->SetColor(clWindowText);
  ReleaseList();
  if (HandleAllocated() && !Destroying())
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Owner drawing reaches DrawItem with the item's own DC. The platform hands the system's
// structure on by a direct call; its window procedure refuses the same message numbers sent
// or posted from outside (gui/messages/reflected_messages.h).
void TsCustomComboBox::OwnerDrawing(TMessage& m) {
  m.Result = 0;
  if (!m.LParam) return;
  if (m.Msg == CN_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
    DrawItemInto(dis->hDC, static_cast<int>(dis->itemID), dis->rcItem, dis->itemState);
  } else {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
    if (mis->itemID != static_cast<UINT>(-1)) mis->itemHeight = static_cast<UINT>(ItemHeight());
  }
  m.Result = 1;
}

// A press on a read-only box only focuses it (a double click is still reported).
void TsCustomComboBox::ReadOnlyPress(const TMessage& m) {
  if (CanFocus()) SetFocus();
  if (m.Msg == WM_LBUTTONDBLCLK) OnDblClick(this);
}

// The box takes or loses the focus: its look first, then the platform, then the paint.
void TsCustomComboBox::FocusMoves(TMessage& m, bool Enter) {
  EnterOrExit(Enter);
  TComboBox::WndProc(m);
  Repaint();
}

// The whole box painted through its own DC (or the one given), once no animation runs.
void TsCustomComboBox::PaintMessage(TMessage& m) {
  PAINTSTRUCT ps{};
  HWND wnd = Handle();
  BeginPaint(wnd, &ps);
  if (!AnimationInProgress) {
    HDC dc = m.WParam ? reinterpret_cast<HDC>(m.WParam) : GetDC(wnd);
    PaintTo(dc);
    if (!m.WParam) ReleaseDC(wnd, dc);
  }
  EndPaint(wnd, &ps);
  m.Result = 0;
}

// The list dropped or closed: the box's button shows it.
void TsCustomComboBox::ShowListDropped(bool Dropped) {
  ListDropped = Dropped;
  skinData_->BgDirty = true;
  Repaint();
}

// Only the box's own drop-down list is taken over: a handle from anywhere else would have the
// adapter restyle and subclass a window that is not ours.
void TsCustomComboBox::AdoptList(const TMessage& m) {
  if (LoadingOrReading() || ListWnd || Items()->Count() <= DropDownCount() || !ComboListAdapterFactory() ||
      !m.LParam || reinterpret_cast<HWND>(m.LParam) != ListBoxWnd())
    return;
  ListWnd = reinterpret_cast<HWND>(m.LParam);
  listAdapter_ = ComboListAdapterFactory()(ListWnd, nullptr, skinData_->GetSkinManager(), kEditSection, true,
                                           Style() == csSimple);
  if (!listAdapter_) ListWnd = nullptr;
}

// The box's notifications: the list dropped or closed, the edit child's focus.
bool TsCustomComboBox::BoxNotification(TMessage& m) {
  TsCommonData* d = skinData_.get();
  switch (HIWORD(m.WParam)) {
    case CBN_DROPDOWN:
    case CBN_CLOSEUP:
      ShowListDropped(HIWORD(m.WParam) == CBN_DROPDOWN);
      return false;
    case CBN_SETFOCUS:
    case CBN_KILLFOCUS:
      // The edit child took or lost the focus (the box itself saw no focus message).
      d->Focused = HIWORD(m.WParam) == CBN_SETFOCUS;
      if (!d->Focused) d->MouseAbove = false;
      d->BgDirty = true;
      CommonWndProc(m, d);
      TComboBox::WndProc(m);
      Repaint();
      return true;
    default:
      return false;
  }
}

}  // namespace qv::skin
