/*
 * Tests the date helpers: month lengths, day counts between "dd.mm.yyyy" texts, the day before a
 * date, month and weekday names, and today's date read from a clock. Several helpers share state.
 * ErrorFlag and MonthDayNames live in SharedValues(), and GetMonthInfo rewrites the February entry
 * of DaysInMonthTable, so tests put that entry back to 28 when done. Failures are shown through a
 * ScopedScriptedMessageBox, which records each box instead of displaying it.
 */
#include "core/base/date_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/master_data/master_data.h"
#include "core/base/message_box.h"

namespace core {
namespace {

using namespace std::chrono;

// Month 0, 13 or -1 gives 0 days. 1900 has a 28-day February because a century year is a leap year
// only when divisible by 400, as 2000 is.
TEST(DateRoutines, DaysInMonthKnowsLeapYears) {
  struct Case {
    int month, year, days;
  };
  const std::vector<Case> cases = {
      {2, 1900, 28}, {2, 2000, 29},  {2, 2024, 29}, {2, 2023, 28}, {2, 2016, 29}, {1, 2023, 31},
      {4, 2023, 30}, {12, 2023, 31}, {0, 2023, 0},  {13, 2023, 0}, {-1, 2023, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days);
  }
}

TEST(DateRoutines, DaysBetweenDatesCountsSignedDaysAndRefusesNoDate) {
  struct Case {
    const char* from;
    const char* to;
    int days;
  };
  // Dates must be exactly two-digit day, two-digit month and four-digit year. Any date that is
  // empty, unfilled, impossible (31.02) or padded otherwise gives -1. Worked example: 28.02.2016
  // to 01.03.2016 passes 29 February, giving 2, while the same span in 2015 gives 1.
  const std::vector<Case> cases = {
      {"01.01.2016", "03.01.2016", 2},   {"03.01.2016", "01.01.2016", -2}, {"01.01.2016", "01.01.2016", 0},
      {"28.02.2016", "01.03.2016", 2},   {"28.02.2015", "01.03.2015", 1},  {"31.12.2015", "01.01.2016", 1},
      {"01.01.2016", "01.01.2017", 366}, {"00.00.0000", "03.01.2016", -1}, {"01.01.2016", "00.00.0000", -1},
      {"31.02.2016", "03.03.2016", -1},  {"01.01.2016", "__.__.____", -1}, {"", "01.01.2016", -1},
      {"1.1.2016", "03.01.2016", -1},    {"01.13.2016", "03.01.2016", -1}, {"-1.01.2016", "03.01.2016", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(DaysBetweenDates(c.from, c.to), c.days);
  }
}

TEST(DateRoutines, PreviousDayOfCrossesMonthsYearsAndFebruary) {
  struct Case {
    const char* text;
    int day, month, year;
  };
  const std::vector<Case> cases = {
      {"01.03.2016", 29, 2, 2016}, {"01.01.2016", 31, 12, 2015}, {"01.03.2015", 28, 2, 2015},
      {"01.03.2000", 29, 2, 2000}, {"01.03.1900", 28, 2, 1900},  {"15.06.2016", 14, 6, 2016},
  };
  ScopedScriptedMessageBox box;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // ErrorFlag is shared and may be left set by an earlier call, so it is cleared each round to
    // prove that success leaves it at 0.
    SharedValues().ErrorFlag = 0;
    int day = 0, month = 0, year = 0;
    EXPECT_TRUE(PreviousDayOf(c.text, day, month, year));
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(SharedValues().ErrorFlag, 0);
  }
  EXPECT_TRUE(box->Shown().empty());
}

TEST(DateRoutines, PreviousDayOfAnUnreadableDateShowsTheHolidayMessage) {
  // Besides malformed texts, "01.01.0001" also fails, since its day before would fall outside year
  // 1. Each failure shows exactly one box.
  for (const char* text : {"00.00.0000", "31.02.2016", "", "xx", "__.__.____", "01.01.0001", "32.01.2016"}) {
    SCOPED_TRACE(text);
    ScopedScriptedMessageBox box;
    SharedValues().ErrorFlag = 0;
    // The outputs start at -5 only so that any write is visible; the test does not check them
    // after a failure.
    int day = -5, month = -5, year = -5;
    EXPECT_FALSE(PreviousDayOf(text, day, month, year));
    EXPECT_EQ(SharedValues().ErrorFlag, 1);
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, kFeastDatesWrong);
    EXPECT_EQ(box->Shown()[0].title, "HATA:");
    EXPECT_EQ(box->Shown()[0].layout.spec, "HataTamam1");
  }
  SharedValues().ErrorFlag = 0;
}

// The weekday counts Monday as 1: 1 February 2016 was a Monday, so the weekday is 1 and the name
// is "Pazartesi".
TEST(DateRoutines, GetMonthInfoRewritesFebruaryForTheMonthAsked) {
  MonthInfo february;
  ASSERT_EQ(GetMonthInfo(1, 2, 2016, february), 0);
  EXPECT_EQ(february.daysInMonth, 29);
  EXPECT_EQ(february.weekday, 1);
  EXPECT_EQ(february.dayName, "Pazartesi");
  EXPECT_EQ(february.monthName, "Şubat");
  // Asking about February 2016 leaves 29 in the shared table. Asking about March later puts it
  // back to 28, so the table follows the last month asked, not the calendar.
  EXPECT_EQ(DaysInMonthTable[1], 29);

  MonthInfo march;
  ASSERT_EQ(GetMonthInfo(1, 3, 2016, march), 0);
  EXPECT_EQ(march.daysInMonth, 31);
  EXPECT_EQ(march.monthName, "Mart");
  EXPECT_EQ(march.dayName, "Salı");
  EXPECT_EQ(DaysInMonthTable[1], 28);

  ASSERT_EQ(GetMonthInfo(10, 2, 1900, february), 0);
  EXPECT_EQ(february.daysInMonth, 28);
  ASSERT_EQ(GetMonthInfo(29, 2, 2000, february), 0);
  EXPECT_EQ(february.daysInMonth, 29);
  EXPECT_EQ(february.dayName, "Salı");
  // The last call asked about February 2000 and left 29 in the shared table, so it is reset for
  // later tests.
  DaysInMonthTable[1] = 28;
}

TEST(DateRoutines, GetMonthInfoRefusesNoDateAndLeavesTheOutputs) {
  struct Case {
    int day, month, year;
  };
  // Refused dates include a day past the month's end (30.02, 29.02 in a common year, 31.04), day
  // 0, and years outside 1..9999.
  const std::vector<Case> cases = {{1, 13, 2016}, {1, 0, 2016}, {30, 2, 2016}, {29, 2, 2015},
                                   {0, 5, 2016},  {1, 5, 0},    {1, 5, 10000}, {31, 4, 2016}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year));
    // Every field is preset to a marker value, so a refused date must return 1 without touching
    // any output.
    MonthInfo info{"keep", "keep", 77, 77};
    EXPECT_EQ(GetMonthInfo(c.day, c.month, c.year, info), 1);
    EXPECT_EQ(info.monthName, "keep");
    EXPECT_EQ(info.dayName, "keep");
    EXPECT_EQ(info.daysInMonth, 77);
    EXPECT_EQ(info.weekday, 77);
  }
  DaysInMonthTable[1] = 28;
}

