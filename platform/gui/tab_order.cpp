#include "gui/tab_order.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "gui/exception_handler.h"
#include "gui/forms.h"
#include "gui/loop_turn.h"
#include "gui/menus.h"
#include "gui/reflected_messages.h"
#include "rtl/sysutils.h"
#include "rtl/window_class.h"
#include "gui/nonclient_metrics.h"

namespace qv {

TCustomForm* FormOfWindow(HWND h) {
  while (h) {
    if (auto* f = dynamic_cast<TCustomForm*>(TWinControl::FindControl(h))) return f;
    h = GetParent(h);
  }
  return nullptr;
}

// Next control in tab order after Current inside Root (depth first), wrapping around.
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
  size_t start = it == order.end() ? (Forward ? order.size() - 1 : 0) : static_cast<size_t>(it - order.begin());
  for (size_t n = 1; n <= order.size(); ++n) {
    size_t i = Forward ? (start + n) % order.size() : (start + order.size() - n) % order.size();
    TWinControl* c = order[i];
    if (c->TabStop() && c->CanFocus() && c->HandleAllocated() && IsWindowVisible(c->Handle())) return c;
  }
  return nullptr;
}

// The next (or previous) control after Current among its parent's controls in tab order,
// tab stop or not, coming round at the end; null when no other can take the focus.
TWinControl* NextInGroup(TWinControl* Current, bool Forward) {
  if (!Current || !Current->Parent()) return nullptr;
  const std::vector<TWinControl*> group = Current->Parent()->TabList();
  auto it = std::find(group.begin(), group.end(), Current);
  if (it == group.end()) return nullptr;
  const size_t start = static_cast<size_t>(it - group.begin()), n = group.size();
  for (size_t k = 1; k < n; ++k) {
    TWinControl* c = group[Forward ? (start + k) % n : (start + n - k) % n];
    if (c->CanFocus() && c->HandleAllocated() && IsWindowVisible(c->Handle())) return c;
  }
  return nullptr;
}

}  // namespace qv
