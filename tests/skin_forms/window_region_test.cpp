/*
 * Checks how a skinned form's window gets its shape. Transparent pixels of the skin's border
 * images become cut rectangles, BuildFrameRegion turns those into a GDI region, and
 * ChooseWindowRegion decides whether a window gets that region, a plain rectangle, none, or keeps
 * what it has. Some tests call these functions on data in memory. Two others write a skin to a
 * temporary folder, show a real form and read back its window region and the screen, so they need
 * a visible desktop. Those two also touch process-wide state (the list of skinned forms, the
 * animation flag, the paint counter) and must put it back for later tests.
 */
#include "forms/frame/window_region.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "classes/publish.h"
#include "core/pixel_view.h"
#include "core/skin_loader.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gui/forms/forms.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/skinned_forms.h"
#include "solid_skin.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

// A border image of 12 x 12 with 3-pixel borders; Holes are (x, y) pixels made fuchsia.
TsMaskData BorderImage(std::initializer_list<std::pair<int, int>> Holes) {
  TsMaskData m;
  m.Bmp = std::make_shared<TacSkinImage>();
  m.Bmp->Width = 12;
  m.Bmp->Height = 12;
  // 144 is 12 x 12 pixels. The fill has to come before the holes, as it overwrites the whole
  // image.
  m.Bmp->Pixels.assign(144, 0xFF404040u);
  for (auto [x, y] : Holes) m.Bmp->At(x, y) = kHoleColor;
  m.R = {0, 0, 12, 12};
  m.ImageCount = 1;
  m.MaskType = 0;
  m.WL = m.WT = m.WR = m.WB = 3;
  return m;
}

bool Covers(HRGN r, int x, int y) { return PtInRegion(r, x, y) != FALSE; }

TEST(WindowRegion, NoHolesGiveThePlainRectangle) {
  TacSkinTables t;
  t.SetTables({BorderImage({})}, {}, {});
  // The form border is mask 0, and the -1 says there is no title border to search.
  const TAOR cuts = CollectFrameCutRects(t, 0, -1, 200, 100);
  EXPECT_TRUE(cuts.empty());
  HRGN r = BuildFrameRegion(cuts, 0, 0, 200, 100);
  ASSERT_NE(r, nullptr);
  RECT box{};
  // SIMPLEREGION means a single rectangle. The box alone would not prove that, because a region
  // with its corners cut can have the same bounding box.
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 100);
  // The region was never handed to a window, so the test still owns it and must delete it.
  DeleteObject(r);
}

TEST(WindowRegion, CornerHolesAreCutAtTopBottomAndTitle) {
  TacSkinTables t;
  // Form border: top-left corner pixel, top-right corner pixel and bottom-left corner
  // pixel; title border: the second pixel of its top row.
  t.SetTables({BorderImage({{0, 0}, {11, 0}, {0, 11}}), BorderImage({{1, 0}})}, {}, {});
  const TAOR cuts = CollectFrameCutRects(t, 0, 1, 200, 100);
  // Holes keep their distance to the nearest border, not their image position. For 200 x 100, the
  // hole at x = 11 of the 12-pixel image moves to 11 + (200 - 12) = 199, and the one at y = 11
  // moves to 11 + (100 - 12) = 99.
  HRGN r = BuildFrameRegion(cuts, 0, 0, 200, 100);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(Covers(r, 0, 0));
  EXPECT_FALSE(Covers(r, 1, 0));     // the title's hole
  EXPECT_FALSE(Covers(r, 199, 0));   // the right corner moved to the window's right end
  EXPECT_FALSE(Covers(r, 0, 99));    // the bottom border at the form's last rows
  EXPECT_TRUE(Covers(r, 2, 0));
  EXPECT_TRUE(Covers(r, 0, 1));
  // The bottom-right corner of the image has no hole, so it stays covered while the other three
  // corners are cut.
  EXPECT_TRUE(Covers(r, 199, 99));
  EXPECT_TRUE(Covers(r, 100, 50));
  DeleteObject(r);
  // Moved by (X, Y).
  r = BuildFrameRegion(cuts, 10, 20, 200, 100);
  // The offset moves cuts and outline together: the hole at (0, 0) is now at (10, 20), the covered
  // point (2, 0) is at (12, 20), and x = 5 lies left of the whole region.
  EXPECT_FALSE(Covers(r, 10, 20));
  EXPECT_TRUE(Covers(r, 12, 20));
  EXPECT_FALSE(Covers(r, 5, 25));
  DeleteObject(r);
  // Invalid indexes add nothing.
  EXPECT_TRUE(CollectFrameCutRects(t, -1, 5, 200, 100).empty());
}

