/*
 * Sizes a hint window to its text, places it near the cursor within the work area and shows it,
 * all in the constructor; the window lives as long as the object.
 */
#include "forms/provider/caption/button_hint.h"

#include <algorithm>

#include "forms/frame/work_area_placement.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/forms/forms.h"

namespace qv::skin {

namespace {
constexpr int kMaxWidth = 800;
}  // namespace

TacButtonHint::TacButtonHint(const std::string& Text, POINT Cursor) : text_(Text) {
  // Parented to the application window (the hint window does that itself); freed here.
  window_ = Create<THintWindow>(nullptr);
  window_->SetColor(clInfoBk);
  RECT r = window_->CalcHintRect(kMaxWidth, Text, nullptr);
  r.bottom += 4;
  const int width = RectWidth(r), height = RectHeight(r);
  RECT work{};
  GetWorkArea(work);
  int x = Cursor.x + 8, y = Cursor.y + 16;
  // The left and top edges win when the hint is larger than the work area. With a work area of 0
  // to 1920, a width of 200 and the cursor at 1900, x goes from 1908 to 1720.
  x = std::max<int>(work.left, std::min<int>(x, work.right - width));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  window_->ActivateHint(RECT{x, y, x + width, y + height}, Text);
}

TacButtonHint::~TacButtonHint() {
  if (window_) Free(window_);
}

HWND TacButtonHint::Handle() const { return TWinControl::HandleIfAllocated(window_); }

}  // namespace qv::skin
