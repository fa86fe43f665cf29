// Text helpers of the class library's runtime: trimming, case, comparing, searching,
// replacing and quoting. Strings are ANSI (code page 1252) byte strings.
#pragma once
#include <string>

namespace qv {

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

}  // namespace qv
