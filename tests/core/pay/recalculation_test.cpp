#include "core/pay/recalculation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/hesapla_fixture.h"
#include "core/table_fixture.h"

namespace core {
namespace {

using hesapla_fixture::Busy;
using hesapla_fixture::Clean;
using hesapla_fixture::Lecturer;
using hesapla_fixture::WorkFolder;

class RecalculationTest : public ::testing::Test {
 protected:
  void SetUp() override { values_.ErrorFlag = 0; }

  std::unique_ptr<Recalculation> Make(const WorkFolder& folder, const std::function<void(Record&)>& change = {}) {
    Recalculation::Setup setup{folder.Month()};
    if (change) change(setup.anaveriler);
    return std::make_unique<Recalculation>(setup, values_);
  }

  // Every box shown with the given text.
  int ShownCount(const std::string& text) {
    int n = 0;
    for (const auto& m : box_->Shown()) n += m.message == text ? 1 : 0;
    return n;
  }

  ProcessValues values_;
  ScopedScriptedMessageBox box_;
};

// Doç. Ali VELİ, Monday 2+1 and Wednesday 2 in April 2024: Mondays 1, 8, 15,
// 22, 29 give 10 plain and 5 surcharged hours; Wednesdays 3, 17, 24 (the 10th
// is the feast) give 6 plain. Fee 250 x 0.354507 = 88.62675 -> 88.62, with
// 60 % 141.8028 -> 141.80; 16 x 88.62 + 5 x 141.80 = 2126.92.
// Prof. Ayşe KAYA, Monday 9 + 9 and Tuesday 2: Mondays 90 hours, Tuesdays 2,
// 16, 30 (the 9th is the feast eve with no half-day load, the 23rd a holiday)
// 6 more: 96 hours, above 90. Fee 300 x 0.354507 = 106.3521 -> 106.35;
// 51 x 106.35 + 45 x 106.35 = 5423.85 + 4785.75 = 10209.60.
TEST_F(RecalculationTest, ListsProblemsAndShowsTheMonthTotalOnlyWithoutErrors) {
  WorkFolder folder("lines");
  Lecturer gone = Clean("00003", "Can", "DEMİR", "Dr.Öğr.Üy.");
  gone.inRegister = false;
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA"), gone});
  auto r = Make(folder);
  const OpenReport open = r->Open();
  ASSERT_TRUE(open.opened);
  EXPECT_EQ(open.allRows, 3);
  EXPECT_EQ(open.activeRows, 3);

  const RecalculationReport report = r->RecalculateAll();
  EXPECT_FALSE(report.failed);
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(report.warnings, 1);
  EXPECT_EQ(report.totalText, "HATA");
  EXPECT_EQ(values_.ErrorFlag, 1);
  ASSERT_EQ(r->Problems().Lines().size(), 2u);
  const CheckListLine* busy = r->Problems().Find("00002");
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(busy->key, "00002 Ayşe KAYA");
  EXPECT_EQ(busy->message, "UYARI:Toplam ders yükü=96 çok fazla");
  const CheckListLine* missing = r->Problems().Find("00003");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->message, "HATA:Silinmiş kayıt");

  const auto stored = folder.StoredRows();
  EXPECT_EQ(stored.at("00001").Get("Teoriktoplam"), "16+5");
  EXPECT_EQ(stored.at("00001").Get("Ucret"), "88.62");
  EXPECT_EQ(stored.at("00001").Get("Ucretzamli"), "141.80");
  EXPECT_EQ(stored.at("00001").Get("Ucrettoplami"), "2126.92");
  EXPECT_EQ(stored.at("00002").Get("Ucrettoplami"), "10209.60");
  EXPECT_EQ(stored.at("00003").Get("Kontrol"), "HATA:Silinmiş kayıt");
  // An ordinary recalculation leaves the taxes alone.
  EXPECT_EQ(stored.at("00001").Get("Gelirvergisi"), "");

  WorkFolder clean("total");
  clean.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")});
  auto ok = Make(clean);
  ASSERT_TRUE(ok->Open().opened);
  const RecalculationReport warned = ok->RecalculateAll();
  EXPECT_EQ(warned.errors, 0);
  EXPECT_EQ(warned.warnings, 1);
  EXPECT_FALSE(warned.totalIsError);
  EXPECT_EQ(warned.totalText, "12336.52");  // 2126.92 + 10209.60
  EXPECT_EQ(values_.ErrorFlag, 0);
}

TEST_F(RecalculationTest, TheProgressBarsComeDownHoweverTheLoopEnds) {
  WorkFolder folder("progress");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Can", "DEMİR")});
  auto r = Make(folder);
  ASSERT_TRUE(r->Open().opened);
  int begun = 0, ended = 0;
  RecalculationProgress progress;
  progress.begin = [&](int) { ++begun; };
  progress.end = [&] { ++ended; };
  r->RecalculateAll(false, progress);
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);
  // The window's events run in step; one that raises ends the loop, and a
  // bar left standing would tell the clerk the work still runs.
  progress.step = [](int) { throw std::runtime_error("kesildi"); };
  EXPECT_THROW(r->RecalculateAll(false, progress), std::runtime_error);
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(ended, 2);
}

