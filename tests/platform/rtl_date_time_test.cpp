// Dates and times: encoding, decoding and the system's formats.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/date_time.h"
#include "rtl/exceptions.h"

using namespace qv;

namespace {

// Checks day numbers counted from 1899-12-30 and day fractions, first through encoding and
// decoding, then as text in the system's formats, where only digits and structure are compared
// because the layout depends on the machine's settings.
TEST(RtlDates, EncodeDecodeRoundTrip) {
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_DOUBLE_EQ(EncodeDate(2000, 3, 1), 36586);
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  struct D {
    int y, m, d;
  };
  const D dates[] = {{1, 1, 1}, {1899, 12, 29}, {1900, 2, 28}, {1900, 3, 1}, {2000, 2, 29},
                     {2000, 12, 31}, {2024, 12, 31}, {2100, 3, 1}, {9999, 12, 31}};
  for (const D& t : dates) {
    int y, m, d;
    const TDateTime day = EncodeDate(t.y, t.m, t.d);
    // The added time must not change the date. Negative days stay whole: -1 + 0.75 = -0.25 would
    // belong to day 0.
    DecodeDate(day >= 0 ? day + 0.75 : day, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, t.y * 10000 + t.m * 100 + t.d);
  }
  int h, mi, s, ms;
  // The last millisecond of a day: an inexact sum must neither lose it nor carry into midnight.
  DecodeTime(EncodeDate(2024, 5, 6) + EncodeTime(23, 59, 59, 999), h, mi, s, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 235959999);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  int y, m, d;
  DecodeDate(std::nan(""), y, m, d);  // no undefined conversion
  EXPECT_EQ(y, 0);
}

TEST(RtlDates, SystemFormats) {
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(13, 7, 9, 0);
  const std::string date = DateToStr(dt);
  const std::string time = TimeToStr(dt);
  EXPECT_NE(date.find("2024"), std::string::npos) << date;
  EXPECT_NE(date.find('5'), std::string::npos) << date;
  EXPECT_NE(time.find("07"), std::string::npos) << time;
  EXPECT_NE(time.find("09"), std::string::npos) << time;  // long format: with seconds
  EXPECT_EQ(date.find(' '), std::string::npos);
  EXPECT_EQ(DateTimeToStr(dt), date + " " + time);
  // At midnight the time part is left out altogether.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), date);
  const TDateTime now = Now();
  // The clock is read separately for each call, so the values may differ by up to one second.
  EXPECT_NEAR(now, Date() + Time(), 1.0 / 86400);
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
}

}  // namespace
