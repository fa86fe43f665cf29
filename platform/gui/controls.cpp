/*
 * Turns window messages into calls on control objects and keeps the stored position, text, colour,
 * font and visibility of each control in step with its window. StdWndProc finds the control of a
 * window and calls its WindowProc, which by default leads through WndProc and the virtual Dispatch
 * to DefaultHandler, where a window's former procedure takes over. Windowless controls live inside
 * a parent's window: the parent hands them mouse messages in their own coordinates and paints them
 * into its DC. Property setters store the value first and then send a CM_ message to the control
 * itself, whose handler repaints, resizes or passes the change on to children that follow their
 * parent. Windows are created on demand, parents before children, and may be destroyed and rebuilt
 * while the control object lives on.
 */
#include "gui/controls.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>

#include "classes/publish.h"
#include "gui/actions.h"
#include "gui/exception_handler.h"
#include "gui/forms.h"
#include "gui/hint_window.h"
#include "gui/menus.h"
#include "gui/mouse_tracking.h"
#include "gui/reflected_messages.h"
#include "gui/size_constraints.h"
#include "rtl/sysutils.h"

namespace qv {

const std::vector<std::string>& AlignmentNames() {
  static const std::vector<std::string> n{"taLeftJustify", "taRightJustify", "taCenter"};
  return n;
}

namespace {

// The control whose window is being created on this thread: bound to the window by the
// first message that reaches StdWndProc (WM_GETMINMAXINFO or WM_NCCREATE).
thread_local TWinControl* creationControl = nullptr;

// The window of a control names its control in its user data, which the window keeps until it
// is destroyed and which this process reads without asking the window server (a window
// property is a round trip to the server under Wine, made for every message). Any process
// may write a window's user data, so a pointer read there is used only when it names a live
// control of this process whose window it is.
class TLiveControls {
 public:
  void Add(const TWinControl* Control) {
    std::lock_guard<std::mutex> hold(lock_);
    set_.insert(Control);
  }
  void Remove(const TWinControl* Control) {
    std::lock_guard<std::mutex> hold(lock_);
    set_.erase(Control);
  }
  // Compares the pointer value alone and never reads through it, so any bits found in a window's
  // user data may be passed in.
  bool Contains(const TWinControl* Control) {
    std::lock_guard<std::mutex> hold(lock_);
    return set_.count(Control) != 0;
  }

 private:
  // Guards set_, which controls of different threads share. It is held for one set operation at a
  // time, so an answer of Contains holds for the moment of the call.
  std::mutex lock_;
  std::unordered_set<const TWinControl*> set_;
};

TLiveControls& LiveControls() {
  static TLiveControls* live = new TLiveControls;  // outlives the controls freed at exit
  return *live;
}

// A null Control cuts the tie, which WM_NCDESTROY does for a window about to vanish.
void BindWindow(HWND Wnd, TWinControl* Control) {
  SetWindowLongPtrA(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Control));
}

// Original window procedures of the system classes that our classes copy, by class name.
std::map<std::string, WNDPROC>& SubclassedProcs() {
  static std::map<std::string, WNDPROC> procs;
  return procs;
}

const std::vector<std::string> kAlignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
const std::vector<std::string> kBiDiNames{"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                          "bdRightToLeftReadingOnly"};
const std::vector<std::string> kAnchorNames{"akLeft", "akTop", "akRight", "akBottom"};

}  // namespace

// The window procedure of the classes registered in CreateWnd. An unknown window is bound to the
// control being created on this thread; when there is none, the system's default handling answers.
LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* control = TWinControl::FindControl(hwnd);
  if (!control) {
    control = creationControl;
    if (!control) return DefWindowProcA(hwnd, msg, wp, lp);
    // Cleared at once, so that another unbound window whose messages arrive during this creation
    // is not tied to the same control.
    creationControl = nullptr;
    // Set here, before CreateWindowExA has returned, so that handlers of the creation messages
    // already find a usable handle_.
    control->handle_ = hwnd;
    BindWindow(hwnd, control);
  }
  // A message that carries a pointer of ours (a reflected notification, the skin engine's
  // commands) and is not this thread's own send came from another thread or process: its
  // pointer is nothing of ours.
  if (PointerMessageFromOutside(msg, wp, lp)) return 0;
  TMessage m{msg, wp, lp, 0};
  try {
    control->WindowProc(m);
    if (msg == WM_MOUSEMOVE || msg == WM_MOUSELEAVE || msg == WM_NCMOUSEMOVE || msg == WM_NCMOUSELEAVE ||
        msg == WM_CAPTURECHANGED)
      TrackMouseMessage(hwnd, msg, lp);
  } catch (const std::exception& e) {
    // An exception must not unwind through the system code that called this procedure, so it ends
    // here and the message returns the result set so far.
    HandleControlException(control, e);
  } catch (...) {
    HandleControlException(control, Exception(SUnknown));
  }
  return m.Result;
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  // The key flags of a mouse message have no bit for Alt, so its state is asked from the keyboard.
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  // Bit 29 of a key message's data is the context code, set while Alt is held.
  if (KeyData & (1 << 29)) s |= ssAlt;
  return s;
}

// Finds the first single ampersand and compares the character after it, ignoring case; a doubled
// one stands for a plain ampersand and is skipped. In "A && &Bc" the pair is passed over and B is
// the accelerator. An ampersand at the very end marks nothing, and i + 1 < size() also holds for
// an empty caption without wrapping below zero.
bool IsAccel(WPARAM CharCode, const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // The caption is compared byte by byte, so a code beyond one byte cannot match and must not be
    // cut down to one that does.
    if (CharCode > 0xFF) return false;
    char a = Caption[i + 1], b = static_cast<char>(CharCode);
    CharUpperBuffA(&a, 1);
    CharUpperBuffA(&b, 1);
    return a == b;
  }
  return false;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// ---------------------------------------------------------------- TControl

