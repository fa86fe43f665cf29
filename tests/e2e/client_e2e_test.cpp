// QuorvelAdmin and QuorvelClient together, each as its own process with its own start
// directory, sharing one folder: a message typed into the admin's window reaches the
// client's message window. Everything is read from the programs' windows (the shown text
// from the client's memo; the sender and time labels are drawn without windows and are
// checked by the in-process tests).
#include <gtest/gtest.h>

#include "client/header_samples.h"
#include "e2e/e2e_support.h"

namespace {

constexpr UINT kTrayMessage = WM_USER + 1;

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }
std::string ClientExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelClient.exe"); }

// Long enough for two polls at an interval of one second.
constexpr double kTwoPolls = 2.5;

bool Visible(HWND h) { return IsWindowVisible(h) != FALSE; }

// True when the window stays hidden for Seconds.
bool StaysHidden(HWND h, double Seconds = kTwoPolls) { return !e2e::WaitUntil([&] { return Visible(h); }, Seconds); }

struct ClientSetup {
  e2e::TempDir start{"client-start"};
};

// A header written as the admin writes it: complete, then moved over the old one.
void WriteHeader(const std::string& path, const std::string& text) {
  const std::string temp = path + ".neu";
  e2e::WriteFile(temp, text);
  MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The admin's windows once its compose form shows.
struct Admin {
  HWND form = nullptr, memo = nullptr, send = nullptr;
  explicit Admin(const e2e::Process& admin) {
    form = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
    if (!form || !e2e::WaitUntil([&] { return Visible(form); })) return;
    memo = e2e::FindChild(form, "TMemo");
    send = e2e::FindChild(form, "TsBitBtn", "Senden");
  }
  bool Ok() const { return form && memo && send; }
};

TEST(ClientEndToEnd, MessageFromTheAdminIsShownOnceWithItsText) {
  e2e::TempDir adminStart("admin-start"), shared("shared");
  ClientSetup client;
  e2e::WriteFile(adminStart.File("ADMIN.INI"),
                 "[SET]\r\nPATH=" + shared.Path() + "\r\nTIME=1\r\nLOG=0\r\nCCLOSE=1\r\nCSOUND=0\r\n");
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\nCSOUND=0\r\n");
  // A message already waiting is taken as seen.
  const std::string ini = shared.File("QUORVEL.INI");
  e2e::WriteFile(ini,
                 "[SET]\r\nTIME=1\r\nSENDER=alt\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\nRECEIVE_MACHINE=0\r\n"
                 "RECEIVE_USER=0\r\nSELECTION=\r\n");
  e2e::WriteFile(shared.File("QUORVEL.TXT"), "alte Nachricht");

  e2e::Process clientProcess(ClientExe(), client.start.Path());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form) << "the client's form was not created";
  EXPECT_TRUE(StaysHidden(form)) << "the message waiting at start was shown";

  e2e::Process admin(AdminExe(), adminStart.Path());
  Admin a(admin);
  ASSERT_TRUE(a.Ok()) << "the admin's form did not appear";
  const std::string text = "Hallo Client\r\nzweite Zeile";
  e2e::Type(a.memo, text);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::WindowText(a.memo) == text; }));
  // Sent whenever: the client never reads half a header.
  e2e::Click(a.send);

  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); })) << "the message window did not show";
  ASSERT_NE(e2e::IniValue(ini, "DATETIME"), "vorher");
  // The controls' windows exist once the form has been shown.
  HWND memo = e2e::FindChild(form, "TMemo");
  HWND ok = e2e::FindChild(form, "TsBitBtn", "OK");
  ASSERT_TRUE(memo && ok);
  EXPECT_EQ(e2e::WindowText(memo), text);
  // No taskbar button: the client's application window stays hidden.
  HWND clientApp = clientProcess.FindTopWindow("TApplication", "Quorvel - Client");
  ASSERT_TRUE(clientApp);
  EXPECT_FALSE(Visible(clientApp));

  // "OK" hides the window; the same DATETIME with another text is not shown again.
  e2e::Click(ok);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Visible(form); }));
  e2e::WriteFile(shared.File("QUORVEL.TXT"), "andere Nachricht");
  ASSERT_TRUE(WritePrivateProfileStringA("SET", "SENDER", "jemand", ini.c_str()));
  EXPECT_TRUE(StaysHidden(form));
  EXPECT_EQ(e2e::WindowText(memo), text);

  // A double click on the tray icon shows the last message again; minimising hides it.
  PostMessageA(form, kTrayMessage, 0, WM_LBUTTONDBLCLK);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); }));
  EXPECT_EQ(e2e::WindowText(memo), text);
  PostMessageA(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Visible(form); }));
  EXPECT_FALSE(IsIconic(form));

  EXPECT_FALSE(clientProcess.FindTopWindow(e2e::kDialogClass)) << "the client showed an error box";
  EXPECT_FALSE(admin.FindTopWindow(e2e::kDialogClass)) << "the admin showed an error box";

  // With CCLOSE "1" closing the window ends the program.
  PostMessageA(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(clientProcess.WaitExit(30));
}

