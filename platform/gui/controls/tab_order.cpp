/*
 * Finds the form above a window and picks the next control to focus, by walking tab lists as a
 * ring from the current control. FocusNextByTab joins the Shift state, the search and the focus
 * change.
 */
#include "gui/controls/tab_order.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "gui/forms/forms.h"

namespace qv {

TCustomForm* FormOfWindow(HWND h) {
  while (h) {
    if (auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(h))) return f;
    h = GetParent(h);
  }
  return nullptr;
}

TWinControl* NextInTabOrder(TWinControl* Root, TWinControl* Current, bool Forward) {
  std::vector<TWinControl*> order;
  std::function<void(TWinControl*)> walk = [&](TWinControl* p) {
    for (TWinControl* c : p->TabList()) {
      order.push_back(c);
      walk(c);
    }
  };
  walk(Root);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), Current);
  // When Current is not in the list, the start is chosen so that the first step lands on index 0
  // going forward, or on the last index going back.
  size_t start = it == order.end() ? (Forward ? order.size() - 1 : 0) : static_cast<size_t>(it - order.begin());
  // The count runs to the full size, so Current itself is tried last and may be returned.
  for (size_t n = 1; n <= order.size(); ++n) {
    size_t i = Forward ? (start + n) % order.size() : (start + order.size() - n) % order.size();
    TWinControl* c = order[i];
    // HandleAllocated comes before Handle, which would otherwise create the window.
    if (c->TabStop() && c->CanFocus() && c->HandleAllocated() && IsWindowVisible(c->Handle())) return c;
  }
  return nullptr;
}

TWinControl* NextInGroup(TWinControl* Current, bool Forward) {
  if (!Current || !Current->Parent()) return nullptr;
  const std::vector<TWinControl*> group = Current->Parent()->TabList();
  auto it = std::find(group.begin(), group.end(), Current);
  if (it == group.end()) return nullptr;
  const size_t start = static_cast<size_t>(it - group.begin()), n = group.size();
  // Stopping short of n leaves Current out, unlike NextInTabOrder.
  for (size_t k = 1; k < n; ++k) {
    TWinControl* c = group[Forward ? (start + k) % n : (start + n - k) % n];
    if (c->CanFocus() && c->HandleAllocated() && IsWindowVisible(c->Handle())) return c;
  }
  return nullptr;
}

bool IsTabMoveKey(WPARAM Key) {
  // GetKeyState is negative while a key is down.
  return Key == VK_TAB && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0;
}

bool FocusNextByTab(TWinControl* Root, TWinControl* Current) {
  TWinControl* next = NextInTabOrder(Root, Current, GetKeyState(VK_SHIFT) >= 0);
  if (next) ::SetFocus(next->Handle());
  return next != nullptr;
}

}  // namespace qv