QV_BEGIN_CLASS(TControl, TComponent)
  p.Int("Left", &TControl::Left, &TControl::SetLeft);
  p.Int("Top", &TControl::Top, &TControl::SetTop);
  p.Int("Width", &TControl::Width, &TControl::SetWidth);
  p.Int("Height", &TControl::Height, &TControl::SetHeight);
  p.Int("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
  p.Int("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
  p.Enum("Align", kAlignNames, &TControl::Align, &TControl::SetAlign);
  p.Set("Anchors", kAnchorNames, &TControl::Anchors, &TControl::SetAnchors);
  p.Bool("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize);
  p.Ref("Action", &TControl::Action, &TControl::SetAction);
  p.Enum("BiDiMode", kBiDiNames, &TControl::BiDiMode, &TControl::SetBiDiMode);
  p.Bool("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode);
  p.Str("Caption", &TControl::Caption, &TControl::SetCaption);
  p.Int("Color", &TControl::Color, &TControl::SetColor);
  p.Int("Cursor", &TControl::Cursor, &TControl::SetCursor);
  p.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled);
  p.Obj("Font", &TControl::Font);
  p.Str("Hint", &TControl::Hint, &TControl::SetHint);
  p.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  p.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  p.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
  p.Ref("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  p.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  p.Int("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder);
  p.Str("Text", &TControl::Text, &TControl::SetTextProp);
  p.Bool("Visible", &TControl::Visible, &TControl::SetVisible);
  p.Event("OnClick", &TControl::OnClick);
  p.Event("OnDblClick", &TControl::OnDblClick);
  p.Event("OnMouseDown", &TControl::OnMouseDown);
  p.Event("OnMouseMove", &TControl::OnMouseMove);
  p.Event("OnMouseUp", &TControl::OnMouseUp);
  p.Event("OnResize", &TControl::OnResize);
  p.Obj("Constraints", &TControl::Constraints);
  p.Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
  p.Enum("DragKind", DragKindNames(), &TControl::DragKind, &TControl::SetDragKind);
  p.Enum("DragMode", DragModeNames(), &TControl::DragMode, &TControl::SetDragMode);
  p.Event("OnContextPopup", &TControl::OnContextPopup);
  p.Event("OnDragDrop", &TControl::OnDragDrop);
  p.Event("OnDragOver", &TControl::OnDragOver);
  p.Event("OnEndDock", &TControl::OnEndDock);
  p.Event("OnEndDrag", &TControl::OnEndDrag);
  p.Event("OnStartDock", &TControl::OnStartDock);
  p.Event("OnStartDrag", &TControl::OnStartDrag);
QV_END_CLASS

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(new TFont) {
  // WindowProc can be replaced from outside. StdWndProc, Perform, Broadcast and the mouse routing
  // all call it rather than WndProc, so a replacement sees messages before the control does.
  WindowProc = TWndMethod(this, &TControl::WndProc);
  font_->OnChange = TNotifyEvent(this, &TControl::FontOnChange);
}

TControl::~TControl() {
  ForgetMouseControl(this);
  // A drag of this control, or over it, goes on without it.
  ForgetDragControl(this);
  // A hint pending or shown for this control goes with it.
  CancelHintFor(this);
  actionLink_.reset();
  // For a windowed control parent_ is already null here: its own destructor has left the parent
  // while the object was still a TWinControl.
  if (parent_) parent_->RemoveControl(this);
}

// Looks at mouse messages before Dispatch does: hints hear of each one, a control with automatic
// dragging starts its drag and never sees the press, and csLButtonDown notes a held left button
// for controls that capture the mouse.
void TControl::WndProc(TMessage& m) {
  if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST)) {
    HintMouseMessage(this, m);
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) {
      // A control that drags by itself starts dragging instead of being pressed.
      if (dragMode_ == dmAutomatic && !(ComponentState() & csDesigning)) {
        BeginDrag(true);
        return;
      }
      if (controlStyle_ & csCaptureMouse) controlState_ |= csLButtonDown;
    } else if (m.Msg == WM_LBUTTONUP) {
      controlState_ &= ~csLButtonDown;
    }
  }
  Dispatch(m);
}

void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Order of a left press: other controls cancel their modes, the default handling runs, then
      // the events follow. A double click also sets csClicked, so the second release gives a Click
      // of its own besides the DblClick sent here.
      SendCancelMode(this);
      DefaultHandler(m);
      if (controlStyle_ & csClickEvents) controlState_ |= csClicked;
      if (m.Msg == WM_LBUTTONDBLCLK && (controlStyle_ & csDoubleClicks)) DblClick();
      DoMouseDown(m, mbLeft, m.Msg == WM_LBUTTONDBLCLK ? TShiftState(ssDouble) : TShiftState(0));
      return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      DefaultHandler(m);
      DoMouseDown(m, mbRight, m.Msg == WM_RBUTTONDBLCLK ? TShiftState(ssDouble) : TShiftState(0));
      return;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      DefaultHandler(m);
      DoMouseDown(m, mbMiddle, m.Msg == WM_MBUTTONDBLCLK ? TShiftState(ssDouble) : TShiftState(0));
      return;
    case WM_LBUTTONUP: {
      DefaultHandler(m);
      if (controlState_ & csClicked) {
        controlState_ &= ~csClicked;
        POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        RECT cr = ClientRect();
        // A click needs both ends: the press set csClicked and the release lies inside the client
        // area. It comes before the mouse-up event. Without csClickEvents the flag is never set,
        // and a control such as the speed button calls Click itself.
        if (PtInRect(&cr, pt)) Click();
      }
      DoMouseUp(m, mbLeft);
      return;
    }
    case WM_RBUTTONUP:
      DefaultHandler(m);
      DoMouseUp(m, mbRight);
      return;
    case WM_MBUTTONUP:
      DefaultHandler(m);
      DoMouseUp(m, mbMiddle);
      return;
    case WM_MOUSEMOVE:
      DefaultHandler(m);
      MouseMove(KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
      return;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
      Invalidate();
      return;
    case CM_TEXTCHANGED:
      AdjustSize();
      Invalidate();
      return;
    case CM_FONTCHANGED:
      AdjustSize();
      Invalidate();
      return;
    case CM_COLORCHANGED:
      ColorChanged();
      Invalidate();
      return;
    case CM_PARENTFONTCHANGED:
      if (parentFont_ && parent_) {
        // Assign fires the font's OnChange, and FontOnChange takes that for a font of the
        // control's own and clears parentFont_. The next line sets it back, or the control would
        // follow its parent just once.
        font_->Assign(parent_->Font());
        parentFont_ = true;
      }
      return;
    case CM_PARENTCOLORCHANGED:
      if (parentColor_ && parent_) {
        // SetColor clears parentColor_ as if the colour were the control's own, so the flag is
        // restored afterwards.
        SetColor(parent_->Color());
        parentColor_ = true;
      }
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // The parent learns which of its controls the mouse came to or left.
      if (parent_) parent_->Perform(m.Msg, 0, m.LParam);
      return;
    case CM_PARENTBIDIMODECHANGED:
      if (parentBiDiMode_ && parent_) {
        // The same pattern as for font and colour: the setter ends the following of the parent,
        // and the flag is put back.
        SetBiDiMode(parent_->BiDiMode());
        parentBiDiMode_ = true;
      }
      return;
    case CM_BIDIMODECHANGED:
      Invalidate();
      return;
    case CM_DRAG:
      DragMessage(m);
      return;
    case WM_CONTEXTMENU: {
      // The control's popup menu, shown for it at the given point (the keyboard's
      // context key gives -1, -1: the control's top-left corner). OnContextPopup comes
      // first and may keep the menu away.
      if (m.Result != 0) return;
      // The point comes in screen coordinates and is read with its sign, since a monitor left of
      // or above the primary one gives negative values.
      POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      if (!(ComponentState() & csDesigning)) {
        POINT local = pt;
        // For the keyboard's context key OnContextPopup gets -1, -1 unchanged, so a handler can
        // tell it from a mouse position.
        if (!(pt.x == -1 && pt.y == -1)) local = ScreenToClient(pt);
        bool handled = false;
        DoContextPopup(local, handled);
        if (handled) {
          m.Result = 1;
          return;
        }
      }
      if (pt.x == -1 && pt.y == -1) pt = ClientToScreen(POINT{0, 0});
      TPopupMenu* menu = GetPopupMenu();
      if (menu && menu->AutoPopup()) {
        menu->SetPopupComponent(this);
        menu->Popup(pt.x, pt.y);
        // A nonzero result tells a parent window that asked this control first that a menu was
        // shown, so it does not bring up its own.
        m.Result = 1;
        return;
      }
      break;
    }
  }
  DefaultHandler(m);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

// Walks up from this control and calls each form on the way, so a form nested in another does not
// keep the outer one from hearing of it.
void TControl::SendCancelMode(TControl* Sender) {
  for (TControl* c = this; c; c = c->parent_)
    if (auto* f = dynamic_cast<TCustomForm*>(c)) f->SendCancelMode(Sender);
}

