#include "gdi/layered/glow_window.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/bg_source.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/bg_request.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/pictures/selected_bitmap.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

namespace {

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int64_t kCoordLimit = 1 << 24;

}  // namespace

TacGlowPlacement CalcGlowPlacement(const RECT& R, const RECT& Clip, int32_t WL, int32_t WT, int32_t WR,
                                   int32_t WB, int32_t Margin) {
  TacGlowPlacement p;
  // Everything in 64 bits and clamped: rectangles and borders come from windows and skins.
  const int64_t rw = Clamp64(int64_t(R.right) - R.left, 0, kCoordLimit);
  const int64_t rh = Clamp64(int64_t(R.bottom) - R.top, 0, kCoordLimit);
  const int64_t cw = int64_t(Clip.right) - Clip.left, ch = int64_t(Clip.bottom) - Clip.top;
  const int64_t wl = Clamp64(WL, 0, kCoordLimit), wt = Clamp64(WT, 0, kCoordLimit);
  const int64_t wr = Clamp64(WR, 0, kCoordLimit), wb = Clamp64(WB, 0, kCoordLimit);
  const int64_t m = Clamp64(Margin, -kCoordLimit, kCoordLimit);
  int64_t w = rw + wl + wr - 2 * m, h = rh + wt + wb - 2 * m;
  int64_t dx = 0, dy = 0;
  if (cw != rw || ch != rh) {
    if (cw <= 0 || ch <= 0) return p;  // nothing of the control is visible
    dx = Clip.left != 0 ? wl + Clip.left - m : 0;
    dy = Clip.top != 0 ? wt + Clip.top - m : 0;
    dx = Clamp64(dx, 0, std::max<int64_t>(w, 0));
    dy = Clamp64(dy, 0, std::max<int64_t>(h, 0));
    int64_t rightCut = rw == Clip.right ? 0 : (dx != 0 ? w - dx - cw : rw + wr - cw - m);
    int64_t bottomCut = rh == Clip.bottom ? 0 : (dy != 0 ? h - dy - ch : rh + wb - ch - m);
    rightCut = std::max<int64_t>(rightCut, 0);
    bottomCut = std::max<int64_t>(bottomCut, 0);
    w = w - dx - rightCut;
    h = h - dy - bottomCut;
  }
  if (w <= 0 || h <= 0 || w > kMaxGlowSide || h > kMaxGlowSide) return p;
  p.W = int32_t(w);
  p.H = int32_t(h);
  p.Dx = int32_t(dx);
  p.Dy = int32_t(dy);
  p.X = int32_t(Clamp64(int64_t(R.left) + dx + m - wl, INT32_MIN, INT32_MAX));
  p.Y = int32_t(Clamp64(int64_t(R.top) + dy + m - wt, INT32_MIN, INT32_MAX));
  return p;
}

namespace {

// Frees a glow the class library's way.
struct TacGlowFree {
  void operator()(TacGlowEffect* G) const { Free(G); }
};

struct GlowSlot {
  std::unique_ptr<TacGlowEffect, TacGlowFree> Glow;
  uint16_t Generation = 0;
};

// Slots in the low 16 bits of a handle, the generation (1..32767) above them.
constexpr int kMaxSlots = 1 << 12;
std::vector<GlowSlot>& GlowList() {
  static std::vector<GlowSlot> list;
  return list;
}

int MakeHandle(size_t slot, uint16_t gen) { return int(slot) | (int(gen) << 16); }
TacGlowEffect* Find(int handle) {
  if (handle < 0) return nullptr;
  const size_t slot = size_t(handle & 0xFFFF);
  const uint16_t gen = uint16_t(unsigned(handle) >> 16);
  auto& list = GlowList();
  if (slot >= list.size() || list[slot].Generation != gen) return nullptr;
  return list[slot].Glow.get();
}

// The layered window takes colours multiplied by their alpha, as the skin's images already
// are (PNGs are premultiplied when loaded, a plain image is opaque): the picture's pixels go
// as they are, except that a clear pixel adds no colour of its own (an image's hole).
uint32_t LayeredPixel(uint32_t c) { return (c >> 24) == 0 ? 0u : c; }

const TsMaskData* GlowImageOf(TsSkinManager* m, int32_t index) {
  return m ? m->Tables().MaskOrNull(index) : nullptr;
}

int ShowHook(const RECT& Rect, const RECT& Clip, const std::string& Section, TsSkinManager* Manager,
             HWND OwnerWnd, uint8_t Alpha, int32_t Margin, const char* PropertyName) {
  return ShowGlowWindow(Rect, Clip, Section, PropertyName ? PropertyName : "GLOW", Margin, Alpha, OwnerWnd, Manager);
}
void HideHook(int Index) { HideGlowWindowByHandle(Index); }
void HideAllHook() { HideEveryGlowWindow(); }

}  // namespace

