/*
 * Tests for the monthly build over the working tables. Each test writes fresh database files into
 * its own temporary folder with table_fixture::Fill and opens a table with OpenTable. It then runs
 * BuildMonth, BuildDailyCells, NewRowOrderKey or CheckLecturers and reopens the file to read back
 * what was actually stored. ScopedScriptedMessageBox captures message boxes, so their text, title
 * and layout can be checked without a window. Several tests inject write failures through
 * BeforePost handlers or table_fixture::StoreFault, then check that the file and the table's
 * cursor state come back unchanged.
 */
#include "core/pay/month_build.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/tables/day_records.h"
#include "core/tables/initial_loads.h"
#include "core/tables/lecturer_register.h"
#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "store/table.h"
#include "core/table_fixture.h"
#include "core/valid_numbers.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using table_fixture::Fill;
using table_fixture::OpenTable;

// Gives every test an empty folder of its own and deletes it afterwards.
class MonthFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id plus the suite and test name keep concurrent test processes, and different
    // tests, from sharing one folder.
    folder_ = fs::temp_directory_path() /
              ("borvek-month-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    // Clears anything left by an earlier run that died before TearDown, so Fill always starts on
    // absent files.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Maps a bare file name into this test's folder, where the build under test is pointed through
  // workFolder.
  std::string Path(const std::string& file) const { return (folder_ / file).string(); }

  // The rows of a table as the file holds them, by staff number.
  std::map<std::string, Record> Stored(const std::string& file, const std::string& table) const {
    std::map<std::string, Record> rows;
    // Opens the file anew rather than reading the table under test, so the result shows what was
    // committed, not what a cursor buffers. Rows are keyed by Sicilno, so a second row with the
    // same value would replace the first.
    auto t = OpenTable(Path(file), table);
    for (t->First(); !t->Eof(); t->Next()) rows[t->Text("Sicilno")] = Record::FromTable(*t);
    return rows;
  }

  fs::path folder_;
};

// The shortest text that reads back as the same key.
std::string KeyText(double key) {
  char buffer[64];
  // to_chars with no format writes the shortest text that parses back to the same double, so
  // std::nextafter(1.0, 2.0) comes out as 1.0000000000000002 rather than 1. 64 bytes hold any
  // double in that form.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, key).ptr;
  return std::string(buffer, end);
}

// Seeds a row so a test can see what a build rewrote: Kontrol starts as "HATA:eski" and every
// daily field as "old", so a cell still holding either was left alone. Weekly fields 1 to 5 hold
// "2+1" and 6 and 7 are empty. The October expectations show working days taking "2+1" and
// weekends staying empty.
Record LoadRow(const std::string& sicil, double sirano, const std::string& origin = "Fi") {
  Record row{{"Sicilno", sicil},         {"Sirano", KeyText(sirano)}, {"Adi", "AD" + sicil}, {"Soyadi", "SOYAD"},
             {"NeredenGeliyor", origin}, {"Kontrol", "HATA:eski"},    {"Ekim28Teorik", "1"}, {"Ekim28Diger", ""}};
  for (int k = 1; k <= 7; ++k) row.Set(WeeklyTheoryField(k), k <= 5 ? "2+1" : "");
  for (int d = 1; d <= 31; ++d) row.Set(DailyTheoryField(d), "old");
  return row;
}

// A register row for hocalar.mdb. The first test shows that a day record whose Sicilno, like
// 99999, has no such row is counted as an orphan.
Record Hoca(const std::string& sicil) { return Record{{"Sicilno", sicil}, {"Adi", "AD" + sicil}, {"Kontrol", ">"}}; }

// loads is split one character per field in the order TeorikZamsiz, TeorikZamli, DigerZamsiz,
// DigerZamli, so "1000" puts 1 in the first and 0 in the other three. With exactly three
// characters the last field is empty; a shorter string makes substr throw std::out_of_range.
Record DayRec(double sirano, const std::string& sicil, const std::string& kind, const std::string& first,
              const std::string& last, const std::string& month = "10- Ekim", const std::string& loads = "0000",
              const std::string& type = "NÖ/İÖ/YO") {
  return Record{{"Sirano", KeyText(sirano)},
                {"Sicilno", sicil},
                {"Unvani", "Doç.Dr."},
                {"Adi", "AD" + sicil},
                {"Soyadi", "SOYAD"},
                {"NeredenGeliyor", "Fi"},
                {"GiTRB", kind},
                {"OgretimTuru", type},
                {"Yil", "2016"},
                {"Ay", month},
                {"BasladigiGun", first},
                {"BittigiGun", last},
                {"TeorikZamsiz", loads.substr(0, 1)},
                {"TeorikZamli", loads.substr(1, 1)},
                {"DigerZamsiz", loads.substr(2, 1)},
                {"DigerZamli", loads.substr(3, 1)}};
}

