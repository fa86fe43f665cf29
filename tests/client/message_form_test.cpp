// The client's message form in process: start-up, polling and addressing, the failure
// paths, the tray icon and the window rules. Names and machine calls go through the
// client's seam; each test runs in its own start and shared folders.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "client_classes.h"
#include "client_system.h"
#include "header_samples.h"
#include "machine_names.h"
#include "message_form.h"
#include "message_header.h"
#include "rtl/sysutils.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"

namespace {

using client::TForm1;
namespace fs = std::filesystem;

// One call to the shell's icon function. The data is copied, because the pointer passed to the
// call need not outlive it.
struct IconCall {
  DWORD Message;
  NOTIFYICONDATAA Data;
};

// One request to open the popup menu, with the screen position it was given.
struct PopupCall {
  qv::TPopupMenu* Menu;
  int X, Y;
};

// Runs the real form against recorded machine calls. The vectors below fill up as the form works,
// and a test compares them afterwards. A usual test writes CLIENT.INI, creates the form, writes a
// header and a text, then calls Tick. The records are not cleared between rounds, so a test that
// loops over cases clears what it counts.
class ClientFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qv::InitializeClassLibrary();
    client::RegisterClientClasses();
  }

  void SetUp() override {
    char tmp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, tmp);
    // Together with the process id this gives each test of the run its own folder name, so files
    // that one test leaves cannot reach the next.
    static int counter = 0;
    root_ = std::string(tmp) + "qvclient-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter);
    start_ = root_ + "\\start";
    shared_ = root_ + "\\shared";
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(root_);
    fs::create_directories(start_);
    fs::create_directories(shared_);
    // Has to be read before the change of directory below; TearDown returns to it.
    savedDir_ = qv::GetCurrentDir();
    ASSERT_TRUE(qv::SetCurrentDir(start_));

    // The functions set here capture the fixture, so TearDown has to reset them before the fixture
    // is gone.
    client::TClientSystem& s = client::System();
    s.ShellNotifyIcon = [this](DWORD message, NOTIFYICONDATAA* data) {
      iconCalls_.push_back({message, *data});
      return TRUE;
    };
    s.PlayWave = [this](const char* name, UINT flags) {
      sounds_.push_back({name, flags});
      return TRUE;
    };
    s.SetForegroundWindow = [this](HWND wnd) {
      foreground_.push_back(wnd);
      return TRUE;
    };
    s.GetCursorPos = [](POINT* p) {
      *p = POINT{123, 45};
      return TRUE;
    };
    s.Popup = [this](qv::TPopupMenu* menu, int x, int y) { popups_.push_back({menu, x, y}); };
    // The names are read from the members at call time. A test that wants others has to set user_
    // or computer_ before it creates the form, which takes its labels from them at creation.
    s.UserName = [this] { return user_; };
    s.ComputerName = [this] { return computer_; };
    s.Trace = [this](const std::string& line) { trace_.push_back(line); };

    // Answers at once, so no test waits for a modal box. The text is recorded before onBox_ runs,
    // so code running "inside" the box already finds it in boxes_.
    qv::Dialogs().MessageBox = [this](HWND, const std::string& text, const std::string&, UINT) {
      boxes_.push_back(text);
      if (onBox_) onBox_();
      return IDOK;
    };
  }

  // The order matters. Destroying the form still calls the replaced icon function, so the form
  // goes before the reset. The current directory is left before its folder is deleted, and the
  // error_code form of remove_all reports a failure without throwing.
  void TearDown() override {
    DestroyForm();
    client::ResetSystem();
    qv::ResetDialogs();
    qv::SetCurrentDir(savedDir_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The form reads CLIENT.INI and any header during creation, so files that are to count as
  // present at start have to be written before this call.
  TForm1* CreateForm() {
    qv::Application->CreateForm(form_);
    return form_;
  }

  // Clears the pointer after freeing, so a test may destroy the form itself and TearDown's second
  // call does nothing.
  void DestroyForm() {
    if (form_) {
      qv::Free(form_);
      form_ = nullptr;
    }
  }

  // One poll tick as the timer runs it; a failing tick shows its own error box.
  void Tick() { form_->Timer1Timer(form_->Timer1); }

  // Merges keys into the file, creating it if needed; keys that are not named keep their old
  // values. After {"RECEIVE_ALL", "1"}, a later write of only DATETIME leaves the message
  // addressed to everybody. Tests that need a clean start delete the file first.
  static void WriteIni(const std::string& path, const std::map<std::string, std::string>& keys) {
    for (const auto& [key, value] : keys)
      ASSERT_TRUE(WritePrivateProfileStringA("SET", key.c_str(), value.c_str(), path.c_str()));
  }
  void WriteClientIni(const std::map<std::string, std::string>& keys) { WriteIni(start_ + "\\CLIENT.INI", keys); }
  void WriteHeader(const std::map<std::string, std::string>& keys) { WriteIni(shared_ + "\\QUORVEL.INI", keys); }
  // Binary mode keeps the line ends as given; text mode would turn "\r\n" into "\r\r\n".
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
  }
  void WriteMessage(const std::string& text) { WriteText(shared_ + "\\QUORVEL.TXT", text); }
  // Writes PATH alone, so CCLOSE and CSOUND take their default "1".
  void UseSharedFolder() { WriteClientIni({{"PATH", shared_}}); }

  // Counts the trace lines that begin with "show". This counts the showings themselves and not the
  // window's state, so a message shown twice in one tick gives 2 although the window is simply
  // visible.
  int Shows() const {
    int n = 0;
    for (const std::string& line : trace_)
      if (line.rfind("show", 0) == 0) ++n;
    return n;
  }
  bool FormVisible() { return IsWindowVisible(form_->Handle()) != FALSE; }
  // Filters by NIM_ADD, NIM_DELETE and the like, keeping the order of the calls.
  std::vector<IconCall> IconCalls(DWORD message) const {
    std::vector<IconCall> r;
    for (const IconCall& c : iconCalls_)
      if (c.Message == message) r.push_back(c);
    return r;
  }

  std::string root_, start_, shared_, savedDir_;
  std::string user_ = "anna", computer_ = "pc1";
  TForm1* form_ = nullptr;
  std::vector<IconCall> iconCalls_;
  std::vector<std::pair<std::string, UINT>> sounds_;
  std::vector<HWND> foreground_;
  std::vector<PopupCall> popups_;
  std::vector<std::string> trace_;
  std::vector<std::string> boxes_;
  // Empty unless a test sets it; it runs while a message box would be open.
  std::function<void()> onBox_;
};

