// The compose form: recipient boxes, sending, the message files and the log.
#include <regex>

#include "admin_fixture.h"
#include "machine_names.h"
#include "rtl/sysutils.h"

using admin::Form1;
using admin::Form2;

namespace {

// One mouse-up case: box counts from 1, so the test takes boxes[box - 1], and rightButton picks
// the mouse button that is released over it.
struct BoxCase {
  int box;  // 1 "An alle ", 2 "An Arbeitsplätze", 3 "An Benutzer"
  bool rightButton;
};

// Joins the admin fixture with a BoxCase parameter, so the same test body runs once per case with
// freshly created forms.
class RecipientBoxes : public AdminFormsTest, public ::testing::WithParamInterface<BoxCase> {};

// The three boxes act as a radio group under the mouse. With box 2, all three start checked and
// the mouse-up must leave boxes[1] checked, boxes[0] and boxes[2] cleared and sEdit1 enabled.
TEST_P(RecipientBoxes, MouseUpLeavesExactlyThatBoxChecked) {
  CreateForms();
  qv::TCustomCheckBox* boxes[] = {Form1->sCheckBox1, Form1->sCheckBox2, Form1->sCheckBox3};
  const BoxCase c = GetParam();
  // Start from a muddle of states that only the keyboard could make.
  for (qv::TCustomCheckBox* b : boxes) b->SetChecked(true);
  // The edit starts in the opposite of its expected end state: enabled for box 1, which must
  // disable it, and disabled for boxes 2 and 3, which must enable it. Started the right way round,
  // the later check would pass even if the mouse-up did nothing.
  Form1->sEdit1->SetEnabled(c.box == 1);
  MouseUp(boxes[c.box - 1], c.rightButton);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i]->Checked(), i == c.box - 1) << "box " << i + 1;
  EXPECT_EQ(Form1->sEdit1->Enabled(), c.box != 1);
  // The windows show the same states.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(SendMessageA(boxes[i]->Handle(), BM_GETCHECK, 0, 0), i == c.box - 1 ? BST_CHECKED : BST_UNCHECKED);
}

// Both buttons are run for every box because the right one must select just as the left one does.
INSTANTIATE_TEST_SUITE_P(EachBoxEachButton, RecipientBoxes,
                         ::testing::Values(BoxCase{1, false}, BoxCase{2, false}, BoxCase{3, false},
                                           BoxCase{1, true}, BoxCase{2, true}, BoxCase{3, true}));

TEST_F(AdminFormsTest, StartsWithNamesAndEverybodyChecked) {
  CreateForms();
  EXPECT_EQ(qv::Application->Title(), "Quorvel - Admin");
  EXPECT_EQ(qv::Application->MainForm(), Form1);
  EXPECT_EQ(Form1->Caption(), "Netzwerknachricht");
  // Both folders begin as the start folder; tests that send switch to a separate shared folder
  // first, which keeps the message files apart from the log.
  EXPECT_EQ(Form1->StartDir, StartDir());
  EXPECT_EQ(Form1->SharedDir, StartDir());
  EXPECT_FALSE(Form1->LogEnabled);
  EXPECT_EQ(Form1->sLabel1->Caption(), quorvel::CurrentUserName());
  EXPECT_EQ(Form1->sLabel2->Caption(), quorvel::LocalComputerName());
  // The computer name's label keeps its right edge at 311 whatever the name's width.
  EXPECT_EQ(Form1->sLabel2->Left() + Form1->sLabel2->Width(), 311);
  EXPECT_TRUE(Form1->sCheckBox1->Checked());
  EXPECT_FALSE(Form1->sCheckBox2->Checked());
  EXPECT_FALSE(Form1->sCheckBox3->Checked());
  EXPECT_TRUE(Form1->sEdit1->Enabled());  // only a mouse-up disables it
  // The label is single-byte ANSI text. The hex escape ends at E4 because the following t is no
  // hex digit; a letter from a to f there would be read as part of it.
  EXPECT_EQ(Form1->sCheckBox2->Caption(), "An Arbeitspl\xE4tze");
  EXPECT_EQ(Form1->ClientWidth(), 321);
  EXPECT_EQ(Form1->ClientHeight(), 241);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(admin::Form4->Visible());
}

struct SendCase {
  bool all, machine, user;
};

// Same pairing of fixture and parameter as RecipientBoxes, here with the wanted state of all three
// boxes.
class SendFlags : public AdminFormsTest, public ::testing::WithParamInterface<SendCase> {};

