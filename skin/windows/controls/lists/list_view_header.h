// The column header of a list view in report view: its window procedure hooked for the list
// view's adapter, which paints it from the skin (hot and pressed columns, sort arrows,
// images).
#pragma once
#include <windows.h>

#include "windows/base/adapter_base.h"

namespace qv::skin {

class TacListViewWnd;

// The header's window procedure: a bare adapter on the header window that hands every
// message to its list view's adapter. It is installed and given back like every adapter
// procedure, so a party that subclassed over it keeps a working chain.
class TacHeaderHook : public TacMainWnd {
 public:
  TacHeaderHook(HWND Header, TacListViewWnd* Owner);
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;
  // Takes the procedure out of the header (or leaves it forwarding).
  void GiveBack();

 private:
  TacListViewWnd* owner_;
};

}  // namespace qv::skin
