/*
 * Passes each message from TacEditWnd through TacBaseWnd to TacScrollWnd and adds no handling of
 * its own on the way.
 */
#include "windows/edit_wnd.h"

namespace qv::skin {

TacBaseWnd::TacBaseWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                       bool Repaint)
    : TacScrollWnd(Handle, Data, Manager, Section, Repaint) {}

void TacBaseWnd::WndProc(TMessage& m) { TacScrollWnd::WndProc(m); }

TacEditWnd::TacEditWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                       bool Repaint)
    : TacBaseWnd(Handle, Data, Manager, Section, Repaint) {}

void TacEditWnd::WndProc(TMessage& m) { TacBaseWnd::WndProc(m); }

// With this pair empty, the base class's versions do not run when an edit's parameters are saved
// or restored.
void TacEditWnd::SaveStdParams() {}
void TacEditWnd::RestoreStdParams() {}
void TacEditWnd::SetSkinParams() { TacBaseWnd::SetSkinParams(); }

}  // namespace qv::skin