// The calendar comes from ComputeAccrualMonth on master data for month 10 of budget year 2016 with
// the lesson load type. The cells therefore follow October 2016's weekdays: the 1st is a Saturday,
// the 2nd a Sunday, the 3rd a Monday.
MonthBuildInput October2016(const std::string& folder) {
  CalendarMasterData data;
  data.Aitolduguay = "10";
  data.Butceyili = "2016";
  data.Ogretimyili = "2016-2017";
  data.YukTuru = "Ders";
  MonthBuildInput input;
  input.workFolder = folder;
  input.calendar = ComputeAccrualMonth(data).calendar;
  input.YukTuru = "Ders";
  input.Normal = true;
  return input;
}

// Three register lecturers, plus a fourth row of origin "D" that a filter hides. The day records
// hold a leave for 10000 from the 3rd to the 5th, a make-up for 20000 on the 4th, a September
// assignment for 20000, a record for the unknown 99999 and one for the hidden 40000.
TEST_F(MonthFixture, LessonMonthBuildsTheCellsAndAppliesTheRecords) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(),
       {LoadRow("30000", 1), LoadRow("10000", 2), LoadRow("20000", 3), LoadRow("40000", 4, "D")});
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {Hoca("10000"), Hoca("20000"), Hoca("30000")});
  // The file keeps the spelling of the shipped working folders; it is found case-blind.
  Record outsider = DayRec(5, "40000", "Başka", "6", "6");
  outsider.Set("NeredenGeliyor", "D");
  Fill(Path("GiTRb.mdb"), GiTRBTableDef(),
       {DayRec(1, "10000", "İzinli", "3", "5"), DayRec(2, "20000", "Telafi", "4", "4", "10- Ekim", "1000", "NÖ"),
        DayRec(3, "20000", "Görevli", "2", "2", "9- Eylül"), DayRec(4, "99999", "Başka", "6", "6"), outsider});
  ScopedScriptedMessageBox box;
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  MonthBuildInput input = October2016(folder_.string());
  input.includeOrigin = [](const std::string& origin) { return origin != "D"; };
  // The table's own filter uses the same predicate as input.includeOrigin, so the cursor skips the
  // "D" row. The untouched 40000 row below shows the build walks only the rows the filter lets
  // through.
  table->SetOnFilterRecord([&](const store::Table& t) { return input.includeOrigin(t.Text("NeredenGeliyor")); });
  table->SetFiltered(true);

  const MonthBuildResult result = BuildMonth(*table, input);
  // Three and not four: the filtered-out row is not counted.
  EXPECT_EQ(result.cells.rows, 3);
  EXPECT_TRUE(result.dayRecordsApplied);
  EXPECT_EQ(result.records.leave, 1);
  EXPECT_EQ(result.records.makeUp, 1);
  EXPECT_EQ(result.records.orphans, 1);  // 99999; the "D" lecturer's record is filtered out with him
  EXPECT_EQ(result.fileErrorCount, 0);
  EXPECT_TRUE(box->Shown().empty());
  // Whatever index the table was opened with, the build leaves it ordered by Sicilno.
  EXPECT_EQ(table->IndexFieldNames(), "Sicilno");

  const auto rows = Stored("test.mdb", kInitialLoadTable);
  const Record& leave = rows.at("10000");
  // The leave spans days 3 to 5, so both the T and the D cells of those days get "İ", and Kontrol
  // records the span as "İ3-5".
  EXPECT_EQ(leave.Get("T3"), "İ");
  EXPECT_EQ(leave.Get("D5"), "İ");
  EXPECT_EQ(leave.Get("T6"), "2+1");   // 6 October 2016 is a Thursday
  EXPECT_EQ(leave.Get("T1"), "");      // a Saturday
  EXPECT_EQ(leave.Get("T28"), "1");    // the 28 October half day
  EXPECT_EQ(leave.Get("T31"), "2+1");  // a Monday
  EXPECT_EQ(leave.Get("Kontrol"), "İ3-5");
  // The four digits of "1000" reappear in the make-up's D cell and in its Kontrol text for day 4
  // to day 4.
  EXPECT_EQ(rows.at("20000").Get("T4"), "3T1");
  EXPECT_EQ(rows.at("20000").Get("D4"), "0T0");
  EXPECT_EQ(rows.at("20000").Get("Kontrol"), "T4-4T1+0D0+0");
  // 30000 has no day record, so its Kontrol goes from "HATA:eski" to ">" and its cells take the
  // plain weekly loads.
  EXPECT_EQ(rows.at("30000").Get("Kontrol"), ">");
  EXPECT_EQ(rows.at("30000").Get("T3"), "2+1");
  // The lecturer left out by the origin filter keeps his old row.
  EXPECT_EQ(rows.at("40000").Get("T3"), "old");
  EXPECT_EQ(rows.at("40000").Get("Kontrol"), "HATA:eski");
}

