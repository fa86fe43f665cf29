// Layered windows, the snapshot form, a form's picture and the optional composition
// functions, on plain windows of our own class.
#include "gdi/layered/layered_windows.h"

#include <gtest/gtest.h>

#include "core/bitmap32.h"
#include "forms/provider/paint/form_picture.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "rtl/os_version.h"
#include "support/message_pump.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

// Exercises window layering, the snapshot form, the composition wrappers and the painting of a
// form into a bitmap, and reads the outcome back from real windows and pixels. Most tests act on
// one popup window that the fixture makes anew for each test. System support, the system version
// and the library loader are reached through replaceable process-wide sources, so a test can
// simulate an older or poorer system. The fixture saves these sources before a test changes them
// and puts them back afterwards, then resets the composition state so that nothing carries over.
void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// Registers the window class on the first call only, since a second registration of the same name
// would fail. The rectangle holds edges, not a size: {300, 300, 420, 380} gives a window of 120 by
// 80.
HWND PlainWindow(RECT r) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW c{};
    c.lpfnWndProc = &DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"QuorvelLayeredProbe";
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&c);
    registered = true;
  }
  return CreateWindowExW(0, L"QuorvelLayeredProbe", L"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

LONG ExStyle(HWND w) { return GetWindowLongW(w, GWL_EXSTYLE); }

class LayeredWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    wnd = PlainWindow(RECT{300, 300, 420, 380});
    ASSERT_NE(wnd, nullptr);
  }
  // Runs even when SetUp's assertion failed, and a test may have destroyed the window itself,
  // hence the IsWindow check. The reset follows the restored sources, so the next composition call
  // starts from the saved version and loader.
  void TearDown() override {
    if (IsWindow(wnd)) DestroyWindow(wnd);
    LayeredWindowsSource() = savedLayered;
    OSVersionSource() = savedVersion;
    DwmLoader() = savedLoader;
    ResetDwmApiForTests();
    Pump();
  }
  HWND wnd = nullptr;
  // These initialisers run when the fixture is constructed, before the test body can replace a
  // source.
  TLayeredWindowsSource savedLayered = LayeredWindowsSource();
  TOSVersion (*savedVersion)() = OSVersionSource();
  TDwmLoader savedLoader = DwmLoader();
};

