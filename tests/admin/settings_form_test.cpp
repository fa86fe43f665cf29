// The settings form: "ADMIN.INI", "CLIENT.INI", the folder chooser and the logging switch.
#include "admin_fixture.h"

using admin::Form1;
using admin::Form2;

namespace {

// With no ADMIN.INI at creation, "OK" stores what the layout left in the controls: an empty
// folder, 120 seconds and three cleared boxes. These differ from the defaults for keys absent from
// an existing file, where the interval becomes 10 and CCLOSE becomes 1.
TEST_F(AdminFormsTest, OkWithoutAdminIniWritesTheStoredDefaults) {
  CreateForms();
  Form2->Show();
  Click(Form2->sButton2);
  ASSERT_TRUE(messages.empty());
  EXPECT_EQ(e2e::ReadFile(StartFile("ADMIN.INI")),
            "[SET]\r\nPATH=\r\nTIME=120\r\nLOG=0\r\nCCLOSE=0\r\nCSOUND=0\r\n");
  EXPECT_EQ(Form1->SharedDir, "");
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Form2->CCLOSE, "0");
  EXPECT_EQ(Form2->CSOUND, "0");
}

TEST_F(AdminFormsTest, AdminIniIsReadAtCreation) {
  e2e::WriteFile(StartFile("ADMIN.INI"),
                 "[SET]\r\nPATH=" + SharedDir() + "\r\nTIME=45\r\nLOG=1\r\nCCLOSE=0\r\nCSOUND=1\r\n");
  CreateForms();
  EXPECT_EQ(Form2->sEdit1->Text(), SharedDir());
  EXPECT_EQ(Form2->sComboBox1->Text(), "45");
  EXPECT_EQ(Form1->SharedDir, SharedDir());
  EXPECT_TRUE(Form1->LogEnabled);
  EXPECT_TRUE(Form2->sCheckBox1->Checked());
  EXPECT_FALSE(Form2->sCheckBox2->Checked());
  EXPECT_TRUE(Form2->sCheckBox3->Checked());
  EXPECT_EQ(Form2->CCLOSE, "0");
  EXPECT_EQ(Form2->CSOUND, "1");
}

// An absent PATH becomes the start directory, an absent TIME becomes 10 and an absent CCLOSE
// becomes 1. "ja" and "2" are neither "0" nor "1", so their boxes stay cleared as the layout has
// them, yet CSOUND still holds the raw text "2".
TEST_F(AdminFormsTest, MissingKeysTakeTheirDefaultsAndOddValuesLeaveTheBoxes) {
  e2e::WriteFile(StartFile("ADMIN.INI"), "[SET]\r\nLOG=ja\r\nCSOUND=2\r\n");
  CreateForms();
  EXPECT_EQ(Form2->sEdit1->Text(), StartDir());
  EXPECT_EQ(Form2->sComboBox1->Text(), "10");
  EXPECT_EQ(Form2->CCLOSE, "1");
  EXPECT_EQ(Form2->CSOUND, "2");
  EXPECT_FALSE(Form2->sCheckBox1->Checked());
  EXPECT_TRUE(Form2->sCheckBox2->Checked());
  EXPECT_FALSE(Form2->sCheckBox3->Checked());
  EXPECT_FALSE(Form1->LogEnabled);
}

TEST_F(AdminFormsTest, OkSavesTheFieldsInOrderAndHandsTheFolderOver) {
  CreateForms();
  Form2->Show();
  Form2->sEdit1->SetText(SharedDir());
  Form2->sComboBox1->SetText("15");
  Click(Form2->sCheckBox1);
  Click(Form2->sCheckBox3);
  // Logging is already on here, before "OK" is pressed: the click itself switches it, while the
  // folder waits for the save.
  EXPECT_TRUE(Form1->LogEnabled);
  Click(Form2->sButton2);
  ASSERT_TRUE(messages.empty());
  EXPECT_EQ(e2e::ReadFile(StartFile("ADMIN.INI")),
            "[SET]\r\nPATH=" + SharedDir() + "\r\nTIME=15\r\nLOG=1\r\nCCLOSE=0\r\nCSOUND=1\r\n");
  EXPECT_EQ(Form1->SharedDir, SharedDir());
}

TEST_F(AdminFormsTest, LogFileFlipsLoggingOnEveryClickMouseOrKeyboard) {
  CreateForms();
  Click(Form2->sCheckBox1);
  EXPECT_TRUE(Form1->LogEnabled);
  KeyboardToggle(Form2->sCheckBox1);
  EXPECT_FALSE(Form1->LogEnabled);
  KeyboardToggle(Form2->sCheckBox1);
  EXPECT_TRUE(Form1->LogEnabled);
}

TEST_F(AdminFormsTest, ClientIniWritesTheFieldShownEvenUnsaved) {
  CreateForms();
  Form2->Show();
  Form2->sEdit1->SetText("\\\\server\\quorvel");
  Click(Form2->sCheckBox2);
  Click(Form2->sButton4);
  ASSERT_TRUE(messages.empty());
  // The UNC path has to arrive with its backslashes unchanged; the four in the literal are two in
  // the file.
  EXPECT_EQ(e2e::ReadFile(StartFile("CLIENT.INI")), "[SET]\r\nPATH=\\\\server\\quorvel\r\nCCLOSE=1\r\nCSOUND=0\r\n");
  EXPECT_TRUE(Form2->Visible());
  EXPECT_FALSE(e2e::FileExists(StartFile("ADMIN.INI")));
  // The folder typed into the field goes into CLIENT.INI only. Form1 keeps the start directory it
  // took at creation, because handing the folder over belongs to "OK".
  EXPECT_EQ(Form1->SharedDir, StartDir());
}

TEST_F(AdminFormsTest, FailedOkKeepsTheFormOpenAndTheFolderUnchanged) {
  CreateForms();
  Form2->Show();
  // A directory that already has the file's name makes the write fail on any machine, whatever
  // rights the test runs with.
  CreateDirectoryA(StartFile("ADMIN.INI").c_str(), nullptr);  // cannot be written
  Form2->sEdit1->SetText(SharedDir());
  Click(Form2->sButton2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Quorvel - Admin: nach " + StartFile("ADMIN.INI") + " kann nicht geschrieben werden.");
  EXPECT_TRUE(Form2->Visible());
  // The folder is handed to Form1 only after a successful write, so a failed save leaves both the
  // form and the setting as they were.
  EXPECT_EQ(Form1->SharedDir, StartDir());
}

TEST_F(AdminFormsTest, FolderChooserReplacesTheFieldOnlyWhenAFolderIsChosen) {
  CreateForms();
  std::string title;
  std::string answer = "C:\\Freigabe";
  bool choose = true;
  // The lambda reads "choose" and "answer" by reference at each call, so the same replacement
  // first picks a folder and later cancels.
  qv::Dialogs().BrowseForFolder = [&](HWND, const std::string& t, std::string& folder) {
    title = t;
    if (!choose) return false;
    folder = answer;
    return true;
  };
  Form2->sEdit1->SetText("vorher");
  Click(Form2->sButton1);
  EXPECT_EQ(title, "Gemeinsames Verzeichnis");
  EXPECT_EQ(Form2->sEdit1->Text(), "C:\\Freigabe");
  choose = false;
  Click(Form2->sButton1);
  EXPECT_EQ(Form2->sEdit1->Text(), "C:\\Freigabe");
}

}  // namespace