// The make-up falls on Sunday 2 October 2016, and the assignment gives its month as "Ekim" instead
// of the "10- Ekim" form of the other records. Both count as file errors, but only the make-up
// yields a problem line.
TEST_F(MonthFixture, ProblemsAreShownAndKeepTheReportsBlocked) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 1)});
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {Hoca("10000")});
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(),
       {DayRec(1, "10000", "Telafi", "2", "2", "10- Ekim", "1000", "NÖ"),
        DayRec(2, "10000", "Görevli", "3", "3", "Ekim")});
  ScopedScriptedMessageBox box;
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  const MonthBuildResult result = BuildMonth(*table, October2016(folder_.string()));
  EXPECT_EQ(result.fileErrorCount, 2);
  ASSERT_EQ(result.records.problemLines.size(), 1u);
  // The error summary is shown first, then the notice that no record was applied.
  ASSERT_EQ(box->Shown().size(), 2u);
  EXPECT_EQ(box->Shown()[0].message, "EKİM 2016 dönemi GiTRB verilerinde hatalar var");
  EXPECT_EQ(box->Shown()[0].title, "HATA:");
  EXPECT_EQ(box->Shown()[1].message, "EKİM 2016 döneminde hiçbir GiTRB işlenmedi.");
  // The failing record's description is written into the lecturer's Kontrol after the "HATA:"
  // prefix, with its "\r\r" breaks kept.
  EXPECT_EQ(Stored("test.mdb", kInitialLoadTable).at("10000").Get("Kontrol"),
            "HATA:T2-2T1+0D0+0 NÖ 2 Ekim\r\r tatil veya GİTRB çakışması var");
}

// One case has no GiTRB.mdb at all and the other an empty one. Each must give exactly one warning,
// apply no record and still fill the cells.
TEST_F(MonthFixture, MissingOrEmptyDayRecordFileStillBuildsTheCells) {
  struct Case {
    const char* what;
    bool createFile;
    std::string message;
  };
  const Case cases[] = {{"no file", false, kDayRecordFileMissing}, {"no record", true, kNoDayRecords}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the folder is emptied before each.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 1)});
    Fill(Path("hocalar.mdb"), HocalarTableDef(), {Hoca("10000")});
    if (c.createFile) Fill(Path("GiTRB.mdb"), GiTRBTableDef(), {});
    ScopedScriptedMessageBox box;
    auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
    const MonthBuildResult result = BuildMonth(*table, October2016(folder_.string()));
    EXPECT_FALSE(result.dayRecordsApplied);
    EXPECT_EQ(result.fileErrorCount, 0);
    ASSERT_EQ(box->Shown().size(), 1u);
    EXPECT_EQ(box->Shown()[0].message, c.message);
    EXPECT_EQ(box->Shown()[0].title, "UYARI:");
    EXPECT_EQ(box->Shown()[0].layout.spec, "TamamUyarı1");
    // "2+1" rather than "old": the cells were built although no day record was applied.
    EXPECT_EQ(Stored("test.mdb", kInitialLoadTable).at("10000").Get("T3"), "2+1");
  }
}

