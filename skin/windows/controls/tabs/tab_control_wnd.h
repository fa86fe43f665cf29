// Tab controls with their tabs from the skin: the adapter and its messages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "windows/base/adapter_base.h"
#include "windows/controls/tabs/tab_geometry.h"

namespace qv::skin {

class TacSpinWnd;

// The text and image index of a tab, read through a buffer of bounded size.
inline constexpr int kTabTextBufferSize = 4096;
std::string ReadTabText(HWND TabWnd, int Item, int* ImageIndex);

class TacTabControlWnd : public TacMainWnd {
 public:
  using TacMainWnd::TacMainWnd;
  ~TacTabControlWnd() override;
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;
  virtual void PageRect(RECT& R);
  virtual void PageFrameRect(RECT& R);

  // The adapter of the tab scroll arrows (owned).
  TacSpinWnd* SpinAdapter = nullptr;

  // Geometry of this window.
  TacTabPosition TabPosition() const;
  TacTabKind TabKind() const;
  int TabCount() const;
  // The snapshot the geometry is computed from, read from the window now.
  TacTabLayout Layout();
  RECT TabStripRect();
  // The painted rectangle of a tab (empty outside the items) and its row, in Layout.
  RECT TabRect(int Item, bool Selected);
  RECT TabRect(const TacTabLayout& Layout, int Item, bool Selected);
  int TabRow(int Item);
  int TabRow(const TacTabLayout& Layout, int Item);

  // The section the last paint used, and the tabs it painted in order (item, state): for
  // diagnostics.
  std::string PaintedSection;
  std::vector<std::pair<int, int>> PaintedTabs;

 protected:
  void UpdateSpinAdapter();
  // The whole control painted (Message: the DC in WParam, 1 in LParam to use it).
  void PaintControl(TMessage& Message);
  void PaintTab(const TacTabLayout& Layout, int Item, int State, POINT Offset, TBitmap* Target);
  void FreeSpinAdapter();
};

}  // namespace qv::skin
