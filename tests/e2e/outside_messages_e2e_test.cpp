// Both programs driven only from outside: every button, check box, edit and combo box of the
// admin's compose, settings and Info forms and the client's message window and tray callback
// get their window messages sent or posted by this process, as another program (an
// automation tool, a screen reader, a stray broadcast) would. After each message the program
// must answer WM_NULL within a second, and the effect must be there: the checked states, the
// files in the share and the start directory, the windows shown or hidden. Every send is
// bounded (SendMessageTimeout), so a program that hangs fails the test instead of stalling
// the run. Each case runs once with the programs' own skin and once with a plain-colour skin
// in the skin directory.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace {

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }
std::string ClientExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelClient.exe"); }

constexpr UINT kTrayMessage = WM_USER + 1;
// The skin engine's command message and its question "are you skinned?" (answer 1).
constexpr UINT kAlphaCmd = 0xA100;
constexpr WORD kQuerySkinned = 7;
// The class library's reflected notifications: its own numbers, meaningless from outside.
constexpr UINT kReflectedBase = 0xBC00;

// How long the program may take to answer WM_NULL after a message, and to handle one.
constexpr DWORD kAnswerMs = 1000;
constexpr DWORD kHandleMs = 5000;
// How long an effect of a posted message may take to show.
constexpr double kEffectSeconds = 10;

bool Visible(HWND h) { return IsWindowVisible(h) != FALSE; }

// The window is shown and stays so: a form's show effect may show, hide and show it again.
bool ShowsSteadily(HWND h) {
  return e2e::WaitUntil(
      [&] {
        if (!Visible(h)) return false;
        for (int i = 0; i < 8; ++i) {
          Sleep(50);
          if (!Visible(h)) return false;
        }
        return true;
      },
      kEffectSeconds);
}

bool SentOnce(HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result, DWORD ms) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(h, msg, wp, lp, SMTO_NORMAL | SMTO_ABORTIFHUNG, ms, &answer)) return false;
  if (result) *result = static_cast<LRESULT>(answer);
  return true;
}

// A message sent with a bound; false when it was not answered in time, or when the program
// did not answer WM_NULL within a second after it.
bool Sent(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0, LRESULT* result = nullptr, DWORD ms = kHandleMs) {
  return SentOnce(h, msg, wp, lp, result, ms) && SentOnce(h, WM_NULL, 0, 0, nullptr, kAnswerMs);
}

// A message whose parameters hold a handle of this process (a device context): the system may
// refuse to carry it to another process at once (Wine does), which is no fault of the
// program; it must not be left unanswered.
bool SentOrRefused(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  const DWORD began = GetTickCount();
  DWORD_PTR answer = 0;
  const bool delivered = SendMessageTimeoutA(h, msg, wp, lp, SMTO_NORMAL | SMTO_ABORTIFHUNG, kHandleMs, &answer) ||
                         (GetLastError() != ERROR_TIMEOUT && GetTickCount() - began < kHandleMs / 2);
  return delivered && SentOnce(h, WM_NULL, 0, 0, nullptr, kAnswerMs);
}

// The program of the window answers WM_NULL within a second.
bool Answers(HWND h) { return SentOnce(h, WM_NULL, 0, 0, nullptr, kAnswerMs); }

// The answer of a question message (BM_GETCHECK, CB_GETCOUNT ...); -1 when none came.
LRESULT Ask(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  LRESULT r = 0;
  return Sent(h, msg, wp, lp, &r) ? r : -1;
}

bool Checked(HWND box) { return Ask(box, BM_GETCHECK) == BST_CHECKED; }
bool Skinned(HWND h) { return Ask(h, kAlphaCmd, MAKEWPARAM(0, kQuerySkinned)) == 1; }

LPARAM MiddleOf(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return MAKELPARAM(r.right / 2, r.bottom / 2);
}

// The ways another program can press a button or a check box.
enum class Press {
  SentClick,       // BM_CLICK, sent
  PostedClick,     // BM_CLICK, posted
  SentMouse,       // WM_LBUTTONDOWN and WM_LBUTTONUP in the middle, sent
  PostedMouse,     // the same, posted
  SentRightMouse,  // WM_RBUTTONDOWN and WM_RBUTTONUP, sent
  SentSpace,       // WM_KEYDOWN and WM_KEYUP of the space bar, sent
  PostedSpace,     // the same, posted
  SentCommand,     // the parent's WM_COMMAND with BN_CLICKED from the control, sent
};

const char* Name(Press p) {
  switch (p) {
    case Press::SentClick: return "sent BM_CLICK";
    case Press::PostedClick: return "posted BM_CLICK";
    case Press::SentMouse: return "sent left button";
    case Press::PostedMouse: return "posted left button";
    case Press::SentRightMouse: return "sent right button";
    case Press::SentSpace: return "sent space bar";
    case Press::PostedSpace: return "posted space bar";
    case Press::SentCommand: return "sent WM_COMMAND";
  }
  return "?";
}

// Presses Control the way Way says; false when a sent message was not answered in time.
bool PressBy(Press way, HWND control) {
  const LPARAM at = MiddleOf(control);
  const LPARAM spaceDown = 0x00390001, spaceUp = static_cast<LPARAM>(0xC0390001u);
  switch (way) {
    case Press::SentClick:
      return Sent(control, BM_CLICK);
    case Press::PostedClick:
      return PostMessageA(control, BM_CLICK, 0, 0) != 0;
    case Press::SentMouse:
      return Sent(control, WM_LBUTTONDOWN, MK_LBUTTON, at) && Sent(control, WM_LBUTTONUP, 0, at);
    case Press::PostedMouse:
      return PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at) && PostMessageA(control, WM_LBUTTONUP, 0, at);
    case Press::SentRightMouse:
      return Sent(control, WM_RBUTTONDOWN, MK_RBUTTON, at) && Sent(control, WM_RBUTTONUP, 0, at);
    case Press::SentSpace:
      return Sent(control, WM_KEYDOWN, VK_SPACE, spaceDown) && Sent(control, WM_KEYUP, VK_SPACE, spaceUp);
    case Press::PostedSpace:
      return PostMessageA(control, WM_KEYDOWN, VK_SPACE, spaceDown) &&
             PostMessageA(control, WM_KEYUP, VK_SPACE, spaceUp);
    case Press::SentCommand: {
      const int id = static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
      return Sent(GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    }
  }
  return false;
}

