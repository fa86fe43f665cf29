#include "gui/app/application.h"

#include <algorithm>

#include "classes/publish.h"
#include "gui/app/exception_handler.h"
#include "gui/forms/forms.h"
#include "gui/app/loop_turn.h"
#include "gui/messages/reflected_messages.h"
#include "gui/controls/tab_order.h"
#include "rtl/sysutils.h"
#include "rtl/window_class.h"

namespace qv {

namespace {
uint32_t loopTurn = 0;
}  // namespace

uint32_t LoopTurn() { return loopTurn; }
void NextLoopTurn() { ++loopTurn; }

TApplication* Application = nullptr;

// ---------------------------------------------------------------- TApplication

QV_SIMPLE_CLASS(TApplication, TComponent)

static void ApplicationExceptionHandler(TObject* Sender, const std::exception& E) {
  if (Application) Application->HandleException(Sender, E);
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  SetControlExceptionHandler(ApplicationExceptionHandler);
  title_ = ChangeFileExt(ExtractFileName(ParamStr(0)), "");
}

TApplication::~TApplication() {
  // The forms and everything else the application owns go while it is still whole: their
  // destructors may still take their hooks out, ask for the main form or report an error.
  DestroyComponents();
  if (handle_) {
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (icon_) DestroyIcon(icon_);
  // Another application freed beside the one in use leaves the error reporting to that one.
  if (Application == this) SetControlExceptionHandler(nullptr);
}

void TApplication::Initialize() { Handle(); }

HWND TApplication::Handle() {
  if (!handle_) {
    GuardPointerMessages();
    HINSTANCE inst = GetModuleHandleA(nullptr);
    RegisterWindowClassOnce(inst, "TApplication", AppWndProc, Icon(), LoadCursorA(nullptr, IDC_ARROW));
    int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = CreateWindowExA(0, "TApplication", title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                              nullptr, nullptr, inst, nullptr);
    if (handle_) SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  return handle_;
}

HICON TApplication::Icon() {
  if (!icon_) {
    icon_ = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    ownIcon_ = icon_ != nullptr;
    if (!icon_) icon_ = CopyIcon(LoadIconA(nullptr, IDI_APPLICATION));
  }
  return icon_;
}

bool TApplication::HasIcon() {
  Icon();
  return ownIcon_;
}

void TApplication::SetTitle(const std::string& v) {
  title_ = v;
  if (handle_) SetWindowTextA(handle_, v.c_str());
}

void TApplication::FormCreated(TCustomForm* form) {
  if (!mainForm_) {
    form->HandleNeeded();
    mainForm_ = form;
  }
}

void TApplication::Run() {
  if (mainForm_ && showMainForm_) mainForm_->SetVisible(true);
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG& msg) {
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  NextLoopTurn();
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  if (msg.message == WM_KEYDOWN && IsTabMoveKey(msg.wParam)) {
    LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (!(code & DLGC_WANTTAB)) {
      if (TCustomForm* form = FormOfWindow(msg.hwnd)) {
        // The control of the window, or of the one it is part of (a combo box's edit part).
        TWinControl* current = nullptr;
        for (HWND h = msg.hwnd; h && !current; h = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
          current = TWinControl::FindControl(h);
        if (FocusNextByTab(form, current)) return true;
      }
    }
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) {
    // Idle: the actions of the visible forms' controls are brought up to date.
    if (Screen)
      for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Visible()) Screen->Forms(i)->UpdateActions();
    OnIdle(this);
    if (!terminated_) WaitMessage();
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::Minimize() {
  HWND h = Handle();
  if (!h || IsIconic(h)) return;
  // The forms it owns are hidden with it and come back when it is restored.
  ShowOwnedPopups(h, FALSE);
  ShowWindow(h, SW_MINIMIZE);
}

void TApplication::Restore() {
  HWND h = Handle();
  if (!h || !IsIconic(h)) return;
  ShowWindow(h, SW_RESTORE);
  ShowOwnedPopups(h, TRUE);
  if (mainForm_ && mainForm_->HandleAllocated() && IsWindowVisible(mainForm_->Handle()))
    SetForegroundWindow(mainForm_->Handle());
}

void TApplication::HookMainWindow(const TMessageHook& Hook) {
  if (std::find(hooks_.begin(), hooks_.end(), Hook) == hooks_.end()) hooks_.push_back(Hook);
}

void TApplication::UnhookMainWindow(const TMessageHook& Hook) {
  auto it = std::find(hooks_.begin(), hooks_.end(), Hook);
  if (it != hooks_.end()) hooks_.erase(it);
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  if (dynamic_cast<const EAbort*>(&E)) return;
  ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
  std::string msg = E.what();
  // The class library ends the shown text with a full stop.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  HWND owner = nullptr;
  if (Screen && Screen->ActiveForm() && Screen->ActiveForm()->HandleAllocated()) owner = Screen->ActiveForm()->Handle();
  Dialogs().MessageBox(owner ? owner : Handle(), msg, title_, MB_OK | MB_ICONSTOP);
}

LRESULT CALLBACK TApplication::AppWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* app = reinterpret_cast<TApplication*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  if (!app) return DefWindowProcA(h, msg, wp, lp);
  if (PointerMessageFromOutside(msg, wp, lp)) return 0;
  TMessage m{msg, wp, lp, 0};
  try {
    app->WndProcApp(m);
  } catch (const std::exception& e) {
    app->HandleException(app, e);
  }
  return m.Result;
}

void TApplication::WndProcApp(TMessage& m) {
  // Hooks first, over a snapshot: a hook may unhook itself.
  std::vector<TMessageHook> hooks = hooks_;
  for (const TMessageHook& hook : hooks)
    if (hook(m)) return;
  switch (m.Msg) {
    case WM_CLOSE:
      if (mainForm_) mainForm_->Close();
      return;
    case WM_QUERYENDSESSION:
      m.Result = 1;
      return;
    case WM_ENDSESSION:
      if (m.WParam) Terminate();
      return;
    case WM_ACTIVATEAPP:
      // The application tells its hooks when it becomes active or inactive, after the
      // system has finished switching.
      m.Result = DefWindowProcA(handle_, m.Msg, m.WParam, m.LParam);
      PostMessageA(handle_, m.WParam ? CM_ACTIVATE : CM_DEACTIVATE, 0, 0);
      return;
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
      return;
    case WM_SYSCOMMAND:
      if ((m.WParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return;
      }
      if ((m.WParam & 0xFFF0) == SC_RESTORE) {
        Restore();
        return;
      }
      break;
  }
  m.Result = DefWindowProcA(handle_, m.Msg, m.WParam, m.LParam);
}

}  // namespace qv
