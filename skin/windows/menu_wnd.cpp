/*
 * Keeps the popup-menu adapter list, built on the first call and shared by reference.
 */
#include "windows/menu_wnd.h"

namespace qv::skin {

std::vector<TacMnuWnd*>& TacMnuArray() {
  static std::vector<TacMnuWnd*> array;
  return array;
}

}  // namespace qv::skin
