/*
 * Answers the version question from a replaceable source and the emulation question through a
 * function looked up at run time. BindWow64Check comes first: before it, and after
 * ReleaseWow64Check, the emulation checks answer false.
 */
#include "gdi/system/os_checks.h"

#include "rtl/system_function.h"

namespace qv::skin {

namespace {
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
TSystemFunction<IsWow64ProcessFn> isWow64Binding("kernel32.dll", "IsWow64Process");
IsWow64ProcessFn isWow64Process = nullptr;
}  // namespace

bool IsXPOrLater() {
  TOSVersion v = OSVersionSource()();
  // 5.0 (Windows 2000) fails, 5.1 (XP) and 6.0 pass.
  return v.Major > 5 || (v.Major == 5 && v.Minor > 0);
}

bool IsWow64() { return ProcessIsWow64(GetCurrentProcess()); }

bool ProcessIsWow64(HANDLE Process) {
  if (!isWow64Process || !Process) return false;
  BOOL wow = FALSE;
  if (!isWow64Process(Process, &wow)) return false;
  return wow != FALSE;
}

void BindWow64Check() { isWow64Process = isWow64Binding.Get(); }

void ReleaseWow64Check() {
  // Cleared before the library is released, so that a later check answers false instead of calling
  // through a stale pointer.
  isWow64Process = nullptr;
  isWow64Binding.Release();
}

}  // namespace qv::skin
