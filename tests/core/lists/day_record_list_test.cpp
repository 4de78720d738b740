/*
 * Tests the day-record list logic in two layers. The first layer is pure functions that filter,
 * caption, colour and prefill records from their year and month text, judged against an accrual
 * month. The second layer is the table operations (deletion, printout, adding a lecturer), run on
 * a temporary file that the DayRecordFile fixture seeds with six rows. Among those rows, one has a
 * letter in its year, one has month number 13 and one carries an error verdict. The table tests
 * check that a deletion either completes or leaves every row, and Keys() reopens the file so that
 * counts show what was actually stored.
 */
#include "core/lists/day_record_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/tables/day_records.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace {

using core::DayRecordFilter;
using core::Record;

// Month text has the "number- name" shape the list reads, so each case varies only the year and
// month, and the verdict always passes.
Record Dated(const char* yil, const char* ay) { return {{"Yil", yil}, {"Ay", ay}, {"Kontrol", ">"}}; }

TEST(DayRecordList, MonthFilterAroundTheAccrualMonth) {
  // Accrual month January 2015.
  const core::AccrualMonthOf accrual{2015, 1};
  // Each flag is the expected result of one filter for this year and month.
  struct Case {
    const char* yil;
    const char* ay;
    bool thisMonth, before, after;
  };
  // The year is compared first. So 2014 with month 1 counts as before January 2015, even though
  // its month number equals the accrual month's.
  const std::vector<Case> cases = {
      {"2014", "12- Aralık", false, true, false},
      {"2014", "1- Ocak", false, true, false},
      {"2015", "1- Ocak", true, false, false},
      {"2015", "2- Şubat", false, false, true},
      {"2016", "1- Ocak", false, false, true},
      // What cannot be read is shown under every filter.
      {"201", "1- Ocak", true, true, true},
      {"2015", "10", true, true, true},
      {"2015", "", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.yil) + " " + c.ay);
    const Record r = Dated(c.yil, c.ay);
    // The All filter lets every record through, readable or not, so it is not part of the case
    // table.
    EXPECT_TRUE(core::DayRecordPasses(DayRecordFilter::All, r, accrual));
    EXPECT_EQ(core::DayRecordPasses(DayRecordFilter::ThisMonth, r, accrual), c.thisMonth);
    EXPECT_EQ(core::DayRecordPasses(DayRecordFilter::Before, r, accrual), c.before);
    EXPECT_EQ(core::DayRecordPasses(DayRecordFilter::After, r, accrual), c.after);
  }
}

TEST(DayRecordList, CaptionsOfTheFilterAndTheDeleteButton) {
  const auto captions = core::DayRecordFilterCaptions("Ağustos", "2014");
  EXPECT_EQ(captions[0], "Hepsini göster");
  EXPECT_EQ(captions[1], "Sadece Ağustos 2014 ayını göster");
  EXPECT_EQ(captions[2], "Sadece Ağustos 2014 ayı öncesini göster");
  EXPECT_EQ(captions[3], "Sadece Ağustos 2014 ayı sonrasını göster");
  // A year text longer than four characters is cut with the caption.
  EXPECT_EQ(core::DayRecordFilterCaptions("Ağustos", "20145")[1], "Sadece Ağustos 20145 ayını göste");
  EXPECT_EQ(core::DeleteEarlierMonthsCaption("Ekim", "2014"), "Ekim 2014 öncesini sil");
}

