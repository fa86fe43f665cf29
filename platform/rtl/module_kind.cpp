/*
 * Finds out whether this code sits in a DLL by comparing module handles, behind a replaceable
 * function pointer that starts at the real check.
 */
#include "rtl/module_kind.h"

#include <windows.h>

namespace qv {

bool RealIsLibrary() {
  HMODULE own = nullptr;
  // The module is looked up by an address inside it, without raising its reference count.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&RealIsLibrary), &own))
    return false;
  return own != GetModuleHandleA(nullptr);
}

bool (*&IsLibrarySource())() {
  static bool (*source)() = &RealIsLibrary;
  return source;
}

}  // namespace qv
