// The skins the manager offers to choose from: its stored skins and what its skin folder
// holds (skin folders with their options file, packed ".asz" files).
#include <windows.h>

#include "core/skin_utils.h"
#include "gdi/loading/skin_directory.h"
#include "gdi/manager/skin_manager.h"
#include "rtl/file_utils.h"

namespace qv::skin {

// Kind selects what the folder adds to the stored skins: 0 skin folders, 1 packed files, 2 both,
// above 2 nothing. FirstName is the first name found, not the first after sorting: with a stored
// "Zeta" and a folder "Alpha", List starts with "Alpha" but FirstName is "Zeta".
void TsSkinManager::GetSkinNames(TStrings* List, int Kind, std::string& FirstName) const {
  FirstName.clear();
  if (!List) return;
  List->Clear();
  auto* names = Create<TStringList>();
  for (int i = 0; i < internalSkins_->Count(); ++i) {
    names->Add(internalSkins_->Items(i)->Name());
    if (FirstName.empty()) FirstName = internalSkins_->Items(i)->Name();
  }
  const std::string dir = ResolveSkinDirectory(skinDirectory_);
  if (Kind <= 2 && DirectoryExists(dir)) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((NormalizeFolderPath(dir) + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::string name = fd.cFileName;
        // Leaves out "." and ".." along with other names that start with a dot; continue still
        // runs FindNextFileA in the loop condition.
        if (name.empty() || name[0] == '.') continue;
        std::string add;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          // A folder counts as a skin only when it holds Options.dat.
          if ((Kind == 0 || Kind == 2) && FileExists(NormalizeFolderPath(dir) + name + "\\Options.dat")) add = name;
        } else if (Kind == 1 || Kind == 2) {
          size_t dot = name.rfind('.');
          if (dot != std::string::npos && name.substr(dot) == ".asz") add = name.substr(0, name.find('.'));
        }
        if (!add.empty()) {
          names->Add(add);
          if (FirstName.empty()) FirstName = add;
        }
      } while (FindNextFileA(h, &fd));
      ::FindClose(h);
    }
  }
  // Names are gathered and sorted in a list of their own, so List receives them in one step.
  names->Sort();
  List->AddStrings(names);
  Free(names);
}

}  // namespace qv::skin