void TControl::DefaultHandler(TMessage& m) {
  // A windowless control has no window procedure; WM_GETTEXT-style requests answer from
  // the stored text.
  if (m.Msg == WM_GETTEXTLENGTH) {
    m.Result = static_cast<LRESULT>(text_.size());
  } else if (m.Msg == WM_GETTEXT && m.LParam && m.WParam) {
    // WParam is the size of the buffer with its closing zero. Text "Caption" and a size of 5 give
    // "Capt", a zero and the result 4. A size of 0 was excluded above, as subtracting 1 would wrap
    // round to a huge length.
    size_t n = std::min(text_.size(), static_cast<size_t>(m.WParam) - 1);
    std::memcpy(reinterpret_cast<char*>(m.LParam), text_.data(), n);
    reinterpret_cast<char*>(m.LParam)[n] = 0;
    m.Result = static_cast<LRESULT>(n);
  } else if (m.Msg == WM_SETTEXT) {
    text_ = m.LParam ? reinterpret_cast<const char*>(m.LParam) : "";
    m.Result = 1;
  }
}

// Calls the control directly, past the message queue and without needing a window; the result is 0
// unless a handler sets one.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

// csNoStdEvents holds back just the event; the click and capture handling in Dispatch has run
// regardless.
void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
  if (controlStyle_ & csNoStdEvents) return;
  MouseDown(button, KeysToShiftState(m.WParam) | shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  if (controlStyle_ & csNoStdEvents) return;
  MouseUp(button, KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::Click() {
  // A click runs the linked action, unless the control has a handler of its own.
  TBasicAction* action = Action();
  // ActionChange copies the action's OnExecute into OnClick, so an equal handler means it came
  // from the action and the link runs it. A different one was set on the control and takes
  // precedence.
  if (OnClick && (!action || OnClick != action->OnExecute)) {
    OnClick(this);
  } else if (actionLink_ && action) {
    actionLink_->Execute(this);
  } else {
    OnClick(this);
  }
}

// ---- actions

TBasicAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TControl::SetAction(TBasicAction* v) {
  if (!v) {
    actionLink_.reset();
    return;
  }
  // The link is made once and kept when the action changes; a null action drops it altogether.
  if (!actionLink_) {
    actionLink_ = std::make_unique<TBasicActionLink>(this);
    actionLink_->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
  }
  actionLink_->SetAction(v);
  // Asks to be told when the action is freed, so that Notification can drop the link.
  FreeNotification(v);
  // While either side is still loading, the action's values only fill in what the control has left
  // at its default, so properties read for the control are not overwritten.
  ActionChange(v, Loading() || v->Loading());
}

// A change in the linked action overwrites the control's values even where they were set by hand.
// Signals from anything but the current action are ignored.
void TControl::DoActionChange(TObject* Sender) {
  if (Sender && Sender == Action()) ActionChange(Sender, false);
}

// With CheckDefaults, a property counts as untouched while it has its initial look: empty caption
// and hint, enabled, visible, no OnClick. A control captioned "Go" keeps that caption, while one
// without a caption takes the action's.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || Caption().empty()) SetCaption(a->Caption());
  if (!CheckDefaults || enabled_) SetEnabled(a->Enabled());
  if (!CheckDefaults || hint_.empty()) SetHint(a->Hint());
  if (!CheckDefaults || visible_) SetVisible(a->Visible());
  if (!CheckDefaults || !OnClick) OnClick = a->OnExecute;
}

void TControl::InitiateAction() {
  TBasicAction* a = Action();
  if (!a) return;
  actionLink_->Update();
  // The action may have been freed by its own update handler.
  if (Action() == a) Perform(CM_ACTIONUPDATE, 0, reinterpret_cast<LPARAM>(a));
}

// ---- hints and right-to-left

bool TControl::ShowHint() const {
  // Read from the parent at each call, up the chain of followers, so a change higher up needs no
  // message. showHint_ counts only for a control that does not follow or has no parent.
  if (parentShowHint_ && parent_) return parent_->ShowHint();
  return showHint_;
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool v) {
  if (v && parent_) showHint_ = parent_->ShowHint();
  parentShowHint_ = v;
}

void TControl::SetBiDiMode(TBiDiMode v) {
  // Cleared even when the mode stays the same: setting it explicitly ends the following of the
  // parent.
  parentBiDiMode_ = false;
  if (v == bidiMode_) return;
  bidiMode_ = v;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool v) {
  if (v == parentBiDiMode_) return;
  parentBiDiMode_ = v;
  if (v && parent_) Perform(CM_PARENTBIDIMODECHANGED);
}

UINT TControl::DrawTextBiDiModeFlags(UINT flags) const {
  if (UseRightToLeftAlignment()) {
    // DT_LEFT is 0: a left text becomes right, a right one left; centred stays.
    if ((flags & (DT_CENTER | DT_RIGHT)) == 0) flags |= DT_RIGHT;
    else if (flags & DT_RIGHT) flags &= ~UINT(DT_RIGHT);
  }
  return flags | DrawTextBiDiModeFlagsReadingOnly();
}
void TControl::DblClick() { OnDblClick(this); }
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) { OnMouseDown(this, b, s, x, y); }
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) { OnMouseUp(this, b, s, x, y); }
void TControl::MouseMove(TShiftState s, int x, int y) { OnMouseMove(this, s, x, y); }
void TControl::Resize() { OnResize(this); }

// Leaves the old parent before joining the new one, because RemoveControl sets parent_ to null and
// InsertControl sets it again. A null parent just takes the control out.
void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  if (AParent == this) throw EInvalidOperation("Ein Steuerelement kann nicht sein eigenes übergeordnetes Element sein");
  if (parent_) parent_->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// Catches up on what waited while properties were being read: limits, values followed from the
// parent and automatic size.
void TControl::Loaded() {
  TComponent::Loaded();
  // Limits read after the size fit it now.
  if (constraints_ && !constraints_->Empty()) SetBounds(left_, top_, width_, height_);
  if (parent_) {
    if (parentFont_) Perform(CM_PARENTFONTCHANGED);
    if (parentColor_) Perform(CM_PARENTCOLORCHANGED);
    if (parentBiDiMode_ && parent_->BiDiMode() != bidiMode_) Perform(CM_PARENTBIDIMODECHANGED);
  }
  AdjustSize();
}

// The limits are applied first, so a request that comes out at the present bounds does nothing:
// with a MaxWidth of 100 and a width of 100, asking for 150 changes nothing.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ConstrainSize(AWidth, AHeight);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  // Called before and after the change, so that both the area left behind and the newly covered
  // one are repainted by the parent's window.
  InvalidateControl(visible_, false);
  bool resized = AWidth != width_ || AHeight != height_;
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
  InvalidateControl(visible_, false);
  if (resized) Resize();
  if (parent_) parent_->ChildBoundsChanged(this);
}

// Takes over bounds the window already has, so it neither moves the window nor applies limits;
// doing either here would answer a move with another move.
void TControl::UpdateBoundsRect(const RECT& r) {
  bool resized = (r.right - r.left) != width_ || (r.bottom - r.top) != height_;
  left_ = r.left;
  top_ = r.top;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
  if (resized && !Loading()) Resize();
  if (parent_) parent_->ChildBoundsChanged(this);
}

RECT TControl::ClientRect() { return RECT{0, 0, width_, height_}; }

// ---- size limits