// The picture of the glow: fully transparent, with the glow image in nine slices.
std::unique_ptr<TBitmap> PrepareGlowImage(int32_t w, int32_t h, const TacSkinTables& tables, const TsMaskData& image) {
  auto bmp = NewBitmap32(w, h);
  const PixelView v = PixelViewOf(bmp.get());
  ClearPixels(v);
  PaintSkinImageRect(v, PixRect{0, 0, w, h}, TacBgSource{}, tables, image, 0, false);
  return bmp;
}

// ---------------------------------------------------------------- the glow

TacGlowEffect::TacGlowEffect(TsSkinManager* Manager) : SkinManager(Manager) {}

TacGlowEffect::~TacGlowEffect() {
  if (!Window) return;
  // Hooked over, the hook stays as the other procedure's next link while the window lives.
  hook_.reset();
  TForm* w = Window;
  Window = nullptr;
  // A manager being destroyed, or an application that goes, takes the window at once;
  // otherwise it is hidden now and freed after the messages already queued for it.
  const bool now = !w->HandleAllocated() || !SkinManager || SkinManager->Destroying() || !Application ||
                   Application->Destroying() || Application->Terminated();
  if (now) {
    Free(w);
  } else {
    ShowWindow(w->Handle(), SW_HIDE);
    w->Release();
  }
}

void TacGlowEffect::PrepareImage(int32_t Width, int32_t Height) {
  const TsMaskData* image = GlowImageOf(SkinManager, GlowImageIndex);
  if (image) {
    GlowBitmap = PrepareGlowImage(Width, Height, SkinManager->Tables(), *image);
    return;
  }
  GlowBitmap = NewBitmap32(Width, Height);
  ClearPixels(PixelViewOf(GlowBitmap.get()));
}

void TacGlowEffect::WndProc(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    Message.Result = HTTRANSPARENT;  // the mouse falls through to the windows below
    return;
  }
  if (hook_) hook_->PassOn(Message);
}