// Against accrual October 2014, the year and month cells are fuchsia for earlier records, green
// for later ones, and black for the same month or an unreadable year. Fields turn red only for an
// error verdict, and only the makeUp record loads ungreyed.
TEST(DayRecordList, RowColours) {
  const core::AccrualMonthOf accrual{2014, 10};
  const core::Rgb black = core::RgbOf(core::PaintColour::Black);
  const core::Rgb red = core::RgbOf(core::PaintColour::Red);
  const core::Rgb green = core::RgbOf(core::PaintColour::Green);
  struct Case {
    Record row;
    core::Rgb yearMonth, fields;
    bool greyed;
  };
  // Same month as the accrual month, but with an error verdict: only the field colour should
  // change.
  Record failing = Dated("2014", "10- Ekim");
  failing.Set("Kontrol", "HATA:Yıl");
  // The kind "Telafi" is the one thing that sets this row apart, and it clears the greyed load.
  Record makeUp = Dated("2014", "10- Ekim");
  makeUp.Set("GiTRB", "Telafi");
  const std::vector<Case> cases = {
      {Dated("2014", "9- Eylül"), core::kFuchsia, black, true},
      {Dated("2013", "12- Aralık"), core::kFuchsia, black, true},
      {Dated("2014", "11- Kasım"), green, black, true},
      {Dated("2015", "1- Ocak"), green, black, true},
      {Dated("2014", "10- Ekim"), black, black, true},
      {Dated("x", "10- Ekim"), black, black, true},
      {failing, black, red, true},
      {makeUp, black, black, false},
  };
  // Rows have no name, so the case index labels a failure.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto paint = core::DayRecordPaintOf(cases[i].row, accrual);
    EXPECT_EQ(paint.yearMonth, cases[i].yearMonth);
    EXPECT_EQ(paint.fields, cases[i].fields);
    EXPECT_EQ(paint.loadsGreyed, cases[i].greyed);
  }
}

// The new record takes its month from the two-digit Aitolduguay under each filter: Before steps
// one month back, After one forward, and All and ThisMonth keep it. For example, "03" under Before
// gives "2- Şubat". The year comes from Butceyili, and the sequence number 2.5 is stored as the
// text "2.5".
TEST(DayRecordList, NewRecordDefaultsUnderEachFilter) {
  const Record hoca{{"Sicilno", "12345"}, {"Unvani", "Doç.Dr."},     {"Adi", "Ayşe"},
                    {"Soyadi", "KAYA"},   {"Neredengeliyor", "ÜdF"}, {"Kontrol", ">"}};
  struct Case {
    const char* aitolduguay;
    DayRecordFilter filter;
    const char* ay;
  };
  const std::vector<Case> cases = {
      {"01", DayRecordFilter::All, "1- Ocak"},
      {"01", DayRecordFilter::Before, "1- Ocak"},  // never below January
      {"03", DayRecordFilter::Before, "2- Şubat"},
      {"12", DayRecordFilter::After, "12- Aralık"},  // never past December
      {"11", DayRecordFilter::After, "12- Aralık"},
      {"11", DayRecordFilter::ThisMonth, "11- Kasım"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aitolduguay);
    const Record a{{"Butceyili", "2015"}, {"Aitolduguay", c.aitolduguay}};
    const Record r = core::NewDayRecord(hoca, 2.5, a, c.filter);
    EXPECT_EQ(r.Get("Ay"), c.ay);
    EXPECT_EQ(r.Get("Yil"), "2015");
    EXPECT_EQ(r.Get("Sirano"), "2.5");
    // The register record spells the key "Neredengeliyor" and the day record "NeredenGeliyor"; the
    // value must cross between the two spellings.
    EXPECT_EQ(r.Get("NeredenGeliyor"), "ÜdF");
    EXPECT_EQ(r.Get("GiTRB"), "Görevli");
    EXPECT_EQ(r.Get("OgretimTuru"), "NÖ/İÖ/YO");
    EXPECT_EQ(r.Get("BasladigiGun"), "0");
    EXPECT_EQ(r.Get("DigerZamli"), "0");
    EXPECT_EQ(r.Get("Kontrol"), ">");
  }
}

// Changing to Telafi narrows the combined type "NÖ/İÖ/YO" to "NÖ". Changing away from it restores
// the combined type, zeroes TeorikZamsiz and stores the new kind.
TEST(DayRecordList, KindChange) {
  Record r{{"GiTRB", "Görevli"}, {"OgretimTuru", "NÖ/İÖ/YO"}, {"TeorikZamsiz", "0"}};
  core::ApplyKindChange(r, "Telafi");
  EXPECT_EQ(r.Get("OgretimTuru"), "NÖ");
  r.Set("OgretimTuru", "İÖ");
  r.Set("TeorikZamsiz", "3");
  core::ApplyKindChange(r, "Telafi");
  EXPECT_EQ(r.Get("OgretimTuru"), "İÖ");  // a single type is kept
  core::ApplyKindChange(r, "Raporlu");
  EXPECT_EQ(r.Get("OgretimTuru"), "NÖ/İÖ/YO");
  EXPECT_EQ(r.Get("TeorikZamsiz"), "0");
  EXPECT_EQ(r.Get("GiTRB"), "Raporlu");
}

