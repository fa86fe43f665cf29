// Tab controls and page controls with their tabs from the skin, and one adapter per page.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "windows/base/main_wnd.h"

namespace qv::skin {

class TacSpinWnd;

// ---- tab geometry (from the window's style and the control's own rectangles)
enum class TacTabPosition { Top, Bottom, Left, Right };
enum class TacTabKind { Tabs, Buttons, FlatButtons };
TacTabPosition TabPositionOf(LONG_PTR Style);
TacTabKind TabKindOf(LONG_PTR Style);
// The page frame inside the window's (0, 0, Width, Height): with tabs, the tabs' side moved
// to the page rectangle.
RECT PageFrameFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs);
// Where the tabs lie.
RECT TabStripFrom(int Width, int Height, const RECT& Page, TacTabPosition Position, bool HasTabs);
// The painted rectangle of a tab from its item rectangle.
RECT TabRectFromItem(const RECT& Item, TacTabPosition Position, TacTabKind Kind, bool Selected);
// The row of a tab (1 is the row painted first); 1 with fewer than two rows.
int TabRowFromItem(const RECT& Item, TacTabPosition Position, int Rows, const RECT& Strip);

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
  RECT TabStripRect();
  RECT TabRect(int Item, bool Selected);
  int TabRow(int Item);

  // The section the last paint used, and the tabs it painted in order (item, state): for
  // diagnostics.
  std::string PaintedSection;
  std::vector<std::pair<int, int>> PaintedTabs;

 protected:
  void UpdateSpinAdapter();
  // The whole control painted (Message: the DC in WParam, 1 in LParam to use it).
  void PaintControl(TMessage& Message);
  void PaintTab(int Item, int State, POINT Offset, TBitmap* Target);
  void FreeSpinAdapter();
};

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
