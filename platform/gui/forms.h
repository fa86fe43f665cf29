// Forms, the application object and the screen.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/controls.h"
#include "gui/scrolling_win_control.h"

namespace qv {

class TMainMenu;
class TPopupMenu;
class TMenuItem;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// BorderIcons
enum : uint32_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
// FormState
enum : uint32_t { fsCreating = 1, fsVisible = 2, fsShowing = 4, fsModal = 8, fsCreatedMDIChild = 16, fsActivated = 32 };

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TScrollingWinControl {
  QV_CLASS(TCustomForm)
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  // Reads the stored layout named after the class, then runs OnCreate.
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  uint32_t BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(uint32_t v);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v) { borderWidth_ = v; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState v);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle v);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  uint32_t FormState() const { return formState_; }
  bool Active() const { return active_; }
  int PixelsPerInch() const { return 96; }
  void SetPixelsPerInch(int) {}
  int TextHeight() const { return 13; }
  void SetTextHeight(int) {}
  bool OldCreateOrder() const { return false; }
  void SetOldCreateOrder(bool) {}
  TMainMenu* Menu() const { return menu_; }
  // The main menu, shown as the window's menu bar (not by an MDI child).
  void SetMenu(TMainMenu* v);
  // ---- MDI. An fsMDIForm keeps its children in a client window ("MDICLIENT"); an fsMDIChild
  // is made in the client window of the MDI parent (the main form when it is one, else the
  // first MDI form). The children are counted in the order they were made.
  HWND ClientHandle() const { return clientHandle_; }
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int Index) const;
  TCustomForm* ActiveMDIChild() const;
  // The menu item whose submenu lists the children.
  TMenuItem* WindowMenu() const { return windowMenu_; }
  void SetWindowMenu(TMenuItem* v);
  void DefaultHandler(TMessage& Message) override;
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* v);
  // The control of this form that has (or last had) the keyboard focus.
  TWinControl* FocusedControl() const { return focusedControl_; }
  // Called by a control of the form that got the focus: CM_EXIT to the controls that lose
  // it (from the old focused control up to the common parent), CM_ENTER to those that gain
  // it (down to the new one), then CM_FOCUSCHANGED to the form and all its controls.
  void SetFocusedControl(TWinControl* Control);
  // CM_CANCELMODE to the active control of an active form (LParam = Sender).
  void SendCancelMode(TControl* Sender);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }
  TCanvas* Canvas() const { return canvas_.get(); }

  void SetClientWidth(int v) override;
  void SetClientHeight(int v) override;
  RECT ClientRect() override;

  void Show();
  void Hide();
  void Close();
  virtual bool CloseQuery();
  void Release();
  void BringToFront();

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Idle time: every visible control linked to an action updates it (gui/actions.h).
  void UpdateActions();
  // Menu merging: Menu's items join this form's main menu by GroupIndex (an MDI child's
  // menu into its parent's line while the child is active); nil takes them out again.
  void MergeMenu(TMainMenu* Menu);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC DC) override;
  void UpdateShowing() override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Paint();
  void SetWindowToMonitor();

 private:
  void ApplyClientSize();
  void AttachMenu();
  TFormBorderStyle borderStyle_ = bsSizeable;
  uint32_t borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  int borderWidth_ = 0;
  TWindowState windowState_ = wsNormal;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  uint32_t formState_ = 0;
  bool active_ = false;
  bool positioned_ = false;
  int clientWidth_ = -1, clientHeight_ = -1;
  TMainMenu* menu_ = nullptr;
  TMenuItem* windowMenu_ = nullptr;
  HWND clientHandle_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  TWinControl* focusedControl_ = nullptr;
  int modalResult_ = 0;
  std::unique_ptr<TCanvas> canvas_;
};

// The form a control sits on (the form itself for a form), or null.
TCustomForm* GetParentForm(TControl* Control);

class TForm : public TCustomForm {
  QV_CLASS(TForm)
 public:
  using TCustomForm::TCustomForm;
};

// Message boxes and the folder chooser go through this seam so that tests can answer
// them without a modal window.
struct TDialogSeam {
  std::function<int(HWND Owner, const std::string& Text, const std::string& Caption, UINT Flags)> MessageBox;
  // Returns false on cancel.
  std::function<bool(HWND Owner, const std::string& Title, std::string& Folder)> BrowseForFolder;
};
TDialogSeam& Dialogs();
void ResetDialogs();  // back to the real system dialogs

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

class TScreen : public TComponent {
  QV_CLASS(TScreen)
 public:
  explicit TScreen(TComponent* AOwner);
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int i) const { return forms_.at(static_cast<size_t>(i)); }
  int CustomFormCount() const { return FormCount(); }
  TCustomForm* CustomForms(int i) const { return Forms(i); }
  TCustomForm* ActiveForm() const { return activeForm_; }
  int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
  int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
  RECT WorkAreaRect() const;
  TFont* MenuFont();
  HCURSOR Cursors(int index) const;
  void SetCursors(int index, HCURSOR cursor);
  // Aligning of the forms held off while they are arranged together (nesting level).
  void DisableAlign() { ++alignLevel_; }
  void EnableAlign() {
    if (alignLevel_ > 0) --alignLevel_;
  }
  int AlignLevel() const { return alignLevel_; }

 private:
  friend class TCustomForm;
  int alignLevel_ = 0;
  std::vector<TCustomForm*> forms_;
  TCustomForm* activeForm_ = nullptr;
  std::unique_ptr<TFont> menuFont_;
  std::vector<std::pair<int, HCURSOR>> cursors_;
};

extern TApplication* Application;
extern TScreen* Screen;

// Module start-up and shut-down of the class library, called from the program's entry.
void InitializeClassLibrary();
void FinalizeClassLibrary();

}  // namespace qv