// A readable month and year give that month's real length, so 2016 gives February 29 days. Month
// text without a leading number, or an empty year, falls back to the accrual month's
// DaysInAccrualMonth (30 here).
TEST(DayRecordList, DaysOfTheRecordsMonthAndTheOfferedYears) {
  core::MonthCalendar accrual;
  accrual.DaysInAccrualMonth = 30;
  EXPECT_EQ(core::DayListOf("2- Şubat", "2016", accrual).size(), 29u);
  EXPECT_EQ(core::DayListOf("2- Şubat", "2015", accrual).size(), 28u);
  EXPECT_EQ(core::DayListOf("12- Aralık", "2015", accrual).back(), "31");
  EXPECT_EQ(core::DayListOf("10", "2015", accrual).size(), 30u);
  EXPECT_EQ(core::DayListOf("2- Şubat", "", accrual).size(), 30u);
  // The offered years run from 2010 through the year after the one given: 2010 to 2025 is 16
  // entries.
  const auto years = core::AllowedYears(2024);
  EXPECT_EQ(years.front(), "2010");
  EXPECT_EQ(years.back(), "2025");
  EXPECT_EQ(years.size(), 16u);
  EXPECT_EQ(core::MonthListItems()[11], "12- Aralık");
  // A year inside the "2014-2015" teaching year yields no message (an empty optional), and a year
  // outside it yields the text shown.
  EXPECT_FALSE(core::YearOutsideTeachingYear("2015", "2014-2015"));
  EXPECT_EQ(core::YearOutsideTeachingYear("2016", "2014-2015"),
            std::optional<std::string>("Verdiğiniz yıl 2014-2015 öğretim yılı içinde değil"));
}

TEST(DayRecordList, Questions) {
  const Record r{{"Sicilno", "12345"}, {"Unvani", "Prof.Dr."}, {"Adi", "Ali"}, {"Soyadi", "VELİ"}, {"GiTRB", "İzinli"}};
  // Lines are separated by "\r", and three spaces stand between the name and the kind.
  EXPECT_EQ(core::DeleteDayRecordQuestion(r), "12345 Prof.Dr. Ali VELİ   İzinli\r\rsatırı silinecek\r\rSileyim mi?");
  core::MonthCalendar october;
  october.AccrualMonthName = "Ekim";
  EXPECT_EQ(core::DeleteEarlierMonthsQuestion(october, "2014"),
            "Ekim 2014 öncesi ay ve yılların Görevler-İzin-Telafi-Başka bilgileri silinecek.\r"
            "Silerseniz, artık erişemezsiniz.\r\rSileyim mi?");
}

class DayRecordFile : public ::testing::Test {
 protected:
  // Rows get Sirano 1 to 6 and Sicilno 12340 to 12345. In order, their dates are 2014-12, 2013-5,
  // 2015-1, 2015-3, a year with a letter, and month 13.
  void SetUp() override {
    path_ = folder_ / "GiTRB.mdb";
    const std::vector<std::pair<const char*, const char*>> dated = {
        {"2014", "12- Aralık"}, {"2013", "5- Mayıs"}, {"2015", "1- Ocak"},
        {"2015", "3- Mart"},    {"20l4", "1- Ocak"},  {"2014", "13- Ocak"},
    };
    std::vector<Record> rows;
    for (std::size_t i = 0; i < dated.size(); ++i) {
      Record r{{"Sirano", std::to_string(i + 1)},
               {"Sicilno", "1234" + std::to_string(i)},
               {"Unvani", "Prof.Dr."},
               {"Adi", "Ali"},
               {"Soyadi", "VELİ"},
               {"GiTRB", "Görevli"},
               {"NeredenGeliyor", "Fi"},
               {"Yil", dated[i].first},
               {"Ay", dated[i].second},
               {"Kontrol", ">"}};
      rows.push_back(r);
    }
    // Row 3 is marked failing, so the deletions and the printout are shown to treat an error
    // verdict like any other row.
    rows[2].Set("Kontrol", "HATA:Yıl");
    table_fixture::Fill(path_, core::GiTRBTableDef(), rows);
    table_ = table_fixture::OpenTable(path_, core::kDayRecordTable);
  }

