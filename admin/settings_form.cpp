#include "settings_form.h"

#include "classes/publish.h"
#include "client_settings.h"
#include "compose_form.h"
#include "info_form.h"
#include "classes/ini_files.h"
#include "rtl/sysutils.h"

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
  if (value == "0") box->SetChecked(false);
  else if (value == "1") box->SetChecked(true);
}
}  // namespace

void TForm2::FormCreate(TObject*) {
  std::string file = Form1->StartDir + "\\ADMIN.INI";
  if (!FileExists(file)) return;
  std::string log;
  {
    TIniFile ini(file);
    sEdit1->SetText(ini.ReadString("SET", "PATH", Form1->StartDir));
    sComboBox1->SetText(ini.ReadString("SET", "TIME", "10"));
    CCLOSE = ini.ReadString("SET", "CCLOSE", "1");
    CSOUND = ini.ReadString("SET", "CSOUND", "1");
    log = ini.ReadString("SET", "LOG", "0");
  }
  Form1->SharedDir = sEdit1->Text();
  SetBoxFromValue(sCheckBox1, log);
  SetBoxFromValue(sCheckBox2, CCLOSE);
  SetBoxFromValue(sCheckBox3, CSOUND);
  // Setting "LogFile" above ran its click handler; the box's state is what counts.
  Form1->LogEnabled = sCheckBox1->Checked();
}

void TForm2::sButton1Click(TObject*) {
  std::string folder;
  if (Dialogs().BrowseForFolder(Application->Handle(), "Gemeinsames Verzeichnis", folder)) sEdit1->SetText(folder);
}

void TForm2::TakeClientOptionsFromBoxes() {
  CCLOSE = sCheckBox2->Checked() ? "1" : "0";
  CSOUND = sCheckBox3->Checked() ? "1" : "0";
}

void TForm2::sButton2Click(TObject*) {
  std::string log = sCheckBox1->Checked() ? "1" : "0";
  TakeClientOptionsFromBoxes();
  {
    TIniFile ini(Form1->StartDir + "\\ADMIN.INI");
    ini.WriteString("SET", "PATH", sEdit1->Text());
    ini.WriteString("SET", "TIME", sComboBox1->Text());
    ini.WriteString("SET", "LOG", log);
    ini.WriteString("SET", "CCLOSE", CCLOSE);
    ini.WriteString("SET", "CSOUND", CSOUND);
  }
  Form1->SharedDir = sEdit1->Text();
  Close();
}

void TForm2::sButton3Click(TObject*) { Close(); }

void TForm2::sButton4Click(TObject*) {
  TakeClientOptionsFromBoxes();
  TIniFile ini(Form1->StartDir + "\\" + quorvel::kClientSettingsFile);
  ini.WriteString(quorvel::kClientSettingsSection, quorvel::kClientSharedDirKey, sEdit1->Text());
  ini.WriteString(quorvel::kClientSettingsSection, quorvel::kClientCloseKey, CCLOSE);
  ini.WriteString(quorvel::kClientSettingsSection, quorvel::kClientSoundKey, CSOUND);
}

void TForm2::sButton5Click(TObject*) { Form4->Show(); }

void TForm2::sCheckBox1Click(TObject*) { Form1->LogEnabled = !Form1->LogEnabled; }

}  // namespace admin
