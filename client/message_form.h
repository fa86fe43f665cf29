// The client's only form: the stay-on-top message window. It starts hidden with an icon
// in the notification area, polls the shared folder on its timer and shows a message
// that is new and addressed to everybody, to this computer or to this user.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <memory>
#include <string>

#include "gui/buttons/bitbtn.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "forms/controls/skinned_label.h"
#include "gui/forms/menus.h"
#include "gui/messages/timer.h"
#include "classes/ini_files.h"
#include "classes/streams.h"

namespace client {

using namespace qv;

// The tray icon's callback message.
constexpr UINT WM_TRAYICON = WM_USER + 1;

// How much of "QUORVEL.TXT" the message window takes in.
constexpr int64_t kMaxMessageTextBytes = 1 << 20;

// The message text from Stream's position to its end, at most kMaxMessageTextBytes: what
// the file holds as it is read, also when another program shortens or lengthens it
// meanwhile. False when the stream cannot be read.
bool ReadMessageText(TStream& Stream, std::string& Text);

class TForm1 : public TForm {
  QV_CLASS(TForm1)
 public:
  explicit TForm1(TComponent* AOwner);

  // Published components, filled from the stored layout.
  skin::TsLabel* sLabel1 = nullptr;
  skin::TsLabel* sLabel2 = nullptr;
  skin::TsLabel* sLabel3 = nullptr;
  skin::TsLabel* sLabel4 = nullptr;
  TMemo* Memo1 = nullptr;
  TBitBtn* sBitBtn1 = nullptr;
  TTimer* Timer1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Quorvelffnen1 = nullptr;
  TMenuItem* Quorvelbeenden1 = nullptr;

  // Published handlers.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void sBitBtn1Click(TObject* Sender);
  void Quorvelffnen1Click(TObject* Sender);
  void Quorvelbeenden1Click(TObject* Sender);

  // Loads the message text, sets the captions, shows the window and plays the sound. A text
  // that cannot be opened or read raises before anything is shown.
  void ShowMessageBlock();

  // Message methods: the tray icon's callback, WM_SYSCOMMAND, WM_QUERYENDSESSION.
  void Dispatch(TMessage& Message) override;

  std::string StartDir;
  std::string SharedDir;
  std::string CClose = "1";
  std::string CSound = "1";
  std::string UserName;
  std::string ComputerName;
  std::string LastDateTime;
  // The header last read; Selection upper-cased.
  std::string Time;
  std::string Sender;
  std::string DateTime;
  std::string Selection;
  std::string ReceiveAll;
  std::string ReceiveMachine;
  std::string ReceiveUser;

  // The tray icon record as it was added (zero until then).
  const NOTIFYICONDATAA& IconData() const { return iconData_; }

 private:
  void WMTrayIcon(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMQUERYENDSESSION(TMessage& Message);
  // The timer interval from a TIME text in seconds; a text that is no integer raises.
  void SetPollInterval(const std::string& Seconds);
  void AddTrayIcon();
  // One poll of the shared folder; errors leave it as exceptions.
  void Poll();
  // "QUORVEL.TXT" into the memo (its first MiB); EFOpenError when it cannot be opened,
  // EReadError when it cannot be read.
  void LoadMessageText();

  NOTIFYICONDATAA iconData_{};
  bool polling_ = false;
  // The header was there at creation but could not be read: the first read takes it as
  // seen when its stamp (size and last write time) is still the one noted at creation.
  bool takeHeaderAsSeen_ = false;
  std::string unreadHeaderStamp_;
  // Size and last write time of a file as one text; empty when they cannot be read.
  static std::string HeaderStamp(const std::string& FileName);
};

extern TForm1* Form1;

}  // namespace client
