/*
 * Supplies the system's message box and folder chooser as the default entries of one shared,
 * replaceable table.
 */
#include "gui/app/dialogs.h"

#include <shlobj.h>

namespace qv {

// ---------------------------------------------------------------- dialogs seam

namespace {
int RealMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
  return MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

bool RealBrowseForFolder(HWND owner, const std::string& title, std::string& folder) {
  char display[MAX_PATH] = {0};
  BROWSEINFOA bi{};
  bi.hwndOwner = owner;
  bi.pidlRoot = nullptr;  // the desktop
  bi.pszDisplayName = display;
  bi.lpszTitle = title.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST pidl = SHBrowseForFolderA(&bi);
  if (!pidl) return false;
  char path[MAX_PATH] = {0};
  bool ok = SHGetPathFromIDListA(pidl, path) != FALSE;
  // The shell allocated this list and the caller must free it, even when no path was found.
  CoTaskMemFree(pidl);
  // Written only on success, so a cancelled choice leaves the caller's folder as it was.
  if (ok) folder = path;
  return ok;
}
}  // namespace

TDialogSeam& Dialogs() {
  static TDialogSeam seam{RealMessageBox, RealBrowseForFolder};
  return seam;
}

void ResetDialogs() { Dialogs() = TDialogSeam{RealMessageBox, RealBrowseForFolder}; }

}  // namespace qv
