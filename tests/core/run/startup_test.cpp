// First start, the required files, the start-up pointer and the fall-back to
// "test.mdb", run on a temporary program home without any window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/base/date_routines.h"
#include "core/base/message_box.h"
#include "core/master_data/origins.h"
#include "core/master_data/pay_rates.h"
#include "core/base/record.h"
#include "core/files/program_home.h"
#include "core/base/schema.h"
#include "core/run/startup.h"
#include "store/table.h"
#include "core/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary root holding the home "borvek2000" with its working folder
// "fbe" beneath it. It also holds the shared tables, process values and calendar that RunStartup
// fills, and a scripted message box whose shown messages the tests read back instead of seeing
// windows.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX inside the buffer it is given, which is why the
    // string's own buffer is passed. A null return means no folder was made, and the assertion
    // stops the test before root_ is used.
    std::string pattern = (test_folder::TempBase() / "borvek-startup-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Only root_ exists on disk at this point. home_ and work_ are just paths until
    // PrepareProgramHome or RunStartup creates them.
    root_ = pattern;
    home_ = root_ + "/borvek2000";
    work_ = home_ + "/fbe";
    // Each test starts from default-constructed process values, so ErrorFlag, WorkFolder and
    // WorkDatabase carry nothing over from an earlier test.
    values_ = core::ProcessValues{};
  }
  void TearDown() override {
    // Both tables are closed before the folder tree is removed, so no open table still points into
    // files being deleted.
    tables_.Table1.Close();
    tables_.Table2.Close();
    fs::remove_all(root_);
  }

  // Sets the start-up pointer by hand, as an older run may have left it.
  void SetPointer(const std::string& yol, const std::string& veritabani) {
    // The start-up pointer lives in the anaveriler record of Bos.mdb in the working folder.
    // ReadStartupPointer(work_) reads it back from there, and removing Bos.mdb makes that read
    // throw.
    store::Table table;
    table.SetConnectionString(work_ + "/Bos.mdb");
    table.SetTableName("anaveriler");
    table.Open();
    // Edits only the first record. The tests call this on files that still have their one record;
    // the empty-record case deletes records instead of calling this.
    table.First();
    table.Edit();
    table.SetText("Yol", yol);
    table.SetText("Veritabani", veritabani);
    table.Post();
  }

  // Same edit as SetPointer, but on any file and any one field of anaveriler. It posts straight
  // away, so the value is on disk before RunStartup opens the file.
  void SetRecordField(const std::string& file, const std::string& field, const std::string& value) {
    store::Table table;
    table.SetConnectionString(file);
    table.SetTableName("anaveriler");
    table.Open();
    table.First();
    table.Edit();
    table.SetText(field, value);
    table.Post();
  }

  // Readable feast dates, so the calendar has nothing to say at start.
  void SetFeasts(const std::string& file) {
    // A fresh record carries "00.00.0000" in these fields, as the first test checks. Two dates
    // each for two feasts replace those placeholders.
    SetRecordField(file, "Tatiller61", "05.07.2016");
    SetRecordField(file, "Tatiller62", "07.07.2016");
    SetRecordField(file, "Tatiller71", "11.09.2016");
    SetRecordField(file, "Tatiller72", "14.09.2016");
  }

  // Keeps only the message texts, in the order they were shown. Titles and layouts are dropped, so
  // tests that need those read box_->Shown() directly.
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : box_->Shown()) texts.push_back(shown.message);
    return texts;
  }

  std::string root_, home_, work_;
  core::ProcessValues values_;
  core::SharedTables tables_;
  core::MonthCalendar calendar_;
  // Messages raised by the code under test land here rather than on screen. Tests call Clear
  // before a run whose messages they count.
  core::ScopedScriptedMessageBox box_;
};