// A hand-made skin whose 12 x 12 frame image loses a 3-pixel triangle in each corner: the
// shown form's real window region leaves those corners out, and on the screen the window
// behind the form shows through them.
TEST(WindowRegion, TransparentFrameCornersAreCutOutOfTheShownForm) {
  // The class library and the skin engine are started before any component is created.
  InitializeClassLibrary();
  InitSkinEngine();
  constexpr uint32_t kFrame = 0x00206080;     // $00BBGGRR
  constexpr uint32_t kBackdrop = 0x0000C000;  // the window behind the form
  constexpr int kCorner = 3;
  qv_test::TempDir dir("region");
  const std::string folder = dir.File("Corners");
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [](int x, int y) -> uint32_t {
    // dx and dy are the distances to the nearest vertical and horizontal edge. A sum below 3 marks
    // 3 pixels in the outermost row, 2 in the next and 1 in the third, so each corner loses 6
    // pixels; (2, 0) is a hole and (3, 0) is frame.
    const int dx = std::min(x, 11 - x), dy = std::min(y, 11 - y);
    return dx + dy < kCorner ? 0x00FF00FFu : kFrame;
  });
  // The options file takes colours as decimal text, so 0x00206080 is written as 2121856. Normal
  // and hot colours are the same, so the expected colour does not depend on whether the form is
  // active.
  const std::string c = std::to_string(kFrame);
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\n"
                             "[FORM]\r\nCOLOR=" + c + "\r\nHOTCOLOR=" + c +
                                 "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                                 "[FORMTITLE]\r\nCOLOR=" + c + "\r\nHOTCOLOR=" + c +
                                 "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n");

  // A plain window of one colour behind the form.
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = CreateSolidBrush(kBackdrop);
  wc.lpszClassName = L"QvRegionBackdrop";
  RegisterClassW(&wc);
  // The backdrop spans 20 to 400 across and 20 to 320 down, so it reaches past each side of the
  // form placed at (60, 60) with 300 x 200. It is made first, and the form is shown later on top
  // of it.
  HWND backdrop = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 20, 20, 380, 300,
                                  nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(backdrop, nullptr);
  // Paints the backdrop at once, so its colour is there before the form is shown over it.
  UpdateWindow(backdrop);

  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(dir.Path());
  manager->SetSkinName("Corners");
  // Everything below depends on the skin, so a failed load ends the test here and not in a string
  // of colour mismatches.
  ASSERT_TRUE(manager->SkinReady());
  TForm* form = Create<TForm>(Application);
  form->SetBorderStyle(bsSingle);
  form->SetCaption("");
  form->SetBounds(60, 60, 300, 200);
  // The window must exist before the provider is created on the form.
  form->HandleNeeded();
  auto* provider = Create<TsSkinProvider>(form);
  form->Show();
  // The region and the frame are brought up to date while messages are handled, so they run before
  // anything is measured or read from the screen.
  qv_test::PumpMessages(300);
  const HWND wnd = form->Handle();
  RECT w{};
  GetWindowRect(wnd, &w);
  // The size is taken from the real window, as the points and cuts below are relative to its
  // top-left corner.
  const int width = w.right - w.left, height = w.bottom - w.top;

  // The provider found cut-outs, and each lies in a corner.
  ASSERT_FALSE(Internals(provider).CutRects().empty());
  for (const TacRect& r : Internals(provider).CutRects()) {
    // This limits the cut to the left or right 3 columns and the next check to the top or bottom 3
    // rows; only both together place it in a corner.
    EXPECT_TRUE(r.Right <= kCorner || r.Left >= width - kCorner) << r.Left << "," << r.Top;
    EXPECT_TRUE(r.Bottom <= kCorner || r.Top >= height - kCorner) << r.Left << "," << r.Top;
  }

  // The real window's region.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that already exists, and it returns ERROR when the window
  // has none.
  ASSERT_NE(GetWindowRgn(wnd, rgn), ERROR) << "the form has a window region";
  // The points sit on both sides of the cut line. With a width of 300, x = 297 in the top row is
  // the last pixel cut at the right, and x = 296 is the first one kept.
  const POINT outside[] = {{0, 0}, {kCorner - 1, 0}, {0, kCorner - 1}, {width - 1, 0}, {width - kCorner, 0},
                           {0, height - 1}, {width - 1, height - 1}, {width - kCorner, height - 1}};
  const POINT inside[] = {{kCorner, 0}, {0, kCorner}, {width - kCorner - 1, 0}, {kCorner, height - 1},
                          {width - 1, height - kCorner - 1}, {width / 2, height / 2}};
  for (POINT p : outside) EXPECT_FALSE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
  for (POINT p : inside) EXPECT_TRUE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
  DeleteObject(rgn);

  // The screen: the backdrop shows through the cut corners, the frame next to them.
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  // The negative height makes the bitmap top-down, so row 0 of the memory is the top row of the
  // window.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  // With 32 bits per pixel the rows have no padding, which lets the lookup below step by width
  // alone.
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP shot = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(shot, nullptr);
  HGDIOBJ old = SelectObject(mem, shot);
  // Copying from the window's screen position makes pixel (x, y) of the shot the same point as (x,
  // y) in the region.
  BitBlt(mem, 0, 0, width, height, screen, w.left, w.top, SRCCOPY);
  // GDI may hold drawing calls back in a batch, so it is flushed before the bitmap memory is read
  // directly.
  GdiFlush();
  // The bitmap has to leave the device context before that is deleted; its memory stays readable
  // until the bitmap itself is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  // The top byte of a 32-bit screen pixel carries no colour, so it is masked off before comparing.
  auto at = [&](POINT p) { return static_cast<const uint32_t*>(bits)[p.y * width + p.x] & 0xFFFFFF; };
  for (POINT p : outside) EXPECT_EQ(at(p), qv_test::RgbOf(kBackdrop)) << p.x << "," << p.y;
  for (POINT p : {POINT{kCorner, height - 1}, POINT{width - kCorner - 1, height - 1}, POINT{0, height / 2},
                  POINT{width - 1, height / 2}})
    EXPECT_EQ(at(p), qv_test::RgbOf(kFrame)) << p.x << "," << p.y;
  DeleteObject(shot);

  // The form goes first, together with the provider created on it, while the skin manager still
  // exists. Clearing the list then leaves no entry for the next test.
  Free(form);
  Free(manager);
  SkinnedForms().clear();
  DestroyWindow(backdrop);
  UnregisterClassW(wc.lpszClassName, wc.hInstance);
  DeleteObject(wc.hbrBackground);
  qv_test::PumpMessages();
}

