#include "message_form.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "classes/publish.h"
#include "client_settings.h"
#include "client_system.h"
#include "message_header.h"
#include "rtl/consts.h"
#include "classes/ini_files.h"
#include "classes/streams.h"
#include "rtl/sysutils.h"

namespace client {

TForm1* Form1 = nullptr;

QV_BEGIN_CLASS(TForm1, TForm)
  p.Field("sLabel1", &TForm1::sLabel1);
  p.Field("sLabel2", &TForm1::sLabel2);
  p.Field("sLabel3", &TForm1::sLabel3);
  p.Field("sLabel4", &TForm1::sLabel4);
  p.Field("Memo1", &TForm1::Memo1);
  p.Field("sBitBtn1", &TForm1::sBitBtn1);
  p.Field("Timer1", &TForm1::Timer1);
  p.Field("PopupMenu1", &TForm1::PopupMenu1);
  p.Field("Quorvelffnen1", &TForm1::Quorvelffnen1);
  p.Field("Quorvelbeenden1", &TForm1::Quorvelbeenden1);
  p.Method("FormCreate", &TForm1::FormCreate);
  p.Method("FormShow", &TForm1::FormShow);
  p.Method("FormCloseQuery", &TForm1::FormCloseQuery);
  p.Method("FormDestroy", &TForm1::FormDestroy);
  p.Method("Timer1Timer", &TForm1::Timer1Timer);
  p.Method("sBitBtn1Click", &TForm1::sBitBtn1Click);
  p.Method("Quorvelffnen1Click", &TForm1::Quorvelffnen1Click);
  p.Method("Quorvelbeenden1Click", &TForm1::Quorvelbeenden1Click);
QV_END_CLASS

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

void TForm1::FormCreate(TObject*) {
  StartDir = GetCurrentDir();
  CClose = "1";
  CSound = "1";

  UserName = UpperCase(System().UserName());
  sLabel1->SetCaption(UserName);
  ComputerName = UpperCase(System().ComputerName());
  sLabel2->SetCaption(ComputerName);

  Sender.clear();

  // Without "CLIENT.INI" the shared folder stays empty: the header is then looked for at
  // the root of the current drive.
  const std::string settings = StartDir + "\\" + quorvel::kClientSettingsFile;
  if (FileExists(settings)) {
    TIniFile ini(settings);
    SharedDir = ini.ReadString(quorvel::kClientSettingsSection, quorvel::kClientSharedDirKey, StartDir);
    CClose = ini.ReadString(quorvel::kClientSettingsSection, quorvel::kClientCloseKey, CClose);
    CSound = ini.ReadString(quorvel::kClientSettingsSection, quorvel::kClientSoundKey, "1");
  }

  // A message already in the shared folder counts as seen.
  // A header that exists but cannot be read just now is taken as seen on the first tick
  // that reads it, unless it was written anew in between: then it holds a new message.
  const std::string header = quorvel::MessageHeaderPath(SharedDir);
  if (FileExists(header)) {
    std::unique_ptr<quorvel::TMessageHeader> ini = quorvel::ReadMessageHeader(header);
    if (ini) {
      Time = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderTime, quorvel::kDefaultPollSeconds);
      LastDateTime = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderDateTime, "");
      SetPollInterval(Time);
    } else {
      takeHeaderAsSeen_ = true;
      unreadHeaderStamp_ = HeaderStamp(header);
    }
  }

  Timer1->SetEnabled(true);
  AddTrayIcon();

  if (const std::optional<bool> mayEnd = quorvel::SwitchValue(CClose)) Quorvelbeenden1->SetEnabled(*mayEnd);
}

std::string TForm1::HeaderStamp(const std::string& FileName) {
  // Size and last write time: readable also while another program holds the file.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(FileName.c_str(), GetFileExInfoStandard, &data)) return std::string();
  return std::to_string(data.nFileSizeHigh) + ":" + std::to_string(data.nFileSizeLow) + ":" +
         std::to_string(data.ftLastWriteTime.dwHighDateTime) + ":" + std::to_string(data.ftLastWriteTime.dwLowDateTime);
}

void TForm1::AddTrayIcon() {
  iconData_ = NOTIFYICONDATAA{};
  iconData_.cbSize = NOTIFYICONDATAA_V1_SIZE;
  iconData_.hWnd = Handle();
  iconData_.uID = 0;
  iconData_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  iconData_.uCallbackMessage = WM_TRAYICON;
  iconData_.hIcon = Application ? Application->Icon() : nullptr;
  static const char kTip[] = "Quorvel - Client";
  static_assert(sizeof kTip <= 64);
  memcpy(iconData_.szTip, kTip, sizeof kTip);
  System().ShellNotifyIcon(NIM_ADD, &iconData_);
}

void TForm1::SetPollInterval(const std::string& Seconds) {
  // Computed wide and kept inside the timer's range: a negative time stops the timer as
  // "0" does, a very long one waits as long as the system timer can.
  int64_t ms = static_cast<int64_t>(StrToInt(Seconds)) * 1000;
  if (ms < 0) ms = 0;
  if (ms > USER_TIMER_MAXIMUM) ms = USER_TIMER_MAXIMUM;
  Timer1->SetInterval(static_cast<unsigned>(ms));
}

void TForm1::Timer1Timer(TObject*) {
  // A tick that arrives while an earlier one still runs is skipped: the error box of a
  // failed tick runs its own message loop, and without this every further tick would
  // open another box inside the open one.
  if (polling_) return;
  polling_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{polling_};
  try {
    Poll();
  } catch (const std::exception& e) {
    // Shown here, while the tick still counts as running.
    if (!Application) throw;
    Application->HandleException(this, e);
  }
}

