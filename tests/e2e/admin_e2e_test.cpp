// QuorvelAdmin as a user meets it: started as its own process in a fresh start directory,
// driven through its windows with real window messages; the files it writes are checked
// byte for byte.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/e2e_support.h"

namespace {

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }

std::string Today() {
  char buf[128] = {0};
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buf, sizeof buf);
  return buf;
}


struct AdminWindows {
  HWND form, memo, send, all, machines, users, selection;
};

AdminWindows FindAdmin(const e2e::Process& admin) {
  AdminWindows w{};
  w.form = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  if (!w.form) return w;
  e2e::WaitUntil([&] { return IsWindowVisible(w.form) != 0; });
  w.memo = e2e::FindChild(w.form, "TMemo");
  w.send = e2e::FindChild(w.form, "TsBitBtn", "Senden");
  w.all = e2e::FindChild(w.form, "TsCheckBox", "An alle ");
  w.machines = e2e::FindChild(w.form, "TsCheckBox", "An Arbeitspl\xE4tze");
  w.users = e2e::FindChild(w.form, "TsCheckBox", "An Benutzer");
  w.selection = e2e::FindChild(w.form, "TsEdit");
  return w;
}

TEST(AdminEndToEnd, TypesTicksSendsAndLogs) {
  e2e::TempDir start("admin-start"), shared("admin-shared");
  // Settings as the administrator saved them: the shared folder, an interval, logging on.
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() +
                                              "\r\nTIME=30\r\nLOG=1\r\nCCLOSE=0\r\nCSOUND=1\r\n");
  e2e::Process admin(AdminExe(), start.Path());
  AdminWindows w = FindAdmin(admin);
  ASSERT_TRUE(w.form) << "the compose form did not appear";
  ASSERT_TRUE(w.memo && w.send && w.all && w.machines && w.users && w.selection);
  EXPECT_EQ(e2e::WindowText(w.form), "Netzwerknachricht");
  EXPECT_TRUE(admin.FindTopWindow("TApplication", "Quorvel - Admin"));

  // "An Arbeitsplätze" by mouse: the box is checked, the others cleared, the selection on.
  e2e::Click(w.machines);
  e2e::Type(w.selection, "PC1 PC2");
  e2e::Type(w.memo, "Hallo\r\nzweite Zeile");
  e2e::Click(w.send);

  std::string ini = shared.File("QUORVEL.INI"), txt = shared.File("QUORVEL.TXT");
  // The log is written last: once it holds the last memo line, the send is complete.
  std::string log = start.File("Quorvel.LOG");
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(log).find("Nachricht: zweite Zeile") != std::string::npos; }))
      << "the send did not complete";
  EXPECT_EQ(e2e::ReadFile(txt), "Hallo\r\nzweite Zeile");
  EXPECT_EQ(e2e::IniValue(ini, "TIME"), "30");
  EXPECT_EQ(e2e::IniValue(ini, "RECEIVE_ALL"), "0");
  EXPECT_EQ(e2e::IniValue(ini, "RECEIVE_MACHINE"), "1");
  EXPECT_EQ(e2e::IniValue(ini, "RECEIVE_USER"), "0");
  EXPECT_EQ(e2e::IniValue(ini, "SELECTION"), "PC1 PC2");
  std::string sender = e2e::IniValue(ini, "SENDER");
  EXPECT_NE(sender, "<missing>");
  std::string stamp = e2e::IniValue(ini, "DATETIME");
  EXPECT_EQ(stamp.rfind(Today() + " ", 0), 0u) << stamp;
  // The seven keys in their fixed order, nothing else.
  EXPECT_TRUE(std::regex_match(e2e::ReadFile(ini),
                               std::regex("\\[SET\\]\r\nTIME=30\r\nSENDER=[^\r\n]*\r\nDATETIME=[^\r\n]+\r\n"
                                          "RECEIVE_ALL=0\r\nRECEIVE_MACHINE=1\r\nRECEIVE_USER=0\r\n"
                                          "SELECTION=PC1 PC2\r\n")))
      << e2e::ReadFile(ini);

  // Two memo lines with logging on: two dated lines, then one line per memo line.
  std::string expectedTail = ": Absender: " + sender + "\r\nNachricht: Hallo\r\nNachricht: zweite Zeile\r\n";
  std::string logText = e2e::ReadFile(log);
  EXPECT_EQ(logText.rfind(Today() + " ", 0), 0u) << logText;
  EXPECT_NE(logText.find(": Nachricht gesendet\r\n" + Today() + " "), std::string::npos) << logText;
  EXPECT_EQ(logText.substr(logText.size() - expectedTail.size()), expectedTail) << logText;
  EXPECT_FALSE(admin.FindTopWindow(e2e::kDialogClass)) << "an error box was shown";

  // "An alle " by mouse switches back and greys the selection.
  e2e::Click(w.all);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindowEnabled(w.selection); }));
  EXPECT_EQ(SendMessageA(w.machines, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(w.all, BM_GETCHECK, 0, 0), BST_CHECKED);

  // Closing the main form ends the program.
  PostMessageA(w.form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(admin.WaitExit(30));
}

TEST(AdminEndToEnd, MinimisingTheComposeFormMinimisesTheApplication) {
  e2e::TempDir start("admin-start");
  e2e::Process admin(AdminExe(), start.Path());
  AdminWindows w = FindAdmin(admin);
  ASSERT_TRUE(w.form);
  HWND app = admin.FindTopWindow("TApplication", "Quorvel - Admin");
  ASSERT_TRUE(app);
  // The minimise button of the caption: the taskbar button goes to the taskbar with the form.
  PostMessageA(w.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsIconic(app) && !IsWindowVisible(w.form); }))
      << "application window iconic: " << (IsIconic(app) != 0);
  EXPECT_FALSE(IsIconic(w.form));
  // A click on the taskbar button brings it back.
  PostMessageA(app, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsIconic(app) && IsWindowVisible(w.form); }));
  EXPECT_TRUE(admin.Running());
}

