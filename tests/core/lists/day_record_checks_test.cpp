/*
 * Tests DayRecordChecks, which judges a lecturer's day records against the register lookup, a
 * teaching year and the accrual month's calendar. For each record it writes a verdict into
 * "Kontrol" and adds one line per problem. The single-row cases start from one good October 2014
 * record and make one change each, and the first rule that fails names the verdict. The checks
 * remember the rows that passed, to spot repeats, until Clear is called. The fixture tests run
 * CheckAllRows over a stored table and read the written verdicts back through a second cursor.
 */
#include "core/lists/day_record_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/tables/day_records.h"
#include "core/base/schema.h"
#include "core/pay/month_omissions.h"
#include "store/table.h"
#include "core/register_fixture.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace {

using core::Record;
using register_fixture::LookupOf;

// October 2014: the 5th is a Sunday.
core::MonthCalendar October2014() {
  core::CalendarMasterData data;
  // Month "10" of budget year 2014 gives October 2014, whose calendar marks the 5th as a Sunday
  // for the holiday make-up rule.
  data.Aitolduguay = "10";
  data.Butceyili = "2014";
  data.Ogretimyili = "2014-2015";
  data.YukTuru = "Ders";
  return core::ComputeAccrualMonth(data).calendar;
}

// A duty trip of Prof. Dr. Ali VELİ on 6-8 October 2014.
Record GoodRecord() {
  // All four loads are zero, which a duty record accepts; a make-up with every load at zero fails
  // instead. A "Kontrol" of ">" is the verdict for no problem.
  return {
      {"Sirano", "3"},       {"Sicilno", "12345"},     {"Unvani", "Prof.Dr."}, {"Adi", "Ali"},
      {"Soyadi", "VELİ"},    {"NeredenGeliyor", "Fi"}, {"GiTRB", "Görevli"},   {"OgretimTuru", "NÖ/İÖ/YO"},
      {"Yil", "2014"},       {"Ay", "10- Ekim"},       {"BasladigiGun", "6"},  {"BittigiGun", "8"},
      {"TeorikZamsiz", "0"}, {"TeorikZamli", "0"},     {"DigerZamsiz", "0"},   {"DigerZamli", "0"},
      {"Kontrol", ">"},
  };
}

// A make-up of two hours on one day.
void MakeUp(Record& r, const char* day) {
  // The teaching type is narrowed to NÖ and a single day is used because a make-up for all types,
  // or one spread over two days, fails its own rule. Two hours of theory load keep it from being a
  // make-up without load.
  r.Set("GiTRB", "Telafi");
  r.Set("OgretimTuru", "NÖ");
  r.Set("BasladigiGun", day);
  r.Set("BittigiGun", day);
  r.Set("TeorikZamsiz", "2");
}

Record RegisterOf(const Record& r) {
  // The register row mirrors the record, so the register comparison passes unless a case changes
  // it. It spells the origin field "Neredengeliyor" while the record uses "NeredenGeliyor", and
  // the checks read both as one field. Its IBAN is never compared.
  return {{"Sicilno", r.Get("Sicilno")},
          {"Unvani", r.Get("Unvani")},
          {"Adi", r.Get("Adi")},
          {"Soyadi", r.Get("Soyadi")},
          {"Neredengeliyor", r.Get("NeredenGeliyor")},
          {"Banno", "TR00"},
          {"Kontrol", ">"}};
}

// The change may alter the record, the register copy, or both. The teaching year stays 2014-2015
// unless a case needs a row year outside it.
struct Case {
  const char* name;
  std::function<void(Record& row, Record& registered)> change;
  const char* kontrol;
  const char* teachingYear = "2014-2015";
};

