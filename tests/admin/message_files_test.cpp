// The message files as a client meets them while the admin sends: the text goes into place
// first, then the complete header replaces the old one in one step, with the same bytes as
// the profile functions write; a header that another program holds is tried again, then
// reported.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "admin_fixture.h"
#include "message_files.h"
#include "message_header.h"
#include "share_access.h"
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

std::string IniValue(const std::string& file, const char* section, const char* key) {
  char buf[2048] = {0};
  DWORD n = GetPrivateProfileStringA(section, key, "<missing>", buf, sizeof buf, file.c_str());
  return std::string(buf, n);
}

int64_t SizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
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

// A previous text that the send cannot keep (to put it back should the header fail) is not
// replaced; the box says why, and the folder keeps the previous message.
TEST_F(AdminFormsTest, PreviousTextThatCannotBeKeptIsReportedForWhatItIs) {
  enum class Previous { TooLarge, HeldByAnotherProgram, Unreadable };
  struct Case {
    Previous previous;
    const char* says;
  };
  const Case cases[] = {
      {Previous::TooLarge, " ist zu gro\xDF und kann nicht ersetzt werden."},
      {Previous::HeldByAnotherProgram, " kann nicht ge\xF6""ffnet werden."},
      {Previous::Unreadable, " kann nicht gelesen werden."},
  };
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  const std::string before = "[SET]\r\nTIME=5\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.previous));
    messages.clear();
    e2e::WriteFile(header, before);
    e2e::WriteFile(text, "alter Text");
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (c.previous) {
      case Previous::TooLarge: {
        // A sparse file one byte over what a send keeps.
        HANDLE f = CreateFileA(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(admin::kMaxPreviousTextBytes) + 1;
        EXPECT_TRUE(SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && SetEndOfFile(f));
        CloseHandle(f);
        break;
      }
      case Previous::HeldByAnotherProgram:
        held = CreateFileA(text.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        break;
      case Previous::Unreadable: {
        // Opened, then every read fails (a share that went away meanwhile).
        admin::TShareAccess& a = admin::ShareAccess();
        const auto real = a;
        a.OpenFile = [real](const std::string& name, DWORD access, DWORD disposition) {
          if (qv::ExtractFileName(name) == "QUORVEL.TXT" && access == GENERIC_READ)
            return real.OpenFile(name, FILE_READ_ATTRIBUTES, disposition);
          return real.OpenFile(name, access, disposition);
        };
        break;
      }
    }
    const int64_t size = SizeOf(text);
    Form1->Memo1->Lines()->SetText("neuer Text");
    Click(Form1->sBitBtn1);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    admin::ResetShareAccess();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Quorvel - Admin: Datei " + text + c.says);
    EXPECT_EQ(e2e::ReadFile(header), before);
    EXPECT_EQ(SizeOf(text), size);
    EXPECT_FALSE(e2e::FileExists(StartFile("Quorvel.LOG")));
    EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
  }
}

// The new header is put together in the local temporary folder; when that cannot be used the
// box names the folder, not the share, and nothing on the share changes.
TEST_F(AdminFormsTest, UnusableTemporaryFolderIsReportedAsSuch) {
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  const std::string before = "[SET]\r\nTIME=5\r\nDATETIME=vorher\r\n";
  e2e::TempDir local("admin-temp");
  e2e::WriteFile(local.File("datei"), "kein Ordner");
  const std::string missing = local.File("fehlt");
  const std::string notAFolder = local.File("datei");
  char savedTmp[MAX_PATH] = {0}, savedTemp[MAX_PATH] = {0};
  const bool hadTmp = GetEnvironmentVariableA("TMP", savedTmp, MAX_PATH) > 0;
  const bool hadTemp = GetEnvironmentVariableA("TEMP", savedTemp, MAX_PATH) > 0;
  for (const std::string& folder : {missing, notAFolder}) {
    SCOPED_TRACE(folder);
    messages.clear();
    e2e::WriteFile(header, before);
    e2e::WriteFile(text, "alter Text");
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
    Form1->Memo1->Lines()->SetText("neuer Text");
    Click(Form1->sBitBtn1);
    SetEnvironmentVariableA("TMP", hadTmp ? savedTmp : nullptr);
    SetEnvironmentVariableA("TEMP", hadTemp ? savedTemp : nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Quorvel - Admin: Der tempor\xE4re Ordner " + folder + " kann nicht verwendet werden.");
    EXPECT_EQ(e2e::ReadFile(header), before);
    EXPECT_EQ(e2e::ReadFile(text), "alter Text");
    EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
  }
  // With the folder back the same send goes through.
  messages.clear();
  Click(Form1->sBitBtn1);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(e2e::ReadFile(text), "neuer Text");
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

// A file another program holds is tried again: twenty tries in all, 50 ms apart (about a
// second), while the system says the file is held; a refusal is not tried again.
TEST_F(AdminFormsTest, HeldFilesAreTriedAgainForAboutASecond) {
  enum class Step { ReadHeader, MoveText, HeaderInPlace };
  struct Case {
    const char* name;
    Step step;
    DWORD error;
    int failures, calls;
    bool sent;
  } const cases[] = {
      {"header read, held 19 times", Step::ReadHeader, ERROR_SHARING_VIOLATION, 19, 20, true},
      {"header read, held 20 times", Step::ReadHeader, ERROR_SHARING_VIOLATION, 20, 20, false},
      {"header read, denied 3 times", Step::ReadHeader, ERROR_ACCESS_DENIED, 3, 4, true},
      {"header read, no network path", Step::ReadHeader, ERROR_BAD_NETPATH, 1, 1, false},
      {"text move, locked 19 times", Step::MoveText, ERROR_LOCK_VIOLATION, 19, 20, true},
      {"text move, held 20 times: in place", Step::MoveText, ERROR_SHARING_VIOLATION, 20, 20, true},
      {"text move, other device: in place", Step::MoveText, ERROR_NOT_SAME_DEVICE, 1, 1, true},
      {"header in place, held 19 times", Step::HeaderInPlace, ERROR_SHARING_VIOLATION, 19, 20, true},
      {"header in place, held 20 times", Step::HeaderInPlace, ERROR_SHARING_VIOLATION, 20, 20, false},
      {"header in place, denied", Step::HeaderInPlace, ERROR_ACCESS_DENIED, 1, 1, false},
  };
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    e2e::WriteFile(header, "[SET]\r\nSELECTION=alt\r\n");
    e2e::WriteFile(text, "alt");
    int calls = 0;
    std::vector<DWORD> pauses;
    // The step's call fails c.failures times with c.error, then does what the system does.
    const auto failing = [&calls, &c]() {
      if (++calls > c.failures) return false;
      SetLastError(c.error);
      return true;
    };
    admin::TShareAccess& a = admin::ShareAccess();
    const auto real = a;
    a.Pause = [&pauses](DWORD ms) { pauses.push_back(ms); };
    a.OpenFile = [&, real](const std::string& name, DWORD access, DWORD disposition) {
      const std::string file = qv::ExtractFileName(name);
      if (c.step == Step::ReadHeader && file == "QUORVEL.INI" && access == GENERIC_READ && failing())
        return INVALID_HANDLE_VALUE;
      if (c.step == Step::HeaderInPlace && (access & GENERIC_WRITE)) {
        if (file == "QUORVEL.INI.TMP") {
          SetLastError(ERROR_ACCESS_DENIED);
          return INVALID_HANDLE_VALUE;
        }
        if (file == "QUORVEL.INI" && failing()) return INVALID_HANDLE_VALUE;
      }
      return real.OpenFile(name, access, disposition);
    };
    a.ReplaceFile = [&, real](const std::string& from, const std::string& to) {
      if (c.step == Step::MoveText && qv::ExtractFileName(to) == "QUORVEL.TXT" && failing()) return FALSE;
      return real.ReplaceFile(from, to);
    };
    Form1->sEdit1->SetText("neu");
    Form1->Memo1->Lines()->SetText("neu");
    Click(Form1->sBitBtn1);
    admin::ResetShareAccess();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(pauses, std::vector<DWORD>(size_t(c.calls - 1), 50));
    EXPECT_EQ(messages.empty(), c.sent) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(Ini(header, "SELECTION"), c.sent ? "neu" : "alt");
    EXPECT_EQ(e2e::ReadFile(text), c.sent ? "neu" : "alt");
    for (const char* left : {"QUORVEL.INI.TMP", "QUORVEL.TXT.TMP"}) DeleteFileA(SharedFile(left).c_str());
  }
}

// A header that cannot be written after the text was: the previous text is put back (or the
// new one removed when there was none), so no client pairs the old header with a new text.
TEST_F(AdminFormsTest, HeaderThatCannotBeWrittenLeavesThePreviousMessage) {
  enum class Block { HeldByAReader, RefusedByTheShare, BrokenOffInPlace };
  struct Case {
    Block block;
    bool previousText;
  };
  const Case cases[] = {{Block::HeldByAReader, true},
                        {Block::HeldByAReader, false},
                        {Block::RefusedByTheShare, true},
                        {Block::RefusedByTheShare, false},
                        {Block::BrokenOffInPlace, true},
                        {Block::BrokenOffInPlace, false}};
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  const std::string before = "[SET]\r\nSENDER=alt\r\nSELECTION=alt\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.block)) + (c.previousText ? " with text" : " without text"));
    messages.clear();
    DeleteFileA(text.c_str());
    e2e::WriteFile(header, before);
    if (c.previousText) e2e::WriteFile(text, "alter Text");
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.block == Block::HeldByAReader) {
      // A reader that shares neither writing nor deleting: no move, no write in place.
      held = CreateFileA(header.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    } else if (c.block == Block::BrokenOffInPlace) {
      // No temporary file for the header; its first write in place breaks off after a few
      // bytes (then a handle that cannot write), the next ones work.
      admin::TShareAccess& a = admin::ShareAccess();
      const auto real = a;
      auto broken = std::make_shared<bool>(false);
      a.OpenFile = [real, broken](const std::string& name, DWORD access, DWORD disposition) {
        if (name.find("QUORVEL.INI") != std::string::npos && (access & GENERIC_WRITE)) {
          if (name.find(".TMP") != std::string::npos) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
          }
          if (!*broken) {
            *broken = true;
            e2e::WriteFile(name, "[SET]\r\nSEL");
            return real.OpenFile(name, GENERIC_READ, OPEN_EXISTING);
          }
        }
        return real.OpenFile(name, access, disposition);
      };
    } else {
      admin::TShareAccess& a = admin::ShareAccess();
      const auto real = a;
      const auto isHeader = [](const std::string& name) { return name.find("QUORVEL.INI") != std::string::npos; };
      a.OpenFile = [real, isHeader](const std::string& name, DWORD access, DWORD disposition) {
        if (isHeader(name) && (access & GENERIC_WRITE)) {
          SetLastError(ERROR_ACCESS_DENIED);
          return INVALID_HANDLE_VALUE;
        }
        return real.OpenFile(name, access, disposition);
      };
    }
    Form1->sEdit1->SetText("neu");
    Form1->Memo1->Lines()->SetText("neuer Text");
    Click(Form1->sBitBtn1);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    admin::ResetShareAccess();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Quorvel - Admin: nach " + header + " kann nicht geschrieben werden.");
    EXPECT_EQ(e2e::ReadFile(header), before);
    if (c.previousText)
      EXPECT_EQ(e2e::ReadFile(text), "alter Text");
    else
      EXPECT_FALSE(e2e::FileExists(text));
    EXPECT_FALSE(e2e::FileExists(StartFile("Quorvel.LOG")));
    EXPECT_EQ(FolderFiles(SharedDir()), c.previousText ? (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"})
                                                       : (std::vector<std::string>{"QUORVEL.INI"}));
  }
}

// A share where the administrator may write the two files but not create, rename or delete
// files: the send writes them in place, the text first.
TEST_F(AdminFormsTest, ShareThatRefusesNewFilesOrMovesGetsTheFilesInPlace) {
  enum Refused { kCreating = 1, kMoving = 2, kDeleting = 4 };
  const int cases[] = {kCreating | kMoving | kDeleting, kMoving, kMoving | kDeleting, kCreating};
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  for (int refused : cases) {
    SCOPED_TRACE(refused);
    messages.clear();
    e2e::WriteFile(header, "[SET]\r\nSELECTION=alt\r\n[EIGEN]\r\nX=1\r\n");
    e2e::WriteFile(text, "ein alter, l\xe4ngerer Text als der neue");
    std::vector<std::string> writes;
    admin::TShareAccess& a = admin::ShareAccess();
    const auto real = a;
    a.OpenFile = [&, real](const std::string& name, DWORD access, DWORD disposition) {
      const bool isNew = GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES;
      if ((refused & kCreating) && isNew && disposition != OPEN_EXISTING) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      if (access & GENERIC_WRITE) writes.push_back(qv::ExtractFileName(name));
      return real.OpenFile(name, access, disposition);
    };
    a.ReplaceFile = [&, real](const std::string& from, const std::string& to) {
      if (refused & kMoving) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      return real.ReplaceFile(from, to);
    };
    a.DeleteFile = [&, real](const std::string& name) {
      if (refused & kDeleting) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      return real.DeleteFile(name);
    };
    Form1->sEdit1->SetText("neu");
    Form1->Memo1->Lines()->SetText("neu");
    Click(Form1->sBitBtn1);
    admin::ResetShareAccess();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(e2e::ReadFile(text), "neu");
    EXPECT_EQ(Ini(header, "SELECTION"), "neu");
    EXPECT_EQ(Ini(header, "RECEIVE_ALL"), "1");
    EXPECT_EQ(IniValue(header, "EIGEN", "X"), "1");
    // The text went in before the header.
    const auto firstOf = [&](const std::string& prefix) {
      for (size_t i = 0; i < writes.size(); ++i)
        if (writes[i].rfind(prefix, 0) == 0) return i;
      return writes.size();
    };
    EXPECT_LT(firstOf("QUORVEL.TXT"), firstOf("QUORVEL.INI"));
    std::vector<std::string> files = FolderFiles(SharedDir());
    if ((refused & kDeleting) && !(refused & kCreating)) {
      // The text's temporary file, which could not be removed, stays under its fixed name;
      // after the refused move the header went in place at once.
      EXPECT_EQ(files, (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT", "QUORVEL.TXT.TMP"}));
    } else {
      EXPECT_EQ(files, (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
    }
    for (const char* left : {"QUORVEL.INI.TMP", "QUORVEL.TXT.TMP"}) DeleteFileA(SharedFile(left).c_str());
  }
}

// Temporary files left by an admin that ended during a send are reused, not piled up.
TEST_F(AdminFormsTest, TemporaryFilesOfAnEndedSendAreReused) {
  CreateForms();
  UseSharedFolder();
  e2e::WriteFile(SharedFile("QUORVEL.INI.TMP"), "[SET]\r\nSELECTION=halb");
  e2e::WriteFile(SharedFile("QUORVEL.TXT.TMP"), "halb");
  for (int i = 0; i < 3; ++i) {
    Form1->sEdit1->SetText("S" + std::to_string(i));
    Click(Form1->sBitBtn1);
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(Ini(SharedFile("QUORVEL.INI"), "SELECTION"), "S2");
  EXPECT_EQ(FolderFiles(SharedDir()), (std::vector<std::string>{"QUORVEL.INI", "QUORVEL.TXT"}));
}

// A huge header on the share: the send copies its first MiB (what a client reads of it), cut
// after the last complete line, and writes the keys into that.
TEST_F(AdminFormsTest, HugePresentHeaderIsCopiedUpToOneMebibyte) {
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI");
  std::string big = "[EIGEN]\r\n";
  for (int i = 0; big.size() < 3 * quorvel::kMaxHeaderBytes; ++i) big += "K" + std::to_string(i) + "=" + std::string(50, 'x') + "\r\n";
  e2e::WriteFile(header, big);
  Form1->sEdit1->SetText("neu");
  Click(Form1->sBitBtn1);
  EXPECT_TRUE(messages.empty()) << messages.front();
  const std::string after = e2e::ReadFile(header);
  EXPECT_LE(after.size(), quorvel::kMaxHeaderBytes);
  EXPECT_GT(after.size(), quorvel::kMaxHeaderBytes - 300);
  EXPECT_EQ(after.compare(0, 100, big, 0, 100), 0);
  EXPECT_EQ(Ini(header, "SELECTION"), "neu");
  // Every foreign line kept is whole.
  EXPECT_EQ(IniValue(header, "EIGEN", "K0"), std::string(50, 'x'));
  const std::unique_ptr<quorvel::TMessageHeader> read = quorvel::ReadMessageHeader(header);
  ASSERT_TRUE(read);
  EXPECT_EQ(quorvel::MessageHeaderValue(*read, "SELECTION", ""), "neu");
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
      std::unique_ptr<quorvel::TMessageHeader> ini = quorvel::ReadMessageHeader(header);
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

namespace {

// A client that reads as the client program is specified to: each key of the header with
// the profile functions, in their order, then the text; with HoldText it keeps the text
// open for a moment before reading it, as a slow reader would.
void PollAsTheClientDoesDuring30Sends(AdminFormsTest* test, const std::function<void(int)>& send,
                                      const std::string& header, const std::string& text, bool holdText,
                                      std::vector<std::string>& faults, int& exactPairs) {
  std::atomic<bool> done{false};
  std::thread client([&] {
    while (!done) {
      const char* keys[] = {"TIME", "SENDER", "DATETIME", "SELECTION", "RECEIVE_ALL", "RECEIVE_MACHINE", "RECEIVE_USER"};
      std::map<std::string, std::string> v;
      for (const char* key : keys) {
        char buf[2048] = {0};
        DWORD n = GetPrivateProfileStringA("SET", key, "", buf, sizeof buf, header.c_str());
        v[key] = std::string(buf, n);
      }
      const int time = qv::StrToIntDef(v["TIME"], -1);
      const int selection = v["SELECTION"].size() > 1 ? qv::StrToIntDef(v["SELECTION"].substr(1), -1) : -1;
      if (time < 0 || selection < 0) continue;  // no header at this moment
      HANDLE f = CreateFileA(text.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      // Under Wine a replacement removes the old file a moment before the new one takes its
      // name (on Windows the replacement is one step): such a poll is skipped.
      if (f == INVALID_HANDLE_VALUE) continue;
      if (holdText) Sleep(20);
      std::string body;
      qv::ReadHandleBytes(f, body);
      CloseHandle(f);
      const size_t lineEnd = body.find("\r\nzweite Zeile");
      const int k = body.size() > 1 && body[0] == 'T' && lineEnd != std::string::npos && lineEnd + 14 == body.size()
                        ? qv::StrToIntDef(body.substr(1, lineEnd - 1), -1)
                        : -1;
      if (k < std::max(time, selection))
        faults.push_back("header TIME " + v["TIME"] + ", SELECTION " + v["SELECTION"] + " with the text \"" + body + "\"");
      else if (k == time && k == selection)
        ++exactPairs;
      Sleep(holdText ? 5 : 1);
    }
  });
  for (int k = 1; k <= 30; ++k) send(k);
  done = true;
  client.join();
}

}  // namespace

TEST_F(AdminFormsTest, ClientReadingKeyByKeyNeverPairsAHeaderWithAnOlderText) {
  CreateForms();
  UseSharedFolder();
  const std::string header = SharedFile("QUORVEL.INI"), text = SharedFile("QUORVEL.TXT");
  for (bool holdText : {false, true}) {
    SCOPED_TRACE(holdText ? "holding the text" : "reading at once");
    const int base = holdText ? 100 : 0;
    const auto send = [&](int k) {
      Form2->sComboBox1->SetText(std::to_string(base + k));
      Form1->sEdit1->SetText("S" + std::to_string(base + k));
      Form1->Memo1->Lines()->SetText("T" + std::to_string(base + k) + "\r\nzweite Zeile");
      Click(Form1->sBitBtn1);
      // A client polls the header now and then, not in a tight loop: give it a chance.
      Sleep(10);
    };
    send(0);
    std::vector<std::string> faults;
    int exactPairs = 0;
    PollAsTheClientDoesDuring30Sends(this, send, header, text, holdText, faults, exactPairs);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
    EXPECT_GT(exactPairs, 5);
    EXPECT_EQ(Ini(header, "SELECTION"), "S" + std::to_string(base + 30));
    EXPECT_EQ(e2e::ReadFile(text), "T" + std::to_string(base + 30) + "\r\nzweite Zeile");
  }
}
