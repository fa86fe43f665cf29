// The system's own windows inside the programs are skinned when they appear: the admin's
// error box and folder chooser, the client's tray menu. Each is asked from outside as the
// skin engine asks a window: the adapter's window property and the answer to the command
// message's "are you skinned" question. The windows keep working as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "e2e/e2e_support.h"

namespace {

constexpr UINT kAlphaCmd = 0xA100;          // the skin engine's command message
constexpr WORD kQuerySkinned = 7;            // its "are you skinned" sub-command
constexpr const char* kAdapterProp = "ACSBSC";
constexpr UINT kTrayMessage = WM_USER + 1;

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }
std::string ClientExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelClient.exe"); }

// 1 for a skinned window, as the skin engine asks it (0 when unanswered).
LRESULT AskSkinned(HWND h) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(h, kAlphaCmd, MAKEWPARAM(0, kQuerySkinned), 0, SMTO_ABORTIFHUNG, 10000, &answer)) return 0;
  return static_cast<LRESULT>(answer);
}

bool Skinned(HWND h) { return GetPropA(h, kAdapterProp) != nullptr && AskSkinned(h) == 1; }

HWND AdminCompose(const e2e::Process& admin) {
  HWND form = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  if (form) e2e::WaitUntil([&] { return IsWindowVisible(form) != 0; });
  return form;
}

TEST(AdoptedWindowsEndToEnd, AdminErrorBoxIsSkinnedShowsItsTextAndCloses) {
  e2e::TempDir start("admin-start"), shared("admin-shared");
  const std::string missing = shared.Path() + "\\gibt-es-nicht";
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + missing + "\r\nLOG=0\r\n");
  e2e::Process admin(AdminExe(), start.Path());
  HWND form = AdminCompose(admin);
  ASSERT_TRUE(form);
  e2e::Type(e2e::FindChild(form, "TMemo"), "Text");
  e2e::Click(e2e::FindChild(form, "TsBitBtn", "Senden"));
  HWND box = admin.WaitDialog("Quorvel - Admin");
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_NE(GetPropA(box, kAdapterProp), nullptr) << "the box has no frame adapter";
  EXPECT_EQ(AskSkinned(box), 1);
  EXPECT_EQ(e2e::DialogText(box), "nach " + missing + "\\QUORVEL.INI kann nicht geschrieben werden.");
  ASSERT_TRUE(e2e::PressDialogButton(box, IDOK));
  ASSERT_TRUE(e2e::WaitGone(box));
  EXPECT_TRUE(admin.Running());
  // A second box after the first one has gone is skinned just the same.
  e2e::Click(e2e::FindChild(form, "TsBitBtn", "Senden"));
  HWND again = admin.WaitDialog("Quorvel - Admin");
  ASSERT_TRUE(again);
  EXPECT_TRUE(Skinned(again));
  ASSERT_TRUE(e2e::PressDialogButton(again, IDOK));
  ASSERT_TRUE(e2e::WaitGone(again));
  EXPECT_TRUE(admin.Running());
}

TEST(AdoptedWindowsEndToEnd, AdminFolderChooserIsSkinnedAndReturnsTheChosenFolder) {
  e2e::TempDir start("admin-start"), shared("admin-shared");
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\n");
  e2e::Process admin(AdminExe(), start.Path());
  HWND compose = AdminCompose(admin);
  ASSERT_TRUE(compose);
  e2e::Click(e2e::FindChild(compose, "TsBitBtn", "Einstellungen"));
  HWND settings = admin.WaitTopWindow("TForm2", "Einstellungen");
  ASSERT_TRUE(settings);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(settings) != 0; }));
  HWND folderEdit = e2e::FindChild(settings, "TsEdit");
  ASSERT_TRUE(folderEdit);
  EXPECT_EQ(e2e::WindowText(folderEdit), shared.Path());
  e2e::Click(e2e::FindChild(settings, "TsButton", "..."));

  HWND chooser = admin.WaitDialog();
  ASSERT_TRUE(chooser) << "the folder chooser did not open";
  EXPECT_TRUE(e2e::FindChild(chooser, "Static", "Gemeinsames Verzeichnis")) << "not the admin's folder chooser";
  EXPECT_NE(GetPropA(chooser, kAdapterProp), nullptr) << "the chooser has no frame adapter";
  EXPECT_EQ(AskSkinned(chooser), 1);

  // The first folder below the top of the tree is chosen with the keyboard, then "OK".
  HWND tree = e2e::FindChild(chooser, "SysTreeView32");
  ASSERT_TRUE(tree);
  char desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
  HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  ASSERT_TRUE(root);
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
  ASSERT_TRUE(e2e::PressDialogButton(chooser, IDOK));
  ASSERT_TRUE(e2e::WaitGone(chooser));
  // The top of the tree is the desktop: its folder is what the settings form now shows.
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::WindowText(folderEdit) != shared.Path(); }, 10));
  EXPECT_EQ(lstrcmpiA(e2e::WindowText(folderEdit).c_str(), desktop), 0) << e2e::WindowText(folderEdit);
  EXPECT_TRUE(admin.Running());
}

TEST(AdoptedWindowsEndToEnd, ClientTrayMenuWindowGetsItsFrameAdapter) {
  e2e::TempDir start("client-start"), shared("shared");
  e2e::WriteFile(start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\n");
  e2e::Process client(ClientExe(), start.Path());
  HWND form = client.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
    HWND menu = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] {
      menu = client.FindTopWindow("#32768");
      return menu && IsWindowVisible(menu);
    })) << "the tray menu did not pop up";
    EXPECT_NE(GetPropA(menu, kAdapterProp), nullptr) << "the menu window has no frame adapter";
    EXPECT_EQ(AskSkinned(menu), 1);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));
  }
  // The menu still works: "Quorvel beenden" ends the client.
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  HWND menu = nullptr;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    menu = client.FindTopWindow("#32768");
    return menu && IsWindowVisible(menu);
  }));
  PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(client.WaitExit(30));
}

}  // namespace
