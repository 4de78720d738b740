// One lecturer's April 2024 worked out by hand, from the weekly loads to the
// net pay, and checked field by field.
#include <gtest/gtest.h>

#include <string>

#include "core/pay/apply_day_records.h"
#include "core/master_data/calendar.h"
#include "core/pay/daily_cells.h"
#include "core/tables/day_records.h"
#include "core/pay/income_tax.h"
#include "core/pay/row_amounts.h"
#include "core/pay/row_checks.h"
#include "core/pay_month_fixture.h"

namespace {

using core::Record;

// April 2024 has 30 days and begins on a Monday. The Ramazan feast is 10-12
// April (Wednesday to Friday), so Tuesday 9 April is its half-day eve; 23 April
// (a Tuesday) is a national holiday.
//
//   Pt  Sa  Ça  Pe  Cu  Ct  Pa
//    1N  2N  3N  4N  5N  6C  7T
//    8N  9Y 10T 11T 12T 13C 14T
//   15N 16N 17N 18N 19N 20C 21T
//   22N 23T 24N 25N 26N 27C 28T
//   29N 30N
core::MonthCalendar April2024() {
  core::MonthCalendar c = pay_month_fixture::Calendar(30, 1);
  for (int day : {10, 11, 12, 23}) c.DayMarks[day - 1] = "T";
  c.DayMarks[9 - 1] = "Y";
  c.FeastEveDay = 9;
  return c;
}

// Doç. Dr. Ayşe YILMAZ of the own faculty. Weekly loads (theory / other):
//   Monday 2+1 / 1, Tuesday 3 / -, Wednesday 2+2 / 1+1, Thursday - / 2,
//   Friday 1+1 / -, Saturday 1 / 1+1, Sunday - / -
// which is 4 + 3 + 6 + 2 + 2 + 3 = 20 hours a week, exactly the bound of
// Normal Öğretim. Feast-eve load: 1 theory hour. Leave ("İ") on 16-17 April;
// a make-up on Friday 19 April of 2 plain theory hours and 1 surcharged
// other hour: T19 "1+1" becomes 3T1, D19 "" becomes 0T1.
Record AyseYilmaz() {
  Record row{
      {"Sicilno", "10234"},
      {"Adi", "Ayşe"},
      {"Soyadi", "YILMAZ"},
      {"Unvani", "Doç.Dr."},
      {"VergiKimlikNo", "12345678950"},
      {"Banno", "TR510001000000012341234567"},
      {"Bankano", "1234-1234567"},
      {"NeredenGeliyor", "Fi"},
      {"iseBaslamaTarihi", "01.09.2010"},
      {"Matrahi", "105000.00"},
      {"Sinavyuku", ""},
      {"T01", "2+1"},
      {"T02", "3"},
      {"T03", "2+2"},
      {"T04", ""},
      {"T05", "1+1"},
      {"T06", "1"},
      {"T07", ""},
      {"D01", "1"},
      {"D02", ""},
      {"D03", "1+1"},
      {"D04", "2"},
      {"D05", ""},
      {"D06", "1+1"},
      {"D07", ""},
      {"ArifeTeorik", "1"},
      {"ArifeDiger", ""},
      {"Kontrol", "İ16-17T19-19T2+0D0+1"},
  };
  // The daily cells: every date gets its weekday's load, the eve its half-day
  // load, the leave days the letter, the make-up day its added hours.
  const char* weekT[] = {"2+1", "3", "2+2", "", "1+1", "1", ""};
  const char* weekD[] = {"1", "", "1+1", "2", "", "1+1", ""};
  for (int d = 1; d <= 31; ++d) {
    const bool inMonth = d <= 30;
    row.Set("T" + std::to_string(d), inMonth ? weekT[(d - 1) % 7] : "");
    row.Set("D" + std::to_string(d), inMonth ? weekD[(d - 1) % 7] : "");
  }
  row.Set("T9", "1");
  row.Set("D9", "");
  for (const char* day : {"16", "17"}) {
    row.Set(std::string("T") + day, "İ");
    row.Set(std::string("D") + day, "İ");
  }
  row.Set("T19", "3T1");
  row.Set("D19", "0T1");
  return row;
}

TEST(WorkedMonth, DocentInApril2024) {
  // Fees: 250 x 0.354507 x 1 x 1 = 88.62675, stored 88.62;
  //       88.62675 x 1.6 = 141.8028, stored 141.80.
  //
  // Theory hours, days marked T and O skipped:
  //   Mondays 1, 8, 15, 22, 29: 2+1 each            -> 10 plain,  5 surcharged
  //   Tuesdays 2 "3", 9 (eve) "1", 16 leave, 23 holiday, 30 "3"
  //                                                  ->  7 plain
  //   Wednesdays 3, 24 "2+2" (10 holiday, 17 leave)  ->  4 plain,  4 surcharged
  //   Thursdays: nothing
  //   Fridays 5 "1+1", 19 "3T1", 26 "1+1" (12 holiday)
  //                                                  ->  5 plain,  3 surcharged
  //   Saturdays 6, 13, 20, 27 "1", all surcharged    ->            4 surcharged
  //   Teoriktoplam 26+16
  // Other hours:
  //   Mondays "1" x 5                                 ->  5 plain
  //   Wednesdays 3, 24 "1+1"                          ->  2 plain,  2 surcharged
  //   Thursdays 4, 18, 25 "2" (11 holiday)            ->  6 plain
  //   Friday 19 "0T1"                                 ->            1 surcharged
  //   Saturdays "1+1" x 4, all surcharged             ->            8 surcharged
  //   Digertoplam 13+11
  // TeorikTutari 26 x 88.62 + 16 x 141.80 = 2304.12 + 2268.80 = 4572.92
  // Digertutari  13 x 88.62 + 11 x 141.80 = 1152.06 + 1559.80 = 2711.86
  // Ucrettoplami 4572.92 + 2711.86 = 7284.78
  //
  // Taxes, base 105000.00 before the month, new base 112284.78 crosses 110000:
  //   5000.00 x 15 % = 750 and 2284.78 x 20 % = 456.956 -> 1206.956, cut 1206.95
  //   stamp tax 7284.78 x 0.00759 = 55.2914802 -> 55.29
  //   deductions 1206.95 + 55.29 = 1262.24; net 7284.78 - 1262.24 = 6022.54
  auto month = core::PrepareMonthComputation(pay_month_fixture::Master(), April2024(), true);
  Record row = AyseYilmaz();
  ASSERT_EQ(core::CalculateRow(row, month), 0);
  EXPECT_EQ(row.Get("Ucret"), "88.62");
  EXPECT_EQ(row.Get("Ucretzamli"), "141.80");
  EXPECT_EQ(row.Get("Teoriktoplam"), "26+16");
  EXPECT_EQ(row.Get("Digertoplam"), "13+11");
  EXPECT_EQ(row.Get("TeorikTutari"), "4572.92");
  EXPECT_EQ(row.Get("Digertutari"), "2711.86");
  EXPECT_EQ(row.Get("Ucrettoplami"), "7284.78");
  EXPECT_EQ(row.Get("Gelirvergisi"), "1206.95");
  EXPECT_EQ(row.Get("Damgavergisi"), "55.29");
  EXPECT_EQ(row.Get("KesintiToplami"), "1262.24");
  EXPECT_EQ(row.Get("Netelegecen"), "6022.54");

  // The row passes its checks: the register holds the same lecturer, the
  // weekly load is at the bound (not above), no week with the make-up goes
  // over 20 hours (15-21 April: 4 + 2 + 5 + 3 = 14), and 66 hours is no
  // reason for a warning.
  const Record registered{{"Sicilno", "10234"},
                          {"Adi", "Ayşe"},
                          {"Soyadi", "YILMAZ"},
                          {"Unvani", "Doç.Dr."},
                          {"VergiKimlikNo", "12345678950"},
                          {"Banno", "TR510001000000012341234567"},
                          {"Bankano", "1234-1234567"},
                          {"Neredengeliyor", "Fi"},
                          {"iseBaslamaTarihi", "01.09.2010"}};
  core::ValidateRow(row, month, [&](const std::string&) { return std::optional<Record>(registered); });
  EXPECT_EQ(row.Get("Kontrol"), "İ16-17T19-19T2+0D0+1");
  EXPECT_EQ(row.Get("Matrahi"), "105000.00");
  core::ProblemList problems;
  EXPECT_EQ(core::CheckRowLoads(row, month, problems), 0);
  EXPECT_TRUE(problems.Lines().empty());
}

// The cells worked out above are the ones the month build makes from the
// weekly loads, the feast-eve load and the two day records.
TEST(WorkedMonth, TheCellsWorkedWithAreTheOnesTheMonthBuildMakes) {
  const Record expected = AyseYilmaz();
  Record row = expected;
  row.Set("Kontrol", "");
  for (int d = 1; d <= 31; ++d) {
    row.Set("T" + std::to_string(d), "");
    row.Set("D" + std::to_string(d), "");
  }
  const auto calendar = April2024();
  core::BuildDailyCells(row, core::DailyCellsMonthFrom(calendar, "Ders"));

  auto dayRecord = [](const char* kind, const char* first, const char* last, const char* tz, const char* dm) {
    return Record{{"Sicilno", "10234"},    {"Unvani", "Doç.Dr."},    {"Adi", "Ayşe"},
                  {"Soyadi", "YILMAZ"},    {"NeredenGeliyor", "Fi"}, {"GiTRB", kind},
                  {"OgretimTuru", "NÖ"},   {"Yil", "2024"},          {"Ay", core::DayRecordMonthText(4)},
                  {"BasladigiGun", first}, {"BittigiGun", last},     {"TeorikZamsiz", tz},
                  {"TeorikZamli", "0"},    {"DigerZamsiz", "0"},     {"DigerZamli", dm}};
  };
  std::vector<Record> rows{row};
  const auto result =
      core::ApplyDayRecords({dayRecord("İzinli", "16", "17", "0", "0"), dayRecord("Telafi", "19", "19", "2", "1")},
                            rows, {"10234"}, core::DayRecordMonthFrom(calendar, "Ders", "NÖ"));
  EXPECT_EQ(result.problems, 0);
  for (int d = 1; d <= 31; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(rows[0].Get("T" + std::to_string(d)), expected.Get("T" + std::to_string(d)));
    EXPECT_EQ(rows[0].Get("D" + std::to_string(d)), expected.Get("D" + std::to_string(d)));
  }
  EXPECT_EQ(rows[0].Get("Kontrol"), expected.Get("Kontrol"));
}

TEST(WorkedMonth, TheCalendarOfApril2024IsTheOneWorkedWith) {
  const auto build = core::ComputeAccrualMonth(pay_month_fixture::April2024MasterData());
  ASSERT_EQ(build.status, core::CalendarStatus::Built);
  const auto expected = April2024();
  EXPECT_EQ(build.calendar.DaysInAccrualMonth, 30);
  EXPECT_EQ(build.calendar.FeastEveDay, 9u);
  for (int d = 1; d <= 31; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(build.calendar.DayMarks[d - 1], expected.DayMarks[d - 1]);
    EXPECT_EQ(build.calendar.DayShortNames[d - 1], expected.DayShortNames[d - 1]);
  }
}

}  // namespace
