/*
 * Tests ValidateRow and CheckRowLoads. ValidateRow writes a one-line verdict into a row's Kontrol
 * field. The verdict is ">" on a pass, or the day-record log kept if Kontrol held one, and
 * otherwise "HATA:" with the first check that fails. CheckRowLoads reads Kontrol and the hour
 * totals and adds at most one line per staff number to a ProblemList. It returns 1 for an error
 * line and 0 otherwise. Rows start from the fixture's GoodComputedRow. The register is supplied as
 * a RegisterLookup callable: either a lambda, or RegisterLookupOf over a store::Table in the last
 * test.
 */
#include "core/pay/row_checks.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/base/schema.h"
#include "core/pay_month_fixture.h"
#include "store/table.h"
#include "core/test_folder.h"

namespace {

using core::Record;
using pay_month_fixture::GoodComputedRow;

// The register entry the row was copied from.
Record RegisterOf(const Record& row) {
  // Copies the register fields of the row. The register spells the origin field "Neredengeliyor"
  // while the row spells it "NeredenGeliyor", so that field is copied on its own below.
  Record r;
  for (const char* f :
       {"Sicilno", "Adi", "Soyadi", "Unvani", "VergiKimlikNo", "Banno", "Bankano", "iseBaslamaTarihi"}) {
    r.Set(f, row.Get(f));
  }
  r.Set("Neredengeliyor", row.Get("NeredenGeliyor"));
  return r;
}

// The lookup ignores the staff number it is given and always returns this copy. The register
// comparison therefore always passes.
core::RegisterLookup SameAsRow(const Record& row) {
  const Record registered = RegisterOf(row);
  return [registered](const std::string&) { return std::optional<Record>(registered); };
}

core::MonthComputation LessonMonth(Record master = pay_month_fixture::Master()) {
  return core::PrepareMonthComputation(master, pay_month_fixture::Calendar(30, 1));
}

// The row is taken by value, so the caller's row keeps its Kontrol. The register copy is built
// from the row as changed, so a change to a register field is never reported as a changed record
// here.
std::string Verdict(Record row, const core::MonthComputation& month) {
  core::ValidateRow(row, month, SameAsRow(row));
  return row.Get("Kontrol");
}

TEST(RowChecks, FieldChecksInOrder) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    const char* verdict;
  };
  const std::string twentyLetters = "ABCDEFGHIJKLMNOPRSTU";
  // A text that cannot be parsed at all gives "Nedeni Belirlenemedi". A parsed but invalid value
  // gives the check's own message. The fixture's weekday loads add up to 20, against a bound of 20
  // with Normal on, so one more hour on Saturday (D06) exceeds it. Sunday (T07) is not counted.
  const Case cases[] = {
      {"passes", {}, ">"},
      {"passes with the day-record log", {{"Kontrol", "G3-5T12-12T2+0D0+0"}}, "G3-5T12-12T2+0D0+0"},
      {"staff number of 4", {{"Sicilno", "2000"}}, "HATA:Sicil"},
      {"identity number of 10", {{"VergiKimlikNo", "1000000014"}}, "HATA:Kimlik no"},
      {"identity number 0", {{"VergiKimlikNo", "00000000000"}}, "HATA:Kimlik no"},
      {"identity number with a letter", {{"VergiKimlikNo", "1000000014x"}}, "HATA:Nedeni Belirlenemedi"},
      {"identity number whose check digit is mistyped", {{"VergiKimlikNo", "10000000147"}}, "HATA:Kimlik no"},
      {"identity number beginning with 0", {{"VergiKimlikNo", "01234567840"}}, "HATA:Kimlik no"},
      {"today's assistant professor", {{"Unvani", "Dr.Öğr.Üy."}}, ">"},
      {"4 + 1 + 20 characters", {{"Adi", "Ayşe"}, {"Soyadi", twentyLetters}}, ">"},
      {"5 + 1 + 20 characters",
       {{"Adi", "Ayşen"}, {"Soyadi", twentyLetters}},
       "HATA:Ad+soyad 24 karakterden fazla olamaz"},
      {"title of one letter", {{"Unvani", "Ö"}}, "HATA:Unvan"},
      {"no origin", {{"NeredenGeliyor", ""}}, "HATA:Nereden geliyor"},
      {"start date of 8", {{"iseBaslamaTarihi", "1.9.2010"}}, "HATA:İşe başlama tarihi"},
      {"start date without dots", {{"iseBaslamaTarihi", "01-09-2010"}}, "HATA:İşe başlama tarihi"},
      {"start date", {{"iseBaslamaTarihi", "01.09.2010"}}, ">"},
      {"no hours", {{"Teoriktoplam", "0+0"}}, "HATA:Aylık toplam ders yükü sıfır"},
      {"no weekly load",
       {{"T01", ""}, {"T02", ""}, {"T03", ""}, {"T04", ""}, {"T05", ""}},
       "HATA:Haftalık ilk yük sıfır"},
      {"unreadable Wednesday", {{"T03", "3x"}}, "HATA:Çarşamba günü ilk yükü"},
      {"unreadable Saturday", {{"D06", "+1"}}, "HATA:Cumartesi günü ilk yükü"},
      {"weekly 21 over 20", {{"D06", "1"}}, "HATA:Haftalık ilk yük üst sınırı aşmış"},
      {"Sunday is not weekly load", {{"T07", "9"}}, ">"},
      {"fee 0", {{"Ucret", "0.00"}}, "HATA:Ücret"},
      {"fee unreadable", {{"Ucret", ""}}, "HATA:Nedeni Belirlenemedi"},
      {"dash at 4", {{"Bankano", "786-45784132"}}, "HATA:Şube no-hesap no"},
      {"branch 0", {{"Bankano", "0000-5784132"}, {"Banno", "TR200006100519700005784132"}}, "HATA:Şube no-hesap no"},
      {"account not a number", {{"Bankano", "7864-57841x2"}}, "HATA:Şube no-hesap no"},
      {"IBAN of another account", {{"Banno", "TR820006100519778645784133"}}, "HATA:IBAN"},
      {"IBAN without TR", {{"Banno", "DE330006100519778645784132"}}, "HATA:IBAN"},
      {"IBAN check digits mistyped", {{"Banno", "TR130006100519778645784132"}}, "HATA:IBAN"},
      {"IBAN of 25", {{"Banno", "TR33000610051977864578413"}}, "HATA:IBAN"},
      // The IBAN's digits are read as a number; a letter among them cannot be.
      {"IBAN with a letter", {{"Banno", "TR33X006100519778645784132"}}, "HATA:Nedeni Belirlenemedi"},
      {"first failing check wins", {{"Sicilno", "2000"}, {"Ucret", "0.00"}}, "HATA:Sicil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = GoodComputedRow();
    for (const auto& [field, value] : c.changes) row.Set(field, value);
    EXPECT_EQ(Verdict(row, LessonMonth()), c.verdict);
  }
}

