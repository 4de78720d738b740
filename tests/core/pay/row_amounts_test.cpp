/*
 * Tests CalculateRow and its helpers, which read a row's daily cells and the month's master data
 * and write back hour totals, fees and amounts as text. Each test copies the fixture master,
 * changes a few fields, and builds a MonthComputation from it and a 30-day calendar with
 * PrepareMonthComputation. It then runs CalculateRow and reads the row's fields back. CalculateRow
 * returns 0 when the row is computed and 1 when it cannot be read, and a failed row is left with
 * empty amount fields. Income and stamp taxes are recomputed only when the month's reportRun flag
 * is set.
 */
#include "core/pay/row_amounts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/pay_month_fixture.h"

namespace {

using core::Record;

// A professor from the own faculty with every daily cell empty.
Record EmptyRow() {
  // The base starts at 0.00, so on a report run the income tax always falls in the first bracket.
  Record row{{"Unvani", "Prof.Dr."}, {"NeredenGeliyor", "Fi"}, {"Matrahi", "0.00"}};
  // All 31 days get empty T and D cells, so each test fills only the cells it is about. T cells
  // feed Teoriktoplam and D cells feed Digertoplam.
  for (int d = 1; d <= 31; ++d) {
    row.Set("T" + std::to_string(d), "");
    row.Set("D" + std::to_string(d), "");
  }
  return row;
}

// This leaves reportRun off, so rows prepared here never have their taxes recomputed.
core::MonthComputation Month(const Record& master, const core::MonthCalendar& calendar) {
  return core::PrepareMonthComputation(master, calendar);
}

TEST(RowAmounts, CountsEachCellByItsDayMark) {
  // April 2024 begins on a Monday: day 6 is a Saturday, 7 a Sunday.
  struct Case {
    const char* what;
    int day;
    const char* mark;  // "" keeps the calendar's mark
    const char* yukTuru;
    const char* cell;
    const char* hours;  // Teoriktoplam
  };
  // A cell "a+b" is read as plain and surcharged hours and is summed into "plain+surcharged". A
  // single digit counts as plain hours. A make-up "2T1" counts as 2+1. The letters G, İ, R and B,
  // a Sunday, and a day marked "T" all add nothing. In a lesson month a Saturday moves every hour
  // to the surcharged side, so 2+1 becomes 0+3.
  const Case cases[] = {
      {"Saturday in a lesson month: all surcharged", 6, "", "Ders", "2+1", "0+3"},
      {"Saturday in an exam month: as written", 6, "", "Sınav", "2+1", "2+1"},
      {"one digit", 2, "", "Ders", "3", "3+0"},
      {"empty cell", 2, "", "Ders", "", "0+0"},
      {"duty day", 2, "", "Ders", "G", "0+0"},
      {"leave day", 2, "", "Ders", "İ", "0+0"},
      {"sick-report day", 2, "", "Ders", "R", "0+0"},
      {"other absence", 2, "", "Ders", "B", "0+0"},
      {"make-up day", 2, "", "Ders", "2T1", "2+1"},
      {"holiday", 3, "T", "Ders", "4+0", "0+0"},
      {"Sunday", 7, "", "Ders", "4+0", "0+0"},
      {"half-day eve counts", 9, "Y", "Ders", "1+2", "1+2"},
      {"only five characters are looked at", 2, "", "Ders", "2+1xyz", "2+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    master.Set("YukTuru", c.yukTuru);
    // The second argument gives the weekday of day 1: 1 here is Monday, and 3 is Wednesday in the
    // row-checks file.
    auto calendar = pay_month_fixture::Calendar(30, 1);
    // DayMarks is indexed from zero. The mark is replaced only when the case's mark is non-empty.
    if (*c.mark) calendar.DayMarks[c.day - 1] = c.mark;
    Record row = EmptyRow();
    // The same cell goes into T and D, so both totals must come out equal. This shows that both
    // columns are read by the same rule.
    row.Set("T" + std::to_string(c.day), c.cell);
    row.Set("D" + std::to_string(c.day), c.cell);
    ASSERT_EQ(core::CalculateRow(row, Month(master, calendar)), 0);
    EXPECT_EQ(row.Get("Teoriktoplam"), c.hours);
    EXPECT_EQ(row.Get("Digertoplam"), c.hours);
  }
}

// The D31 cell "x" would fail the row if it were read, because a letter in a cell fails it. A
// result of 0 therefore proves that day 31 of a 30-day month is skipped.
TEST(RowAmounts, NeverReadsPastTheMonthsLastDay) {
  auto calendar = pay_month_fixture::Calendar(30, 1);
  calendar.DayMarks[30] = "N";  // even a working-day mark on day 31 is not read
  Record row = EmptyRow();
  row.Set("T31", "9+9");
  row.Set("D31", "x");
  ASSERT_EQ(core::CalculateRow(row, Month(pay_month_fixture::Master(), calendar)), 0);
  EXPECT_EQ(row.Get("Teoriktoplam"), "0+0");
}

// The fee is cut to two decimals, not rounded: 88.62675 becomes 88.62. The surcharged fee is taken
// from the uncut product. An unknown title, or a missing or unknown origin, yields 0.00 and does
// not fail the row. In an exam month the title does not matter.
TEST(RowAmounts, FeeByTitleOriginAndLoadType) {
  // 300/250/200/160/140 x 0.354507: 106.3521, 88.62675, 70.9014, 56.72112, 49.63098;
  // surcharged x 1.6: 170.16336, 141.8028, 113.44224, 90.753792, 79.409568.
  struct Case {
    const char* what;
    const char* title;
    const char* origin;
    const char* yukTuru;
    const char* fee;
    const char* surcharged;
  };
  const Case cases[] = {
      {"Prof.", "Prof.Dr.", "Fi", "Ders", "106.35", "170.16"},
      {"Doç.", "Doç.Dr.", "Fi", "Ders", "88.62", "141.80"},
      // Today's assistant professor is paid on the indicator of the title he
      // replaced, not on the Doç.'s for the "D" he begins with.
      {"Dr. Öğr. Üyesi as stored", "Dr.Öğr.Üy.", "Fi", "Ders", "70.90", "113.44"},
      {"Dr. Öğr. Üyesi as spelt in an old file", "Dr.Öğr.Üyesi", "Fi", "Ders", "70.90", "113.44"},
      {"Doç. without Dr.", "Doç.", "Fi", "Ders", "88.62", "141.80"},
      {"Yrd. Doç.", "Yrd.Doç.Dr.", "Fi", "Ders", "70.90", "113.44"},
      {"Öğr. Gör.", "Öğr.Gör.", "Fi", "Ders", "56.72", "90.75"},
      {"lower-case ö", "öğr.gör.", "Fi", "Ders", "56.72", "90.75"},
      {"Okutman", "Okutman", "Fi", "Ders", "49.63", "79.40"},
      {"unknown title", "Arş.Gör.", "Fi", "Ders", "0.00", "0.00"},
      {"no title", "", "Fi", "Ders", "0.00", "0.00"},
      // 88.62675 x 2 = 177.2535; x 1.6 = 283.6056.
      {"from a university in another city", "Doç.", "ŞddÜ", "Ders", "177.25", "283.60"},
      {"no origin", "Doç.", "", "Ders", "0.00", "0.00"},
      {"unknown origin", "Doç.", "X", "Ders", "0.00", "0.00"},
      // Exam month: 300 x 0.354507 for every title, never surcharged.
      {"exam month, Okutman", "Okutman", "Fi", "Sınav", "106.35", "106.35"},
      {"exam month, no title", "", "Fi", "Sınav", "106.35", "106.35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    master.Set("YukTuru", c.yukTuru);
    Record row = EmptyRow();
    row.Set("Unvani", c.title);
    row.Set("NeredenGeliyor", c.origin);
    ASSERT_EQ(core::CalculateRow(row, Month(master, pay_month_fixture::Calendar(30, 1))), 0);
    EXPECT_EQ(row.Get("Ucret"), c.fee);
    EXPECT_EQ(row.Get("Ucretzamli"), c.surcharged);
  }
}

TEST(RowAmounts, MultipliersByTeachingTypeAndOrigin) {
  Record master = pay_month_fixture::Master();
  master.Set("Carp11", "1.1");
  master.Set("Carp12", "1.2");
  master.Set("Carp13", "1.3");
  // Origin multiplier k is set to "k.5", so each result shows which field was read: ŞidÜ, the
  // third origin, gives 3.5 from Carp23.
  for (int k = 1; k <= 5; ++k) master.Set("Carp2" + std::to_string(k), std::to_string(k) + ".5");
  const std::pair<const char*, long double> types[] = {
      {"Normal Öğretim", 1.1L}, {"II. Öğretim", 1.2L}, {"Yaz Okulu", 1.3L}, {"", 0.0L}, {"Gece", 0.0L}};
  for (const auto& [type, expected] : types) {
    SCOPED_TRACE(type);
    master.Set("Ogretimturu", type);
    EXPECT_EQ(core::TeachingTypeMultiplier(master), expected);
  }
  // "dF" is the end of "ÜdF" and still gives 0, so an origin must match from its start.
  const std::pair<const char*, long double> origins[] = {{"Fi", 1.5L}, {"ÜdF", 2.5L}, {"ŞidÜ", 3.5L}, {"ŞddÜ", 4.5L},
                                                         {"D", 5.5L},  {"", 0.0L},    {"dF", 0.0L},   {"Xx", 0.0L}};
  for (const auto& [origin, expected] : origins) {
    SCOPED_TRACE(origin);
    EXPECT_EQ(core::OriginMultiplier(master, origin), expected);
  }
}

TEST(RowAmounts, AmountsUseTheFeesAsStored) {
  Record master = pay_month_fixture::Master();
  // 1000 x 0.123456 = 123.456 is stored as 123.45; the surcharged fee comes
  // from the full fee: 123.456 x 1.6 = 197.5296, stored as 197.52.
  master.Set("Gostergeprof", "1000");
  master.Set("Memurkatsayisi", "0.123456");
  Record row = EmptyRow();
  // Ten plain hours on days 1..5 (Monday..Friday) and one surcharged.
  for (int d = 1; d <= 5; ++d) row.Set("T" + std::to_string(d), "2");
  row.Set("D1", "0+1");
  ASSERT_EQ(core::CalculateRow(row, Month(master, pay_month_fixture::Calendar(30, 1))), 0);
  EXPECT_EQ(row.Get("Ucret"), "123.45");
  EXPECT_EQ(row.Get("Ucretzamli"), "197.52");
  EXPECT_EQ(row.Get("Teoriktoplam"), "10+0");
  // The stored fee is 123.45, so 10 x 123.45 = 1234.50. The uncut 123.456 would give 1234.56.
  EXPECT_EQ(row.Get("TeorikTutari"), "1234.50");  // not 1234.56
  EXPECT_EQ(row.Get("Digertutari"), "197.52");
  // 1234.50 + 197.52: the total is the sum of the two stored amounts.
  EXPECT_EQ(row.Get("Ucrettoplami"), "1432.02");
}

// 64.35 has no exact binary form, and three times its binary value falls just under 193.05. A
// plain cut would then give 193.04, and the expected 193.05 rules that out.
TEST(RowAmounts, ThreeTimesSixtyFourThirtyFiveIsNineteenThreeOhFive) {
  Record master = pay_month_fixture::Master();
  master.Set("Gostergeprof", "1000");
  master.Set("Memurkatsayisi", "0.06435");
  Record row = EmptyRow();
  row.Set("T1", "3");
  ASSERT_EQ(core::CalculateRow(row, Month(master, pay_month_fixture::Calendar(30, 1))), 0);
  EXPECT_EQ(row.Get("Ucret"), "64.35");
  EXPECT_EQ(row.Get("TeorikTutari"), "193.05");
  EXPECT_EQ(row.Get("Ucrettoplami"), "193.05");
}

// Every amount text of a row on a report run where a product or a sum of
// two-decimal amounts falls just below its kuruş in binary, or half a kuruş
// past it. April 2024 begins on a Monday; base 0, so bracket 1 at 15 %.
TEST(RowAmounts, KurusEdgesThroughTheWholeRow) {
  // The master map overrides only the listed fixture fields. Only the fields named in expected are
  // checked.
  struct Case {
    const char* what;
    std::map<std::string, std::string> master;  // changes to the fixture
    const char* title;
    std::map<std::string, std::string> cells;
    std::map<std::string, std::string> expected;
  };
  const Case cases[] = {
      // Doç. 88.62 / 141.80. D1 2 x 88.62 + 5 x 141.80 = 177.24 + 709.00 = 886.24;
      // gross 88.62 + 886.24 = 974.86; 974.86 x 15 % = 146.229; 974.86 x
      // 0.00759 = 7.3991874; deductions 146.22 + 7.39; net 974.86 - 153.61.
      {"sums that land a hair below the kuruş",
       {},
       "Doç.Dr.",
       {{"T1", "1"}, {"D1", "2+5"}},
       {{"Teoriktoplam", "1+0"},
        {"Digertoplam", "2+5"},
        {"TeorikTutari", "88.62"},
        {"Digertutari", "886.24"},
        {"Ucrettoplami", "974.86"},
        {"Gelirvergisi", "146.22"},
        {"Damgavergisi", "7.39"},
        {"KesintiToplami", "153.61"},
        {"Netelegecen", "821.25"}}},
      // Saturdays 6 and 13: 9+1 and 9 are all surcharged, 19 x 141.80 = 2694.20;
      // 2694.20 x 15 % = 404.13; x 0.00759 = 20.448978; net 2694.20 - 424.57.
      {"Saturday hours at the surcharged fee",
       {},
       "Doç.Dr.",
       {{"T6", "9+1"}, {"T13", "9"}},
       {{"Teoriktoplam", "0+19"},
        {"TeorikTutari", "2694.20"},
        {"Digertutari", "0.00"},
        {"Ucrettoplami", "2694.20"},
        {"Gelirvergisi", "404.13"},
        {"Damgavergisi", "20.44"},
        {"KesintiToplami", "424.57"},
        {"Netelegecen", "2269.63"}}},
      // Fee 1000 x 0.064355 = 64.355, cut to 64.35; surcharged 64.355 x 1.6 =
      // 102.968, cut to 102.96. 3 x 64.35 = 193.05; gross 193.05 + 102.96 =
      // 296.01; 296.01 x 15 % = 44.4015; x 0.00759 = 2.2467159; net 296.01 - 46.64.
      {"half a kuruş in the fee is cut",
       {{"Gostergeprof", "1000"}, {"Memurkatsayisi", "0.064355"}},
       "Prof.Dr.",
       {{"T1", "3"}, {"D1", "0+1"}},
       {{"Ucret", "64.35"},
        {"Ucretzamli", "102.96"},
        {"TeorikTutari", "193.05"},
        {"Digertutari", "102.96"},
        {"Ucrettoplami", "296.01"},
        {"Gelirvergisi", "44.40"},
        {"Damgavergisi", "2.24"},
        {"KesintiToplami", "46.64"},
        {"Netelegecen", "249.37"}}},
      // Fee 1 x 0.1 = 0.10: 0.10 + 0.20 = 0.30; 0.30 x 15 % = 0.045; stamp 0.002277.
      {"0.1 + 0.2",
       {{"Gostergeprof", "1"}, {"Memurkatsayisi", "0.1"}},
       "Prof.Dr.",
       {{"T1", "1"}, {"D1", "2"}},
       {{"Ucret", "0.10"},
        {"Ucretzamli", "0.16"},
        {"TeorikTutari", "0.10"},
        {"Digertutari", "0.20"},
        {"Ucrettoplami", "0.30"},
        {"Gelirvergisi", "0.04"},
        {"Damgavergisi", "0.00"},
        {"KesintiToplami", "0.04"},
        {"Netelegecen", "0.26"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    for (const auto& [field, value] : c.master) master.Set(field, value);
    Record row = EmptyRow();
    row.Set("Unvani", c.title);
    for (const auto& [field, value] : c.cells) row.Set(field, value);
    // The third argument makes this a report run. That is what lets Gelirvergisi, Damgavergisi,
    // KesintiToplami and Netelegecen be written; they are cut like the fees: 146.229 becomes
    // 146.22.
    const auto month = core::PrepareMonthComputation(master, pay_month_fixture::Calendar(30, 1), true);
    ASSERT_EQ(core::CalculateRow(row, month), 0);
    for (const auto& [field, value] : c.expected) {
      SCOPED_TRACE(field);
      EXPECT_EQ(row.Get(field), value);
    }
  }
}

TEST(RowAmounts, TaxesOnlyOnTheReportRun) {
  Record row = EmptyRow();
  row.Set("T1", "2");
  row.Set("Gelirvergisi", "9.99");
  auto month = Month(pay_month_fixture::Master(), pay_month_fixture::Calendar(30, 1));
  ASSERT_EQ(core::CalculateRow(row, month), 0);
  EXPECT_EQ(row.Get("Gelirvergisi"), "9.99");
  // Setting the flag on the month already prepared is enough to make the next CalculateRow
  // recompute the taxes. The stale "9.99" is then replaced.
  month.reportRun = true;
  ASSERT_EQ(core::CalculateRow(row, month), 0);
  // 2 x 106.35 = 212.70 at 15 %: 31.905.
  EXPECT_EQ(row.Get("Ucrettoplami"), "212.70");
  EXPECT_EQ(row.Get("Gelirvergisi"), "31.90");
}

// Each case spoils either the T2 cell or one master field with "x". The row must return 1 and
// leave Ucrettoplami empty rather than throw. The row is a professor's, so Gostergeprof is the
// indicator that gets read.
TEST(RowAmounts, BadInputFailsTheRowWithoutRaising) {
  struct Case {
    const char* what;
    const char* cell;         // T2
    const char* masterField;  // spoilt with "x", or ""
  };
  const Case cases[] = {
      {"letter in the cell", "a+1", ""},
      {"letter as surcharged hours", "2+a", ""},
      {"two characters", "3+", ""},
      {"coefficient", "2", "Memurkatsayisi"},
      {"surcharge", "2", "Zam"},
      {"teaching-type multiplier", "2", "Carp11"},
      {"origin multiplier", "2", "Carp21"},
      {"the title's indicator", "2", "Gostergeprof"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    // The first character of masterField decides whether any master field is spoilt.
    if (*c.masterField) master.Set(c.masterField, "x");
    Record row = EmptyRow();
    row.Set("T2", c.cell);
    EXPECT_EQ(core::CalculateRow(row, Month(master, pay_month_fixture::Calendar(30, 1))), 1);
    EXPECT_EQ(row.Get("Ucrettoplami"), "");
  }
  // An indicator nobody's title uses is never read.
  Record master = pay_month_fixture::Master();
  master.Set("Gostergeokutman", "x");
  Record row = EmptyRow();
  // The row is a professor's, so the spoilt Gostergeokutman is not read and the row computes.
  EXPECT_EQ(core::CalculateRow(row, Month(master, pay_month_fixture::Calendar(30, 1))), 0);
}

// When two master fields are spoilt, RowFailure names the one read first, together with its text
// and the masterData flag. The order shown is: coefficient, then teaching-type multiplier, then
// surcharge. The tax brackets are read one bracket at a time, limit (Dilim) before rate (Yuzde).
TEST(RowAmounts, AFailingRowNamesTheFirstTextToMend) {
  struct Case {
    const char* what;
    const char* origin;
    std::vector<const char*> spoilt;  // master-data fields set to "x"
    const char* named;
  };
  const Case cases[] = {
      {"coefficient before the teaching-type multiplier", "Fi", {"Carp11", "Memurkatsayisi"}, "Memurkatsayisi"},
      {"teaching-type multiplier before the surcharge", "Fi", {"Zam", "Carp11"}, "Carp11"},
      // "Ş" stands where "ŞidÜ" begins: its multiplier, not an earlier one.
      {"an origin written in part", "Ş", {"Carp21", "Carp23"}, "Carp23"},
      {"brackets read bracket by bracket", "Fi", {"Dilim3", "Yuzde1"}, "Yuzde1"},
      {"a limit before its rate", "Fi", {"Yuzde2", "Dilim2"}, "Dilim2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    for (const char* field : c.spoilt) master.Set(field, "x");
    Record row = EmptyRow();
    row.Set("NeredenGeliyor", c.origin);
    row.Set("T2", "2");
    auto month = Month(master, pay_month_fixture::Calendar(30, 1));
    // Tax brackets are read only on a report run. Without this flag the Dilim and Yuzde cases
    // would not fail at all.
    month.reportRun = true;
    core::RowFailure failure;
    EXPECT_EQ(core::CalculateRow(row, month, &failure), 1);
    EXPECT_EQ(failure.field, c.named);
    EXPECT_EQ(failure.text, "x");
    EXPECT_TRUE(failure.masterData);
  }
}

TEST(RowAmounts, AnAmountTooLargeToWriteFailsTheRowWithoutRaising) {
  // "1e309" fits the five characters of an indicator and is a number, but a
  // fee of 3.5e308 is too large to write as an amount: the row fails as one
  // that cannot be read instead of stopping the whole computation.
  Record master = pay_month_fixture::Master();
  master.Set("Gostergeprof", "1e309");
  Record row = EmptyRow();
  row.Set("T2", "2");
  // result starts at 0, so a throw, which EXPECT_NO_THROW reports, cannot also pass the check for
  // 1.
  int result = 0;
  EXPECT_NO_THROW(result = core::CalculateRow(row, Month(master, pay_month_fixture::Calendar(30, 1))));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(row.Get("Ucret"), "");
  EXPECT_EQ(row.Get("Ucrettoplami"), "");
}

// With both switches off the bound is 30, and with Normal alone it is 20. Whenever Ikinci is on,
// the bound is 10 whatever Normal says.
TEST(RowAmounts, WeeklyBoundBySwitches) {
  Record master = pay_month_fixture::Master();
  const struct {
    const char* normal;
    const char* ikinci;
    int bound;
  } cases[] = {{"False", "False", 30}, {"True", "False", 20}, {"False", "True", 10}, {"True", "True", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.normal) + "/" + c.ikinci);
    master.Set("Normal", c.normal);
    master.Set("Ikinci", c.ikinci);
    EXPECT_EQ(core::WeeklyUpperBound(master), c.bound);
  }
}

}  // namespace
