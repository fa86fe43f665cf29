/*
 * Lets the administrator compose a message and turns the form's state into a message header and
 * text. FormCreate sets the folders and names, the check boxes keep one kind of recipient chosen,
 * and the send button gathers it all for WriteMessageFiles. The poll time comes from a combo box
 * on Form2, so that form must exist before a send. Log lines go through the LogLine member, which
 * is filled before each call of WriteLog.
 */
#include "compose_form.h"

#include <windows.h>

#include "classes/publish.h"
#include "client_settings.h"
#include "machine_names.h"
#include "message_files.h"
#include "message_header.h"
#include "message_log.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "classes/ini_files.h"
#include "rtl/sysutils.h"
#include "settings_form.h"

namespace admin {

namespace {
// A moment as the header's "DATETIME" and the log's lines show it: date, a blank, time.
std::string StampText(TDateTime when) { return DateToStr(when) + " " + TimeToStr(when); }
}  // namespace

TForm1* Form1 = nullptr;

// The strings are the names by which the stored layout finds fields and handlers, so renaming a
// member must leave its string in step with the layout.
QV_BEGIN_CLASS(TForm1, TForm)
  p.Field("sLabel1", &TForm1::sLabel1);
  p.Field("sLabel2", &TForm1::sLabel2);
  p.Field("Memo1", &TForm1::Memo1);
  p.Field("sBitBtn1", &TForm1::sBitBtn1);
  p.Field("sCheckBox1", &TForm1::sCheckBox1);
  p.Field("sCheckBox2", &TForm1::sCheckBox2);
  p.Field("sCheckBox3", &TForm1::sCheckBox3);
  p.Field("sEdit1", &TForm1::sEdit1);
  p.Field("sBitBtn2", &TForm1::sBitBtn2);
  p.Method("FormCreate", &TForm1::FormCreate);
  p.Method("sCheckBox1MouseUp", &TForm1::sCheckBox1MouseUp);
  p.Method("sCheckBox2MouseUp", &TForm1::sCheckBox2MouseUp);
  p.Method("sCheckBox3MouseUp", &TForm1::sCheckBox3MouseUp);
  p.Method("sBitBtn1Click", &TForm1::sBitBtn1Click);
  p.Method("sBitBtn2Click", &TForm1::sBitBtn2Click);
  p.Method("WriteLog", &TForm1::WriteLog);
QV_END_CLASS

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

void TForm1::FormCreate(TObject*) {
  // Both folders begin as the current directory but are kept apart: messages go to SharedDir, the
  // log to StartDir, so changing one leaves the other alone.
  StartDir = GetCurrentDir();
  SharedDir = GetCurrentDir();
  LogEnabled = false;
  UserName = quorvel::CurrentUserName();
  // This caption is more than display: a send takes the sender from it, for the header and for the
  // log.
  sLabel1->SetCaption(UserName);
  ComputerName = quorvel::LocalComputerName();
  sLabel2->SetCaption(ComputerName);
}

// The three boxes act like radio buttons on mouse-up; "An alle " needs no selection.
void TForm1::SetRecipients(bool all, bool machines, bool users) {
  sCheckBox1->SetChecked(all);
  sCheckBox2->SetChecked(machines);
  sCheckBox3->SetChecked(users);
  // Disabling the field keeps its text, so a selection already typed is there again when machines
  // or users are chosen.
  sEdit1->SetEnabled(!all);
}

void TForm1::sCheckBox1MouseUp(TObject*, TMouseButton, TShiftState, int, int) { SetRecipients(true, false, false); }
void TForm1::sCheckBox2MouseUp(TObject*, TMouseButton, TShiftState, int, int) { SetRecipients(false, true, false); }
void TForm1::sCheckBox3MouseUp(TObject*, TMouseButton, TShiftState, int, int) { SetRecipients(false, false, true); }

void TForm1::sBitBtn2Click(TObject*) { Form2->Show(); }

void TForm1::sBitBtn1Click(TObject*) {
  // The three switches go out side by side with the selection text, which is written even when
  // "all" is on and its field is disabled.
  const std::string all = quorvel::SwitchText(sCheckBox1->Checked());
  const std::string machine = quorvel::SwitchText(sCheckBox2->Checked());
  const std::string user = quorvel::SwitchText(sCheckBox3->Checked());

  // Nothing is locked between the programs, so a client may poll at any moment: the text
  // goes into place first, then the complete header replaces the old one (message_files.h).
  TDateTime now = Now();
  WriteMessageFiles(SharedDir,
                    {{quorvel::kHeaderTime, Form2->sComboBox1->Text()},
                     {quorvel::kHeaderSender, sLabel1->Caption()},
                     {quorvel::kHeaderDateTime, StampText(now)},
                     {quorvel::kHeaderReceiveAll, all},
                     {quorvel::kHeaderReceiveMachine, machine},
                     {quorvel::kHeaderReceiveUser, user},
                     {quorvel::kHeaderSelection, sEdit1->Text()}},
                    Memo1->Lines()->Text());

  // Reached only when the files were written, because WriteMessageFiles raises on failure. The
  // time is taken anew, so the log can show a later moment than the header.
  if (LogEnabled) {
    now = Now();
    LogLine = StampText(now) + ": Nachricht gesendet";
    WriteLog();
    now = Now();
    LogLine = StampText(now) + ": Absender: " + sLabel1->Caption();
    WriteLog();
    TStrings* lines = Memo1->Lines();
    int count = lines->Count();
    // Each memo line becomes its own log entry: a message of three lines gives five entries with
    // the two above, an empty memo just those two.
    for (int i = 0; i < count; ++i) {
      LogLine = "Nachricht: " + lines->Get(i);
      WriteLog();
    }
  }
}

void TForm1::WriteLog() {
  // Tests the switch itself because it is also published as a method and so can be called outside
  // a send.
  if (LogEnabled) AppendMessageLogLine(StartDir, LogLine);
}

}  // namespace admin