  // Reads through a fresh table, so the result reflects the stored file and not table_'s cursor or
  // pending state.
  std::vector<std::string> Keys() {
    auto t = table_fixture::OpenTable(path_, core::kDayRecordTable);
    std::vector<std::string> out;
    for (t->First(); !t->Eof(); t->Next()) out.push_back(t->Text("Sirano"));
    return out;
  }

  test_folder::TempFolder folder_{"borvek-gitrb-list"};
  std::string path_;
  std::unique_ptr<store::Table> table_;
};

// Rows 1 and 2 are the only dates before January 2015. Rows 5 and 6 cannot be dated and stay, yet
// the step callback still runs once for each of the six rows.
TEST_F(DayRecordFile, EarlierMonthsGoAndUnreadableRowsStay) {
  // Accrual month January 2015: 2014 and before go, January 2015 and later stay.
  int steps = 0;
  // Only the step callback is given; begin and end are left empty.
  core::RecalculationProgress progress{{}, [&](int) { ++steps; }, {}};
  EXPECT_EQ(core::DeleteDayRecordsBefore(*table_, {2015, 1}, progress), 2);
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"3", "4", "5", "6"}));
}

// The trigger aborts the deletion of row 4. Both DeleteAll and "before 2016" would reach row 4,
// and each must throw with all six rows still stored.
TEST_F(DayRecordFile, ADeletionRefusedHalfWayDeletesNothing) {
  table_->GetDatabase()->Execute(
      "CREATE TRIGGER refuse BEFORE DELETE ON GiTRB WHEN OLD.Sirano = 4 BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
  EXPECT_THROW(core::DeleteAllDayRecords(*table_), store::StoreError);
  EXPECT_EQ(Keys().size(), 6u);
  EXPECT_THROW(core::DeleteDayRecordsBefore(*table_, {2016, 1}), store::StoreError);
  EXPECT_EQ(Keys().size(), 6u);
}

// Both deletions on a disk that is full, and with one row's deletion
// failing: the records are all there or, where the deletion could be done,
// all of its rows are gone; never half, and a failure says why.
TEST_F(DayRecordFile, AFullDiskOrAFailingDeletionNeverLeavesHalf) {
  // keptWhenDone is the row count after a successful run: 0 for delete-all, and 2 for before 2016,
  // since only the two undatable rows remain.
  struct Case {
    const char* name;
    std::function<int(store::Table&)> erase;
    std::size_t keptWhenDone;
    bool full;
  };
  const std::vector<Case> cases = {
      {"all, disk full", [](store::Table& t) { return core::DeleteAllDayRecords(t); }, 0, true},
      {"all, one row fails", [](store::Table& t) { return core::DeleteAllDayRecords(t); }, 0, false},
      {"earlier months, disk full",
       [](store::Table& t) {
         return core::DeleteDayRecordsBefore(t, {2016, 1});
       },
       2, true},
      {"earlier months, one row fails",
       [](store::Table& t) {
         return core::DeleteDayRecordsBefore(t, {2016, 1});
       },
       2, false},
  };
  // Snapshot of the whole file, compared after a failure to prove nothing changed.
  const std::string before = table_fixture::Contents(path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopened on each pass because the previous pass released table_.
    table_ = table_fixture::OpenTable(path_, core::kDayRecordTable);
    // Either the database reports a full disk, or a failure is injected for one row of the
    // day-record table.
    auto fault = c.full ? table_fixture::StoreFault::DiskFull(*table_->GetDatabase(), 0)
                        : table_fixture::StoreFault::FailingRow(core::kDayRecordTable, 2);
    std::string failure;
    try {
      c.erase(*table_);
    } catch (const store::StoreError& e) {
      failure = e.what();
    }
    // The fault is ended before reading back, so Keys and Contents see the file without it.
    fault.End();
    table_.reset();
    const std::size_t kept = Keys().size();
    // Only the full-disk case may succeed, because a deletion needs no room; the injected row
    // failure must always be refused.
    if (failure.empty()) {
      EXPECT_TRUE(c.full) << "the failing deletion was not refused";
      EXPECT_EQ(kept, c.keptWhenDone) << "a deletion needs no room; done, it is done whole";
    } else {
      // rfind(prefix, 0) == 0 checks that the message starts with the expected reason.
      EXPECT_EQ(failure.rfind(c.full ? "Diskte yer kalmadı" : table_fixture::kInjectedFailure, 0), 0u) << failure;
      EXPECT_EQ(table_fixture::Contents(path_), before);
    }
    EXPECT_EQ(table_fixture::IntegrityOf(path_), "ok");
    // The next case starts from the six records again.
    std::filesystem::remove(path_);
    SetUp();
    // SetUp reopened table_, and it is released again because the loop reopens it at the top.
    table_.reset();
  }
}

TEST_F(DayRecordFile, DeleteAll) {
  EXPECT_EQ(core::DeleteAllDayRecords(*table_), 6);
  EXPECT_TRUE(Keys().empty());
  EXPECT_TRUE(table_->IsEmpty());
}

// Nine lines: a blank line, the heading, a 35-dash rule and the six rows. Columns are padded to
// fixed widths. A passing ">" verdict prints as nothing, while an error text fills the last
// column.
TEST_F(DayRecordFile, PrintoutInColumns) {
  const auto lines = core::DayRecordPrintLines(*table_);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "GÖREV-İZİN-TELAFİ-RAPOR-BAŞKA:");
  EXPECT_EQ(lines[2], std::string(35, '-'));
  EXPECT_EQ(lines[3], "1    12340 Prof.Dr.    Ali             VELİ            Görevli Fi   ");
  EXPECT_EQ(lines[5], "3    12342 Prof.Dr.    Ali             VELİ            Görevli Fi   HATA:Yıl");
}

}  // namespace