// With Yazokulu on, the titles Okutman and Öğr.Gör., matched on the stored text, get a bound of 22
// instead of 20. Then 20 + 2 passes and 20 + 3 fails, while Doç.Dr. still fails at 21.
TEST(RowChecks, SummerSchoolAddsTwoHoursForReaders) {
  Record master = pay_month_fixture::Master();  // Normal on: bound 20
  master.Set("Yazokulu", "True");
  struct Case {
    const char* title;
    const char* saturday;  // added to 20 weekday hours
    const char* verdict;
  };
  const Case cases[] = {
      {"Okutman", "2", ">"},
      {"Okutman", "2+1", "HATA:Haftalık ilk yük üst sınırı aşmış"},
      {"Öğr.Gör.", "2", ">"},
      {"Doç.Dr.", "1", "HATA:Haftalık ilk yük üst sınırı aşmış"},
      // Today's assistant professor begins with "D": no extra hours.
      {"Dr.Öğr.Üy.", "1", "HATA:Haftalık ilk yük üst sınırı aşmış"},
      // The title is looked at as stored, not upper-cased.
      {"okutman", "1", "HATA:Haftalık ilk yük üst sınırı aşmış"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.saturday);
    Record row = GoodComputedRow();
    row.Set("Unvani", c.title);
    row.Set("T06", c.saturday);
    EXPECT_EQ(Verdict(row, LessonMonth(master)), c.verdict);
  }
}

