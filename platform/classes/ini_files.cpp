// TCustomIniFile, TIniFile and TMemIniFile.
#include "classes/ini_files.h"

#include <windows.h>

#include "classes/update_scope.h"
#include "rtl/sysutils.h"

namespace qv {

namespace {
// Reads and writes ini settings behind one interface with two kinds of storage. The base helpers
// turn integers and booleans into text and go through the virtual ReadString, WriteString and
// ReadSection, so a storage has only text access to supply. One storage passes its reads and
// writes to the Windows profile functions. The other parses the file into an ordered list of
// sections when it is made, works on that list and writes the whole file back in UpdateFile, so
// changes not followed by that call are lost.
template <class C, class P>
const TClassInfo& PlainClass(const char* name) {
  // The static belongs to one instantiation, which is why C is a parameter although the body does
  // not use it: TIniFile and TMemIniFile have the same parent and would otherwise share one
  // record, named after whichever asked first.
  static const TClassInfo ci = [name] {
    TClassInfo c;
    c.Name = name;
    c.Parent = &P::StaticClass();
    return c;
  }();
  return ci;
}
}  // namespace

const TClassInfo& TCustomIniFile::StaticClass() { return PlainClass<TCustomIniFile, TObject>("TCustomIniFile"); }
const TClassInfo& TIniFile::StaticClass() { return PlainClass<TIniFile, TCustomIniFile>("TIniFile"); }
const TClassInfo& TMemIniFile::StaticClass() { return PlainClass<TMemIniFile, TCustomIniFile>("TMemIniFile"); }

// ---------------------------------------------------------------------------------------
// TCustomIniFile

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) {
  return StrToIntDef(ReadString(section, ident, std::string()), def);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) {
  // def travels as 1 or 0 through the integer read: with def true, a stored "yes" is no number,
  // comes back as 1 and reads as true.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TCustomIniFile::SectionExists(const std::string& section) {
  TStringList keys;
  ReadSection(section, &keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TStringList keys;
  ReadSection(section, &keys);
  return keys.IndexOf(ident) >= 0;
}

// ---------------------------------------------------------------------------------------
// TIniFile

namespace {

// A zero-separated list from GetPrivateProfileStringA with a null section or key; the
// buffer grows until the list fits.
std::vector<std::string> ProfileList(const char* section, const std::string& fileName) {
  std::vector<char> buf(16384);
  DWORD len;
  for (;;) {
    len = GetPrivateProfileStringA(section, nullptr, nullptr, buf.data(), static_cast<DWORD>(buf.size()),
                                   fileName.c_str());
    // For a null section or key the system cuts a list that does not fit and returns the size less
    // 2, so 16382 from the first 16384 bytes means another try. The buffer grows fourfold, to
    // 65536 and on to 2^26 bytes, where the loop takes what it has.
    if (len + 2 < buf.size() || buf.size() >= (1u << 26)) break;
    buf.resize(buf.size() * 4);
  }
  std::vector<std::string> out;
  size_t i = 0;
  // Each name ends in a zero and the list in one more, so an empty name marks the end.
  while (i < len && buf[i] != '\0') {
    std::string s(&buf[i]);
    i += s.size() + 1;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

TIniFile::~TIniFile() {
  // Hands anything the system still holds for the file to the disk.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str());
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) {
  char buf[2048];
  DWORD len = GetPrivateProfileStringA(section.c_str(), ident.c_str(), def.c_str(), buf, sizeof buf,
                                       fileName_.c_str());
  if (len >= sizeof buf) len = sizeof buf - 1;
  return std::string(buf, len);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), value.c_str(), fileName_.c_str()))
    throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
}

void TIniFile::ReadSection(const std::string& section, TStrings* strings) {
  WithinUpdate(*strings, [&] {
    strings->Clear();
    for (const std::string& key : ProfileList(section.c_str(), fileName_)) strings->Add(key);
  });
}

void TIniFile::ReadSections(TStrings* strings) {
  WithinUpdate(*strings, [&] {
    strings->Clear();
    for (const std::string& name : ProfileList(nullptr, fileName_)) strings->Add(name);
  });
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings* strings) {
  TStringList keys;
  ReadSection(section, &keys);
  WithinUpdate(*strings, [&] {
    strings->Clear();
    for (int i = 0; i < keys.Count(); ++i)
      strings->Add(keys.Get(i) + "=" + ReadString(section, keys.Get(i), std::string()));
  });
}

void TIniFile::EraseSection(const std::string& section) {
  if (!WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, fileName_.c_str()))
    throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  // A null value deletes the key; an empty one would leave it in place without text.
  WritePrivateProfileStringA(section.c_str(), ident.c_str(), nullptr, fileName_.c_str());
}

void TIniFile::UpdateFile() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str()); }

// ---------------------------------------------------------------------------------------
// TMemIniFile