bool TacGlowEffect::Show(const RECT& R, const RECT& Clip, HWND OwnerWnd) {
  if (Window) return true;
  const TsMaskData* image = GlowImageOf(SkinManager, GlowImageIndex);
  const int32_t wl = image ? image->WL : 0, wt = image ? image->WT : 0;
  const int32_t wr = image ? image->WR : 0, wb = image ? image->WB : 0;
  const TacGlowPlacement p = CalcGlowPlacement(R, Clip, wl, wt, wr, wb, Margin);
  if (p.W <= 0 || p.H <= 0) return false;
  // The full picture before cropping.
  const int64_t rw = std::max<int64_t>(int64_t(R.right) - R.left, 0), rh = std::max<int64_t>(int64_t(R.bottom) - R.top, 0);
  const int64_t uncutW = rw + wl + wr - 2 * int64_t(Margin), uncutH = rh + wt + wb - 2 * int64_t(Margin);
  const int32_t picW = int32_t(std::clamp<int64_t>(std::max<int64_t>(int64_t(p.W) + p.Dx, uncutW), 1, kMaxGlowSide));
  const int32_t picH = int32_t(std::clamp<int64_t>(std::max<int64_t>(int64_t(p.H) + p.Dy, uncutH), 1, kMaxGlowSide));

  // The engine's own window: never skinned, never capturing the mouse.
  Window = Create<TForm>(nullptr);
  Window->SetTag(-98);
  Window->SetBorderStyle(bsNone);
  Window->SetVisible(false);
  Window->SetControlStyle(Window->ControlStyle() & ~csCaptureMouse);
  HWND wnd = Window->Handle();
  hook_ = HookWindowProc(Window, TWndMethod(this, &TacGlowEffect::WndProc));

  PrepareImage(picW, picH);
  if (!GlowBitmap || GlowBitmap->Empty()) return false;
  // The shown part of the full picture.
  auto part = NewBitmap32(p.W, p.H);
  {
    PixelView dst = PixelViewOf(part.get()), src = PixelViewOf(GlowBitmap.get());
    for (int32_t y = 0; y < p.H; ++y)
      for (int32_t x = 0; x < p.W; ++x) {
        const int32_t sx = x + p.Dx, sy = y + p.Dy;
        const uint32_t c = (sx < src.Width && sy < src.Height) ? src.Row(sy)[sx] : 0u;
        dst.Row(y)[x] = LayeredPixel(c);
      }
  }
  GlowBitmap.reset();

  const bool topmost = OwnerWnd && (GetWindowLongW(OwnerWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(wnd, topmost ? HWND_TOPMOST : nullptr, p.X, p.Y, p.W, p.H,
               SWP_NOOWNERZORDER | SWP_NOACTIVATE | (topmost ? 0 : SWP_NOZORDER));
  AddExStyle(wnd, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT);
  {
    const TacSelectedBitmap mem(part->Handle());
    // Shown either way: the window's place and size are what the callers rely on.
    ShowLayeredDC(wnd, mem.Handle(), SIZE{p.W, p.H}, nullptr, 255);
  }
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  return true;
}

// ---------------------------------------------------------------- the list

int ShowGlowEffect(TacGlowEffect* Glow, const RECT& R, const RECT& Clip, HWND OwnerWnd) {
  std::unique_ptr<TacGlowEffect, TacGlowFree> glow(Glow);
  if (!glow) return -1;
  auto& list = GlowList();
  size_t slot = list.size();
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].Glow) {
      slot = i;
      break;
    }
  if (slot >= size_t(kMaxSlots)) return -1;
  if (!glow->Show(R, Clip, OwnerWnd)) return -1;
  if (slot == list.size()) list.emplace_back();
  GlowSlot& s = list[slot];
  s.Generation = uint16_t(s.Generation % 0x7FFF + 1);
  s.Glow = std::move(glow);
  return MakeHandle(slot, s.Generation);
}

int ShowGlowWindow(const RECT& R, const RECT& Clip, const std::string& Section, const std::string& MaskName,
                   int32_t Margin, uint8_t /*Alpha*/, HWND OwnerWnd, TsSkinManager* Manager) {
  if (!LayeredWindowsAvailable()) return -1;
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  if (!m) return -1;
  const int idx = m->Tables().GetOwnMaskIndex(Section, MaskName + "0");
  if (!GlowImageOf(m, idx)) return -1;
  auto* glow = Create<TacGlowEffect>(m);
  glow->GlowImageIndex = idx;
  glow->Margin = Margin;
  return ShowGlowEffect(glow, R, Clip, OwnerWnd);
}

void HideGlowWindowByHandle(int Handle) {
  if (!Find(Handle)) return;
  auto& s = GlowList()[size_t(Handle & 0xFFFF)];
  auto g = std::move(s.Glow);  // the slot is empty before the window goes
}

void HideEveryGlowWindow() {
  // Slots and their generations stay, so handles kept from before name nothing. Freed over
  // a moved-out list: a glow's end may run code that shows or hides glows.
  std::vector<std::unique_ptr<TacGlowEffect, TacGlowFree>> going;
  for (auto& s : GlowList())
    if (s.Glow) going.push_back(std::move(s.Glow));
}

TacGlowEffect* GlowEffectOf(int Handle) { return Find(Handle); }

HWND GlowWindowHandle(int Handle) {
  TacGlowEffect* g = Find(Handle);
  return g ? TWinControl::HandleIfAllocated(g->Window) : nullptr;
}

int ShownGlowCount() {
  int n = 0;
  for (auto& s : GlowList()) n += s.Glow ? 1 : 0;
  return n;
}

void InstallGlowWindows() {
  GlowHooks().Show = &ShowHook;
  GlowHooks().Hide = &HideHook;
  GlowHooks().HideAll = &HideAllHook;
}

void UninstallGlowWindows() {
  HideEveryGlowWindow();
  GlowHooks() = TacGlowHooks{};
}

}  // namespace qv::skin