TEST_F(StartupTest, FirstStartPreparesTheSixFilesFromTheSchema) {
  // A missing home is Prepared. Every name in kRequiredDataFiles must then exist, and
  // FirstMissingDataFile returns "" when none is missing.
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  for (const char* name : core::kRequiredDataFiles) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(work_ + "/" + name));
  }
  EXPECT_EQ(core::FirstMissingDataFile(work_), "");
  // No temporary folder is left beside the home.
  int entries = 0;
  // root_ held nothing but the home before preparation. Exactly one entry afterwards means only
  // the home folder remains there.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++entries;
  EXPECT_EQ(entries, 1);

  // A fresh pointer names the working folder itself and test.mdb, the same file RunStartup falls
  // back on when a recorded file fails.
  const core::StartupPointer pointer = core::ReadStartupPointer(work_);
  EXPECT_EQ(pointer.Yol, work_);
  EXPECT_EQ(pointer.Veritabani, "test.mdb");

  auto test = store::Database::Open(work_ + "/test.mdb");
  EXPECT_TRUE(test->HasTable("anaveriler"));
  EXPECT_TRUE(test->HasTable("ilkyükler"));
  EXPECT_TRUE(store::Database::Open(work_ + "/GiTRB.mdb")->HasTable(core::GiTRBTableDef().name));
  EXPECT_TRUE(store::Database::Open(work_ + "/hocalar.mdb")->HasTable(core::HocalarTableDef().name));
  store::Table record;
  record.SetConnectionString(work_ + "/test.mdb");
  record.SetTableName("anaveriler");
  record.Open();
  EXPECT_EQ(record.RecordCount(), 1);
  // The one record keeps placeholder dates, which SetFeasts overwrites in the tests that need a
  // calendar without complaints.
  EXPECT_EQ(record.Text("Tatiller61"), "00.00.0000");

  // Windows-1254 with CR LF, twelve lines, the fourth and eighth empty.
  const std::string holidays = test_folder::ReadFile(work_ + "/tatiller.txt");
  // The whole file is compared byte for byte, so its line endings, its encoding and the empty
  // lines all count.
  EXPECT_EQ(holidays,
            "Dini bayramlar:\r\nRamazan: 00.00.0000 00.00.0000\r\nKurban: 00.00.0000 00.00.0000\r\n\r\n"
            "\xD6ng\xF6r\xFClmemi\xFE tatiller:\r\n1.Tatil: 00.00.0000 00.00.0000\r\n2.Tatil: 00.00.0000 00.00.0000\r\n"
            "\r\nS\xFDnav haftalar\xFD:\r\n1.Ara: 00.00.0000 00.00.0000\r\n2.Ara: 00.00.0000 00.00.0000\r\n"
            "Final: 00.00.0000 00.00.0000\r\n");
  const std::string signatories = test_folder::ReadFile(work_ + "/yetkililer.txt");
  EXPECT_NE(signatories.find("Harcama"), std::string::npos);
  EXPECT_NE(signatories.find("Fak\xFClte"), std::string::npos);
  EXPECT_NE(signatories.find("Muhasebe"), std::string::npos);
  // The literal is split right after each \xFC escape so that the following 'd' is not read as
  // another hex digit of that escape.
  EXPECT_NE(signatories.find("Prof. Dr. Nevin ARICAN (M\xFC"
                             "d\xFC"
                             "r)\r\n"),
            std::string::npos);

  // A home that exists is never prepared again.
  fs::remove(work_ + "/tatiller.txt");
  // tatiller.txt was removed first, so a second preparation that rebuilt the home would bring it
  // back. AlreadyThere together with the still-missing file shows nothing was written.
  EXPECT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::AlreadyThere);
  EXPECT_FALSE(fs::exists(work_ + "/tatiller.txt"));
}

// The first page shows the fixed multipliers read-only, so a new home's
// record must bring them; what the clerk types is named field by field.
TEST_F(StartupTest, NewHomeRecordCarriesTheFixedMultipliers) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  store::Table table;
  table.SetConnectionString(work_ + "/test.mdb");
  table.SetTableName("anaveriler");
  table.Open();
  table.First();
  // Record::FromTable copies the table's current record, here the first and only one, into a
  // Record that RecalculateRates can work on.
  core::Record record = core::Record::FromTable(table);

  // With no coefficient yet, the rate check flags only the coefficient caption, not the page as a
  // whole, and keeps the outside-city preview hidden.
  core::RateCheckResult fresh = core::RecalculateRates(record);
  EXPECT_TRUE(fresh.messages.empty());  // not "... sayfasında hata var"
  EXPECT_EQ(fresh.coefficient.caption, "HATA:Memur katsayısı hatalı");
  EXPECT_FALSE(fresh.outsideCity.visible);

  // Once the clerk gives the coefficient and the indicator, every origin and
  // the normal teaching type are paid: 300 × 0.1 × 1 = 30.00, from another
  // city × 2 = 60.00.
  record.Set("Memurkatsayisi", "0.1");
  record.Set("Gostergeprof", "300");
  const core::RateCheckResult filled = core::RecalculateRates(record);
  ASSERT_TRUE(filled.preview.has_value());
  // Nothing in this test sets a multiplier, so the doubling at preview index 2 comes from the new
  // home's record. The loop below checks the other listed multipliers are 1; Carp24 is left out of
  // that check.
  EXPECT_EQ((*filled.preview)[0], "30.00");
  EXPECT_EQ((*filled.preview)[2], "60.00");
  for (const char* field : {"Carp21", "Carp22", "Carp23", "Carp25"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(record.Get(field), "1");
  }
}