TEST(DayRecordChecks, RulesInTheirOrder) {
  const std::vector<Case> cases = {
      {"clean", [](Record&, Record&) {}, ">"},
      {"not in the register", [](Record&, Record& h) { h.Set("Sicilno", "99999"); }, "HATA:Silinmiş kayıt"},
      {"title changed, with other faults",
       [](Record& r, Record& h) {
         // The register comparison runs before the year and day rules, so only "Değişmiş kayıt" is
         // reported although the year and first day are also wrong.
         h.Set("Unvani", "Doç.Dr.");
         r.Set("Yil", "1999");
         r.Set("BasladigiGun", "");
       },
       "HATA:Değişmiş kayıt"},
      {"origin changed", [](Record&, Record& h) { h.Set("Neredengeliyor", "D"); }, "HATA:Değişmiş kayıt"},
      {"IBAN is not compared", [](Record&, Record& h) { h.Set("Banno", "TR99"); }, ">"},
      {"title of one letter",
       [](Record& r, Record& h) {
         // Setting both copies keeps the register comparison passing, so only the title rule
         // judges a one-letter title.
         r.Set("Unvani", "P");
         h.Set("Unvani", "P");
       },
       "HATA:Unvan"},
      {"no origin",
       [](Record& r, Record& h) {
         r.Set("NeredenGeliyor", "");
         h.Set("Neredengeliyor", "");
       },
       "HATA:Nereden geliyor"},
      {"unknown kind", [](Record& r, Record&) { r.Set("GiTRB", "Görev"); }, "HATA:GiTRB seçeneği"},
      {"kind in another case", [](Record& r, Record&) { r.Set("GiTRB", "görevli"); }, "HATA:GiTRB seçeneği"},
      {"absence for one teaching type", [](Record& r, Record&) { r.Set("OgretimTuru", "NÖ"); }, "HATA:Öğretim türü"},
      {"make-up for all types",
       [](Record& r, Record&) {
         MakeUp(r, "6");
         r.Set("OgretimTuru", "NÖ/İÖ/YO");
       },
       "HATA:Öğretim türü"},
      {"unknown teaching type", [](Record& r, Record&) { r.Set("OgretimTuru", "XX"); }, "HATA:Öğretim türü"},
      {"second year of the teaching year",
       [](Record& r, Record&) {
         // January 2015 lies in the second year of 2014-2015 and passes, even though the calendar
         // is October 2014.
         r.Set("Yil", "2015");
         r.Set("Ay", "1- Ocak");
       },
       ">"},
      {"year outside the teaching year", [](Record& r, Record&) { r.Set("Yil", "2016"); }, "HATA:Yıl"},
      {"three digits of a year", [](Record& r, Record&) { r.Set("Yil", "201"); }, "HATA:Yıl"},
      {"no year", [](Record& r, Record&) { r.Set("Yil", ""); }, "HATA:Yıl"},
      {"new row's day 0", [](Record& r, Record&) { r.Set("BasladigiGun", "0"); }, "HATA:Başladığı-bittiği gün"},
      {"no last day", [](Record& r, Record&) { r.Set("BittigiGun", ""); }, "HATA:Başladığı-bittiği gün"},
      {"first after last", [](Record& r, Record&) { r.Set("BasladigiGun", "9"); }, "HATA:Başladığı-bittiği gün"},
      {"past the month's end", [](Record& r, Record&) { r.Set("BittigiGun", "32"); }, "HATA:Başladığı-bittiği gün"},
      {"29 February of a common year",
       [](Record& r, Record&) {
         // 2015 is a common year, so February has 28 days and a last day of 29 fails.
         r.Set("Yil", "2015");
         r.Set("Ay", "2- Şubat");
         r.Set("BittigiGun", "29");
       },
       "HATA:Başladığı-bittiği gün"},
      {"29 February of a leap year by the row's own year",
       [](Record& r, Record&) {
         // The row's year 2016 is outside 2014-2015, so this case passes "2015-2016". The
         // leap-year rule reads the row's own year, not the calendar's 2014.
         r.Set("Yil", "2016");
         r.Set("Ay", "2- Şubat");
         r.Set("BittigiGun", "29");
       },
       ">", "2015-2016"},
      {"make-up over two days",
       [](Record& r, Record&) {
         MakeUp(r, "6");
         r.Set("BittigiGun", "7");
       },
       "HATA:Başladığı-bittiği gün"},
      {"month number alone", [](Record& r, Record&) { r.Set("Ay", "10"); }, "HATA:Nedeni belirlenemedi"},
      {"month number and name disagree", [](Record& r, Record&) { r.Set("Ay", "2- Ocak"); },
       "HATA:Nedeni belirlenemedi"},
      {"day not a number", [](Record& r, Record&) { r.Set("BasladigiGun", "x"); }, "HATA:Nedeni belirlenemedi"},
      {"make-up on a Sunday of the accrual month", [](Record& r, Record&) { MakeUp(r, "5"); },
       "HATA:5 Ekim 2014 Pazar. Tatil günü telafi var"},
      {"make-up on a Sunday of another month",
       [](Record& r, Record&) {
         // 2 November 2014 is also a Sunday, but the holiday make-up rule looks only at days of
         // the accrual month, so this record passes.
         MakeUp(r, "2");
         r.Set("Ay", "11- Kasım");
       },
       ">"},
      {"make-up on a working day", [](Record& r, Record&) { MakeUp(r, "6"); }, ">"},
      {"theory load of two digits", [](Record& r, Record&) { r.Set("TeorikZamsiz", "12"); }, "HATA:Teorik zamsız"},
      {"surcharged theory load", [](Record& r, Record&) { r.Set("TeorikZamli", "10"); }, "HATA:Teorik zamlı"},
      {"other load", [](Record& r, Record&) { r.Set("DigerZamsiz", "10"); }, "HATA:Diğer zamsız"},
      {"surcharged other load", [](Record& r, Record&) { r.Set("DigerZamli", "10"); }, "HATA:Diğer zamlı"},
      {"load not a number", [](Record& r, Record&) { r.Set("DigerZamli", "x"); }, "HATA:Nedeni belirlenemedi"},
      {"empty load", [](Record& r, Record&) { r.Set("TeorikZamli", ""); }, "HATA:Nedeni belirlenemedi"},
      {"make-up without load",
       [](Record& r, Record&) {
         MakeUp(r, "6");
         r.Set("TeorikZamsiz", "0");
       },
       "HATA:Telafi var, yük yok"},
      {"make-up of one other surcharged hour",
       [](Record& r, Record&) {
         // One surcharged other hour is enough load for a make-up whose theory load is zero.
         MakeUp(r, "6");
         r.Set("TeorikZamsiz", "0");
         r.Set("DigerZamli", "1");
       },
       ">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record row = GoodRecord();
    Record registered = RegisterOf(row);
    // The case changes the record and the register copy before the checks are built, so the lookup
    // holds the changed register.
    c.change(row, registered);
    // The register follows the row unless the case changed the register itself.
    core::DayRecordChecks checks(c.teachingYear, October2014(), LookupOf({registered}));
    // ValidateRow returns true when it found a problem. Each problem line is keyed by sequence
    // number, register number and name, and carries the verdict as its message.
    const bool problem = checks.ValidateRow(row);
    EXPECT_EQ(row.Get("Kontrol"), c.kontrol);
    EXPECT_EQ(problem, std::string(c.kontrol) != ">");
    if (problem) {
      ASSERT_EQ(checks.Lines().size(), 1u);
      EXPECT_EQ(checks.Lines()[0].key, "3-12345 Ali VELİ");
      EXPECT_EQ(checks.Lines()[0].message, c.kontrol);
    }
  }
}

TEST(DayRecordChecks, YearsOfTheTeachingYear) {
  const std::vector<std::tuple<const char*, const char*, bool>> cases = {
      {"2014", "2014-2015", true}, {"2015", "2014-2015", true},   {"2016", "2014-2015", false},
      {"201", "2014-2015", false}, {"014", "2014-2015", false},   {"", "2014-2015", false},
      {"2014", "20142015", false}, {"2014", "2014 - 2015", true}, {"2O14", "2014-2015", false},
  };
  // A year passes only when it is one of the two four-digit years of the teaching year. Blanks
  // around the dash are tolerated, but "20142015" has no dash and is rejected, and a letter O in
  // place of a zero fails.
  for (const auto& [yil, teachingYear, expected] : cases) {
    SCOPED_TRACE(std::string(yil) + " / " + teachingYear);
    EXPECT_EQ(core::YearOfTeachingYear(yil, teachingYear), expected);
  }
}

TEST(DayRecordChecks, TheLaterOfTwoEqualRecordsIsTheRepeat) {
  const Record first = GoodRecord();
  // The second record differs only in its sequence number and the month's capitals. It still
  // counts as equal, so the sequence number and the case of the month name play no part in the
  // comparison. The third record differs in its last day and is not a repeat.
  Record second = GoodRecord();
  second.Set("Sirano", "4");
  second.Set("Ay", "10- EKİM");  // the same month, written in capitals
  Record third = GoodRecord();
  third.Set("Sirano", "5");
  third.Set("BittigiGun", "7");
  core::DayRecordChecks checks("2014-2015", October2014(), LookupOf({RegisterOf(first)}));
  Record a = first, b = second, c = third;
  EXPECT_FALSE(checks.ValidateRow(a));
  EXPECT_TRUE(checks.ValidateRow(b));
  EXPECT_EQ(b.Get("Kontrol"), "HATA:Tekrar verilmiş");
  EXPECT_FALSE(checks.ValidateRow(c));
  // A new check starts with nothing seen.
  checks.Clear();
  // After Clear nothing has been seen, so the record that was a repeat now passes.
  Record again = second;
  EXPECT_FALSE(checks.ValidateRow(again));
}

// A record that fails an earlier rule never reaches the repeat rule: given
// twice, both copies name their own fault.
TEST(DayRecordChecks, ARepeatedMakeUpWithoutLoadIsAMakeUpWithoutLoadBothTimes) {
  Record first = GoodRecord();
  MakeUp(first, "6");
  first.Set("TeorikZamsiz", "0");
  Record second = first;
  second.Set("Sirano", "4");
  core::DayRecordChecks checks("2014-2015", October2014(), LookupOf({RegisterOf(first)}));
  // The first record already fails, so it is never remembered for the repeat rule, and the second
  // fails the same earlier rule instead of being a repeat.
  EXPECT_TRUE(checks.ValidateRow(first));
  EXPECT_TRUE(checks.ValidateRow(second));
  EXPECT_EQ(first.Get("Kontrol"), "HATA:Telafi var, yük yok");
  EXPECT_EQ(second.Get("Kontrol"), "HATA:Telafi var, yük yok");
}

class DayRecordTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The five stored rows are a duty with a stale verdict, its copy with another sequence number,
    // a Sunday make-up numbered 2.5, a leave on the 20th-21st, and a row of unknown kind "Xyz".
    // All of them belong to one lecturer, whose register row is the only one in the lookup.
    path_ = folder_ / "GiTRB.mdb";
    Record duty = GoodRecord();
    duty.Set("Sirano", "1");
    duty.Set("Kontrol", "eski");
    Record repeat = duty;
    repeat.Set("Sirano", "2");
    Record makeUp = GoodRecord();
    MakeUp(makeUp, "5");
    makeUp.Set("Sirano", "2.5");
    Record leave = GoodRecord();
    leave.Set("Sirano", "4");
    leave.Set("GiTRB", "İzinli");
    leave.Set("BasladigiGun", "20");
    leave.Set("BittigiGun", "21");
    Record odd = GoodRecord();
    odd.Set("Sirano", "5");
    odd.Set("GiTRB", "Xyz");
    table_fixture::Fill(path_, core::GiTRBTableDef(), {duty, repeat, makeUp, leave, odd});
    table_ = table_fixture::OpenTable(path_, core::kDayRecordTable);
    registered_ = {RegisterOf(duty)};
  }

  std::vector<std::string> StoredVerdicts() {
    // A second table on the same file reads what was written, without moving table_'s cursor.
    auto t = table_fixture::OpenTable(path_, core::kDayRecordTable);
    std::vector<std::string> out;
    for (t->First(); !t->Eof(); t->Next()) out.push_back(t->Text("Kontrol"));
    return out;
  }

  // Members are destroyed in reverse order of declaration, so table_ is closed before the
  // temporary folder goes away.
  test_folder::TempFolder folder_{"borvek-gitrb"};
  std::string path_;
  std::vector<Record> registered_;
  std::unique_ptr<store::Table> table_;
};

