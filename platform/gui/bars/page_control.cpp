/*
 * Shows a stack of sheets inside the system tab control, one visible at a time. A sheet joins or
 * leaves through SetParent, which calls InsertPage or RemovePage; these edit pages_ and active_,
 * then push the result out with UpdateTabs (the tabs) and LayoutSheets (bounds and visibility). A
 * position in pages_ is also the tab index, so the two orders must stay the same. State set before
 * the window exists waits in the fields until InitializeWindow sends it. A user's tab click comes
 * back through Dispatch.
 */
#include "gui/bars/page_control.h"

#include <algorithm>

#include "classes/publish.h"
#include "gui/graphics/image_list.h"
#include "gui/forms/nonclient_metrics.h"
#include "gui/graphics/rect_size.h"
// after windows.h
#include <commctrl.h>

namespace qv {

QV_BEGIN_CLASS(TPageControl, TWinControl)
  p.Ref("Images", &TPageControl::Images, &TPageControl::SetImages);
QV_END_CLASS

QV_BEGIN_CLASS(TTabSheet, TWinControl)
  p.Int("BorderWidth", &TTabSheet::BorderWidth, &TTabSheet::SetBorderWidth, 0);
  p.Int("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, 0);
QV_END_CLASS

// ---------------------------------------------------------------- page control

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csAcceptsControls | csDoubleClicks | csOpaque);
  width_ = 289;
  height_ = 193;
  SetTabStop(true);
  imageLink_ = std::make_unique<TChangeLink>();
  imageLink_->OnChange = TNotifyEvent(this, &TPageControl::ImageListChange);
}

TPageControl::~TPageControl() {
  if (images_) {
    // The link is a member and is freed after this body, so the list has to forget it while it
    // still exists.
    images_->UnRegisterChanges(imageLink_.get());
    images_->RemoveFreeNotification(this);
    images_ = nullptr;
  }
  // The sheets are freed with their parent afterwards; they must not call back.
  for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

// An index out of range gives null, so the control's -1 for "no selection" can be passed straight
// in.
TTabSheet* TPageControl::Pages(int Index) const {
  return Index >= 0 && Index < PageCount() ? pages_[static_cast<size_t>(Index)] : nullptr;
}

int TPageControl::ActivePageIndex() const {
  auto it = std::find(pages_.begin(), pages_.end(), active_);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  // A sheet of another page control is ignored. Null is accepted: no tab is selected and all
  // sheets are hidden.
  if (Page && Page->pageControl_ != this) return;
  active_ = Page;
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so a page change made in code does not raise OnChange.
  if (HandleAllocated()) SendMessageA(handle_, TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
  LayoutSheets();
}

void TPageControl::SetActivePageIndex(int Index) { SetActivePage(Pages(Index)); }

void TPageControl::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, WC_TABCONTROLA);
  p.Style |= WS_CLIPCHILDREN;
  p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TPageControl::InitializeWindow() {
  TWinControl::InitializeWindow();
  // The image list goes first, so it is in place when the tabs are inserted with their image
  // indexes.
  ApplyImages();
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::SetImages(TCustomImageList* Value) {
  if (!ReplaceImageList(images_, Value, imageLink_.get(), this)) return;
  ApplyImages();
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::ImageListChange(TObject*) {
  ApplyImages();
  if (HandleAllocated()) InvalidateRect(handle_, nullptr, TRUE);
}

void TPageControl::ApplyImages() {
  if (!HandleAllocated()) return;
  SendMessageA(handle_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
}

void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == images_) {
    // Cleared before the calls below, which then send a null list and tabs with image -1.
    images_ = nullptr;
    ApplyImages();
    UpdateTabs();
  }
}

void TPageControl::Dispatch(TMessage& m) {
  if (m.Msg == CN_NOTIFY && m.LParam) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(m.LParam);
    if (hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
      // The control has already switched, so the new index is read back from it. active_ and the
      // layout are updated before OnChange, so a handler sees the new page.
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
    SendMessageA(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  } else {
    // An estimate until there is a window to ask. With the initial size of 289 x 193 it gives left
    // 4, top 24, right 285, bottom 189, which is 281 x 165 for the sheets.
    InflateRect(&r, -4, -4);
    r.top += 20;
  }
  return r;
}

void TPageControl::InsertPage(TTabSheet* Page) {
  if (std::find(pages_.begin(), pages_.end(), Page) != pages_.end()) return;
  pages_.push_back(Page);
  // A sheet added while none is active becomes the active one; otherwise it joins hidden.
  if (!active_) active_ = Page;
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(pages_.begin(), pages_.end(), Page);
  if (it == pages_.end()) return;
  const size_t index = static_cast<size_t>(it - pages_.begin());
  pages_.erase(it);
  // The sheet that moves into the freed place becomes active, or the new last one. With A, B, C
  // and B active, removing B leaves index 1, now C; removing an active C gives min(2, 1) = 1,
  // which is B.
  if (active_ == Page) active_ = pages_.empty() ? nullptr : pages_[std::min(index, pages_.size() - 1)];
  UpdateTabs();
  LayoutSheets();
}

void TPageControl::UpdateTabs() {
  if (!HandleAllocated() || Destroying()) return;
  // Deleting all tabs also loses the selection, so it is restored from active_ after the loop.
  SendMessageA(handle_, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < pages_.size(); ++i) {
    std::string text = pages_[i]->GetText();
    TCITEMA it{};
    it.mask = TCIF_TEXT | TCIF_IMAGE;
    it.pszText = text.data();
    it.iImage = images_ ? pages_[i]->ImageIndex() : -1;
    SendMessageA(handle_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&it));
  }
  SendMessageA(handle_, TCM_SETCURSEL, static_cast<WPARAM>(ActivePageIndex()), 0);
}

void TPageControl::LayoutSheets() {
  if (Destroying()) return;
  const RECT r = DisplayRect();
  for (TTabSheet* p : pages_) {
    // Hidden sheets are sized too, so they already fit when they are shown. The clamp keeps a very
    // small control from giving negative sizes.
    p->SetBounds(r.left, r.top, std::max(0L, RectWidth(r)), std::max(0L, RectHeight(r)));
    p->SetVisible(p == active_);
  }
}

// ---------------------------------------------------------------- sheets

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csAcceptsControls | csClickEvents | csDoubleClicks);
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
    pageControl_ = nullptr;
    old->RemovePage(this);
  }
  // The parent is set before InsertPage, because that call lays the sheet out inside the page
  // control. With a parent of another kind pageControl_ stays null.
  TWinControl::SetParent(AParent);
  if (auto* pc = dynamic_cast<TPageControl*>(AParent)) {
    pageControl_ = pc;
    pc->InsertPage(this);
  }
}