// The exam week runs from Monday 11 to Friday 15 January 2016, and every exam cell in these
// expectations holds at most 9. The unreadable "x" puts 10000 in unreadableExamLoads and sets its
// Kontrol, leaves its cells empty, and the build goes on to the next rows.
TEST_F(MonthFixture, ExamMonthSpreadsTheLoadAndGoesOnPastAnUnreadableOne) {
  std::vector<Record> rows = {LoadRow("10000", 1), LoadRow("20000", 2), LoadRow("30000", 3)};
  rows[0].Set("Sinavyuku", "x");
  rows[1].Set("Sinavyuku", "50");
  rows[2].Set("Sinavyuku", "23");
  Fill(Path("test.mdb"), IlkyuklerTableDef(), rows);
  // No register and no day records: an exam month reads neither.
  CalendarMasterData data;
  data.Aitolduguay = "01";
  data.Butceyili = "2016";
  data.Ogretimyili = "2015-2016";
  data.YukTuru = "Sınav";
  data.Tatiller121 = "11.01.2016";
  data.Tatiller122 = "15.01.2016";
  MonthBuildInput input;
  input.workFolder = folder_.string();
  input.calendar = ComputeAccrualMonth(data).calendar;
  input.YukTuru = "Sınav";
  ScopedScriptedMessageBox box;
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  const MonthBuildResult result = BuildMonth(*table, input);
  EXPECT_FALSE(result.dayRecordsApplied);
  EXPECT_EQ(result.cells.unreadableExamLoads, std::vector<std::string>{"10000"});
  ASSERT_EQ(box->Shown().size(), 1u);
  // 50 hours over five exam days of at most 9 each leaves 50 − 45 = 5 hours, the "5 Saat" in the
  // message. 20000's cells are still written and its Kontrol stays ">".
  EXPECT_EQ(box->Shown()[0].message,
            "AD20000 SOYAD\r\r Sınav yükü=50 sınav günlerine sığmayacak kadar çok\r\r5 Saat eksik kaldı");
  EXPECT_EQ(box->Shown()[0].title, "HATA:");
  EXPECT_EQ(box->Shown()[0].layout.spec, "TamamHata1");
  const auto stored = Stored("test.mdb", kInitialLoadTable);
  EXPECT_EQ(stored.at("10000").Get("Kontrol"), kExamLoadUnreadable);
  EXPECT_EQ(stored.at("10000").Get("T11"), "");
  EXPECT_EQ(stored.at("20000").Get("T15"), "9");
  EXPECT_EQ(stored.at("20000").Get("Kontrol"), ">");
  // 23 fills the days in order: 9 on the 11th, 9 on the 12th, the remaining 5 on the 13th, and
  // nothing from the 14th on.
  EXPECT_EQ(stored.at("30000").Get("T11"), "9");
  EXPECT_EQ(stored.at("30000").Get("T12"), "9");
  EXPECT_EQ(stored.at("30000").Get("T13"), "5");
  EXPECT_EQ(stored.at("30000").Get("T14"), "");
  EXPECT_EQ(stored.at("30000").Get("T4"), "");  // no lesson cells in an exam month
}

// February 2016 with its exam week in January: BuildMonth throws std::invalid_argument before
// writing any cell, so T3 keeps "old".
TEST_F(MonthFixture, ExamMonthWithoutItsExamWeekIsRefused) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 1)});
  CalendarMasterData data;
  data.Aitolduguay = "02";
  data.Butceyili = "2016";
  data.Ogretimyili = "2015-2016";
  data.YukTuru = "Sınav";
  data.Tatiller121 = "11.01.2016";  // the exam week lies in January
  data.Tatiller122 = "15.01.2016";
  MonthBuildInput input;
  input.workFolder = folder_.string();
  input.calendar = ComputeAccrualMonth(data).calendar;
  input.YukTuru = "Sınav";
  ScopedScriptedMessageBox box;
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  // If BuildMonth returns, ADD_FAILURE records it. The catch checks the exact text, including the
  // "\n\r" order.
  try {
    BuildMonth(*table, input);
    ADD_FAILURE() << "an exam month without its exam week was built";
  } catch (const std::invalid_argument& refused) {
    // The window shows this text to the clerk.
    EXPECT_STREQ(refused.what(),
                 "Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\rŞubat 2016 içinde tanımlı sınav haftası yok");
  }
  EXPECT_EQ(Stored("test.mdb", kInitialLoadTable).at("10000").Get("T3"), "old");
}

// The third BeforePost throws after two rows have been posted. Every row still holding "old" and
// "HATA:eski" shows that those two posts were undone along with the failed one.
TEST_F(MonthFixture, AFailureHalfWayLeavesTheWorkingDatabaseAsItWas) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 1), LoadRow("20000", 2), LoadRow("30000", 3)});
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {Hoca("10000"), Hoca("20000"), Hoca("30000")});
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(), {DayRec(1, "10000", "İzinli", "3", "5")});
  ScopedScriptedMessageBox box;
  {
    // The inner scope closes the table before the file is reread.
    auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
    int posts = 0;
    table->BeforePost.Add([&](store::Table&) {
      if (++posts == 3) throw store::StoreError("disk dolu");
    });
    EXPECT_THROW(BuildMonth(*table, October2016(folder_.string())), store::StoreError);
  }
  for (const auto& [sicil, row] : Stored("test.mdb", kInitialLoadTable)) {
    SCOPED_TRACE(sicil);
    EXPECT_EQ(row.Get("T3"), "old");
    EXPECT_EQ(row.Get("Kontrol"), "HATA:eski");
  }
}