TEST_F(DayRecordTable, CheckAllRowsCountsAndWritesEveryVerdict) {
  // The cursor is left on row 4 before the check, and the check must return it there.
  table_->Locate("Sirano", "4");
  core::DayRecordChecks checks("2014-2015", October2014(), LookupOf(registered_));
  int steps = 0;
  // The second callback of the progress object counts one step per row checked.
  core::RecalculationProgress progress{{}, [&](int) { ++steps; }, {}};
  const auto result = checks.CheckAllRows(*table_, progress);
  EXPECT_TRUE(result.ran());
  EXPECT_EQ(result.rows, 5);
  EXPECT_EQ(steps, 5);
  // The three errors are the repeat, the Sunday make-up and the unknown kind. Kind counts include
  // rows with errors, so both duty rows count as duties.
  EXPECT_EQ(result.problems, 3);
  EXPECT_EQ(result.errors, 3);
  EXPECT_EQ(result.kinds.duty, 2);
  EXPECT_EQ(result.kinds.makeUp, 1);
  EXPECT_EQ(result.kinds.leave, 1);
  EXPECT_EQ(result.kinds.sick + result.kinds.other, 0);  // "Xyz" is no kind
  EXPECT_EQ(table_->Text("Sirano"), "4");
  EXPECT_EQ(StoredVerdicts(),
            (std::vector<std::string>{">", "HATA:Tekrar verilmiş", "HATA:5 Ekim 2014 Pazar. Tatil günü telafi var", ">",
                                      "HATA:GiTRB seçeneği"}));
  ASSERT_EQ(checks.Lines().size(), 3u);
  // Lines follow table order, and the make-up's key keeps its sequence number "2.5" as stored.
  EXPECT_EQ(checks.Lines()[1].key, "2.5-12345 Ali VELİ");
}