// ------------------------------------------------------------------ start-up

TEST_F(ClientFormTest, StoredLayoutGivesTheMessageWindowAndItsMenu) {
  CreateForm();
  EXPECT_EQ(form_->Caption(), "Netzwerknachricht");
  // The topmost style comes from the layout's stay-on-top setting and has to reach the real
  // window.
  EXPECT_NE(GetWindowLongPtrA(form_->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(form_->sLabel3->Caption(), "Nachricht von...");
  EXPECT_EQ(form_->sLabel4->Caption(), ".......");
  EXPECT_FALSE(form_->Memo1->Enabled());
  EXPECT_EQ(form_->sBitBtn1->Caption(), "OK");
  ASSERT_EQ(form_->PopupMenu1->Items()->Count(), 2);
  EXPECT_EQ(form_->PopupMenu1->Items()->Items(0), form_->Quorvelffnen1);
  // The literal is split after \xF6 because a hex escape takes all hex digits that follow, and the
  // "ff" of the word would be read as part of it.
  EXPECT_EQ(form_->Quorvelffnen1->Caption(), "Quorvel \xF6""ffnen");
  EXPECT_EQ(form_->Quorvelbeenden1->Caption(), "Quorvel beenden");
  EXPECT_EQ(qv::Application->MainForm(), form_);
  EXPECT_FALSE(FormVisible());
}

// Without CLIENT.INI the shared folder stays empty, unlike a file without PATH, which gives the
// start directory. Both options default to "1", and the timer runs at 1000 ms.
TEST_F(ClientFormTest, CreationWithoutSettingsFilesPollsEverySecondAndAddsTheIcon) {
  user_ = "anna";
  computer_ = "pc1-b";
  CreateForm();
  EXPECT_EQ(form_->StartDir, start_);
  EXPECT_EQ(form_->SharedDir, "");
  EXPECT_EQ(form_->sLabel1->Caption(), "ANNA");
  EXPECT_EQ(form_->sLabel2->Caption(), "PC1-B");
  EXPECT_EQ(form_->CClose, "1");
  EXPECT_EQ(form_->CSound, "1");
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_EQ(form_->Timer1->Interval(), 1000u);
  EXPECT_TRUE(form_->Quorvelbeenden1->Enabled());
  EXPECT_TRUE(boxes_.empty());

  auto adds = IconCalls(NIM_ADD);
  ASSERT_EQ(adds.size(), 1u);
  const NOTIFYICONDATAA& d = adds[0].Data;
  // The first version's size of the structure is expected, not the size of the full structure.
  EXPECT_EQ(d.cbSize, NOTIFYICONDATAA_V1_SIZE);
  EXPECT_EQ(d.hWnd, form_->Handle());
  EXPECT_EQ(d.uID, 0u);
  // 7 is NIF_MESSAGE (1) + NIF_ICON (2) + NIF_TIP (4), so the shell takes the callback message,
  // the icon and the tip. The callback number 0x401 is WM_USER + 1.
  EXPECT_EQ(d.uFlags, 7u);
  EXPECT_EQ(d.uCallbackMessage, 0x401u);
  EXPECT_EQ(d.hIcon, qv::Application->Icon());
  EXPECT_STREQ(d.szTip, "Quorvel - Client");
  // The tip has 16 characters and sizeof counts its end mark, so the loop starts at index 17 and
  // expects zeros up to the end of the field.
  for (size_t i = sizeof("Quorvel - Client"); i < sizeof d.szTip; ++i) EXPECT_EQ(d.szTip[i], 0) << i;
}

// In the ANSI code page \xFC would become \xDC under a locale-aware conversion. Bytes outside a to
// z have to stay, because the same rule is applied to the selection and both sides have to match
// byte for byte.
TEST_F(ClientFormTest, UpperCasingTouchesOnlyAToZ) {
  user_ = "m\xFCller";  // müller
  computer_ = "\xE9t\xE9";
  CreateForm();
  EXPECT_EQ(form_->sLabel1->Caption(), "M\xFCLLER");
  EXPECT_EQ(form_->sLabel2->Caption(), "\xE9T\xE9");
}

// The client's own names come from the shared name routines: a user name of 16 characters
// does not fit their buffer and is shown empty, so it is never found in a selection; a
// computer name of 15 is shown upper-cased.
TEST_F(ClientFormTest, NamesComeFromTheNameRoutinesWithTheirLimits) {
  client::ResetSystem();  // the real name routines, over played system calls
  client::System().ShellNotifyIcon = [](DWORD, NOTIFYICONDATAA*) { return TRUE; };
  client::System().Trace = [this](const std::string& line) { trace_.push_back(line); };
  // The name calls are not part of what TearDown resets, so this guard puts them back on whatever
  // way the test is left.
  struct Restore {
    ~Restore() { quorvel::ResetNameCalls(); }
  } restore;
  // Builds a system call that returns a given name. With too small a buffer it reports the size
  // needed and returns 0; otherwise it copies the name and returns 1. The flag covers a difference
  // between the real calls: GetUserName counts the closing zero in the size it returns,
  // GetComputerName does not.
  const auto name = [](const std::string& value, bool sizeCountsZero) {
    return [value, sizeCountsZero](char* buffer, unsigned long* size) {
      if (value.size() + 1 > *size) {
        *size = static_cast<unsigned long>(value.size() + 1);
        return 0;
      }
      memcpy(buffer, value.c_str(), value.size() + 1);
      *size = static_cast<unsigned long>(value.size() + (sizeCountsZero ? 1 : 0));
      return 1;
    };
  };
  // 16 characters and the closing zero need 17 bytes. The computer name below has 15 characters
  // and needs 16, which still fits.
  quorvel::NameCalls().QueryUserName = name("anna-mariabauer1", true);  // 16 characters
  quorvel::NameCalls().QueryComputerName = name("arbeitsplatz-15", false);
  UseSharedFolder();
  CreateForm();
  EXPECT_EQ(form_->sLabel1->Caption(), "");
  EXPECT_EQ(form_->sLabel2->Caption(), "ARBEITSPLATZ-15");
  WriteMessage("an dich");
  // The selection holds the full user name, but the client's own name came out empty, and an empty
  // name matches nothing.
  WriteHeader({{"DATETIME", "d1"}, {"RECEIVE_USER", "1"}, {"SELECTION", "anna-mariabauer1"}});
  Tick();
  EXPECT_EQ(Shows(), 0);
  WriteHeader({{"DATETIME", "d2"}, {"RECEIVE_USER", "0"}, {"RECEIVE_MACHINE", "1"}, {"SELECTION", "ARBEITSPLATZ-15"}});
  Tick();
  EXPECT_EQ(Shows(), 1);
}

TEST_F(ClientFormTest, ClientIniSetsFolderAndOptionsWithDefaults) {
  struct Case {
    std::map<std::string, std::string> keys;
    std::string sharedDir, cclose, csound;
    bool quitEnabled;
  };
  const std::string start = start_, other = root_ + "\\anderswo";
  // The second case has a file without PATH and falls back to the start directory. The third names
  // a folder that the test does not create, and it is taken as given.
  const std::vector<Case> cases{
      {{{"PATH", shared_}, {"CCLOSE", "0"}, {"CSOUND", "0"}}, shared_, "0", "0", false},
      {{{"CCLOSE", "1"}}, start, "1", "1", true},  // no PATH: the start directory
      {{{"PATH", other}, {"CCLOSE", "ja"}}, other, "ja", "1", true},  // neither 0 nor 1: stored state
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sharedDir + " / " + c.cclose);
    // WriteIni merges, so keys of the previous case would remain without this; the second case
    // relies on PATH being absent.
    DeleteFileA((start_ + "\\CLIENT.INI").c_str());
    WriteClientIni(c.keys);
    CreateForm();
    EXPECT_EQ(form_->SharedDir, c.sharedDir);
    EXPECT_EQ(form_->CClose, c.cclose);
    EXPECT_EQ(form_->CSound, c.csound);
    EXPECT_EQ(form_->Quorvelbeenden1->Enabled(), c.quitEnabled);
    DestroyForm();
  }
}

TEST_F(ClientFormTest, HeaderPresentAtStartIsTakenAsSeenAndTheNextOneIsShown) {
  UseSharedFolder();
  WriteHeader({{"TIME", "7"}, {"SENDER", "ADMIN"}, {"DATETIME", "12.12.2026 10:00:00"}, {"RECEIVE_ALL", "1"}});
  WriteMessage("alt");
  CreateForm();
  // Start-up records the header's DATETIME without showing the message, so restarting the client
  // does not repeat an old one. TIME=7 already sets the interval to 7000 ms.
  EXPECT_EQ(form_->LastDateTime, "12.12.2026 10:00:00");
  EXPECT_EQ(form_->Timer1->Interval(), 7000u);

  Tick();
  EXPECT_EQ(Shows(), 0);
  EXPECT_FALSE(FormVisible());

  // RECEIVE_ALL=1 is still in the file from the first write, so this message reaches everybody. A
  // changed DATETIME is what makes it new.
  WriteHeader({{"TIME", "3"}, {"SENDER", "chef"}, {"DATETIME", "12.12.2026 10:05:00"}});
  WriteMessage("Erste Zeile\r\nZweite Zeile");
  Tick();
  ASSERT_EQ(Shows(), 1);
  EXPECT_TRUE(FormVisible());
  EXPECT_EQ(form_->sLabel3->Caption(), "Nachricht von chef");
  EXPECT_EQ(form_->sLabel4->Caption(), "12.12.2026 10:05:00");
  EXPECT_EQ(form_->Memo1->Text(), "Erste Zeile\r\nZweite Zeile");
  EXPECT_EQ(form_->LastDateTime, "12.12.2026 10:05:00");
  EXPECT_EQ(form_->Timer1->Interval(), 3000u);
  // No taskbar button: the application window stays hidden while the form shows.
  EXPECT_FALSE(IsWindowVisible(qv::Application->Handle()));

  // The same header again is not shown again, even after the window was closed with "OK".
  SendMessageA(form_->sBitBtn1->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(FormVisible());
  Tick();
  EXPECT_EQ(Shows(), 1);
  EXPECT_FALSE(FormVisible());
  EXPECT_TRUE(boxes_.empty());
}

// ------------------------------------------------------------------ addressing

TEST_F(ClientFormTest, AddressingTable) {
  struct Case {
    const char* name;
    std::string computer, user;
    std::string all, machine, userFlag, selection;
    int shows;
  };
  // A name matches when it occurs anywhere in the upper-cased selection. "PC1" is found in "PC10"
  // and in "XPC1Y", but "PC10" is not found in "PC1". A flag counts only if it is exactly "1". The
  // three flags are looked at one after another and each match shows the message, so all, machine
  // and user together give 3. "m\xFCller" stays \xFC when upper-cased and so misses \xDC.
  const std::vector<Case> cases{
      {"everybody", "PC1", "anna", "1", "0", "0", "", 1},
      {"pc1 reaches PC1", "PC1", "anna", "0", "1", "0", "pc1", 1},
      {"PC10 reaches PC1", "PC1", "anna", "0", "1", "0", "PC10", 1},
      {"XPC1Y reaches PC1", "PC1", "anna", "0", "1", "0", "XPC1Y", 1},
      {"PC1 misses PC10", "PC10", "anna", "0", "1", "0", "PC1", 0},
      {"machine named but flag off", "PC1", "anna", "0", "0", "0", "PC1", 0},
      {"user in a list", "PC1", "anna", "0", "0", "1", "bert; Anna", 1},
      {"m\xFCller misses M\xDCLLER", "PC1", "M\xDCLLER", "0", "0", "1", "m\xFCller", 0},
      {"M\xDCLLER reaches M\xDCLLER", "PC1", "m\xDCller", "0", "0", "1", "x M\xDCLLER", 1},
      {"empty computer name never matches", "", "anna", "0", "1", "0", "", 0},
      {"empty computer name, any selection", "", "anna", "0", "1", "0", "PC1", 0},
      {"empty user name never matches", "PC1", "", "0", "0", "1", "", 0},
      {"flags are exact: 01", "PC1", "anna", "01", "01", "01", "PC1 ANNA", 0},
      {"flags are exact: yes", "PC1", "anna", "yes", "true", "-1", "PC1 ANNA", 0},
      {"all three flags 0", "PC1", "anna", "0", "0", "0", "PC1 ANNA", 0},
      {"all and machine: shown twice", "PC1", "anna", "1", "1", "0", "PC1", 2},
      {"all three: shown three times", "PC1", "anna", "1", "1", "1", "PC1,ANNA", 3},
  };
  UseSharedFolder();
  WriteMessage("Hallo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    computer_ = c.computer;
    user_ = c.user;
    // A header left from the previous case would be taken as seen when the form is created.
    // Without one, the DATETIME written below is new to the form.
    DeleteFileA((shared_ + "\\QUORVEL.INI").c_str());
    CreateForm();
    // trace_ grows over all cases, so the count has to start from zero here.
    trace_.clear();
    WriteHeader({{"TIME", "5"}, {"SENDER", "admin"}, {"DATETIME", std::string("t-") + c.name},
                 {"RECEIVE_ALL", c.all}, {"RECEIVE_MACHINE", c.machine}, {"RECEIVE_USER", c.userFlag},
                 {"SELECTION", c.selection}});
    Tick();
    EXPECT_EQ(Shows(), c.shows);
    // Shown or not, the header is now seen: a second tick shows nothing more.
    EXPECT_EQ(form_->LastDateTime, std::string("t-") + c.name);
    Tick();
    EXPECT_EQ(Shows(), c.shows);
    DestroyForm();
  }
}

TEST_F(ClientFormTest, HeaderWithAllFlagsZeroIsSeenAndNeverShownLater) {
  UseSharedFolder();
  WriteMessage("x");
  CreateForm();
  // Whether a message is new depends on DATETIME alone. The tick records "d1" although nobody was
  // addressed, so a flag that is switched on later finds the same DATETIME and shows nothing.
  WriteHeader({{"DATETIME", "d1"}, {"RECEIVE_ALL", "0"}, {"RECEIVE_MACHINE", "0"}, {"RECEIVE_USER", "0"}});
  Tick();
  EXPECT_EQ(form_->LastDateTime, "d1");
  // Turning a flag on afterwards does not make the same message new.
  WriteHeader({{"RECEIVE_ALL", "1"}});
  Tick();
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(form_->Timer1->Interval(), 10000u);  // TIME missing: 10 seconds
}

TEST_F(ClientFormTest, SelectionIsUpperCasedOnlyForAToZ) {
  UseSharedFolder();
  WriteMessage("x");
  CreateForm();
  WriteHeader({{"DATETIME", "d1"}, {"SELECTION", "pc1 m\xFCller"}});
  Tick();
  // The form keeps the selection in upper case, which is what lets "pc1" reach PC1; the \xFC byte
  // stays as it is.
  EXPECT_EQ(form_->Selection, "PC1 M\xFCLLER");
}

TEST_F(ClientFormTest, DueMessageTwiceInOneTickLoadsShowsAndPlaysTwice) {
  UseSharedFolder();
  // The content does not matter, since playing is only recorded; the client looks for the file's
  // presence.
  WriteText(start_ + "\\SOUND.WAV", "RIFF");
  WriteMessage("Hallo");
  computer_ = "PC1";
  CreateForm();
  // Two flags match, RECEIVE_ALL and the computer name in the selection, so the message takes the
  // whole path of loading, showing and playing twice.
  WriteHeader({{"DATETIME", "d1"}, {"RECEIVE_ALL", "1"}, {"RECEIVE_MACHINE", "1"}, {"SELECTION", "pc1"}});
  Tick();
  EXPECT_EQ(Shows(), 2);
  ASSERT_EQ(sounds_.size(), 2u);
  for (const auto& s : sounds_) {
    EXPECT_EQ(s.first, start_ + "\\SOUND.WAV");
    // SND_ASYNC by itself: the call returns at once and the tick does not wait for the sound to
    // end.
    EXPECT_EQ(s.second, static_cast<UINT>(SND_ASYNC));
  }
}

TEST_F(ClientFormTest, SoundNeedsTheFileAndCsoundOne) {
  struct Case {
    bool file;
    const char* csound;
    size_t plays;
  };
  // A sound needs both the file and exactly "1"; "ja" counts as off here, although the same text
  // in CCLOSE leaves quitting allowed.
  for (const Case& c : {Case{true, "1", 1}, Case{true, "0", 0}, Case{true, "ja", 0}, Case{false, "1", 0}}) {
    SCOPED_TRACE(std::string(c.file ? "file, CSOUND " : "no file, CSOUND ") + c.csound);
    DeleteFileA((start_ + "\\SOUND.WAV").c_str());
    if (c.file) WriteText(start_ + "\\SOUND.WAV", "RIFF");
    WriteClientIni({{"PATH", shared_}, {"CSOUND", c.csound}});
    WriteMessage("x");
    // The rounds all use DATETIME "d", so a header left behind would be taken as seen at creation
    // and the message would not be shown.
    DeleteFileA((shared_ + "\\QUORVEL.INI").c_str());
    sounds_.clear();
    trace_.clear();
    CreateForm();
    WriteHeader({{"DATETIME", "d"}, {"RECEIVE_ALL", "1"}});
    Tick();
    EXPECT_EQ(Shows(), 1);
    EXPECT_EQ(sounds_.size(), c.plays);
    DestroyForm();
  }
}

// ------------------------------------------------------------------ failures

TEST_F(ClientFormTest, NonNumericTimeAtCreationLeavesNoTimerNoIconAndTheQuitItemAsStored) {
  // CCLOSE=0 would grey the quit item, but the conversion of TIME fails before that step. The item
  // therefore stays enabled, and neither the timer nor the tray icon is set up. DATETIME was
  // recorded before the failure, which is why "d1" is expected below.
  WriteClientIni({{"PATH", shared_}, {"CCLOSE", "0"}});
  WriteHeader({{"TIME", "zehn"}, {"DATETIME", "d1"}});
  CreateForm();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "'zehn' ist kein g\xFCltiger Integerwert.");
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_TRUE(IconCalls(NIM_ADD).empty());
  EXPECT_TRUE(form_->Quorvelbeenden1->Enabled());  // step 8 did not run
  EXPECT_EQ(form_->LastDateTime, "d1");
  EXPECT_FALSE(FormVisible());
}

TEST_F(ClientFormTest, NonNumericTimeDuringATickKeepsIntervalAndLastDateTime) {
  UseSharedFolder();
  WriteHeader({{"TIME", "5"}, {"DATETIME", "d1"}});
  WriteMessage("Hallo");
  CreateForm();
  ASSERT_EQ(form_->Timer1->Interval(), 5000u);

  // A tick shows the message, then converts TIME, then records DATETIME. "5s" fails at the second
  // step, so the window appears, the interval stays at 5000 and "d1" stays the last message seen.
  WriteHeader({{"TIME", "5s"}, {"DATETIME", "d2"}, {"RECEIVE_ALL", "1"}});
  Tick();
  EXPECT_EQ(Shows(), 1);  // shown before the interval is converted
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "'5s' ist kein g\xFCltiger Integerwert.");
  EXPECT_EQ(form_->Timer1->Interval(), 5000u);
  EXPECT_EQ(form_->LastDateTime, "d1");
  EXPECT_TRUE(form_->Timer1->Enabled());

  // Not seen, so shown again on the next tick, with the error again.
  Tick();
  EXPECT_EQ(Shows(), 2);
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(form_->LastDateTime, "d1");
}

