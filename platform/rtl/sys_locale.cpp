/*
 * Asks Windows for Middle-East support through a function pointer that can be exchanged.
 */
#include "rtl/sys_locale.h"

#include <windows.h>

namespace qv {

bool RealMiddleEastLocale() { return GetSystemMetrics(SM_MIDEASTENABLED) != 0; }

bool (*&MiddleEastLocaleSource())() {
  static bool (*source)() = RealMiddleEastLocale;
  return source;
}

}  // namespace qv
