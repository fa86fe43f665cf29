// The cover form of a skinned form: a borderless window that never paints and drops its
// background erase, so it keeps the screen's pixels under it. It is shown over the caption
// (or the menu line, or the whole form) right before a message that lets the system draw
// its own caption, and removed right after, so that drawing is never seen.
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"
#include "gdi/paint/pix_rect_win.h"

namespace qv::skin {

namespace {
constexpr UINT kCoverShowFlags =
    SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW;
}  // namespace

void TsSkinProvider::CoverPaint(TObject*) {}

void TsSkinProvider::CoverWndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  if (coverHook_) coverHook_->PassOn(Message);
}

void TsSkinProvider::ShowCoverForm(bool WholeForm) {
  if (!drawNonClientArea_ || ShowPending || !ownerForm_ || !ownerForm_->HandleAllocated() || FormDestroying()) return;
  if (stateFlags_ & 0x80) return;  // blend on moving
  if (RedrawLockCount > 0) return;  // nothing is drawn below it anyway
  const bool mdiChild = ownerForm_->FormStyle() == fsMDIChild;
  if (TsSkinProvider* parent = MDIParentProvider(); mdiChild && parent && parent->RedrawLockCount > 0) return;
  const TacFrameLayout l = FrameLayout();
  const bool menuLine = l.MenuHeight > 0 && l.MenuRows > 0;
  if (borderForm_ && !menuLine) return;  // the border window shows the caption
  if (!CoverForm) {
    // Owned and freed by this provider, so it never outlives the procedure it calls.
    CoverForm = Create<TForm>(nullptr);
    CoverForm->SetTag(-98);
    CoverForm->OnPaint = TNotifyEvent(this, &TsSkinProvider::CoverPaint);
    CoverForm->SetBorderStyle(bsNone);
    coverHook_ = HookWindowProc(CoverForm, TWndMethod(this, &TsSkinProvider::CoverWndProc));
  }
  CoverForm->SetVisible(false);

  HWND form = ownerForm_->Handle();
  RECT r{};
  GetWindowRect(form, &r);
  int32_t x = r.left, y = r.top, w = RectWidth(r), h = WholeForm ? RectHeight(r) : l.TopAreaHeight();
  if (borderForm_) {
    // Only the menu band: the border window draws the rest of the frame.
    const TacRect s = l.ShadowMargins();
    const int32_t band = l.MenuHeight * l.MenuRows;
    x = r.left + l.FrameWidth;
    y = r.top + l.ClientOffsetY() - band - s.Top - TitleHeightExtra(borderForm_.get()) - 1;
    w = RectWidth(r) - 2 * l.FrameWidth;
    h = band + 2;
  }
  if (w <= 0 || h <= 0) return;
  HWND cover = CoverForm->Handle();
  if (mdiChild) {
    // Inside the parent's client: the child's own place there. Its window rectangle is the
    // parent's client origin plus the aligned controls beside the MDI client, the client's
    // edge and the child's position, as the system placed it (scrolled included).
    SetWindowPos(cover, HWND_TOP, r.left, r.top, w, l.TopAreaHeight(), kCoverShowFlags);
    return;
  }
  HWND after = HWND_TOP;
  UINT flags = kCoverShowFlags;
  if (GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOPMOST) {
    after = HWND_TOPMOST;
  } else if (HWND prev = GetWindow(form, GW_HWNDPREV); prev == cover) {
    flags |= SWP_NOZORDER;  // right above the form already
  } else if (prev) {
    after = prev;
  }
  SetWindowPos(cover, after, x, y, w, h, flags);
}

void TsSkinProvider::RemoveCoverForm() {
  if (!CoverForm) return;
  TForm* cover = CoverForm;
  CoverForm = nullptr;
  coverHook_.reset();
  Free(cover);
}

}  // namespace qv::skin