TEST_F(ClientFormTest, PollIntervalFromTime) {
  struct Case {
    const char* time;
    unsigned interval;
  };
  UseSharedFolder();
  CreateForm();
  // TIME is in seconds and the timer in milliseconds. "$10" is hexadecimal, so 16 seconds give
  // 16000. 3000000 seconds would be 3,000,000,000 ms, above the limit of 2,147,483,647
  // (0x7FFFFFFF), and is held there.
  for (const Case& c : {Case{"1", 1000}, Case{"120", 120000}, Case{"$10", 16000},
                        Case{"0", 0},  // polling stops
                        Case{"-5", 0},  // negative: stopped as with 0, not a wrapped huge value
                        Case{"3000000", 0x7FFFFFFFu},  // beyond the system timer: its longest wait
                        Case{"2147483647", 0x7FFFFFFFu}}) {
    SCOPED_TRACE(c.time);
    // A value that no case expects, so an interval that the tick left alone would be noticed. This
    // matters most for the two cases that expect 0.
    form_->Timer1->SetInterval(4242);
    // Using TIME as DATETIME makes each header new. No receive flag is set, so nothing is shown
    // and no text file is needed.
    WriteHeader({{"TIME", c.time}, {"DATETIME", c.time}});
    Tick();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(form_->Timer1->Interval(), c.interval);
    EXPECT_EQ(form_->LastDateTime, c.time);
  }
}