// Sending must write the three flags independently, without forcing them into one choice.
TEST_P(SendFlags, WritesEachBoxAsItStands) {
  CreateForms();
  UseSharedFolder();
  const SendCase c = GetParam();
  // Keyboard toggling: no mouse-up, so any combination can stand.
  qv::TCustomCheckBox* boxes[] = {Form1->sCheckBox1, Form1->sCheckBox2, Form1->sCheckBox3};
  bool want[] = {c.all, c.machine, c.user};
  // The form starts with the first box checked, so just the boxes that differ are toggled. For
  // {false, true, false} that means boxes 1 and 2, while box 3 is left alone.
  for (int i = 0; i < 3; ++i)
    if (boxes[i]->Checked() != want[i]) KeyboardToggle(boxes[i]);
  Form1->sEdit1->SetText("pc1, PC2");
  Click(Form1->sBitBtn1);
  ASSERT_TRUE(messages.empty()) << messages.front();
  std::string ini = SharedFile("QUORVEL.INI");
  EXPECT_EQ(Ini(ini, "RECEIVE_ALL"), c.all ? "1" : "0");
  EXPECT_EQ(Ini(ini, "RECEIVE_MACHINE"), c.machine ? "1" : "0");
  EXPECT_EQ(Ini(ini, "RECEIVE_USER"), c.user ? "1" : "0");
  EXPECT_EQ(Ini(ini, "SELECTION"), "pc1, PC2");
  EXPECT_EQ(Ini(ini, "SENDER"), Form1->sLabel1->Caption());
}

// No box, all boxes, and the first with the third are states a mouse-up cannot leave behind; the
// other three have a single box checked.
INSTANTIATE_TEST_SUITE_P(KeyboardStates, SendFlags,
                         ::testing::Values(SendCase{false, false, false}, SendCase{true, true, true},
                                           SendCase{true, false, false}, SendCase{false, true, false},
                                           SendCase{false, false, true}, SendCase{true, false, true}));

TEST_F(AdminFormsTest, HeaderKeysInTheirOrderAndTextAsTheMemoHoldsIt) {
  CreateForms();
  UseSharedFolder();
  // Keys written by anyone else stay.
  e2e::WriteFile(SharedFile("QUORVEL.INI"), "[OTHER]\r\nX=1\r\n[SET]\r\nFOREIGN=keep\r\n");
  Form1->Memo1->Lines()->SetText("erste\r\nzweite\r\n\r\nvierte");
  Click(Form1->sBitBtn1);
  ASSERT_TRUE(messages.empty());
  std::string text = e2e::ReadFile(SharedFile("QUORVEL.INI"));
  // regex_match must cover the whole file, so an extra, missing or reordered key fails. The new
  // keys follow FOREIGN inside the existing [SET] section, and the group captures the time stamp
  // for the checks below.
  std::regex expected(
      "\\[OTHER\\]\r\nX=1\r\n\\[SET\\]\r\nFOREIGN=keep\r\nTIME=120\r\nSENDER=[^\r\n]*\r\n"
      "DATETIME=([^\r\n]+)\r\nRECEIVE_ALL=1\r\nRECEIVE_MACHINE=0\r\nRECEIVE_USER=0\r\nSELECTION=\r\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(text, m, expected)) << text;
  // Date, one blank, time, in the system's short date and long time formats.
  std::string stamp = m[1];
  std::string today = qv::DateToStr(qv::Date());
  // rfind with position 0 can match at the start alone, which makes this a prefix test.
  EXPECT_EQ(stamp.rfind(today + " ", 0), 0u) << stamp;
  EXPECT_GT(stamp.size(), today.size() + 1);
  // No line break is added after the last line.
  EXPECT_EQ(e2e::ReadFile(SharedFile("QUORVEL.TXT")), "erste\r\nzweite\r\n\r\nvierte");
}

// An empty memo still replaces the old message with an empty file, and it adds no "Nachricht: "
// line to the log.
TEST_F(AdminFormsTest, EmptyMemoGivesEmptyTextAndOnlyTheTwoDatedLogLines) {
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  e2e::WriteFile(SharedFile("QUORVEL.TXT"), "old message");
  Click(Form1->sBitBtn1);
  ASSERT_TRUE(messages.empty());
  EXPECT_EQ(e2e::ReadFile(SharedFile("QUORVEL.TXT")), "");
  auto lines = Lines(e2e::ReadFile(StartFile("Quorvel.LOG")));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(".+ .+: Nachricht gesendet"))) << lines[0];
  // Comparing from ": Absender: " to the end leaves out the time stamp, which changes from run to
  // run.
  EXPECT_EQ(lines[1].substr(lines[1].find(": Absender: ")), ": Absender: " + Form1->sLabel1->Caption());
}

// The entry written beforehand shows that the log is appended to: 1 old line + 2 dated lines + 3
// memo lines = 6.
TEST_F(AdminFormsTest, ThreeMemoLinesAppendFiveLogLines) {
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  e2e::WriteFile(StartFile("Quorvel.LOG"), "earlier entry\r\n");
  Form1->Memo1->Lines()->SetText("eins\r\nzwei\r\ndrei\r\n");  // a final line break adds no line
  Click(Form1->sBitBtn1);
  ASSERT_TRUE(messages.empty());
  auto lines = Lines(e2e::ReadFile(StartFile("Quorvel.LOG")));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "earlier entry");
  std::string today = qv::DateToStr(qv::Date());
  EXPECT_EQ(lines[1].rfind(today + " ", 0), 0u);
  EXPECT_EQ(lines[2].rfind(today + " ", 0), 0u);
  EXPECT_EQ(lines[3], "Nachricht: eins");
  EXPECT_EQ(lines[4], "Nachricht: zwei");
  EXPECT_EQ(lines[5], "Nachricht: drei");
}

