/*
 * Runs a form's life from its stored layout to its release, as a normal, embedded or MDI window.
 * AfterConstruction reads the layout while the setters mostly just store values; CreateParams and
 * CreateWnd later turn those values into a window, and can do so again after a rebuild. Window
 * messages arrive in Dispatch, which fires the form's events and passes on what it does not finish
 * to the base class. Screen and Application hold bare pointers to the forms, entered and cleared
 * as forms come and go. MDI children live in the client window of an MDI form and lend it their
 * menu while active.
 */
#include "gui/forms/forms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/forms/menus.h"
#include "gui/graphics/rect_size.h"
#include "gui/controls/tab_order.h"
#include "rtl/sysutils.h"

namespace qv {

namespace {
// The names stand in the declaration order of the enums in forms.h and must be kept in step with
// them.
const std::vector<std::string> kBorderStyleNames{"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"};
// These stand for bits: the name at index i belongs to 1 << i, so biMaximize at index 2 is 4.
const std::vector<std::string> kBorderIconNames{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
const std::vector<std::string> kWindowStateNames{"wsNormal", "wsMinimized", "wsMaximized"};
const std::vector<std::string> kFormStyleNames{"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
const std::vector<std::string> kPositionNames{"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                              "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                              "poOwnerFormCenter"};
}  // namespace

// ---------------------------------------------------------------- TCustomForm

QV_BEGIN_CLASS(TCustomForm, TScrollingWinControl)
  p.Ref("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  p.Set("BorderIcons", kBorderIconNames, &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons);
  p.Enum("BorderStyle", kBorderStyleNames, &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle);
  p.Int("BorderWidth", &TCustomForm::BorderWidth, &TCustomForm::SetBorderWidth);
  p.Enum("FormStyle", kFormStyleNames, &TCustomForm::FormStyle, &TCustomForm::SetFormStyle);
  p.Ref("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
  p.Ref("WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu);
  p.Bool("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder);
  p.Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
  p.Enum("Position", kPositionNames, &TCustomForm::Position, &TCustomForm::SetPosition);
  p.Int("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
  p.Enum("WindowState", kWindowStateNames, &TCustomForm::WindowState, &TCustomForm::SetWindowState);
  p.Event("OnActivate", &TCustomForm::OnActivate);
  p.Event("OnClose", &TCustomForm::OnClose);
  p.Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
  p.Event("OnCreate", &TCustomForm::OnCreate);
  p.Event("OnDeactivate", &TCustomForm::OnDeactivate);
  p.Event("OnDestroy", &TCustomForm::OnDestroy);
  p.Event("OnHide", &TCustomForm::OnHide);
  p.Event("OnPaint", &TCustomForm::OnPaint);
  p.Event("OnShow", &TCustomForm::OnShow);
QV_END_CLASS

QV_SIMPLE_CLASS(TForm, TCustomForm)

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner), canvas_(new TCanvas) {
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
  SetControlStyle(ControlStyle() | csAcceptsControls);
  width_ = 320;
  height_ = 240;
  // Forms are entered in the order they are made, and the MDI child numbering follows this order.
  if (Screen) Screen->forms_.push_back(this);
}

TCustomForm::~TCustomForm() {
  // The window goes while the form is still a form: the menu bar and the MDI bookkeeping
  // are handled by DestroyWnd.
  Destroying_();
  DestroyHandle();
  // Screen and Application keep plain pointers, so each one naming this form has to go before its
  // memory does. Both globals may be null.
  if (Screen) {
    auto& v = Screen->forms_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
  }
  if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

// The order matters. The layout is looked up by the class name in capitals, so TForm itself reads
// TFORM. Loading ends before OnCreate, so that the setters a handler calls take effect at once,
// and the form is shown only after OnCreate has run.
void TCustomForm::AfterConstruction() {
  TScrollingWinControl::AfterConstruction();
  formState_ |= fsCreating;
  ReadLayoutResource(this, UpperCase(ClassName()));
  SetLoadingState(false);
  formState_ &= ~fsCreating;
  DoCreate();
  if (Visible()) UpdateShowing();
}

// OnDestroy runs here, before the destructors, while the form and its fields are still whole. A
// failing handler is reported and does not stop the destruction.
void TCustomForm::BeforeDestruction() {
  if (!Destroying()) {
    try {
      DoDestroy();
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(this, e);
    }
  }
  TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
  try {
    OnCreate(this);
  } catch (const std::exception& e) {
    // As the class library does: a failing OnCreate is reported and creation goes on.
    if (!Application) throw;
    Application->HandleException(this, e);
  }
}

void TCustomForm::DoDestroy() { OnDestroy(this); }
void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }
void TCustomForm::Paint() { OnPaint(this); }

// The border is made of window style bits that CreateParams works out, so a change rebuilds an
// existing window. During loading the value is only stored.
void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  if (HandleAllocated() && !Loading()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(uint32_t v) {
  if (v == borderIcons_) return;
  borderIcons_ = v;
  if (HandleAllocated() && !Loading()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (v == formStyle_) return;
  formStyle_ = v;
  if (HandleAllocated())
    SetWindowPos(handle_, v == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The user can minimise or maximise the window without passing through SetWindowState, so a live
// window is asked and windowState_ serves only when there is none.
TWindowState TCustomForm::WindowState() const {
  if (handle_) {
    if (IsIconic(handle_)) return wsMinimized;
    if (IsZoomed(handle_)) return wsMaximized;
    return wsNormal;
  }
  return windowState_;
}

// For a form not yet showing the state is just remembered; the CM_SHOWINGCHANGED case picks its
// show command from it.
void TCustomForm::SetWindowState(TWindowState v) {
  windowState_ = v;
  if (handle_ && Showing())
    ShowWindow(handle_, v == wsMinimized ? SW_MINIMIZE : v == wsMaximized ? SW_MAXIMIZE : SW_RESTORE);
}

namespace {
// The form an MDI child is made in.
TCustomForm* MDIParentForm() {
  if (Application && Application->MainForm() && Application->MainForm()->FormStyle() == fsMDIForm)
    return Application->MainForm();
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->FormStyle() == fsMDIForm && !Screen->Forms(i)->Destroying()) return Screen->Forms(i);
  return nullptr;
}
// Callers test this before GetMenu, because a child window keeps its control id where a top-level
// window keeps its menu.
bool IsChildWindow(HWND Wnd) { return (GetWindowLongW(Wnd, GWL_STYLE) & WS_CHILD) != 0; }
}  // namespace

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // Freed references go, so that activation never focuses a freed control.
  if (Operation == TOperation::opRemove) {
    if (AComponent == activeControl_) activeControl_ = nullptr;
    if (AComponent == focusedControl_) focusedControl_ = nullptr;
    if (AComponent == windowMenu_) windowMenu_ = nullptr;
    if (AComponent == menu_) {
      // The handle may name a window the system has already destroyed, hence IsWindow. The bar is
      // taken off while the form still knows which menu it belonged to.
      if (handle_ && IsWindow(handle_) && !IsChildWindow(handle_) && GetMenu(handle_)) ::SetMenu(handle_, nullptr);
      menu_ = nullptr;
    }
  }
}

void TCustomForm::SetWindowMenu(TMenuItem* v) {
  windowMenu_ = v;
  // Asks to be told when the item is freed, so that Notification can clear windowMenu_.
  if (v) v->FreeNotification(this);
}

// Without a client window the loop does not start and the count is 0. The parent test leaves out
// the children of other MDI forms, and HandleAllocated keeps Handle from being asked of a form
// without a window.
int TCustomForm::MDIChildCount() const {
  int n = 0;
  for (int i = 0; clientHandle_ && Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->Handle()) == clientHandle_) ++n;
  }
  return n;
}

// Index counts down only on a matching child, because it is tested last in the chain. For Index 1
// the first match compares 1 with 0 and leaves 0, and the second match is returned. A negative or
// too large Index ends in null.
TCustomForm* TCustomForm::MDIChildren(int Index) const {
  for (int i = 0; clientHandle_ && Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->Handle()) == clientHandle_ && Index-- == 0)
      return f;
  }
  return nullptr;
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  if (!clientHandle_) return nullptr;
  HWND active = reinterpret_cast<HWND>(SendMessageA(clientHandle_, WM_MDIGETACTIVE, 0, 0));
  return active ? dynamic_cast<TCustomForm*>(FindControl(active)) : nullptr;
}

// MDI frames and children need the system's own default procedures for activation, menus and the
// maximised state. The frame branch waits for the client window, so messages that arrive while the
// frame is being created go to the base class. The child branch looks at the real window style,
// not at the stored form style alone.
void TCustomForm::DefaultHandler(TMessage& m) {
  if (handle_ && formStyle_ == fsMDIForm && clientHandle_) {
    m.Result = DefFrameProcA(handle_, clientHandle_, m.Msg, m.WParam, m.LParam);
    return;
  }
  if (handle_ && formStyle_ == fsMDIChild && (GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_MDICHILD)) {
    m.Result = DefMDIChildProcA(handle_, m.Msg, m.WParam, m.LParam);
    return;
  }
  TWinControl::DefaultHandler(m);
}

void TCustomForm::MergeMenu(TMainMenu* Menu) {
  // A form without a main menu has no line to merge into, so the call does nothing.
  if (menu_) menu_->Merge(Menu);
}

namespace {
// An MDI child's menu shown merged into its parent's line: taken out again.
void UnmergeChildMenu(TCustomForm* Child) {
  if (!Child->Menu()) return;
  // Another child may have merged its menu already, so the parent's line is cleared only while it
  // still shows this child's menu. When B has taken over from A, a late call for A leaves B's menu
  // alone.
  TCustomForm* parent = MDIParentForm();
  if (parent && parent != Child && parent->Menu() && parent->Menu()->MergedMenu() == Child->Menu())
    parent->MergeMenu(nullptr);
}

// A container that is not showing ends the walk for its whole subtree. The control count is read
// anew on each pass because an update handler may change it.
void TraverseActionClients(TWinControl* Container) {
  if (!Container->Showing()) return;
  for (int i = 0; i < Container->ControlCount(); ++i) {
    TControl* c = Container->Controls(i);
    if (c->Visible()) c->InitiateAction();
    if (auto* w = dynamic_cast<TWinControl*>(c)) TraverseActionClients(w);
    // A handler may have removed controls.
    if (i >= Container->ControlCount()) break;
  }
}
}  // namespace

void TCustomForm::UpdateActions() {
  if (!Showing() || Destroying()) return;
  InitiateAction();
  TraverseActionClients(this);
}

void TCustomForm::SetMenu(TMainMenu* v) {
  if (v == menu_) return;
  // The old menu may have been tied to another window since, so its window handle is cleared only
  // when it is this form's.
  if (menu_ && menu_->WindowHandle() == handle_) menu_->SetWindowHandle(nullptr);
  menu_ = v;
  if (v) v->FreeNotification(this);
  AttachMenu();
}

// Called both when the menu is set and when a window is made, since either can come first; without
// a window it does nothing and CreateWnd repeats it. A null bar removes the present one.
void TCustomForm::AttachMenu() {
  if (!handle_ || formStyle_ == fsMDIChild) return;
  HMENU bar = menu_ ? menu_->Handle() : nullptr;
  if (GetMenu(handle_) != bar) ::SetMenu(handle_, bar);
  if (menu_) menu_->SetWindowHandle(handle_);
}

// The focus moves at once only when the window is visible and the control can take it. Otherwise
// the choice is kept, and WM_ACTIVATE gives the control the focus later.
void TCustomForm::SetActiveControl(TWinControl* v) {
  activeControl_ = v;
  if (v) v->FreeNotification(this);
  if (v && !Loading() && handle_ && IsWindowVisible(handle_) && v->CanFocus()) v->SetFocus();
}

TCustomForm* GetParentForm(TControl* Control) {
  // Climbs to the topmost parent, so for a form embedded in another form's control the outer form
  // is returned. A null control, or a top parent that is no form, gives null.
  TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  return dynamic_cast<TCustomForm*>(c);
}

// Moving from Edit1 in Panel1 to Edit2 in Panel2 sends CM_EXIT to Edit1 and Panel1, then CM_ENTER
// to Panel2 and Edit2. Within one panel only the two edits hear of it, as the panel holds both.
// The new control is stored before any message goes out: a handler that moves the focus again
// starts a nested call, and the outer one sees the difference and stops.
void TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (!Control || Control == focusedControl_ || !ContainsControl(Control)) return;
  TWinControl* old = focusedControl_;
  focusedControl_ = Control;
  Control->FreeNotification(this);
  if (Control != this) {
    // The active control follows the focus, so that the form gives the focus back to the same
    // control when it is next activated.
    activeControl_ = Control;
    Control->FreeNotification(this);
  }
  // Out of the old control and its parents that do not hold the new one...
  for (TWinControl* c = old; c && c != this && !c->ContainsControl(Control); c = c->Parent()) {
    c->Perform(CM_EXIT);
    if (focusedControl_ != Control) return;  // the focus moved on meanwhile
  }
  // ...and into the new one's parents that do not hold the old one, outermost first.
  std::vector<TWinControl*> entered;
  for (TWinControl* c = Control; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
    entered.push_back(c);
  for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
    (*it)->Perform(CM_ENTER);
    if (focusedControl_ != Control) return;
  }
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
}

void TCustomForm::SendCancelMode(TControl* Sender) {
  if (active_ && activeControl_) activeControl_->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TCustomForm::SetClientWidth(int v) {
  // A value of -1 means that no client size was asked for, and then the outer width_ decides.
  // During loading the size is only stored, for CreateParams to use.
  clientWidth_ = v;
  if (!Loading()) ApplyClientSize();
}

void TCustomForm::SetClientHeight(int v) {
  clientHeight_ = v;
  if (!Loading()) ApplyClientSize();
}

void TCustomForm::ApplyClientSize() {
  if (!handle_) return;
  RECT cr;
  GetClientRect(handle_, &cr);
  // The client rectangle starts at 0, so right and bottom are its present size. With 400 wanted
  // and 384 there, dw is 16 and a window 400 wide grows to 416. A side without a stored size gets
  // a difference of 0 and is left alone.
  int dw = clientWidth_ >= 0 ? clientWidth_ - cr.right : 0;
  int dh = clientHeight_ >= 0 ? clientHeight_ - cr.bottom : 0;
  if (dw || dh) SetBounds(left_, top_, width_ + dw, height_ + dh);
}

RECT TCustomForm::ClientRect() {
  if (handle_) return TWinControl::ClientRect();
  TCreateParams p;
  CreateParams(p);
  return RECT{0, 0, p.Width, p.Height};  // an estimate before the window exists
}

void TCustomForm::CreateParams(TCreateParams& p) {
  TScrollingWinControl::CreateParams(p);
  // The base class's styles are replaced, not extended: a form's frame follows from its border
  // style and icons alone.
  p.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  p.ExStyle = 0;
  DWORD iconStyle = 0;
  switch (borderStyle_) {
    case bsNone:
      p.Style |= WS_POPUP;
      break;
    case bsSingle:
      p.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      p.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      p.Style |= WS_POPUP | WS_CAPTION;
      p.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      p.Style |= WS_CAPTION;
      p.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      p.Style |= WS_CAPTION | WS_THICKFRAME;
      p.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  // The caption buttons hang on the system menu: without biSystemMenu the other icon bits have no
  // effect.
  if (borderStyle_ != bsNone && (borderIcons_ & biSystemMenu)) {
    iconStyle |= WS_SYSMENU;
    if (borderStyle_ != bsDialog && borderStyle_ != bsToolWindow && borderStyle_ != bsSizeToolWin) {
      if (borderIcons_ & biMinimize) iconStyle |= WS_MINIMIZEBOX;
      if (borderIcons_ & biMaximize) iconStyle |= WS_MAXIMIZEBOX;
    }
    // The help button is offered to dialogs only, which get no minimise or maximise box here;
    // Windows does not show it beside those.
    if (borderStyle_ == bsDialog && (borderIcons_ & biHelp)) p.ExStyle |= WS_EX_CONTEXTHELP;
  }
  p.Style |= iconStyle;
  if (formStyle_ == fsStayOnTop) p.ExStyle |= WS_EX_TOPMOST;
  // For a window without WS_CHILD this is the owner, not a parent. Being owned by the application
  // window is what makes the forms vanish with it when it is minimised.
  p.WndParent = Application ? Application->Handle() : nullptr;
  p.WindowClass.style = CS_DBLCLKS;
  p.WindowClass.hIcon = Application ? Application->Icon() : nullptr;
  if (Parent() && formStyle_ != fsMDIChild) {
    // A form placed inside another control is a child window of that control.
    p.Style = (p.Style & ~WS_POPUP) | WS_CHILD;
    p.WndParent = Parent()->Handle();
  }
  if (formStyle_ == fsMDIChild) {
    TCustomForm* parent = MDIParentForm();
    if (!parent) throw EInvalidOperation("Formular kann nicht erzeugt werden. Zur Zeit sind keine MDI-Formulare aktiv");
    // The client window is made in the parent's CreateWnd, so the parent needs its window before
    // ClientHandle can be read.
    parent->HandleNeeded();
    // WS_POPUP and WS_CHILD exclude each other, so the first is removed before the second is set.
    p.Style = (p.Style & ~WS_POPUP) | WS_CHILD;
    p.ExStyle |= WS_EX_MDICHILD;
    p.WndParent = parent->ClientHandle();
  }
  // The stored client size decides the window size.
  RECT r{0, 0, clientWidth_ >= 0 ? clientWidth_ : width_, clientHeight_ >= 0 ? clientHeight_ : height_};
  // The wanted client area is grown by the frame. If 0, 0, 400, 300 becomes -8, -31, 408, 308, the
  // window is made 416 by 339. The styles must be final by now, as they decide the frame. The
  // system call allows for a one-line menu bar only; ApplyClientSize corrects the rest once the
  // window exists.
  if (clientWidth_ >= 0 || clientHeight_ >= 0) {
    AdjustWindowRectEx(&r, p.Style, menu_ && formStyle_ != fsMDIChild, p.ExStyle);
    p.Width = clientWidth_ >= 0 ? RectWidth(r) : width_;
    p.Height = clientHeight_ >= 0 ? RectHeight(r) : height_;
  }
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  // fsCreatedMDIChild: the window was made as a child of the MDI client (it lasts as long as
  // the window).
  if (formStyle_ == fsMDIChild && handle_ && (GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_MDICHILD))
    formState_ |= fsCreatedMDIChild;
  if (formStyle_ == fsMDIForm) {
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = windowMenu_ && windowMenu_->Count() > 0 ? windowMenu_->Handle() : nullptr;
    // The system numbers the MDI children upwards from this command id, so ids of menu items must
    // stay out of that range.
    ccs.idFirstChild = 0xFF00;
    RECT r{};
    GetClientRect(handle_, &r);
    clientHandle_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL,
                                    0, 0, r.right, r.bottom, handle_, nullptr, GetModuleHandleA(nullptr), &ccs);
  }
  // The menu bar takes its height from the client area, so it has to be in place before
  // ApplyClientSize measures it.
  AttachMenu();
  ApplyClientSize();
}

void TCustomForm::DestroyWnd() {
  if (!handle_) return;
  formState_ &= ~fsCreatedMDIChild;
  // The system would destroy the bar with the window; the menu keeps its handle.
  if (!IsChildWindow(handle_) && GetMenu(handle_)) ::SetMenu(handle_, nullptr);
  // The client window is a child of this one and dies with it, so its handle is forgotten first.
  clientHandle_ = nullptr;
  if (formStyle_ == fsMDIChild) UnmergeChildMenu(this);
  if (formStyle_ == fsMDIChild && IsChildWindow(handle_) && (GetWindowLongW(handle_, GWL_EXSTYLE) & WS_EX_MDICHILD)) {
    // The MDI client takes the child off its list as it destroys it.
    text_ = GetText();
    // This path returns without the base class's DestroyWnd, which is why the caption was saved
    // just above.
    SendMessageA(GetParent(handle_), WM_MDIDESTROY, reinterpret_cast<WPARAM>(handle_), 0);
    return;
  }
  TWinControl::DestroyWnd();
}

void TCustomForm::PaintWindow(HDC DC) {
  // The lease has to stay in scope until Paint returns, because OnPaint handlers draw through
  // canvas_.
  TCanvasDCLease lease(canvas_.get(), DC);
  Paint();
}

void TCustomForm::UpdateShowing() { TWinControl::UpdateShowing(); }

void TCustomForm::SetWindowToMonitor() {
  // Placement happens once in the form's life, so that a form hidden and shown again stays where
  // the user moved it.
  if (positioned_ || !handle_) return;
  positioned_ = true;
  RECT target{};
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      target = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* main = Application ? Application->MainForm() : nullptr;
      // The main form cannot be centred on itself, and one without a window has no rectangle, so
      // both cases fall back to the screen.
      if (!main || main == this || !main->HandleAllocated()) {
        target = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      } else {
        GetWindowRect(main->Handle(), &target);
      }
      break;
    }
    default:
      return;
  }
  // On a screen of 1920 by 1080 a form of 320 by 240 lands at 800, 420. A form larger than its
  // target would get a negative offset; the lower limit of 0 in SetBounds keeps its top left
  // corner, and so its caption, on the screen.
  int x = target.left + (RectWidth(target) - width_) / 2;
  int y = target.top + (RectHeight(target) - height_) / 2;
  SetBounds(std::max(0, x), std::max(0, y), width_, height_);
}

void TCustomForm::Show() {
  // Visibility comes first, because BringToFront leaves a hidden top-level window alone.
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::BringToFront() {
  if (handle_ && formStyle_ == fsMDIChild && IsChildWindow(handle_)) {
    // MDI children are activated through their client window, which then sends WM_MDIACTIVATE to
    // the children concerned, and that in turn swaps the merged menus.
    SendMessageA(GetParent(handle_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(handle_), 0);
    return;
  }
  if (handle_ && IsWindowVisible(handle_)) {
    SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(handle_);
  }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

// A modal form only gets its result set, and neither OnCloseQuery nor OnClose runs on that path.
// Otherwise OnCloseQuery can refuse, then OnClose may change the action, which starts as caHide.
// For the main form every action but caNone ends the application.
void TCustomForm::Close() {
  if (formState_ & fsModal) {
    modalResult_ = 2;  // mrCancel
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

void TCustomForm::Release() {
  // The message is posted, not sent, so Release returns first and the form is freed when the
  // message is later taken from the queue. An event handler of the form can therefore finish its
  // work after calling it.
  if (handle_) PostMessageA(handle_, CM_RELEASE, 0, 0);
}

// A case that returns has dealt with the message completely; one that breaks lets the base class
// see it as well.
void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_SHOWINGCHANGED: {
      // fsShowing marks the form while it is being shown or hidden (what answers the
      // activation and painting messages of the showing can tell).
      struct ShowingMark {
        uint32_t& State;
        ~ShowingMark() { State &= ~fsShowing; }
      } mark{formState_};
      // The mark's destructor clears the flag again on every way out of this case, exceptions
      // included.
      formState_ |= fsShowing;
      if (Showing()) {
        // The application window (the taskbar button) is shown before OnShow runs, so
        // that an OnShow handler can hide it again.
        if (Application && Application->MainForm() == this && Application->handle_ &&
            !IsWindowVisible(Application->handle_))
          ShowWindow(Application->handle_, SW_SHOWNOACTIVATE);
        // A failing OnShow is reported and the form is still placed and shown.
        try {
          DoShow();
        } catch (const std::exception& e) {
          if (Application) Application->HandleException(this, e);
        }
        // Placed after OnShow, so that a size set in the handler counts for the centring, and
        // before ShowWindow, so that the form does not appear in one spot and jump to another.
        SetWindowToMonitor();
        int cmd = windowState_ == wsMinimized ? SW_SHOWMINNOACTIVE
                : windowState_ == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        ShowWindow(handle_, cmd);
      } else {
        try {
          DoHide();
        } catch (const std::exception& e) {
          if (Application) Application->HandleException(this, e);
        }
        ShowWindow(handle_, SW_HIDE);
      }
      return;
    }
    case WM_CLOSE:
      Close();
      return;
    // LParam is null for menus and accelerators, whose high word is 0 or 1. A notification from a
    // control carries the control's window there and goes on to the base class.
    case WM_COMMAND:
      // A command of the menu bar (or of its accelerators) runs its item's click.
      if (m.LParam == 0 && HIWORD(m.WParam) <= 1 && menu_ && menu_->DispatchCommand(LOWORD(m.WParam))) {
        m.Result = 0;
        return;
      }
      break;
    // DestroyWnd does the same, but this message also comes when the window is destroyed from
    // outside, for instance along with its parent.
    case WM_DESTROY:
      // The system would destroy the bar with the window; the menu keeps its handle.
      if (!IsChildWindow(handle_) && GetMenu(handle_)) ::SetMenu(handle_, nullptr);
      clientHandle_ = nullptr;
      break;
    case WM_QUERYENDSESSION:
      // A result of 0 refuses the end of the session. The question alone is asked here; the form
      // is not closed.
      m.Result = CloseQuery() ? 1 : 0;
      return;
    // The system uses the low four bits of WParam for itself, so they are masked off: 0xF022
    // becomes 0xF020, which is SC_MINIMIZE.
    case WM_SYSCOMMAND:
      // The main form minimises the whole application: the application window (the
      // taskbar button) goes to the taskbar and takes its forms with it. The application
      // window's procedure does it, so that its hooks see the command.
      if ((m.WParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
        m.Result = SendMessageA(Application->Handle(), WM_SYSCOMMAND, m.WParam, m.LParam);
        return;
      }
      break;
    case WM_ACTIVATE:
      active_ = LOWORD(m.WParam) != WA_INACTIVE;
      // Losing activation does not clear the entry, so Screen goes on naming the form that was
      // active last.
      if (Screen && active_) Screen->activeForm_ = this;
      DefaultHandler(m);
      Perform(active_ ? CM_ACTIVATE : CM_DEACTIVATE);
      if (active_ && activeControl_ && activeControl_->CanFocus() && activeControl_->HandleAllocated()) {
        ::SetFocus(activeControl_->Handle());
        // SetFocus runs focus handlers before it returns, and these may have cleared
        // activeControl_, hence the second test.
        if (activeControl_) activeControl_->Perform(CM_UIACTIVATE);
      }
      return;
    case CM_ACTIVATE:
      OnActivate(this);
      return;
    case CM_DEACTIVATE:
      OnDeactivate(this);
      return;
    case CM_DIALOGKEY:
      // Tab (without Alt and Ctrl) moves the focus on in tab order, Shift+Tab back.
      if (IsTabMoveKey(m.WParam)) {
        // When the form has recorded no focused control, the search starts from the window that
        // has the system focus.
        FocusNextByTab(this, focusedControl_ ? focusedControl_ : TWinControl::FindControl(GetFocus()));
        m.Result = 1;
        return;
      }
      // The arrow keys (without Alt) move the focus among the controls of the focused one's
      // group (its parent), in tab order, also to those that are no tab stops.
      if ((m.WParam == VK_LEFT || m.WParam == VK_RIGHT || m.WParam == VK_UP || m.WParam == VK_DOWN) &&
          GetKeyState(VK_MENU) >= 0) {
        // Right and Down go forwards, Left and Up backwards. The Alt test relies on GetKeyState
        // being negative while a key is held. Without a next control the key goes on to the base
        // class.
        TWinControl* current = focusedControl_ ? focusedControl_ : TWinControl::FindControl(GetFocus());
        if (TWinControl* next = NextInGroup(current, m.WParam == VK_RIGHT || m.WParam == VK_DOWN)) {
          ::SetFocus(next->Handle());
          m.Result = 1;
          return;
        }
      }
      break;
    case CM_RELEASE:
      // The form no longer exists after this call, so the case must return and not reach the base
      // dispatch below.
      Free(this);
      return;
    case WM_MDIACTIVATE:
      // The active MDI child's menu is shown merged into the parent's menu line.
      if (formStyle_ == fsMDIChild && menu_) {
        // The child that loses activation is in WParam and the one that gains it in LParam, and
        // both get the message.
        TCustomForm* parent = MDIParentForm();
        if (parent && parent != this) {
          if (reinterpret_cast<HWND>(m.LParam) == handle_) parent->MergeMenu(menu_);
          else if (reinterpret_cast<HWND>(m.WParam) == handle_) UnmergeChildMenu(this);
        }
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      TScrollingWinControl::Dispatch(m);
      // The client size kept for a re-created window follows every later resize, so that
      // RecreateWnd does not snap the form back to its stored size.
      auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
      // A minimised window has no useful client area, and sizes seen during loading or creation
      // are not the user's, so none of these may overwrite the stored size. If 400 is stored and
      // the user drags the client area to 500, 500 is kept and a rebuilt window gets it. A side
      // stored as -1 stays unset.
      if (handle_ && wp && !(wp->flags & SWP_NOSIZE) && !Loading() && !(ControlState() & csCreating) &&
          !IsIconic(handle_) && (clientWidth_ >= 0 || clientHeight_ >= 0)) {
        RECT cr;
        GetClientRect(handle_, &cr);
        if (clientWidth_ >= 0) clientWidth_ = cr.right;
        if (clientHeight_ >= 0) clientHeight_ = cr.bottom;
      }
      return;
    }
    case WM_GETMINMAXINFO:
      // The default handler goes first to fill in the system's limits, which the form's
      // constraints then adjust.
      DefaultHandler(m);
      if (m.LParam) ConstrainTrackSize(*reinterpret_cast<MINMAXINFO*>(m.LParam));
      return;
    case WM_NCCREATE:
      DefaultHandler(m);
      return;
    case WM_NCDESTROY:
      // The window is gone, also when the system destroyed it.
      formState_ &= ~fsCreatedMDIChild;
      break;
  }
  TScrollingWinControl::Dispatch(m);
}

}  // namespace qv