TEST_F(ClientFormTest, MissingTextFileReportsOnEveryTickUntilItExists) {
  UseSharedFolder();
  WriteHeader({{"TIME", "5"}, {"DATETIME", "d1"}});
  CreateForm();
  // The text is loaded before anything else of the message takes effect. While it is absent, the
  // caption, the interval of 5000 and "d1" stay, and the header remains new. Each tick therefore
  // tries and reports again until the file is there; only then does TIME=9 apply.
  WriteHeader({{"TIME", "9"}, {"DATETIME", "d2"}, {"RECEIVE_ALL", "1"}, {"SENDER", "chef"}});
  const std::string expected = "Datei " + shared_ + "\\QUORVEL.TXT kann nicht ge\xF6""ffnet werden.";
  for (int tick = 1; tick <= 2; ++tick) {
    Tick();
    ASSERT_EQ(boxes_.size(), static_cast<size_t>(tick));
    EXPECT_EQ(boxes_.back(), expected);
    EXPECT_EQ(Shows(), 0);
    EXPECT_FALSE(FormVisible());
    EXPECT_EQ(form_->Timer1->Interval(), 5000u);
    EXPECT_EQ(form_->LastDateTime, "d1");
    EXPECT_EQ(form_->sLabel3->Caption(), "Nachricht von...");
  }
  WriteMessage("endlich");
  Tick();
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(form_->Memo1->Text(), "endlich");
  EXPECT_EQ(form_->Timer1->Interval(), 9000u);
}

