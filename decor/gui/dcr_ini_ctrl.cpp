/*
 * Keeps the choices of where a program's small settings live and how a value's text is coded.
 * Setting the target resolves itAuto to the registry and creates or frees the in-memory ini file,
 * so that object exists only while the effective target is itMemIniFile. EncodeValue and
 * DecodeValue are a pair steered by the same crypt mode and key: what one does, the other undoes
 * in reverse order, or both hand the text to the events.
 */
#include "gui/dcr_ini_ctrl.h"

#include <windows.h>

#include "classes/publish.h"
#include "core/dcr_text.h"
#include "gui/dcr_system.h"
#include "rtl/sysutils.h"

namespace qv::decor {

namespace {
const std::vector<std::string> kPrefixNames{"ppWindows", "ppSystem", "ppProgram", "ppFixed"};
// The names keep the order of TDCRRegRootKey, so a name's position equals its enum value.
const std::vector<std::string> kRootNames{"rpClassesRoot", "rpCurrentUser", "rpLocalMachine",
                                          "rpUsers", "rpCurrentConfig", "rpDynData"};
const std::vector<std::string> kTargetNames{"itIniFile", "itRegistry", "itAuto", "itMemIniFile"};
const std::vector<std::string> kCryptNames{"icmKey", "icmTextKey", "icmCustom"};
}  // namespace

QV_SIMPLE_CLASS(TDCRMemIniFile, TMemIniFile)

QV_BEGIN_CLASS(TDCRIniCtrl, TDCRCustomComponent)
  p.Str("About", &TDCRIniCtrl::About, &TDCRIniCtrl::SetAbout);
  // The last argument equals the initial value of common_ in the class, as 16 does for maxEntries_
  // and 31467 for encKey_; change both sides together.
  p.Bool("Common", &TDCRIniCtrl::Common, &TDCRIniCtrl::SetCommon, true);
  p.Bool("NetUser", &TDCRIniCtrl::NetUser, &TDCRIniCtrl::SetNetUser);
  p.Str("IniFile", &TDCRIniCtrl::IniFile, &TDCRIniCtrl::SetIniFile);
  p.Str("User", &TDCRIniCtrl::User, &TDCRIniCtrl::SetUser);
  p.Enum("IniPrefix", kPrefixNames, &TDCRIniCtrl::IniPrefix, &TDCRIniCtrl::SetIniPrefix);
  p.Enum("RegRoot", kRootNames, &TDCRIniCtrl::RegRoot, &TDCRIniCtrl::SetRegRoot);
  p.Str("RegPath", &TDCRIniCtrl::RegPath, &TDCRIniCtrl::SetRegPath);
  p.Bool("AlphaCounter", &TDCRIniCtrl::AlphaCounter, &TDCRIniCtrl::SetAlphaCounter);
  p.Int("MaxEntries", &TDCRIniCtrl::MaxEntries, &TDCRIniCtrl::SetMaxEntries, 16);
  p.Enum("Target", kTargetNames, &TDCRIniCtrl::Target, &TDCRIniCtrl::SetTarget);
  p.Int("EncKey", &TDCRIniCtrl::EncKey, &TDCRIniCtrl::SetEncKey, 31467);
  p.Bool("Encoded", &TDCRIniCtrl::Encoded, &TDCRIniCtrl::SetEncoded);
  p.Enum("CryptMode", kCryptNames, &TDCRIniCtrl::CryptMode, &TDCRIniCtrl::SetCryptMode);
  p.Event("OnEncodeString", &TDCRIniCtrl::OnEncodeString);
  p.Event("OnDecodeString", &TDCRIniCtrl::OnDecodeString);
QV_END_CLASS

TDCRMemIniFile::~TDCRMemIniFile() {
  // Destructors are noexcept by default, so an exception leaving this one would end the program.
  try {
    UpdateFile();
  } catch (...) {
    // A destructor cannot report: the settings that could not be written are lost, as
    // when the program ends while the disk is gone.
  }
}

TDCRIniCtrl::TDCRIniCtrl(TComponent* AOwner) : TDCRCustomComponent(AOwner) {}

TDCRIniCtrl::~TDCRIniCtrl() { FreeMemIni(); }

// Clears the member before freeing, so nothing reached while the object writes itself out can find
// a half-destroyed file through MemIniFile().
void TDCRIniCtrl::FreeMemIni() {
  TDCRMemIniFile* m = memIni_;
  memIni_ = nullptr;
  if (m) Free(m);
}

// Switching on overwrites user_ at once; switching off leaves the name that was fetched.
void TDCRIniCtrl::SetNetUser(bool v) {
  netUser_ = v;
  if (v) user_ = GetNetUserName();
}

void TDCRIniCtrl::SetIniFile(const std::string& v) {
  // Empty stays empty: it stands for the executable's name.
  std::string ext = ExtractFileExt(v);
  // Without its dot, the extension of a name ending in a bare dot is empty too: "app" and "app."
  // both become "app.INI", while "app.cfg" stays as it is.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  iniFile_ = !v.empty() && IsBlank(ext) ? ChangeFileExt(v, ".INI") : v;
  if (effectiveTarget_ == itMemIniFile && memIni_) memIni_->Rename(iniFile_);
}

void TDCRIniCtrl::SetAlphaCounter(bool v) {
  if (v == alphaCounter_) return;
  alphaCounter_ = v;
  // A limit of 30 drops to 26 here and does not come back when the counter is switched off.
  if (alphaCounter_ && maxEntries_ > 26) maxEntries_ = 26;
}

void TDCRIniCtrl::SetMaxEntries(uint8_t v) {
  // Too large a value is ignored, not clamped: with the counter on and a limit of 16, setting 30
  // leaves 16.
  if (v == maxEntries_ || (alphaCounter_ && v > 26)) return;
  maxEntries_ = v;
}

void TDCRIniCtrl::SetTarget(TDCRIniTarget v) {
  // target_ keeps itAuto for reading back, while all decisions use the resolved value.
  const TDCRIniTarget effective = v == itAuto ? itRegistry : v;
  // The memory ini file is written before anything changes: when the file cannot be
  // written the error reaches the caller and the settings stay in memory under the old
  // target, so the caller may try again (another file name, say).
  if (effective != itMemIniFile && memIni_) memIni_->UpdateFile();
  target_ = v;
  effectiveTarget_ = effective;
  if (effectiveTarget_ != itMemIniFile) {
    // The explicit write above comes first because the destructor's own write swallows its errors.
    FreeMemIni();
  } else if (!memIni_) {
    memIni_ = Create<TDCRMemIniFile>(FullIniFileName());
  }
}

// With ppFixed the name is returned with whatever directory it has. Any other prefix drops that
// directory: "C:\X\app.ini" gives the prefix's directory followed by "app.ini".
std::string TDCRIniCtrl::FullIniFileName() const {
  const std::string name = iniFile_.empty() ? ChangeFileExt(ParamStr(0), ".INI") : iniFile_;
  if (iniPrefix_ == ppFixed) return name;
  return PathOfPrefix(iniPrefix_, true) + ExtractFileName(name);
}

std::string TDCRIniCtrl::GetNetUserName() { return LoggedOnUserName(); }

std::string TDCRIniCtrl::EncodeValue(const std::string& Text) {
  switch (cryptMode_) {
    case icmKey:
      return ScrambleText(Text, encKey_);
    case icmTextKey:
      return SixBitEncode(ScrambleText(Text, encKey_));
    case icmCustom:
    default: {
      std::string data = Text;
      // The handler edits a copy in place, so the caller's text is untouched.
      OnEncodeString(this, data);
      return data;
    }
  }
}

// Gives back the original text only under the crypt mode and key that were set when it was
// encoded.
std::string TDCRIniCtrl::DecodeValue(const std::string& Text) {
  switch (cryptMode_) {
    case icmKey:
      return UnscrambleText(Text, encKey_);
    case icmTextKey:
      return UnscrambleText(SixBitDecode(Text), encKey_);
    case icmCustom:
    default: {
      std::string data = Text;
      OnDecodeString(this, data);
      return data;
    }
  }
}

}  // namespace qv::decor