TEST_F(RecalculationTest, RowThatCannotBeComputedStopsAndWritesOnlyItsVerdict) {
  WorkFolder folder("failure");
  Lecturer broken = Clean("00002", "Ece", "SARI");
  broken.weekly["T04"] = "x";  // every Thursday cell becomes "x"
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), broken, Clean("00003", "Can", "DEMİR")});
  auto r = Make(folder);
  ASSERT_TRUE(r->Open().opened);
  const auto before = folder.StoredRows();

  int steps = 0;
  RecalculationProgress progress;
  progress.step = [&](int) { ++steps; };
  const RecalculationReport report = r->RecalculateAll(false, progress);
  EXPECT_TRUE(report.failed);
  EXPECT_EQ(steps, 2);  // the loop stopped at the second row
  EXPECT_EQ(report.totalText, "HATA");
  EXPECT_GE(values_.ErrorFlag, 1);
  EXPECT_EQ(ShownCount("00002 Doç. Dr. Ece SARI\r\rNedeni belirlenemeyen hata oluştu. Programcıya bildiriniz"), 1);
  // The row that stopped the loop stands in the problem list as an error
  // naming the cell to mend (4 April 2024 is a Thursday); the rows after it
  // were not reached.
  const std::string verdict = "HATA:Nedeni Belirlenemedi: 4 Perşembe teorik yük \"x\" okunamadı (T4)";
  ASSERT_EQ(r->Problems().Lines().size(), 1u);
  EXPECT_EQ(r->Problems().Lines()[0].key, "00002 Ece SARI");
  EXPECT_EQ(r->Problems().Lines()[0].message, verdict);
  EXPECT_EQ(report.errors, 1);
  // The list, the rows the grid shows and the file agree on that row's
  // verdict; nothing else of the month is stored, not even the first row
  // computed before the failure.
  const auto after = folder.StoredRows();
  EXPECT_EQ(after.at("00002").Get("Kontrol"), verdict);
  Record expected = before.at("00002");
  expected.Set("Kontrol", verdict);
  EXPECT_EQ(after.at("00002").Fields(), expected.Fields());
  EXPECT_EQ(after.at("00001").Fields(), before.at("00001").Fields());
  EXPECT_EQ(after.at("00003").Fields(), before.at("00003").Fields());
  EXPECT_EQ(r->Rows().at(0).Get("Ucrettoplami"), "");
  EXPECT_EQ(r->Rows().at(1).Get("Kontrol"), verdict);

  // The failure blocks the reports.
  box_->Clear();
  const ReportRunReport run = r->ReportRun();
  EXPECT_EQ(run.decision, ReportRunDecision::Refused);
  EXPECT_EQ(ShownCount(kReportRefused), 1);
}

// The month's file fills up, or one row's write fails, while the cells of
// 120 lecturers are built (the window opens) or their pay is stored (a
// recalculation): nothing of that run is in the file, which stays sound, the
// clerk reads why in a "HATA:" box, and the reports stay closed.
TEST_F(RecalculationTest, AFullDiskOrAFailingRowStoresNothingOfTheRunAndSaysWhy) {
  std::vector<Lecturer> lecturers;
  for (int i = 0; i < 120; ++i) {
    lecturers.push_back(Clean(std::to_string(10000 + i), "Ad", "SOYAD" + std::to_string(i)));
  }
  struct Case {
    const char* name;
    bool atOpen;
    bool full;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"cells, disk full", true, true, "Diskte yer kalmadı"},
      {"cells, one row fails", true, false, table_fixture::kInjectedFailure},
      {"pay, disk full", false, true, "Diskte yer kalmadı"},
      {"pay, one row fails", false, false, table_fixture::kInjectedFailure},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder("full-" + std::to_string(++n));
    folder.Write(hesapla_fixture::Master(), lecturers);
    auto r = Make(folder);
    if (!c.atOpen) {
      ASSERT_TRUE(r->Open().opened);
    }
    const std::string path = folder.File(hesapla_fixture::kDatabase);
    const std::string before = table_fixture::Contents(path);
    // Holds the program's connection to the file, and so its limit, across
    // the window's own closing and opening of the table.
    auto holder = table_fixture::OpenTable(path, "ilkyükler");
    auto fault = c.full ? table_fixture::StoreFault::DiskFull(*holder->GetDatabase(), 0)
                        : table_fixture::StoreFault::FailingRow("ilkyükler", 60);
    box_->Clear();
    values_.ErrorFlag = 0;
    const bool failed = c.atOpen ? !r->Open().opened : r->RecalculateAll().failed;
    fault.End();
    EXPECT_TRUE(failed);
    ASSERT_FALSE(box_->Shown().empty());
    EXPECT_EQ(box_->Shown().back().title, "HATA:");
    EXPECT_EQ(box_->Shown().back().message.rfind(c.reason, 0), 0u) << box_->Shown().back().message;
    EXPECT_NE(values_.ErrorFlag, 0);
    r->Close();
    holder.reset();
    EXPECT_EQ(table_fixture::Contents(path), before);
    EXPECT_EQ(table_fixture::IntegrityOf(path), "ok");
  }
}