TSizeConstraints* TControl::Constraints() const {
  // Made at the first request, even through this const getter. Until then constraints_ is null,
  // which ConstrainSize and its neighbours take as no limits.
  if (!constraints_) {
    constraints_ = std::make_unique<TSizeConstraints>(const_cast<TControl*>(this));
    constraints_->OnChange = TNotifyEvent(const_cast<TControl*>(this), &TControl::ConstraintsChanged);
  }
  return constraints_.get();
}

void TControl::SetConstraints(TSizeConstraints* Value) { Constraints()->Assign(Value); }

void TControl::ConstrainSize(int& Width, int& Height) const {
  if (constraints_) constraints_->Apply(Width, Height);
}

// A limit of 0 means none. Limits can only narrow what Info already holds: a minimum of 112 with
// MinWidth 200 becomes 200, with MinWidth 50 it stays 112. The maximum goes into ptMaxSize too, so
// a maximised window keeps to it as well.
void TControl::ConstrainTrackSize(MINMAXINFO& Info) const {
  if (!constraints_) return;
  const TSizeConstraints& c = *constraints_;
  if (c.MinWidth() > 0) Info.ptMinTrackSize.x = std::max<LONG>(Info.ptMinTrackSize.x, c.MinWidth());
  if (c.MinHeight() > 0) Info.ptMinTrackSize.y = std::max<LONG>(Info.ptMinTrackSize.y, c.MinHeight());
  if (c.MaxWidth() > 0) {
    Info.ptMaxTrackSize.x = std::min<LONG>(Info.ptMaxTrackSize.x, c.MaxWidth());
    Info.ptMaxSize.x = std::min<LONG>(Info.ptMaxSize.x, c.MaxWidth());
  }
  if (c.MaxHeight() > 0) {
    Info.ptMaxTrackSize.y = std::min<LONG>(Info.ptMaxTrackSize.y, c.MaxHeight());
    Info.ptMaxSize.y = std::min<LONG>(Info.ptMaxSize.y, c.MaxHeight());
  }
}

void TControl::ConstraintsChanged(TObject*) {
  // Setting the present bounds again is enough, as SetBounds fits them to the new limits. While
  // loading this is left to Loaded.
  if (!Loading()) SetBounds(left_, top_, width_, height_);
}

void TControl::SetClientWidth(int v) { SetWidth(v); }
void TControl::SetClientHeight(int v) { SetHeight(v); }

POINT TControl::ClientOrigin() {
  // A window knows where its client area is (a form's lies inside its frame).
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->handle_ && IsWindow(w->handle_)) {
    POINT p{0, 0};
    ::ClientToScreen(w->handle_, &p);
    return p;
  }
  // Adds up the offsets until an ancestor with a window gives a real screen position: a parent's
  // client area at 100, 50 and a control at 8, 4 in it give 108, 54.
  if (!parent_) return POINT{left_, top_};
  POINT p = parent_->ClientOrigin();
  return POINT{p.x + left_, p.y + top_};
}

POINT TControl::ClientToScreen(POINT p) {
  POINT o = ClientOrigin();
  return POINT{p.x + o.x, p.y + o.y};
}

POINT TControl::ScreenToClient(POINT p) {
  POINT o = ClientOrigin();
  return POINT{p.x - o.x, p.y - o.y};
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  // Passes true instead of visible_ and runs before the change, so the area is marked whichever
  // way the flag turns; after hiding, Invalidate would return without doing anything.
  InvalidateControl(true, false);
  visible_ = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0);
}

void TControl::Show() {
  // The whole chain of parents is shown first, since a control in a hidden parent would still not
  // appear.
  if (parent_) parent_->Show();
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  // Stored before the message goes out, because its handlers read Enabled() to learn the new
  // state.
  enabled_ = v;
  Perform(CM_ENABLEDCHANGED);
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetColor(TColor v) {
  // Setting the colour the control already has leaves everything as it is, parentColor_ included.
  if (color_ == v) return;
  color_ = v;
  parentColor_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
  if (parentColor_ == v) return;
  parentColor_ = v;
  if (v && parent_) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontOnChange(TObject*) {
  // Whatever changes the font ends the following of the parent; the CM_PARENTFONTCHANGED handler,
  // which also comes through here, sets the flag again.
  parentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED); }

void TControl::SetParentFont(bool v) {
  if (parentFont_ == v) return;
  parentFont_ = v;
  if (v && parent_) Perform(CM_PARENTFONTCHANGED);
}

// Asks through messages, so that a window, its procedure or a replaced WindowProc can supply the
// text. The buffer has one byte more than the length for the closing zero, and the answer is held
// between 0 and that length: length 5 and an answer of 9 still give 5 characters.
std::string TControl::GetText() const {
  auto* self = const_cast<TControl*>(this);
  LRESULT len = self->Perform(WM_GETTEXTLENGTH);
  if (len <= 0) return std::string();
  std::string s(static_cast<size_t>(len) + 1, '\0');
  LRESULT got = self->Perform(WM_GETTEXT, static_cast<WPARAM>(s.size()), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(got, len))));
  return s;
}

void TControl::SetText(const std::string& v) {
  // Comparing first keeps an unchanged text from causing CM_TEXTCHANGED and the resizing and
  // repainting that follow it.
  if (GetText() == v) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::SetAlign(TAlign v) { align_ = v; }

void TControl::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  if (v) AdjustSize();
}

// CanAutoSize gets the present size, may change it and decides whether it is applied. During
// loading nothing happens, since Loaded calls this again at the end.
void TControl::AdjustSize() {
  if (!autoSize_ || Loading()) return;
  int w = width_, h = height_;
  if (CanAutoSize(w, h)) SetBounds(left_, top_, w, h);
}

void TControl::SetPopupMenu(TPopupMenu* v) {
  popupMenu_ = v;
  // The menu is not owned, so the control asks to be told when it is freed.
  if (v) FreeNotification(v);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A freed popup menu must not stay behind as a dangling reference.
  if (Operation == TOperation::opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
  // The link refers to its action, so both go together.
  if (Operation == TOperation::opRemove && actionLink_ && AComponent == actionLink_->Action()) actionLink_.reset();
}

// The order is the position in the parent's tabList_, which holds windowed children only; a
// windowless control or one without a parent answers -1.
int TControl::TabOrder() const {
  auto* w = dynamic_cast<const TWinControl*>(this);
  if (!w || !parent_) return -1;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), w);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TControl::SetTabOrder(int v) {
  auto* w = dynamic_cast<TWinControl*>(this);
  if (!w || !parent_) return;
  auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), w);
  if (it == list.end()) return;
  list.erase(it);
  // Worked out after the control was taken from the list. With A, B, C, moving C to 0 gives C, A,
  // B; moving A to 9 or to -1 puts it last, as B, C, A.
  size_t at = v < 0 ? list.size() : std::min<size_t>(static_cast<size_t>(v), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), w);
  parent_->SetZOrderFromList();
}

// A windowless control has no area of its own to mark, so its rectangle in the parent's window is
// marked. Without that window there is nothing on screen to refresh. Controls with a window are
// left out here and have their own Invalidate.
void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !parent_ || !parent_->HandleAllocated()) return;
  if (dynamic_cast<TWinControl*>(this)) return;
  RECT r = BoundsRect();
  // An opaque control covers its rectangle, so the background is not erased first, which saves
  // flicker.
  InvalidateRect(parent_->Handle(), &r, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(visible_, (controlStyle_ & csOpaque) != 0); }

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

// controls_ is in painting order: the last entry is painted last and so lies on top, and
// ControlAtPos searches from that end. A window among its siblings is moved by the system instead.
void TControl::BringToFront() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    v.push_back(this);
  }
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    v.insert(v.begin(), this);
  }
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

