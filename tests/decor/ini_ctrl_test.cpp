// The ini control: naming rules, entry limits, the in-memory ini file and value coding.
#include <gtest/gtest.h>

#include <windows.h>

#include "gui/dcr_ini_ctrl.h"
#include "gui/dcr_system.h"
#include "platform/gui_test_support.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"
#include "support/temp_dir.h"

namespace qv::decor {
namespace {

std::string WindowsDir() {
  char buf[MAX_PATH];
  // The returned length leaves out the terminating null, so exactly the path's characters are
  // copied.
  const UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
  return std::string(buf, n);
}

TEST(IniCtrl, Defaults) {
  TDCRIniCtrl c(nullptr);
  EXPECT_TRUE(c.Common());
  EXPECT_FALSE(c.NetUser());
  EXPECT_EQ(c.IniPrefix(), ppWindows);
  EXPECT_EQ(c.RegRoot(), rpCurrentUser);
  EXPECT_EQ(c.MaxEntries(), 16);
  EXPECT_EQ(c.Target(), itAuto);
  EXPECT_EQ(c.EffectiveTarget(), itRegistry);
  EXPECT_EQ(c.EncKey(), 31467);
  EXPECT_EQ(c.CryptMode(), icmKey);
  // The default name is the program's own with its extension replaced, placed in the Windows
  // folder: prog.exe gives prog.INI there.
  EXPECT_EQ(c.FullIniFileName(),
            IncludeTrailingPathDelimiter(WindowsDir()) + ExtractFileName(ChangeFileExt(ParamStr(0), ".INI")));
}


// An extension is added where the name has none or ends in a bare dot, with blanks after the dot
// dropped. A name that has an extension keeps it, path included, and an empty name stays empty.
TEST(IniCtrl, IniFileNamesGetTheirExtension) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"einstellungen", "einstellungen.INI"},
               {"einstellungen.", "einstellungen.INI"},
               {"einstellungen.  ", "einstellungen.INI"},
               {"einstellungen.cfg", "einstellungen.cfg"},
               {"c:\\daten\\prog.ini", "c:\\daten\\prog.ini"},
               {"", ""}};
  TDCRIniCtrl c(nullptr);
  for (const Case& k : cases) {
    c.SetIniFile(k.in);
    EXPECT_EQ(c.IniFile(), k.out) << k.in;
  }
  c.SetIniFile("c:\\daten\\prog.ini");
  c.SetIniPrefix(ppFixed);
  EXPECT_EQ(c.FullIniFileName(), "c:\\daten\\prog.ini");
  // ppFixed took the stored path as it is; ppProgram keeps only its file name and puts that in the
  // program's folder.
  c.SetIniPrefix(ppProgram);
  EXPECT_EQ(c.FullIniFileName(), ExtractFilePath(ParamStr(0)) + "prog.ini");
}

TEST(IniCtrl, AlphaCounterLimitsMaxEntries) {
  TDCRIniCtrl c(nullptr);
  c.SetMaxEntries(40);
  // Switching the alpha counter on cuts the 40 already set to 26, and later values are capped the
  // same way: 30 becomes 26, 20 stays.
  c.SetAlphaCounter(true);
  EXPECT_EQ(c.MaxEntries(), 26);
  c.SetMaxEntries(30);
  EXPECT_EQ(c.MaxEntries(), 26);
  c.SetMaxEntries(20);
  EXPECT_EQ(c.MaxEntries(), 20);
  c.SetAlphaCounter(false);
  c.SetMaxEntries(200);
  EXPECT_EQ(c.MaxEntries(), 200);
}

TEST(IniCtrl, MemoryIniFileIsWrittenWhenTheTargetChangesAway) {
  qv_test::TempDir dir("inictrl");
  TDCRIniCtrl c(nullptr);
  c.SetIniPrefix(ppFixed);
  c.SetIniFile(dir.File("werte.ini"));
  c.SetTarget(itMemIniFile);
  ASSERT_NE(c.MemIniFile(), nullptr);
  c.MemIniFile()->WriteString("SET", "A", "1");
  // The entry written under the old name stays in memory and goes to andere.INI when the target
  // changes.
  c.SetIniFile(dir.File("andere"));
  EXPECT_EQ(c.MemIniFile()->FileName(), dir.File("andere.INI")) << "renamed without reloading";
  c.SetTarget(itIniFile);
  EXPECT_EQ(c.MemIniFile(), nullptr);
  EXPECT_NE(qv_test::TempDir::ReadAll(dir.File("andere.INI")).find("A=1"), std::string::npos);
}

TEST(IniCtrl, AFailedWriteOfTheMemoryIniFileReachesTheCallerAndKeepsTheSettings) {
  qv_test::TempDir dir("inictrl");
  TDCRIniCtrl c(nullptr);
  c.SetIniPrefix(ppFixed);
  c.SetIniFile(dir.File("fehlt\\werte.ini"));  // a folder that does not exist
  c.SetTarget(itMemIniFile);
  ASSERT_NE(c.MemIniFile(), nullptr);
  c.MemIniFile()->WriteString("SET", "A", "1");
  // Each pass meets the same failure because the failed write leaves target, object and entry as
  // they were. itAuto is tried too, since leaving for the registry must write the file just as
  // leaving for itIniFile does.
  for (TDCRIniTarget away : {itIniFile, itAuto}) {
    EXPECT_THROW(c.SetTarget(away), EFCreateError) << away;
    EXPECT_EQ(c.Target(), itMemIniFile);
    EXPECT_EQ(c.EffectiveTarget(), itMemIniFile);
    ASSERT_NE(c.MemIniFile(), nullptr);
    EXPECT_EQ(c.MemIniFile()->ReadString("SET", "A", ""), "1");
  }
  // Another name, and the settings reach the disk.
  c.SetIniFile(dir.File("werte.ini"));
  c.SetTarget(itRegistry);
  EXPECT_EQ(c.MemIniFile(), nullptr);
  EXPECT_EQ(c.EffectiveTarget(), itRegistry);
  EXPECT_NE(qv_test::TempDir::ReadAll(dir.File("werte.ini")).find("A=1"), std::string::npos);
}

TEST(IniCtrl, ValueCodingByMode) {
  TDCRIniCtrl c(nullptr);
  // Bytes above 0x7F are included to try the coding on more than ASCII. The space after the last
  // of them also ends the hex escape, which would otherwise take in the digits 123.
  const std::string text = "geheim \xE4\xF6\xFC 123";
  for (TDCRIniCryptMode m : {icmKey, icmTextKey}) {
    c.SetCryptMode(m);
    const std::string coded = c.EncodeValue(text);
    EXPECT_NE(coded, text);
    EXPECT_EQ(c.DecodeValue(coded), text);
  }
  c.SetCryptMode(icmTextKey);
  EXPECT_EQ(c.EncodeValue("abc").substr(0, 3), "3: ");
  c.SetCryptMode(icmCustom);
  EXPECT_EQ(c.EncodeValue(text), text) << "without handlers the text is kept";
}

TEST(IniCtrl, NetUserTakesTheLoggedOnUser) {
  TDCRIniCtrl c(nullptr);
  c.SetNetUser(true);
  EXPECT_EQ(c.User(), LoggedOnUserName());
  // Two empty strings would satisfy the comparison above, so the name must also be non-empty.
  EXPECT_FALSE(c.User().empty());
}

}  // namespace
}  // namespace qv::decor