TEST_F(RecalculationTest, RefusesToOpenWhenSignatoriesAreMissing) {
  struct Case {
    const char* name;
    bool removeFile;
    std::vector<std::string> lines;
    std::string message;                           // filled below where it needs the folder
    std::vector<const char*> unnamedOffices = {};  // master-data fields left empty
  };
  WorkFolder folder("signatories");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ")});
  const std::string missingNames = std::string(hesapla_fixture::kHead) + " veya \r\r" + hesapla_fixture::kSecretary +
                                   " veya \r\r" + hesapla_fixture::kAccrualOfficer + "\r\r" +
                                   folder.File("yetkililer.txt") + " dosyasında bulunamadı";
  const std::vector<Case> cases = {
      {"no file", true, {}, folder.Path() + "/Yetkililer.txt dosyası bulunamadı"},
      {"secretary missing", false, {hesapla_fixture::kHead, hesapla_fixture::kAccrualOfficer}, missingNames},
      // A name written twice does not stand in for the missing one.
      {"head twice",
       false,
       {hesapla_fixture::kHead, hesapla_fixture::kHead, hesapla_fixture::kAccrualOfficer},
       missingNames},
      // An office without a name is named, even when the file has a blank line.
      {"secretary unnamed",
       false,
       {hesapla_fixture::kHead, "", hesapla_fixture::kAccrualOfficer},
       "Ana verilerde Fakülte sekreteri adı boş.\r\rAna veriler penceresinde yazınız.",
       {"Fakultesekreteri"}},
      {"head and accrual officer unnamed",
       false,
       {" ", hesapla_fixture::kSecretary},
       "Ana verilerde İta amiri, Tahakkuk şefi adı boş.\r\rAna veriler penceresinde yazınız.",
       {"Itaamiri", "Tahakkuksefi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box_->Clear();
    values_.ErrorFlag = 0;
    std::filesystem::remove(folder.File("yetkililer.txt"));
    if (!c.removeFile) folder.WriteSignatories(c.lines);
    auto r = Make(folder, [&](Record& master) {
      for (const char* field : c.unnamedOffices) master.Set(field, " ");
    });
    const OpenReport open = r->Open();
    EXPECT_FALSE(open.opened);
    EXPECT_TRUE(open.beep);
    EXPECT_EQ(values_.ErrorFlag, 999);
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_EQ(box_->Shown()[0].message, c.message);
    EXPECT_EQ(box_->Shown()[0].title, "HATA:");
    EXPECT_EQ(box_->Shown()[0].layout.spec, "TamamHata1");
    // Nothing was built: the cells are as the clerk left them.
    EXPECT_EQ(folder.StoredRows().at("00001").Get("T1"), "");
  }
}

// A holiday range of the wrong length is reported by its own message and the
// window closes before anything is built; with the signatory file missing as
// well, both messages come.
TEST_F(RecalculationTest, BadHolidayRangeClosesBeforeAnythingIsBuilt) {
  struct Case {
    const char* name;
    bool removeSignatories;
    std::vector<std::string> messages;
  };
  WorkFolder folder("holidays");
  Record master = hesapla_fixture::Master();
  master.Set("Tatiller62", "13.04.2024");  // four days of Ramazan
  folder.Write(master, {Clean("00001", "Ali", "VELİ")});
  const std::vector<Case> cases = {
      {"holiday range only", false, {"Ramazan tatili tarihi hatalı"}},
      {"and no signatory file",
       true,
       {folder.Path() + "/Yetkililer.txt dosyası bulunamadı", "Ramazan tatili tarihi hatalı"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    box_->Clear();
    values_.ErrorFlag = 0;
    if (c.removeSignatories) std::filesystem::remove(folder.File("yetkililer.txt"));
    auto r = Make(folder);
    const OpenReport open = r->Open();
    EXPECT_FALSE(open.opened);
    EXPECT_TRUE(open.beep);
    EXPECT_EQ(values_.ErrorFlag, 999);
    std::vector<std::string> shown;
    for (const auto& m : box_->Shown()) shown.push_back(m.message.substr(0, m.message.find("\r\r")));
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(folder.StoredRows().at("00001").Get("T1"), "");
  }
}

TEST_F(RecalculationTest, SignatoryFileAcceptsEachNameOnSomeLine) {
  struct Case {
    const char* name;
    std::string head, secretary, officer;
    std::string fileBytes;
    int expected;
  };
  const std::string cp = support::Utf8ToCp1254(std::string("  ") + hesapla_fixture::kHead + "\t\r\n" +
                                               hesapla_fixture::kSecretary + "\r\n" + hesapla_fixture::kAccrualOfficer);
  const std::vector<Case> cases = {
      {"Windows-1254, blanks around, no line end at the end", hesapla_fixture::kHead, hesapla_fixture::kSecretary,
       hesapla_fixture::kAccrualOfficer, cp, 0},
      {"UTF-8 file", hesapla_fixture::kHead, hesapla_fixture::kSecretary, hesapla_fixture::kAccrualOfficer,
       std::string(hesapla_fixture::kSecretary) + "\n" + hesapla_fixture::kAccrualOfficer + "\n" +
           hesapla_fixture::kHead + "\n",
       0},
      {"one person in two offices needs one line", "Ayla SU", "Ayla SU", "Veli ÇAM", "Ayla SU\r\nVeli ÇAM\r\n", 0},
      {"a name only as part of a line", "Ayla SU", "Ayla SU", "Veli ÇAM", "Ayla SU (Müdür)\r\nVeli ÇAM\r\n", 1},
  };
  WorkFolder folder("signatory-cases");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder.File("YETKİLİLER.TXT"), std::ios::binary) << c.fileBytes;
    Record master{{"Itaamiri", c.head}, {"Fakultesekreteri", c.secretary}, {"Tahakkuksefi", c.officer}};
    EXPECT_EQ(CheckHesaplaFiles(folder.Path(), master), c.expected);
    std::filesystem::remove(folder.File("YETKİLİLER.TXT"));
  }
}

TEST_F(RecalculationTest, RefusesWhenNobodyHasALoadAfterTheOriginFilter) {
  WorkFolder folder("nobody");
  Record master = hesapla_fixture::Master();
  master.Set("D", "False");
  folder.Write(master,
               {Clean("00001", "Ali", "VELİ", "Doç. Dr.", "D"), Clean("00002", "Can", "DEMİR", "Doç. Dr.", "D")});
  auto r = Make(folder);
  const OpenReport open = r->Open();
  EXPECT_FALSE(open.opened);
  EXPECT_EQ(open.allRows, 2);
  EXPECT_EQ(open.activeRows, 0);
  EXPECT_EQ(values_.ErrorFlag, 999);
  ASSERT_EQ(box_->Shown().size(), 1u);
  // Both have loads: the refusal says who was left out, and where they are switched on.
  EXPECT_EQ(box_->Shown()[0].message,
            "Yükü olan kimse yok\r\rYükü olan 2 kişi, \"-Ana veriler\" düğmesiyle açılan pencerenin \"Ücreti "
            "ödenecek öğretim elemanları\" seçimlerinin dışında kaldı:\r00001 Ali VELİ\r00002 Can DEMİR");
  EXPECT_EQ(box_->Shown()[0].title, "HATA:");
  EXPECT_EQ(box_->Shown()[0].layout.spec, "TamamHata1");
}

TEST_F(RecalculationTest, AllOriginSwitchesOffKeepsOnlyLecturersWithoutOrigin) {
  WorkFolder folder("origins-off");
  Record master = hesapla_fixture::Master();
  for (const char* s : {"Fi", "Udf", "Sidu", "Sddu", "D"}) master.Set(s, "False");
  folder.Write(master, {Clean("00001", "Ali", "VELİ", "Doç. Dr.", "Fi"), Clean("00002", "Ece", "SARI", "Doç. Dr.", ""),
                        Clean("00003", "Can", "DEMİR", "Doç. Dr.", "ŞddÜ")});
  auto r = Make(folder);
  const OpenReport open = r->Open();
  ASSERT_TRUE(open.opened);
  EXPECT_EQ(open.allRows, 3);
  ASSERT_EQ(r->Rows().size(), 1u);
  EXPECT_EQ(r->Rows()[0].Get("Sicilno"), "00002");
  EXPECT_FALSE(r->Switches().AllOn());
  EXPECT_EQ(OriginCaption(r->Switches()), "Öğretim elemanları:");
  r->RecalculateAll();
  // Only the row that passed the filter was rebuilt and computed.
  const auto stored = folder.StoredRows();
  EXPECT_EQ(stored.at("00001").Get("T1"), "");
  EXPECT_EQ(stored.at("00002").Get("T1"), "2+1");
  EXPECT_EQ(stored.at("00003").Get("Teoriktoplam"), "");
}

// A month whose origin switches leave lecturers with loads out names each of
// them as a warning, so that "Uyarı: 0" never stands over an unpaid lecturer.
TEST_F(RecalculationTest, LecturersWithALoadLeftOutByTheOriginSwitchesAreWarnings) {
  struct Case {
    const char* name;
    const char* YukTuru;
    std::vector<std::pair<std::string, std::string>> lines;  // key, message
  };
  const std::string otherFaculty = "UYARI:Yükü var, fakat ana verilerde ÜdF seçili olmadığından bu ay ödenmiyor";
  const std::string outside = "UYARI:Yükü var, fakat ana verilerde D seçili olmadığından bu ay ödenmiyor";
  const std::string unknown = "UYARI:Yükü var, fakat nereden geldiği (X) tanınmadığından bu ay ödenmiyor";
  const std::vector<Case> cases = {
      {"lesson month",
       "Ders",
       {{"00002 Ece SARI", otherFaculty}, {"00004 Efe KARA", outside}, {"00005 Nur AK", unknown}}},
      // Only an exam load is paid in an exam month: ÜdF's Ece has none.
      {"exam month", "Sınav", {{"00004 Efe KARA", outside}, {"00005 Nur AK", unknown}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder("left-out");
    Record master = std::string(c.YukTuru) == "Sınav" ? hesapla_fixture::ExamMaster() : hesapla_fixture::Master();
    master.Set("Udf", "False");
    master.Set("D", "False");
    Lecturer paid = Clean("00001", "Ali", "VELİ");
    Lecturer otherFacultyLoad = Clean("00002", "Ece", "SARI", "Doç. Dr.", "ÜdF");
    Lecturer noLoad = Clean("00003", "Can", "DEMİR", "Doç. Dr.", "ÜdF");
    noLoad.weekly.clear();
    Lecturer outsider = Clean("00004", "Efe", "KARA", "Doç. Dr.", "D");
    Lecturer unknownOrigin = Clean("00005", "Nur", "AK", "Doç. Dr.", "X");
    for (Lecturer* l : {&paid, &outsider, &unknownOrigin}) l->Sinavyuku = "6";
    folder.Write(master, {paid, otherFacultyLoad, noLoad, outsider, unknownOrigin});
    auto r = Make(folder);
    ASSERT_TRUE(r->Open().opened);
    ASSERT_EQ(r->Rows().size(), 1u);
    for (int run = 0; run < 2; ++run) {  // every recalculation lists them again
      const RecalculationReport report = r->RecalculateAll();
      EXPECT_EQ(report.errors, 0);
      EXPECT_EQ(report.warnings, static_cast<int>(c.lines.size()));
      std::vector<std::pair<std::string, std::string>> lines;
      for (const CheckListLine& line : r->Problems().Lines()) lines.emplace_back(line.key, line.message);
      EXPECT_EQ(lines, c.lines);
    }
  }
}

// An exam month: the midterm week 15-19 April 2024; only lecturers with an
// exam load take part, the day records are not read, and both fees come from
// the exam indicator: 300 x 0.354507 = 106.3521 -> 106.35; 12 hours (9 on the
// 15th, 3 on the 16th) give 1276.20.
TEST_F(RecalculationTest, ExamMonthKeepsLecturersWithAnExamLoadOnly) {
  WorkFolder folder("exam");
  Record master = hesapla_fixture::ExamMaster();
  Lecturer examiner = Clean("00001", "Ali", "VELİ");
  examiner.Sinavyuku = "12";
  folder.Write(master, {examiner, Clean("00002", "Ece", "SARI")});
  std::filesystem::remove(folder.File("GiTRB.mdb"));  // an exam month applies none, and needs none
  auto r = Make(folder);
  EXPECT_FALSE(r->ExamWeekMissingAtCreate());
  const OpenReport open = r->Open();
  ASSERT_TRUE(open.opened);
  EXPECT_FALSE(open.build.dayRecordsApplied);
  ASSERT_EQ(r->Rows().size(), 1u);
  EXPECT_EQ(r->Rows()[0].Get("Sicilno"), "00001");
  const RecalculationReport report = r->RecalculateAll();
  EXPECT_EQ(report.errors + report.warnings, 0);
  EXPECT_EQ(report.totalText, "1276.20");
  EXPECT_TRUE(box_->Shown().empty());
  const Record stored = folder.StoredRows().at("00001");
  EXPECT_EQ(stored.Get("T15"), "9");
  EXPECT_EQ(stored.Get("T16"), "3");
  EXPECT_EQ(stored.Get("Ucret"), "106.35");
  EXPECT_EQ(stored.Get("Ucretzamli"), "106.35");

  // Without an exam week in the month the window closes as it is created.
  WorkFolder none("exam-none");
  master.Set("Tatiller101", "00.00.0000");
  master.Set("Tatiller102", "00.00.0000");
  none.Write(master, {examiner});
  auto closed = Make(none);
  EXPECT_TRUE(closed->ExamWeekMissingAtCreate());
  EXPECT_EQ(values_.ErrorFlag, 999);
  EXPECT_FALSE(box_->Shown().empty());
}

// An exam month applies no day record: a sick day and a make-up typed for
// the examiner are told once when the month opens, and stand as his warning
// in every recalculation; records of other lecturers and months are not.
TEST_F(RecalculationTest, AnExamMonthTellsOnceOfTheDayRecordsItDoesNotApply) {
  WorkFolder folder("exam-day-records");
  Lecturer examiner = Clean("00001", "Ali", "VELİ");
  examiner.Sinavyuku = "12";
  folder.Write(hesapla_fixture::ExamMaster(), {examiner, Clean("00002", "Ece", "SARI")});
  std::filesystem::remove(folder.File("GiTRB.mdb"));
  int sirano = 0;
  const auto record = [&sirano](const char* sicil, const char* adi, const char* soyadi, const char* kind,
                                const char* type, const char* month, const char* first, const char* last,
                                const char* theory) {
    return Record{{"Sirano", std::to_string(++sirano)},
                  {"Sicilno", sicil},
                  {"Unvani", "Doç. Dr."},
                  {"Adi", adi},
                  {"Soyadi", soyadi},
                  {"NeredenGeliyor", "Fi"},
                  {"GiTRB", kind},
                  {"OgretimTuru", type},
                  {"Yil", "2024"},
                  {"Ay", month},
                  {"BasladigiGun", first},
                  {"BittigiGun", last},
                  {"TeorikZamsiz", theory},
                  {"TeorikZamli", "0"},
                  {"DigerZamsiz", "0"},
                  {"DigerZamli", "0"}};
  };
  hesapla_fixture::Fill(folder.File("GiTRB.mdb"), {GiTRBTableDef()}, "GiTRB",
                        {record("00001", "Ali", "VELİ", "Raporlu", "NÖ/İÖ/YO", "4- Nisan", "16", "16", "0"),
                         record("00001", "Ali", "VELİ", "Telafi", "NÖ", "4- Nisan", "18", "18", "2"),
                         record("00001", "Ali", "VELİ", "İzinli", "NÖ/İÖ/YO", "3- Mart", "5", "5", "0"),
                         record("00002", "Ece", "SARI", "Görevli", "NÖ/İÖ/YO", "4- Nisan", "3", "4", "0")});
  auto r = Make(folder);
  const OpenReport open = r->Open();
  ASSERT_TRUE(open.opened);
  EXPECT_FALSE(open.build.dayRecordsApplied);
  const std::string told = ExamMonthDayRecordsMessage({"00001 Ali VELİ"});
  EXPECT_EQ(told,
            "Sınav ayında Görev, İzin, Telafi, Rapor ve başka verileri işlenmez: bu ay kaydı olanlar sınav "
            "yüklerinin tamamıyla ödenir.\r\rBu ay kaydı olan öğretim elemanları:\r00001 Ali VELİ");
  for (int run = 0; run < 2; ++run) {
    const RecalculationReport report = r->RecalculateAll();
    EXPECT_EQ(report.errors, 0);
    EXPECT_EQ(report.warnings, 1);
    const CheckListLine* line = r->Problems().Find("00001");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "UYARI:Sınav ayında GiTRB işlenmez: R16-16 T18-18T2+0D0+0 NÖ");
  }
  EXPECT_EQ(ShownCount(told), 1);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].title, "UYARI:");
  // Paid all 12 exam hours, the sick day among them: 9 on the 15th, 3 on the 16th.
  EXPECT_EQ(folder.StoredRows().at("00001").Get("T16"), "3");
}

// A faulty day record keeps the reports blocked through its file-error
// count, even though its row's line is the only error.
TEST_F(RecalculationTest, FaultyDayRecordBlocksTheReports) {
  WorkFolder folder("day-record");
  folder.Write(hesapla_fixture::Master(), {Clean("00001", "Ali", "VELİ"), Clean("00002", "Ece", "SARI")});
  std::filesystem::remove(folder.File("GiTRB.mdb"));
  const Record leave{{"Sirano", "1"},    {"Sicilno", "00001"},     {"Unvani", "Doç. Dr."}, {"Adi", "Ali"},
                     {"Soyadi", "VELİ"}, {"NeredenGeliyor", "Fi"}, {"GiTRB", "İzin"},      {"OgretimTuru", "NÖ"},
                     {"Yil", "2024"},    {"Ay", "04-Nisan"},       {"BasladigiGun", "5"},  {"BittigiGun", "3"}};
  hesapla_fixture::Fill(folder.File("GiTRB.mdb"), {GiTRBTableDef()}, "GiTRB", {leave});
  auto r = Make(folder);
  const OpenReport open = r->Open();
  ASSERT_TRUE(open.opened);
  EXPECT_TRUE(open.dayRecordProblems);
  EXPECT_NE(r->FileErrorCount(), 0);
  const RecalculationReport report = r->RecalculateAll();
  EXPECT_EQ(report.errors, 1);
  const CheckListLine* line = r->Problems().Find("00001");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->message, "HATA:İ5-3 başladığı-bittiği gün");
  box_->Clear();
  EXPECT_EQ(r->ReportRun().decision, ReportRunDecision::Refused);
  EXPECT_EQ(ShownCount(kReportRefused), 1);
}

