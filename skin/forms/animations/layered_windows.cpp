/*
 * Pushes 32-bit bitmaps into layered windows and reaches the desktop composition library without
 * linking to it. The composition calls share one module handle and one cached pointer per
 * function; a missing library or export turns into false, E_NOTIMPL or no action, so callers need
 * no check of their own. For layered windows, UpdateLayeredFromBitmap makes sure of the style and
 * ShowBitmapLayered does the transfer. MakeSnapshotForm builds on both to stand a picture of a
 * window in front of the real one, and PaintFormToBitmap renders a skinned form into a bitmap the
 * caller supplies.
 */
#include "forms/animations/layered_windows.h"

#include <algorithm>
#include <memory>

#include "core/bitmap32.h"
#include "forms/provider/skin_provider.h"
#include "gdi/bg_request.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/control_tree.h"
#include "gdi/skin_effects.h"
#include "rtl/os_version.h"

namespace qv::skin {

namespace {

constexpr COLORREF kNoColorKey = 0x1FFFFFFF;  // clNone: no colour key
constexpr DWORD kTransitionsForceDisabled = 3;  // DWMWA_TRANSITIONS_FORCEDISABLED

using DwmSetWindowAttributeProc = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using DwmIsCompositionEnabledProc = HRESULT(WINAPI*)(BOOL*);
using DwmInvalidateIconicBitmapsProc = HRESULT(WINAPI*)(HWND);

HMODULE g_dwm = nullptr;
// Set by the first attempt whether or not it succeeded, so a failed load is remembered too.
bool g_dwmTried = false;
DwmSetWindowAttributeProc g_setAttribute = nullptr;
DwmIsCompositionEnabledProc g_isCompositionEnabled = nullptr;
DwmInvalidateIconicBitmapsProc g_invalidateIconic = nullptr;

bool VistaOrLater() { return OSVersionSource()().Major >= 6; }

// Looks the function up once and keeps the address in Slot. A failed lookup leaves Slot null, so
// the next call asks again.
template <class Proc>
Proc Bind(Proc& Slot, const char* Name) {
  if (!Slot && g_dwm) Slot = reinterpret_cast<Proc>(GetProcAddress(g_dwm, Name));
  return Slot;
}

// The module unloads the composition library it loaded.
struct TDwmUnload {
  ~TDwmUnload() {
    if (g_dwm) FreeLibrary(g_dwm);
    g_dwm = nullptr;
  }
} g_dwmUnload;

}  // namespace

bool WindowLayered(HWND Wnd) { return (GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// ---------------------------------------------------------------- composition

namespace {
HMODULE LoadSystemDwmApi() { return LoadLibraryA("DWMAPI.DLL"); }
}  // namespace

// Hands out a reference so the loader can be replaced. A replacement takes effect only before the
// first load or after ResetDwmApiForTests, and a null loader counts as a failed load.
TDwmLoader& DwmLoader() {
  static TDwmLoader loader = &LoadSystemDwmApi;
  return loader;
}

void LoadDwmApi() {
  // One attempt per process: a system without the library is not asked again.
  if (g_dwm || g_dwmTried) return;
  g_dwmTried = true;
  g_dwm = DwmLoader() ? DwmLoader()() : nullptr;
}

bool IsDwmCompositionEnabled() {
  if (!VistaOrLater()) return false;
  LoadDwmApi();
  if (!Bind(g_isCompositionEnabled, "DwmIsCompositionEnabled")) return false;
  BOOL on = FALSE;
  // The call must succeed and also report composition as on.
  return g_isCompositionEnabled(&on) == S_OK && on;
}

HRESULT CallDwmSetWindowAttribute(HWND Wnd, DWORD Attribute, const void* Value, DWORD Size) {
  if (!VistaOrLater()) return E_NOTIMPL;  // the library exists from version 6 on only
  LoadDwmApi();
  if (!Bind(g_setAttribute, "DwmSetWindowAttribute")) return E_NOTIMPL;
  return g_setAttribute(Wnd, Attribute, Value, Size);
}

void DisableDwmTransitions(HWND Wnd, bool Value) {
  if (!Wnd || !IsDwmCompositionEnabled()) return;
  // The attribute is read as a four-byte BOOL, so the C++ bool is widened before its address and
  // size are passed.
  const BOOL v = Value ? TRUE : FALSE;
  CallDwmSetWindowAttribute(Wnd, kTransitionsForceDisabled, &v, sizeof(v));
}

void InvalidateIconicBitmaps(HWND Wnd) {
  // Only when the library is loaded already: this call alone never loads it.
  if (!Wnd || !VistaOrLater() || !g_dwm) return;
  if (Bind(g_invalidateIconic, "DwmInvalidateIconicBitmaps")) g_invalidateIconic(Wnd);
}

void ResetDwmApiForTests() {
  if (g_dwm) FreeLibrary(g_dwm);
  g_dwm = nullptr;
  g_dwmTried = false;
  // The cached addresses point into the module just released, and Bind never replaces one that is
  // set, so they have to be cleared with it.
  g_setAttribute = nullptr;
  g_isCompositionEnabled = nullptr;
  g_invalidateIconic = nullptr;
}

bool DwmApiLoaded() { return g_dwm != nullptr; }

// ---------------------------------------------------------------- layered windows

bool ShowBitmapLayered(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* DstPoint) {
  // An empty bitmap is refused here; a caller that wants an invisible window must supply at least
  // one pixel.
  if (!Wnd || !Bmp || Bmp->Width() <= 0 || Bmp->Height() <= 0 || !bound::UpdateLayeredWindow) return false;
  HDC screen = GetDC(nullptr);
  // Without DstPoint the call below receives null and the window keeps its place; the zero point
  // is only a filler.
  POINT dst = DstPoint ? *DstPoint : POINT{};
  SIZE size{Bmp->Width(), Bmp->Height()};
  POINT src{0, 0};
  // Alpha scales the alpha of every pixel: a pixel at 128 shown with Alpha 128 ends up at about
  // 64. Colours are expected premultiplied.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
  const BOOL ok = bound::UpdateLayeredWindow(Wnd, screen, DstPoint ? &dst : nullptr, &size, Bmp->Canvas()->Handle(),
                                             &src, kNoColorKey, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  return ok != FALSE;
}

void UpdateLayeredFromBitmap(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* DstPoint) {
  if (!Wnd || !IsWindow(Wnd)) return;
  // UpdateLayeredWindow fails on a window without this style, so it is added first.
  if (!WindowLayered(Wnd)) SetWindowLongW(Wnd, GWL_EXSTYLE, GetWindowLongW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  std::unique_ptr<TBitmap> empty;
  if (!Bmp) {
    // Fully transparent at the window's size.
    RECT r{};
    GetWindowRect(Wnd, &r);
    // At least 1 by 1, because ShowBitmapLayered rejects a zero size.
    empty = NewBitmap32(std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 1));
    if (!empty || empty->Width() == 0) return;
    FillBitmapRect32(PixelViewOf(empty.get()), PixRect{0, 0, empty->Width(), empty->Height()}, 0);
    Bmp = empty.get();
  }
  ShowBitmapLayered(Wnd, Bmp, Alpha, DstPoint);
}

// True only when this call itself added the style. With Active set but layered windows
// unavailable, it takes the same path as Active false.
bool SetLayeredMode(HWND Wnd, bool Active) {
  if (!Wnd || !IsWindow(Wnd)) return false;
  if (Active && LayeredWindowsAvailable() && bound::SetLayeredWindowAttributes) {
    if (WindowLayered(Wnd)) return false;
    SetWindowLongW(Wnd, GWL_EXSTYLE, GetWindowLongW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // Alpha 1 of 255 leaves the window practically invisible; with LWA_ALPHA alone the colour key
    // is ignored.
    bound::SetLayeredWindowAttributes(Wnd, kNoColorKey, 1, LWA_ALPHA);
    return true;
  }
  // The visible bit is cleared in the style itself, without ShowWindow, before the layered style
  // goes.
  SetWindowLongW(Wnd, GWL_STYLE, GetWindowLongW(Wnd, GWL_STYLE) & ~WS_VISIBLE);
  SetWindowLongW(Wnd, GWL_EXSTYLE, GetWindowLongW(Wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  return false;
}

TForm* MakeSnapshotForm(HWND Wnd) {
  if (!Wnd || !IsWindow(Wnd)) return nullptr;
  RECT r{};
  GetWindowRect(Wnd, &r);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return nullptr;
  // Created without an owner: the caller has to free the form.
  TForm* snap = Create<TForm>(nullptr);
  snap->SetTag(-98);
  snap->SetVisible(false);
  snap->SetBorderStyle(bsNone);
  snap->SetBounds(r.left, r.top, w, h);
  HWND sw = snap->Handle();
  // The snapshot must neither take the focus nor get a taskbar button.
  SetWindowLongW(sw, GWL_EXSTYLE, GetWindowLongW(sw, GWL_EXSTYLE) | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
  std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
  if (bmp && bmp->Width() == w) {
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    // GDI may still hold the copy in its batch; it has to be finished before the pixels are
    // touched directly.
    GdiFlush();
    // A copy from a window brings no usable alpha, so the picture is made opaque; otherwise parts
    // of it could come out transparent.
    SetRectAlpha(PixelViewOf(bmp.get()), PixRect{0, 0, w, h}, 255, false);
  }
  // The window's shape goes with its picture.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(Wnd, rgn) != ERROR)
    SetWindowRgn(sw, rgn, FALSE);  // the window owns it now
  else
    DeleteObject(rgn);
  const POINT at{r.left, r.top};
  // Should the bitmap be missing, the snapshot becomes a fully transparent window of its own size.
  UpdateLayeredFromBitmap(sw, bmp.get(), 255, &at);
  SetWindowPos(sw, HWND_TOP, 0, 0, 0, 0,
               SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE |
                   SWP_NOSIZE);
  return snap;
}

void PaintFormToBitmap(TBitmap* Bmp, TsSkinProvider* Provider) {
  if (!Bmp || !Provider || !Provider->OwnerForm() || Bmp->Width() <= 0 || Bmp->Height() <= 0) return;
  TCustomForm* form = Provider->OwnerForm();
  // The form is painted into a bitmap of its own and copied over in one piece afterwards, so Bmp
  // stays unchanged if this allocation fails.
  std::unique_ptr<TBitmap> tmp = NewBitmap32(Bmp->Width(), Bmp->Height());
  if (!tmp || tmp->Width() == 0) return;
  TacFormPaintInfo info;
  info.HasBorderForm = Provider->BorderForm() != nullptr;
  info.ClientOffsetX = Provider->ClientOffsetX();
  info.ClientOffsetY = Provider->ClientOffsetY();
  TCanvas* canvas = tmp->Canvas();
  HDC dc = canvas->Handle();
  canvas->Lock();
  const int saved = SaveDC(dc);
  PaintControlToBitmap(tmp.get(), form, 0, 0, &info);
  RestoreDC(dc, saved);
  canvas->Unlock();
  GdiFlush();
  BitBlt(Bmp->Canvas()->Handle(), 0, 0, tmp->Width(), tmp->Height(), dc, 0, 0, SRCCOPY);
  GdiFlush();
  // With a border form the alpha stays as it was painted; without one the whole picture is opaque.
  if (!info.HasBorderForm) SetRectAlpha(PixelViewOf(Bmp), PixRect{0, 0, Bmp->Width(), Bmp->Height()}, 255, false);
}

HWND TaskbarWindow() { return FindWindowA("Shell_TrayWnd", nullptr); }

}  // namespace qv::skin
