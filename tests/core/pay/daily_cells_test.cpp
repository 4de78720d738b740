/*
 * Tests BuildDailyCells. For each day of a month it copies the row's weekly theory and other loads
 * for that day's weekday into the daily fields. In lesson months it puts the 28 October and
 * feast-eve loads on those half days instead. In an exam month it spreads the row's Sinavyuku over
 * the exam days, 9 hours per day, and reports any hours left over. Month builds the calendar
 * through ComputeAccrualMonth and converts it with DailyCellsMonthFrom. WeeklyRow gives every
 * weekday and special day a distinct value, so each cell shows where its content came from, and a
 * successful build resets Kontrol to ">".
 */
#include "core/pay/daily_cells.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/master_data/calendar.h"
#include "core/tables/initial_loads.h"
#include "core/base/record.h"

namespace core {
namespace {

// Ogretimyili is derived as "<year-1>-<year>", e.g. "2015-2016" for budget year 2016.
CalendarMasterData Master(int month, int year, const char* loadType = "Ders") {
  CalendarMasterData data;
  data.Aitolduguay = std::to_string(month);
  data.Butceyili = std::to_string(year);
  data.Ogretimyili = std::to_string(year - 1) + "-" + std::to_string(year);
  data.YukTuru = loadType;
  return data;
}

DailyCellsMonth Month(const CalendarMasterData& data) {
  const CalendarBuild build = ComputeAccrualMonth(data);
  EXPECT_EQ(build.status, CalendarStatus::Built);
  return DailyCellsMonthFrom(build.calendar, data.YukTuru);
}

// Weekly loads that name their weekday: Monday "1" .. Sunday "7", other "1+1" .. "7+1".
Record WeeklyRow() {
  // The 28 October loads "8"/"8+8" and the feast-eve loads "9"/"9+9" cannot be confused with any
  // weekday load. Day cells start as "old" and Kontrol as "HATA:eski", so a test can see that both
  // are rewritten.
  Record row{{"Adi", "ALİ"},         {"Soyadi", "VELİ"},   {"Kontrol", "HATA:eski"}, {"Ekim28Teorik", "8"},
             {"Ekim28Diger", "8+8"}, {"ArifeTeorik", "9"}, {"ArifeDiger", "9+9"}};
  for (int k = 1; k <= 7; ++k) {
    row.Set(WeeklyTheoryField(k), std::to_string(k));
    row.Set(WeeklyOtherField(k), std::to_string(k) + "+1");
  }
  for (int d = 1; d <= 31; ++d) row.Set(DailyTheoryField(d), "old");
  return row;
}

TEST(DailyCells, WeekdayOfDayOneChoosesTheWeeklyField) {
  // The weekday of the 1st, worked out from the real calendar.
  struct Case {
    int month, year, weekdayOfFirst;
  };
  // weekdayOfFirst runs from 1 for Monday to 7 for Sunday, one case for each weekday.
  const Case cases[] = {{6, 2015, 1}, {10, 2013, 2}, {6, 2016, 3}, {10, 2015, 4},
                        {1, 2016, 5}, {10, 2016, 6}, {2, 2015, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "." + std::to_string(c.year));
    Record row = WeeklyRow();
    const auto outcome = BuildDailyCells(row, Month(Master(c.month, c.year)));
    EXPECT_FALSE(outcome.shortfallMessage);
    // Only days 1 to 21 are checked, which keeps the 28th and the month ends out of this test.
    for (int d = 1; d <= 21; ++d) {
      // For October 2016 (first day 6, a Saturday), day 3 gives (5 + 2) % 7 + 1 = 1, a Monday.
      const int weekday = (c.weekdayOfFirst - 1 + d - 1) % 7 + 1;
      SCOPED_TRACE(d);
      EXPECT_EQ(row.Get(DailyTheoryField(d)), std::to_string(weekday));
      EXPECT_EQ(row.Get(DailyOtherField(d)), std::to_string(weekday) + "+1");
    }
    EXPECT_EQ(row.Get("Kontrol"), ">");
  }
}

TEST(DailyCells, LastDaysOfTheMonthFollowItsLength) {
  struct Case {
    int month, year, days;
  };
  // February 2015 has 28 days (the fifth week is skipped whole), February 2016
  // 29; June 2015 begins on a Monday and has 30.
  const Case cases[] = {{2, 2015, 28}, {2, 2016, 29}, {6, 2015, 30}, {1, 2016, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "." + std::to_string(c.year));
    Record row = WeeklyRow();
    BuildDailyCells(row, Month(Master(c.month, c.year)));
    for (int d = 1; d <= 31; ++d) {
      SCOPED_TRACE(d);
      if (d <= c.days) {
        // Day d must match the day of the first week on the same weekday; day 29 is compared with
        // day 1.
        EXPECT_EQ(row.Get(DailyTheoryField(d)), row.Get(DailyTheoryField((d - 1) % 7 + 1)));
        EXPECT_FALSE(row.Get(DailyTheoryField(d)).empty());
      } else {
        EXPECT_EQ(row.Get(DailyTheoryField(d)), "");
        EXPECT_EQ(row.Get(DailyOtherField(d)), "");
      }
    }
  }
  // June 2015: day 29 is a Monday, day 30 a Tuesday.
  Record row = WeeklyRow();
  BuildDailyCells(row, Month(Master(6, 2015)));
  EXPECT_EQ(row.Get("T29"), "1");
  EXPECT_EQ(row.Get("T30"), "2");
  EXPECT_EQ(row.Get("T31"), "");
}

// Holidays and Sundays are not blanked: 1 May 2016 takes the Sunday load "7", and 19 May the
// Thursday load "4".
TEST(DailyCells, HolidaysAndSundaysStillGetTheirWeekdayLoad) {
  // 1 May 2016 is a Sunday and a holiday, 19 May a Thursday holiday.
  Record row = WeeklyRow();
  BuildDailyCells(row, Month(Master(5, 2016)));
  EXPECT_EQ(row.Get("T1"), "7");
  EXPECT_EQ(row.Get("T19"), "4");
}

TEST(DailyCells, HalfDaysOfOctoberAndTheFeastEve) {
  struct Case {
    const char* what;
    CalendarMasterData data;
    int day28Weekday;  // weekday load expected on the 28th when it is not a half day; 0 = half day
    int feastEve;      // day holding the feast-eve loads; 0 none
  };
  // A feast starting on the 29th puts its eve on the 28th, and the 28 October loads win; no day
  // gets "9".
  CalendarMasterData feastOn29 = Master(10, 2015);  // 28 October 2015 is a Wednesday
  feastOn29.Tatiller61 = "29.10.2015";
  feastOn29.Tatiller62 = "31.10.2015";
  // The first feast falls in August, so the eve is taken from the second feast: its start on the
  // 15th puts the eve on the 14th.
  CalendarMasterData kurban2013 = Master(10, 2013);  // 14 October 2013, the eve, is a Monday
  kurban2013.Tatiller61 = "08.08.2013";              // Ramazan in August: the eve is looked for at Kurban
  kurban2013.Tatiller62 = "10.08.2013";
  kurban2013.Tatiller71 = "15.10.2013";
  kurban2013.Tatiller72 = "18.10.2013";
  const Case cases[] = {
      {"28 October on a working day", Master(10, 2015), 0, 0},
      {"feast eve on 28 October: only the 28 October loads", feastOn29, 0, 0},
      {"feast eve on the 14th and 28 October", kurban2013, 0, 14},
      {"28 October on a Sunday keeps the Sunday load", Master(10, 2018), 7, 0},
      {"28 October on a Saturday is still a half day", Master(10, 2017), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = WeeklyRow();
    BuildDailyCells(row, Month(c.data));
    if (c.day28Weekday == 0) {
      EXPECT_EQ(row.Get("T28"), "8");
      EXPECT_EQ(row.Get("D28"), "8+8");
    } else {
      EXPECT_EQ(row.Get("T28"), std::to_string(c.day28Weekday));
    }
    for (int d = 1; d <= 31; ++d) {
      if (d == 28) continue;
      SCOPED_TRACE(d);
      // Weekly loads stop at "7", so "9" can only be the feast-eve load; it must appear on exactly
      // the expected day.
      EXPECT_EQ(row.Get(DailyTheoryField(d)) == "9", d == c.feastEve);
      EXPECT_EQ(row.Get(DailyOtherField(d)) == "9+9", d == c.feastEve);
    }
  }
}

// With YukTuru empty, 28 October 2015 (a Wednesday) takes the Wednesday load "3".
TEST(DailyCells, HalfDaysOnlyInALessonMonth) {
  // A month that is neither "Ders" nor "Sınav" gets the weekly loads only.
  CalendarMasterData data = Master(10, 2015);
  data.YukTuru = "";
  Record row = WeeklyRow();
  BuildDailyCells(row, Month(data));
  EXPECT_EQ(row.Get("T28"), "3");  // a Wednesday
}

// January 2016 as an exam ("Sınav") month, with the exam days bounded by Tatiller121 and
// Tatiller122.
CalendarMasterData ExamMonth(const char* from, const char* to) {
  CalendarMasterData data = Master(1, 2016, "Sınav");
  data.Tatiller121 = from;
  data.Tatiller122 = to;
  return data;
}

// In an exam month every non-exam cell and every other cell is emptied. Days take 9 hours each in
// order until the load runs out: 23 gives 9, 9 and 5. The two-week range has 11 exam days because
// Sunday the 17th is skipped, so 99 hours fit, 100 leaves 1, and 60 fills six days with the
// remaining 6 on the 18th.
TEST(DailyCells, ExamLoadIsSpreadNineHoursADayOverTheExamDays) {
  // Final exams 11..15 January 2016, Monday to Friday.
  const DailyCellsMonth week = Month(ExamMonth("11.01.2016", "15.01.2016"));
  EXPECT_EQ(week.firstExamDay, 11);
  EXPECT_EQ(week.lastExamDay, 15);
  // Final exams 11..22 January 2016: the 16th is a Saturday (an exam day), the
  // 17th a Sunday (skipped).
  const DailyCellsMonth twoWeeks = Month(ExamMonth("11.01.2016", "22.01.2016"));
  struct Case {
    const char* what;
    const DailyCellsMonth& month;
    const char* load;
    std::map<int, std::string> cells;  // every other cell empty
    std::string shortfallEnd;          // empty: no message
  };
  const Case cases[] = {
      {"23 hours", week, "23", {{11, "9"}, {12, "9"}, {13, "5"}}, ""},
      {"45 hours fill the week", week, "45", {{11, "9"}, {12, "9"}, {13, "9"}, {14, "9"}, {15, "9"}}, ""},
      {"50 hours leave 5", week, "50", {{11, "9"}, {12, "9"}, {13, "9"}, {14, "9"}, {15, "9"}}, "5 Saat eksik kaldı"},
      {"0 hours", week, "0", {}, ""},
      {"no exam load", week, "", {}, ""},
      {"blank exam load", week, "  ", {}, ""},
      {"Sunday skipped, Saturday used",
       twoWeeks,
       "60",
       {{11, "9"}, {12, "9"}, {13, "9"}, {14, "9"}, {15, "9"}, {16, "9"}, {18, "6"}},
       ""},
      {"100 hours over 11 exam days leave 1",
       twoWeeks,
       "100",
       {{11, "9"},
        {12, "9"},
        {13, "9"},
        {14, "9"},
        {15, "9"},
        {16, "9"},
        {18, "9"},
        {19, "9"},
        {20, "9"},
        {21, "9"},
        {22, "9"}},
       "1 Saat eksik kaldı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = WeeklyRow();
    row.Set("Sinavyuku", c.load);
    const auto outcome = BuildDailyCells(row, c.month);
    for (int d = 1; d <= 31; ++d) {
      SCOPED_TRACE(d);
      auto it = c.cells.find(d);
      EXPECT_EQ(row.Get(DailyTheoryField(d)), it == c.cells.end() ? "" : it->second);
      EXPECT_EQ(row.Get(DailyOtherField(d)), "");
    }
    EXPECT_EQ(row.Get("Kontrol"), ">");
    if (c.shortfallEnd.empty()) {
      EXPECT_FALSE(outcome.shortfallMessage);
    } else {
      ASSERT_TRUE(outcome.shortfallMessage);
      // The shortfall message names the lecturer, repeats the raw load text, and ends with the
      // hours that did not fit.
      EXPECT_EQ(*outcome.shortfallMessage, std::string("ALİ VELİ\r\r Sınav yükü=") + c.load +
                                               " sınav günlerine sığmayacak kadar çok\r\r" + c.shortfallEnd);
    }
  }
}

// None of these parse as an exam load, including a signed "+3". The build returns normally, sets
// the flag, writes kExamLoadUnreadable into Kontrol and leaves every theory cell empty.
TEST(DailyCells, UnreadableExamLoadMarksTheRowInsteadOfStoppingTheBuild) {
  const DailyCellsMonth week = Month(ExamMonth("11.01.2016", "15.01.2016"));
  for (const char* load : {"a5", "5a", "-5", "2.5", "+3"}) {
    SCOPED_TRACE(load);
    Record row = WeeklyRow();
    row.Set("Sinavyuku", load);
    DailyCellsOutcome outcome;
    EXPECT_NO_THROW(outcome = BuildDailyCells(row, week));
    EXPECT_TRUE(outcome.examLoadUnreadable);
    EXPECT_FALSE(outcome.shortfallMessage);
    EXPECT_EQ(row.Get("Kontrol"), kExamLoadUnreadable);
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(row.Get(DailyTheoryField(d)), "") << d;
  }
}

// dayShortNames is indexed from zero, so a bad name at index 3 is reported as the 4th day;
// BuildDailyCells throws std::invalid_argument rather than guessing a weekday.
TEST(DailyCells, CalendarWithoutAWeekdayNameIsRefused) {
  DailyCellsMonth month = Month(Master(6, 2016));
  month.dayShortNames[3] = "Xx";
  Record row = WeeklyRow();
  try {
    BuildDailyCells(row, month);
    ADD_FAILURE() << "cells built from a weekday that does not exist";
  } catch (const std::invalid_argument& refused) {
    EXPECT_STREQ(refused.what(), "Ay takvimi hatalı: 4. günün gün adı yok");
  }
}

}  // namespace
}  // namespace core