// The log takes the lines as wrapped on screen, while the message file takes the text without the
// wraps.
TEST_F(AdminFormsTest, WordWrappedParagraphIsLoggedAsTheMemoShowsIt) {
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  std::string paragraph;
  // Ten words of 6 characters and thirty of 7, blanks included, give 270 characters without a line
  // break.
  for (int i = 0; i < 40; ++i) paragraph += "Wort" + std::to_string(i) + " ";
  Form1->Memo1->Lines()->SetText(paragraph);
  int shown = Form1->Memo1->Lines()->Count();
  // If the paragraph fitted on one line, the counts below would agree without testing any
  // wrapping.
  ASSERT_GT(shown, 1) << "the memo should wrap the paragraph";
  Click(Form1->sBitBtn1);
  auto lines = Lines(e2e::ReadFile(StartFile("Quorvel.LOG")));
  EXPECT_EQ(lines.size(), static_cast<size_t>(2 + shown));
  // The text file keeps the paragraph whole.
  EXPECT_EQ(e2e::ReadFile(SharedFile("QUORVEL.TXT")), paragraph);
}

// The second pass sends "bald" over the "30" already stored, so TIME is rewritten on each send and
// is not checked for being a number.
TEST_F(AdminFormsTest, TimeIsTheComboTextEvenAfterAbbruchAndWhenNotANumber) {
  CreateForms();
  UseSharedFolder();
  for (std::string typed : {"30", "bald"}) {
    Form2->Show();
    Form2->sComboBox1->SetText(typed);
    Click(Form2->sButton3);  // "Abbruch" reverts nothing
    EXPECT_FALSE(Form2->Visible());
    Click(Form1->sBitBtn1);
    EXPECT_EQ(Ini(SharedFile("QUORVEL.INI"), "TIME"), typed);
  }
  EXPECT_TRUE(messages.empty());
}

// The header file is the first write to fail, and that ends the send: one message appears, no text
// file is made and the log gets no entry.
TEST_F(AdminFormsTest, MissingSharedFolderShowsTheWriteErrorAndChangesNothingElse) {
  CreateForms();
  std::string missing = SharedDir() + "\\fehlt";
  Form1->SharedDir = missing;
  Form1->LogEnabled = true;
  e2e::WriteFile(StartFile("Quorvel.LOG"), "before\r\n");
  Click(Form1->sBitBtn1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Quorvel - Admin: nach " + missing + "\\QUORVEL.INI kann nicht geschrieben werden.");
  EXPECT_FALSE(e2e::FileExists(missing + "\\QUORVEL.TXT"));
  EXPECT_EQ(e2e::ReadFile(StartFile("Quorvel.LOG")), "before\r\n");
}

TEST_F(AdminFormsTest, LogThatCannotBeWrittenIsIgnored) {
  CreateForms();
  UseSharedFolder();
  Form1->LogEnabled = true;
  // A directory bearing the log's name makes opening the file for writing fail, whatever rights
  // the test runs with.
  CreateDirectoryA(StartFile("Quorvel.LOG").c_str(), nullptr);
  Click(Form1->sBitBtn1);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(e2e::FileExists(SharedFile("QUORVEL.TXT")));
}

// While logging is off the file is not even created. WriteLog leaves LogLine as it is, so two
// calls append the same line twice, each with its own line break.
TEST_F(AdminFormsTest, WriteLogDoesNothingWhileLoggingIsOff) {
  CreateForms();
  Form1->LogLine = "line";
  Form1->WriteLog();
  EXPECT_FALSE(e2e::FileExists(StartFile("Quorvel.LOG")));
  Form1->LogEnabled = true;
  Form1->WriteLog();
  Form1->WriteLog();
  EXPECT_EQ(e2e::ReadFile(StartFile("Quorvel.LOG")), "line\r\nline\r\n");
}

// The clicks return while the opened forms are still visible; a modal form would hold the first
// click until it was closed.
TEST_F(AdminFormsTest, EinstellungenShowsTheSettingsFormModeless) {
  CreateForms();
  Click(Form1->sBitBtn2);
  EXPECT_TRUE(Form2->Visible());
  Click(Form2->sButton5);  // "Info..."
  EXPECT_TRUE(admin::Form4->Visible());
  Click(admin::Form4->sButton1);
  EXPECT_FALSE(admin::Form4->Visible());
}

}  // namespace
