// The Info box of the real QuorvelAdmin: opened from the settings form's "Info...", its
// three windowless 3D labels show on screen as silver text with a black copy over the
// panel's picture.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/e2e_support.h"

namespace {

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }

// The client area of a window as the screen shows it, one COLORREF per pixel.
struct Capture {
  int w = 0, h = 0;
  std::vector<COLORREF> px;
  COLORREF At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
  // Pixels of exactly Color in the rectangle.
  int Count(RECT r, COLORREF color) const {
    int n = 0;
    for (int y = std::max(0L, r.top); y < std::min<long>(h, r.bottom); ++y)
      for (int x = std::max(0L, r.left); x < std::min<long>(w, r.right); ++x) n += At(x, y) == color;
    return n;
  }
};

Capture CaptureClient(HWND h) {
  Capture c;
  RECT rc;
  GetClientRect(h, &rc);
  c.w = rc.right;
  c.h = rc.bottom;
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, c.w, c.h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, c.w, c.h, screen, origin.x, origin.y, SRCCOPY);
  c.px.resize(static_cast<size_t>(c.w * c.h));
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) c.px[static_cast<size_t>(y * c.w + x)] = GetPixel(mem, x, y) & 0xFFFFFF;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return c;
}

TEST(AdminInfoEndToEnd, InfoBoxShowsItsSunkenLabels) {
  e2e::TempDir start("admin-start");
  e2e::Process admin(AdminExe(), start.Path(), {"QUORVEL_DIALOG_LOG=" + start.File("dialogs.log")});
  HWND compose = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(compose) << "the compose form did not appear";
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(compose) != 0; }));

  // "Einstellungen" opens the settings form, its "Info..." the Info box.
  HWND settingsButton = e2e::FindChild(compose, "TsBitBtn", "Einstellungen");
  ASSERT_TRUE(settingsButton);
  e2e::Click(settingsButton);
  HWND settings = admin.WaitTopWindow("TForm2", "Einstellungen");
  ASSERT_TRUE(settings);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(settings) != 0; }));
  HWND infoButton = e2e::FindChild(settings, "TsButton", "Info...");
  ASSERT_TRUE(infoButton);
  e2e::Click(infoButton);
  HWND info = admin.WaitTopWindow("TForm4", "   Info...");
  ASSERT_TRUE(info) << "the Info box did not appear";
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(info) != 0; }));
  HWND panel = e2e::FindChild(info, "TPanel");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(e2e::FindChild(info, "TsButton", "OK"));

  // The labels are windowless: they exist only as pixels of the panel. Bring the box to the
  // front and look at the panel as the screen shows it.
  SetForegroundWindow(info);
  SetWindowPos(info, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(info, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Label boxes in the panel (left, top as stored; the extents are generous bounds of the
  // captions), and a strip of the picture between them without any label.
  const RECT title{60, 28, 60 + 120, 28 + 24}, by{12, 132, 12 + 30, 132 + 20}, team{12, 156, 12 + 130, 156 + 20};
  const RECT empty{12, 70, 12 + 150, 70 + 50};
  Capture shot;
  bool seen = e2e::WaitUntil(
      [&] {
        shot = CaptureClient(panel);
        return shot.Count(title, 0xC0C0C0) > 0 && shot.Count(team, 0xC0C0C0) > 0;
      },
      20);
  ASSERT_TRUE(seen) << "no silver text in the Info box's label areas";
  for (const RECT& r : {title, by, team}) {
    EXPECT_GT(shot.Count(r, 0xC0C0C0), 0) << r.left << "," << r.top;  // the silver face
    EXPECT_GT(shot.Count(r, 0x000000), 0) << r.left << "," << r.top;  // the black copy
  }
  // The picture itself holds neither colour: the pixels come from the labels.
  EXPECT_EQ(shot.Count(empty, 0xC0C0C0), 0);
  EXPECT_EQ(shot.Count(empty, 0x000000), 0);
  // Sunken: below and right of silver glyph pixels lies the black copy, so somewhere a
  // silver pixel has black at (+1, +1).
  int pairs = 0;
  for (int y = 0; y + 1 < shot.h; ++y)
    for (int x = 0; x + 1 < shot.w; ++x)
      if (shot.At(x, y) == 0xC0C0C0 && shot.At(x + 1, y + 1) == 0x000000) ++pairs;
  EXPECT_GT(pairs, 0);

  // "OK" closes the box; the program goes on.
  e2e::Click(e2e::FindChild(info, "TsButton", "OK"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(info); }));
  EXPECT_TRUE(admin.Running());
  PostMessageA(compose, WM_CLOSE, 0, 0);
  EXPECT_TRUE(admin.WaitExit(30));
}

}  // namespace