// Counts the frame paints that reach a skinned form (a window procedure in front of the
// provider's).
WNDPROC g_providerProc = nullptr;
int g_ncPaints = 0;
// Each message is passed on unchanged, so the form behaves as before. g_providerProc must hold the
// replaced procedure for as long as this one is installed.
LRESULT CALLBACK CountNcPaints(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
  if (Msg == WM_NCPAINT) ++g_ncPaints;
  return CallWindowProcW(g_providerProc, Wnd, Msg, W, L);
}

// A frame paint that finds the region to be built sets it with a redraw of its own and ends;
// the redraw paints the frame with the region in place, and no further paint follows (the
// region is not built again for it). During an animation no redraw is asked for: that paint
// goes on and the frame is on the screen all the same.
TEST(WindowRegion, FramePaintThatSetsTheRegionEndsAndTheRedrawPaintsTheFrame) {
  InitializeClassLibrary();
  InitSkinEngine();
  constexpr uint32_t kFrame = 0x00206080;  // $00BBGGRR
  qv_test::TempDir dir("regionpaint");
  const std::string folder = dir.File("Plain");
  CreateDirectoryA(folder.c_str(), nullptr);
  // No pixel is transparent here, so the region is the plain rectangle; the test is about when it
  // is set, not about its shape.
  qv_test::WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [](int, int) { return kFrame; });
  const std::string c = std::to_string(kFrame);
  qv_test::TempDir::WriteAll(folder + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=30\r\n"
                             "[FORM]\r\nCOLOR=" + c + "\r\nHOTCOLOR=" + c +
                                 "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
                                 "[FORMTITLE]\r\nCOLOR=" + c + "\r\nHOTCOLOR=" + c +
                                 "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n");
  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(dir.Path());
  manager->SetSkinName("Plain");
  ASSERT_TRUE(manager->SkinReady());
  TForm* form = Create<TForm>(Application);
  form->SetBorderStyle(bsSingle);
  form->SetCaption("");
  form->SetBounds(60, 60, 300, 200);
  form->HandleNeeded();
  auto* provider = Create<TsSkinProvider>(form);
  form->Show();
  qv_test::PumpMessages(300);
  const HWND wnd = form->Handle();
  // The hook goes in after the form has been shown, so the paints of the first display are not
  // counted. The call returns the procedure it replaces.
  g_providerProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountNcPaints)));
  RECT w{};
  GetWindowRect(wnd, &w);
  // The left frame edge, half way down, on the screen.
  auto edge = [&] {
    HDC screen = GetDC(nullptr);
    // One pixel in from the left lies inside the border of width 4, and half way down is clear of
    // the title and the corners.
    const COLORREF px = GetPixel(screen, w.left + 1, (w.top + w.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return qv_test::RgbOf(px);
  };
  struct Case {
    const char* What;
    bool Animation;
    // Two means the requested paint plus the redraw that setting the region causes; one means the
    // requested paint did all the work itself.
    int Paints;
  } cases[] = {{"plain", false, 2}, {"during an animation", true, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    // Each case must start without a region, or the check below would be satisfied by the one left
    // from the case before. FALSE keeps this call from asking for a redraw.
    SetWindowRgn(wnd, nullptr, FALSE);
    // Marks the region as needing to be built, which the next frame paint is expected to find and
    // clear.
    Internals(provider).RegionDirty() = true;
    AnimationInProgress = k.Animation;
    g_ncPaints = 0;
    // RDW_FRAME with RDW_INVALIDATE includes the frame in the repaint, and RDW_UPDATENOW delivers
    // it before the call returns, while the animation flag is still set.
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    qv_test::PumpMessages(200);
    // The flag is global, so it is cleared before the next case and the other tests.
    AnimationInProgress = false;
    EXPECT_EQ(g_ncPaints, k.Paints);
    EXPECT_FALSE(Internals(provider).RegionDirty());
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(wnd, rgn), ERROR) << "the form has its region";
    DeleteObject(rgn);
    EXPECT_EQ(edge(), qv_test::RgbOf(kFrame)) << "the frame is on the screen";
  }
  // The provider's procedure is put back before the form is freed, so the teardown messages take
  // their usual path.
  SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_providerProc));
  Free(form);
  Free(manager);
  SkinnedForms().clear();
  qv_test::PumpMessages();
}

