/*
 * Wraps the system tab control and shows one sheet at a time in its display area. A sheet joins or
 * leaves through its SetParent, which calls InsertPage or RemovePage; these refill the tabs and
 * lay out the sheets. The order of pages_ is the order of the tabs, so an index means the same
 * page on both sides. A choice by the user arrives as a reflected CN_NOTIFY, while code goes
 * through SetActivePage.
 */
#include "gui/page_control.h"

#include <algorithm>

#include "classes/publish.h"
// after windows.h
#include <commctrl.h>

namespace qv {

QV_SIMPLE_CLASS(TPageControl, TWinControl)
QV_SIMPLE_CLASS(TTabSheet, TWinControl)

// ---------------------------------------------------------------- page control

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csAcceptsControls | csDoubleClicks | csOpaque);
  width_ = 289;
  height_ = 193;
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // The sheets are freed with their parent afterwards; they must not call back.
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  // An index outside the pages gives nullptr, so SetActivePageIndex(-1) leaves no page active.
  return Index >= 0 && Index < PageCount() ? pages_[static_cast<size_t>(Index)] : nullptr;
}

int TPageControl::ActivePageIndex() const {
  auto it = std::find(pages_.begin(), pages_.end(), active_);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  // A sheet of another page control is ignored; nullptr is accepted and hides all sheets.
  if (Page && Page->pageControl_ != this) return;
  active_ = Page;
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so OnChange does not run for a change made by code.
  if (HandleAllocated()) SendMessageA(handle_, TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  LayoutSheets();
}

void TPageControl::SetActivePageIndex(int Index) { SetActivePage(Pages(Index)); }

void TPageControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, WC_TABCONTROLA);
  // Keeps the tab control from painting over the sheets.
  p.Style |= WS_CLIPCHILDREN;
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TPageControl::InitializeWindow() {
  TWinControl::InitializeWindow();
  // Pages may have been added before the window existed, when UpdateTabs could do nothing; the
  // tabs are filled here.
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::Dispatch(TMessage& m) {
  if (m.Msg == CN_NOTIFY && m.LParam) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(m.LParam);
    if (hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
      // The system has already moved the selection, so it is read back rather than set.
      active_ = Pages(static_cast<int>(SendMessageA(handle_, TCM_GETCURSEL, 0, 0)));
      LayoutSheets();
      OnChange(this);
      return;
    }
  }
  TWinControl::Dispatch(m);
}

void TPageControl::Resize() {
  TWinControl::Resize();
  LayoutSheets();
}

RECT TPageControl::DisplayRect() {
  RECT r{0, 0, width_, height_};
  if (HandleAllocated()) {
    GetClientRect(handle_, &r);
    // FALSE asks for the display area that belongs to the given window rectangle, that is, without
    // tabs and borders.
    SendMessageA(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  } else {
    // An estimate until there is a window: 289 by 193 gives left 4, top 24, right 285, bottom 189.
    InflateRect(&r, -4, -4);
    r.top += 20;
  }
  return r;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  if (std::find(pages_.begin(), pages_.end(), Page) != pages_.end()) return;
  pages_.push_back(Page);
  // The first page added becomes the active one.
  if (!active_) active_ = Page;
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(pages_.begin(), pages_.end(), Page);
  if (it == pages_.end()) return;
  const size_t index = static_cast<size_t>(it - pages_.begin());
  pages_.erase(it);
  // After the erase, index names the page that followed. Removing active B from A, B, C activates
  // C; removing active C gives min(2, 1) = 1, which is B.
  if (active_ == Page) active_ = pages_.empty() ? nullptr : pages_[std::min(index, pages_.size() - 1)];
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::UpdateTabs() {
  if (!HandleAllocated() || Destroying()) return;
  SendMessageA(handle_, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < pages_.size(); ++i) {
    // A local copy, because pszText needs a writable buffer that lives until the send returns.
    std::string text = pages_[i]->GetText();
    TCITEMA it{};
    it.mask = TCIF_TEXT;
    it.pszText = text.data();
    SendMessageA(handle_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&it));
  }
  // Deleting the tabs dropped the selection, so it is set again; -1 selects none.
  SendMessageA(handle_, TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
}

void TPageControl::LayoutSheets() {
  if (Destroying()) return;
  const RECT r = DisplayRect();
  for (TTabSheet* p : pages_) {
    // Clamped at 0, as a control smaller than its tabs and borders would give a negative size.
    p->SetBounds(r.left, r.top, std::max(0L, r.right - r.left), std::max(0L, r.bottom - r.top));
    p->SetVisible(p == active_);
  }
}

// ---------------------------------------------------------------- sheets

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csAcceptsControls | csClickEvents | csDoubleClicks);
  // Stays hidden until LayoutSheets finds it to be the active page.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  if (pageControl_) pageControl_->RemovePage(this);
  pageControl_ = nullptr;
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  if (pageControl_) {
    TPageControl* old = pageControl_;
    // Cleared before the old control refills its tabs, so the sheet no longer refers to it.
    pageControl_ = nullptr;
    old->RemovePage(this);
  }
  // The parent changes before InsertPage, so the layout already places the sheet inside its new
  // parent.
  TWinControl::SetParent(AParent);
  if (auto* pc = dynamic_cast<TPageControl*>(AParent)) {
    pageControl_ = pc;
    pc->InsertPage(this);
  }
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  for (int i = 0; i < pageControl_->PageCount(); ++i)
    if (pageControl_->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::Dispatch(TMessage& m) {
  TWinControl::Dispatch(m);
  // The tab shows the sheet's text, so a new text refills the tabs.
  if (m.Msg == CM_TEXTCHANGED && pageControl_) pageControl_->UpdateTabs();
}

}  // namespace qv