// An exam month applies no day record: each record of the month that passes
// its rules warns, and the lecturers are gathered to be told once; a record
// with a fault keeps its error, and a lesson month warns of nothing.
TEST_F(DayRecordTable, AnExamMonthWarnsOfEveryRecordOfTheMonthItWillNotApply) {
  const std::string notApplied = core::kDayRecordNotAppliedInExamMonth;
  // Load type "Sınav" makes this an exam month. The duty and the leave pass their rules and get
  // the warning verdict instead, which gives 3 errors + 2 warnings = 5 problems. Their one
  // lecturer is listed once.
  Record master{{"YukTuru", "Sınav"}, {"Normal", "True"}, {"Ikinci", "False"}, {"Yazokulu", "False"}};
  core::DayRecordChecks checks("2014-2015", October2014(), LookupOf(registered_));
  checks.SetLoadType(master);
  const auto result = checks.CheckAllRows(*table_);
  EXPECT_EQ(result.errors, 3);
  EXPECT_EQ(result.warnings, 2);
  EXPECT_EQ(result.problems, 5);
  EXPECT_EQ(result.unappliedLecturers, std::vector<std::string>{"12345 Ali VELİ"});
  EXPECT_EQ(StoredVerdicts(), (std::vector<std::string>{notApplied, "HATA:Tekrar verilmiş",
                                                        "HATA:5 Ekim 2014 Pazar. Tatil günü telafi var", notApplied,
                                                        "HATA:GiTRB seçeneği"}));

  // A record of another month is not this month's to apply.
  Record november = GoodRecord();
  november.Set("Ay", "11- Kasım");
  // A November record is not of the accrual month, so the exam month does not warn of it.
  EXPECT_FALSE(checks.ValidateRow(november));
  EXPECT_EQ(november.Get("Kontrol"), ">");

  // Switching back to "Ders" and checking again overwrites the exam-month verdicts, and no
  // warnings or lecturers remain.
  master.Set("YukTuru", "Ders");
  checks.SetLoadType(master);
  const auto lessons = checks.CheckAllRows(*table_);
  EXPECT_EQ(lessons.warnings, 0);
  EXPECT_TRUE(lessons.unappliedLecturers.empty());
}

