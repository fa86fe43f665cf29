// The skin editor's live preview protocol: the preview switch on the command line, the
// editor's message and window title, the handshake's tries and the window that did it
// (provider_live_skin.cpp; the switch is read by every provider, skin_provider.cpp).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace qv::skin {

// The first command-line parameter is exactly "/acpreview" (rewritten by every provider).
extern bool PreviewMode;
// The skin editor's message: WParam 1 closes the form, 3 announces a form's window (LParam)
// to the editor, 4 is answered 1.
inline constexpr UINT SM_PREVIEWCMD = 0xA400;
inline constexpr const char* kSkinEditorTitle = "Skin Editor";
inline constexpr int kPreviewTries = 101;
inline constexpr UINT kPreviewSendTimeout = 200;  // ms the editor has for each answer
// The window that did the preview handshake (it alone takes live skin pushes).
extern HWND PreviewWnd;
// The command line the providers read (tests replace it).
std::vector<std::string> (*&ProviderParamsSource())();

}  // namespace qv::skin
