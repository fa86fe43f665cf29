// Numbers to text and back with the class library's syntax and its German error texts
// (rtl/consts.h): integers, hexadecimal and reals.
#pragma once
#include <cstdint>
#include <string>

namespace qv {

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

// The real formats that Format shares: ffGeneral with prec significant digits (expDigits
// the least exponent digits), ffExponent, and ffFixed / ffNumber with prec decimals.
std::string FormatGeneral(double v, int prec, int expDigits);
std::string FormatExponent(double v, int prec);
std::string FormatFixed(double v, int prec, bool thousands);

}  // namespace qv