bool IsPosted(Press p) { return p == Press::PostedClick || p == Press::PostedMouse || p == Press::PostedSpace; }

// Sets a window's text with WM_SETTEXT, sent.
bool SetText(HWND h, const std::string& text) {
  LRESULT r = 0;
  return Sent(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &r) && r != 0;
}

// ---------------------------------------------------------------- skins

enum class SkinKind { Own, Plain };

// The plain-colour skin: colours only, no picture at all.
constexpr COLORREF kPlainFormColour = 0x00806040;

const std::string kSkinDir = "c:\\Skins";
// The programs load the skin of their stored name; a folder of that name in the skin
// directory comes before the stored skin.
const std::string kPlainSkinFolder = kSkinDir + "\\Snow Leopard (internal)";

std::string PlainSkinText() {
  const std::string form = std::to_string(kPlainFormColour);
  return "[GLOBALINFO]\r\nVERSION=7\r\nAUTHOR=Quorvel tests\r\nCOLOR=" + form +
         "\r\nFONTCOLOR=0\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=24\r\nBORDERCOLOR=4210752\r\n"
         "[FORM]\r\nCOLOR=" + form + "\r\nFONTCOLOR=0\r\nSTATES=1\r\n"
         "[DIALOG]\r\nPARENTCLASS=FORM\r\n"
         "[FORMTITLE]\r\nCOLOR=8421504\r\nFONTCOLOR=16777215\r\nSTATES=1\r\n"
         "[CAPTION]\r\nCOLOR=8421504\r\nFONTCOLOR=16777215\r\nTRANSPARENCY=100\r\nSTATES=1\r\n"
         "[BUTTON]\r\nCOLOR=12632256\r\nFONTCOLOR=0\r\nHOTCOLOR=14737632\r\nHOTFONTCOLOR=0\r\nSTATES=3\r\n"
         "[CHECKBOX]\r\nCOLOR=" + form + "\r\nFONTCOLOR=0\r\nHOTCOLOR=" + form +
         "\r\nHOTFONTCOLOR=0\r\nTRANSPARENCY=100\r\nSTATES=2\r\n"
         "[EDIT]\r\nCOLOR=16777215\r\nFONTCOLOR=0\r\nHOTCOLOR=16777215\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n"
         "[COMBOBOX]\r\nPARENTCLASS=EDIT\r\n"
         "[COMBOBTN]\r\nPARENTCLASS=BUTTON\r\n"
         "[PANEL]\r\nCOLOR=" + form + "\r\nFONTCOLOR=0\r\nSTATES=1\r\n"
         "[MENUITEM]\r\nCOLOR=16777215\r\nFONTCOLOR=0\r\nHOTCOLOR=12632256\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n"
         "[SELECTION]\r\nCOLOR=8421504\r\nFONTCOLOR=16777215\r\nSTATES=1\r\n";
}

// The pixel at a client point of a window as the screen shows it.
COLORREF ScreenPixel(HWND h, POINT p) {
  ClientToScreen(h, &p);
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c & 0xFFFFFF;
}

class DrivenFromOutside : public testing::TestWithParam<SkinKind> {
 protected:
  void SetUp() override {
    createdSkinDir_ = CreateDirectoryA(kSkinDir.c_str(), nullptr) != 0;
    if (GetParam() == SkinKind::Plain) {
      CreateDirectoryA(kPlainSkinFolder.c_str(), nullptr);
      e2e::WriteFile(kPlainSkinFolder + "\\Options.dat", PlainSkinText());
    }
  }
  void TearDown() override {
    if (GetParam() == SkinKind::Plain) {
      DeleteFileA((kPlainSkinFolder + "\\Options.dat").c_str());
      RemoveDirectoryA(kPlainSkinFolder.c_str());
    }
    if (createdSkinDir_) RemoveDirectoryA(kSkinDir.c_str());
  }

  bool createdSkinDir_ = false;
};

// ---------------------------------------------------------------- the admin's windows

struct Admin {
  e2e::TempDir start{"admin-start"}, shared{"admin-shared"};
  std::unique_ptr<e2e::Process> process;
  HWND compose = nullptr, memo = nullptr, send = nullptr, settingsButton = nullptr, selection = nullptr;
  std::array<HWND, 3> boxes{};  // "An alle ", "An Arbeitsplaetze", "An Benutzer"

  // Starts the admin with its settings pointing at the shared folder (plus Extra lines).
  explicit Admin(const std::string& extra = std::string()) {
    e2e::WriteFile(start.File("ADMIN.INI"), "[SET]\r\nPATH=" + shared.Path() + "\r\nTIME=30\r\n" + extra);
    process = std::make_unique<e2e::Process>(AdminExe(), start.Path());
    compose = process->WaitTopWindow("TForm1", "Netzwerknachricht");
    if (!compose || !ShowsSteadily(compose)) return;
    memo = e2e::FindChild(compose, "TMemo");
    send = e2e::FindChild(compose, "TsBitBtn", "Senden");
    settingsButton = e2e::FindChild(compose, "TsBitBtn", "Einstellungen");
    selection = e2e::FindChild(compose, "TsEdit");
    boxes = {e2e::FindChild(compose, "TsCheckBox", "An alle "),
             e2e::FindChild(compose, "TsCheckBox", "An Arbeitspl\xE4tze"),
             e2e::FindChild(compose, "TsCheckBox", "An Benutzer")};
  }
  bool Ok() const { return compose && memo && send && settingsButton && selection && boxes[0] && boxes[1] && boxes[2]; }
  bool Alive() const { return process->Running() && Answers(compose); }
  bool BoxShown() const { return process->FindTopWindow(e2e::kDialogClass) != nullptr; }
  std::string Ini() const { return shared.File("QUORVEL.INI"); }
  std::string Txt() const { return shared.File("QUORVEL.TXT"); }
};

