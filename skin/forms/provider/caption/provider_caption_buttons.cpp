// The skin provider's caption and title buttons under the mouse: the hovered button (with its
// hint), the pressed one, and the release that acts.
//
// A caption button acts only when the left button is pressed and released over the same
// button: the press captures the mouse, so the release arrives as WM_LBUTTONUP wherever it
// happens, and the button is then decided by the pressed button and the release point
// (never by that message's WParam, which holds the MK_* key flags).
#include "forms/provider/caption/button_hint.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "gui/input/mouse_tracking.h"

namespace qv::skin {

namespace {

constexpr WPARAM kScContextHelp = 0xF180;

}  // namespace

TsTitleButton* TsSkinProvider::TitleButtonByCode(int32_t Code) const {
  if (Code < kTitleButtonCodeBase || !titleButtons_ || Code - kTitleButtonCodeBase >= titleButtons_->Count())
    return nullptr;
  return titleButtons_->Items(Code - kTitleButtonCodeBase);
}

TacCaptionButtonState* TsSkinProvider::ButtonByCode(int32_t Code) {
  switch (Code) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    case HTMDICLOSE: return &ButtonMDIClose;
    case HTMDIRESTORE: return &ButtonMDIMax;
    case HTMDIMINIMIZE: return &ButtonMDIMin;
    default:
      break;
  }
  TsTitleButton* t = TitleButtonByCode(Code);
  return t ? &t->State : nullptr;
}

void TsSkinProvider::SetHotButton(int32_t Code, bool Repaint) {
  if (!drawNonClientArea_) return;
  ResetHotMenuLineItem();
  if (Code == HotButton || (HotButton == -1 && Code == 0)) return;
  const int32_t old = HotButton;
  if (old > 0)
    if (TacCaptionButtonState* b = ButtonByCode(old)) {
      b->State = 0;
      HideButtonHint(old);
      if (Repaint) RedrawCaptionButton(old);
    }
  HotButton = Code;
  CaptionButtonDown = false;
  if (TacCaptionButtonState* b = ButtonByCode(Code)) {
    b->State = 1;
    ShowButtonHint(Code);
    if (Repaint) RedrawCaptionButton(Code);
    // The button loses its hover when the mouse leaves the window from it.
    if (HWND wnd = TWinControl::HandleIfAllocated(ownerForm_)) RequestMouseLeave(wnd, true);
  }
}

