// QuorvelAdmin and QuorvelClient together, each as its own process with its own start
// directory, sharing one folder: a message typed into the admin's window reaches the
// client's message window. What the windowless labels show is read from the client's
// trace file (QUORVEL_CLIENT_LOG), everything else from the windows themselves.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace {

constexpr UINT kTrayMessage = WM_USER + 1;

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }
std::string ClientExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelClient.exe"); }

// Lines of the client's trace file that equal Line, or that begin with Prefix.
int CountLines(const std::string& file, const std::string& line) {
  return e2e::CountLines(file, [&](const std::string& l) { return l == line; });
}

int CountPrefixed(const std::string& file, const std::string& prefix) {
  return e2e::CountLines(file, [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

std::string Tick(const std::string& dateTime) { return "tick\x1F" + dateTime; }

struct ClientSetup {
  e2e::TempDir start{"client-start"};
  std::string trace = start.File("client.log");
  std::string dialogs = start.File("dialogs.log");

  std::vector<std::string> Env() const {
    return {"QUORVEL_DIALOG_LOG=" + dialogs, "QUORVEL_CLIENT_LOG=" + trace};
  }
};

TEST(ClientEndToEnd, MessageFromTheAdminIsShownOnceWithSenderTimeAndText) {
  e2e::TempDir adminStart("admin-start"), shared("shared");
  ClientSetup client;
  e2e::WriteFile(adminStart.File("ADMIN.INI"),
                 "[SET]\r\nPATH=" + shared.Path() + "\r\nTIME=1\r\nLOG=0\r\nCCLOSE=1\r\nCSOUND=0\r\n");
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\nCSOUND=0\r\n");
  // A message already waiting is taken as seen; its ticks show that the client polls.
  const std::string ini = shared.File("QUORVEL.INI");
  e2e::WriteFile(ini,
                 "[SET]\r\nTIME=1\r\nSENDER=alt\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\nRECEIVE_MACHINE=0\r\n"
                 "RECEIVE_USER=0\r\nSELECTION=\r\n");
  e2e::WriteFile(shared.File("QUORVEL.TXT"), "alte Nachricht");

  e2e::Process clientProcess(ClientExe(), client.start.Path(), client.Env());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form) << "the client's form was not created";
  ASSERT_TRUE(e2e::WaitUntil([&] { return CountLines(client.trace, Tick("vorher")) >= 1; }))
      << "the client does not poll";
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_EQ(CountPrefixed(client.trace, "show"), 0);
  e2e::Process admin(AdminExe(), adminStart.Path(), {"QUORVEL_DIALOG_LOG=" + adminStart.File("dialogs.log")});
  HWND adminForm = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(adminForm) << "the admin's form did not appear";
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(adminForm) != 0; }));
  HWND adminMemo = e2e::FindChild(adminForm, "TMemo");
  HWND send = e2e::FindChild(adminForm, "TBitBtn", "Senden");
  ASSERT_TRUE(adminMemo && send);
  const std::string text = "Hallo Client\r\nzweite Zeile";
  e2e::Type(adminMemo, text);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::WindowText(adminMemo) == text; }));

  // Send just after a tick, so that the next tick reads the finished header (the header's
  // keys are written one by one and nothing is locked between the programs).
  int ticks = CountLines(client.trace, Tick("vorher"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return CountLines(client.trace, Tick("vorher")) > ticks; }));
  e2e::Click(send);

  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(form) != 0; })) << "the message window did not show";
  const std::string stamp = e2e::IniValue(ini, "DATETIME");
  const std::string sender = e2e::IniValue(ini, "SENDER");
  ASSERT_NE(stamp, "vorher");
  // The controls' windows exist once the form has been shown.
  HWND memo = e2e::FindChild(form, "TMemo");
  HWND ok = e2e::FindChild(form, "TBitBtn", "OK");
  ASSERT_TRUE(memo && ok);
  EXPECT_EQ(e2e::WindowText(memo), text);
  const std::string shown = "show\x1FNachricht von " + sender + "\x1F" + stamp;
  ASSERT_TRUE(e2e::WaitUntil([&] { return CountLines(client.trace, Tick(stamp)) >= 1; }));
  EXPECT_EQ(CountLines(client.trace, shown), 1) << e2e::ReadFile(client.trace);
  EXPECT_EQ(CountPrefixed(client.trace, "show"), 1);
  // No taskbar button: the client's application window stays hidden.
  HWND clientApp = clientProcess.FindTopWindow("TApplication", "Quorvel - Client");
  ASSERT_TRUE(clientApp);
  EXPECT_FALSE(IsWindowVisible(clientApp));

  // "OK" hides the window; a second header with the same DATETIME is not shown again.
  e2e::Click(ok);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(form); }));
  e2e::WriteFile(shared.File("QUORVEL.TXT"), "andere Nachricht");
  ASSERT_TRUE(WritePrivateProfileStringA("SET", "SENDER", "jemand", ini.c_str()));
  ticks = CountLines(client.trace, Tick(stamp));
  ASSERT_TRUE(e2e::WaitUntil([&] { return CountLines(client.trace, Tick(stamp)) >= ticks + 2; }));
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_EQ(CountPrefixed(client.trace, "show"), 1);
  EXPECT_EQ(e2e::WindowText(memo), text);

  // A double click on the tray icon shows the last message again; minimising hides it.
  PostMessageA(form, kTrayMessage, 0, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(form) != 0; }));
  EXPECT_EQ(e2e::WindowText(memo), text);
  PostMessageA(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(form); }));
  EXPECT_FALSE(IsIconic(form));

  EXPECT_FALSE(e2e::FileExists(client.dialogs)) << e2e::ReadFile(client.dialogs);
  EXPECT_FALSE(e2e::FileExists(adminStart.File("dialogs.log")));

  // With CCLOSE "1" closing the window ends the program.
  PostMessageA(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(clientProcess.WaitExit(30));
}