void TForm1::Poll() {
  const std::string header = quorvel::MessageHeaderPath(SharedDir);
  if (!FileExists(header)) return;
  // One snapshot of the header; one that cannot be read just now (held by another program,
  // a network hiccup) skips the tick and leaves everything as it was.
  std::unique_ptr<quorvel::TMessageHeader> ini = quorvel::ReadMessageHeader(header);
  if (!ini) return;
  Time = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderTime, quorvel::kDefaultPollSeconds);
  Sender = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderSender, "");
  DateTime = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderDateTime, "");
  Selection = UpperCase(quorvel::MessageHeaderValue(*ini, quorvel::kHeaderSelection, ""));
  ReceiveAll = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderReceiveAll, "0");
  ReceiveMachine = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderReceiveMachine, "0");
  ReceiveUser = quorvel::MessageHeaderValue(*ini, quorvel::kHeaderReceiveUser, "0");
  if (takeHeaderAsSeen_) {
    takeHeaderAsSeen_ = false;
    // Taken after the read: a header replaced meanwhile counts as new, so a message that
    // arrived while the header could not be read is shown (at worst one seen at start is
    // shown once more), never swallowed.
    const std::string now = HeaderStamp(header);
    if (unreadHeaderStamp_.empty() || now == unreadHeaderStamp_) LastDateTime = DateTime;
  }

  // Three independent tests: a message addressed twice is shown twice. A text that cannot
  // be opened or read raises: the tick shows the error and ends here, so the next tick
  // tries again.
  if (ReceiveAll == "1" && DateTime != LastDateTime) ShowMessageBlock();
  if (ReceiveMachine == "1" && Pos(sLabel2->Caption(), Selection) > 0 && DateTime != LastDateTime)
    ShowMessageBlock();
  if (ReceiveUser == "1" && Pos(sLabel1->Caption(), Selection) > 0 && DateTime != LastDateTime)
    ShowMessageBlock();

  SetPollInterval(Time);
  LastDateTime = DateTime;
  System().Trace(std::string("tick") + kTraceSeparator + DateTime);
}

void TForm1::ShowMessageBlock() {
  LoadMessageText();
  sLabel3->SetCaption("Nachricht von " + Sender);
  sLabel4->SetCaption(DateTime);
  Show();
  Hide();
  Show();
  System().Trace(std::string("show") + kTraceSeparator + sLabel3->Caption() + kTraceSeparator +
                 sLabel4->Caption());
  const std::string sound = StartDir + "\\SOUND.WAV";
  if (FileExists(sound) && CSound == "1") System().PlayWave(sound.c_str(), SND_ASYNC);
}

void TForm1::LoadMessageText() {
  // At most the first MiB: a huge file dropped into the share would otherwise hold the
  // GUI thread for minutes while the memo takes it in.
  std::unique_ptr<TStream> file = System().OpenText(quorvel::MessageTextPath(SharedDir));
  std::string text;
  if (!ReadMessageText(*file, text)) throw EReadError(SReadError);
  Memo1->Lines()->SetText(text);
}

bool ReadMessageText(TStream& Stream, std::string& Text) {
  // Read until the file ends, not up to a size taken first: the admin may rewrite the file
  // in place meanwhile, and a shorter file simply ends sooner.
  Text.clear();
  return ReadCapped([&Stream](char* buffer, size_t count) { return Stream.Read(buffer, static_cast<int64_t>(count)); },
                    Text, static_cast<size_t>(kMaxMessageTextBytes));
}

void TForm1::FormShow(TObject*) {
  // The application window is the taskbar button: hide it.
  if (HWND owner = GetWindow(Handle(), GW_OWNER)) ShowWindow(owner, SW_HIDE);
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  if (const std::optional<bool> mayEnd = quorvel::SwitchValue(CClose)) CanClose = *mayEnd;
}

void TForm1::FormDestroy(TObject*) {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = HandleAllocated() ? Handle() : iconData_.hWnd;
  data.uID = 0;
  System().ShellNotifyIcon(NIM_DELETE, &data);
}

void TForm1::sBitBtn1Click(TObject*) { Hide(); }
void TForm1::Quorvelffnen1Click(TObject*) { Show(); }
void TForm1::Quorvelbeenden1Click(TObject*) { Close(); }

void TForm1::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_TRAYICON:
      WMTrayIcon(m);
      return;
    case WM_SYSCOMMAND:
      WMSysCommand(m);
      return;
    case WM_QUERYENDSESSION:
      WMQUERYENDSESSION(m);
      return;
  }
  TForm::Dispatch(m);
}

void TForm1::WMTrayIcon(TMessage& m) {
  switch (m.LParam) {
    case WM_LBUTTONDBLCLK:
      Show();
      Hide();
      Show();
      break;
    case WM_RBUTTONUP: {
      System().SetForegroundWindow(Handle());
      POINT p{0, 0};
      System().GetCursorPos(&p);
      System().Popup(PopupMenu1, p.x, p.y);
      break;
    }
    default:
      break;
  }
}

void TForm1::WMSysCommand(TMessage& m) {
  if ((m.WParam & 0xFFF0) == SC_MINIMIZE) {
    Hide();
    return;
  }
  TForm::Dispatch(m);
}

void TForm1::WMQUERYENDSESSION(TMessage& m) {
  // Default handling first (it asks FormCloseQuery), then log-off is never blocked.
  TForm::Dispatch(m);
  m.Result = 1;
}

}  // namespace client