// A message longer than an edit control takes by default goes through whole: pasted into
// the admin's memo, sent, and shown in the client's.
TEST(ClientEndToEnd, LongMessageIsSentAndShownWhole) {
  e2e::TempDir adminStart("admin-start"), shared("shared");
  ClientSetup client;
  e2e::WriteFile(adminStart.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nTIME=1\r\n");
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCSOUND=0\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);

  e2e::Process admin(AdminExe(), adminStart.Path());
  Admin a(admin);
  ASSERT_TRUE(a.Ok());
  // 1000 lines of 40 characters with their line breaks (one long paragraph would take the
  // edit control here far longer to wrap than the test may wait).
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    char line[64];
    snprintf(line, sizeof line, "Zeile %04d Wort Wort Wort Wort Wort Wx\r\n", i);
    text += line;
  }
  ASSERT_EQ(text.size(), 40000u);
  // A paste replaces the selection, within the memo's limit. Laying out a long text takes
  // the edit control a while on a loaded machine: generous, but bounded, waits.
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(a.memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()),
                                  SMTO_NORMAL, 60000, &answer));
  std::string pasted;
  EXPECT_TRUE(e2e::WaitUntil([&] { return (pasted = e2e::WindowText(a.memo)).size() == text.size(); }))
      << pasted.size() << " characters in the admin's memo";
  e2e::Click(a.send);

  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); })) << "the message window did not show";
  EXPECT_EQ(e2e::ReadFile(shared.File("QUORVEL.TXT")).size(), text.size());
  HWND memo = e2e::FindChild(form, "TMemo");
  ASSERT_TRUE(memo);
  std::string shown;
  EXPECT_TRUE(e2e::WaitUntil([&] { return (shown = e2e::WindowText(memo)) == text; }))
      << shown.size() << " characters shown";
}

// Anyone who can write to the share can drop a huge text: the client shows its first MiB
// and goes on answering.
TEST(ClientEndToEnd, HugeTextFileShowsItsFirstMebibyteAndTheClientStaysResponsive) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCSOUND=0\r\n");
  const std::string ini = shared.File("QUORVEL.INI");
  e2e::WriteFile(ini, "[SET]\r\nTIME=1\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);

  // 64 MiB of lines of 64 bytes.
  std::string line(62, 'z');
  line += "\r\n";
  std::string mib;
  while (mib.size() < (1u << 20)) mib += line;
  {
    HANDLE f = CreateFileA(shared.File("QUORVEL.TXT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    for (int i = 0; i < 64; ++i) {
      DWORD written = 0;
      ASSERT_TRUE(WriteFile(f, mib.data(), static_cast<DWORD>(mib.size()), &written, nullptr));
    }
    CloseHandle(f);
  }
  WriteHeader(ini, "[SET]\r\nTIME=1\r\nDATETIME=riesig\r\nRECEIVE_ALL=1\r\n");

  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); })) << "the message window did not show";
  HWND memo = e2e::FindChild(form, "TMemo");
  ASSERT_TRUE(memo);
  std::string shown;
  EXPECT_TRUE(e2e::WaitUntil([&] { return (shown = e2e::WindowText(memo)) == mib; }))
      << shown.size() << " characters shown";
  // Still answering: a message is handled, "OK" hides the window.
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
  HWND ok = e2e::FindChild(form, "TsBitBtn", "OK");
  ASSERT_TRUE(ok);
  e2e::Click(ok);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(form); }, 10));
  EXPECT_FALSE(clientProcess.FindTopWindow(e2e::kDialogClass));
}