TEST(ClientEndToEnd, QuitForbiddenRefusesCloseButNotLogOff) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=0\r\n");
  e2e::WriteFile(shared.File("QUORVEL.INI"), "[SET]\r\nTIME=1\r\nDATETIME=d\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path(), client.Env());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);
  ASSERT_TRUE(e2e::WaitUntil([&] { return CountLines(client.trace, Tick("d")) >= 1; }));

  // Neither the (greyed) quit item of the tray menu nor closing the window ends it.
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  HWND menuWindow = clientProcess.WaitTopWindow("#32768");
  ASSERT_TRUE(menuWindow) << "the tray menu did not pop up";
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(menuWindow) != 0; }));
  PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindowVisible(menuWindow); }));
  PostMessageA(form, WM_CLOSE, 0, 0);
  // Closing is refused: the client keeps polling.
  int ticks = CountLines(client.trace, Tick("d"));
  ASSERT_TRUE(e2e::WaitUntil([&] { return CountLines(client.trace, Tick("d")) >= ticks + 2; }));
  EXPECT_TRUE(clientProcess.Running());

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &answer));
  EXPECT_EQ(answer, 1u);
  EXPECT_FALSE(e2e::FileExists(client.dialogs));
}

TEST(ClientEndToEnd, NonNumericTimeAtStartIsReportedAndTheClientStaysQuiet) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\n");
  e2e::WriteFile(shared.File("QUORVEL.INI"), "[SET]\r\nTIME=oft\r\nDATETIME=d\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path(), client.Env());
  HWND box = clientProcess.WaitDialog("Quorvel - Client");
  ASSERT_TRUE(box) << "no error box appeared";
  EXPECT_EQ(e2e::DialogText(box), "'oft' ist kein g\xFCltiger Integerwert.");
  ASSERT_TRUE(e2e::PressDialogButton(box, IDOK));
  ASSERT_TRUE(e2e::WaitGone(box));
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);
  EXPECT_TRUE(clientProcess.Running());
  EXPECT_FALSE(IsWindowVisible(form));
}

}  // namespace

namespace {

// Chooses an entry of the client's tray menu with the keyboard: right click on the icon,
// then Down Count times and Enter into the menu window.
bool ChooseTrayMenuItem(const e2e::Process& client, HWND form, int count) {
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  HWND menu = client.WaitTopWindow("#32768");
  if (!menu || !e2e::WaitUntil([&] { return IsWindowVisible(menu) != 0; })) return false;
  for (int i = 0; i < count; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  return true;
}

TEST(ClientEndToEnd, TrayMenuOpensTheWindowAndQuits) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path(), client.Env());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);
  ASSERT_FALSE(IsWindowVisible(form));

  ASSERT_TRUE(ChooseTrayMenuItem(clientProcess, form, 1)) << "the tray menu did not pop up";  // "Quorvel öffnen"
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(form) != 0; }));
  ASSERT_TRUE(e2e::WaitUntil([&] { return !clientProcess.FindTopWindow("#32768") || !IsWindowVisible(clientProcess.FindTopWindow("#32768")); }));

  ASSERT_TRUE(ChooseTrayMenuItem(clientProcess, form, 2));  // "Quorvel beenden"
  EXPECT_TRUE(clientProcess.WaitExit(30));
}

}  // namespace
