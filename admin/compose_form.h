// The compose form: the admin program's main form. The administrator types a message,
// chooses its recipients and sends it into the shared folder.
#pragma once
#include <string>

#include "gui/buttons/bitbtn.h"
#include "forms/controls/skinned_check_box.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "forms/controls/skinned_label.h"

namespace admin {

using namespace qv;

class TForm1 : public TForm {
  QV_CLASS(TForm1)
 public:
  explicit TForm1(TComponent* AOwner);

  // Published components, filled from the stored layout.
  skin::TsLabel* sLabel1 = nullptr;
  skin::TsLabel* sLabel2 = nullptr;
  TMemo* Memo1 = nullptr;
  TBitBtn* sBitBtn1 = nullptr;
  skin::TsCheckBox* sCheckBox1 = nullptr;
  skin::TsCheckBox* sCheckBox2 = nullptr;
  skin::TsCheckBox* sCheckBox3 = nullptr;
  TEdit* sEdit1 = nullptr;
  TBitBtn* sBitBtn2 = nullptr;

  // Published handlers.
  void FormCreate(TObject* Sender);
  void sCheckBox1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void sCheckBox2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void sCheckBox3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void sBitBtn1Click(TObject* Sender);
  void sBitBtn2Click(TObject* Sender);
  // Appends LogLine to "Quorvel.LOG" in the start directory when logging is on.
  void WriteLog();

  std::string StartDir;
  std::string SharedDir;
  bool LogEnabled = false;
  std::string LogLine;
  std::string UserName;
  std::string ComputerName;

 private:
  void SetRecipients(bool all, bool machines, bool users);
};

extern TForm1* Form1;

}  // namespace admin