TEST_F(DayRecordTable, AWriteRefusedHalfWayLeavesEveryVerdictAsItWas) {
  // The trigger aborts the update of the last row, Sirano 5. The earlier four writes must then be
  // undone too, the store error must reach the caller, and the table's controls must be enabled
  // again.
  table_->GetDatabase()->Execute(
      "CREATE TRIGGER refuse BEFORE UPDATE ON GiTRB WHEN NEW.Sirano = 5 BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
  const auto before = StoredVerdicts();
  core::DayRecordChecks checks("2014-2015", October2014(), LookupOf(registered_));
  EXPECT_THROW(checks.CheckAllRows(*table_), store::StoreError);
  EXPECT_EQ(StoredVerdicts(), before);
  EXPECT_FALSE(table_->ControlsDisabled());
}

TEST_F(DayRecordTable, NothingIsCheckedWhileARowIsInsertedOrTheTableIsEmpty) {
  core::DayRecordChecks checks("2014-2015", October2014(), LookupOf(registered_));
  // A row being inserted stops CheckAllRows from running; after Cancel, deleting every row gives
  // an empty table, which also does not run, leaving no counts and no lines.
  table_->Append();
  EXPECT_FALSE(checks.CheckAllRows(*table_).ran());
  table_->Cancel();
  while (!table_->IsEmpty()) table_->Delete();
  const auto result = checks.CheckAllRows(*table_);
  EXPECT_FALSE(result.ran());
  EXPECT_EQ(result.errors, 0);
  EXPECT_TRUE(checks.Lines().empty());
}

}  // namespace