// The settings form's controls, found once it shows.
struct Settings {
  HWND form = nullptr, folder = nullptr, browse = nullptr, combo = nullptr, ok = nullptr, cancel = nullptr,
       info = nullptr, clientIni = nullptr, canQuit = nullptr, sound = nullptr, log = nullptr;
  explicit Settings(const e2e::Process& admin) {
    form = admin.WaitTopWindow("TForm2", "Einstellungen", 10);
    if (!form || !ShowsSteadily(form)) return;
    folder = e2e::FindChild(form, "TsEdit");
    browse = e2e::FindChild(form, "TsButton", "...");
    combo = e2e::FindChild(form, "TsComboBox");
    ok = e2e::FindChild(form, "TsButton", "OK");
    cancel = e2e::FindChild(form, "TsButton", "Abbruch");
    info = e2e::FindChild(form, "TsButton", "Info...");
    clientIni = e2e::FindChild(form, "TsButton", "CLIENT.INI erzeugen");
    canQuit = e2e::FindChild(form, "TsCheckBox", "Client kann beenden");
    sound = e2e::FindChild(form, "TsCheckBox", "Sound");
    log = e2e::FindChild(form, "TsCheckBox", "LogFile");
  }
  bool Ok() const {
    return form && folder && browse && combo && ok && cancel && info && clientIni && canQuit && sound && log;
  }
};

// ---------------------------------------------------------------- compose form

// The three recipient boxes act like radio buttons on every mouse-up, whoever sends it; a
// keyboard or command click toggles just the one box. The send writes what the boxes show.
TEST_P(DrivenFromOutside, RecipientBoxesFollowEveryKindOfClick) {
  Admin a;
  ASSERT_TRUE(a.Ok()) << "the compose form did not appear";
  for (HWND h : {a.compose, a.memo, a.send, a.settingsButton, a.selection, a.boxes[0], a.boxes[1], a.boxes[2]})
    EXPECT_TRUE(Skinned(h)) << "not skinned";
  // The skin in use: the form's background between the controls has the plain skin's
  // colour with that skin, and another with the programs' own.
  SetForegroundWindow(a.compose);
  const POINT free{160, 140};
  if (GetParam() == SkinKind::Plain)
    EXPECT_TRUE(e2e::WaitUntil([&] { return ScreenPixel(a.compose, free) == kPlainFormColour; }, kEffectSeconds))
        << std::hex << ScreenPixel(a.compose, free);
  else
    EXPECT_NE(ScreenPixel(a.compose, free), kPlainFormColour);

  std::array<bool, 3> model{true, false, false};
  bool selectionEnabled = true;  // only a mouse-up on a box changes it
  struct Step {
    int box;
    Press way;
  };
  const Step steps[] = {
      {2, Press::SentClick},   {1, Press::SentClick},   {0, Press::SentClick},      {2, Press::SentMouse},
      {1, Press::SentMouse},   {0, Press::SentMouse},   {2, Press::PostedClick},    {1, Press::PostedMouse},
      {2, Press::SentRightMouse}, {0, Press::PostedClick}, {1, Press::SentSpace},   {2, Press::PostedSpace},
      {0, Press::SentSpace},   {2, Press::SentCommand}, {1, Press::SentCommand},
  };
  for (const Step& s : steps) {
    const std::string what = std::string(Name(s.way)) + " on box " + std::to_string(s.box);
    ASSERT_TRUE(PressBy(s.way, a.boxes[static_cast<size_t>(s.box)])) << what << ": not answered";
    const bool mouse = s.way == Press::SentClick || s.way == Press::PostedClick || s.way == Press::SentMouse ||
                       s.way == Press::PostedMouse || s.way == Press::SentRightMouse;
    if (mouse) {
      model = {s.box == 0, s.box == 1, s.box == 2};
      selectionEnabled = s.box != 0;
    } else {
      model[static_cast<size_t>(s.box)] = !model[static_cast<size_t>(s.box)];
    }
    const auto matches = [&] {
      return Checked(a.boxes[0]) == model[0] && Checked(a.boxes[1]) == model[1] && Checked(a.boxes[2]) == model[2] &&
             (IsWindowEnabled(a.selection) != FALSE) == selectionEnabled;
    };
    EXPECT_TRUE(IsPosted(s.way) ? e2e::WaitUntil(matches, kEffectSeconds) : matches())
        << what << ": boxes " << Checked(a.boxes[0]) << Checked(a.boxes[1]) << Checked(a.boxes[2]) << ", expected "
        << model[0] << model[1] << model[2] << "; selection enabled " << (IsWindowEnabled(a.selection) != FALSE);
    ASSERT_TRUE(Answers(a.compose)) << what << ": no answer to WM_NULL";
  }
  EXPECT_FALSE(a.BoxShown()) << "a box was shown";

  // The send writes the three states as the boxes show them.
  ASSERT_TRUE(SetText(a.memo, "Kaestchen"));
  ASSERT_TRUE(PressBy(Press::SentClick, a.send));
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(a.Txt()) == "Kaestchen"; }, kEffectSeconds));
  EXPECT_EQ(e2e::IniValue(a.Ini(), "RECEIVE_ALL"), model[0] ? "1" : "0");
  EXPECT_EQ(e2e::IniValue(a.Ini(), "RECEIVE_MACHINE"), model[1] ? "1" : "0");
  EXPECT_EQ(e2e::IniValue(a.Ini(), "RECEIVE_USER"), model[2] ? "1" : "0");
  EXPECT_TRUE(a.Alive());
}

