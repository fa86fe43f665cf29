// The client's stored layout against its form's table: each component's class, place, size,
// caption, font, skin section and tab order, the form's own settings and its popup menu.
#include <gtest/gtest.h>

#include "support/stored_layout_table.h"
#include "client_classes.h"
#include "client_system.h"
#include "message_form.h"
#include "rtl/sysutils.h"

namespace {

using layout_table::kAny;
using layout_table::TRow;

// Creates one real client form and compares it with its stored layout. The form's start-up code
// runs as well, so the tray call, the two names and the current directory are replaced before it
// is created.
TEST(ClientLayoutTest, MessageFormLayoutIsItsTable) {
  // Both registrations come before CreateForm, because building a form from its layout needs the
  // component classes by name.
  qv::InitializeClassLibrary();
  client::RegisterClientClasses();
  // No tray icon, no names of this machine: the form only has to be created.
  client::System().ShellNotifyIcon = [](DWORD, NOTIFYICONDATAA*) { return TRUE; };
  client::System().UserName = [] { return std::string("anna"); };
  client::System().ComputerName = [] { return std::string("pc1"); };
  char tmp[MAX_PATH] = {0};
  GetTempPathA(MAX_PATH, tmp);
  // The form takes its start directory from the current one and looks for CLIENT.INI there. A new
  // folder named after the process id keeps settings of the machine out of the test and keeps
  // parallel runs apart.
  const std::string saved = qv::GetCurrentDir();
  const std::string start = std::string(tmp) + "qvclient-layout-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(start.c_str(), nullptr);
  ASSERT_TRUE(qv::SetCurrentDir(start));

  client::TForm1* f = nullptr;
  // CreateForm stores the new form in f through the reference, hence the null check that follows.
  qv::Application->CreateForm(f);
  ASSERT_NE(f, nullptr);
  const qv::TLayoutObject layout = layout_table::StoredLayout("TFORM1");
  layout_table::CheckForm(layout, "TForm1",
                          {{"Caption", "Netzwerknachricht"},
                           {"BorderStyle", "bsSingle"},
                           {"BorderIcons", "[biSystemMenu, biMinimize]"},
                           {"FormStyle", "fsStayOnTop"},
                           {"Position", "poDesktopCenter"},
                           {"ClientWidth", "321"},
                           {"ClientHeight", "186"},
                           {"Font.Name", "MS Sans Serif"},
                           {"Font.Height", "-11"},
                           {"OnCreate", "FormCreate"},
                           {"OnShow", "FormShow"},
                           {"OnCloseQuery", "FormCloseQuery"},
                           {"OnDestroy", "FormDestroy"}});
  // Shared by the two heading labels. AutoSize is off, so they keep the full width of 304 and
  // centring has an effect even on short text.
  const std::vector<std::pair<std::string, std::string>> heading = {
      {"Alignment", "taCenter"}, {"AutoSize", "False"}, {"Font.Style", "[fsBold]"}};
  const TRow rows[] = {
      {"sLabel1", "TsLabel", 121, 144, kAny, kAny, nullptr, kAny},
      {"sLabel2", "TsLabel", 121, 164, kAny, kAny, nullptr, kAny},
      {"sLabel3", "TsLabel", 9, 5, 304, 13, "Nachricht von...", kAny, heading},
      {"sLabel4", "TsLabel", 9, 21, 304, 13, ".......", kAny, heading},
      {"Memo1", "TMemo", 8, 40, 305, 97, nullptr, 0, {{"Alignment", "taCenter"}, {"Enabled", "False"}}},
      {"sBitBtn1", "TsBitBtn", 8, 144, 97, 33, "OK", 1,
       {{"SkinData.SkinSection", "BUTTON"}, {"OnClick", "sBitBtn1Click"}}},
      {"sSkinManager1", "TsSkinManager", kAny, kAny, kAny, kAny, nullptr, kAny,
       {{"SkinDirectory", "c:\\Skins"},
        {"SkinName", "Snow Leopard (internal)"},
        {"SkinInfo", "6.38"},
        {"MenuSupport.IcoLineSkin", "ICOLINE"},
        {"ThirdParty.ThirdEdits", " \r\nTMemo"},
        {"ThirdParty.ThirdButtons", "TButton"},
        {"ThirdParty.ThirdStatusBar", "TStatusBar"}}},
      {"sSkinProvider1", "TsSkinProvider", kAny, kAny, kAny, kAny, nullptr, kAny,
       {{"SkinData.SkinSection", "FORM"}, {"ShowAppIcon", "False"}}},
      // Disabled, with the default interval of 1000 ms.
      {"Timer1", "TTimer", kAny, kAny, kAny, kAny, nullptr, kAny,
       {{"Enabled", "False"}, {"Interval", "<not stored>"}, {"OnTimer", "Timer1Timer"}}},
      {"PopupMenu1", "TPopupMenu", kAny, kAny, kAny, kAny},
      {"Quorvelffnen1", "TMenuItem", kAny, kAny, kAny, kAny, "Quorvel \xF6""ffnen", kAny,
       {{"OnClick", "Quorvelffnen1Click"}}},
      {"Quorvelbeenden1", "TMenuItem", kAny, kAny, kAny, kAny, "Quorvel beenden", kAny,
       {{"OnClick", "Quorvelbeenden1Click"}}},
  };
  for (const TRow& row : rows) layout_table::Check(layout, f, row);
  EXPECT_EQ(f->ClientWidth(), 321);
  EXPECT_EQ(f->ClientHeight(), 186);
  // The count is asserted first because the next two lines index into the menu.
  ASSERT_EQ(f->PopupMenu1->Items()->Count(), 2);
  EXPECT_EQ(f->PopupMenu1->Items()->Items(0), f->Quorvelffnen1);
  EXPECT_EQ(f->PopupMenu1->Items()->Items(1), f->Quorvelbeenden1);

  // The form goes first: its destruction removes the tray icon through the replaced
  // ShellNotifyIcon. Resetting the system calls earlier would send that request to the real shell.
  qv::Free(f);
  client::ResetSystem();
  // The process has to leave the folder before it can be deleted, since Windows does not remove a
  // directory that is some process's current one. RemoveDirectoryA also takes only an empty
  // folder.
  qv::SetCurrentDir(saved);
  RemoveDirectoryA(start.c_str());
}

}  // namespace