TMemIniFile::TMemIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) { LoadValues(); }

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues() {
  // A file that does not exist is no error here: the object starts empty.
  if (!fileName_.empty() && FileExists(fileName_)) {
    TStringList list;
    list.LoadFromFile(fileName_);
    SetStrings(&list);
  } else {
    Clear();
  }
}

void TMemIniFile::Clear() { sections_.clear(); }

// The result points to a list held by unique_ptr, so it stays valid when sections_ grows and moves
// its elements; erasing the section or calling Clear ends it. Null means there is no such section.
TStringList* TMemIniFile::FindSection(const std::string& name) const {
  for (const Section& s : sections_)
    if (AnsiCompareText(s.Name, name) == 0) return s.Lines.get();
  return nullptr;
}

// Does not look for an existing section of that name: SetStrings relies on this to keep repeated
// headers apart, while WriteString searches first.
TStringList* TMemIniFile::AddSection(const std::string& name) {
  sections_.push_back(Section{name, std::make_unique<TStringList>()});
  return sections_.back().Lines.get();
}

void TMemIniFile::SetStrings(TStrings* list) {
  Clear();
  // Stays null until the first header, so lines ahead of it are dropped.
  TStringList* current = nullptr;
  for (int i = 0; i < list->Count(); ++i) {
    const std::string s = Trim(list->Get(i));
    // Blank lines and ";" comments are not stored, so a later UpdateFile writes the file without
    // them.
    if (s.empty() || s[0] == ';') continue;
    if (s[0] == '[' && s.back() == ']' && s.size() >= 2) {
      current = AddSection(Trim(s.substr(1, s.size() - 2)));
    } else if (current) {
      // The name is trimmed, but the text after "=" keeps its leading blanks: "Left = 10" is cut
      // at index 5 and stored as "Left= 10".
      const size_t eq = s.find('=');
      if (eq != std::string::npos)
        current->Add(Trim(s.substr(0, eq)) + "=" + s.substr(eq + 1));
      else
        current->Add(s);
    }
  }
}

void TMemIniFile::GetStrings(TStrings* list) {
  WithinUpdate(*list, [&] {
    list->Clear();
    for (const Section& s : sections_) {
      list->Add("[" + s.Name + "]");
      for (int j = 0; j < s.Lines->Count(); ++j) list->Add(s.Lines->Get(j));
      // SetStrings skips this blank separator, so repeated loading and saving does not add more of
      // them.
      list->Add(std::string());
    }
  });
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def) {
  if (TStringList* lines = FindSection(section)) {
    const int i = lines->IndexOfName(ident);
    if (i >= 0) return lines->ValueFromIndex(i);
  }
  return def;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& ident,
                              const std::string& value) {
  TStringList* lines = FindSection(section);
  if (!lines) lines = AddSection(section);
  const std::string line = ident + "=" + value;
  // An existing key is replaced in place, which keeps the order of the lines; its name takes the
  // spelling of ident.
  const int i = lines->IndexOfName(ident);
  if (i >= 0)
    lines->Put(i, line);
  else
    lines->Add(line);
}

void TMemIniFile::ReadSection(const std::string& section, TStrings* strings) {
  WithinUpdate(*strings, [&] {
    strings->Clear();
    if (TStringList* lines = FindSection(section))
      for (int i = 0; i < lines->Count(); ++i) strings->Add(lines->Names(i));
  });
}

void TMemIniFile::ReadSections(TStrings* strings) {
  WithinUpdate(*strings, [&] {
    strings->Clear();
    for (const Section& s : sections_) strings->Add(s.Name);
  });
}

void TMemIniFile::ReadSectionValues(const std::string& section, TStrings* strings) {
  WithinUpdate(*strings, [&] {
    strings->Clear();
    if (TStringList* lines = FindSection(section)) strings->AddStrings(lines);
  });
}

void TMemIniFile::EraseSection(const std::string& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if (AnsiCompareText(it->Name, section) == 0) {
      // Erasing invalidates the iterator, so the loop must end here. A second section of the same
      // name stays and is the one found from then on.
      sections_.erase(it);
      return;
    }
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  if (TStringList* lines = FindSection(section)) {
    const int i = lines->IndexOfName(ident);
    if (i >= 0) lines->Delete(i);
  }
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TStringList* lines = FindSection(section);
  return lines && lines->IndexOfName(ident) >= 0;
}

// The file is replaced as a whole, so whatever others wrote to it since it was loaded is
// overwritten.
void TMemIniFile::UpdateFile() {
  TStringList list;
  GetStrings(&list);
  list.SaveToFile(fileName_);
}

// Without reload the text in memory stays, and the next UpdateFile writes it under the new name.
// With reload unsaved changes are dropped, and a name with no file behind it leaves the sections
// empty.
void TMemIniFile::Rename(const std::string& fileName, bool reload) {
  fileName_ = fileName;
  if (reload) LoadValues();
}

}  // namespace qv