void TsSkinProvider::ShowButtonHint(int32_t Code) {
  TsTitleButton* t = TitleButtonByCode(Code);
  if (!t || t->Hint().empty()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  t->HintWindow = std::make_unique<TacButtonHint>(t->Hint(), cursor);
}

void TsSkinProvider::HideButtonHint(int32_t Code) {
  if (TsTitleButton* t = TitleButtonByCode(Code)) t->HintWindow.reset();
}

void TsSkinProvider::SetPressedButton(int32_t Code) {
  if (HotButton != Code && HotButton > 0)
    if (TacCaptionButtonState* b = ButtonByCode(HotButton)) {
      b->State = 0;
      RedrawCaptionButton(HotButton);
    }
  HotButton = Code;
  const TacSysMenuRules rules = SysMenuRules();
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  const bool maximized = wnd && IsZoomed(wnd);
  // The MDI buttons are the active child's: its maximise counts, not the parent's (a
  // maximised parent cannot be maximised, yet its child's restore works).
  TacSysMenuRules mdiRules = rules;
  if (TsSkinProvider* child = ActiveChildProvider();
      Code == HTMDIRESTORE && child && child != this && child->OwnerForm() && child->OwnerForm()->HandleAllocated())
    mdiRules = child->SysMenuRules();
  if ((Code == HTMAXBUTTON && !(rules.EnabledMax || (maximized && rules.EnabledRestore))) ||
      (Code == HTMDIRESTORE && !mdiRules.EnabledMax)) {
    HotButton = 0;
    return;
  }
  TacCaptionButtonState* b = ButtonByCode(Code);
  if (!b) {
    HotButton = 0;
    return;
  }
  b->State = 2;
  CaptionButtonDown = true;
  RedrawCaptionButton(Code);
}

bool TsSkinProvider::PressCaptionButton(TMessage& Message, HWND Wnd, int32_t Code) {
  if (!MDIButtonAllowed(Code)) {
    Message.Result = 0;
    return true;
  }
  // The press follows the button where the frame as it is now has it.
  LayoutFrameButtons(FrameLayout());
  SetPressedButton(Code);
  if (CaptionButtonDown) {
    SetCapture(Wnd);
    // A title button hears of the press at the message's (screen) coordinates.
    const POINT pt = MessagePoint(Message);
    if (TsTitleButton* t = TitleButtonByCode(Code)) t->MouseDown(mbLeft, 0, pt.x, pt.y);
  }
  Message.Result = 0;
  return true;
}

void TsSkinProvider::PressedLookFollows(POINT Screen) {
  // While the button is held the pressed look follows the mouse on and off it.
  if (TacCaptionButtonState* b = ButtonByCode(HotButton)) {
    const int32_t state = RectHolds(b->Rect, ScreenToFrame(Screen.x, Screen.y)) ? 2 : 0;
    if (state != b->State) {
      b->State = state;
      RedrawCaptionButton(HotButton);
    }
  }
}

void TsSkinProvider::HoverLeaves(HWND Wnd) {
  if (CaptionButtonDown && GetCapture() == Wnd) return;
  // The client area's leave also comes when the mouse goes from the client onto a
  // caption button, after the move there made that button hot: the hover stays while the
  // cursor rests on it (the frame's own leave is asked for again).
  if (CursorOnHotButton(Wnd)) {
    RequestMouseLeave(Wnd, true);
    return;
  }
  SetHotButton(0, true);
}

bool TsSkinProvider::CursorOnHotButton(HWND Wnd) {
  if (HotButton <= 0) return false;
  POINT c{};
  if (!GetCursorPos(&c)) return false;
  const HWND under = WindowFromPoint(c);
  TacHitResult r;
  if (under == Wnd) {
    r = FrameHitTest(HitFrame(), ScreenToFrame(c.x, c.y));
  } else if (TacBorderForm* b = BorderForm(); b && b->Handle() && under == b->Handle()) {
    RECT br{};
    GetWindowRect(b->Handle(), &br);
    r = BorderHitTest(b->HitFrame(), POINT{c.x - br.left, c.y - br.top});
  } else {
    return false;
  }
  return r.Hot == hcSet && r.HotCode == HotButton;
}

bool TsSkinProvider::ReleaseCaptionButton(int32_t Code, POINT Screen) {
  HWND wnd = TWinControl::HandleIfAllocated(OwnerForm());
  const bool down = CaptionButtonDown && HotButton == Code;
  TacCaptionButtonState* b = ButtonByCode(Code);
  const bool over = down && b && RectHolds(b->Rect, ScreenToFrame(Screen.x, Screen.y));
  CaptionButtonDown = false;
  if (GetCapture() == wnd) ReleaseCapture();
  const bool minimized = IsIconic(wnd) != FALSE, maximized = IsZoomed(wnd) != FALSE;
  const TacSysMenuRules rules = SysMenuRules();
  if (!over) {
    SetHotButton(0, true);
    // A press of ours ends here, but a minimise press released elsewhere goes on; of stray
    // releases, those of minimise and maximise go on, those of close and help stay here, and
    // so does maximise's when the form can neither be maximised nor restored.
    if (down) return Code != HTMINBUTTON;
    const bool maxIgnored = Code == HTMAXBUTTON && !(rules.EnabledMax || (maximized && rules.EnabledRestore));
    return Code == HTCLOSE || Code == HTHELP || maxIgnored;
  }
  // The form may be freed by the command: nothing of the provider is touched after it.
  switch (Code) {
    case HTMINBUTTON: {
      SetHotButton(0, true);
      SkinData()->BgDirty = true;
      const bool mainForm = Application && Application->MainForm() == OwnerForm();
      if (mainForm) {
        // The main form's minimise is no hide: the hide effect stays out of it.
        const TacCallOutWatch still(*this);
        InHideEffect = true;
        SendSysCommand(wnd, SC_MINIMIZE);
        if (still.Provider()) InHideEffect = false;
      } else {
        SendSysCommand(wnd, minimized ? SC_RESTORE : SC_MINIMIZE);
      }
      return true;
    }
    case HTMAXBUTTON: {
      if (!(rules.EnabledMax || (maximized && rules.EnabledRestore))) return true;
      // An MDI child's parent line changes with it: the parent waits until it is refreshed.
      MDIChildMaxButtonReleased();
      SetHotButton(0, true);
      const TacCallOutWatch still(*this);
      const bool mdiChild = OwnerForm()->FormStyle() == fsMDIChild;
      if (maximized) {
        if (!mdiChild) OwnerForm()->SetWindowState(wsNormal);
        if (still.Provider() && IsWindow(wnd) && IsZoomed(wnd)) SendSysCommand(wnd, SC_RESTORE);
        if (still.Provider() && IsWindow(wnd)) RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
      } else {
        SendSysCommand(wnd, SC_MAXIMIZE);
      }
      if (still.Provider()) SyncSystemMenu();
      return true;
    }
    case HTCLOSE:
      SetHotButton(0, false);
      SendSysCommand(wnd, SC_CLOSE);
      return true;
    case HTHELP: {
      const TacCallOutWatch still(*this);
      SendSysCommand(wnd, kScContextHelp);
      if (!still.Provider()) return true;
      SetHotButton(0, true);
      SyncSystemMenu();
      if (IsWindow(wnd)) SendMessageW(wnd, WM_NCPAINT, 1, 0);
      return true;
    }
    case HTMDIMINIMIZE:
    case HTMDIRESTORE:
    case HTMDICLOSE:
      SetHotButton(0, false);
      MDIButtonCommand(Code);
      return true;
    default:
      if (TsTitleButton* t = TitleButtonByCode(Code)) {
        SetHotButton(0, true);
        t->MouseUp(mbLeft, 0, Screen.x, Screen.y);  // the message's (screen) coordinates
      }
      return true;
  }
}

bool IsButtonCode(int32_t Code) {
  return IsSystemButtonCode(Code) || Code == HTMDICLOSE || Code == HTMDIRESTORE || Code == HTMDIMINIMIZE ||
         Code >= kTitleButtonCodeBase;
}

}  // namespace qv::skin