TEST_F(LayeredWindowsTest, LayeredModeOnceOnlyAndOffAgain) {
  ASSERT_FALSE(ExStyle(wnd) & WS_EX_LAYERED);
  // The result tells whether this call switched the window to layered, not whether it succeeded:
  // repeating the call and switching off both give false.
  EXPECT_TRUE(SetLayeredMode(wnd, true));
  EXPECT_TRUE(ExStyle(wnd) & WS_EX_LAYERED);
  // Already layered: left alone.
  EXPECT_FALSE(SetLayeredMode(wnd, true));
  EXPECT_TRUE(ExStyle(wnd) & WS_EX_LAYERED);
  // Off: neither visible nor layered.
  EXPECT_FALSE(SetLayeredMode(wnd, false));
  EXPECT_FALSE(ExStyle(wnd) & WS_EX_LAYERED);
  EXPECT_FALSE(GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(LayeredWindowsTest, WithoutLayeredWindowsTheModeOnlyHides) {
  LayeredWindowsSource() = [] { return false; };
  EXPECT_FALSE(SetLayeredMode(wnd, true));
  EXPECT_FALSE(ExStyle(wnd) & WS_EX_LAYERED);
  // PlainWindow creates the window visible, so a cleared bit shows that the call hid it.
  EXPECT_FALSE(GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(LayeredWindowsTest, BitmapShownAtItsSizeAndPlace) {
  // Size and place both differ from the window's own 120 by 80 at (300, 300), so an untouched
  // window cannot pass.
  std::unique_ptr<TBitmap> bmp = NewBitmap32(90, 40);
  FillBitmapRect32(PixelViewOf(bmp.get()), PixRect{0, 0, 90, 40}, 0xFF2040A0u);
  const POINT at{250, 260};
  UpdateLayeredFromBitmap(wnd, bmp.get(), 255, &at);
  EXPECT_TRUE(ExStyle(wnd) & WS_EX_LAYERED);
  RECT r{};
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.left, 250);
  EXPECT_EQ(r.top, 260);
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(r.bottom - r.top, 40);
  // Without a bitmap the window stays where and as large as it is, fully transparent.
  UpdateLayeredFromBitmap(wnd, nullptr, 0, nullptr);
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.left, 250);
  EXPECT_EQ(r.right - r.left, 90);
  // A window that is gone is no error.
  HWND gone = PlainWindow(RECT{0, 0, 10, 10});
  DestroyWindow(gone);
  UpdateLayeredFromBitmap(gone, bmp.get(), 255, nullptr);
}

TEST_F(LayeredWindowsTest, SnapshotCoversTheWindowWithItsShape) {
  // The system owns the region after a successful call, so it is not deleted here.
  SetWindowRgn(wnd, CreateEllipticRgn(0, 0, 120, 80), TRUE);
  TForm* snap = MakeSnapshotForm(wnd);
  ASSERT_NE(snap, nullptr);
  HWND s = snap->Handle();
  EXPECT_EQ(snap->Tag(), -98);
  EXPECT_TRUE(IsWindowVisible(s));
  const LONG ex = ExStyle(s);
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  RECT a{}, b{};
  GetWindowRect(wnd, &a);
  GetWindowRect(s, &b);
  EXPECT_TRUE(EqualRect(&a, &b));
  // GetWindowRgn copies into an existing region, so one must be made first; the copy stays ours to
  // delete.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(s, rgn), ERROR);
  // The ellipse is centred at (60, 40) with radii 60 and 40. For (1, 1) the squared distances give
  // about 0.97 + 0.95, more than 1, so the point lies outside.
  EXPECT_FALSE(PtInRegion(rgn, 1, 1)) << "the ellipse's corner is cut";
  EXPECT_TRUE(PtInRegion(rgn, 60, 40));
  DeleteObject(rgn);
  EXPECT_NE(GetActiveWindow(), s);
  Free(snap);
  EXPECT_EQ(MakeSnapshotForm(nullptr), nullptr);
}

TEST_F(LayeredWindowsTest, CompositionFunctionsWithoutTheLibrary) {
  DwmLoader() = []() -> HMODULE { return nullptr; };
  ResetDwmApiForTests();
  const BOOL value = TRUE;
  EXPECT_EQ(CallDwmSetWindowAttribute(wnd, 3, &value, sizeof(value)), static_cast<HRESULT>(0x80004001));
  EXPECT_FALSE(IsDwmCompositionEnabled());
  DisableDwmTransitions(wnd, true);  // nothing to do, no error
}

TEST_F(LayeredWindowsTest, CompositionIsNotAskedBeforeVersionSix) {
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 5, 1}; };
  ResetDwmApiForTests();
  EXPECT_FALSE(IsDwmCompositionEnabled());
  InvalidateIconicBitmaps(wnd);
  const BOOL value = TRUE;
  EXPECT_EQ(CallDwmSetWindowAttribute(wnd, 3, &value, sizeof(value)), static_cast<HRESULT>(0x80004001));
  EXPECT_FALSE(DwmApiLoaded()) << "no library loaded on an old system";
  // On a newer system the library is loaded once, on first use only.
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 6, 1}; };
  InvalidateIconicBitmaps(wnd);
  EXPECT_FALSE(DwmApiLoaded()) << "the iconic-bitmap call never loads it";
  int loads = 0;
  // The lambda captures nothing and reaches the local count through this static pointer. It must
  // not run after the test ends, which TearDown ensures by restoring the loader.
  static int* counter = nullptr;
  counter = &loads;
  DwmLoader() = []() -> HMODULE {
    ++*counter;
    return LoadLibraryA("DWMAPI.DLL");
  };
  IsDwmCompositionEnabled();
  IsDwmCompositionEnabled();
  EXPECT_EQ(loads, 1);
}

TEST_F(LayeredWindowsTest, FormPictureIsOpaqueWithoutBorderWindow) {
  TsSkinManager* manager = qv_test::NewProjectSkinManager();
  TForm* form = Create<TForm>(Application);
  form->SetBounds(150, 150, 200, 150);
  form->HandleNeeded();
  auto* provider = Create<TsSkinProvider>(form);
  form->Show();
  Pump(50);
  std::unique_ptr<TBitmap> bmp = NewBitmap32(form->Width(), form->Height());
  // Alpha starts at 0 everywhere, so a pixel the painting misses is counted as transparent below.
  FillBitmapRect32(PixelViewOf(bmp.get()), PixRect{0, 0, bmp->Width(), bmp->Height()}, 0);
  PaintFormToBitmap(bmp.get(), provider);
  const PixelView v = PixelViewOf(bmp.get());
  int transparent = 0;
  for (int y = 0; y < v.Height; ++y)
    for (int x = 0; x < v.Width; ++x)
      if ((v.At(x, y) >> 24) != 0xFF) ++transparent;
  EXPECT_EQ(transparent, 0);
  // Empty and missing arguments are no error.
  PaintFormToBitmap(nullptr, provider);
  PaintFormToBitmap(bmp.get(), nullptr);
  // The form goes first and takes the provider it owns with it, while the manager still exists.
  Free(form);
  Free(manager);
  SkinnedForms().clear();
}

}  // namespace
}  // namespace qv::skin
