// Page controls: a tab control whose pages are windows of their own, each with an adapter
// that paints it over the tab control's picture.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "windows/controls/tabs/tab_control_wnd.h"

namespace qv::skin {

class TacPageControlWnd : public TacTabControlWnd {
 public:
  using TacTabControlWnd::TacTabControlWnd;
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;
  void PageRect(RECT& R) override { TacTabControlWnd::PageRect(R); }
  void PageFrameRect(RECT& R) override { TacTabControlWnd::PageFrameRect(R); }

  // Gives every page window without an adapter one of its own.
  void AdoptPages();

 private:
  int32_t reserved_ = 0;
};

class TacPageWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;

  // The class library's control of the page, or nil.
  TWinControl* PageSheet = nullptr;

 private:
  void PaintPage(TMessage& Message);
};

// The process-wide list of page adapters (nil until the first is made).
const std::vector<TacPageWnd*>* PageAdapters();
// Frees every page adapter and the list (the adapter units' shut-down).
void FreePageAdapters();

}  // namespace qv::skin
