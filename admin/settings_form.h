// The settings form: shared folder, poll interval, logging and the two client options;
// keeps "ADMIN.INI" and writes "CLIENT.INI".
#pragma once
#include <string>

#include "gui/buttons/button.h"
#include "forms/controls/skinned_check_box.h"
#include "gui/edits/combo_box.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "forms/controls/skinned_label.h"

namespace admin {

using namespace qv;

class TForm2 : public TForm {
  QV_CLASS(TForm2)
 public:
  explicit TForm2(TComponent* AOwner);

  skin::TsLabel* sLabel1 = nullptr;
  skin::TsLabel* sLabel2 = nullptr;
  TEdit* sEdit1 = nullptr;
  TButton* sButton1 = nullptr;
  TComboBox* sComboBox1 = nullptr;
  TButton* sButton2 = nullptr;
  TButton* sButton3 = nullptr;
  TButton* sButton5 = nullptr;
  TButton* sButton4 = nullptr;
  skin::TsCheckBox* sCheckBox2 = nullptr;
  skin::TsCheckBox* sCheckBox3 = nullptr;
  skin::TsCheckBox* sCheckBox1 = nullptr;

  void FormCreate(TObject* Sender);
  void sButton1Click(TObject* Sender);  // "...": folder chooser
  void sButton2Click(TObject* Sender);  // "OK": save "ADMIN.INI"
  void sButton3Click(TObject* Sender);  // "Abbruch"
  void sButton4Click(TObject* Sender);  // "CLIENT.INI erzeugen"
  void sButton5Click(TObject* Sender);  // "Info..."
  void sCheckBox1Click(TObject* Sender);  // "LogFile"

  // "1"/"0" (or whatever "ADMIN.INI" held), last read or written.
  std::string CCLOSE;
  std::string CSOUND;

 private:
  void TakeClientOptionsFromBoxes();
};

extern TForm2* Form2;

}  // namespace admin
