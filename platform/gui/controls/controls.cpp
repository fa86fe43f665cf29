/*
 * Implements the behaviour a control has with or without a window of its own, and two bases that
 * paint through a canvas. Perform wraps a request in a TMessage and sends it through WindowProc;
 * WndProc does the early mouse work, Dispatch picks the reaction and DefaultHandler answers text
 * requests from text_. Most setters store a value and then Perform a CM_ message, so subclasses
 * can react in Dispatch. Colour, font and reading direction can follow the parent, each with a
 * flag that an own value clears. A windowless control draws and invalidates through its parent's
 * window, so much of the geometry here depends on parent_.
 */
#include "gui/controls/controls.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "classes/publish.h"
#include "gui/forms/actions.h"
#include "gui/forms/forms.h"
#include "gui/controls/hint_window.h"
#include "gui/forms/menus.h"
#include "gui/input/mouse_tracking.h"
#include "gui/graphics/rect_size.h"
#include "gui/controls/size_constraints.h"
#include "rtl/sysutils.h"

namespace qv {

// The list is built on the first call and shared afterwards, so the reference stays valid and the
// function also works during another unit's static initialisation.
const std::vector<std::string>& AlignmentNames() {
  static const std::vector<std::string> n{"taLeftJustify", "taRightJustify", "taCenter"};
  return n;
}

namespace {

// The names stand in the order of TAlign's enumerators. p.Enum gets only this list and the
// accessors, no numbers, so a name added here needs the same position in the enum.
const std::vector<std::string> kAlignNames{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
const std::vector<std::string> kBiDiNames{"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                          "bdRightToLeftReadingOnly"};
// These names are in bit order for the anchors_ mask: akLeft is 1, akTop 2, akRight 4, akBottom 8.
// The initial mask 3 is therefore 1 + 2, left and top.
const std::vector<std::string> kAnchorNames{"akLeft", "akTop", "akRight", "akBottom"};

}  // namespace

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
  // The last argument repeats the initial value of dragCursor_ in the class, so the two should
  // change together.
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
  // The pointer names a virtual method, so a call through it reaches the most derived WndProc.
  // Code that replaces WindowProc also sees what Perform sends.
  WindowProc = TWndMethod(this, &TControl::WndProc);
  // Each change the font reports lands in FontOnChange, which ends parentFont_ and sends
  // CM_FONTCHANGED.
  font_->OnChange = TNotifyEvent(this, &TControl::FontOnChange);
}

TControl::~TControl() {
  // Other modules and the parent hold plain pointers to this control, so they are told to drop
  // them while its members still exist.
  ForgetMouseControl(this);
  // A drag of this control, or over it, goes on without it.
  ForgetDragControl(this);
  // A hint pending or shown for this control goes with it.
  CancelHintFor(this);
  actionLink_.reset();
  if (parent_) parent_->RemoveControl(this);
}

void TControl::WndProc(TMessage& m) {
  if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST)) {
    HintMouseMessage(this, m);
    if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) {
      // A control that drags by itself starts dragging instead of being pressed.
      if (dragMode_ == dmAutomatic && !Designing()) {
        // Returning here skips Dispatch, so csClicked is not set and neither OnMouseDown nor a
        // click follows from this press.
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
      // Open modes such as a dropped-down list end before the press has any effect of its own.
      SendCancelMode(this);
      DefaultHandler(m);
      // A click needs both halves: the press sets csClicked here and the release tests it. A
      // release without a press on this control does not click.
      if (controlStyle_ & csClickEvents) controlState_ |= csClicked;
      // On a double click OnDblClick comes before OnMouseDown, and the latter gets ssDouble in its
      // shift state.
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
        // The flag is cleared before Click runs, so a handler that pumps messages or sends another
        // release cannot cause a second click from the same press.
        controlState_ &= ~csClicked;
        // The macros keep the sign, which matters when the mouse is left of or above the control:
        // x = -3 must not turn into 65533.
        POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        RECT cr = ClientRect();
        // PtInRect leaves out the right and bottom edges. With a width of 100, a release at x = 99
        // clicks and one at x = 100 does not. OnMouseUp follows in either case, after OnClick.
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
        font_->Assign(parent_->Font());
        // Assigning the font can run FontOnChange, which clears parentFont_. Setting it again
        // keeps the control following its parent.
        parentFont_ = true;
      }
      return;
    case CM_PARENTCOLORCHANGED:
      if (parentColor_ && parent_) {
        SetColor(parent_->Color());
        // SetColor treats the new colour as the control's own and clears the flag, so it has to be
        // restored. The same holds for the reading direction below.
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
      // The point is in screen coordinates, unlike that of the mouse button messages above.
      POINT pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      if (!Designing()) {
        POINT local = pt;
        // The pair -1, -1 is a marker and not a position, so it goes to the handler unconverted.
        // It is turned into a real screen point only after the handler has run.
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
        // The menu may serve several controls, so it is told which one it opens for before Popup
        // shows it.
        menu->SetPopupComponent(this);
        menu->Popup(pt.x, pt.y);
        m.Result = 1;
        return;
      }
      break;
    }
  }
  DefaultHandler(m);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::SendCancelMode(TControl* Sender) {
  // The walk starts at this control and does not stop at the first form, so a form placed inside
  // another passes the call on to the outer one too.
  for (TControl* c = this; c; c = c->parent_)
    if (auto* f = dynamic_cast<TCustomForm*>(c)) f->SendCancelMode(Sender);
}

void TControl::DefaultHandler(TMessage& m) {
  // A windowless control has no window procedure; WM_GETTEXT-style requests answer from
  // the stored text.
  if (m.Msg == WM_GETTEXTLENGTH) {
    m.Result = static_cast<LRESULT>(text_.size());
  } else if (m.Msg == WM_GETTEXT && m.LParam && m.WParam) {
    // WParam is the buffer size including the terminator. For a text of 5 characters and a buffer
    // of 4, n is min(5, 3) = 3 and the zero goes to index 3. The test for a nonzero WParam above
    // keeps the subtraction from wrapping round.
    size_t n = std::min(text_.size(), static_cast<size_t>(m.WParam) - 1);
    std::memcpy(reinterpret_cast<char*>(m.LParam), text_.data(), n);
    reinterpret_cast<char*>(m.LParam)[n] = 0;
    m.Result = static_cast<LRESULT>(n);
  } else if (m.Msg == WM_SETTEXT) {
    text_ = m.LParam ? reinterpret_cast<const char*>(m.LParam) : "";
    m.Result = 1;
  }
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The result starts at 0, which is what the caller gets when no handler sets one. The call is
  // synchronous, so pointers in LParam need to live only until it returns.
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
  if (controlStyle_ & csNoStdEvents) return;
  // WParam tells which keys and buttons are down but not that this is a second press, so the
  // caller passes ssDouble separately.
  MouseDown(button, KeysToShiftState(m.WParam) | shift, GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  if (controlStyle_ & csNoStdEvents) return;
  MouseUp(button, KeysToShiftState(m.WParam), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
}

void TControl::Click() {
  // A click runs the linked action, unless the control has a handler of its own.
  TBasicAction* action = Action();
  // ActionChange copies the action's OnExecute into OnClick. An equal handler therefore came from
  // the action and must run through the link; a different one belongs to the control and replaces
  // the action's.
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
  if (!actionLink_) {
    actionLink_ = std::make_unique<TBasicActionLink>(this);
    actionLink_->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
  }
  actionLink_->SetAction(v);
  // Asks to be told when the action is freed; Notification then drops the link, so Action()
  // returns null instead of a dead pointer.
  FreeNotification(v);
  // While either side is loading, values already set on the control win over the action's.
  // Otherwise the action's values overwrite them.
  ActionChange(v, Loading() || v->Loading());
}

void TControl::DoActionChange(TObject* Sender) {
  if (Sender && Sender == Action()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  // With CheckDefaults only a value still at its default gives way. A control captioned "Save"
  // keeps that text, an empty caption takes the action's; an enabled control can be disabled by
  // the action, but one already disabled stays so.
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
  if (parentShowHint_ && parent_) return parent_->ShowHint();
  return showHint_;
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool v) {
  // The parent's value is copied so that the control keeps it if it later stops following or has
  // no parent.
  if (v && parent_) showHint_ = parent_->ShowHint();
  parentShowHint_ = v;
}

void TControl::SetBiDiMode(TBiDiMode v) {
  // Setting a mode ends following the parent even when the mode is the one already in place; only
  // the message depends on a real change.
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

void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  if (AParent == this) throw EInvalidOperation("Ein Steuerelement kann nicht sein eigenes übergeordnetes Element sein");
  // The old parent lets go first, so the control is not in two child lists at once.
  if (parent_) parent_->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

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

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Limits are applied before the comparison, so a request that they cut back to the present size
  // counts as no change.
  ConstrainSize(AWidth, AHeight);
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  // Invalidated once with the old bounds and once with the new: the first call clears the place
  // the control leaves, the second paints where it arrives.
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

// The window already has this place, so the limits are not applied and nothing is invalidated;
// only the fields and those who depend on them catch up.
void TControl::UpdateBoundsRect(const RECT& r) {
  bool resized = RectWidth(r) != width_ || RectHeight(r) != height_;
  left_ = r.left;
  top_ = r.top;
  width_ = RectWidth(r);
  height_ = RectHeight(r);
  if (resized && !Loading()) Resize();
  if (parent_) parent_->ChildBoundsChanged(this);
}

RECT TControl::ClientRect() { return RECT{0, 0, width_, height_}; }

// ---- size limits

TSizeConstraints* TControl::Constraints() const {
  // Asking for the limits creates them, even through a const control. An existing object may thus
  // hold no limits, which is why Loaded also tests Empty().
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

void TControl::ConstrainTrackSize(MINMAXINFO& Info) const {
  if (!constraints_) return;
  const TSizeConstraints& c = *constraints_;
  // A limit of 0 or less means none. The stricter value wins: a tracking minimum of 120 with
  // MinWidth 200 becomes 200, and a tracking maximum of 1900 with MaxWidth 800 becomes 800.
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
  // Sending the present bounds through SetBounds applies the new limits. During loading this waits
  // for Loaded, as the size may not have been read yet.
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
  // Without a window the origin is added up along the parents. A control at 5, 7 in a parent whose
  // client area starts at 100, 200 has its origin at 105, 207.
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
  // This must come before visible_ changes: when hiding, the Invalidate that CM_VISIBLECHANGED
  // causes sees visible_ as false and does nothing, so the old picture would stay on the parent.
  InvalidateControl(true, false);
  visible_ = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0);
}

void TControl::Show() {
  if (parent_) parent_->Show();
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  Perform(CM_ENABLEDCHANGED);
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetColor(TColor v) {
  // Setting the colour already in place returns early and leaves parentColor_ as it was.
  if (color_ == v) return;
  color_ = v;
  parentColor_ = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
  if (parentColor_ == v) return;
  // The flag is stored before the message goes out, because the handler of CM_PARENTCOLORCHANGED
  // tests it.
  parentColor_ = v;
  if (v && parent_) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontOnChange(TObject*) {
  parentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() { Perform(CM_FONTCHANGED); }

void TControl::SetParentFont(bool v) {
  if (parentFont_ == v) return;
  parentFont_ = v;
  if (v && parent_) Perform(CM_PARENTFONTCHANGED);
}

std::string TControl::GetText() const {
  auto* self = const_cast<TControl*>(this);
  LRESULT len = self->Perform(WM_GETTEXTLENGTH);
  if (len <= 0) return std::string();
  // One extra byte makes room for the terminator: "abc" gives len 3 and a buffer of 4. The final
  // resize trims it and also copes with fewer characters copied than announced.
  std::string s(static_cast<size_t>(len) + 1, '\0');
  LRESULT got = self->Perform(WM_GETTEXT, static_cast<WPARAM>(s.size()), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(got, len))));
  return s;
}

void TControl::SetText(const std::string& v) {
  if (GetText() == v) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(v.c_str()));
  // Sent after the text is stored, since the handler measures the control anew with AdjustSize.
  Perform(CM_TEXTCHANGED);
}

void TControl::SetAlign(TAlign v) { align_ = v; }

void TControl::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  if (v) AdjustSize();
}

void TControl::AdjustSize() {
  if (!autoSize_ || Loading()) return;
  int w = width_, h = height_;
  // CanAutoSize may change w and h and decides whether they count. The version in TControl
  // refuses, so AutoSize has an effect only in classes that override it.
  if (CanAutoSize(w, h)) SetBounds(left_, top_, w, h);
}

void TControl::SetPopupMenu(TPopupMenu* v) {
  popupMenu_ = v;
  if (v) FreeNotification(v);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A freed popup menu must not stay behind as a dangling reference.
  if (Operation == TOperation::opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
  if (Operation == TOperation::opRemove && actionLink_ && AComponent == actionLink_->Action()) actionLink_.reset();
}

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
  // The position counts in the list without the control. Moving A to 1 in A, B, C leaves B, C and
  // then gives B, A, C. A negative or too large value puts it last.
  size_t at = v < 0 ? list.size() : std::min<size_t>(static_cast<size_t>(v), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), w);
  parent_->SetZOrderFromList();
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!IsVisible || !parent_ || !parent_->HandleAllocated()) return;
  // A control with its own window is left out, because the parent's area under it is not where it
  // paints.
  if (dynamic_cast<TWinControl*>(this)) return;
  RECT r = BoundsRect();
  // The last argument asks for the background to be erased; an opaque control covers its whole
  // area and does without, which avoids flicker.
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

void TControl::BringToFront() {
  if (!parent_) return;
  auto& v = parent_->controls_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) {
    v.erase(it);
    // The end of controls_ is the front, and SendToBack inserts at the beginning. Windows are also
    // moved in the system's own order, while tabList_ is left alone.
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

// ---------------------------------------------------------------- canvases and painting bases

void TControlCanvas::FreeHandle() {
  if (dc_) {
    // The canvas lets go of its drawing objects and the handle before the DC goes back to the
    // window, so it cannot draw on a released DC.
    DeselectHandles();
    SetHandle(nullptr);
    ReleaseDC(window_, dc_);
    dc_ = nullptr;
  }
}

void TControlCanvas::CreateHandle() {
  TWinControl* parent = control_->Parent();
  if (auto* w = dynamic_cast<TWinControl*>(control_)) {
    window_ = w->Handle();
    dc_ = GetDC(window_);
  } else if (parent && parent->HandleAllocated()) {
    window_ = parent->Handle();
    dc_ = GetDC(window_);
    // The origin moves first because the clip rectangle is given in the shifted coordinates. For a
    // control at 30, 40 with width 50, clipping from 0 to 50 covers 30 to 80 in the parent's
    // window.
    SetViewportOrgEx(dc_, control_->Left(), control_->Top(), nullptr);
    IntersectClipRect(dc_, 0, 0, control_->Width(), control_->Height());
  }
  // A windowless control whose parent has no window gets no DC, and the canvas is left without a
  // handle.
  if (dc_) SetHandle(dc_);
}

QV_SIMPLE_CLASS(TGraphicControl, TControl)

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), canvas_(new TControlCanvas(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& m) {
  // A windowless control is painted into a DC handed over in WParam. Without one the message goes
  // on to TControl.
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

void TCustomControl::PaintWindow(HDC DC) {
  // The lease ties the canvas to this DC for the length of the method, so Paint can simply draw on
  // Canvas().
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