// The faculty's own lecturers are paid in a new home's files, and in every
// working file made from its template, without a tick the clerk may miss.
TEST_F(StartupTest, NewHomeFilesPayTheFacultysOwnLecturers) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  // Both the test database and the Bos.mdb template are checked, because working files are made
  // from the template and must inherit the same origin switches.
  for (const char* file : {"test.mdb", "Bos.mdb"}) {
    SCOPED_TRACE(file);
    store::Table table;
    table.SetConnectionString(work_ + "/" + file);
    table.SetTableName("anaveriler");
    table.Open();
    table.First();
    const core::OriginSwitches switches = core::OriginSwitchesOf(core::Record::FromTable(table));
    // "Fi" is switched on in a new home, while "ŞddÜ" stays off.
    EXPECT_TRUE(core::OriginIncluded(switches, "Fi"));
    EXPECT_FALSE(core::OriginIncluded(switches, "ŞddÜ"));
  }
}

// A clerk (or a script) may make the home folder before the first start.
TEST_F(StartupTest, AnEmptyHomeFolderIsPreparedInPlace) {
  struct Case {
    const char* what;
    std::vector<std::string> leftovers;
    core::HomePreparation expected;
  };
  // A leftover "fbe.hazirlik-..." folder from a broken-off start counts as empty, and so does a
  // folder with nothing in it. Any other entry, like the clerk's "notlar", makes the home
  // AlreadyThere, and no fbe folder is made in it.
  const std::vector<Case> cases = {
      {"empty", {}, core::HomePreparation::Prepared},
      {"a start broke off inside it", {"fbe.hazirlik-4242"}, core::HomePreparation::Prepared},
      {"holds the clerk's own file", {"notlar"}, core::HomePreparation::AlreadyThere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts over with a home folder that already exists before preparation runs.
    fs::remove_all(root_);
    fs::create_directories(home_);
    for (const std::string& name : c.leftovers) fs::create_directories(home_ + "/" + name);
    ASSERT_EQ(core::PrepareProgramHome(home_), c.expected);
    if (c.expected == core::HomePreparation::AlreadyThere) {
      EXPECT_FALSE(fs::exists(work_));
      continue;
    }
    EXPECT_EQ(core::FirstMissingDataFile(work_), "");
    EXPECT_EQ(core::ReadStartupPointer(work_).Yol, work_);
    // The leftover folder is gone after preparation: only fbe remains inside the home.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home_)) ++entries;
    EXPECT_EQ(entries, 1);
    // A start on the home prepared in place must run. The tables are closed afterwards so the next
    // case can remove root_.
    const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
    EXPECT_EQ(report.status, core::StartupStatus::Running) << report.failure;
    tables_.Table1.Close();
    tables_.Table2.Close();
  }
}

TEST_F(StartupTest, FirstStartRunsOnTheTestDatabase) {
  // Nothing exists on disk yet, so RunStartup prepares the home itself, reports homePrepared, and
  // runs on test.mdb.
  const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
  ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
  EXPECT_TRUE(report.homePrepared);
  EXPECT_EQ(values_.ProgramFolder.str(), home_);
  EXPECT_EQ(values_.WorkFolder.str(), work_);
  EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
  EXPECT_TRUE(tables_.Table1.Active());
  EXPECT_TRUE(tables_.Table2.Active());
  // The month comes from the new record, not from this test, so only a valid month number and a
  // non-empty name are required.
  EXPECT_GE(calendar_.AccrualMonth, 1);
  EXPECT_FALSE(calendar_.AccrualMonthName.empty());
  // The status bar shows the file name without its extension. A freshly made file has no rows, so
  // the count is "0".
  const core::StatusBarTexts texts = core::ReadStatusBarTexts(tables_, calendar_);
  EXPECT_EQ(texts.fileName, "test");
  EXPECT_EQ(texts.rowCount, "0");
  EXPECT_EQ(texts.monthName, calendar_.AccrualMonthName);
}

TEST_F(StartupTest, MissingRequiredFileGivesTwoMessagesAndStops) {
  for (const char* name : core::kRequiredDataFiles) {
    SCOPED_TRACE(name);
    // Removing and recreating the root makes every round prepare a full home, so exactly one file
    // is missing each time.
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    fs::remove(work_ + "/" + name);
    box_->Clear();
    const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
    EXPECT_EQ(report.status, core::StartupStatus::MissingRequiredFile);
    // Exactly two messages, in this order: the missing path with its notice, then the notice that
    // the program will stop.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{work_ + "/" + name + " dosyası bulunamadı",
                                                      "BORVEK2000 programı durdurulacak"}));
    EXPECT_EQ(box_->Shown()[0].title, "HATA:");
    EXPECT_EQ(box_->Shown()[1].layout.spec, "TamamHata1");
    // No later step ran: no table was opened, no file was made.
    EXPECT_FALSE(tables_.Table2.Active());
    EXPECT_FALSE(tables_.Table1.Active());
    EXPECT_FALSE(fs::exists(work_ + "/" + name));
    if (std::string(name) == "Bos.mdb") {
      EXPECT_FALSE(fs::exists(work_ + "/bos.mdb"));
    }
  }
}