// "Senden" and "Einstellungen" do their work for every kind of press.
TEST_P(DrivenFromOutside, ButtonsWorkForEveryKindOfPress) {
  Admin a;
  ASSERT_TRUE(a.Ok()) << "the compose form did not appear";
  const Press ways[] = {Press::SentClick, Press::PostedClick, Press::SentMouse,  Press::PostedMouse,
                        Press::SentSpace, Press::PostedSpace, Press::SentCommand};
  int n = 0;
  for (Press way : ways) {
    const std::string text = std::string("Nachricht ") + std::to_string(++n) + " per " + Name(way);
    ASSERT_TRUE(SetText(a.memo, text));
    ASSERT_TRUE(PressBy(way, a.send)) << Name(way) << " on Senden: not answered";
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(a.Txt()) == text; }, kEffectSeconds))
        << Name(way) << " on Senden: " << e2e::ReadFile(a.Txt());
    ASSERT_TRUE(Answers(a.compose)) << Name(way) << " on Senden: no answer to WM_NULL";
  }
  EXPECT_EQ(e2e::IniValue(a.Ini(), "TIME"), "30");

  for (Press way : ways) {
    ASSERT_TRUE(PressBy(way, a.settingsButton)) << Name(way) << " on Einstellungen: not answered";
    Settings s(*a.process);
    ASSERT_TRUE(s.Ok()) << Name(way) << " on Einstellungen: the settings form did not show";
    ASSERT_TRUE(Answers(a.compose)) << Name(way) << " on Einstellungen: no answer to WM_NULL";
    // WM_CLOSE from outside hides it again, the program goes on.
    ASSERT_TRUE(Sent(s.form, WM_CLOSE)) << "WM_CLOSE to the settings form: not answered";
    EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(s.form); }, kEffectSeconds));
    ASSERT_TRUE(Answers(a.compose));
  }
  EXPECT_FALSE(a.BoxShown()) << "a box was shown";
  EXPECT_TRUE(a.Alive());
}

// The memo and the selection take text from outside (WM_SETTEXT, WM_CHAR, EM_REPLACESEL),
// give it back (WM_GETTEXT), scroll, print and take the focus, and the send writes it.
TEST_P(DrivenFromOutside, TextFieldsTakeTextAndScrollFromOutside) {
  Admin a;
  ASSERT_TRUE(a.Ok()) << "the compose form did not appear";

  // Text set, read and typed.
  ASSERT_TRUE(SetText(a.selection, "PC1"));
  EXPECT_EQ(e2e::WindowText(a.selection), "PC1");
  // Typed at the caret, which the End key, sent, puts behind the text.
  ASSERT_TRUE(Sent(a.selection, WM_KEYDOWN, VK_END, 0x014F0001));
  ASSERT_TRUE(Sent(a.selection, WM_KEYUP, VK_END, static_cast<LPARAM>(0xC14F0001u)));
  EXPECT_EQ(Ask(a.selection, EM_GETSEL), MAKELONG(3, 3));
  for (char c : std::string(" PC2")) ASSERT_TRUE(Sent(a.selection, WM_CHAR, static_cast<unsigned char>(c), 1));
  EXPECT_EQ(e2e::WindowText(a.selection), "PC1 PC2");
  for (char c : std::string(" PC3")) ASSERT_TRUE(PostMessageA(a.selection, WM_CHAR, static_cast<unsigned char>(c), 1));
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::WindowText(a.selection) == "PC1 PC2 PC3"; }, kEffectSeconds))
      << e2e::WindowText(a.selection);
  // Backspace deletes the last character, whether sent as a key or as a character.
  ASSERT_TRUE(Sent(a.selection, WM_CHAR, VK_BACK, 1));
  EXPECT_EQ(e2e::WindowText(a.selection), "PC1 PC2 PC");
  ASSERT_TRUE(Sent(a.selection, WM_CHAR, '3', 1));
  ASSERT_TRUE(Sent(a.selection, WM_SETFOCUS, 0, 0));
  ASSERT_TRUE(Sent(a.selection, WM_KILLFOCUS, 0, 0));
  ASSERT_TRUE(Answers(a.compose));

  // Selection and replacement in the memo.
  ASSERT_TRUE(SetText(a.memo, "Hallo Welt"));
  ASSERT_TRUE(Sent(a.memo, EM_SETSEL, 6, 10));
  EXPECT_EQ(Ask(a.memo, EM_GETSEL), MAKELONG(6, 10));
  const std::string replacement = "Quorvel";
  ASSERT_TRUE(Sent(a.memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.c_str())));
  EXPECT_EQ(e2e::WindowText(a.memo), "Hallo Quorvel");
  ASSERT_TRUE(Sent(a.memo, WM_KEYDOWN, VK_END, 1));
  ASSERT_TRUE(Sent(a.memo, WM_KEYUP, VK_END, static_cast<LPARAM>(0xC0000001u)));
  ASSERT_TRUE(Sent(a.memo, WM_CHAR, '!', 1));
  EXPECT_EQ(e2e::WindowText(a.memo), "Hallo Quorvel!");
  ASSERT_TRUE(Answers(a.compose));

  // A long text scrolls by the scroll messages and by EM_LINESCROLL.
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "Zeile " + std::to_string(i) + (i < 40 ? "\r\n" : "");
  ASSERT_TRUE(SetText(a.memo, text));
  EXPECT_EQ(Ask(a.memo, EM_GETLINECOUNT), 40);
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_TOP, 0));
  EXPECT_EQ(Ask(a.memo, EM_GETFIRSTVISIBLELINE), 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_LINEDOWN, 0));
  EXPECT_EQ(Ask(a.memo, EM_GETFIRSTVISIBLELINE), 3);
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_PAGEDOWN, 0));
  EXPECT_GT(Ask(a.memo, EM_GETFIRSTVISIBLELINE), 3);
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_BOTTOM, 0));
  const LRESULT bottom = Ask(a.memo, EM_GETFIRSTVISIBLELINE);
  EXPECT_GT(bottom, 20);
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_ENDSCROLL, 0));
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_LINEUP, 0));
  EXPECT_EQ(Ask(a.memo, EM_GETFIRSTVISIBLELINE), bottom - 1);
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0));
  ASSERT_TRUE(Sent(a.memo, WM_VSCROLL, SB_ENDSCROLL, 0));
  ASSERT_TRUE(Sent(a.memo, EM_LINESCROLL, 0, -100));
  EXPECT_EQ(Ask(a.memo, EM_GETFIRSTVISIBLELINE), 0);
  ASSERT_TRUE(Sent(a.memo, WM_HSCROLL, SB_LINERIGHT, 0));
  ASSERT_TRUE(Sent(a.memo, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MiddleOf(a.memo)));
  ASSERT_TRUE(Answers(a.compose));

  // Printing into a device context of another process, or none, answers and harms nothing.
  HDC dc = CreateCompatibleDC(nullptr);
  for (HWND h : {a.compose, a.memo, a.selection, a.send, a.boxes[0]}) {
    ASSERT_TRUE(SentOrRefused(h, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN));
    ASSERT_TRUE(SentOrRefused(h, WM_PRINT, 0, PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND));
    ASSERT_TRUE(SentOrRefused(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT));
    ASSERT_TRUE(Answers(a.compose));
  }
  DeleteDC(dc);

  // The send writes what the fields hold.
  ASSERT_TRUE(PressBy(Press::SentClick, a.boxes[1]));
  ASSERT_TRUE(PressBy(Press::SentCommand, a.send));
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(a.Txt()) == text; }, kEffectSeconds))
      << e2e::ReadFile(a.Txt());
  EXPECT_EQ(e2e::IniValue(a.Ini(), "SELECTION"), "PC1 PC2 PC3");
  EXPECT_EQ(e2e::IniValue(a.Ini(), "RECEIVE_MACHINE"), "1");
  EXPECT_FALSE(a.BoxShown()) << "a box was shown";
  EXPECT_TRUE(a.Alive());
}

