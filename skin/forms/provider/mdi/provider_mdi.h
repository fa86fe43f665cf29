// The state an MDI parent's provider and its children's providers share: which provider
// serves the MDI parent and which the active, maximised child, the maximised child and its
// icon, and the parent's frame brought up to date (provider_mdi.cpp). The form over the MDI
// buttons during a menu loop: provider_mdi_icons.h.
#pragma once
#include <windows.h>

namespace qv {
class TCustomForm;
}  // namespace qv

namespace qv::skin {

class TsSkinProvider;

// The provider of the MDI parent form (set when its MDI support is made, cleared when that
// provider goes) and the provider of the active, maximised MDI child.
TsSkinProvider*& MDIParentProvider();
TsSkinProvider*& ActiveChildProvider();
// The MDI parent's frame and client window brought up to date (nothing without one).
void RefreshMDIParent(bool Repaint);
// An MDI child was made while the active child was maximised: it maximises itself at its
// first paint (and its restore waits until then).
extern bool ChildCreatedMaximized;
// The MDI parent's active child is maximised, has a system menu and an icon.
bool IsMaxMdiChildWithIcon();
// The active child of the MDI parent Parent when it is maximised; nil otherwise.
TCustomForm* MaximizedMDIChild(const TCustomForm* Parent);
// The active child window of that MDI client; nil without one.
HWND ActiveMDIChildWnd(const TCustomForm* F);
// The icon an MDI child shows (its own, else the program's, else the system's).
HICON MDIChildIcon(HWND Child);

}  // namespace qv::skin
