// Forms: TCustomForm and TForm. The application, the screen and the dialogs seam that
// the forms work with have headers of their own, included here.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/controls/controls.h"
#include "gui/app/dialogs.h"
#include "gui/app/screen.h"
#include "gui/controls/scrolling_win_control.h"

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
  // Idle time: every visible control linked to an action updates it (gui/forms/actions.h).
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

// Module start-up and shut-down of the class library, called from the program's entry.
void InitializeClassLibrary();
void FinalizeClassLibrary();

}  // namespace qv