TEST_F(StartupTest, RequiredFilesAreFoundWhateverTheirCase) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  // The rename changes only letter case. On a case-sensitive file system the check must still find
  // the file and show no message.
  fs::rename(work_ + "/tatiller.txt", work_ + "/Tatiller.TXT");
  EXPECT_TRUE(core::CheckRequiredDataFiles(work_));
  EXPECT_TRUE(box_->Shown().empty());
}

// The pointer names a folder and file that do not exist. The start still runs, on test.mdb, sets
// ErrorFlag to 1 and shows one warning.
TEST_F(StartupTest, DanglingWorkingFileFallsBackToTestWithItsName) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  SetFeasts(work_ + "/test.mdb");
  SetPointer(work_ + "/2026", "ocak.mdb");
  const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
  ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
  EXPECT_EQ(values_.ErrorFlag, 1);
  EXPECT_EQ(values_.WorkFolder.str(), work_);
  EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
  ASSERT_EQ(box_->Shown().size(), 1u);
  // The message names the failed path, then two CRs, then the file now in use.
  EXPECT_EQ(box_->Shown()[0].message, work_ + "/2026/ocak.mdb dosyası açılamadı.\r\r" + "Şimdi " + work_ +
                                          "/test.mdb dosyası ile çalışıyorsunuz.");
  EXPECT_EQ(box_->Shown()[0].title, "UYARI:");
  EXPECT_TRUE(tables_.Table2.Active());
  // Table2 holds the record of the database in use, and after the fall-back it names test.mdb.
  EXPECT_EQ(tables_.Table2.Text("Veritabani"), "test.mdb");

  // The end remembers the file really in use, never the dangling one.
  EXPECT_EQ(core::RememberWorkingFile(tables_, values_, home_), "");
  const core::StartupPointer pointer = core::ReadStartupPointer(work_);
  EXPECT_EQ(pointer.Yol, work_);
  EXPECT_EQ(pointer.Veritabani, "test.mdb");
}

TEST_F(StartupTest, WorkingFileInASubFolderKeepsThePointerInTheStartupFolder) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  const std::string month = work_ + "/2026";
  fs::create_directories(month);
  SetFeasts(work_ + "/test.mdb");
  fs::copy_file(work_ + "/test.mdb", month + "/ocak.mdb");
  // The pointer says "Ocak.mdb" while the file on disk is "ocak.mdb". The start still opens it
  // without a warning, and values_ end up with the on-disk spelling.
  SetPointer(month, "Ocak.mdb");
  const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
  ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
  EXPECT_EQ(values_.ErrorFlag, 0);
  EXPECT_TRUE(box_->Shown().empty());
  EXPECT_EQ(values_.WorkFolder.str(), month);
  EXPECT_EQ(values_.WorkDatabase.str(), "ocak.mdb");
  // The working database's own record names itself.
  EXPECT_EQ(tables_.Table2.Text("Yol"), month);
  EXPECT_EQ(tables_.Table2.Text("Veritabani"), "ocak.mdb");

  EXPECT_EQ(core::RememberWorkingFile(tables_, values_, home_), "");
  // Remembering writes to the start-up folder's Bos.mdb, even though the pointer names the
  // subfolder. It must not create one in the month folder.
  EXPECT_FALSE(fs::exists(month + "/bos.mdb"));
  const core::StartupPointer pointer = core::ReadStartupPointer(work_);
  EXPECT_EQ(pointer.Yol, month);
  EXPECT_EQ(pointer.Veritabani, "ocak.mdb");
}

TEST_F(StartupTest, PointerIsNeverWrittenEmptyOrDangling) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  struct Case {
    const char* why;
    std::string yol;
    std::string veritabani;
  };
  const Case cases[] = {
      {"empty database", work_, ""},
      {"empty folder", "", "test.mdb"},
      {"missing file", work_, "kayip.mdb"},
      {"missing folder", work_ + "/yok", "test.mdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each pointer is refused with false, and the stored record still names work_ and test.mdb
    // afterwards.
    EXPECT_FALSE(core::WriteStartupPointer(work_, {c.yol, c.veritabani}));
    const core::StartupPointer pointer = core::ReadStartupPointer(work_);
    EXPECT_EQ(pointer.Yol, work_);
    EXPECT_EQ(pointer.Veritabani, "test.mdb");
  }
  // A start that stopped at the file check leaves the pointer as it was.
  fs::remove(work_ + "/tatiller.txt");
  ASSERT_EQ(core::RunStartup(home_, tables_, values_, calendar_).status, core::StartupStatus::MissingRequiredFile);
  EXPECT_EQ(core::RememberWorkingFile(tables_, values_, home_), "");
  EXPECT_EQ(core::ReadStartupPointer(work_).Veritabani, "test.mdb");
}

