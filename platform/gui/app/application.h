// The application object: the application window, the message loop and the reporting of
// errors that reach it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "gui/controls/controls.h"

namespace qv {

class TCustomForm;

using TMessageHook = TEvent<bool(TMessage& Message)>;

class TApplication : public TComponent {
  QV_CLASS(TApplication)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  HWND Handle();
  std::string Title() const { return title_; }
  void SetTitle(const std::string& v);
  bool ShowMainForm() const { return showMainForm_; }
  void SetShowMainForm(bool v) { showMainForm_ = v; }
  TCustomForm* MainForm() const { return mainForm_; }
  HICON Icon();
  // True when the program carries an icon of its own ("MAINICON"); Icon() then returns it,
  // else a copy of the system's default icon.
  bool HasIcon();
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v) { showHint_ = v; }

  // Creates a form; Reference is set before the form's layout is read and OnCreate runs.
  template <class T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    try {
      form->AfterConstruction();
    } catch (...) {
      Reference = nullptr;
      Free(form);
      throw;
    }
    FormCreated(form);
  }
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  void ProcessMessages();
  void HandleMessage();
  void Minimize();
  void Restore();
  void HookMainWindow(const TMessageHook& Hook);
  void UnhookMainWindow(const TMessageHook& Hook);
  void HandleException(TObject* Sender, const std::exception& E);
  void ShowException(const std::exception& E);

  TNotifyEvent OnIdle;

 private:
  void FormCreated(TCustomForm* form);
  bool ProcessMessage(MSG& msg);
  static LRESULT CALLBACK AppWndProc(HWND, UINT, WPARAM, LPARAM);
  void WndProcApp(TMessage& m);

  HWND handle_ = nullptr;
  std::string title_;
  bool showMainForm_ = true;
  bool terminated_ = false;
  bool showHint_ = true;
  TCustomForm* mainForm_ = nullptr;
  std::vector<TMessageHook> hooks_;
  HICON icon_ = nullptr;
  bool ownIcon_ = false;
  friend class TCustomForm;
};

extern TApplication* Application;

}  // namespace qv
