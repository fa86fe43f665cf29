// Ini files: TIniFile on the system's profile functions (one call per read or write) and
// TMemIniFile, which keeps the text in memory until UpdateFile.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "classes/object.h"
#include "classes/strings.h"

namespace qv {

class TCustomIniFile : public TObject {
  QV_CLASS(TCustomIniFile)
 public:
  explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) = 0;
  // A failed write raises EIniFileException "nach %s kann nicht geschrieben werden".
  virtual void WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) = 0;
  // Decimal, "$" or "0x" hexadecimal; anything else gives def.
  int ReadInteger(const std::string& section, const std::string& ident, int def);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  // Any integer other than 0 is true; "1" and "0" are written.
  bool ReadBool(const std::string& section, const std::string& ident, bool def);
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  virtual void ReadSection(const std::string& section, TStrings* strings) = 0;  // the keys
  virtual void ReadSections(TStrings* strings) = 0;
  virtual void ReadSectionValues(const std::string& section, TStrings* strings) = 0;
  virtual void EraseSection(const std::string& section) = 0;
  virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
  virtual void UpdateFile() = 0;
  // A section exists when it has at least one key.
  bool SectionExists(const std::string& section);
  virtual bool ValueExists(const std::string& section, const std::string& ident);

 protected:
  std::string fileName_;
};

class TIniFile : public TCustomIniFile {
  QV_CLASS(TIniFile)
 public:
  explicit TIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {}
  ~TIniFile() override;

  // One GetPrivateProfileStringA into a 2048-byte buffer: at most 2047 characters.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) override;
  // One WritePrivateProfileStringA.
  void WriteString(const std::string& section, const std::string& ident,
                   const std::string& value) override;
  void ReadSection(const std::string& section, TStrings* strings) override;
  void ReadSections(TStrings* strings) override;
  void ReadSectionValues(const std::string& section, TStrings* strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  void UpdateFile() override;  // flushes the system's cache of the file
};

// The file's text in memory: section and key names without case, values as written after
// "=", the first of two equal sections wins for reads, nothing reaches the file before
// UpdateFile.
class TMemIniFile : public TCustomIniFile {
  QV_CLASS(TMemIniFile)
 public:
  explicit TMemIniFile(std::string fileName);
  ~TMemIniFile() override;

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) override;
  void WriteString(const std::string& section, const std::string& ident,
                   const std::string& value) override;
  void ReadSection(const std::string& section, TStrings* strings) override;
  void ReadSections(TStrings* strings) override;  // also repeated sections
  void ReadSectionValues(const std::string& section, TStrings* strings) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  bool ValueExists(const std::string& section, const std::string& ident) override;
  void UpdateFile() override;  // writes the text to FileName (EFCreateError)

  void Clear();
  void GetStrings(TStrings* list);
  void SetStrings(TStrings* list);
  // Takes another file name; with reload the text is read from it.
  void Rename(const std::string& fileName, bool reload);

 private:
  struct Section {
    std::string Name;
    std::unique_ptr<TStringList> Lines;  // name=value lines and lines without "="
  };
  TStringList* FindSection(const std::string& name) const;
  TStringList* AddSection(const std::string& name);
  void LoadValues();

  std::vector<Section> sections_;
};

}  // namespace qv