// In an exam month a zero total is only a warning, and the weekly loads are not checked. They are
// cleared here to show that nothing depends on them.
TEST(RowChecks, ExamMonthChecksTheExamLoadInstead) {
  Record master = pay_month_fixture::Master();
  master.Set("YukTuru", "Sınav");
  Record row = GoodComputedRow();
  row.Set("Teoriktoplam", "0+0");
  // "T0" + k gives the weekly fields T01 to T07, which are separate from the daily cells T1 to
  // T31.
  for (int k = 1; k <= 7; ++k) row.Set("T0" + std::to_string(k), "");  // weekly loads do not matter
  EXPECT_EQ(Verdict(row, LessonMonth(master)), "UYARI:Sınav yükü sıfır");
  row.Set("Teoriktoplam", "12+0");
  EXPECT_EQ(Verdict(row, LessonMonth(master)), ">");
}

TEST(RowChecks, RegisterComparisonComesFirst) {
  const Record row = GoodComputedRow();
  // Counts lookups, so the last part can prove that a row already holding a message is never
  // looked up.
  int lookups = 0;
  auto missing = [&](const std::string&) {
    ++lookups;
    return std::optional<Record>();
  };
  Record r = row;
  core::ValidateRow(r, LessonMonth(), missing);
  EXPECT_EQ(r.Get("Kontrol"), "HATA:Silinmiş kayıt");

  // Appending "9" to any one register field is reported as a changed record. It takes precedence
  // over Ucret 0.00, which would otherwise fail a later check.
  for (const char* field :
       {"Unvani", "VergiKimlikNo", "Adi", "Soyadi", "Banno", "Bankano", "Neredengeliyor", "iseBaslamaTarihi"}) {
    SCOPED_TRACE(field);
    Record changed = RegisterOf(row);
    changed.Set(field, changed.Get(field) + "9");
    Record checked = row;
    checked.Set("Ucret", "0.00");  // would fail later; the comparison stops first
    core::ValidateRow(checked, LessonMonth(), [&](const std::string&) { return std::optional<Record>(changed); });
    EXPECT_EQ(checked.Get("Kontrol"), "HATA:Değişmiş kayıt");
  }

  // A register that cannot be read is the row's error, not the program's.
  Record failing = row;
  core::ValidateRow(failing, LessonMonth(),
                    [](const std::string&) -> std::optional<Record> { throw std::runtime_error("disk"); });
  EXPECT_EQ(failing.Get("Kontrol"), "HATA:Nedeni Belirlenemedi");

  // A row that already holds a message is left alone and not looked up.
  lookups = 0;
  Record held = row;
  held.Set("Kontrol", "HATA:G3-5 başladığı-bittiği gün");
  held.Set("Matrahi", "12.345");
  core::ValidateRow(held, LessonMonth(), missing);
  EXPECT_EQ(held.Get("Kontrol"), "HATA:G3-5 başladığı-bittiği gün");
  EXPECT_EQ(held.Get("Matrahi"), "12.345");
  EXPECT_EQ(lookups, 0);
}

// Matrahi is cut to two decimals, not rounded: .678 becomes .67. A comma thousands separator
// cannot be parsed, so the verdict becomes the generic error.
TEST(RowChecks, BaseIsCutToTwoDecimals) {
  Record row = GoodComputedRow();
  row.Set("Matrahi", "12345.678");
  core::ValidateRow(row, LessonMonth(), SameAsRow(row));
  EXPECT_EQ(row.Get("Matrahi"), "12345.67");
  EXPECT_EQ(row.Get("Kontrol"), ">");

  row.Set("Matrahi", "12,345.67");
  core::ValidateRow(row, LessonMonth(), SameAsRow(row));
  EXPECT_EQ(row.Get("Kontrol"), "HATA:Nedeni Belirlenemedi");
}

