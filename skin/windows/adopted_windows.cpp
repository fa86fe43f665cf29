/*
 * Defines the adoption calls so that they take no window: they ignore their arguments and answer
 * with constants, so SkinDialog and AdoptWindow report false and FindAdoptedProvider finds
 * nothing.
 */
#include "windows/adopted_windows.h"

#include "windows/dialog_wnd.h"
#include "windows/main_wnd.h"

namespace qv::skin {

uint32_t AdoptedDialogStyle = 0;

TacProvider::TacProvider(TComponent* AOwner) : TComponent(AOwner) {}
TacProvider::~TacProvider() = default;

void TacProvider::SkinForm(TCustomForm*) {}
bool TacProvider::SkinDialog(HWND) { return false; }
// True comes without an adapter being made: Children stays as it was.
bool TacProvider::ChooseAdapter(HWND) { return true; }
bool TacProvider::AdaptChildren(HWND) { return true; }
void TacProvider::PrintChildren(HWND, HDC) {}

LRESULT AdoptionHookNotify(int, WPARAM, LPARAM) { return 0; }
bool AdoptWindow(HWND, CREATESTRUCTA*) { return false; }
void FreePopupAdapters() {}
void FreeDeadDialogProviders() {}
TacProvider* FindAdoptedProvider(HWND) { return nullptr; }
std::string GetClassNameStr(HWND) { return std::string(); }

}  // namespace qv::skin
