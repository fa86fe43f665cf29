/*
 * Fetches file icons from the shell and keeps the running executable's small and large one.
 * LoadAppShellIcons fills the pair, the getters lend it out, and FreeAppShellIcons destroys it,
 * after which handles borrowed earlier are invalid.
 */
#include "gdi/system/shell_icons.h"

#include <shellapi.h>

#include "rtl/command_line.h"
#include "rtl/sysutils.h"

namespace qv::skin {

namespace {
HICON g_smallIcon = nullptr, g_largeIcon = nullptr;
}  // namespace

HICON FileIcon(const std::string& FileName, UINT Flags) {
  if (!FileExists(FileName)) return nullptr;
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(FileName.c_str(), 0, &info, sizeof info, Flags | SHGFI_ICON)) return nullptr;
  return info.hIcon;
}

HICON AppSmallIcon() { return g_smallIcon; }
HICON AppLargeIcon() { return g_largeIcon; }

void LoadAppShellIcons() {
  const std::string path = ParamStr(0);
  // Only an empty slot is filled, so a second call leaks no icon.
  if (!g_smallIcon) g_smallIcon = FileIcon(path, SHGFI_SMALLICON);
  // Without SHGFI_SMALLICON the shell gives the large icon.
  if (!g_largeIcon) g_largeIcon = FileIcon(path, 0);
}

void FreeAppShellIcons() {
  if (g_smallIcon) DestroyIcon(g_smallIcon);
  if (g_largeIcon) DestroyIcon(g_largeIcon);
  g_smallIcon = g_largeIcon = nullptr;
}

}  // namespace qv::skin