// Without hocalar.mdb the build throws StoreError and leaves the cells as they were, although a
// day record exists.
TEST_F(MonthFixture, MissingRegisterChangesNothing) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 1)});
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(), {DayRec(1, "10000", "İzinli", "3", "5")});
  ScopedScriptedMessageBox box;
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  EXPECT_THROW(BuildMonth(*table, October2016(folder_.string())), store::StoreError);
  EXPECT_EQ(Stored("test.mdb", kInitialLoadTable).at("10000").Get("T3"), "old");
}

// The build walks the rows without calling AfterScroll handlers and hands them back at the end,
// where a single scroll to the first row fires them.
TEST_F(MonthFixture, TheWindowsScrollHandlerRestsDuringTheBuild) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("30000", 1), LoadRow("10000", 2), LoadRow("20000", 3)});
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {Hoca("10000"), Hoca("20000"), Hoca("30000")});
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(), {DayRec(1, "20000", "İzinli", "3", "5")});
  ScopedScriptedMessageBox box;
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  std::vector<std::string> shown;
  table->AfterScroll.Add([&](store::Table& t) { shown.push_back(t.Text("Sicilno")); });
  BuildMonth(*table, October2016(folder_.string()));
  // One call, for the first row in staff-number order, where the build leaves the cursor.
  EXPECT_EQ(shown, std::vector<std::string>{"10000"});
  ASSERT_FALSE(table->AfterScroll.Empty());
  // Next firing the handler again shows it is attached after the build, not merely called once.
  table->Next();
  EXPECT_EQ(shown.back(), "20000");

  // The same for the cells alone, and the handler comes back after a failure too.
  shown.clear();
  const MonthBuildInput input = October2016(folder_.string());
  BuildDailyCells(*table, DailyCellsMonthFrom(input.calendar, "Ders"));
  EXPECT_EQ(shown.size(), 1u);
  shown.clear();
  // Every post now fails, so the build throws. No scroll reaches the handler, yet it is still
  // attached afterwards.
  table->BeforePost.Add([](store::Table&) { throw store::StoreError("disk dolu"); });
  EXPECT_THROW(BuildMonth(*table, input), store::StoreError);
  EXPECT_TRUE(shown.empty());
  ASSERT_FALSE(table->AfterScroll.Empty());
}

// Sirano 2 and 1 store the rows in reverse order, and both end the same. T3 (a Monday) gets "2+1",
// T2 (a Sunday) stays empty, T28 gets the half-day value "1", and Kontrol is reset to ">".
TEST_F(MonthFixture, DailyCellsOfATableArePostedRowByRow) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 2), LoadRow("20000", 1)});
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  const MonthBuildInput input = October2016(folder_.string());
  const DailyCellsRun run = BuildDailyCells(*table, DailyCellsMonthFrom(input.calendar, "Ders"));
  EXPECT_EQ(run.rows, 2);
  for (const auto& [sicil, row] : Stored("test.mdb", kInitialLoadTable)) {
    SCOPED_TRACE(sicil);
    EXPECT_EQ(row.Get("T3"), "2+1");
    EXPECT_EQ(row.Get("T2"), "");
    EXPECT_EQ(row.Get("T28"), "1");
    EXPECT_EQ(row.Get("Kontrol"), ">");
  }
}

TEST_F(MonthFixture, CrowdedOrderKeysAreRenumberedUnderTheUniqueKey) {
  // The smallest double above 1: no double lies strictly between them, so any midpoint rounds onto
  // one of the two.
  const double tight = std::nextafter(1.0, 2.0);
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(),
       {DayRec(5, "30000", "Başka", "1", "1"), DayRec(1, "10000", "Başka", "1", "1"),
        DayRec(tight, "20000", "Başka", "1", "1")});
  auto table = OpenTable(Path("GiTRB.mdb"), kDayRecordTable, "Sicilno");
  ASSERT_TRUE(table->Locate("Sicilno", "20000"));
  // Appending takes the largest key + 1 whatever the order shown.
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::Append), 6.0);
  // No key fits between 1 and the next number after it: the rows are
  // renumbered 1, 2, 3 in their key order and the new row goes between 1 and 2.
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::InsertBefore), 1.5);
  // After the renumbering the cursor is back on the row it was on.
  EXPECT_EQ(table->Text("Sicilno"), "20000");
  std::map<std::string, double> keys;
  // A fresh table reads the keys as stored, not as the cursor under test holds them.
  auto reread = OpenTable(Path("GiTRB.mdb"), kDayRecordTable);
  for (reread->First(); !reread->Eof(); reread->Next()) keys[reread->Text("Sicilno")] = reread->AsFloat("Sirano");
  EXPECT_EQ(keys, (std::map<std::string, double>{{"10000", 1.0}, {"20000", 2.0}, {"30000", 3.0}}));
  // Before the first row: half its key.
  ASSERT_TRUE(table->Locate("Sicilno", "10000"));
  // After renumbering, 10000 has key 1, and half of any positive key still sorts below it.
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::InsertBefore), 0.5);
}