// ---------------------------------------------------------------- TWinControl

QV_BEGIN_CLASS(TWinControl, TControl)
  p.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  p.Bool("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered);
  p.Bool("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite);
  p.Event("OnDockDrop", &TWinControl::OnDockDrop);
  p.Event("OnDockOver", &TWinControl::OnDockOver);
  p.Event("OnEnter", &TWinControl::OnEnter);
  p.Event("OnExit", &TWinControl::OnExit);
  p.Event("OnKeyDown", &TWinControl::OnKeyDown);
  p.Event("OnKeyUp", &TWinControl::OnKeyUp);
  p.Event("OnKeyPress", &TWinControl::OnKeyPress);
QV_END_CLASS

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(new TBrush) {
  brush_->SetColor(Color());
  // From here on FindControl accepts this object; the destructor takes it out again as its last
  // step.
  LiveControls().Add(this);
}

TWinControl::~TWinControl() {
  Destroying_();
  // Must happen here and not in the base destructor: there the object no longer casts to
  // TWinControl, and RemoveControl would leave its pointer behind in the parent's tabList_.
  if (parent_) parent_->RemoveControl(this);
  DestroyHandle();
  // Child controls are freed with their parent, last first.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    // Taken out before it is freed, so the child's destructor finds no parent to call back, and
    // the loop comes to an end.
    RemoveControl(c);
    Free(c);
  }
  // Kept registered until now, because the messages sent while the window is destroyed still have
  // to find their control.
  LiveControls().Remove(this);
}

TWinControl* TWinControl::FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  // The user data is trusted only after the checks below: it must name a registered control, and
  // that control's handle_ must be this very window. The registry is asked before handle_ is read,
  // as reading through a stray pointer could crash.
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Handle, GWLP_USERDATA));
  if (!control || !LiveControls().Contains(control) || control->handle_ != Handle) return nullptr;
  return control;
}

// Asking for the handle creates the window if there is none, and the windows of all its parents
// before it. Use handle_ or HandleAllocated() to look without creating.
HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  CreateHandle();
}

// The steps build on each other: the window is made, its actual bounds are read back, it gets the
// font, and then the rest of its set-up runs.
void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  UpdateBounds();
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  InitializeWindow();
  // Children that already have windows (re-created parent) follow in tab order.
  SetZOrderFromList();
}

// Fills in the defaults for a child window the library paints itself. Asking for
// Parent()->Handle() creates the parent's window if need be; without a parent, parentWindow_ is
// used.
void TWinControl::CreateParams(TCreateParams& p) {
  p.Caption = text_;
  p.Style = WS_CHILD | WS_CLIPSIBLINGS | wndStyleExtra_;
  if (tabStop_) p.Style |= WS_TABSTOP;
  if (!Enabled()) p.Style |= WS_DISABLED;
  if (UseRightToLeftReading()) p.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftAlignment()) p.ExStyle |= WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
  p.X = left_;
  p.Y = top_;
  p.Width = width_;
  p.Height = height_;
  if (Parent())
    p.WndParent = Parent()->Handle();
  else
    p.WndParent = parentWindow_;
  p.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // This default also marks windows that have no procedure of a system control behind them:
  // painting and erasing compare DefWndProc with it to decide who does the work.
  p.WindowClass.lpfnWndProc = DefWindowProcA;
  p.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  p.WindowClass.hbrBackground = nullptr;
  p.WindowClass.hInstance = GetModuleHandleA(nullptr);
  p.WinClassName = ClassName();
}

// Starts from the definition of a system control's class, so its window procedure ends up in
// DefWndProc and keeps serving the messages the library does not handle. For an unknown class name
// p stays as it was.
void TWinControl::CreateSubClass(TCreateParams& p, const char* ControlClassName) {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, ControlClassName, &wc)) {
    UINT keepStyle = p.WindowClass.style & ~(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS);
    p.WindowClass = wc;
    p.WindowClass.style = wc.style & ~CS_GLOBALCLASS;
    (void)keepStyle;
  }
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  // A control without double clicks gets a quick second click as a click.
  if (!(ControlStyle() & csDoubleClicks)) p.WindowClass.style &= ~CS_DBLCLKS;
  if ((p.Style & WS_CHILD) && !p.WndParent)
    throw EInvalidOperation(Format(SParentRequired, {Name()}));
  HINSTANCE inst = GetModuleHandleA(nullptr);
  DefWndProc = p.WindowClass.lpfnWndProc;
  // A class name is registered once per module, with StdWndProc in front. The first control of a
  // class stores the procedure it replaced under that name, and later controls look it up there,
  // since the registered class names only StdWndProc.
  WNDCLASSA existing{};
  if (!GetClassInfoA(inst, p.WinClassName.c_str(), &existing) || existing.lpfnWndProc != StdWndProc) {
    WNDCLASSA wc = p.WindowClass;
    wc.lpfnWndProc = StdWndProc;
    wc.hInstance = inst;
    wc.lpszClassName = p.WinClassName.c_str();
    if (!RegisterClassA(&wc)) throw EOutOfResources(SWindowClass);
    SubclassedProcs()[p.WinClassName] = p.WindowClass.lpfnWndProc;
  } else {
    DefWndProc = SubclassedProcs()[p.WinClassName];
  }
  GuardReflectedMessages();
  controlState_ |= csCreating;
  // Set just before the window is made and cleared right after, so StdWndProc can tie the first
  // message of the new window to this control.
  creationControl = this;
  CreateWindowHandle(p);
  creationControl = nullptr;
  controlState_ &= ~csCreating;
  if (!handle_) RaiseLastOSError();
}

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
  HWND h = CreateWindowExA(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y, p.Width,
                           p.Height, p.WndParent, nullptr, GetModuleHandleA(nullptr), p.Param);
  if (h && !handle_) {  // no message reached us during creation (should not happen)
    handle_ = h;
    BindWindow(h, this);
  }
}

void TWinControl::DestroyWnd() {
  if (!handle_) return;
  // The window holds the current text, so it is copied into text_ before it is lost; a window
  // created later starts with it as its caption.
  text_ = GetText();
  DestroyWindow(handle_);
}

// csDestroyingHandle is set for as long as the window goes down, so handlers can tell that time
// from normal use.
void TWinControl::DestroyHandle() {
  if (!handle_) return;
  controlState_ |= csDestroyingHandle;
  DestroyWnd();
  controlState_ &= ~csDestroyingHandle;
  handle_ = nullptr;
  showing_ = false;
}

void TWinControl::RecreateWnd() {
  // The rebuild itself answers CM_RECREATEWND, so that whoever listens to the control
  // sees it coming (and may hold it back).
  if (handle_) Perform(CM_RECREATEWND);
}

void TWinControl::DoRecreateWnd() {
  if (!handle_) return;
  // Showing and focus are noted first, because destroying the window resets showing_ and takes the
  // focus away.
  const bool wasShowing = showing_;
  const bool wasFocused = GetFocus() == handle_;
  DestroyHandle();
  // A visible control is rebuilt by UpdateShowing, which also creates and shows the windows of its
  // children that went down with the old one. A hidden control just gets its handle back.
  if (wasShowing) UpdateShowing();
  else HandleNeeded();
  if (!handle_) return;
  if (wasFocused && IsWindowVisible(handle_)) ::SetFocus(handle_);
  // The new window is in place: those who keep its size and state take it up again.
  Perform(CM_UIACTIVATE);
}

