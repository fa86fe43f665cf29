// The MDI icons form (provider_mdi_icons.h): shown over the right end of an MDI parent's
// menu line when the system's menu loop starts, painted from the parent's frame cache, and
// freed when the loop ends or its provider goes.
#include "forms/provider/mdi/provider_mdi_icons.h"

#include <windows.h>

#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"
#include "gui/forms/forms.h"

namespace qv::skin {

namespace {

// The icons form (one per process) and the provider whose buttons it shows.
TForm* g_mdiIconsForm = nullptr;
TsSkinProvider* g_mdiIconsOwner = nullptr;
constexpr int32_t kMDIIconsWidth = 60;

}  // namespace

TForm* MDIIconsForm() { return g_mdiIconsForm; }

TsSkinProvider* MDIIconsOwner() { return g_mdiIconsOwner; }

void FreeMDIIconsForm() {
  TForm* f = g_mdiIconsForm;
  g_mdiIconsForm = nullptr;
  g_mdiIconsOwner = nullptr;
  if (f) Free(f);
}

void TsSkinProvider::ShowMDIIcons() {
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd || NoRegion || !MaximizedMDIChild(ownerForm_)) return;
  NoRegion = true;
  if (!g_mdiIconsForm) {
    g_mdiIconsForm = Create<TForm>(Application);
    g_mdiIconsForm->SetTag(-98);
    g_mdiIconsForm->SetVisible(false);
    g_mdiIconsForm->SetName("acMDIIcons");
    g_mdiIconsForm->SetBorderStyle(bsNone);
    g_mdiIconsForm->OnPaint = {this, &TsSkinProvider::PaintMDIIcons};
  }
  g_mdiIconsOwner = this;
  g_mdiIconsForm->OnPaint = {this, &TsSkinProvider::PaintMDIIcons};
  RECT w{};
  GetWindowRect(wnd, &w);
  const int32_t frame = WindowFrameWidth(wnd, borderForm_.get(), false);
  const int32_t x = w.right - frame - kMDIIconsWidth;
  const int32_t y = w.top + frame + CaptionHeight(false);
  const int32_t h = GetSystemMetrics(SM_CYMENU) + 3;
  HWND strip = g_mdiIconsForm->Handle();
  SetWindowPos(strip, HWND_TOPMOST, x, y, kMDIIconsWidth, h, SWP_NOACTIVATE | SWP_NOREDRAW | SWP_SHOWWINDOW);
  InvalidateRect(strip, nullptr, FALSE);
}

void TsSkinProvider::HideMDIIcons() {
  NoRegion = false;
  if (g_mdiIconsOwner == this || !g_mdiIconsOwner) FreeMDIIconsForm();
}

void TsSkinProvider::PaintMDIIcons(TObject* Sender) {
  auto* f = dynamic_cast<TForm*>(Sender);
  if (!f) f = g_mdiIconsForm;
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!f || !f->HandleAllocated() || !cache || cache->Empty() || !ownerForm_) return;
  HWND wnd = TWinControl::HandleIfAllocated(ownerForm_);
  if (!wnd) return;
  const TacFrameLayout l = FrameLayout();
  const TacRect s = l.ShadowMargins();
  // The block of the cache under the strip, wherever the strip lies over the window (the
  // right end of the menu line): the window's point moved into the cache, which with a
  // border window holds the wider frame, the taller title and the shadow too.
  RECT strip{}, w{};
  GetWindowRect(f->Handle(), &strip);
  GetWindowRect(wnd, &w);
  const int32_t x = strip.left - w.left + l.FrameExtra + s.Left;
  const int32_t y = strip.top - w.top + TitleHeightExtra(borderForm_.get()) + s.Top;
  const int32_t h = GetSystemMetrics(SM_CYMENU) + 3;
  if (HDC dc = GetDC(f->Handle())) {
    BitBlt(dc, 0, 0, kMDIIconsWidth, h, cache->Canvas()->Handle(), x, y, SRCCOPY);
    ReleaseDC(f->Handle(), dc);
  }
}

// ---------------------------------------------------------------- the system's menu loop

bool TsSkinProvider::WmEnterMenuLoop(TMessage&) {
  if (FormStyleIs(fsMDIForm)) ShowMDIIcons();
  return false;
}

bool TsSkinProvider::WmExitMenuLoop(TMessage&) {
  if (FormStyleIs(fsMDIForm)) HideMDIIcons();
  return false;
}

}  // namespace qv::skin