// ---------------------------------------------------------------- settings and Info forms

TEST_P(DrivenFromOutside, SettingsAndInfoFormsWorkFromOutside) {
  e2e::TempDir other("admin-shared2");
  Admin a("LOG=0\r\nCCLOSE=0\r\nCSOUND=0\r\n");
  ASSERT_TRUE(a.Ok()) << "the compose form did not appear";
  ASSERT_TRUE(PressBy(Press::SentClick, a.settingsButton));
  Settings s(*a.process);
  ASSERT_TRUE(s.Ok()) << "the settings form did not show with all its controls";
  for (HWND h : {s.form, s.folder, s.browse, s.combo, s.ok, s.cancel, s.info, s.clientIni, s.canQuit, s.sound, s.log})
    EXPECT_TRUE(Skinned(h)) << "not skinned";
  EXPECT_EQ(e2e::WindowText(s.folder), a.shared.Path());
  EXPECT_EQ(e2e::WindowText(s.combo), "30");

  // The folder field.
  ASSERT_TRUE(SetText(s.folder, other.Path()));
  EXPECT_EQ(e2e::WindowText(s.folder), other.Path());

  // The poll interval: the list, a choice from it, the drop-down, typed text.
  EXPECT_EQ(Ask(s.combo, CB_GETCOUNT), 13);
  // An item's text, asked in the wide form: Wine hands a narrow asker from another process
  // the wide text.
  wchar_t item[32] = {0};
  ASSERT_EQ(Ask(s.combo, CB_GETLBTEXTLEN, 12), 3);
  DWORD_PTR got = 0;
  ASSERT_TRUE(SendMessageTimeoutW(s.combo, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(item), SMTO_NORMAL, kHandleMs,
                                  &got));
  EXPECT_EQ(std::wstring(item), L"120");
  EXPECT_EQ(Ask(s.combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("45")), 8);
  ASSERT_EQ(Ask(s.combo, CB_SETCURSEL, 5), 5);
  EXPECT_EQ(Ask(s.combo, CB_GETCURSEL), 5);
  EXPECT_EQ(e2e::WindowText(s.combo), "30");
  ASSERT_EQ(Ask(s.combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("45")), 8);
  EXPECT_EQ(e2e::WindowText(s.combo), "45");
  ASSERT_TRUE(Sent(s.combo, CB_SHOWDROPDOWN, TRUE));
  EXPECT_TRUE(e2e::WaitUntil([&] { return Ask(s.combo, CB_GETDROPPEDSTATE) == TRUE; }, kEffectSeconds));
  ASSERT_TRUE(Answers(s.form));
  ASSERT_TRUE(Sent(s.combo, CB_SHOWDROPDOWN, FALSE));
  EXPECT_TRUE(e2e::WaitUntil([&] { return Ask(s.combo, CB_GETDROPPEDSTATE) == FALSE; }, kEffectSeconds));
  ASSERT_TRUE(Sent(s.combo, WM_VSCROLL, SB_LINEDOWN, 0));
  ASSERT_TRUE(Sent(s.combo, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MiddleOf(s.combo)));
  ASSERT_TRUE(SetText(s.combo, "7"));
  EXPECT_EQ(e2e::WindowText(s.combo), "7");
  ASSERT_TRUE(Sent(s.combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)));
  ASSERT_TRUE(Sent(s.combo, WM_SETFOCUS, 0, 0));
  ASSERT_TRUE(Answers(s.form));

  // The three boxes, each by another kind of press.
  ASSERT_TRUE(PressBy(Press::SentClick, s.canQuit));
  ASSERT_TRUE(PressBy(Press::SentMouse, s.sound));
  ASSERT_TRUE(PressBy(Press::SentSpace, s.log));
  EXPECT_TRUE(Checked(s.canQuit));
  EXPECT_TRUE(Checked(s.sound));
  EXPECT_TRUE(Checked(s.log));
  ASSERT_TRUE(Answers(s.form));

  // "CLIENT.INI erzeugen" writes the field's folder and the two options.
  ASSERT_TRUE(PressBy(Press::SentClick, s.clientIni));
  const std::string clientIni = a.start.File("CLIENT.INI");
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IniValue(clientIni, "CSOUND") == "1"; }, kEffectSeconds));
  EXPECT_EQ(e2e::IniValue(clientIni, "PATH"), other.Path());
  EXPECT_EQ(e2e::IniValue(clientIni, "CCLOSE"), "1");
  EXPECT_TRUE(Visible(s.form)) << "the form stays open";

  // "Info..." shows the Info box; its "OK" and WM_CLOSE hide it.
  ASSERT_TRUE(PressBy(Press::SentMouse, s.info));
  HWND info = a.process->WaitTopWindow("TForm4", "   Info...", 10);
  ASSERT_TRUE(info && ShowsSteadily(info)) << "the Info box did not show";
  HWND infoOk = e2e::FindChild(info, "TsButton", "OK");
  ASSERT_TRUE(infoOk);
  EXPECT_TRUE(Skinned(infoOk));
  ASSERT_TRUE(Answers(info));
  ASSERT_TRUE(PressBy(Press::SentClick, infoOk));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(info); }, kEffectSeconds)) << "Info's OK did not close it";
  ASSERT_TRUE(PressBy(Press::SentCommand, s.info));
  EXPECT_TRUE(ShowsSteadily(info));
  ASSERT_TRUE(Sent(info, WM_CLOSE));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(info); }, kEffectSeconds));
  ASSERT_TRUE(Answers(s.form));

  // "..." opens the folder chooser, a modal box: posted, so this process never waits on it.
  // The program goes on answering while it is open; cancelled, it changes nothing.
  ASSERT_TRUE(PostMessageA(s.browse, BM_CLICK, 0, 0));
  HWND chooser = a.process->WaitDialog(std::string(), 20);
  ASSERT_TRUE(chooser) << "the folder chooser did not appear";
  EXPECT_TRUE(Answers(a.compose));
  ASSERT_TRUE(e2e::PressDialogButton(chooser, IDCANCEL));
  ASSERT_TRUE(e2e::WaitGone(chooser, 10));
  EXPECT_EQ(e2e::WindowText(s.folder), other.Path());
  ASSERT_TRUE(Answers(s.form));

  // "OK" saves "ADMIN.INI", hands the folder over and hides the form.
  ASSERT_TRUE(PressBy(Press::PostedMouse, s.ok));
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Visible(s.form); }, kEffectSeconds)) << "OK did not close the form";
  const std::string adminIni = a.start.File("ADMIN.INI");
  EXPECT_EQ(e2e::IniValue(adminIni, "PATH"), other.Path());
  EXPECT_EQ(e2e::IniValue(adminIni, "TIME"), "7");
  EXPECT_EQ(e2e::IniValue(adminIni, "LOG"), "1");
  EXPECT_EQ(e2e::IniValue(adminIni, "CCLOSE"), "1");
  EXPECT_EQ(e2e::IniValue(adminIni, "CSOUND"), "1");

  // The next send goes to the new folder with the new interval, and is logged.
  ASSERT_TRUE(SetText(a.memo, "neuer Ordner"));
  ASSERT_TRUE(PressBy(Press::SentClick, a.send));
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(other.File("QUORVEL.TXT")) == "neuer Ordner"; },
                             kEffectSeconds));
  EXPECT_EQ(e2e::IniValue(other.File("QUORVEL.INI"), "TIME"), "7");
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return e2e::ReadFile(a.start.File("Quorvel.LOG")).find("Nachricht: neuer Ordner") != std::string::npos; },
      kEffectSeconds));

  // "Abbruch" only closes.
  ASSERT_TRUE(PressBy(Press::SentClick, a.settingsButton));
  ASSERT_TRUE(ShowsSteadily(s.form));
  ASSERT_TRUE(PressBy(Press::SentSpace, s.cancel));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(s.form); }, kEffectSeconds)) << "Abbruch did not close the form";
  EXPECT_FALSE(a.BoxShown()) << "a box was shown";
  EXPECT_TRUE(a.Alive());

  // WM_CLOSE to the compose form ends the program.
  ASSERT_TRUE(SentOnce(a.compose, WM_CLOSE, 0, 0, nullptr, kHandleMs));
  EXPECT_TRUE(a.process->WaitExit(30)) << "the admin did not end";
}