TEST_F(RecalculationTest, SortOrdersSurnameSearchAndProblemKeys) {
  WorkFolder folder("orders");
  folder.Write(hesapla_fixture::Master(),
               {Clean("00003", "Can", "DEMİR"), Clean("00001", "Ali", "VELİ"), Clean("00002", "Ayşe", "KAYA")});
  auto r = Make(folder);
  ASSERT_TRUE(r->Open().opened);
  auto order = [&] {
    std::string staff;
    for (const auto& row : r->Rows()) staff += row.Get("Sicilno") + " ";
    return staff;
  };
  EXPECT_EQ(order(), "00003 00001 00002 ");  // as the rows were given
  r->SelectSortOrder(1);
  EXPECT_EQ(order(), "00001 00002 00003 ");
  r->SelectSortOrder(3);
  EXPECT_EQ(order(), "00003 00002 00001 ");  // DEMİR, KAYA, VELİ

  values_.SearchedSurname = "AB";
  struct Case {
    const char* typed;
    std::optional<int> row;
    const char* searched;
  };
  const Case cases[] = {{" ka ", 1, "KA"},
                        {"vel", 2, "VEL"},
                        {"zz", std::nullopt, "ZZ"},
                        {"  ", std::nullopt, "ZZ"},
                        // Cut to 25 characters before the look-up: the cut text is still no surname.
                        {"kayaçiçekçioğlugülşenözdemir", std::nullopt, "KAYAÇİÇEKÇİOĞLUGÜLŞENÖZDE"},
                        {"  iş", std::nullopt, "İŞ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(r->FindSurname(c.typed), c.row);
    EXPECT_EQ(values_.SearchedSurname.str(), c.searched);
  }
  EXPECT_EQ(r->RowOfProblemKey("00001 Ali VELİ"), 2);
  EXPECT_EQ(r->RowOfProblemKey("99999 Yok KİMSE"), std::nullopt);
  r->SelectSortOrder(0);
  EXPECT_EQ(order(), "00003 00001 00002 ");
}

// The order of the list changed while the rows were being computed (the
// window lets events through between rows): each lecturer's results still
// go to his own row, or nothing is written.
TEST_F(RecalculationTest, ReorderDuringTheLoopNeverWritesARowOntoAnother) {
  WorkFolder folder("reorder");
  folder.Write(hesapla_fixture::Master(),
               {Clean("00003", "Can", "DEMİR"), Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")});
  auto r = Make(folder);
  ASSERT_TRUE(r->Open().opened);
  box_->Clear();
  RecalculationProgress progress;
  progress.step = [&](int position) {
    if (position == 1) r->SelectSortOrder(3);  // DEMİR, KAYA, VELİ
  };
  const RecalculationReport report = r->RecalculateAll(false, progress);
  EXPECT_FALSE(report.failed);
  EXPECT_TRUE(box_->Shown().empty());
  const auto stored = folder.StoredRows();
  struct Expected {
    const char* sicil;
    const char* sirano;
    const char* adi;
    const char* total;  // what the row holds afterwards
  };
  const Expected expected[] = {
      {"00003", "1", "Can", "2126.92"}, {"00001", "2", "Ali", "2126.92"}, {"00002", "3", "Ayşe", "10209.60"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.sicil);
    EXPECT_EQ(stored.at(e.sicil).Get("Sirano"), e.sirano);
    EXPECT_EQ(stored.at(e.sicil).Get("Adi"), e.adi);
    if (!report.failed) {
      EXPECT_EQ(stored.at(e.sicil).Get("Ucrettoplami"), e.total);
    }
  }
  // What the window shows is what the file holds.
  for (const auto& row : r->Rows()) {
    SCOPED_TRACE(row.Get("Sicilno"));
    EXPECT_EQ(row.Get("Ucrettoplami"), stored.at(row.Get("Sicilno")).Get("Ucrettoplami"));
    EXPECT_EQ(row.Get("Adi"), stored.at(row.Get("Sicilno")).Get("Adi"));
  }
}

TEST_F(RecalculationTest, ReportRunRefusesOnErrorsAndAsksOnWarnings) {
  struct Case {
    const char* name;
    bool withError;
    const char* answer;  // to the question, when one comes
    ReportRunDecision expected;
    int questions;
  };
  const Case cases[] = {
      {"an error stands", true, "E", ReportRunDecision::Refused, 0},
      {"warnings, answer Hayır", false, "H", ReportRunDecision::Declined, 1},
      {"warnings, answer Evet", false, "E", ReportRunDecision::Proceed, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder(std::string("report-") + (c.withError ? "error" : "warn") + c.answer);
    std::vector<Lecturer> lecturers = {Clean("00001", "Ali", "VELİ"), Busy("00002", "Ayşe", "KAYA")};
    if (c.withError) {
      lecturers.push_back(Clean("00003", "Can", "DEMİR"));
      lecturers.back().inRegister = false;
    }
    folder.Write(hesapla_fixture::Master(), lecturers);
    auto r = Make(folder);
    ASSERT_TRUE(r->Open().opened);
    r->RecalculateAll();
    box_->Clear();
    box_->QueueAnswer(c.answer);
    int faded = 0;
    const ReportRunReport run = r->ReportRun({}, [&](bool on) { faded += on ? 1 : -1; });
    EXPECT_EQ(run.decision, c.expected);
    EXPECT_EQ(faded, 0);
    EXPECT_EQ(ShownCount(kReportWarningsQuestion), c.questions);
    EXPECT_EQ(ShownCount(kReportRefused), c.withError ? 1 : 0);
    // The report run taxes every row before it decides (10209.60 at 15 % and
    // 0.759 %: 1531.44 and 77.49).
    const auto stored = folder.StoredRows();
    EXPECT_EQ(stored.at("00002").Get("Gelirvergisi"), "1531.44");
    EXPECT_EQ(stored.at("00002").Get("Damgavergisi"), "77.49");
    EXPECT_EQ(stored.at("00002").Get("KesintiToplami"), "1608.93");
    EXPECT_EQ(stored.at("00002").Get("Netelegecen"), "8600.67");
  }
}

TEST(RecalculationDecision, ReportRunDecisionByCountsAndAnswer) {
  struct Case {
    int fileErrors, errorFlag, warnings;
    const char* answer;
    ReportRunDecision expected;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, "", ReportRunDecision::Proceed, {}},
      {1, 0, 0, "", ReportRunDecision::Refused, {kReportRefused}},
      {0, 2, 3, "E", ReportRunDecision::Refused, {kReportRefused}},
      {0, 0, 2, "E", ReportRunDecision::Proceed, {kReportWarningsQuestion}},
      {0, 0, 2, "H", ReportRunDecision::Declined, {kReportWarningsQuestion}},
      {0, 0, 2, "", ReportRunDecision::Declined, {kReportWarningsQuestion}},  // box closed unanswered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileErrors) + "/" + std::to_string(c.errorFlag) + "/" + std::to_string(c.warnings) +
                 "/" + c.answer);
    ScopedScriptedMessageBox box;
    if (*c.answer) box->QueueAnswer(c.answer);
    EXPECT_EQ(DecideReportRun(c.fileErrors, c.errorFlag, c.warnings), c.expected);
    std::vector<std::string> shown;
    for (const auto& m : box->Shown()) shown.push_back(m.message);
    EXPECT_EQ(shown, c.shown);
    if (!box->Shown().empty()) {
      const bool question = c.shown[0] == kReportWarningsQuestion;
      EXPECT_EQ(box->Shown()[0].title, question ? "SORU:" : "HATA:");
      EXPECT_EQ(box->Shown()[0].layout.spec, question ? "EvetHayırSoru2" : "TamamHata1");
    }
  }
}

}  // namespace
}  // namespace core
