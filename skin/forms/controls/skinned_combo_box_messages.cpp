// The skinned combo box's messages: the window procedure as a table (the read-only box's
// refusals, the skin's commands, owner drawing, focus, hover, the list dropped and adopted),
// and the procedure put in front of the edit and list children that hides them while the
// skin draws the box.
#include "forms/controls/skinned_combo_box.h"

// after windows.h
#include <commctrl.h>

#include "core/skin_section_names.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/control_tree.h"

namespace qv::skin {

namespace {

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

// The keys a read-only box does not take: space, the navigation keys, 57 and the letters.
bool ReadOnlyKey(WPARAM key) { return (key >= 32 && key <= 40) || key == 57 || (key >= 65 && key <= 90); }
// In the edit child: with Alt the arrows would drop the list down, where a click chooses.
bool ReadOnlySysKey(WPARAM key) { return key >= 32 && key <= 40; }

}  // namespace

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
    if (TsSkinManager* mgr = d->GetSkinManager()) mgr->SetHotWindow(Handle());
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
