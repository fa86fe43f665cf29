// Windows the program does not create through its own skinned forms are skinned as they
// appear: the thread's window-creation hook adopts forms of the class library that have no
// skin provider (they get one made automatically), top-level system dialogs (their frame
// gets the dialog adapter and each child window the adapter of its class and style) and
// popup-menu windows (their frame around the skinned items).
//
// Adoption never leaves a window half skinned: when any step fails (an adapter cannot be
// installed, an exception), everything made for the window is given back and freed, so
// the window stays a plain working window and no entry is left behind. Only windows of the
// calling thread are touched.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "classes/component.h"
#include "gdi/messages/skinned_forms.h"
#include "windows/dialogs/dialog_wnd.h"

namespace qv::skin {

class TacMainWnd;
class TsSkinProvider;

// The window style of the dialog being skinned (some child adapters read it).
extern uint32_t AdoptedDialogStyle;

// One adopted window: a class-library form (with its automatic provider) or a system
// dialog (with its frame adapter and the adapters of its children).
class TacProvider : public TComponent, public IacAdoptedEntry, public IacDialogChildren {
  QV_CLASS(TacProvider)
 public:
  explicit TacProvider(TComponent* AOwner);
  ~TacProvider() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // IacAdoptedEntry: the adopted dialog (0 for a form, which the form list reaches).
  HWND Wnd() const override { return DialogWnd; }

  void SkinForm(TCustomForm* Form);
  bool SkinDialog(HWND Wnd);
  // The adapter of one child window of the dialog, chosen by class name and style; False
  // when an adapter could not be installed.
  bool ChooseAdapter(HWND Child);
  // Every child window below Wnd, depth first; False at the first failure.
  bool AdaptChildren(HWND Wnd) override;
  // Renders all visible child windows of Wnd into DC (the dialog animations' picture).
  void PrintChildren(HWND Wnd, HDC DC) override;
  // Frees the adapters of child windows that are gone, so that a dialog which keeps making
  // new children does not collect the adapters of the old ones.
  void FreeDeadChildren();

  bool LeftScrollBar = false;  // WS_EX_LEFTSCROLLBAR of the dialog
  HWND DialogWnd = nullptr;
  TsSkinProvider* Provider = nullptr;        // an adopted form's provider (the form owns it)
  TacDialogWnd* DialogAdapter = nullptr;     // owned
  std::vector<TacMainWnd*> Children;         // owned

 private:
  // This provider's slot in AdoptedProviders becomes nil.
  void LeaveList();
  void CreateDialogAdapter(HWND Wnd);
};

// The hook's three notifications: window created, destroyed, activated (the creation
// hook's Code, WParam and LParam). Returns 0.
LRESULT AdoptionHookNotify(int Code, WPARAM WParam, LPARAM LParam);
// Adopts one top-level window; True when it was taken.
bool AdoptWindow(HWND Wnd, CREATESTRUCTA* CreateStruct);
// A new popup-menu window: its frame adapter while the default manager skins popups.
void AdoptPopupMenu(HWND Wnd);
// Frees the providers of dialogs whose window is gone, and the adapters of children gone
// from dialogs that stay.
void FreeDeadDialogProviders();
// Shut-down of the adapters: frees every provider still listed and takes the slots out of
// the list (the list itself belongs to the manager that installed the hook).
void FreeAdoptedProviders();
// The provider adopted for Wnd, or nil.
TacProvider* FindAdoptedProvider(HWND Wnd);
// The provider that an adopted form carries, or nil.
TacProvider* FormAdoptedProvider(TCustomForm* Form);
// The number of adopted dialogs whose window is visible.
int VisibleAdoptedDialogs();
// True when a window below Wnd (any depth) has the lower-case class name LowerName.
bool HasDescendantClass(HWND Wnd, const std::string& LowerName);
// The class-library form (or MDI child of such a form) whose window is Wnd, or nil.
TCustomForm* FindVclForm(HWND Wnd);

// Window class names of forms the window-creation hook never adopts (sorted), and whether
// a class name is one of them (the name exactly, case included).
const std::vector<std::string>& SkipAdoptClassList();
bool IsSkipAdoptClass(const std::string& ClassName);

}  // namespace qv::skin