// ---------------------------------------------------------------- messages that do nothing

// A sweep over every window of the admin's three forms: messages that another program may
// send without meaning anything (paint into nothing, focus, scroll, mouse movement, questions,
// the class library's and the skin engine's own message numbers with stray pointers) are
// answered, crash nothing, and change no state.
TEST_P(DrivenFromOutside, StrayMessagesToEveryAdminWindowAreAnsweredAndChangeNothing) {
  Admin a;
  ASSERT_TRUE(a.Ok()) << "the compose form did not appear";
  ASSERT_TRUE(SetText(a.memo, "bleibt"));
  ASSERT_TRUE(SetText(a.selection, "PC9"));
  ASSERT_TRUE(PressBy(Press::SentClick, a.settingsButton));
  Settings s(*a.process);
  ASSERT_TRUE(s.Ok());
  ASSERT_TRUE(PressBy(Press::SentClick, s.info));
  HWND info = a.process->WaitTopWindow("TForm4", "   Info...", 10);
  ASSERT_TRUE(info && ShowsSteadily(info));

  std::vector<HWND> windows{a.compose, s.form, info};
  for (HWND form : {a.compose, s.form, info})
    EnumChildWindows(
        form,
        [](HWND h, LPARAM lp) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));

  const auto boxStates = [&] {
    std::string st;
    for (HWND b : {a.boxes[0], a.boxes[1], a.boxes[2], s.canQuit, s.sound, s.log}) st += Checked(b) ? '1' : '0';
    return st;
  };
  const std::string before = boxStates();

  HDC dc = CreateCompatibleDC(nullptr);
  const WPARAM ourDC = reinterpret_cast<WPARAM>(dc);
  const LPARAM stray = 0x10;  // a pointer into nothing
  struct Msg {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    const char* name;
    bool carriesHandle = false;  // see SentOrRefused
  };
  const Msg messages[] = {
      {WM_PRINT, ourDC, PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND, "WM_PRINT", true},
      {WM_PRINT, 0, PRF_CLIENT | PRF_NONCLIENT, "WM_PRINT without DC", true},
      {WM_PRINTCLIENT, ourDC, PRF_CLIENT, "WM_PRINTCLIENT", true},
      {WM_ERASEBKGND, ourDC, 0, "WM_ERASEBKGND", true},
      {WM_SETFOCUS, 0, 0, "WM_SETFOCUS"},
      {WM_KILLFOCUS, 0, 0, "WM_KILLFOCUS"},
      {WM_VSCROLL, SB_LINEDOWN, 0, "WM_VSCROLL"},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0, "WM_VSCROLL thumb"},
      {WM_VSCROLL, SB_ENDSCROLL, 0, "WM_VSCROLL end"},
      {WM_HSCROLL, SB_PAGERIGHT, 0, "WM_HSCROLL"},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0, "WM_MOUSEWHEEL"},
      {WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), "WM_MOUSEMOVE"},
      {WM_MOUSELEAVE, 0, 0, "WM_MOUSELEAVE"},
      {WM_CANCELMODE, 0, 0, "WM_CANCELMODE"},
      {WM_GETDLGCODE, 0, 0, "WM_GETDLGCODE"},
      {WM_NCHITTEST, 0, 0, "WM_NCHITTEST"},
      {WM_KEYDOWN, VK_SHIFT, 0x002A0001, "WM_KEYDOWN shift"},
      {WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC02A0001u), "WM_KEYUP shift"},
      {WM_CHAR, 0, 1, "WM_CHAR zero"},
      {EM_SCROLLCARET, 0, 0, "EM_SCROLLCARET"},
      {CB_GETCURSEL, 0, 0, "CB_GETCURSEL"},
      {CB_GETDROPPEDSTATE, 0, 0, "CB_GETDROPPEDSTATE"},
      {BM_GETSTATE, 0, 0, "BM_GETSTATE"},
      {kReflectedBase + WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0, "reflected command"},
      {kReflectedBase + WM_NOTIFY, 0, stray, "reflected notify"},
      {kReflectedBase + WM_DRAWITEM, 0, stray, "reflected draw item"},
      {kReflectedBase + WM_CTLCOLOREDIT, 0x1234, 0, "reflected colour"},
      {kAlphaCmd, MAKEWPARAM(0, 34), stray, "skin command with a stray pointer"},
      {kAlphaCmd, MAKEWPARAM(0, 26), stray, "skin index question with a stray pointer"},
      {kAlphaCmd, MAKEWPARAM(0, 3), stray, "skin refresh with a stray pointer"},
  };
  for (HWND h : windows) {
    char cls[64] = {0};
    GetClassNameA(h, cls, sizeof cls);
    const std::string text = e2e::WindowText(h);
    for (const Msg& m : messages) {
      EXPECT_TRUE(m.carriesHandle ? SentOrRefused(h, m.msg, m.wp, m.lp) : Sent(h, m.msg, m.wp, m.lp)) << m.name << " to " << cls << " '" << text << "': not answered";
      ASSERT_TRUE(Answers(a.compose)) << m.name << " to " << cls << " '" << text << "': no answer to WM_NULL";
    }
  }
  DeleteDC(dc);

  EXPECT_EQ(boxStates(), before);
  EXPECT_EQ(e2e::WindowText(a.memo), "bleibt");
  EXPECT_EQ(e2e::WindowText(a.selection), "PC9");
  EXPECT_TRUE(Visible(s.form));
  EXPECT_TRUE(Visible(info));
  EXPECT_FALSE(a.BoxShown()) << "a box was shown";
  EXPECT_TRUE(a.Alive());
  // The program still works: a send after all that.
  ASSERT_TRUE(PressBy(Press::SentClick, a.send));
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(a.Txt()) == "bleibt"; }, kEffectSeconds));
}

