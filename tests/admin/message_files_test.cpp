// The message files as a client meets them while the admin sends: the text goes into place
// first, then the complete header replaces the old one in one step, with the same bytes as
// the profile functions write; a header that another program holds is tried again, then
// reported.
#include <atomic>
#include <thread>

#include "admin_fixture.h"
#include "message_header.h"
#include "rtl/sysutils.h"

using admin::Form1;
using admin::Form2;

namespace {

// The files of a folder, by name.
std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::string n = fd.cFileName;
    if (n != "." && n != "..") names.push_back(n);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// The whole file as the client loads it; false when it is not there.
bool ReadWhole(const std::string& path, std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
  CloseHandle(h);
  return true;
}

HANDLE HoldOpen(const std::string& path) {
  // As a reader that does not share deleting: the file cannot be replaced meanwhile.
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(AdminFormsTest, HeaderBytesAreThoseTheProfileFunctionsWrite) {
  const std::vector<std::string> earlier{
      "",  // no header yet
      "[OTHER]\r\nX=1\r\n[SET]\r\nFOREIGN=keep\r\n",
      "[set]\r\nselection=alt\r\ntime=1\r\nRECEIVE_ALL=0",  // other case and order, no final break
      "[SET]\nTIME=1\nSENDER=x\n\n[NACH]\nY=2\n",
      "; Kommentar\r\n[SET]\r\nSENDER = alt \r\n",
  };
  CreateForms();
  UseSharedFolder();
  Form1->sEdit1->SetText("PC1");
  for (size_t i = 0; i < earlier.size(); ++i) {
    SCOPED_TRACE(earlier[i]);
    const std::string header = SharedFile("QUORVEL.INI");
    DeleteFileA(header.c_str());
    if (!earlier[i].empty()) e2e::WriteFile(header, earlier[i]);
    Click(Form1->sBitBtn1);
    ASSERT_TRUE(messages.empty()) << messages.front();
    // The same seven writes through the profile functions into a copy of the earlier file.
    const std::string expected = StartFile("expected" + std::to_string(i) + ".ini");
    if (!earlier[i].empty()) e2e::WriteFile(expected, earlier[i]);
    const std::pair<const char*, std::string> keys[] = {
        {"TIME", "120"},
        {"SENDER", Form1->sLabel1->Caption()},
        {"DATETIME", Ini(header, "DATETIME")},
        {"RECEIVE_ALL", "1"},
        {"RECEIVE_MACHINE", "0"},
        {"RECEIVE_USER", "0"},
        {"SELECTION", "PC1"}};
    for (const auto& [key, value] : keys)
      ASSERT_TRUE(WritePrivateProfileStringA("SET", key, value.c_str(), expected.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, expected.c_str());
    EXPECT_EQ(e2e::ReadFile(header), e2e::ReadFile(expected));
    // Nothing is left behind in the shared folder.
    EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
  }
}

TEST_F(AdminFormsTest, TextFileThatCannotBeCreatedLeavesTheHeaderAsItWasAndSkipsTheLog) {
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  const std::string before = "[SET]\r\nTIME=5\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\n";
  e2e::WriteFile(SharedFile("QUORVEL.INI"), before);
  CreateDirectoryA(SharedFile("QUORVEL.TXT").c_str(), nullptr);  // in the way of the file
  Form1->Memo1->Lines()->SetText("x");
  Click(Form1->sBitBtn1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Quorvel - Admin: Datei " + SharedFile("QUORVEL.TXT") + " kann nicht erstellt werden.");
  // No client is told of a message whose text is not there.
  EXPECT_EQ(e2e::ReadFile(SharedFile("QUORVEL.INI")), before);
  EXPECT_FALSE(e2e::FileExists(StartFile("Quorvel.LOG")));
  EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
}

TEST_F(AdminFormsTest, HeaderHeldForAMomentIsTriedAgain) {
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI");
  e2e::WriteFile(header, "[SET]\r\nSELECTION=alt\r\n");
  HANDLE held = HoldOpen(header);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([held] {
    Sleep(300);
    CloseHandle(held);
  });
  Form1->sEdit1->SetText("neu");
  Click(Form1->sBitBtn1);
  release.join();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Ini(header, "SELECTION"), "neu");
  EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
}

TEST_F(AdminFormsTest, HeaderHeldThroughoutIsReportedAndStaysAsItWas) {
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  const std::string header = SharedFile("QUORVEL.INI");
  const std::string before = "[SET]\r\nSELECTION=alt\r\n";
  e2e::WriteFile(header, before);
  HANDLE held = HoldOpen(header);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Form1->sEdit1->SetText("neu");
  Click(Form1->sBitBtn1);
  CloseHandle(held);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Quorvel - Admin: nach " + header + " kann nicht geschrieben werden.");
  EXPECT_EQ(e2e::ReadFile(header), before);
  EXPECT_FALSE(e2e::FileExists(StartFile("Quorvel.LOG")));
  EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
}

// A client polling while the admin sends message after message sees each header whole (all
// its values from one send) and finds that send's text or a later one, never less.
TEST_F(AdminFormsTest, ClientPollingDuringManySendsSeesOnlyCompleteMessages) {
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  const std::string sender = Form1->sLabel1->Caption();
  // Message k: TIME k, SELECTION "S<k>", text "T<k>" and a second line.
  const auto send = [&](int k) {
    Form2->sComboBox1->SetText(std::to_string(k));
    Form1->sEdit1->SetText("S" + std::to_string(k));
    Form1->Memo1->Lines()->SetText("T" + std::to_string(k) + "\r\nzweite Zeile");
    Click(Form1->sBitBtn1);
  };
  send(0);
  ASSERT_TRUE(messages.empty());

  std::atomic<bool> done{false};
  std::vector<std::string> faults;
  int snapshots = 0, newest = 0;
  std::thread client([&] {
    while (!done) {
      // Under Wine a replacement removes the old file a moment before the new one takes its
      // name (on Windows the replacement is one step): a poll that finds no file skips its
      // tick, as a client does; what it must never find is a mixed or partial message.
      std::unique_ptr<qv::TMemIniFile> ini = quorvel::ReadMessageHeader(header);
      if (!ini) continue;
      const std::string time = quorvel::MessageHeaderValue(*ini, "TIME", "<none>");
      const std::string selection = quorvel::MessageHeaderValue(*ini, "SELECTION", "<none>");
      const std::string flags = quorvel::MessageHeaderValue(*ini, "RECEIVE_ALL", "-") +
                                quorvel::MessageHeaderValue(*ini, "RECEIVE_MACHINE", "-") +
                                quorvel::MessageHeaderValue(*ini, "RECEIVE_USER", "-");
      if (selection != "S" + time || flags != "100" || quorvel::MessageHeaderValue(*ini, "SENDER", "<none>") != sender ||
          quorvel::MessageHeaderValue(*ini, "DATETIME", "").empty()) {
        faults.push_back("mixed header: TIME " + time + ", SELECTION " + selection + ", flags " + flags);
        continue;
      }
      const int k = qv::StrToIntDef(time, -1);
      // The text as the client loads it after the header.
      std::string body;
      if (!ReadWhole(text, body)) continue;
      const size_t lineEnd = body.find("\r\nzweite Zeile");
      const int j = (body.size() > 1 && body[0] == 'T' && lineEnd != std::string::npos &&
                     lineEnd + 14 == body.size())
                        ? qv::StrToIntDef(body.substr(1, lineEnd - 1), -1)
                        : -1;
      if (j < k) faults.push_back("header " + time + " with the text \"" + body + "\"");
      ++snapshots;
      newest = std::max(newest, k);
      Sleep(1);
    }
  });
  for (int k = 1; k <= 60; ++k) send(k);
  done = true;
  client.join();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
  EXPECT_GT(snapshots, 10);
  EXPECT_GT(newest, 1);
  EXPECT_EQ(Ini(header, "SELECTION"), "S60");
}

}  // namespace