TEST_F(StartupTest, StartupDatabaseIsNeverCreated) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  // With Bos.mdb gone, reading the pointer throws StoreError instead of making the file.
  // Remembering returns a non-empty failure text, and no file of either case appears.
  fs::remove(work_ + "/Bos.mdb");
  EXPECT_THROW(core::ReadStartupPointer(work_), store::StoreError);
  values_.WorkFolder = work_;
  values_.WorkDatabase = "test.mdb";
  EXPECT_NE(core::RememberWorkingFile(tables_, values_, home_), "");
  EXPECT_FALSE(fs::exists(work_ + "/Bos.mdb"));
  EXPECT_FALSE(fs::exists(work_ + "/bos.mdb"));
}

TEST_F(StartupTest, ExamMonthWithoutExamWeekKeepsTheProgramRunning) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  const std::string test = work_ + "/test.mdb";
  // A Sınav month for January 2016, whose record defines feasts only. That leaves no exam week in
  // the month.
  SetRecordField(test, "YukTuru", "Sınav");
  SetRecordField(test, "Aitolduguay", "1");
  SetRecordField(test, "Butceyili", "2016");
  SetFeasts(test);
  const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
  // A missing exam week does not stop the program. The start runs, marks the calendar
  // ExamWeekMissing, sets a non-zero ErrorFlag and shows one message.
  ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
  EXPECT_EQ(report.calendar, core::CalendarStatus::ExamWeekMissing);
  EXPECT_NE(values_.ErrorFlag, 0);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown().back().message,
            "Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\rOcak 2016 içinde tanımlı sınav haftası yok");
  // The task buttons' guard finds the same gap.
  box_->Clear();
  // ExamWeekMissing repeats the check against the open tables and shows its message again: one
  // more after Clear.
  EXPECT_TRUE(core::ExamWeekMissing(tables_));
  EXPECT_EQ(box_->Shown().size(), 1u);
}

TEST_F(StartupTest, HomeTooLongForTheWorkingFolderIsRefused) {
  // A last path component of 90 characters makes the home too long. The start fails with a reason
  // and leaves nothing on disk.
  const std::string longHome = root_ + "/" + std::string(90, 'k');
  const core::StartupReport report = core::RunStartup(longHome, tables_, values_, calendar_);
  EXPECT_EQ(report.status, core::StartupStatus::Failed);
  EXPECT_FALSE(report.failure.empty());
  EXPECT_FALSE(fs::exists(longHome));
}

// A start-up record that names no file: the clerk is told there was none,
// not that "/" could not be opened.
TEST_F(StartupTest, NoRecordedWorkingFileIsSaidSo) {
  struct Case {
    const char* why;
    bool removeRecord;
    std::string yol;
    std::string veritabani;
  };
  const Case cases[] = {
      {"no record", true, "", ""},
      {"empty folder", false, "", "test.mdb"},
      {"empty file name", false, "@work", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The home is removed so each case prepares a fresh one with an untouched pointer.
    fs::remove_all(home_);
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    SetFeasts(work_ + "/test.mdb");
    if (c.removeRecord) {
      store::Table table;
      table.SetConnectionString(work_ + "/Bos.mdb");
      table.SetTableName("anaveriler");
      table.Open();
      while (!table.IsEmpty()) table.Delete();
    } else {
      // "@work" in the case table stands for work_ and is swapped in here.
      SetPointer(c.yol == "@work" ? work_ : c.yol, c.veritabani);
    }
    box_->Clear();
    const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
    ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
    EXPECT_EQ(values_.ErrorFlag, 1);
    EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Kayıtlı çalışma dosyası yok.\r\rŞimdi " + work_ +
                                                      "/test.mdb dosyası ile çalışıyorsunuz."}));
    tables_.Table1.Close();
    tables_.Table2.Close();
  }
}

