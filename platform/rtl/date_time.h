// Dates and times of the class library: TDateTime values made, taken apart, read from the
// clock and shown in the user's locale.
#pragma once
#include <string>

namespace qv {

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

}  // namespace qv