TEST(RowChecks, SundayOnlyLoadsPayNothing) {
  // 7 hours on Sunday only: Sundays are not counted, so the month has no hours.
  auto month = LessonMonth();
  Record row = GoodComputedRow();
  for (int k = 1; k <= 7; ++k) row.Set("T0" + std::to_string(k), k == 7 ? "7" : "");
  for (int d = 1; d <= 31; ++d) {
    // Puts 7 hours on each day of the month the calendar marks "T". CalculateRow counts nothing on
    // such days. The d <= 30 check keeps day 31 empty.
    row.Set("T" + std::to_string(d), month.calendar.DayMarks[d - 1] == "T" && d <= 30 ? "7" : "");
    row.Set("D" + std::to_string(d), "");
  }
  Record computed = row;
  ASSERT_EQ(core::CalculateRow(computed, month), 0);
  EXPECT_EQ(computed.Get("Teoriktoplam"), "0+0");
  EXPECT_EQ(Verdict(computed, month), "HATA:Aylık toplam ders yükü sıfır");

  // A make-up on Monday 1st gives hours, and the weekly load, without Sunday, is 0.
  row.Set("T1", "2T0");
  // This is the kind of day-record log ValidateRow keeps on a pass. Here the weekly check fails,
  // so the error replaces it.
  row.Set("Kontrol", "T1-1T2+0D0+0");
  ASSERT_EQ(core::CalculateRow(row, month), 0);
  EXPECT_EQ(row.Get("Teoriktoplam"), "2+0");
  EXPECT_EQ(Verdict(row, month), "HATA:Haftalık ilk yük sıfır");
}