// A file that is there but cannot be used: the message says why.
TEST_F(StartupTest, FallBackNamesWhyTheWorkingFileCouldNotBeUsed) {
  struct Case {
    const char* why;
    std::string reasonStart;
    bool readOnly;
    // The default spoil drops the initial-load table. The budget-year case drops a column instead,
    // and the read-only case sets SQLite's query_only on a held connection.
    std::string spoil = "DROP TABLE \"ilkyükler\"";
  };
  const Case cases[] = {
      {"no initial-load table", "Tablo bulunamadı: ilkyükler (", false},
      {"read-only file", "Veritabanı salt okunur, yazılamıyor: ", true},
      // Without its budget year the month would be built for no year at all.
      {"no budget-year column", "Alan bulunamadı: Butceyili (anaveriler, ", false,
       "ALTER TABLE anaveriler DROP COLUMN Butceyili"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(home_);
    ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
    SetFeasts(work_ + "/test.mdb");
    const std::string month = work_ + "/ocak.mdb";
    fs::copy_file(work_ + "/test.mdb", month);
    SetPointer(work_, "ocak.mdb");
    // held stays alive until the end of each round, across the RunStartup call.
    std::shared_ptr<store::Database> held = store::Database::Open(month);
    if (c.readOnly) {
      held->Execute("PRAGMA query_only = ON");
    } else {
      held->Execute(c.spoil);
    }
    box_->Clear();
    const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
    ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
    EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
    ASSERT_EQ(box_->Shown().size(), 1u);
    const std::string& message = box_->Shown()[0].message;
    // The message starts with the path, one CR and the start of the reason. The part after the
    // path must still name ocak.mdb. It ends with two CRs and the file now in use, and must not
    // contain the English word "attempt".
    const std::string opening = month + " dosyası açılamadı.\r" + c.reasonStart;
    EXPECT_EQ(message.rfind(opening, 0), 0u) << message;
    const std::string reason = message.substr(month.size());
    EXPECT_NE(reason.find("ocak.mdb"), std::string::npos) << message;
    const std::string tail = "\r\rŞimdi " + work_ + "/test.mdb dosyası ile çalışıyorsunuz.";
    EXPECT_TRUE(message.size() > tail.size() && message.ends_with(tail)) << message;
    EXPECT_EQ(message.find("attempt"), std::string::npos) << message;
    tables_.Table1.Close();
    tables_.Table2.Close();
  }
}

// A clerk's home lies deeper than a test's: the message that names the file
// that failed, why, and the file now in use runs past 255 characters, and is
// shown whole (it once lost its last sentence, the one naming "test.mdb").
TEST_F(StartupTest, FallBackMessageIsWholeForADeepWorkingFolder) {
  const std::string home = root_ + "/tahakkuk.memuru/borvek2000";
  const std::string work = home + "/fbe";
  ASSERT_EQ(core::PrepareProgramHome(home), core::HomePreparation::Prepared);
  SetFeasts(work + "/test.mdb");
  const std::string month = work + "/nisan2024.mdb";
  fs::copy_file(work + "/test.mdb", month);
  // The pointer is written with SetRecordField because SetPointer always uses the fixture's work_,
  // not this deeper folder.
  SetRecordField(work + "/Bos.mdb", "Yol", work);
  SetRecordField(work + "/Bos.mdb", "Veritabani", "nisan2024.mdb");
  store::Database::Open(month)->Execute("DROP TABLE \"ilkyükler\"");
  box_->Clear();
  const core::StartupReport report = core::RunStartup(home, tables_, values_, calendar_);
  ASSERT_EQ(report.status, core::StartupStatus::Running) << report.failure;
  ASSERT_EQ(box_->Shown().size(), 1u);
  const std::string& message = box_->Shown()[0].message;
  // Over 255 characters, and the whole text is still checked at both ends.
  EXPECT_GT(message.size(), 255u);
  EXPECT_EQ(message.rfind(month + " dosyası açılamadı.\rTablo bulunamadı: ilkyükler (", 0), 0u) << message;
  EXPECT_TRUE(message.ends_with("\r\rŞimdi " + work + "/test.mdb dosyası ile çalışıyorsunuz.")) << message;
}

// "test.mdb" itself refused: falling back onto it would claim the clerk now
// works in the file that just failed.
TEST_F(StartupTest, FallBackFileThatFailedItselfStopsTheStart) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  SetFeasts(work_ + "/test.mdb");
  std::shared_ptr<store::Database> held = store::Database::Open(work_ + "/test.mdb");
  held->Execute("PRAGMA query_only = ON");
  const core::StartupReport report = core::RunStartup(home_, tables_, values_, calendar_);
  // The fall-back file is the one that failed, so the start fails instead. The reason is returned
  // in report.failure, no message box is shown, and no working table is left open.
  EXPECT_EQ(report.status, core::StartupStatus::Failed);
  EXPECT_EQ(report.failure.rfind(work_ + "/test.mdb dosyası açılamadı.\rVeritabanı salt okunur, yazılamıyor: ", 0), 0u)
      << report.failure;
  EXPECT_NE(report.failure.find("yedek çalışma dosyası olduğu için program başlatılamıyor"), std::string::npos);
  EXPECT_TRUE(box_->Shown().empty());
  EXPECT_FALSE(tables_.Table2.Active());
}

