/*
 * Moves settings between the form's controls, the admin's ini file and the live fields of Form1.
 * FormCreate fills the controls from the file and passes folder and log state on to Form1; OK
 * writes the controls back and passes on the folder, while clicks on the log box flip the log
 * state directly. CCLOSE and CSOUND carry the two client options as text and are refreshed from
 * their boxes before either file is written. Form1 must exist before FormCreate runs, because its
 * StartDir gives the file's path.
 */
#include "settings_form.h"

#include "admin_settings.h"
#include "classes/publish.h"
#include "client_settings.h"
#include "compose_form.h"
#include "info_form.h"
#include "message_header.h"
#include "classes/ini_files.h"
#include "rtl/sysutils.h"

#include <optional>

namespace admin {

TForm2* Form2 = nullptr;

QV_BEGIN_CLASS(TForm2, TForm)
  p.Field("sLabel1", &TForm2::sLabel1);
  p.Field("sLabel2", &TForm2::sLabel2);
  p.Field("sEdit1", &TForm2::sEdit1);
  p.Field("sButton1", &TForm2::sButton1);
  p.Field("sComboBox1", &TForm2::sComboBox1);
  p.Field("sButton2", &TForm2::sButton2);
  p.Field("sButton3", &TForm2::sButton3);
  p.Field("sButton5", &TForm2::sButton5);
  p.Field("sButton4", &TForm2::sButton4);
  p.Field("sCheckBox2", &TForm2::sCheckBox2);
  p.Field("sCheckBox3", &TForm2::sCheckBox3);
  p.Field("sCheckBox1", &TForm2::sCheckBox1);
  p.Method("FormCreate", &TForm2::FormCreate);
  p.Method("sButton1Click", &TForm2::sButton1Click);
  p.Method("sButton2Click", &TForm2::sButton2Click);
  p.Method("sButton3Click", &TForm2::sButton3Click);
  p.Method("sButton4Click", &TForm2::sButton4Click);
  p.Method("sButton5Click", &TForm2::sButton5Click);
  p.Method("sCheckBox1Click", &TForm2::sCheckBox1Click);
QV_END_CLASS

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {}

namespace {
// "0" clears, "1" checks, anything else leaves the box as it is.
void SetBoxFromValue(TCustomCheckBox* box, const std::string& value) {
  if (const std::optional<bool> on = quorvel::SwitchValue(value)) box->SetChecked(*on);
}

std::string SettingsFile() { return Form1->StartDir + "\\" + kAdminSettingsFile; }
}  // namespace

void TForm2::FormCreate(TObject*) {
  const std::string file = SettingsFile();
  // Without a file the controls keep their initial state, and Form1's folder and log state stay
  // untouched.
  if (!FileExists(file)) return;
  std::string log;
  {
    TIniFile ini(file);
    sEdit1->SetText(ini.ReadString(kAdminSettingsSection, kAdminSharedDirKey, Form1->StartDir));
    sComboBox1->SetText(ini.ReadString(kAdminSettingsSection, kAdminPollTimeKey, quorvel::kDefaultPollSeconds));
    CCLOSE = ini.ReadString(kAdminSettingsSection, kAdminClientCloseKey, "1");
    CSOUND = ini.ReadString(kAdminSettingsSection, kAdminClientSoundKey, "1");
    log = ini.ReadString(kAdminSettingsSection, kAdminLogKey, "0");
  }
  Form1->SharedDir = sEdit1->Text();
  SetBoxFromValue(sCheckBox1, log);
  // A value other than "0" or "1" leaves the box alone, yet the string keeps that text until
  // TakeClientOptionsFromBoxes replaces it.
  SetBoxFromValue(sCheckBox2, CCLOSE);
  SetBoxFromValue(sCheckBox3, CSOUND);
  // Setting "LogFile" above ran its click handler; the box's state is what counts.
  Form1->LogEnabled = sCheckBox1->Checked();
}

void TForm2::sButton1Click(TObject*) {
  std::string folder;
  // Fills in the edit only; Form1 learns of the folder when OK is clicked.
  if (Dialogs().BrowseForFolder(Application->Handle(), "Gemeinsames Verzeichnis", folder)) sEdit1->SetText(folder);
}

void TForm2::TakeClientOptionsFromBoxes() {
  CCLOSE = quorvel::SwitchText(sCheckBox2->Checked());
  CSOUND = quorvel::SwitchText(sCheckBox3->Checked());
}

void TForm2::sButton2Click(TObject*) {
  const std::string log = quorvel::SwitchText(sCheckBox1->Checked());
  // Must come before the writes below, which store the strings and not the boxes.
  TakeClientOptionsFromBoxes();
  {
    TIniFile ini(SettingsFile());
    ini.WriteString(kAdminSettingsSection, kAdminSharedDirKey, sEdit1->Text());
    ini.WriteString(kAdminSettingsSection, kAdminPollTimeKey, sComboBox1->Text());
    ini.WriteString(kAdminSettingsSection, kAdminLogKey, log);
    ini.WriteString(kAdminSettingsSection, kAdminClientCloseKey, CCLOSE);
    ini.WriteString(kAdminSettingsSection, kAdminClientSoundKey, CSOUND);
  }
  // Puts the folder into force at once, without reading the file again.
  Form1->SharedDir = sEdit1->Text();
  Close();
}

void TForm2::sButton3Click(TObject*) { Close(); }

// Takes the folder from the edit, not from Form1, so values not yet saved with OK go into the
// client's file too. The admin's file is not written and the form stays open.
void TForm2::sButton4Click(TObject*) {
  TakeClientOptionsFromBoxes();
  TIniFile ini(Form1->StartDir + "\\" + quorvel::kClientSettingsFile);
  ini.WriteString(quorvel::kClientSettingsSection, quorvel::kClientSharedDirKey, sEdit1->Text());
  ini.WriteString(quorvel::kClientSettingsSection, quorvel::kClientCloseKey, CCLOSE);
  ini.WriteString(quorvel::kClientSettingsSection, quorvel::kClientSoundKey, CSOUND);
}

void TForm2::sButton5Click(TObject*) { Form4->Show(); }

// Flips the flag without looking at the box, so it relies on the two agreeing beforehand;
// FormCreate sets the flag from the box after loading a file.
void TForm2::sCheckBox1Click(TObject*) { Form1->LogEnabled = !Form1->LogEnabled; }

}  // namespace admin
