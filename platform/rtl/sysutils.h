// String, number and file helpers of the class library's runtime, with its syntax and its
// German error texts (rtl/consts.h). Strings are ANSI (code page 1252) byte strings.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv {

// One argument of Format: text, integer or real.
struct TVarRec {
  std::variant<std::string, int64_t, double> v;
  TVarRec(const std::string& s) : v(s) {}
  TVarRec(const char* s) : v(std::string(s ? s : "")) {}
  TVarRec(int i) : v(static_cast<int64_t>(i)) {}
  TVarRec(unsigned i) : v(static_cast<int64_t>(i)) {}
  TVarRec(long i) : v(static_cast<int64_t>(i)) {}
  TVarRec(long long i) : v(static_cast<int64_t>(i)) {}
  TVarRec(unsigned long long i) : v(static_cast<int64_t>(i)) {}
  TVarRec(double d) : v(d) {}
};

// The class library's Format: %s %d %u %x %X %f %g %e %n %p %% with optional index,
// "-" flag, width and precision ("%-10.3s", "%*d" is not supported). A mismatch between a
// specifier and its argument raises EConvertError (SInvalidFormat / SArgumentMissing).
std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args);
std::string Format(const std::string& fmt, const std::vector<TVarRec>& args);

// Integer conversion with the class library's syntax: optional blanks before, sign, "$" or
// "0x" for hexadecimal; range-checked. StrToInt raises EConvertError SInvalidInteger.
bool TryStrToInt(const std::string& s, int& value);
bool TryStrToInt64(const std::string& s, int64_t& value);
int StrToInt(const std::string& s);
int64_t StrToInt64(const std::string& s);
int StrToIntDef(const std::string& s, int def);
std::string IntToStr(int64_t v);
std::string IntToHex(uint64_t v, int digits);
// Reals with "." as decimal separator, whatever the locale.
bool TryStrToFloat(const std::string& s, double& value);
double StrToFloat(const std::string& s);  // EConvertError SInvalidFloat
std::string FloatToStr(double v);
// The fixed format: the value rounded to Precision significant digits and shown with Digits
// decimals; a value with more than Precision integer digits in the exponent format.
std::string FloatToStrFixed(double Value, int Precision, int Digits);
// Rounds to the nearest integer, halves to the even neighbour (banker's rounding).
int64_t Round(double v);
int64_t Trunc(double v);
int MulDiv(int a, int b, int c);  // as the system's: rounded, -1 on division by zero

std::string Trim(const std::string& s);       // removes characters <= ' ' at both ends
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string UpperCase(const std::string& s);  // only a-z
std::string LowerCase(const std::string& s);  // only A-Z
std::string AnsiUpperCase(const std::string& s);  // the system's (CharUpperBuffA on Windows)
std::string AnsiLowerCase(const std::string& s);
bool SameText(const std::string& a, const std::string& b);  // ASCII case-insensitive
int CompareText(const std::string& a, const std::string& b);
int CompareStr(const std::string& a, const std::string& b);
int AnsiCompareText(const std::string& a, const std::string& b);  // the user locale's order
int AnsiCompareStr(const std::string& a, const std::string& b);
// 1-based position of sub in s, 0 when absent (as Pos); an empty sub is never found.
int Pos(const std::string& sub, const std::string& s);
std::string StringReplace(const std::string& s, const std::string& from, const std::string& to,
                          bool all = true, bool ignoreCase = false);
std::string QuotedStr(const std::string& s);

// Files and paths (Windows path rules: "\" and "/" separate, "X:" drives).
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool ForceDirectories(const std::string& path);
bool DeleteFile(const std::string& path);
// The same; windows.h renames DeleteFile to DeleteFileA in units that include it, so both
// names exist whatever the include order.
bool DeleteFileA(const std::string& path);
// Appends what an open file handle holds from its position to its end to bytes, read in
// steps of chunkSize; stops early once bytes holds limit or more (so it may end up to one
// step past limit). False when a read fails, with the bytes read before it kept.
bool ReadHandleBytes(void* handle, std::string& bytes, size_t limit = SIZE_MAX, size_t chunkSize = 65536);
std::string ExtractFilePath(const std::string& path);   // with the trailing separator
std::string ExtractFileDir(const std::string& path);    // without it
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);    // with the dot
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
std::string ExpandFileName(const std::string& path);
std::string GetCurrentDir();  // GetCurrentDirectoryA into a buffer of MAX_PATH (260)
bool SetCurrentDir(const std::string& dir);
int ParamCount();
std::string ParamStr(int index);  // 0: the executable's path

struct TSearchRec {
  std::string Name;
  int64_t Size = 0;
  uint32_t Attr = 0;
  void* FindHandle = nullptr;
  uint32_t ExcludeAttr = 0;  // attributes the search skips
};
enum : uint32_t { faReadOnly = 1, faHidden = 2, faSysFile = 4, faDirectory = 0x10, faArchive = 0x20, faAnyFile = 0x3F };
int FindFirst(const std::string& pattern, uint32_t attr, TSearchRec& rec);  // 0 on success
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// Date and time: TDateTime is days since 30.12.1899 with the time as fraction.
using TDateTime = double;
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
// The system's short date format (GetDateFormatA, DATE_SHORTDATE) and long time format
// (GetTimeFormatA, default) of the user's locale.
std::string DateToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt);
std::string DateTimeToStr(TDateTime dt);

std::string SysErrorMessage(uint32_t code);
[[noreturn]] void RaiseLastOSError();

}  // namespace qv
