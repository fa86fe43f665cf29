// Dates and times (declared in rtl/date_time.h).
#include "rtl/date_time.h"

#include <windows.h>

#include <cmath>
#include <limits>

#include "rtl/consts.h"
#include "rtl/exceptions.h"
#include "rtl/integer_math.h"

namespace qv {

namespace {

// Added to a TDateTime's whole days this gives a 1-based day count, so 01.01.0001 is day 1 and
// 30.12.1899, where TDateTime is 0, is day 693594.
constexpr int64_t kDateDelta = 693594;  // days from 01.01.0001 to 30.12.1899
constexpr double kMSecsPerDay = 86400000.0;

bool IsLeapYear(int y) { return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0); }

// m must be 1 to 12; it indexes the table unchecked, so callers test the month first.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

SYSTEMTIME ToSystemTime(TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(dt, y, mo, d);
  DecodeTime(dt, h, mi, s, ms);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  st.wMilliseconds = static_cast<WORD>(ms);
  // Day of week: 30.12.1899 was a Saturday (6).
  int64_t days = static_cast<int64_t>(std::floor(dt));
  // In C++ % keeps the sign of its left side, so dates before 1899 need the + 7 and the second % 7
  // to land in 0 to 6. For days = -7, (-7 + 6) % 7 is -1, then 6: a Saturday again.
  st.wDayOfWeek = static_cast<WORD>(((days + 6) % 7 + 7) % 7);
  return st;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  // The month is tested before DaysInMonth runs, because || stops at the first true part.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    throw EConvertError(SDateEncodeError);
  int64_t days = 0;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  const int64_t y = year - 1;
  // Leap days of the finished years come from the three divisions. For 30.12.1899, y is 1898:
  // 692770 + 474 - 18 + 4 = 693230, plus 334 days up to November and 30 gives 693594, so the
  // result is 0.
  days += y * 365 + y / 4 - y / 100 + y / 400 + day;
  return static_cast<double>(days - kDateDelta);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError(STimeEncodeError);
  return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / kMSecsPerDay;
}

// The whole cycles of Length days in the Days counted from a cycle's start, at most Most;
// Days keeps what is left. The day past Most cycles (the last day of a leap year, or of the
// 400-year cycle) belongs to the last cycle.
static int64_t WholeCycles(int64_t& Days, int64_t Length, int64_t Most = std::numeric_limits<int64_t>::max()) {
  int64_t cycles = Days / Length;
  Days %= Length;
  // One Length is put back, which is enough because the callers overshoot Most by one cycle at the
  // most. For 31.12.0400, n = 146096 makes 4 cycles of 36524 with 0 left; this turns them into 3
  // cycles with 36524 left.
  if (cycles > Most) {
    cycles = Most;
    Days += Length;
  }
  return cycles;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  // NaN, infinities and far-off values give 0 for all three parts, not an exception. Years a
  // little above 9999 still pass here, though EncodeDate refuses them.
  if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6) {
    year = month = day = 0;
    return;
  }
  int64_t t = Trunc(dt) + kDateDelta;  // days since 01.01.0001, 1-based below
  if (t <= 0) {
    year = month = day = 0;
    return;
  }
  // From here n counts from 0. Cycles are taken off from the longest to the shortest, each working
  // on what the one before left in n.
  int64_t n = t - 1;
  int y = 1;
  const int64_t c400 = WholeCycles(n, 146097);
  const int64_t c100 = WholeCycles(n, 36524, 3);
  const int64_t c4 = WholeCycles(n, 1461);
  const int64_t c1 = WholeCycles(n, 365, 3);
  y += static_cast<int>(c400 * 400 + c100 * 100 + c4 * 4 + c1);
  int m = 1;
  // Ends with n inside month m. In a leap year n = 59 loses January's 31, and 28 is below
  // February's 29, so the date is 29 February.
  while (n >= DaysInMonth(y, m)) {
    n -= DaysInMonth(y, m);
    ++m;
  }
  year = y;
  month = m;
  day = static_cast<int>(n) + 1;
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  if (!std::isfinite(dt)) {
    hour = min = sec = msec = 0;
    return;
  }
  // The fraction counts forward even for negative values: -1.25 is 06:00 on the day before
  // 30.12.1899, matching the cut toward zero in DecodeDate.
  double frac = std::fabs(dt - std::trunc(dt));
  int64_t ms = static_cast<int64_t>(std::llround(frac * kMSecsPerDay));
  // Rounding can reach a full day. DecodeDate would not move on to the next date, so the time
  // stays at 23:59:59.999.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
  // The clock is read once for both parts; separate calls of Date and Time could fall on either
  // side of midnight.
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeDate(st.wYear, st.wMonth, st.wDay) +
         EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

TDateTime Date() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeDate(st.wYear, st.wMonth, st.wDay);
}

TDateTime Time() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

std::string DateToStr(TDateTime dt) {
  SYSTEMTIME st = ToSystemTime(dt);
  char buf[256];
  int len = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf);
  // The returned length includes the closing zero, hence the - 1. On failure it is 0 and the text
  // is empty.
  return len > 0 ? std::string(buf, static_cast<size_t>(len - 1)) : std::string();
}

std::string TimeToStr(TDateTime dt) {
  SYSTEMTIME st = ToSystemTime(dt);
  char buf[256];
  int len = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, buf, sizeof buf);
  return len > 0 ? std::string(buf, static_cast<size_t>(len - 1)) : std::string();
}

std::string DateTimeToStr(TDateTime dt) {
  // As the class library: the time is left out at exactly midnight.
  std::string r = DateToStr(dt);
  if (dt - std::trunc(dt) != 0) r += " " + TimeToStr(dt);
  return r;
}

}  // namespace qv