void TTabSheet::SetImageIndex(int Value) {
  if (Value == imageIndex_) return;
  imageIndex_ = Value;
  if (pageControl_) pageControl_->UpdateTabs();
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  for (int i = 0; i < pageControl_->PageCount(); ++i)
    if (pageControl_->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::SetBorderWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value == borderWidth_) return;
  borderWidth_ = Value;
  if (HandleAllocated()) FrameChanged(handle_);
}

RECT TTabSheet::ClientRect() {
  if (HandleAllocated()) return TWinControl::ClientRect();
  RECT r{0, 0, Width(), Height()};
  // Follows the frame rule without a window. 100 x 50 with a border of 4 gives 92 x 42 at the
  // origin; right and bottom are computed before left and top are zeroed, as the width and height
  // depend on them.
  InflateRect(&r, -borderWidth_, -borderWidth_);
  r.right = std::max(RectWidth(r), 0L);
  r.bottom = std::max(RectHeight(r), 0L);
  r.left = r.top = 0;
  return r;
}

// The frame between the window's edge and its client area, in the sheet's colour, drawn
// into DC in window coordinates (the window's own DC when DC is 0).
void TTabSheet::PaintBorder(HDC DC) {
  if (!borderWidth_ || !handle_) return;
  HDC dc = DC ? DC : GetWindowDC(handle_);
  if (!dc) return;
  RECT wr{};
  GetWindowRect(handle_, &wr);
  const RECT cr = ClientRectInWindow(handle_);
  // WM_PRINT goes on to print the client area into the same DC, so the clip that excludes it must
  // be undone.
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  const RECT r{0, 0, RectWidth(wr), RectHeight(wr)};
  FillRect(dc, &r, Brush()->Handle());
  RestoreDC(dc, saved);
  if (!DC) ReleaseDC(handle_, dc);
}

void TTabSheet::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_NCCALCSIZE: {
      DefaultHandler(m);
      ShrinkNonClientRect(*NCCalcSizeRect(m.WParam, m.LParam), borderWidth_);
      return;
    }
    case WM_NCPAINT:
      DefaultHandler(m);
      PaintBorder(nullptr);
      return;
    case WM_PRINT: {
      // The whole window into the DC: the frame where it lies, the client area inside it.
      // Without PRF_NONCLIENT the client area is printed at the DC's origin.
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      if (!borderWidth_ || !dc || !(m.LParam & PRF_NONCLIENT)) break;
      if ((m.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(handle_)) return;
      PaintBorder(dc);
      const int saved = SaveDC(dc);
      POINT org{};
      GetWindowOrgEx(dc, &org);
      // Moves the origin so that client point (0, 0) lands inside the frame: with a border of 4
      // and an origin of 0, the origin becomes -4 and logical 0 falls on 4.
      SetWindowOrgEx(dc, org.x - borderWidth_, org.y - borderWidth_, nullptr);
      const RECT cr = ClientRect();
      IntersectClipRect(dc, 0, 0, cr.right, cr.bottom);
      // Without PRF_NONCLIENT the nested call skips this branch and prints the client area, so the
      // recursion ends after one step.
      TMessage rest{WM_PRINT, m.WParam, m.LParam & ~static_cast<LPARAM>(PRF_NONCLIENT), 0};
      Dispatch(rest);
      RestoreDC(dc, saved);
      m.Result = rest.Result;
      return;
    }
    default:
      break;
  }
  TWinControl::Dispatch(m);
  if (m.Msg == CM_TEXTCHANGED && pageControl_) pageControl_->UpdateTabs();
}

}  // namespace qv