TEST_F(ClientFormTest, MissingHeaderMakesTicksDoNothing) {
  UseSharedFolder();
  CreateForm();
  // With no header there is nothing to take an interval from, so the tick has to leave even this
  // arbitrary value alone.
  form_->Timer1->SetInterval(2500);
  Tick();
  Tick();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(trace_.empty());
  EXPECT_EQ(form_->Timer1->Interval(), 2500u);
  EXPECT_EQ(form_->LastDateTime, "");
}

TEST_F(ClientFormTest, TickArrivingWhileAnErrorBoxIsOpenIsSkipped) {
  UseSharedFolder();
  CreateForm();
  WriteHeader({{"DATETIME", "d1"}, {"RECEIVE_ALL", "1"}});  // no text file: every tick fails
  int nested = 0;
  onBox_ = [&] {
    // The box's own message loop would run further timer ticks.
    if (nested++ < 3) Tick();
  };
  Tick();
  EXPECT_EQ(boxes_.size(), 1u);
  // Cleared before the next tick, which opens its box without a nested one. The lambda also refers
  // to the local counter and must not outlive the test.
  onBox_ = nullptr;
  Tick();  // the next tick after the box was closed tries again
  EXPECT_EQ(boxes_.size(), 2u);
}

// ------------------------------------------------------------------ window rules