namespace {

// With the table appending after its last row, the lecturer becomes row 7. Month "03" under After
// gives "4- Nisan", and the origin crosses from the register spelling of the key.
TEST_F(DayRecordFile, ALecturerFromTheRegisterBecomesANewRecord) {
  const core::Record hoca{{"Sicilno", "55555"}, {"Unvani", "Doç.Dr."},   {"Adi", "Ayşe"},
                          {"Soyadi", "KAYA"},   {"Neredengeliyor", "D"}, {"Kontrol", ">"}};
  const core::Record a{{"Butceyili", "2015"}, {"Aitolduguay", "03"}};
  table_->Last();
  table_->Append();
  EXPECT_EQ(core::AddLecturerToNewDayRecord(*table_, hoca, 7, a, DayRecordFilter::After),
            core::AddLecturerOutcome::Added);
  auto stored = table_fixture::OpenTable(path_, core::kDayRecordTable);
  ASSERT_TRUE(stored->Locate("Sicilno", "55555"));
  EXPECT_EQ(stored->Text("Sirano"), "7");
  EXPECT_EQ(stored->Text("Ay"), "4- Nisan");
  EXPECT_EQ(stored->Text("NeredenGeliyor"), "D");

  // A register record whose verdict is an error is refused as Incomplete.
  core::Record incomplete = hoca;
  incomplete.Set("Kontrol", "HATA:Unvan");
  table_->Append();
  EXPECT_EQ(core::AddLecturerToNewDayRecord(*table_, incomplete, 8, a, DayRecordFilter::All),
            core::AddLecturerOutcome::Incomplete);
  // The ordering key of another record is a broken unique key: the new row goes.
  EXPECT_EQ(core::AddLecturerToNewDayRecord(*table_, hoca, 7, a, DayRecordFilter::All),
            core::AddLecturerOutcome::StaffNumberTaken);
  // After the refused calls, the table is back in Browse and holds the six seeded rows plus the
  // one that was added.
  EXPECT_EQ(table_->State(), store::TableState::Browse);
  EXPECT_EQ(Keys().size(), 7u);
}

}  // namespace