// ---------------------------------------------------------------- the client

struct Client {
  e2e::TempDir start{"client-start"}, shared{"client-shared"};
  std::unique_ptr<e2e::Process> process;
  HWND form = nullptr;
  explicit Client(const std::string& cclose) {
    e2e::WriteFile(start.File("CLIENT.INI"),
                   "[SET]\r\nPATH=" + shared.Path() + "\r\nCCLOSE=" + cclose + "\r\nCSOUND=0\r\n");
    e2e::WriteFile(shared.File("QUORVEL.INI"), "[SET]\r\nTIME=1\r\nDATETIME=vorher\r\nRECEIVE_ALL=1\r\n");
    e2e::WriteFile(shared.File("QUORVEL.TXT"), "alt");
    process = std::make_unique<e2e::Process>(ClientExe(), start.Path());
    form = process->WaitTopWindow("TForm1", "Netzwerknachricht");
  }
  bool Alive() const { return process->Running() && Answers(form); }
  // A message as another writer drops it: the text, then the complete header.
  void Drop(const std::string& stamp, const std::string& text) {
    e2e::WriteFile(shared.File("QUORVEL.TXT"), text);
    const std::string temp = shared.File("QUORVEL.INI.neu");
    e2e::WriteFile(temp, "[SET]\r\nTIME=1\r\nSENDER=test\r\nDATETIME=" + stamp + "\r\nRECEIVE_ALL=1\r\n");
    MoveFileExA(temp.c_str(), shared.File("QUORVEL.INI").c_str(), MOVEFILE_REPLACE_EXISTING);
  }
};