TEST(DateRoutines, BuildMonthDayNamesNamesEveryDayOfTheMonth) {
  struct Case {
    int month, year;
    int days;
    const char* monthName;
    std::vector<std::pair<int, const char*>> names;  // 1-based day, name ("" = empty)
  };
  const std::vector<Case> cases = {
      {6,
       2016,
       30,
       "Haziran",
       {{1, "Çarşamba"}, {2, "Perşembe"}, {5, "Pazar"}, {6, "Pazartesi"}, {30, "Perşembe"}, {31, ""}}},
      {2, 2016, 29, "Şubat", {{1, "Pazartesi"}, {29, "Pazartesi"}, {30, ""}, {31, ""}}},
      {2, 2023, 28, "Şubat", {{1, "Çarşamba"}, {28, "Salı"}, {29, ""}}},
      {12, 2023, 31, "Aralık", {{1, "Cuma"}, {31, "Pazar"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    // ErrorFlag starts at 5 to show that a successful build writes 0 rather than leaving the flag
    // as it was.
    SharedValues().ErrorFlag = 5;
    std::string monthName;
    int days = 0;
    BuildMonthDayNames(c.month, c.year, monthName, days);
    EXPECT_EQ(SharedValues().ErrorFlag, 0);
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(monthName, c.monthName);
    // Days past the month's end must come back empty, so names from a longer month built earlier
    // do not remain.
    for (const auto& [day, name] : c.names) {
      SCOPED_TRACE(day);
      EXPECT_EQ(SharedValues().MonthDayNames[day - 1].str(), name);
    }
  }
  DaysInMonthTable[1] = 28;
}

TEST(DateRoutines, BuildMonthDayNamesOfNoMonthLeavesTheNamesEmpty) {
  std::string monthName = "before";
  int days = 0;
  // June is built first so the names are filled. That proves a refused month empties them rather
  // than never writing them.
  BuildMonthDayNames(6, 2016, monthName, days);
  ASSERT_EQ(SharedValues().MonthDayNames[0].str(), "Çarşamba");
  for (int month : {0, 13}) {
    SCOPED_TRACE(month);
    BuildMonthDayNames(month, 2016, monthName, days);
    EXPECT_EQ(SharedValues().ErrorFlag, 1);
    for (const auto& name : SharedValues().MonthDayNames) EXPECT_TRUE(name.empty());
  }
  SharedValues().ErrorFlag = 0;
  DaysInMonthTable[1] = 28;
}

TEST(DateRoutines, GetTodayPartsReadsTheClock) {
  struct Case {
    year_month_day today;
    const char* text;
    int weekday;
    const char* dayName;
    const char* monthName;
    int daysInMonth;
  };
  // The date text has no leading zeros, and Sunday is weekday 7.
  const std::vector<Case> cases = {
      {2016y / June / 5d, "5.6.2016", 7, "Pazar", "Haziran", 30},
      {2024y / February / 10d, "10.2.2024", 6, "Cumartesi", "Şubat", 29},
      {2023y / February / 28d, "28.2.2023", 2, "Salı", "Şubat", 28},
      {2015y / December / 31d, "31.12.2015", 4, "Perşembe", "Aralık", 31},
  };
  ScopedScriptedMessageBox box;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TodayParts parts;
    // GetTodayParts returns false when the clock is sound.
    EXPECT_FALSE(GetTodayParts(parts, FixedClock(c.today)));
    EXPECT_EQ(parts.dateText, c.text);
    EXPECT_EQ(parts.weekday, c.weekday);
    EXPECT_EQ(parts.dayName, c.dayName);
    EXPECT_EQ(parts.monthName, c.monthName);
    EXPECT_EQ(parts.daysInMonth, c.daysInMonth);
    // The table speaks of the last month asked through GetMonthInfo, not of today.
    EXPECT_EQ(DaysInMonthTable[1], 28);
  }
  EXPECT_TRUE(box->Shown().empty());
}

TEST(DateRoutines, GetTodayPartsWarnsOfABrokenClock) {
  // A default-built date (all zeros), 30 February and a negative year all count as a broken clock.
  // Each one gives true, one "TamamHata" warning and an empty date text.
  for (year_month_day broken : {year_month_day{}, 2016y / February / 30d, year_month_day{year{-3}, January, 1d}}) {
    ScopedScriptedMessageBox box;
    TodayParts parts;
    EXPECT_TRUE(GetTodayParts(parts, FixedClock(broken)));
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message,
              "Bilgisayarın sistem saat ve tarihi hatalı\rProgramla çalışmaya devam etmeniz güvenli değil.");
    EXPECT_EQ(box->Shown()[0].title, "HATA:");
    EXPECT_EQ(box->Shown()[0].layout.spec, "TamamHata");
    EXPECT_EQ(parts.dateText, "");
  }
}

TEST(DateRoutines, TheInstalledClockServesGetTodayParts) {
  // SetClock returns the clock it replaces. Putting that back at the end keeps the fixed date from
  // leaking into other tests.
  auto previous = SetClock(std::make_shared<FixedClock>(2016y / March / 1d));
  TodayParts parts;
  EXPECT_FALSE(GetTodayParts(parts));
  EXPECT_EQ(parts.dateText, "1.3.2016");
  SetClock(previous);
}

}  // namespace
}  // namespace core