// Another program (here the test) holding the header open, sharing neither writing nor
// deleting: for a moment, the send waits for it; for longer, the write error is shown and the
// header and the text stay as they were.
TEST(AdminEndToEnd, HeaderHeldByAnotherProgramIsTriedAgainThenReported) {
  e2e::TempDir start("admin-start"), shared("admin-shared");
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\n");
  const std::string ini = shared.File("QUORVEL.INI");
  const std::string before = "[SET]\r\nSELECTION=alt\r\n";
  e2e::WriteFile(ini, before);
  e2e::Process admin(AdminExe(), start.Path());
  AdminWindows w = FindAdmin(admin);
  ASSERT_TRUE(w.form);
  const auto hold = [&] {
    return CreateFileA(ini.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  };

  HANDLE held = hold();
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  e2e::Click(w.send);
  HWND box = admin.WaitDialog("Quorvel - Admin");
  CloseHandle(held);
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_EQ(e2e::DialogText(box), "nach " + ini + " kann nicht geschrieben werden.");
  EXPECT_EQ(e2e::ReadFile(ini), before);
  EXPECT_FALSE(e2e::FileExists(shared.File("QUORVEL.TXT")));
  ASSERT_TRUE(e2e::PressDialogButton(box, IDOK));
  ASSERT_TRUE(e2e::WaitGone(box));

  held = hold();
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  e2e::Type(w.selection, "neu");
  e2e::Click(w.send);
  // The send has begun once its new files wait beside the header under temporary names.
  const auto sending = [&] {
    WIN32_FIND_DATAA fd;
    HANDLE f = FindFirstFileA((shared.Path() + "\\*.TMP").c_str(), &fd);
    if (f == INVALID_HANDLE_VALUE) return false;
    FindClose(f);
    return true;
  };
  EXPECT_TRUE(e2e::WaitUntil(sending, 10));
  Sleep(200);
  CloseHandle(held);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IniValue(ini, "SELECTION") == "neu"; })) << e2e::ReadFile(ini);
  EXPECT_FALSE(admin.FindTopWindow(e2e::kDialogClass)) << "an error box was shown";
  EXPECT_TRUE(admin.Running());
}

TEST(AdminEndToEnd, MissingSharedFolderShowsTheWriteErrorAndWritesNothing) {
  e2e::TempDir start("admin-start"), shared("admin-shared");
  std::string missing = shared.Path() + "\\gibt-es-nicht";
  e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + missing + "\r\nLOG=1\r\n");
  e2e::Process admin(AdminExe(), start.Path());
  AdminWindows w = FindAdmin(admin);
  ASSERT_TRUE(w.form);
  e2e::Type(w.memo, "Text");
  e2e::Click(w.send);
  // The application's error box, as the user sees it; "OK" closes it.
  HWND box = admin.WaitDialog("Quorvel - Admin");
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_EQ(e2e::DialogText(box), "nach " + missing + "\\QUORVEL.INI kann nicht geschrieben werden.");
  ASSERT_TRUE(e2e::PressDialogButton(box, IDOK));
  ASSERT_TRUE(e2e::WaitGone(box));
  EXPECT_FALSE(e2e::FileExists(missing + "\\QUORVEL.TXT"));
  EXPECT_FALSE(e2e::FileExists(start.File("Quorvel.LOG")));
  // The program goes on after the message.
  EXPECT_TRUE(admin.Running());
}

}  // namespace
