// The message memo of both programs is a plain memo of the class library that the skin
// manager names in its edit list: the forms' control adapter gives it a window adapter.
// Checked from outside, on the real windows: the window carries the adapter's property,
// answers the skin engine's "are you skinned" question, and still takes, sends and shows
// a message.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace {

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }
std::string ClientExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelClient.exe"); }

// The skin engine's command message and its "are you skinned" sub-command (in the high word).
constexpr UINT kAlphaCmd = 0xA100;
constexpr WPARAM kQuerySkinned = MAKEWPARAM(0, 7);

bool CarriesAdapter(HWND h) { return GetPropA(h, "ACSBSC") != nullptr; }

// The window's answer; -1 when it did not answer in time.
LRESULT QuerySkinned(HWND h) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(h, kAlphaCmd, kQuerySkinned, 0, SMTO_NORMAL, 10000, &answer)) return -1;
  return static_cast<LRESULT>(answer);
}

TEST(MemoAdapterEndToEnd, BothMemosAreAdaptedAndCarryTheMessage) {
  e2e::TempDir adminStart("admin-start"), shared("shared"), clientStart("client-start");
  e2e::WriteFile(adminStart.File("ADMIN.INI"),
                 "[SET]\r\nPATH=" + shared.Path() + "\r\nTIME=1\r\nLOG=0\r\nCCLOSE=1\r\nCSOUND=0\r\n");
  e2e::WriteFile(clientStart.File("CLIENT.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=1\r\nCSOUND=0\r\n");

  e2e::Process client(ClientExe(), clientStart.Path());
  HWND clientForm = client.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(clientForm) << "the client's form was not created";

  e2e::Process admin(AdminExe(), adminStart.Path());
  HWND adminForm = admin.WaitTopWindow("TForm1", "Netzwerknachricht");
  ASSERT_TRUE(adminForm) << "the compose form did not appear";
  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(adminForm) != 0; }));
  HWND adminMemo = e2e::FindChild(adminForm, "TMemo");
  HWND send = e2e::FindChild(adminForm, "TsBitBtn", "Senden");
  ASSERT_TRUE(adminMemo && send);
  EXPECT_TRUE(e2e::WaitUntil([&] { return CarriesAdapter(adminMemo); })) << "the compose memo has no adapter";
  EXPECT_EQ(QuerySkinned(adminMemo), 1);
  // The other controls are the skin's own: none of them got a window adapter.
  EXPECT_FALSE(CarriesAdapter(send));

  const std::string text = "Gruss vom Admin\r\nzweite Zeile";
  e2e::Type(adminMemo, text);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::WindowText(adminMemo) == text; }))
      << "the adapted memo did not take the text: \"" << e2e::WindowText(adminMemo) << "\"";
  e2e::Click(send);
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(shared.File("QUORVEL.TXT")) == text; }))
      << "the text was not sent";

  ASSERT_TRUE(e2e::WaitUntil([&] { return IsWindowVisible(clientForm) != 0; })) << "the message window did not show";
  HWND clientMemo = e2e::FindChild(clientForm, "TMemo");
  ASSERT_TRUE(clientMemo);
  EXPECT_TRUE(e2e::WaitUntil([&] { return CarriesAdapter(clientMemo); })) << "the message memo has no adapter";
  EXPECT_EQ(QuerySkinned(clientMemo), 1);
  EXPECT_EQ(e2e::WindowText(clientMemo), text);

  EXPECT_FALSE(client.FindTopWindow(e2e::kDialogClass)) << "the client showed an error box";
  EXPECT_FALSE(admin.FindTopWindow(e2e::kDialogClass)) << "the admin showed an error box";
  // Both end cleanly with their adapted memos (the adapters go with the forms).
  PostMessageA(clientForm, WM_CLOSE, 0, 0);
  EXPECT_TRUE(client.WaitExit(30));
  PostMessageA(adminForm, WM_CLOSE, 0, 0);
  EXPECT_TRUE(admin.WaitExit(30));
}

}  // namespace