TEST_F(ClientFormTest, QuitForbiddenGreysTheItemRefusesCloseButNeverBlocksLogOff) {
  WriteClientIni({{"CCLOSE", "0"}});
  CreateForm();
  EXPECT_FALSE(form_->Quorvelbeenden1->Enabled());
  EXPECT_FALSE(form_->CloseQuery());
  // Neither closing the window nor sending the quit item's command directly, past its greyed
  // state, may end the program.
  form_->Close();
  form_->PopupMenu1->DispatchCommand(form_->Quorvelbeenden1->Command());
  EXPECT_FALSE(qv::Application->Terminated());
  // Answering 0 to WM_QUERYENDSESSION would hold up the user's log-off, so the answer is 1 even
  // where quitting is forbidden. It is asked once through the form and once through the window.
  EXPECT_EQ(form_->Perform(WM_QUERYENDSESSION, 0, 0), 1);
  EXPECT_EQ(SendMessageA(form_->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 1);
}

TEST_F(ClientFormTest, CloseQueryFollowsCclose) {
  // Only "0" refuses to close; "2" is an odd value and leaves closing allowed. The log-off
  // question is answered with 1 in all three cases.
  for (const char* cclose : {"1", "0", "2"}) {
    SCOPED_TRACE(cclose);
    WriteClientIni({{"CCLOSE", cclose}});
    CreateForm();
    EXPECT_EQ(form_->CloseQuery(), std::string(cclose) != "0");
    EXPECT_EQ(form_->Perform(WM_QUERYENDSESSION, 0, 0), 1);
    DestroyForm();
  }
}

TEST_F(ClientFormTest, TrayIconDoubleClickShowsTheLastMessageAgain) {
  CreateForm();
  // The shell reports through the callback message with the icon's id, here 0, in wParam and the
  // mouse message in lParam.
  form_->Perform(client::WM_TRAYICON, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(FormVisible());
  EXPECT_FALSE(IsWindowVisible(qv::Application->Handle()));
  EXPECT_TRUE(popups_.empty());
}

TEST_F(ClientFormTest, TrayIconRightClickPopsTheMenuUpAtTheCursor) {
  CreateForm();
  form_->Perform(client::WM_TRAYICON, 0, WM_RBUTTONUP);
  // Windows closes a tray menu on a click elsewhere only if its owner window is in the foreground,
  // so the form has to be brought there as part of opening the menu.
  ASSERT_EQ(foreground_.size(), 1u);
  EXPECT_EQ(foreground_[0], form_->Handle());
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_EQ(popups_[0].Menu, form_->PopupMenu1);
  // The position comes from the cursor, which SetUp fixes at 123, 45, and not from the callback
  // message.
  EXPECT_EQ(popups_[0].X, 123);
  EXPECT_EQ(popups_[0].Y, 45);
  EXPECT_FALSE(FormVisible());
}

TEST_F(ClientFormTest, OtherTrayIconMessagesDoNothing) {
  CreateForm();
  // The menu opens on the release of the right button and the window on a left double click.
  // Single presses, moves and a right double click have to pass without effect.
  for (LPARAM mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONDBLCLK})
    form_->Perform(client::WM_TRAYICON, 0, mouse);
  EXPECT_FALSE(FormVisible());
  EXPECT_TRUE(popups_.empty());
  EXPECT_TRUE(foreground_.empty());
}

TEST_F(ClientFormTest, OpenItemShowsTheWindow) {
  CreateForm();
  // The command is sent through the menu by the item's id, as when the item is picked, without
  // opening the menu.
  form_->PopupMenu1->DispatchCommand(form_->Quorvelffnen1->Command());
  EXPECT_TRUE(FormVisible());
}

TEST_F(ClientFormTest, MinimiseHidesInsteadOfMinimising) {
  CreateForm();
  // Windows uses the low four bits of a WM_SYSCOMMAND value internally, so the same request can
  // arrive as 0xF020 or, for example, 0xF022. A comparison of the whole value would miss the
  // second.
  for (WPARAM cmd : {WPARAM(SC_MINIMIZE), WPARAM(SC_MINIMIZE | 2)}) {
    // The previous round hid the window, so it has to be shown again for the next one.
    form_->Show();
    ASSERT_TRUE(FormVisible());
    SendMessageA(form_->Handle(), WM_SYSCOMMAND, cmd, 0);
    EXPECT_FALSE(FormVisible());
    EXPECT_FALSE(IsIconic(form_->Handle()));
  }
}

TEST_F(ClientFormTest, DestroyRemovesTheTrayIcon) {
  CreateForm();
  // Kept beforehand, since the form is gone when the recorded removal is compared. The shell
  // identifies an icon by window and id, so both have to equal those of the add.
  HWND wnd = form_->Handle();
  DestroyForm();
  auto deletes = IconCalls(NIM_DELETE);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].Data.hWnd, wnd);
  EXPECT_EQ(deletes[0].Data.uID, 0u);
}

// The message form's layout carries the stored skin; it loads with no box.
TEST_F(ClientFormTest, MessageFormCarriesTheStoredSkin) {
  // The skin engine is started before the form so that the form's skin manager can load its skin
  // while the layout is read.
  qv::skin::InitSkinEngine();
  CreateForm();
  auto* manager = form_->Find<qv::skin::TsSkinManager>("sSkinManager1");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(qv::skin::DefaultManager, manager);
  EXPECT_EQ(manager->SkinName(), "Snow Leopard (internal)");
  EXPECT_TRUE(manager->SkinReady());
  EXPECT_TRUE(manager->IsPacked());
  EXPECT_GE(manager->GetSkinIndex("BUTTON"), 0);
  EXPECT_TRUE(boxes_.empty());
  std::ifstream f(QUORVEL_SOURCE_DIR "/resources/skins/Snow Leopard.asz", std::ios::binary);
  // The stream iterator copies raw bytes without skipping white space. The extra parentheses keep
  // the line from being read as a function declaration.
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)), {});
  ASSERT_EQ(manager->InternalSkins()->Count(), 1);
  // The skin carried in the layout has to equal the resource file byte for byte.
  EXPECT_EQ(manager->InternalSkins()->Items(0)->Data(), file);
}

// ------------------------------------------------------------------ an unreadable header

