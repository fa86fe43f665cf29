// Text helpers of the class library's runtime: trimming, case, comparing, searching,
// replacing, quoting, line breaks, and the conversions to and from UTF-16. Strings are ANSI (code page
// 1252) byte strings.
#pragma once
#include <string>
#include <string_view>

#include "rtl/ascii_case.h"  // UpperCase, LowerCase, SameText, CompareText: ASCII letters only

namespace qv {

std::string Trim(const std::string& s);       // removes characters <= ' ' at both ends
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string AnsiUpperCase(const std::string& s);  // the system's (CharUpperBuffA on Windows)
std::string AnsiLowerCase(const std::string& s);
int CompareStr(const std::string& a, const std::string& b);
int AnsiCompareText(const std::string& a, const std::string& b);  // the user locale's order
int AnsiCompareStr(const std::string& a, const std::string& b);
// 1-based position of sub in s, 0 when absent (as Pos); an empty sub is never found.
int Pos(const std::string& sub, const std::string& s);
std::string StringReplace(const std::string& s, const std::string& from, const std::string& to,
                          bool all = true, bool ignoreCase = false);
std::string QuotedStr(const std::string& s);

// The line break at text[at]: 2 for CR LF, 1 for a CR or an LF alone, 0 for none (also past
// the end). The one rule by which text is split into lines and its breaks made CR LF.
inline size_t LineBreakAt(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// Text between the system's ANSI code page and UTF-16 (the system's wide calls), and UTF-8
// into UTF-16. Characters the target lacks become the system's default character; the whole
// string is converted, embedded zeros included.
std::string WideToAnsi(const std::wstring& w);
std::wstring AnsiToWide(const std::string& s);
std::wstring Utf8ToWide(const std::string& s);

}  // namespace qv