// The system reports a window in screen coordinates, while a child's Left and Top count from its
// parent's client area. A child at 300, 200 on the screen in a parent whose client area starts at
// 100, 150 gets 200, 50.
void TWinControl::UpdateBounds() {
  if (!handle_) return;
  RECT r;
  GetWindowRect(handle_, &r);
  if (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(handle_);
    if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  UpdateBoundsRect(r);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ConstrainSize(AWidth, AHeight);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  if (handle_ && !Loading()) {
    // The fields are not written here. The system sends WM_WINDOWPOSCHANGED during this call, and
    // UpdateBounds stores what the window really got, which may differ from the request.
    SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_WINDOWPOSCHANGED brought the new bounds.
  } else {
    bool resized = AWidth != width_ || AHeight != height_;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (handle_) SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (resized && !Loading()) Resize();
    if (Parent()) Parent()->ChildBoundsChanged(this);
  }
}

// A window's client area leaves out its frame, so the system is asked; before there is a window,
// the full size stands in for it.
RECT TWinControl::ClientRect() {
  RECT r{0, 0, width_, height_};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

// While the window exists it holds the text, and text_ may be out of date.
std::string TWinControl::GetText() const {
  if (!handle_) return text_;
  return TControl::GetText();
}

void TWinControl::SetText(const std::string& v) {
  if (!handle_) {
    if (text_ == v) return;
    text_ = v;
    Perform(CM_TEXTCHANGED);
    return;
  }
  TControl::SetText(v);
}

void TWinControl::SetEnabled(bool v) {
  if (Enabled() == v) return;
  TControl::SetEnabled(v);
  if (handle_) EnableWindow(handle_, v);
}

void TWinControl::SetTabStop(bool v) {
  if (tabStop_ == v) return;
  tabStop_ = v;
  if (handle_) {
    LONG s = GetWindowLongA(handle_, GWL_STYLE);
    SetWindowLongA(handle_, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
  }
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

// Places each child window directly behind the one before it, so the stacking order repeats the
// tab order: A, B, C leaves A on top and C lowest. Children without a window yet are passed over.
void TWinControl::SetZOrderFromList() {
  HWND after = HWND_TOP;
  for (TWinControl* c : tabList_) {
    if (!c->handle_) continue;
    SetWindowPos(c->handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = c->handle_;
  }
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
  // parent_ has to be set before the messages below, whose handlers read the parent's font and
  // colour through it.
  c->parent_ = this;
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    tabList_.push_back(w);
    if (handle_) w->UpdateShowing();
  }
  if (c->parentFont_) c->Perform(CM_PARENTFONTCHANGED);
  if (c->parentColor_) c->Perform(CM_PARENTCOLORCHANGED);
  c->Invalidate();
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(c), 1);
}

// Listeners hear of the removal and the area is marked while the control still has its parent;
// parent_ is cleared at the very end.
void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(c), 0);
  c->Invalidate();
  // Looked up again, because the message above may have changed controls_ and left the first
  // iterator dangling.
  it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    auto t = std::find(tabList_.begin(), tabList_.end(), w);
    if (t != tabList_.end()) tabList_.erase(t);
    // When this parent is itself being destroyed, its own teardown takes care of the child
    // windows.
    if (w->handle_ && !(ComponentState() & csDestroying)) w->DestroyHandle();
  }
  // Both pointers decide where mouse messages go, so they must not keep naming a control that has
  // left.
  if (mouseControl_ == c) mouseControl_ = nullptr;
  if (captureControl_ == c) captureControl_ = nullptr;
  c->parent_ = nullptr;
}

// Hands one and the same message to the children in turn and stops at the first that sets a
// nonzero result. Use it for questions that one control answers; NotifyControls reaches them all.
void TWinControl::Broadcast(TMessage& Message) {
  // Re-read the count on every pass: a handler may add or remove controls.
  for (size_t i = 0; i < controls_.size(); ++i) {
    controls_[i]->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

// Searches from the topmost child down, so of two overlapping controls the visible one is found.
// Windowed children are skipped, as the system sends them their mouse messages directly.
TControl* TWinControl::ControlAtPos(POINT p, bool AllowDisabled) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c)) continue;
    if (!c->visible_ || (!AllowDisabled && !c->enabled_)) continue;
    RECT r = c->BoundsRect();
    if (PtInRect(&r, p)) return c;
  }
  return nullptr;
}

// One hidden or disabled control anywhere up the chain is enough to rule out the focus.
bool TWinControl::CanFocus() {
  for (TWinControl* c = this; c; c = c->parent_)
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(SCannotFocus);
  ::SetFocus(Handle());
}

bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, !(ControlStyle() & csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
  if (!handle_) return;
  int saved = SaveDC(DC);
  // Shifts the origin so that the window's 0, 0 lands at X, Y: with X = 10 the origin is -10, and
  // a point at 0 is drawn at 10. SaveDC and RestoreDC leave the caller's DC as it was.
  SetWindowOrgEx(DC, -X, -Y, nullptr);
  SendMessageA(handle_, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  RestoreDC(DC, saved);
}

// Brings showing_, the windows and their visibility into line with Visible for this control and
// those below it. Windows are created only when they are to be shown; hiding keeps them. A control
// without a parent depends on its own Visible alone.
void TWinControl::UpdateShowing() {
  bool show = Visible() && (parent_ ? parent_->showing_ : true);
  if (show && !handle_) CreateHandle();
  if (show) {
    // Children first, while this window is still hidden.
    for (size_t i = 0; i < controls_.size(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(controls_[i])) {
        // Set ahead of time, because each child reads its parent's showing_ to decide whether it
        // shows; the window itself appears only with CM_SHOWINGCHANGED below.
        showing_ = true;
        w->UpdateShowing();
      }
    SetZOrderFromList();
  }
  // Compares with the real window as well as the flag, since showing_ may just have been set to
  // true for the children while the window is still hidden.
  if (show != (handle_ && IsWindowVisible(handle_) != 0) || show != showing_) {
    showing_ = show;
    Perform(CM_SHOWINGCHANGED);
  }
  if (!show)
    for (size_t i = 0; i < controls_.size(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(controls_[i])) w->UpdateShowing();
}

void TWinControl::PaintWindow(HDC DC) {
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

// Paints the windowless children in list order, so later ones cover earlier ones. A null First
// paints them all, otherwise painting starts with First.
void TWinControl::PaintControls(HDC DC, TControl* First) {
  bool started = First == nullptr;
  for (size_t i = 0; i < controls_.size(); ++i) {
    TControl* c = controls_[i];
    if (!started) {
      if (c == First) started = true;
      else continue;
    }
    if (dynamic_cast<TWinControl*>(c)) continue;
    if (!c->visible_) continue;
    RECT r = c->BoundsRect(), clip;
    // Children entirely outside the area to be repainted are skipped.
    if (GetClipBox(DC, &clip) != NULLREGION && !IntersectRect(&clip, &clip, &r)) continue;
    int saved = SaveDC(DC);
    POINT org;
    GetWindowOrgEx(DC, &org);
    // Moves the origin so the child can draw from 0, 0: for a child at 20, 10 the origin goes from
    // 0, 0 to -20, -10. The clip then keeps it inside its own size, and RestoreDC undoes both
    // before the next child.
    SetWindowOrgEx(DC, org.x - c->left_, org.y - c->top_, nullptr);
    IntersectClipRect(DC, 0, 0, c->width_, c->height_);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

// Paints in one of three ways. A given DC is painted into directly; a system control without
// windowless children paints itself; otherwise a paint cycle is opened here and the window's own
// picture comes first, the windowless children on top.
void TWinControl::PaintHandler(TMessage& m) {
  bool hasGraphic = std::any_of(controls_.begin(), controls_.end(),
                                [](TControl* c) { return !dynamic_cast<TWinControl*>(c); });
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  PAINTSTRUCT ps{};
  bool began = false;
  if (!dc) {
    if (!hasGraphic && DefWndProc != DefWindowProcA) {
      DefaultHandler(m);  // a system control paints itself
      return;
    }
    dc = BeginPaint(handle_, &ps);
    began = true;
  }
  PaintWindow(dc);
  PaintControls(dc, nullptr);
  // Closes only a cycle opened here; a DC passed in belongs to the caller.
  if (began) EndPaint(handle_, &ps);
  m.Result = 0;
}

// Hands a mouse message of this window to the windowless child concerned, and returns false when
// there is none, so that the window handles it itself.
bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* target = nullptr;
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  // While a child holds the capture it gets the messages wherever the mouse is, but only as long
  // as this window really has the system's capture.
  if (captureControl_ && GetCapture() == handle_) {
    target = captureControl_;
  } else {
    target = ControlAtPos(p, false);
  }
  if (!target) return false;
  // Converted to the child's own coordinates: 30, 25 in the window is 10, 15 for a child at 20,
  // 10. Under capture they may be negative, which the signed reading at the other end keeps.
  TMessage tm{m.Msg, m.WParam, MAKELPARAM(p.x - target->left_, p.y - target->top_), 0};
  if (m.Msg == WM_LBUTTONDOWN && (target->controlStyle_ & csCaptureMouse)) {
    captureControl_ = target;
    SetCapture(handle_);
  } else if (m.Msg == WM_LBUTTONUP && captureControl_) {
    // Released before the child sees the message, so its click handler can open a window or start
    // a new capture. The target was fixed above and still gets this release.
    captureControl_ = nullptr;
    if (GetCapture() == handle_) ReleaseCapture();
  }
  target->WindowProc(tm);
  m.Result = tm.Result;
  return true;
}

// System controls report to their parent window. The report goes back to the control it is about
// as CN_BASE plus the message number, so that the control's own class can handle it; from a window
// that is no control of ours it gets the default handling.
void TWinControl::ReflectNotification(TMessage& m, HWND child) {
  TWinControl* c = FindControl(child);
  if (c && c != this) {
    m.Result = c->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
    return;
  }
  DefaultHandler(m);
}

bool TWinControl::IsDialogKey(WORD Key, LPARAM KeyData) {
  // Tab, Enter, Escape and the arrow keys go to the form unless the control wants them itself.
  UINT mask = 0;
  switch (Key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: return false;
  }
  // The key's message goes with the question, as the system's dialogs ask it: a control may
  // want a key only in some states (an open combo box list takes Enter and Escape).
  MSG msg{handle_, WM_KEYDOWN, Key, KeyData, 0, {0, 0}};
  // A control that claims the key keeps it, and the form is not asked.
  if (Perform(WM_GETDLGCODE, Key, reinterpret_cast<LPARAM>(&msg)) & mask) return false;
  TCustomForm* form = GetParentForm(this);
  return form && form->Perform(CM_DIALOGKEY, Key, KeyData) != 0;
}

bool TWinControl::IsDialogChar(WPARAM CharCode, LPARAM KeyData) {
  TCustomForm* form = GetParentForm(this);
  return form && form->Perform(CM_DIALOGCHAR, CharCode, KeyData) != 0;
}

// Each child gets a fresh copy with result 0, so one that answers or changes the message does not
// affect what the next one sees.
void TWinControl::NotifyControls(TMessage& m) {
  // Re-read the count on every pass: a handler may add or remove controls.
  for (size_t i = 0; i < controls_.size(); ++i) {
    TMessage copy{m.Msg, m.WParam, m.LParam, 0};
    controls_[i]->WindowProc(copy);
  }
}

// Key is passed by reference: a handler may put another key in its place, or set 0 to swallow it,
// which Dispatch checks afterwards.
void TWinControl::KeyDown(WORD& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { OnKeyPress(this, Key); }
void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

// In this switch a return means the message is finished, while a break lets TControl::Dispatch and
// then the window's former procedure see it.
void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_WINDOWPOSCHANGING:
      // A size given by the system or the user keeps the limits too (not while minimised).
      if (constraints_ && !constraints_->Empty() && m.LParam && handle_ && !IsIconic(handle_)) {
        auto* wp = reinterpret_cast<WINDOWPOS*>(m.LParam);
        if (!(wp->flags & SWP_NOSIZE)) ConstrainSize(wp->cx, wp->cy);
      }
      break;
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      if (IsControlMouseMsg(m)) return;
      break;
    case WM_COMMAND:
      // A nonzero LParam is the window of the control that sent the command; commands from menus
      // and accelerator keys have 0 there and go on.
      if (m.LParam) {
        ReflectNotification(m, reinterpret_cast<HWND>(m.LParam));
        return;
      }
      break;
    case WM_NOTIFY:
      ReflectNotification(m, reinterpret_cast<NMHDR*>(m.LParam)->hwndFrom);
      return;
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_HSCROLL: case WM_VSCROLL: case WM_CHARTOITEM: case WM_VKEYTOITEM:
      if (m.LParam) {
        ReflectNotification(m, reinterpret_cast<HWND>(m.LParam));
        return;
      }
      break;
    case WM_DRAWITEM:
      // Menu items of menus shown with this window as owner draw themselves.
      if (DispatchMenuOwnerDraw(m)) return;
      ReflectNotification(m, reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam)->hwndItem);
      return;
    case WM_DELETEITEM:
      ReflectNotification(m, reinterpret_cast<DELETEITEMSTRUCT*>(m.LParam)->hwndItem);
      return;
    case WM_COMPAREITEM:
      ReflectNotification(m, reinterpret_cast<COMPAREITEMSTRUCT*>(m.LParam)->hwndItem);
      return;
    case WM_MEASUREITEM: {
      if (DispatchMenuOwnerDraw(m)) return;
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
      if (mis->CtlType != ODT_MENU) {
        // This message names its control by number only, so the window is looked up before it can
        // be reflected.
        HWND item = GetDlgItem(handle_, static_cast<int>(mis->CtlID));
        if (item) {
          ReflectNotification(m, item);
          return;
        }
      }
      break;
    }
    // The answer of a system control asked for its colours: text and background go into the DC,
    // and the returned brush fills the rest. The control keeps ownership of the brush.
    case CN_CTLCOLORMSGBOX: case CN_CTLCOLOREDIT: case CN_CTLCOLORLISTBOX: case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG: case CN_CTLCOLORSCROLLBAR: case CN_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      SetTextColor(dc, ColorToRGB(Font()->Color()));
      SetBkColor(dc, ColorToRGB(brush_->Color()));
      m.Result = reinterpret_cast<LRESULT>(brush_->Handle());
      return;
    }
    case WM_PAINT:
      PaintHandler(m);
      return;
    case WM_PRINTCLIENT:
      // Printing a window the class library paints: the same painting into the given DC.
      if (DefWndProc == DefWindowProcA && m.WParam) {
        TMessage paint{WM_PAINT, m.WParam, 0, 0};
        PaintHandler(paint);
        m.Result = 0;
        return;
      }
      break;
    case WM_ERASEBKGND: {
      if (ControlStyle() & csOpaque) {
        // Claims that the background is erased, as an opaque control covers its whole area when it
        // paints.
        m.Result = 1;
        return;
      }
      if (DefWndProc != DefWindowProcA) break;  // system controls erase themselves
      RECT r;
      GetClientRect(handle_, &r);
      FillRect(reinterpret_cast<HDC>(m.WParam), &r, brush_->Handle());
      m.Result = 1;
      return;
    }
    case WM_WINDOWPOSCHANGED:
      // The system's handling goes first, then the new bounds are read from the window. This is
      // the path by which every move or resize of a window reaches left_, top_, width_ and
      // height_.
      DefaultHandler(m);
      UpdateBounds();
      return;
    case WM_SETFOCUS: {
      DefaultHandler(m);
      // The form sends CM_EXIT to the control that had the focus and CM_ENTER to this one.
      TCustomForm* form = GetParentForm(this);
      if (form && form != this) form->SetFocusedControl(this);
      else if (!form) Perform(CM_ENTER);
      return;
    }
    case WM_KILLFOCUS:
      DefaultHandler(m);
      if (!GetParentForm(this)) Perform(CM_EXIT);
      return;
    case CM_ENTER:
      DoEnter();
      return;
    case CM_EXIT:
      DoExit();
      return;
    case CM_FOCUSCHANGED:
    case CM_SYSCOLORCHANGE:
      NotifyControls(m);
      return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      Broadcast(m);
      return;
    case CM_RECREATEWND:
      DoRecreateWnd();
      return;
    case WM_SYSCOLORCHANGE:
      DefaultHandler(m);
      Perform(CM_SYSCOLORCHANGE);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      WORD key = static_cast<WORD>(m.WParam);
      KeyDown(key, KeyboardStateToShiftState());
      if (key == 0) return;
      // A key exchanged by the handler is written back, so the form and the window's procedure see
      // the new one.
      m.WParam = key;
      if (IsDialogKey(key, m.LParam)) return;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(m.WParam);
      KeyUp(key, KeyboardStateToShiftState());
      if (key == 0) return;
      m.WParam = key;
      break;
    }
    case WM_CHAR: {
      char ch = static_cast<char>(m.WParam);
      KeyPress(ch);
      if (ch == 0) return;
      m.WParam = static_cast<unsigned char>(ch);
      // A control that takes no characters lets the form's mnemonics have them.
      if (!(Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) && IsDialogChar(m.WParam, m.LParam)) return;
      break;
    }
    case WM_SYSCHAR:
      // Alt and a letter: the control whose caption has it as its accelerator.
      if (m.WParam != VK_SPACE && IsDialogChar(m.WParam, m.LParam)) return;
      break;
    case WM_DESTROY:
      // Saved here too, because a window that goes down with its parent's window never passes
      // through DestroyWnd.
      text_ = GetText();
      break;
    case WM_NCDESTROY: {
      HWND h = handle_;
      // The last message of a window: the former procedure still needs handle_, so the control
      // lets go of the window only afterwards. It may then create a new one.
      DefaultHandler(m);
      if (GetWindowLongPtrA(h, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) BindWindow(h, nullptr);
      if (handle_ == h) handle_ = nullptr;
      showing_ = false;
      return;
    }
    case CM_COLORCHANGED:
      brush_->SetColor(Color());
      Invalidate();
      // Goes through a copy of the list, since a handler may add or remove controls while the
      // change is passed on.
      for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTCOLORCHANGED);
      return;
    case CM_FONTCHANGED:
      if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
      for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTFONTCHANGED);
      AdjustSize();
      Invalidate();
      return;
    case CM_VISIBLECHANGED:
      UpdateShowing();
      return;
    case CM_ENABLEDCHANGED:
      if (handle_) EnableWindow(handle_, Enabled());
      Invalidate();
      return;
    case WM_CONTEXTMENU: {
      // A windowless child under the point is asked first.
      POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      if (handle_ && !(pt.x == -1 && pt.y == -1)) {
        POINT cp = pt;
        ::ScreenToClient(handle_, &cp);
        if (TControl* c = ControlAtPos(cp, false)) {
          m.Result = c->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
          if (m.Result != 0) return;
        }
      }
      break;
    }
    case CM_BIDIMODECHANGED:
      // The window takes the new reading order and alignment styles; the children that
      // follow their parent hear of it.
      if (m.WParam == 0) RecreateWnd();
      // Sent to all children; those that do not follow their parent ignore it.
      for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_PARENTBIDIMODECHANGED);
      Invalidate();
      return;
    case CM_SHOWINGCHANGED:
      if (handle_)
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (showing_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
      return;
  }
  TControl::Dispatch(m);
}