// A header that another program holds open without sharing it cannot be read by a tick.
HANDLE HoldExclusively(const std::string& path) {
  // A share mode of 0 refuses every other open until the handle is closed, so callers have to
  // close it before a tick is meant to succeed.
  return CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(ClientFormTest, UnreadableHeaderSkipsTheTickAndTheLastMessageIsNotShownAgain) {
  UseSharedFolder();
  WriteMessage("Hallo");
  const std::string header = shared_ + "\\QUORVEL.INI";
  WriteHeader({{"TIME", "5"}, {"DATETIME", "d1"}, {"RECEIVE_ALL", "1"}});
  CreateForm();
  WriteHeader({{"TIME", "6"}, {"DATETIME", "d2"}});
  Tick();
  ASSERT_EQ(Shows(), 1);
  ASSERT_EQ(form_->Timer1->Interval(), 6000u);

  HANDLE held = HoldExclusively(header);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // 4242 is a value no header gives, so a tick that went on with default values would show itself
  // by changing the interval.
  form_->Timer1->SetInterval(4242);
  // An unchanged trace shows that the tick ended at the header and did not treat it as one with
  // empty values, which could have replaced "d2".
  const size_t traced = trace_.size();
  Tick();
  CloseHandle(held);
  EXPECT_EQ(trace_.size(), traced) << "the tick went on";
  EXPECT_EQ(form_->Timer1->Interval(), 4242u);
  EXPECT_EQ(form_->LastDateTime, "d2");
  EXPECT_TRUE(form_->Timer1->Enabled());

  // Readable again: the same message is not shown a second time.
  Tick();
  EXPECT_EQ(Shows(), 1);
  // The good read sets the interval from TIME=6 again although the message itself is already seen.
  EXPECT_EQ(form_->Timer1->Interval(), 6000u);
  EXPECT_TRUE(boxes_.empty());
}

// A header that could not be read at start and was replaced before the first good read
// holds a new message: it is shown, not taken as seen.
TEST_F(ClientFormTest, HeaderUnreadableAtCreationAndReplacedMeanwhileIsShown) {
  UseSharedFolder();
  WriteMessage("alt");
  const std::string header = shared_ + "\\QUORVEL.INI";
  WriteHeader({{"TIME", "5"}, {"DATETIME", "d1"}, {"RECEIVE_ALL", "1"}});
  HANDLE held = HoldExclusively(header);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  CreateForm();
  CloseHandle(held);
  // The admin sends meanwhile: a new file takes the header's place.
  Sleep(20);
  WriteMessage("neu");
  WriteText(shared_ + "\\neu.ini", "[SET]\r\nTIME=5\r\nDATETIME=d2\r\nRECEIVE_ALL=1\r\nSENDER=chef\r\n");
  // The finished file is moved over the old one, so a different file stands at the path. The test
  // below keeps the same file instead, and there the first good read counts as seen.
  ASSERT_TRUE(MoveFileExA((shared_ + "\\neu.ini").c_str(), header.c_str(), MOVEFILE_REPLACE_EXISTING));
  Tick();
  ASSERT_EQ(Shows(), 1);
  EXPECT_EQ(form_->Memo1->Text(), "neu");
  EXPECT_EQ(form_->sLabel3->Caption(), "Nachricht von chef");
  EXPECT_EQ(form_->LastDateTime, "d2");
  // The message that came through the late first read is now recorded like any other, so a second
  // tick does not repeat it.
  Tick();
  EXPECT_EQ(Shows(), 1);
}

TEST_F(ClientFormTest, HeaderUnreadableAtCreationIsTakenAsSeenOnTheFirstRead) {
  UseSharedFolder();
  WriteMessage("alt");
  WriteHeader({{"TIME", "5"}, {"DATETIME", "d1"}, {"RECEIVE_ALL", "1"}});
  HANDLE held = HoldExclusively(shared_ + "\\QUORVEL.INI");
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  CreateForm();
  CloseHandle(held);
  // An unreadable header does not stop start-up: the timer still runs, and the first good read
  // takes the place of the one that failed at creation.
  EXPECT_TRUE(form_->Timer1->Enabled());
  Tick();
  EXPECT_EQ(Shows(), 0);
  EXPECT_EQ(form_->LastDateTime, "d1");
  EXPECT_EQ(form_->Timer1->Interval(), 5000u);
  // The next message is shown as usual.
  WriteHeader({{"DATETIME", "d2"}});
  // RECEIVE_ALL=1 is still in the file, so the new DATETIME alone is enough for the message to be
  // shown.
  Tick();
  EXPECT_EQ(Shows(), 1);
}

// ------------------------------------------------------------------ the header as one read

// The values a tick takes from its one read of the header are those the system's profile
// functions give for the same file.
TEST_F(ClientFormTest, HeaderValuesAreThoseOfTheProfileFunctions) {
  const std::vector<std::string> files = qv_test::SampleHeaders();
  const char* keys[] = {"TIME", "SENDER", "DATETIME", "SELECTION", "RECEIVE_ALL", "RECEIVE_MACHINE", "RECEIVE_USER"};
  // Parallel to keys: an absent TIME reads as "10", absent texts as empty and absent flags as "0".
  const char* defaults[] = {"10", "", "", "", "0", "0", "0"};
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].substr(0, 60));
    // A file of its own per case: the profile functions may keep a file's text cached.
    const std::string path = shared_ + "\\header" + std::to_string(i) + ".ini";
    WriteText(path, files[i]);
    std::unique_ptr<quorvel::TMessageHeader> ini = quorvel::ReadMessageHeader(path);
    ASSERT_TRUE(ini);
    for (size_t k = 0; k < std::size(keys); ++k) {
      // The buffer is part of what is compared. The profile function returns at most 2047
      // characters here, so a sample value of 3000 is cut, and MessageHeaderValue has to cut it in
      // the same place.
      char buf[2048] = {0};
      DWORD n = GetPrivateProfileStringA("SET", keys[k], defaults[k], buf, sizeof buf, path.c_str());
      EXPECT_EQ(quorvel::MessageHeaderValue(*ini, keys[k], defaults[k]), std::string(buf, n)) << keys[k];
    }
  }
  // A file that does not exist gives a null pointer and not an empty header.
  EXPECT_FALSE(quorvel::ReadMessageHeader(shared_ + "\\fehlt.ini"));
}

// A header of a MiB (all a tick reads) made of lines that start with "[", or of lines
// without "=" inside the section, with the message's keys at its end: each line is searched
// only within itself, so the values come out as the profile functions give them, at once.
TEST_F(ClientFormTest, HostileHeaderOfAMebibyteGivesTheValuesAtItsEnd) {
  const std::string keys = "TIME=7\r\nSENDER=chef\r\nDATETIME=d9\r\nRECEIVE_ALL=1\r\n";
  // SELECTION is not among the keys, so the default "<keiner>" has to come back; finding that out
  // takes a search through the whole section.
  const std::map<std::string, std::string> expected{
      {"TIME", "7"}, {"SENDER", "chef"}, {"DATETIME", "d9"}, {"RECEIVE_ALL", "1"}, {"SELECTION", "<keiner>"}};
  int i = 0;
  for (qv_test::HostileLines kind : {qv_test::HostileLines::Brackets, qv_test::HostileLines::NoEquals}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string text = qv_test::HostileHeader(kind, quorvel::kMaxHeaderBytes, keys);
    // The header consists of whole lines of three bytes, so at most two bytes remain unused. The
    // bounds make sure the text really fills the limit without exceeding it, since a longer one
    // would lose its keys at the end.
    ASSERT_GT(text.size(), quorvel::kMaxHeaderBytes - 8);
    ASSERT_LE(text.size(), quorvel::kMaxHeaderBytes);
    const std::string path = shared_ + "\\hostile" + std::to_string(i++) + ".ini";
    WriteText(path, text);
    std::unique_ptr<quorvel::TMessageHeader> ini = quorvel::ReadMessageHeader(path);
    ASSERT_TRUE(ini);
    for (const auto& [key, value] : expected) {
      // Our reader and the system's function are compared with the same expected value, so the
      // table itself is verified too.
      EXPECT_EQ(quorvel::MessageHeaderValue(*ini, key, "<keiner>"), value) << key;
      char buf[2048] = {0};
      DWORD n = GetPrivateProfileStringA("SET", key.c_str(), "<keiner>", buf, sizeof buf, path.c_str());
      EXPECT_EQ(std::string(buf, n), value) << key;
    }
  }
}