// Anyone who can write to the share can drop a header of a MiB made of lines that start
// with "[", or of lines without "=" inside the section: the client reads it at start and on
// every poll, keeps answering, and shows the next real message.
TEST(ClientEndToEnd, HostileHeaderLeavesTheClientAnsweringAndTheNextMessageIsShown) {
  constexpr size_t kMiB = 1 << 20;
  for (qv_test::HostileLines kind : {qv_test::HostileLines::Brackets, qv_test::HostileLines::NoEquals}) {
    SCOPED_TRACE(static_cast<int>(kind));
    e2e::TempDir shared("shared");
    ClientSetup client;
    e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCSOUND=0\r\n");
    const std::string ini = shared.File("QUORVEL.INI");
    e2e::WriteFile(shared.File("QUORVEL.TXT"), "alte Nachricht");
    e2e::WriteFile(ini, qv_test::HostileHeader(kind, kMiB, "TIME=1\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\n"));
    e2e::Process clientProcess(ClientExe(), client.start.Path());
    HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
    ASSERT_TRUE(form) << "the client's form was not created";
    // Answering across several polls of the hostile header; the message in it counts as seen.
    for (int i = 0; i < 3; ++i) {
      DWORD_PTR answer = 0;
      EXPECT_TRUE(SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) << "poll " << i;
      Sleep(1000);
    }
    EXPECT_FALSE(Visible(form)) << "the message waiting at start was shown";

    e2e::WriteFile(shared.File("QUORVEL.TXT"), "neue Nachricht");
    WriteHeader(ini, qv_test::HostileHeader(kind, kMiB, "TIME=1\r\nDATETIME=neu\r\nRECEIVE_ALL=1\r\n"));
    ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); })) << "the message window did not show";
    HWND memo = e2e::FindChild(form, "TMemo");
    ASSERT_TRUE(memo);
    EXPECT_EQ(e2e::WindowText(memo), "neue Nachricht");
    EXPECT_FALSE(clientProcess.FindTopWindow(e2e::kDialogClass)) << "the client showed an error box";
  }
}

TEST(ClientEndToEnd, QuitForbiddenRefusesCloseButNotLogOff) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=0\r\nCSOUND=0\r\n");
  const std::string ini = shared.File("QUORVEL.INI");
  e2e::WriteFile(ini, "[SET]\r\nTIME=1\r\nDATETIME=d\r\n");
  e2e::WriteFile(shared.File("QUORVEL.TXT"), "noch da");
  e2e::Process clientProcess(ClientExe(), client.start.Path());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);

  // Neither the (greyed) quit item of the tray menu nor closing the window ends it.
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  HWND menuWindow = clientProcess.WaitTopWindow("#32768");
  ASSERT_TRUE(menuWindow) << "the tray menu did not pop up";
  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(menuWindow); }));
  PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Visible(menuWindow); }));
  PostMessageA(form, WM_CLOSE, 0, 0);
  // Closing is refused: the client goes on polling and shows the next message.
  WriteHeader(ini, "[SET]\r\nTIME=1\r\nDATETIME=d2\r\nRECEIVE_ALL=1\r\n");
  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(form); })) << "the client stopped polling";
  EXPECT_TRUE(clientProcess.Running());

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &answer));
  EXPECT_EQ(answer, 1u);
  EXPECT_FALSE(clientProcess.FindTopWindow(e2e::kDialogClass));
}

TEST(ClientEndToEnd, NonNumericTimeAtStartIsReportedAndTheClientStaysQuiet) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\n");
  e2e::WriteFile(shared.File("QUORVEL.INI"), "[SET]\r\nTIME=oft\r\nDATETIME=d\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path());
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
  e2e::Process clientProcess(ClientExe(), client.start.Path());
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

namespace {

// The tray menu is drawn from the skin: its window gets the region cut from the skin's popup
// border (the plain menu has none), and its items are painted in the skin's colours. Both
// commands still work afterwards (see TrayMenuOpensTheWindowAndQuits).
TEST(ClientEndToEnd, TrayMenuIsSkinned) {
  e2e::TempDir shared("shared");
  ClientSetup client;
  e2e::WriteFile(client.start.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\n");
  e2e::Process clientProcess(ClientExe(), client.start.Path());
  HWND form = clientProcess.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(form);
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  HWND menu = clientProcess.WaitTopWindow("#32768");
  ASSERT_TRUE(menu) << "the tray menu did not pop up";
  ASSERT_TRUE(e2e::WaitUntil([&] { return Visible(menu); }));
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  const bool hasRegion = e2e::WaitUntil([&] { return GetWindowRgn(menu, rgn) != ERROR; }, 10);
  RECT box{};
  GetRgnBox(rgn, &box);
  const bool cornerCut = !PtInRegion(rgn, 0, 0);
  DeleteObject(rgn);
  EXPECT_TRUE(hasRegion) << "the menu window got no skinned region";
  EXPECT_TRUE(cornerCut);
  RECT wr{};
  GetWindowRect(menu, &wr);
  EXPECT_EQ(box.right - box.left, wr.right - wr.left) << "the region covers the whole menu window";
  PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return !IsWindow(menu) || !Visible(menu); }));
  PostMessageA(form, kTrayMessage, 0, WM_RBUTTONUP);
  // Opened again (a new or reused menu window), the region is there again.
  HWND again = nullptr;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    again = clientProcess.FindTopWindow("#32768");
    return again && Visible(again);
  }));
  HRGN rgn2 = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(e2e::WaitUntil([&] { return GetWindowRgn(again, rgn2) != ERROR; }, 10));
  DeleteObject(rgn2);
  PostMessageA(again, WM_KEYDOWN, VK_ESCAPE, 0);
  clientProcess.Kill();
}

}  // namespace
