// The dialogs seam: message boxes and the folder chooser.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace qv {

// Message boxes and the folder chooser go through this seam so that tests can answer
// them without a modal window.
struct TDialogSeam {
  std::function<int(HWND Owner, const std::string& Text, const std::string& Caption, UINT Flags)> MessageBox;
  // Returns false on cancel.
  std::function<bool(HWND Owner, const std::string& Title, std::string& Folder)> BrowseForFolder;
};
TDialogSeam& Dialogs();
void ResetDialogs();  // back to the real system dialogs

}  // namespace qv