// The message window and the tray icon's callback, driven from outside: the callback's
// double click shows the window, every other mouse value does nothing; "OK" hides it for
// every kind of press, so does minimising; the memo shows the dropped text and scrolls.
TEST_P(DrivenFromOutside, ClientWindowAndTrayCallbackFromOutside) {
  Client c("0");
  ASSERT_TRUE(c.form) << "the client's form was not created";
  ASSERT_TRUE(Answers(c.form));
  EXPECT_FALSE(Visible(c.form));

  // Mouse values of the callback other than the double click and the right button's release.
  for (LPARAM value : {LPARAM{WM_MOUSEMOVE}, LPARAM{WM_LBUTTONDOWN}, LPARAM{WM_LBUTTONUP}, LPARAM{WM_RBUTTONDOWN},
                       LPARAM{WM_MBUTTONUP}, LPARAM{0}, LPARAM{0x7FFF}}) {
    ASSERT_TRUE(Sent(c.form, kTrayMessage, 0, value)) << "tray value " << value << ": not answered";
    ASSERT_TRUE(Answers(c.form));
  }
  EXPECT_FALSE(Visible(c.form)) << "a callback other than the double click showed the window";

  ASSERT_TRUE(Sent(c.form, kTrayMessage, 0, WM_LBUTTONDBLCLK)) << "the double click was not answered";
  ASSERT_TRUE(ShowsSteadily(c.form));
  ASSERT_TRUE(Answers(c.form));
  HWND ok = e2e::FindChild(c.form, "TsBitBtn", "OK");
  HWND memo = e2e::FindChild(c.form, "TMemo");
  ASSERT_TRUE(ok && memo);
  EXPECT_TRUE(Skinned(c.form));
  EXPECT_TRUE(Skinned(ok));

  // "OK" hides the window for every kind of press; the double click brings it back.
  const Press ways[] = {Press::SentClick, Press::PostedClick, Press::SentMouse,  Press::PostedMouse,
                        Press::SentSpace, Press::PostedSpace, Press::SentCommand};
  for (Press way : ways) {
    ASSERT_TRUE(PressBy(way, ok)) << Name(way) << " on OK: not answered";
    EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(c.form); }, kEffectSeconds)) << Name(way) << " on OK";
    ASSERT_TRUE(Answers(c.form)) << Name(way) << " on OK: no answer to WM_NULL";
    ASSERT_TRUE(Sent(c.form, kTrayMessage, 0, WM_LBUTTONDBLCLK));
    ASSERT_TRUE(ShowsSteadily(c.form));
  }

  // Minimising, sent, hides it.
  ASSERT_TRUE(Sent(c.form, WM_SYSCOMMAND, SC_MINIMIZE, 0));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !Visible(c.form); }, kEffectSeconds));
  EXPECT_FALSE(IsIconic(c.form));
  ASSERT_TRUE(Answers(c.form));

  // A message dropped into the share shows with its text; its memo scrolls from outside.
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Zeile " + std::to_string(i) + (i < 30 ? "\r\n" : "");
  c.Drop("neu-1", text);
  ASSERT_TRUE(ShowsSteadily(c.form)) << "the message did not show";
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::WindowText(memo) == text; }, kEffectSeconds));
  ASSERT_TRUE(Sent(memo, WM_VSCROLL, SB_TOP, 0));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Sent(memo, WM_VSCROLL, SB_LINEDOWN, 0));
  EXPECT_EQ(Ask(memo, EM_GETFIRSTVISIBLELINE), 2);
  ASSERT_TRUE(Sent(memo, WM_VSCROLL, SB_BOTTOM, 0));
  EXPECT_GT(Ask(memo, EM_GETFIRSTVISIBLELINE), 10);
  ASSERT_TRUE(Sent(memo, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MiddleOf(memo)));
  HDC dc = CreateCompatibleDC(nullptr);
  for (HWND h : {c.form, memo, ok}) {
    ASSERT_TRUE(SentOrRefused(h, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN));
    ASSERT_TRUE(SentOrRefused(h, WM_PRINT, 0, PRF_CLIENT));
    ASSERT_TRUE(Sent(h, WM_SETFOCUS, 0, 0));
    ASSERT_TRUE(Answers(c.form));
  }
  DeleteDC(dc);
  EXPECT_EQ(e2e::WindowText(memo), text);

  // The tray menu (modal while open: posted) opens the window with "Quorvel oeffnen".
  ASSERT_TRUE(Sent(c.form, WM_SYSCOMMAND, SC_MINIMIZE, 0));
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Visible(c.form); }, kEffectSeconds));
  ASSERT_TRUE(PostMessageA(c.form, kTrayMessage, 0, WM_RBUTTONUP));
  HWND menu = nullptr;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        menu = c.process->FindTopWindow("#32768");
        return menu && Visible(menu);
      },
      kEffectSeconds))
      << "the tray menu did not pop up";
  EXPECT_TRUE(Answers(c.form)) << "no answer while the menu is open";
  PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(ShowsSteadily(c.form)) << "the menu item did not show the window";

  // Quitting is forbidden: WM_CLOSE, sent, is refused; log-off is still allowed.
  ASSERT_TRUE(Sent(c.form, WM_CLOSE));
  EXPECT_FALSE(c.process->WaitExit(1));
  EXPECT_TRUE(c.Alive());
  LRESULT endSession = 0;
  ASSERT_TRUE(Sent(c.form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, &endSession));
  EXPECT_EQ(endSession, 1);
  EXPECT_FALSE(c.process->FindTopWindow(e2e::kDialogClass)) << "the client showed a box";
  EXPECT_TRUE(c.Alive());
}

// With quitting allowed, WM_CLOSE sent from outside ends the client.
TEST_P(DrivenFromOutside, ClientEndsOnCloseFromOutsideWhenAllowed) {
  Client c("1");
  ASSERT_TRUE(c.form);
  ASSERT_TRUE(Sent(c.form, kTrayMessage, 0, WM_LBUTTONDBLCLK));
  ASSERT_TRUE(ShowsSteadily(c.form));
  if (GetParam() == SkinKind::Plain) {
    // The plain skin is the one in use: the form's background has its colour. (The window is
    // stay-on-top, so the screen shows it.)
    HWND memo = e2e::FindChild(c.form, "TMemo");
    ASSERT_TRUE(memo);
    RECT r{};
    GetWindowRect(memo, &r);
    POINT below{r.right - 4, r.bottom + 2};
    ScreenToClient(c.form, &below);
    EXPECT_TRUE(e2e::WaitUntil([&] { return ScreenPixel(c.form, below) == kPlainFormColour; }, kEffectSeconds))
        << std::hex << ScreenPixel(c.form, below);
  }
  ASSERT_TRUE(SentOnce(c.form, WM_CLOSE, 0, 0, nullptr, kHandleMs));
  EXPECT_TRUE(c.process->WaitExit(30)) << "the client did not end";
}

INSTANTIATE_TEST_SUITE_P(Skins, DrivenFromOutside, testing::Values(SkinKind::Own, SkinKind::Plain),
                         [](const testing::TestParamInfo<SkinKind>& info) {
                           return std::string(info.param == SkinKind::Own ? "OwnSkin" : "PlainSkin");
                         });

}  // namespace