// ------------------------------------------------------------------ a text that changes while it is read

// A message file that the admin rewrites in place while the client reads it: once the
// reader has first looked at it (its size or its bytes), it holds other bytes.
class TChangingStream : public qv::TStringStream {
 public:
  TChangingStream(std::string before, std::string after) : TStringStream(std::move(before)), after_(std::move(after)) {}
  // Returns the old size and then changes the content, so a reader that relies on the size works
  // with an outdated number.
  int64_t Size() override {
    const int64_t size = TStringStream::Size();
    Change();
    return size;
  }
  // Changes before reading, so a reader that never asks for the size meets the new content as
  // well.
  int64_t Read(void* buffer, int64_t count) override {
    Change();
    return TStringStream::Read(buffer, count);
  }

 private:
  void Change() {
    if (changed_) return;
    // Set before the content is replaced, so that a call of Size or Read made from within the
    // stream's own methods would not start a second change.
    changed_ = true;
    const int64_t at = Position();
    SetSize(0);
    WriteString(after_);
    // The reader's position is kept, as when a file is rewritten under an open handle. If the new
    // text is shorter, the position may lie beyond its end.
    SetPosition(at);
  }
  std::string after_;
  bool changed_ = false;
};

// A file that cannot be read once opened (a share that went away).
class TUnreadableStream : public qv::TStringStream {
 public:
  TUnreadableStream() : TStringStream("Hallo") {}
  // A result of -1 is a failed read, unlike 0 for the end of the stream. The size still reports
  // the five bytes of "Hallo", so the stream does not look empty.
  int64_t Read(void*, int64_t) override { return -1; }
};

// A text file that opens but cannot be read (a share that went away after the open) is
// reported like a missing one: the read error in a box, the rest of the tick skipped, and
// the next tick tries again.
TEST_F(ClientFormTest, TextFileThatCannotBeReadReportsTheReadErrorAndSkipsTheTick) {
  UseSharedFolder();
  WriteHeader({{"TIME", "5"}, {"DATETIME", "d1"}});
  CreateForm();
  WriteMessage("endlich");
  WriteHeader({{"TIME", "9"}, {"DATETIME", "d2"}, {"RECEIVE_ALL", "1"}});
  std::vector<std::string> opened;
  // Kept so that the same form can go on with real files after the two failing ticks.
  const auto realOpen = client::System().OpenText;
  client::System().OpenText = [&](const std::string& name) -> std::unique_ptr<qv::TStream> {
    opened.push_back(name);
    return std::make_unique<TUnreadableStream>();
  };
  for (int tick = 1; tick <= 2; ++tick) {
    Tick();
    ASSERT_EQ(boxes_.size(), static_cast<size_t>(tick));
    EXPECT_EQ(boxes_.back(), "Stream-Read-Fehler.");
    EXPECT_EQ(Shows(), 0);
    EXPECT_FALSE(FormVisible());
    EXPECT_EQ(form_->Timer1->Interval(), 5000u);
    EXPECT_EQ(form_->LastDateTime, "d1");
    EXPECT_EQ(form_->sLabel3->Caption(), "Nachricht von...");
    EXPECT_TRUE(sounds_.empty());
  }
  // One open per tick shows that the second tick tried again and did not give the message up.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], shared_ + "\\QUORVEL.TXT");
  client::System().OpenText = realOpen;
  Tick();
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(form_->Memo1->Text(), "endlich");
  EXPECT_EQ(form_->Timer1->Interval(), 9000u);
}

TEST_F(ClientFormTest, MessageTextThatChangesWhileReadGivesWhatIsThere) {
  const std::string mib(client::kMaxMessageTextBytes, 'm');
  struct Case {
    std::string before, after, read;
  };
  // The first two cases shrink, so the size taken first is too large and the result must not keep
  // a tail of the old length. The third grows beyond that size and is still read in full. The last
  // exceeds the limit and is cut after kMaxMessageTextBytes, without "zu viel".
  const Case cases[] = {
      {"die alte lange Nachricht", "kurz", "kurz"},
      {"alt", "", ""},
      {"kurz", "eine l\xE4ngere Nachricht", "eine l\xE4ngere Nachricht"},
      {"x", mib + "zu viel", mib},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " -> " + c.after.substr(0, 40));
    TChangingStream stream(c.before, c.after);
    // Text from before the call has to be replaced, which the case with an empty result would
    // otherwise not show.
    std::string text = "vorher";
    bool read = false;
    ASSERT_NO_THROW(read = client::ReadMessageText(stream, text));
    EXPECT_TRUE(read);
    // Compared inside EXPECT_TRUE so that a failure prints the length and not a text of a
    // mebibyte.
    EXPECT_TRUE(text == c.read) << text.size();
  }
  TUnreadableStream unreadable;
  std::string text;
  EXPECT_FALSE(client::ReadMessageText(unreadable, text));
}

// ------------------------------------------------------------------ a huge text file

TEST_F(ClientFormTest, MessageTextIsReadUpToOneMebibyte) {
  // Lines of 64 bytes: the cut falls between two lines.
  std::string line(62, 'a');
  // 62 characters and the line end make 64 bytes, and 1,048,576 / 64 is exactly 16384 lines, so
  // the limit does not split a "\r\n".
  line += "\r\n";
  const size_t mib = 1 << 20;
  std::string text;
  while (text.size() < mib + 3 * line.size()) text += line;
  struct Case {
    size_t size, shown;
  };
  UseSharedFolder();
  // The first text is exactly at the limit and has to be complete. The second has 192 bytes more,
  // 1,048,768 in all, and loses exactly its last three lines.
  for (const Case& c : {Case{mib, mib}, Case{mib + 3 * line.size(), mib}}) {
    SCOPED_TRACE(c.size);
    WriteMessage(text.substr(0, c.size));
    // Without a header at creation nothing is taken as seen, so the one written below is new.
    DeleteFileA((shared_ + "\\QUORVEL.INI").c_str());
    trace_.clear();
    CreateForm();
    WriteHeader({{"DATETIME", "d" + std::to_string(c.size)}, {"RECEIVE_ALL", "1"}});
    Tick();
    ASSERT_EQ(Shows(), 1);
    const std::string shown = form_->Memo1->Text();
    EXPECT_EQ(shown.size(), c.shown);
    EXPECT_TRUE(shown == text.substr(0, c.shown));
    DestroyForm();
  }
}

}  // namespace
