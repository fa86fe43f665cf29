// Where a program keeps small settings (ini file, registry or an ini file held in memory),
// whose settings they are, and how values are coded.
#pragma once
#include <cstdint>
#include <string>

#include "gui/dcr_component.h"
#include "gui/dcr_path_prefix.h"
#include "classes/ini_files.h"

namespace qv::decor {

enum TDCRRegRootKey { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TDCRIniTarget { itIniFile, itRegistry, itAuto, itMemIniFile };
enum TDCRIniCryptMode { icmKey, icmTextKey, icmCustom };
using TDCRIniCryptEvent = TEvent<void(TObject* Sender, std::string& Data)>;

// A memory ini file that writes itself to its file when it is freed.
class TDCRMemIniFile : public TMemIniFile {
  QV_CLASS(TDCRMemIniFile)
 public:
  using TMemIniFile::TMemIniFile;
  ~TDCRMemIniFile() override;
  // Takes another file name without reading it.
  void Rename(const std::string& FileName) { fileName_ = FileName; }
};

class TDCRIniCtrl : public TDCRCustomComponent {
  QV_CLASS(TDCRIniCtrl)
 public:
  explicit TDCRIniCtrl(TComponent* AOwner);
  ~TDCRIniCtrl() override;

  bool Common() const { return common_; }
  void SetCommon(bool v) { common_ = v; }
  bool NetUser() const { return netUser_; }
  void SetNetUser(bool v);
  const std::string& IniFile() const { return iniFile_; }
  void SetIniFile(const std::string& v);
  const std::string& User() const { return user_; }
  void SetUser(const std::string& v) { user_ = v; }
  TDCRPathPrefix IniPrefix() const { return iniPrefix_; }
  void SetIniPrefix(TDCRPathPrefix v) { iniPrefix_ = v; }
  TDCRRegRootKey RegRoot() const { return regRoot_; }
  void SetRegRoot(TDCRRegRootKey v) { regRoot_ = v; }
  const std::string& RegPath() const { return regPath_; }
  void SetRegPath(const std::string& v) { regPath_ = v; }
  bool AlphaCounter() const { return alphaCounter_; }
  void SetAlphaCounter(bool v);
  uint8_t MaxEntries() const { return maxEntries_; }
  void SetMaxEntries(uint8_t v);
  TDCRIniTarget Target() const { return target_; }
  void SetTarget(TDCRIniTarget v);
  TDCRIniTarget EffectiveTarget() const { return effectiveTarget_; }
  uint16_t EncKey() const { return encKey_; }
  void SetEncKey(uint16_t v) { encKey_ = v; }
  bool Encoded() const { return encoded_; }
  void SetEncoded(bool v) { encoded_ = v; }
  TDCRIniCryptMode CryptMode() const { return cryptMode_; }
  void SetCryptMode(TDCRIniCryptMode v) { cryptMode_ = v; }

  // The in-memory ini file while the effective target is itMemIniFile, else nil.
  TDCRMemIniFile* MemIniFile() const { return memIni_; }

  // IniFile (the executable's name with ".INI" when empty) in the prefix's directory.
  std::string FullIniFileName() const;
  virtual std::string GetNetUserName();
  virtual std::string EncodeValue(const std::string& Text);
  virtual std::string DecodeValue(const std::string& Text);

  TDCRIniCryptEvent OnEncodeString;
  TDCRIniCryptEvent OnDecodeString;

 private:
  void FreeMemIni();
  bool common_ = true;
  bool netUser_ = false;
  std::string iniFile_;
  std::string user_;
  TDCRPathPrefix iniPrefix_ = ppWindows;
  TDCRRegRootKey regRoot_ = rpCurrentUser;
  std::string regPath_;
  bool alphaCounter_ = false;
  uint8_t maxEntries_ = 16;
  TDCRIniTarget target_ = itAuto;
  TDCRIniTarget effectiveTarget_ = itRegistry;
  uint16_t encKey_ = 31467;
  bool encoded_ = false;
  TDCRIniCryptMode cryptMode_ = icmKey;
  TDCRMemIniFile* memIni_ = nullptr;
};

}  // namespace qv::decor