TEST_F(MonthFixture, OrderKeysCountTheRowsAFilterHides) {
  // The day-record window filters by month; the rows it hides keep their keys
  // and the unique key on `Sirano` still holds them.
  const double tight = std::nextafter(1.0, 2.0);
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(),
       {DayRec(1, "10000", "Başka", "1", "1"), DayRec(tight, "20000", "Başka", "1", "1"),
        DayRec(5, "30000", "Başka", "1", "1", "9- Eylül"), DayRec(2, "40000", "Başka", "1", "1", "9- Eylül")});
  auto table = OpenTable(Path("GiTRB.mdb"), kDayRecordTable);
  table->SetOnFilterRecord([](const store::Table& t) { return t.Text("Ay") == "10- Ekim"; });
  table->SetFiltered(true);
  // Only the two October rows are visible.
  ASSERT_EQ(table->RecordCount(), 2);
  // Above the hidden 5, not the shown largest + 1 (2, a hidden row's key).
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::Append), 6.0);
  // No room before the second shown row: all four rows are renumbered in key
  // order (1, the tight one, the hidden 2 and 5), without a clash on the way.
  ASSERT_TRUE(table->Locate("Sicilno", "20000"));
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::InsertBefore), 1.5);
  EXPECT_EQ(table->Text("Sicilno"), "20000");
  EXPECT_EQ(table->RecordCount(), 2);
  std::map<std::string, double> keys;
  // The unfiltered reread shows the hidden rows' new keys as well: 40000's 2 came before 30000's
  // 5, so they take 3 and 4.
  auto reread = OpenTable(Path("GiTRB.mdb"), kDayRecordTable);
  for (reread->First(); !reread->Eof(); reread->Next()) keys[reread->Text("Sicilno")] = reread->AsFloat("Sirano");
  EXPECT_EQ(keys, (std::map<std::string, double>{{"10000", 1.0}, {"20000", 2.0}, {"40000", 3.0}, {"30000", 4.0}}));
}

TEST_F(MonthFixture, AKeyTooLargeToGrowIsRenumbered) {
  // An imported key beyond 2^53: one more is the same number.
  Fill(Path("GiTRB.mdb"), GiTRBTableDef(),
       {DayRec(9007199254740992.0, "10000", "Başka", "1", "1"), DayRec(1, "20000", "Başka", "1", "1")});
  auto table = OpenTable(Path("GiTRB.mdb"), kDayRecordTable);
  // Renumbering puts 20000's key 1 first and 10000's 2^53 second, so the new key is 3, and 10000
  // is found at 2.
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::Append), 3.0);
  ASSERT_TRUE(table->Locate("Sicilno", "10000"));
  EXPECT_EQ(table->AsFloat("Sirano"), 2.0);
}

// On an empty table both placements give 1.0, so the first row gets the same key either way.
TEST_F(MonthFixture, EmptyTableGivesTheFirstKey) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {});
  auto table = OpenTable(Path("test.mdb"), kInitialLoadTable);
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::Append), 1.0);
  EXPECT_EQ(NewRowOrderKey(*table, RowPlacement::InsertBefore), 1.0);
}

