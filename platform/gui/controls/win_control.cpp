// TWinControl: the control that owns a window, and the binding of its window to it (the
// window procedure of every control window and the look-up of the control of a window).
#include "gui/controls/controls.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_set>

#include "classes/publish.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui/input/mouse_tracking.h"
#include "gui/messages/reflected_messages.h"
#include "gui/controls/size_constraints.h"
#include "rtl/sysutils.h"

namespace qv {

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
  bool Contains(const TWinControl* Control) {
    std::lock_guard<std::mutex> hold(lock_);
    return set_.count(Control) != 0;
  }

 private:
  std::mutex lock_;
  std::unordered_set<const TWinControl*> set_;
};

TLiveControls& LiveControls() {
  static TLiveControls* live = new TLiveControls;  // outlives the controls freed at exit
  return *live;
}

void BindWindow(HWND Wnd, TWinControl* Control) {
  SetWindowLongPtrA(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Control));
}

// Original window procedures of the system classes that our classes copy, by class name.
std::map<std::string, WNDPROC>& SubclassedProcs() {
  static std::map<std::string, WNDPROC> procs;
  return procs;
}

}  // namespace

LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* control = TWinControl::FindControl(hwnd);
  if (!control) {
    control = creationControl;
    if (!control) return DefWindowProcA(hwnd, msg, wp, lp);
    creationControl = nullptr;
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
    HandleControlException(control, e);
  } catch (...) {
    HandleControlException(control, Exception(SUnknown));
  }
  return m.Result;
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
  LiveControls().Add(this);
}

TWinControl::~TWinControl() {
  Destroying_();
  if (parent_) parent_->RemoveControl(this);
  DestroyHandle();
  // Child controls are freed with their parent, last first.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    RemoveControl(c);
    Free(c);
  }
  LiveControls().Remove(this);
}

TWinControl* TWinControl::FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Handle, GWLP_USERDATA));
  if (!control || !LiveControls().Contains(control) || control->handle_ != Handle) return nullptr;
  return control;
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  UpdateBounds();
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  InitializeWindow();
  // Children that already have windows (re-created parent) follow in tab order.
  SetZOrderFromList();
}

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
  p.WindowClass.lpfnWndProc = DefWindowProcA;
  p.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  p.WindowClass.hbrBackground = nullptr;
  p.WindowClass.hInstance = GetModuleHandleA(nullptr);
  p.WinClassName = ClassName();
}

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
  GuardPointerMessages();
  controlState_ |= csCreating;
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
  text_ = GetText();
  DestroyWindow(handle_);
}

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
  const bool wasShowing = showing_;
  const bool wasFocused = GetFocus() == handle_;
  DestroyHandle();
  if (wasShowing) UpdateShowing();
  else HandleNeeded();
  if (!handle_) return;
  if (wasFocused && IsWindowVisible(handle_)) ::SetFocus(handle_);
  // The new window is in place: the control takes up its state again as on an activation,
  // and those who keep the window's size give it back.
  Perform(CM_UIACTIVATE);
  Perform(CM_WNDRECREATED);
}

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

RECT TWinControl::ClientRect() {
  RECT r{0, 0, width_, height_};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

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

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it == controls_.end()) return;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(c), 0);
  c->Invalidate();
  it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    auto t = std::find(tabList_.begin(), tabList_.end(), w);
    if (t != tabList_.end()) tabList_.erase(t);
    if (w->handle_ && !(ComponentState() & csDestroying)) w->DestroyHandle();
  }
  if (mouseControl_ == c) mouseControl_ = nullptr;
  if (captureControl_ == c) captureControl_ = nullptr;
  c->parent_ = nullptr;
}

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
  SetWindowOrgEx(DC, -X, -Y, nullptr);
  SendMessageA(handle_, WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  RestoreDC(DC, saved);
}

void TWinControl::UpdateShowing() {
  bool show = Visible() && (parent_ ? parent_->showing_ : true);
  if (show && !handle_) CreateHandle();
  if (show) {
    // Children first, while this window is still hidden.
    for (size_t i = 0; i < controls_.size(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(controls_[i])) {
        showing_ = true;
        w->UpdateShowing();
      }
    SetZOrderFromList();
  }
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
    if (GetClipBox(DC, &clip) != NULLREGION && !IntersectRect(&clip, &clip, &r)) continue;
    int saved = SaveDC(DC);
    POINT org;
    GetWindowOrgEx(DC, &org);
    SetWindowOrgEx(DC, org.x - c->left_, org.y - c->top_, nullptr);
    IntersectClipRect(DC, 0, 0, c->width_, c->height_);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, saved);
  }
}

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
  if (began) EndPaint(handle_, &ps);
  m.Result = 0;
}

bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* target = nullptr;
  POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  if (captureControl_ && GetCapture() == handle_) {
    target = captureControl_;
  } else {
    target = ControlAtPos(p, false);
  }
  if (!target) return false;
  TMessage tm{m.Msg, m.WParam, MAKELPARAM(p.x - target->left_, p.y - target->top_), 0};
  if (m.Msg == WM_LBUTTONDOWN && (target->controlStyle_ & csCaptureMouse)) {
    captureControl_ = target;
    SetCapture(handle_);
  } else if (m.Msg == WM_LBUTTONUP && captureControl_) {
    captureControl_ = nullptr;
    if (GetCapture() == handle_) ReleaseCapture();
  }
  target->WindowProc(tm);
  m.Result = tm.Result;
  return true;
}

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
  if (Perform(WM_GETDLGCODE, Key, reinterpret_cast<LPARAM>(&msg)) & mask) return false;
  TCustomForm* form = GetParentForm(this);
  return form && form->Perform(CM_DIALOGKEY, Key, KeyData) != 0;
}

bool TWinControl::IsDialogChar(WPARAM CharCode, LPARAM KeyData) {
  TCustomForm* form = GetParentForm(this);
  return form && form->Perform(CM_DIALOGCHAR, CharCode, KeyData) != 0;
}

void TWinControl::NotifyControls(TMessage& m) {
  // Re-read the count on every pass: a handler may add or remove controls.
  for (size_t i = 0; i < controls_.size(); ++i) {
    TMessage copy{m.Msg, m.WParam, m.LParam, 0};
    controls_[i]->WindowProc(copy);
  }
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { OnKeyPress(this, Key); }
void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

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
        HWND item = GetDlgItem(handle_, static_cast<int>(mis->CtlID));
        if (item) {
          ReflectNotification(m, item);
          return;
        }
      }
      break;
    }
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
      text_ = GetText();
      break;
    case WM_NCDESTROY: {
      HWND h = handle_;
      DefaultHandler(m);
      if (GetWindowLongPtrA(h, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) BindWindow(h, nullptr);
      if (handle_ == h) handle_ = nullptr;
      showing_ = false;
      return;
    }
    case CM_COLORCHANGED:
      brush_->SetColor(Color());
      Invalidate();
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

void TWinControl::DefaultHandler(TMessage& m) {
  if (!handle_) {
    TControl::DefaultHandler(m);
    return;
  }
  m.Result = CallWindowProcA(DefWndProc ? DefWndProc : DefWindowProcA, handle_, m.Msg, m.WParam, m.LParam);
}

}  // namespace qv