// Closing on a start-up file that cannot be written: a Turkish reason, no SQL.
TEST_F(StartupTest, RememberingOnAReadOnlyStartupFileSaysSoInTurkish) {
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  SetFeasts(work_ + "/test.mdb");
  ASSERT_EQ(core::RunStartup(home_, tables_, values_, calendar_).status, core::StartupStatus::Running);
  std::shared_ptr<store::Database> held = store::Database::Open(work_ + "/Bos.mdb");
  held->Execute("PRAGMA query_only = ON");
  // The start-up file is made read-only only after a successful start. The returned failure starts
  // with the Turkish read-only reason, names Bos.mdb, and contains no "UPDATE".
  const std::string failure = core::RememberWorkingFile(tables_, values_, home_);
  EXPECT_EQ(failure.rfind("Veritabanı salt okunur, yazılamıyor: ", 0), 0u) << failure;
  EXPECT_NE(failure.find("Bos.mdb"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("UPDATE"), std::string::npos) << failure;
}

TEST_F(StartupTest, HomeThatCannotBeAFolderGetsATurkishReason) {
  fs::create_directories(root_);
  std::ofstream(root_ + "/dosya") << "klasör değil";
  struct Case {
    const char* why;
    std::string home;
    std::string expected;
  };
  // Three ways a home cannot become a folder: it is a plain file, it lies under one, or it is
  // under /sys, where creation is refused.
  const Case cases[] = {
      {"home is a plain file", root_ + "/dosya", root_ + "/dosya bir klasör değil"},
      {"home under a plain file", root_ + "/dosya/borvek2000",
       root_ + "/dosya/borvek2000 klasörü hazırlanamadı:\ryolun bir parçası klasör değil"},
      {"home where nothing may be made", "/sys/borvek-deneme/borvek2000",
       "/sys/borvek-deneme/borvek2000 klasörü hazırlanamadı:\rizin yok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // PrepareProgramHome throws with the Turkish reason. RunStartup gives back the same text as
    // its failure, with status Failed.
    try {
      core::PrepareProgramHome(c.home);
      ADD_FAILURE() << "no error raised";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.expected);
    }
    box_->Clear();
    const core::StartupReport report = core::RunStartup(c.home, tables_, values_, calendar_);
    EXPECT_EQ(report.status, core::StartupStatus::Failed);
    EXPECT_EQ(report.failure, c.expected);
  }
  // FolderFailureReason maps permission_denied to "izin yok", the same words the /sys case ends
  // with.
  EXPECT_EQ(core::FolderFailureReason(std::make_error_code(std::errc::permission_denied)), "izin yok");
}

// The clerk reads words, never "işletim sistemi hatası 5": every failure a
// disk, a stick or a folder commonly gives has its Turkish reason; only a
// rare one is left with its number.
TEST(FolderFailure, CommonSystemErrorsAreSaidInTurkishWords) {
  const int common[] = {EIO,    ENOSPC, EROFS, EACCES, EPERM,     ENOENT,    ENOTDIR,   EISDIR, ENAMETOOLONG,
                        EDQUOT, EFBIG,  EBUSY, ENODEV, ENXIO,     ESTALE,    ELOOP,     EXDEV,  EMFILE,
                        ENOMEM, EAGAIN, EINTR, EINVAL, ENOTEMPTY, ETIMEDOUT, EOPNOTSUPP};
  // Every listed errno in the generic category must get words only: no "hatası" and no digits.
  for (const int error : common) {
    SCOPED_TRACE(error);
    const std::string reason = core::FolderFailureReason(std::error_code(error, std::generic_category()));
    EXPECT_EQ(reason.find("hatası"), std::string::npos) << reason;
    EXPECT_EQ(reason.find_first_of("0123456789"), std::string::npos) << reason;
  }
  // EIO in the system category gets the same words, so the category does not change the reason for
  // EIO.
  EXPECT_EQ(core::FolderFailureReason(std::error_code(EIO, std::system_category())),
            "disk okunamadı ya da yazılamadı; disk çıkarılmış ya da bozuk olabilir");
  // ENOKEY is not among the common ones and falls back to the numbered text.
  EXPECT_EQ(core::FolderFailureReason(std::error_code(ENOKEY, std::generic_category())),
            "işletim sistemi hatası " + std::to_string(ENOKEY));
}

// A clock that always answers the same day, so the date fields written by ActivateMainRecord can
// be checked exactly.
class FixedClock : public core::Clock {
 public:
  explicit FixedClock(std::chrono::year_month_day day) : day_(day) {}
  std::chrono::year_month_day Today() const override { return day_; }

 private:
  std::chrono::year_month_day day_;
};

TEST_F(StartupTest, ActivationWritesTodayIntoTheRecordAndTheNextPostStoresIt) {
  using namespace std::chrono;
  ASSERT_EQ(core::PrepareProgramHome(home_), core::HomePreparation::Prepared);
  const std::string test = work_ + "/test.mdb";
  SetFeasts(test);
  SetRecordField(test, "Aitolduguay", "6");
  SetRecordField(test, "Butceyili", "2016");
  const std::string month = work_ + "/2016";
  fs::create_directories(month);
  fs::copy_file(test, month + "/haziran.mdb");
  ASSERT_EQ(core::RunStartup(home_, tables_, values_, calendar_).status, core::StartupStatus::Running);

  struct Case {
    year_month_day today;
    const char* gun;
    const char* ay;
    const char* yil;
    const char* tarih;
    const char* gunadi;
  };
  const Case cases[] = {
      {2016y / June / 5d, "5", "6", "2016", "5.6.2016", "Pazar"},
      {2016y / December / 28d, "28", "12", "2016", "28.12.2016", "Çarşamba"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tarih);
    // SetClock returns the clock in place, and it is put back right after the activation so later
    // code reads the earlier clock.
    auto previous = core::SetClock(std::make_shared<FixedClock>(c.today));
    core::ActivateMainRecord(tables_, values_);
    core::SetClock(previous);
    // Activation writes the date fields into Table2 and leaves it in Edit without posting.
    EXPECT_EQ(tables_.Table2.State(), store::TableState::Edit);
    EXPECT_EQ(tables_.Table2.Text("Gun"), c.gun);
    EXPECT_EQ(tables_.Table2.Text("Ay"), c.ay);
    EXPECT_EQ(tables_.Table2.Text("Yil"), c.yil);
    EXPECT_EQ(tables_.Table2.Text("Tarih"), c.tarih);
    EXPECT_EQ(tables_.Table2.Text("Gunadi"), c.gunadi);
  }
  // The weekday names of the accrual month: 1 June 2016 is a Wednesday.
  EXPECT_EQ(core::SharedValues().MonthDayNames[0].str(), "Çarşamba");
  EXPECT_EQ(core::SharedValues().MonthDayNames[29].str(), "Perşembe");
  EXPECT_EQ(core::SharedValues().MonthDayNames[30].str(), "");

  // Not posted by the activation itself...
  {
    // A separate table on test.mdb sees what is stored on disk, not the pending edit in Table2.
    store::Table file;
    file.SetConnectionString(test);
    file.SetTableName("anaveriler");
    file.Open();
    EXPECT_NE(file.Text("Tarih"), "28.12.2016");
  }
  // ...but by the next post: leaving the file for another stores it there.
  values_.WorkFolder = month;
  values_.WorkDatabase = "haziran.mdb";
  // OpenWorkingDatabase returns 0 on success. Switching away from test.mdb posts its pending edit
  // there first.
  EXPECT_EQ(core::OpenWorkingDatabase(tables_, values_, home_), 0);
  store::Table left;
  left.SetConnectionString(test);
  left.SetTableName("anaveriler");
  left.Open();
  // The file left behind now holds the activation date. The new Table2 names haziran.mdb and does
  // not carry that date.
  EXPECT_EQ(left.Text("Tarih"), "28.12.2016");
  EXPECT_EQ(left.Text("Gunadi"), "Çarşamba");
  EXPECT_EQ(tables_.Table2.Text("Yol"), month);
  EXPECT_EQ(tables_.Table2.Text("Veritabani"), "haziran.mdb");
  EXPECT_NE(tables_.Table2.Text("Tarih"), "28.12.2016");
}

TEST(ProgramHome, FollowsTheEnvironment) {
  const char* saved[3] = {getenv("BORVEK2000_HOME"), getenv("XDG_DATA_HOME"), getenv("HOME")};
  // Values returned by getenv may be overwritten by setenv or unsetenv, so they are copied into
  // strings. saved is kept only to know which variables were set.
  const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  setenv("HOME", "/home/ali", 1);
  unsetenv("BORVEK2000_HOME");
  unsetenv("XDG_DATA_HOME");
  // With neither variable set, the home is HOME/.local/share/borvek2000. XDG_DATA_HOME takes over
  // when set, and BORVEK2000_HOME wins over both, used as given.
  EXPECT_EQ(core::ProgramHome(), "/home/ali/.local/share/borvek2000");
  setenv("XDG_DATA_HOME", "/veri", 1);
  EXPECT_EQ(core::ProgramHome(), "/veri/borvek2000");
  setenv("BORVEK2000_HOME", "/tmp/deneme", 1);
  EXPECT_EQ(core::ProgramHome(), "/tmp/deneme");
  // WorkFolderOf appends "/fbe" to the home.
  EXPECT_EQ(core::WorkFolderOf("/tmp/deneme"), "/tmp/deneme/fbe");
  const char* names[3] = {"BORVEK2000_HOME", "XDG_DATA_HOME", "HOME"};
  // Each variable is put back, or unset if it was absent, so later tests in the process see the
  // environment they started with.
  for (int i = 0; i < 3; ++i) {
    if (saved[i])
      setenv(names[i], keep[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

}  // namespace
