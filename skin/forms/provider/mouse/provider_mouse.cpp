// The skin provider's mouse over the frame: the handlers of the mouse messages that several
// parts share (the router sends a message that concerns one part straight to it: the hit
// test, the caption buttons, the system menu, moving and sizing).
#include <vector>

#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/mouse/provider_mouse.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

namespace {

// The speed buttons below Parent (at any depth) that still show the mouse over them, but
// the one whose address is Except.
void CollectHoveredSpeedButtons(TWinControl* Parent, LPARAM Except, std::vector<TControl*>& Out) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (reinterpret_cast<LPARAM>(c) != Except)
      if (auto* sc = dynamic_cast<IacSkinnedControl*>(c))
        if (TsCommonData* cd = sc->SkinData(); cd && cd->KindCode == kKindSpeedButton && cd->MouseAbove)
          Out.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectHoveredSpeedButtons(w, Except, Out);
  }
}

}  // namespace

void TsSkinProvider::CancelMouseTracking() {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (outline_.Active()) outline_.Cancel(wnd);
  if (CaptionButtonDown) {
    CaptionButtonDown = false;
    if (TacCaptionButtonState* b = ButtonByCode(HotButton)) b->State = 0;
    HotButton = 0;
  }
  if (wnd && GetCapture() == wnd) ReleaseCapture();
}

// A press on the frame: a caption or title button, the icon, or a part that moves or sizes.
bool TsSkinProvider::NCLButtonDown(TMessage& Message, HWND Wnd) {
  const int32_t code = static_cast<int32_t>(Message.WParam);
  // The system draws the frame, but its icon still opens the skinned system menu.
  if (!drawNonClientArea_) return code == HTSYSMENU && PlainFrameIconPress(Message, Wnd);
  // The border window's answer inside its frame is not ours to act on.
  if (code == HTMENU || (borderForm_ && code == HTBORDERFRAME)) return false;
  if (IsButtonCode(code)) return PressCaptionButton(Message, Wnd, code);
  if (code == HTSYSMENU) return IconPress(Wnd);
  return PressMovesOrSizes(Message, Wnd, code);
}

// A release on the frame: the end of an outline drag or of a button's press.
bool TsSkinProvider::NCLButtonUp(TMessage& Message, HWND Wnd) {
  const POINT pt = MessagePoint(Message);
  if (outline_.Active()) {
    EndOutlineDrag(pt.x, pt.y);
    return true;
  }
  if (!drawNonClientArea_) return false;
  const int32_t code = static_cast<int32_t>(Message.WParam);
  if (IsButtonCode(code)) return ReleaseCaptionButton(code, pt);
  if (CaptionButtonDown) return ReleaseCaptionButton(HotButton, pt);
  if (IsIconic(Wnd) && MDIParentProvider()) {
    // A minimised form beside an MDI parent opens its menu where it was clicked.
    PopupSystemMenu(pt.x, pt.y);
    Message.Result = 0;
    return true;
  }
  return false;
}

// A release over the client while the form holds the mouse: the end of an outline drag or of
// a button's press.
bool TsSkinProvider::LButtonUp(TMessage& Message, HWND Wnd) {
  const POINT pt = ClientPointOnScreen(Message, Wnd);
  if (outline_.Active()) {
    EndOutlineDrag(pt.x, pt.y);
    return true;
  }
  // Only a press of a caption button ends here; WParam holds key flags, not a hit code.
  if (!drawNonClientArea_ || !CaptionButtonDown || HotButton <= 0) return false;
  return ReleaseCaptionButton(HotButton, pt);
}

// The mouse over the client: no caption button stays hovered; an outline drag's outline, or
// a held button's pressed look, follows it.
bool TsSkinProvider::MouseMove(TMessage& Message, HWND Wnd) {
  // The mouse is over the form itself: no control of another window stays hot.
  if (TsSkinManager* m = SkinManager(); m && m->HotWindow()) m->SetHotWindow(nullptr);
  // Without the capture the move came from the client: the frame's buttons are left.
  if (GetCapture() != Wnd && FrameTakesTheMouse()) SetHotButton(0, true);
  if (outline_.Active()) {
    if (FormHearsMoveFirst(Message, Wnd) && outline_.Active())
      outline_.Track(Wnd, ClientPointOnScreen(Message, Wnd));
    return true;
  }
  if (!CaptionButtonDown || HotButton <= 0 || GetCapture() != Wnd) return false;
  // The form's handlers may end the press.
  if (FormHearsMoveFirst(Message, Wnd) && CaptionButtonDown && HotButton > 0)
    PressedLookFollows(ClientPointOnScreen(Message, Wnd));
  return true;
}

// The form hears of a move first (its own handlers, the control under the mouse); false when
// that freed it.
bool TsSkinProvider::FormHearsMoveFirst(TMessage& Message, HWND Wnd) {
  return PassOnFirst(Message, TacStillThere::Provider) && IsWindow(Wnd);
}

// Another window took the mouse: an outline drag or a button's press is cancelled.
void TsSkinProvider::CaptureChanged(const TMessage& Message, HWND Wnd) {
  if (reinterpret_cast<HWND>(Message.LParam) == Wnd) return;
  if (outline_.Active()) outline_.Cancel(Wnd);
  if (CaptionButtonDown) SetHotButton(0, true);
}

// A double click on the frame ends an outline drag there; on the caption it maximises or
// restores, on the icon it closes.
bool TsSkinProvider::NCLButtonDblClk(TMessage& Message, HWND Wnd) {
  if (!drawNonClientArea_) return false;
  const int32_t code = static_cast<int32_t>(Message.WParam);
  Message.Result = 0;
  if (outline_.Active()) {
    const POINT pt = MessagePoint(Message);
    EndOutlineDrag(pt.x, pt.y);
  }
  if (code == HTCAPTION)
    CaptionDoubleClick(Wnd);
  else if (code == HTSYSMENU)
    IconDoubleClick(Wnd);
  return true;
}

// A right press on the caption or the icon is taken: the system menu opens on the release.
bool TsSkinProvider::NCRButtonDown(const TMessage& Message) const {
  return drawNonClientArea_ && (Message.WParam == HTCAPTION || Message.WParam == HTSYSMENU);
}

// Escape cancels an outline drag.
bool TsSkinProvider::EscapeEndsOutlineDrag(const TMessage& Message) {
  if (Message.WParam != VK_ESCAPE || !outline_.Active()) return false;
  CancelMouseTracking();
  return true;
}

// ---------------------------------------------------------------- the mouse leaving and entering

bool TsSkinProvider::WmMouseLeave(TMessage&) {
  // The hovered caption button was cleared with the mouse handling.
  if (TsSkinManager* m = SkinManager(); m && m->HotWindow()) m->SetHotWindow(nullptr);
  return false;
}

bool TsSkinProvider::CmMouseEnter(TMessage& Message) {
  if (!PassOnFirst(Message, TacStillThere::Form)) return true;
  // The mouse came to a control of the form: every other speed button that still shows
  // the mouse over it lets it go, on panels too. The list is taken first: a leave may
  // change the controls.
  std::vector<TControl*> leaving;
  CollectHoveredSpeedButtons(ownerForm_, Message.LParam, leaving);
  for (TControl* c : leaving) c->Perform(CM_MOUSELEAVE, 0, 0);
  return true;
}

}  // namespace qv::skin