// The good row starts with Kontrol "HATA:eski" and must end with ">", while badIdentity starts
// with ">" and must end with an error. Every verdict is overwritten, not only the changed ones.
// Only the two errors produce lines, and rows counts all three.
TEST_F(MonthFixture, RegisterCheckWritesEveryVerdictInOneGo) {
  Record good{{"Sicilno", "12345"},        {"VergiKimlikNo", "12345678950"},
              {"Unvani", "Prof.Dr."},      {"Adi", "ALİ"},
              {"Soyadi", "VELİ"},          {"Banno", "TR410006100000012345678901"},
              {"Bankano", "1234-5678901"}, {"Neredengeliyor", "Fi"},
              {"iseBaslamaTarihi", ""},    {"Kontrol", "HATA:eski"}};
  Record badIdentity = good;
  badIdentity.Set("Sicilno", "22222");
  // An identity number with a letter in it.
  badIdentity.Set("VergiKimlikNo", "1234567890X");
  badIdentity.Set("Kontrol", ">");
  Record badTitle = good;
  badTitle.Set("Sicilno", "33333");
  // An empty Unvani.
  badTitle.Set("Unvani", "");
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {good, badIdentity, badTitle});
  auto table = OpenTable(Path("hocalar.mdb"), kLecturerTable, "Sicilno");
  const auto result = CheckLecturers(
      *table, std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{6}, std::chrono::day{15}});
  EXPECT_EQ(result.rows, 3);
  EXPECT_EQ(result.counts.errors, 2);
  ASSERT_EQ(result.lines.size(), 2u);
  // Lines follow the Sicilno index: 22222 before 33333, each keyed by Sicilno, Adi and Soyadi.
  EXPECT_EQ(result.lines[0].key, "22222 ALİ VELİ");
  EXPECT_EQ(result.lines[0].message, "HATA:Kimlik no");
  auto check = OpenTable(Path("hocalar.mdb"), kLecturerTable, "Sicilno");
  std::map<std::string, std::string> verdicts;
  for (check->First(); !check->Eof(); check->Next()) verdicts[check->Text("Sicilno")] = check->Text("Kontrol");
  EXPECT_EQ(verdicts,
            (std::map<std::string, std::string>{{"12345", ">"}, {"22222", "HATA:Kimlik no"}, {"33333", "HATA:Unvan"}}));
}

// "Denetle" over 300 lecturers whose verdicts all change, on a disk that
// fills up or with one verdict's write failing: not one verdict is stored,
// the file is sound, and the failure raised for the window says why.
TEST_F(MonthFixture, RegisterCheckOnAFullDiskOrWithAFailingRowStoresNoVerdict) {
  std::vector<Record> rows;
  for (int i = 0; i < 300; ++i) {
    // valid_numbers builds a distinct valid identity number and IBAN from each serial, so only the
    // name decides the verdict.
    const auto serial = static_cast<std::uint32_t>(i);
    // A first name and surname too long together: the longest verdict.
    rows.push_back(Record{{"Sicilno", std::to_string(10000 + i)},
                          {"VergiKimlikNo", valid_numbers::IdentityNumber(serial)},
                          {"Unvani", "Prof.Dr."},
                          {"Adi", "ABDÜLKADİR"},
                          {"Soyadi", "KARAOSMANOĞLU" + std::to_string(i)},
                          {"Banno", valid_numbers::Iban(serial)},
                          {"Neredengeliyor", "Fi"},
                          {"Kontrol", ">"}});
  }
  Fill(Path("hocalar.mdb"), HocalarTableDef(), rows);
  // Both cases compare against these contents, so the first case must leave the file byte for byte
  // as it was for the second to start from the same state.
  const std::string before = table_fixture::Contents(Path("hocalar.mdb"));
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "disk full" : "one verdict fails");
    auto table = OpenTable(Path("hocalar.mdb"), kLecturerTable, "Sicilno");
    auto fault = full ? table_fixture::StoreFault::DiskFull(*table->GetDatabase(), 0)
                      : table_fixture::StoreFault::FailingRow(kLecturerTable, 150);
    std::string failure;
    try {
      CheckLecturers(*table,
                     std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{6}, std::chrono::day{15}});
    } catch (const store::StoreError& e) {
      failure = e.what();
    }
    // The fault is ended before the file is read back, so the reread and the integrity check run
    // without it.
    fault.End();
    // rfind(prefix, 0) == 0 checks that the message starts with the prefix; on failure the full
    // text is printed.
    EXPECT_EQ(failure.rfind(full ? "Diskte yer kalmadı" : table_fixture::kInjectedFailure, 0), 0u) << failure;
    // The current row shows ">" again, so no unposted verdict stays in the buffer.
    EXPECT_EQ(table->Text("Kontrol"), ">");
    // The table is released before the file's contents are compared.
    table.reset();
    EXPECT_EQ(table_fixture::Contents(Path("hocalar.mdb")), before);
    EXPECT_EQ(table_fixture::IntegrityOf(Path("hocalar.mdb")), "ok");
  }
}