// Without a window, requests for text are answered from text_. With one, the message goes to the
// procedure the class had before StdWndProc was put in front.
void TWinControl::DefaultHandler(TMessage& m) {
  if (!handle_) {
    TControl::DefaultHandler(m);
    return;
  }
  m.Result = CallWindowProcA(DefWndProc ? DefWndProc : DefWindowProcA, handle_, m.Msg, m.WParam, m.LParam);
}

// ---------------------------------------------------------------- canvases and painting bases

void TControlCanvas::FreeHandle() {
  if (dc_) {
    // The font, pen and brush must be out of the DC before it is released, and the canvas must
    // forget the handle so that it does not draw into a DC it no longer has.
    DeselectHandles();
    SetHandle(nullptr);
    ReleaseDC(window_, dc_);
    dc_ = nullptr;
  }
}

// A windowless control borrows its parent's DC, shifted and clipped so that 0, 0 is its own corner
// and it cannot draw over its neighbours. If the parent has no window yet, there is no DC and the
// canvas stays without a handle.
void TControlCanvas::CreateHandle() {
  TWinControl* parent = control_->Parent();
  if (auto* w = dynamic_cast<TWinControl*>(control_)) {
    window_ = w->Handle();
    dc_ = GetDC(window_);
  } else if (parent && parent->HandleAllocated()) {
    window_ = parent->Handle();
    dc_ = GetDC(window_);
    SetViewportOrgEx(dc_, control_->Left(), control_->Top(), nullptr);
    IntersectClipRect(dc_, 0, 0, control_->Width(), control_->Height());
  }
  if (dc_) SetHandle(dc_);
}

QV_SIMPLE_CLASS(TGraphicControl, TControl)

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), canvas_(new TControlCanvas(this)) {}

TGraphicControl::~TGraphicControl() = default;

// PaintControls sends WM_PAINT with a DC that is already shifted and clipped; the canvas uses it
// for the length of Paint only and gives it up when the lease ends, also on an exception. Without
// a DC the message is treated like any other.
void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT && m.WParam) {
    TCanvasDCLease lease(canvas_.get(), reinterpret_cast<HDC>(m.WParam));
    Paint();
    return;
  }
  TControl::Dispatch(m);
}

QV_SIMPLE_CLASS(TCustomControl, TWinControl)

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), canvas_(new TCanvas) {}
TCustomControl::~TCustomControl() = default;

// Overrides the step of PaintHandler that draws the window's own picture, so Paint runs before the
// windowless children are drawn over it.
void TCustomControl::PaintWindow(HDC DC) {
  TCanvasDCLease lease(canvas_.get(), DC);
  Paint();
}

void RegisterControlClasses() {
  RegisterComponentClass(TControl::StaticClass());
  RegisterComponentClass(TWinControl::StaticClass());
  RegisterComponentClass(TGraphicControl::StaticClass());
  RegisterComponentClass(TCustomControl::StaticClass());
}

}  // namespace qv