// Each case changes a copy of one ordinary 300 x 200 form and names the expected choice. Some
// conditions cancel others: an owner that keeps its region counts only until the first frame
// paint, a frameless fixed form is left alone unless it is minimised, and a maximised form gets a
// rectangle unless it has a maximum constraint or is an MDI child.
TEST(WindowRegion, Choice) {
  TacRegionInput base;
  base.FrameWidth = 4;
  base.InnerFrame = 4;
  base.CaptionHeight = 22;
  base.Width = 300;
  base.Height = 200;
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers; a case that needs a
    // local variable would not fit here.
    void (*setup)(TacRegionInput&);
    TacRegionKind kind;
    // Only compared for the Rect kind. Maximised, a frame of 4 comes off each side: 300 - 4 = 296
    // and 200 - 4 = 196. With a border window the top is 4 + 22 = 26, frame plus caption, and with
    // the zoomed skin caption it is 22, the caption alone.
    TacRect rect;
  } cases[] = {
      {"normal form", [](TacRegionInput&) {}, TacRegionKind::CutOut, {}},
      {"no frame painting", [](TacRegionInput& i) { i.DrawNonClient = false; }, TacRegionKind::Keep, {}},
      {"no region", [](TacRegionInput& i) { i.NoRegion = true; }, TacRegionKind::Keep, {}},
      {"frameless fixed", [](TacRegionInput& i) { i.HasFrame = false; i.Sizable = false; }, TacRegionKind::Keep, {}},
      {"frameless minimised", [](TacRegionInput& i) { i.HasFrame = false; i.Sizable = false; i.Minimized = true; },
       TacRegionKind::CutOut, {}},
      {"owner keeps region before first paint", [](TacRegionInput& i) { i.OwnerKeepsRegion = true; },
       TacRegionKind::Keep, {}},
      {"owner query after first paint",
       [](TacRegionInput& i) { i.OwnerKeepsRegion = true; i.FramePainted = true; }, TacRegionKind::CutOut, {}},
      {"docked", [](TacRegionInput& i) { i.Docked = true; }, TacRegionKind::Remove, {}},
      {"maximised", [](TacRegionInput& i) { i.Maximized = true; }, TacRegionKind::Rect, {4, 4, 296, 196}},
      {"maximised with max constraint", [](TacRegionInput& i) { i.Maximized = true; i.MaxConstraint = true; },
       TacRegionKind::CutOut, {}},
      {"maximised MDI child", [](TacRegionInput& i) { i.Maximized = true; i.MDIChild = true; },
       TacRegionKind::CutOut, {}},
      {"border window", [](TacRegionInput& i) { i.HasBorderWindow = true; i.InnerFrame = 0; },
       TacRegionKind::Rect, {4, 26, 296, 196}},
      {"border window maximised", [](TacRegionInput& i) { i.HasBorderWindow = true; i.InnerFrame = 0; i.Maximized = true; },
       TacRegionKind::Rect, {4, 26, 296, 196}},
      {"border window zoomed caption",
       [](TacRegionInput& i) { i.HasBorderWindow = true; i.InnerFrame = 0; i.Maximized = true; i.ZoomedSkinCaption = true; },
       TacRegionKind::Rect, {4, 22, 296, 196}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the settings of one from leaking into the next.
    TacRegionInput in = base;
    c.setup(in);
    const TacRegionChoice got = ChooseWindowRegion(in);
    EXPECT_EQ(got.Kind, c.kind) << c.name;
    if (c.kind == TacRegionKind::Rect) {
      EXPECT_EQ(got.Rect.Left, c.rect.Left) << c.name;
      EXPECT_EQ(got.Rect.Top, c.rect.Top) << c.name;
      EXPECT_EQ(got.Rect.Right, c.rect.Right) << c.name;
      EXPECT_EQ(got.Rect.Bottom, c.rect.Bottom) << c.name;
    }
  }
}

}  // namespace
}  // namespace qv::skin
