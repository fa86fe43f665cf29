// Windows the program does not create through its own skinned forms are skinned as they
// appear: the thread's window-creation hook adopts forms of the class library that have no
// skin provider (they get one made automatically), top-level system dialogs (their frame
// gets the dialog adapter and each child window the adapter of its class and style) and
// popup-menu windows (their frame around the skinned items).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "classes/component.h"
#include "gdi/skinned_forms.h"

namespace qv::skin {

class TacDialogWnd;
class TacMainWnd;
class TsSkinProvider;

// The window style of the dialog being skinned (some child adapters read it).
extern uint32_t AdoptedDialogStyle;

// One adopted window: a class-library form (with its automatic provider) or a system
// dialog (with its frame adapter and the adapters of its children).
class TacProvider : public TComponent, public IacAdoptedEntry {
 public:
  explicit TacProvider(TComponent* AOwner);
  ~TacProvider() override;

  // IacAdoptedEntry: the adopted dialog (0 for a form, which the form list reaches).
  HWND Wnd() const override { return DialogWnd; }

  void SkinForm(TCustomForm* Form);
  bool SkinDialog(HWND Wnd);
  // The adapter of one child window of the dialog, chosen by class name and style.
  bool ChooseAdapter(HWND Child);
  // Every child window below Wnd, depth first.
  bool AdaptChildren(HWND Wnd);
  // Renders all visible child windows of Wnd into DC (the dialog animations' picture).
  void PrintChildren(HWND Wnd, HDC DC);

  bool LeftScrollBar = false;  // WS_EX_LEFTSCROLLBAR of the dialog
  HWND DialogWnd = nullptr;
  TsSkinProvider* Provider = nullptr;        // an adopted form's provider (the form owns it)
  TacDialogWnd* DialogAdapter = nullptr;     // owned
  std::vector<TacMainWnd*> Children;         // owned
};

// The hook's three notifications: window created, destroyed, activated.
LRESULT AdoptionHookNotify(int Code, WPARAM WParam, LPARAM LParam);
// Adopts one top-level window; True when it was taken.
bool AdoptWindow(HWND Wnd, CREATESTRUCTA* CreateStruct);
void FreePopupAdapters();
void FreeDeadDialogProviders();
// The provider adopted for Wnd, or nil.
TacProvider* FindAdoptedProvider(HWND Wnd);
std::string GetClassNameStr(HWND Wnd);

}  // namespace qv::skin
