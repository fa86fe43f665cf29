// QuorvelAdmin's skin at start-up, as its own process: the stored skin without a box when
// the skin directory is empty; a damaged packed skin of the same name in c:\Skins gives
// the loader's message in a real error box, and after OK the program works.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace {

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }

const std::string kSkinDir = "c:\\Skins";
const std::string kPackedFile = kSkinDir + "\\Snow Leopard (internal).asz";

// Leaves c:\Skins as it found it (the test prefix is thrown away anyway).
struct SkinDirectory {
  bool created = false;
  SkinDirectory() { created = CreateDirectoryA(kSkinDir.c_str(), nullptr) != 0; }
  ~SkinDirectory() {
    DeleteFileA(kPackedFile.c_str());
    if (created) RemoveDirectoryA(kSkinDir.c_str());
  }
};

HWND WaitComposeForm(const e2e::Process& admin) {
  HWND form = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  if (form) e2e::WaitUntil([&] { return IsWindowVisible(form) != 0; });
  return form;
}

// Types a line and sends it to everybody; true when the files arrived.
bool SendsAMessage(HWND form, const e2e::TempDir& shared) {
  HWND memo = e2e::FindChild(form, "TMemo");
  HWND send = e2e::FindChild(form, "TsBitBtn", "Senden");
  if (!memo || !send) return false;
  e2e::Type(memo, "Skin-Test");
  e2e::Click(send);
  return e2e::WaitUntil([&] { return e2e::ReadFile(shared.File("QUORVEL.TXT")) == "Skin-Test"; }) &&
         e2e::IniValue(shared.File("QUORVEL.INI"), "RECEIVE_ALL") == "1";
}

TEST(AdminSkinEndToEnd, EmptySkinDirectoryLoadsTheStoredSkinWithoutABox) {
  SkinDirectory dir;
  DeleteFileA(kPackedFile.c_str());
  e2e::TempDir start("admin-start"), shared("admin-shared");
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nLOG=0\r\n");
  e2e::Process admin(AdminExe(), start.Path());
  HWND form = WaitComposeForm(admin);
  ASSERT_TRUE(form) << "the compose form did not appear";
  EXPECT_FALSE(admin.FindTopWindow(e2e::kDialogClass)) << "a box was shown";
  EXPECT_TRUE(SendsAMessage(form, shared));
  PostMessageA(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(admin.WaitExit(30));
}

TEST(AdminSkinEndToEnd, DamagedPackedSkinShowsTheLoadersMessageAndTheProgramGoesOn) {
  SkinDirectory dir;
  e2e::WriteFile(kPackedFile, "PK\x03\x04 this is no packed skin");
  e2e::TempDir start("admin-start"), shared("admin-shared");
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nLOG=0\r\n");
  e2e::Process admin(AdminExe(), start.Path());
  HWND box = admin.WaitDialog();
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_EQ(e2e::DialogText(box), "Loaded data is not a packed skin file");
  ASSERT_TRUE(e2e::PressDialogButton(box, IDOK));
  ASSERT_TRUE(e2e::WaitGone(box));
  HWND form = WaitComposeForm(admin);
  ASSERT_TRUE(form) << "the compose form did not appear after the box";
  EXPECT_FALSE(admin.FindTopWindow(e2e::kDialogClass)) << "a second box was shown";
  EXPECT_TRUE(SendsAMessage(form, shared));
  PostMessageA(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(admin.WaitExit(30));
}

}  // namespace