// A walk that fails on a write gives the window its controls and its scroll
// handler back, leaves no row half edited and keeps the file as it was.
TEST_F(MonthFixture, AWalkThatFailsGivesTheTableBackAsItWas) {
  Fill(Path("test.mdb"), IlkyuklerTableDef(), {LoadRow("10000", 1), LoadRow("20000", 2)});
  // The lone register row starts at "HATA:eski", so a verdict of ">" would change it if the write
  // got through.
  Record wrong = Hoca("10000");
  wrong.Set("Kontrol", "HATA:eski");
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {wrong});
  struct Case {
    const char* what;
    const char* file;
    std::string table, index, field, before;
    std::function<void(store::Table&)> walk;
  };
  const DailyCellsMonth cellsMonth = DailyCellsMonthFrom(October2016(folder_.string()).calendar, "Ders");
  const Case cases[] = {
      {"daily cells", "test.mdb", kInitialLoadTable, "Sirano", "T3", "old",
       [&](store::Table& t) { BuildDailyCells(t, cellsMonth, false); }},
      {"register check", "hocalar.mdb", kLecturerTable, "Sicilno", "Kontrol", "HATA:eski",
       [](store::Table& t) {
         CheckLecturers(
             t, std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{6}, std::chrono::day{15}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = OpenTable(Path(c.file), c.table, c.index);
    int scrolls = 0;
    table->AfterScroll.Add([&](store::Table&) { ++scrolls; });
    table->BeforePost.Add([](store::Table&) { throw store::StoreError("disk dolu"); });
    EXPECT_THROW(c.walk(*table), store::StoreError);
    EXPECT_FALSE(table->ControlsDisabled());
    EXPECT_EQ(table->State(), store::TableState::Browse);
    ASSERT_FALSE(table->AfterScroll.Empty());
    const int before = scrolls;
    table->First();
    // First must reach the test's handler, which shows it was put back after the failure.
    EXPECT_GT(scrolls, before);
    auto reread = OpenTable(Path(c.file), c.table, c.index);
    std::map<std::string, std::string> stored;
    for (reread->First(); !reread->Eof(); reread->Next()) stored[reread->Text("Sicilno")] = reread->Text(c.field);
    EXPECT_EQ(stored.at("10000"), c.before);
  }
}

// On an empty register the check returns zero counts and no lines instead of failing.
TEST_F(MonthFixture, EmptyRegisterCheckFindsNothing) {
  Fill(Path("hocalar.mdb"), HocalarTableDef(), {});
  auto table = OpenTable(Path("hocalar.mdb"), kLecturerTable, "Sicilno");
  const auto result = CheckLecturers(
      *table, std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{6}, std::chrono::day{15}});
  EXPECT_EQ(result.rows, 0);
  EXPECT_TRUE(result.lines.empty());
  EXPECT_EQ(result.counts.errors, 0);
  EXPECT_EQ(result.counts.warnings, 0);
}

TEST(Schema, MonthTablesHaveTheirWidthsAndKeys) {
  const auto ilk = IlkyuklerTableDef();
  EXPECT_EQ(ilk.name, "ilkyükler");
  // 104 fields in all. The daily cells of the build tests live in this table.
  EXPECT_EQ(ilk.fields.size(), 2u + 8u + 14u + 4u + 62u + 1u + 11u + 2u);
  EXPECT_EQ(ilk.uniqueFields, std::vector<std::string>{"Sicilno"});
  const auto hoca = HocalarTableDef();
  EXPECT_EQ(hoca.uniqueFields, std::vector<std::string>{"Sicilno"});
  const auto gitrb = GiTRBTableDef();
  EXPECT_EQ(gitrb.uniqueFields, std::vector<std::string>{"Sirano"});
  // Returns -1 for an absent field, so a missing field fails the width check instead of matching.
  auto widthOf = [](const store::TableDef& def, const std::string& name) {
    for (const auto& f : def.fields) {
      if (f.name == name) return f.width;
    }
    return -1;
  };
  for (const auto* def : {&ilk, &hoca}) {
    SCOPED_TRACE(def->name);
    EXPECT_EQ(widthOf(*def, "Bankano"), 12);
    EXPECT_EQ(widthOf(*def, "Sicilno"), 5);
    EXPECT_EQ(widthOf(*def, "Banno"), 26);
  }
  EXPECT_EQ(widthOf(gitrb, "Ay"), 11);
  // Sirano, the unique key of the day records, is a Float, which lets NewRowOrderKey hand out keys
  // such as 1.5 and 0.5.
  EXPECT_EQ(gitrb.fields[0].name, "Sirano");
  EXPECT_EQ(gitrb.fields[0].type, store::FieldType::Float);
}

}  // namespace
}  // namespace core