// A HATA in Kontrol becomes the line and returns 1, and a UYARI becomes the line and returns 0. A
// G or İ entry without a make-up, or a make-up without one, is a warning. All four parts of the
// two totals are added: 60+20+5+5 = 90 passes, while 91 or 0 is a warning. In an exam month, fewer
// hours than Sinavyuku is an error, 21 hours is a warning, and the absence log raises nothing.
TEST(RowLoads, LinesByDayRecordsAndHours) {
  struct Case {
    const char* what;
    const char* yukTuru;
    std::map<std::string, std::string> changes;
    const char* line;  // "" = no line
    int result;
  };
  const Case cases[] = {
      {"clean row", "Ders", {}, "", 0},
      {"a message in Kontrol is the line", "Ders", {{"Kontrol", "HATA:Silinmiş kayıt"}}, "HATA:Silinmiş kayıt", 1},
      {"a warning in Kontrol", "Ders", {{"Kontrol", "UYARI:x"}}, "UYARI:x", 0},
      {"absence without make-up", "Ders", {{"Kontrol", "G3-5"}}, "UYARI:GİRB var, telafi yok", 0},
      {"leave without make-up", "Ders", {{"Kontrol", "İ3-5"}}, "UYARI:GİRB var, telafi yok", 0},
      {"absence and make-up", "Ders", {{"Kontrol", "G3-5T12-12T2+0D0+0"}}, "", 0},
      {"make-up only", "Ders", {{"Kontrol", "T12-12T2+0D0+0"}}, "UYARI:Telafi var, GİRB yok", 0},
      {"total 90", "Ders", {{"Teoriktoplam", "60+20"}, {"Digertoplam", "5+5"}}, "", 0},
      {"total 91",
       "Ders",
       {{"Teoriktoplam", "60+20"}, {"Digertoplam", "5+6"}},
       "UYARI:Toplam ders yükü=91 çok fazla",
       0},
      {"total 0", "Ders", {{"Teoriktoplam", "0+0"}}, "UYARI:Sıfır yükü var!", 0},
      {"hours unreadable", "Ders", {{"Teoriktoplam", ""}}, "HATA:Nedeni Belirlenemedi", 1},
      {"exam month: load placed", "Sınav", {{"Teoriktoplam", "12+0"}, {"Sinavyuku", "12"}}, "", 0},
      {"exam month: 9 of 12 placed",
       "Sınav",
       {{"Teoriktoplam", "9+0"}, {"Sinavyuku", "12"}},
       "HATA:Sınav yükü ilk yüklerde verilenden eksik",
       1},
      {"exam month: 21 hours",
       "Sınav",
       {{"Teoriktoplam", "21+0"}, {"Sinavyuku", "21"}},
       "UYARI:Toplam sınav yükü=21 çok fazla",
       0},
      {"exam month: absence log is no warning",
       "Sınav",
       {{"Kontrol", "G3-5"}, {"Teoriktoplam", "12+0"}, {"Sinavyuku", "12"}},
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    master.Set("YukTuru", c.yukTuru);
    Record row = GoodComputedRow();
    for (const auto& [field, value] : c.changes) row.Set(field, value);
    const std::string kontrolBefore = row.Get("Kontrol");
    core::ProblemList problems;
    EXPECT_EQ(core::CheckRowLoads(row, LessonMonth(master), problems), c.result);
    if (*c.line) {
      ASSERT_EQ(problems.Lines().size(), 1u);
      // A line's key is the staff number followed by the name and surname.
      EXPECT_EQ(problems.Lines()[0].key, "20001 Ali VELİ");
      EXPECT_EQ(problems.Lines()[0].message, c.line);
    } else {
      EXPECT_TRUE(problems.Lines().empty());
    }
    EXPECT_EQ(row.Get("Kontrol"), kontrolBefore);  // warnings never go into Kontrol
  }
}

// Cells of a row: theory hours of each day of a 30-day month beginning on a
// Wednesday (Mondays are 6, 13, 20, 27).
Record RowWithDays(const std::map<int, std::string>& theory, const std::string& kontrol) {
  Record row = GoodComputedRow();
  for (int d = 1; d <= 31; ++d) {
    auto it = theory.find(d);
    row.Set("T" + std::to_string(d), it == theory.end() ? "" : it->second);
    row.Set("D" + std::to_string(d), "");
  }
  row.Set("Kontrol", kontrol);
  return row;
}

// In a month with make-ups, the daily theory hours of each Monday-to-Sunday week are summed
// against the bound of 20. The first number of a make-up cell counts: "9T0" adds 9. Going over the
// bound is an error. An unreadable cell gives the generic error.
TEST(RowLoads, MakeUpWeekOverTheBound) {
  auto month = core::PrepareMonthComputation(pay_month_fixture::Master(), pay_month_fixture::Calendar(30, 3));
  const std::string over = "HATA:Telafisi olan haftada yük üst sınırı aşılmış";
  struct Case {
    const char* what;
    std::map<int, std::string> theory;
    const char* kontrol;
    const char* line;
  };
  const Case cases[] = {
      // Week of Monday 6: 9 + 9 + 3 = 21 > 20 (the Sunday and holiday marks are not looked at).
      {"over with an absence", {{6, "9"}, {7, "9T0"}, {12, "3"}}, "G20-20T7-7T1+0D0+0", over.c_str()},
      {"at the bound", {{6, "9"}, {7, "9T0"}, {12, "2"}}, "G20-20T7-7T1+0D0+0", ""},
      // Days 1-5 (Wednesday to Sunday) and Monday 6 onwards are two weeks: 10 + 11.
      {"weeks start again on Monday", {{5, "9+1"}, {6, "9+1"}, {7, "1"}}, "G20-20T7-7T1+0D0+0", ""},
      {"absence days add nothing", {{6, "9"}, {7, "9T0"}, {8, "İ"}}, "İ8-8T7-7T1+0D0+0", ""},
      // Make-ups without an absence are still held to the weekly bound.
      {"make-up only, over", {{6, "9"}, {7, "9T0"}, {12, "3"}}, "T7-7T1+0D0+0", over.c_str()},
      {"make-up only, within", {{6, "9"}, {7, "9T0"}}, "T7-7T1+0D0+0", "UYARI:Telafi var, GİRB yok"},
      {"unreadable cell", {{6, "9"}, {7, "xT0"}}, "G20-20T7-7T1+0D0+0", "HATA:Nedeni Belirlenemedi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record row = RowWithDays(c.theory, c.kontrol);
    core::ProblemList problems;
    const int result = core::CheckRowLoads(row, month, problems);
    if (*c.line) {
      ASSERT_EQ(problems.Lines().size(), 1u);
      EXPECT_EQ(problems.Lines()[0].message, c.line);
      // The result is 1 exactly when the expected line is a HATA.
      EXPECT_EQ(result, std::string(c.line).rfind("HATA:", 0) == 0 ? 1 : 0);
    } else {
      EXPECT_TRUE(problems.Lines().empty());
      EXPECT_EQ(result, 0);
    }
  }
}

// Lines are kept per staff number: the second call for 20001 replaces its warning with the error.
// The counts reflect only the lines now held, so one error and one warning. Find looks a line up
// by staff number.
TEST(RowLoads, OneLinePerStaffNumberAndCounts) {
  core::ProblemList problems;
  auto month = LessonMonth();
  Record first = GoodComputedRow();
  first.Set("Kontrol", "G3-5");
  core::CheckRowLoads(first, month, problems);
  first.Set("Kontrol", "HATA:Silinmiş kayıt");
  core::CheckRowLoads(first, month, problems);  // replaces the warning
  Record second = GoodComputedRow();
  second.Set("Sicilno", "20002");
  second.Set("Kontrol", "İ1-2");
  core::CheckRowLoads(second, month, problems);
  ASSERT_EQ(problems.Lines().size(), 2u);
  EXPECT_EQ(problems.Lines()[0].message, "HATA:Silinmiş kayıt");
  EXPECT_EQ(problems.Lines()[1].key, "20002 Ali VELİ");
  EXPECT_EQ(problems.Counts().errors, 1);
  EXPECT_EQ(problems.Counts().warnings, 1);
  ASSERT_NE(problems.Find("20002"), nullptr);
  EXPECT_EQ(problems.Find("20003"), nullptr);
}

TEST(RowLoads, WeeklyLoadSumLeavesSundayOut) {
  Record row = GoodComputedRow();
  row.Set("T06", "2+1");
  row.Set("D01", "1+1");
  row.Set("T07", "9+9");
  // The fixture's weekly cells sum to 20, and T06 and D01 add 3 and 2. Both parts of T01 to T06
  // and D01 to D06 are summed, and the Sunday cell T07 "9+9" is left out.
  EXPECT_EQ(core::WeeklyLoadSum(row), 20 + 3 + 2);
  row.Set("D02", "4+");
  // A weekly cell that cannot be read makes the sum negative instead of throwing.
  EXPECT_EQ(core::WeeklyLoadSum(row), -2);
}

TEST(RowChecks, RegisterLookupOfTheHocalarTable) {
  const test_folder::TempFolder folder("borvek-rowchecks");
  {
    const Record ali = GoodComputedRow();
    Record other = GoodComputedRow();
    other.Set("Sicilno", "AB001");
    other.Set("Soyadi", "AAA");
    auto db = store::Database::Create(folder / "hocalar.mdb", {core::HocalarTableDef()});
    store::Table hocalar;
    hocalar.SetDatabase(db);
    hocalar.SetTableName("Hocalar");
    hocalar.Open();
    for (const Record& r : {ali, other}) {
      hocalar.Append();
      // Writes the register fields into the appended record, and Post stores it.
      RegisterOf(r).WriteTo(hocalar);
      hocalar.Post();
    }
    // The window may have left the register in another order, filtered.
    hocalar.Close();
    hocalar.SetIndexFieldNames("Soyadi");
    hocalar.SetOnFilterRecord([](const store::Table& t) { return t.Text("Sicilno") != "20001"; });
    hocalar.SetFiltered(true);
    hocalar.Open();

    // The table is now sorted by Soyadi and filtered to hide 20001, yet the lookup still finds
    // 20001. It also matches "ab001" to AB001, so the lookup depends on neither the table's order
    // nor its filter.
    const core::RegisterLookup lookup = core::RegisterLookupOf(hocalar);
    EXPECT_EQ(lookup("20001").value_or(Record{}).Get("Adi"), "Ali");
    EXPECT_EQ(lookup("ab001").value_or(Record{}).Get("Soyadi"), "AAA");  // case does not matter
    EXPECT_FALSE(lookup("20009").has_value());

    Record row = ali;
    core::ValidateRow(row, LessonMonth(), lookup);
    EXPECT_EQ(row.Get("Kontrol"), ">");
    // A staff number the register lacks is reported as a deleted record.
    row.Set("Sicilno", "20009");
    core::ValidateRow(row, LessonMonth(), lookup);
    EXPECT_EQ(row.Get("Kontrol"), "HATA:Silinmiş kayıt");
  }
}

}  // namespace
