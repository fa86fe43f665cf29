// The skinned caption buttons of the programs' forms, clicked as the system delivers a click
// on them: the button is found by asking the window what lies under each point of its title
// bar, then pressed and released there.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace {

constexpr UINT kTrayMessage = WM_USER + 1;

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }
std::string ClientExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelClient.exe"); }

bool Visible(HWND h) { return IsWindowVisible(h) != FALSE; }

LPARAM Pack(POINT p) { return MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)); }

// The screen point in the middle of the caption button answering Code, found by hit-testing
// the title bar; false when no point answers it.
bool FindButton(HWND form, LRESULT code, POINT& out) {
  return e2e::WaitUntil(
      [&] {
        RECT r;
        GetWindowRect(form, &r);
        long sumX = 0, sumY = 0, n = 0;
        // Every third point of each third row: a caption button is far wider and taller than
        // that, and each question is a message to another process.
        for (int y = r.top; y < r.top + 40; y += 3)
          for (int x = r.right - 1; x > r.left + (r.right - r.left) / 2; x -= 3) {
            DWORD_PTR answer = 0;
            if (!SendMessageTimeoutA(form, WM_NCHITTEST, 0, Pack({x, y}), SMTO_ABORTIFHUNG, 2000, &answer)) continue;
            if (static_cast<LRESULT>(answer) == code) {
              sumX += x;
              sumY += y;
              ++n;
            }
          }
        if (n == 0) return false;
        out = {static_cast<LONG>(sumX / n), static_cast<LONG>(sumY / n)};
        return true;
      },
      10);
}

// Press and release over the same point.
void ClickButton(HWND form, LRESULT code, POINT p) {
  SendMessageA(form, WM_NCHITTEST, 0, Pack(p));
  PostMessageA(form, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), Pack(p));
  PostMessageA(form, WM_NCLBUTTONUP, static_cast<WPARAM>(code), Pack(p));
}

TEST(FrameButtonsEndToEnd, ClientMinimiseButtonHidesTheMessageWindow) {
  e2e::TempDir shared("shared"), start("client-start");
  e2e::WriteFile(start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\n");
  e2e::Process client(ClientExe(), start.Path());
  HWND form = client.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);
  // "Quorvel öffnen" from the tray menu shows the window.
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  HWND menu = client.WaitTopWindow("#32768");
  ASSERT_TRUE(menu && e2e::WaitUntil([&] { return Visible(menu); }));
  PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); }));

  POINT min{};
  ASSERT_TRUE(FindButton(form, HTMINBUTTON, min)) << "no skinned minimise button";
  POINT close{};
  EXPECT_TRUE(FindButton(form, HTCLOSE, close));
  EXPECT_GT(close.x, min.x);
  ClickButton(form, HTMINBUTTON, min);
  // Minimising the message window hides it; the client keeps running in the tray.
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Visible(form); }));
  EXPECT_FALSE(IsIconic(form));
  EXPECT_TRUE(client.Running());
  EXPECT_FALSE(client.FindTopWindow(e2e::kDialogClass)) << "the client showed an error box";
}

TEST(FrameButtonsEndToEnd, AdminComposeFormClosesByItsCloseButton) {
  e2e::TempDir start("admin-start");
  e2e::Process admin(AdminExe(), start.Path());
  HWND form = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form && e2e::WaitUntil([&] { return Visible(form); }));
  POINT close{}, min{};
  ASSERT_TRUE(FindButton(form, HTCLOSE, close)) << "no skinned close button";
  ASSERT_TRUE(FindButton(form, HTMINBUTTON, min));

  // A press on close released over minimise does nothing.
  SendMessageA(form, WM_NCHITTEST, 0, Pack(close));
  PostMessageA(form, WM_NCLBUTTONDOWN, HTCLOSE, Pack(close));
  PostMessageA(form, WM_NCLBUTTONUP, HTMINBUTTON, Pack(min));
  EXPECT_FALSE(admin.WaitExit(1.5));
  EXPECT_TRUE(Visible(form));

  ClickButton(form, HTCLOSE, close);
  EXPECT_TRUE(admin.WaitExit(30)) << "the admin did not end";
}

}  // namespace
