/*
 * Tests how a typed combo text becomes a month's working file and how that file is opened, made or
 * archived. Covered are the checks on names and keys, the listing of month files, the choice of
 * folder and name, making a new file from the template with values carried over from the open
 * month, and archiving the working folder. Both fixtures build a prepared program home inside a
 * temporary folder. OpeningTest also opens test.mdb into the shared tables and writes a holiday
 * file, so each Open call switches away from an already open month. Message boxes are scripted:
 * answers are queued before a call and the shown texts are checked after it. Injected write
 * failures and child processes killed mid-write check that a new file is either whole or absent,
 * and that a later run clears what such a run left.
 */
#include "core/run/working_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/base/date_routines.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/files/program_home.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/run/startup.h"
#include "store/table.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"
#include "core/killed_child.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using test_folder::TempFolder;
using test_folder::WriteFile;

// What SQLite itself says of a file: "ok" for a whole database.
std::string IntegrityOf(const std::string& path) {
  // Reads the database read-only, so checking it never changes it. The verdict keeps its starting
  // text only when the file cannot be opened at all.
  sqlite3* db = nullptr;
  std::string verdict = "açılamadı";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    // The check returns "ok" as its single row for a sound database. Only the first row is read,
    // which is enough to tell "ok" apart from a list of faults.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    // Finalizing a statement that was never prepared does nothing, so this runs on both branches.
    sqlite3_finalize(statement);
  }
  // A handle is closed even after a failed open, since SQLite may hand back a handle in that case
  // too; closing a null handle does nothing.
  sqlite3_close(db);
  return verdict;
}

// Gathers the message texts in the order the boxes were shown, so one comparison checks both the
// count and the order.
std::vector<std::string> Messages(ScriptedMessageBox& box) {
  std::vector<std::string> texts;
  for (const ShownMessage& shown : box.Shown()) texts.push_back(shown.message);
  return texts;
}

// A program home under a ".local" folder, as the program makes it, with its six files.
class WorkingFilesTest : public ::testing::Test {
 protected:
  // Builds the home three levels below the temporary root, with the working folder "fbe" inside
  // it. Every test of this fixture relies on PrepareProgramHome having filled that folder with the
  // required files.
  void SetUp() override {
    home_ = (root_.path() / ".local" / "share" / "borvek2000").string();
    work_ = home_ + "/fbe";
    ASSERT_EQ(PrepareProgramHome(home_), HomePreparation::Prepared);
  }
  // A sub-folder holding a copy of every file the program needs.
  std::string UsableSubFolder(const std::string& name) {
    // The files are copied from the prepared working folder, so a sub-folder made here passes the
    // same required-files check as the working folder itself.
    const std::string folder = work_ + "/" + name;
    fs::create_directories(folder);
    for (const char* file : kRequiredDataFiles) fs::copy_file(work_ + "/" + file, folder + "/" + file);
    return folder;
  }

  // Declared before the two paths, so the temporary root exists before SetUp builds paths under
  // it, and it is removed when the fixture is destroyed.
  TempFolder root_{"borvek-working"};
  std::string home_;
  std::string work_;
};

// CheckDataFileNameText returns 0 and shows nothing for an accepted name. A refusal returns 1 with
// exactly one warning box, whose title and layout are checked too. "ümit" passes this check
// although IsValidDataFileName refuses it below; this check looks only at the Turkish letters
// listed in the failing cases.
TEST(DataFileName, RefusedTextsAreToldWhy) {
  struct Case {
    const char* name;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"", 1, "Dosya adı vermediniz"},
      {"şubat2016", 1, "Dosya adında Türkçe harf olmamalı"},
      {"subat2016", 0, ""},
      {"ıslak", 1, "Dosya adında Türkçe harf olmamalı"},
      {"çarşamba", 1, "Dosya adında Türkçe harf olmamalı"},
      {"öğle", 1, "Dosya adında Türkçe harf olmamalı"},
      {"ÇARŞI", 1, "Dosya adında Türkçe harf olmamalı"},
      {"ümit", 0, ""},
      {"mart-2016_b", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scripted box for each case keeps one case's messages from counting in the next.
    ScopedScriptedMessageBox box;
    EXPECT_EQ(CheckDataFileNameText(c.name), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(box->Shown().empty());
    } else {
      ASSERT_EQ(box->Shown().size(), 1u);
      EXPECT_EQ(box->Shown()[0].message, c.message);
      EXPECT_EQ(box->Shown()[0].title, "UYARI:");
      EXPECT_EQ(box->Shown()[0].layout.spec, "TamamUyarı1");
    }
  }
}

// A usable name starts with a letter and is not a device name, and the match ignores case ("COM1",
// "Aux"). Longer names that begin with one are also refused ("console", "conan"), while "co"
// passes. Colons, backslashes and non-ASCII letters are refused, and a dot is allowed.
TEST(DataFileName, UsableNames) {
  struct Case {
    const char* name;
    bool usable;
  };
  const Case cases[] = {
      {"mart2016", true}, {"M", true},     {"", false},     {"2016mart", false}, {"_mart", false}, {"con", false},
      {"console", false}, {"COM1", false}, {"lpt1", false}, {"nul", false},      {"prn", false},   {"Aux", false},
      {"co", true},       {"a:b", false},  {"a\\b", false}, {"ümit", false},     {"conan", false}, {"mart.2016", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidDataFileName(c.name), c.usable);
  }
}

TEST(DataFileName, ComboKeys) {
  // Letters, digits and some punctuation are accepted, along with the control codes for backspace
  // (8), carriage return (13) and escape (27), so the combo's editing keys still work.
  for (char32_t key : {U'a', U'Z', U'0', U'9', U'#', U'$', U'%', U'\'', U'-', U'.', U':', U'\\', U'_', U'`', U'/',
                       char32_t{8}, char32_t{13}, char32_t{27}, char32_t{20}}) {
    SCOPED_TRACE(static_cast<int>(key));
    EXPECT_TRUE(DataFileComboKeyAccepted(key));
  }
  // A space, Turkish letters, the wildcard and shell characters, and tab (9) are refused while the
  // name is being typed.
  for (char32_t key : {U' ', U'ş', U'ü', U'İ', U'*', U'?', U'"', U'<', U'|', char32_t{9}}) {
    SCOPED_TRACE(static_cast<int>(key));
    EXPECT_FALSE(DataFileComboKeyAccepted(key));
  }
}

// FillDataFileList walks sub-folders and returns each month file as a full path without ".mdb",
// sorted by whole path ignoring case: ".../alt/nisan" comes before ".../mart2016" because "a" <
// "m", and "mart2016" before "MAYIS" because "r" < "y". The program's own files and the other
// excluded names are left out in any case, even "HOCALAR" in a sub-folder. Journals, WAL files,
// backups, other extensions and a folder named like a month file are also left out.
TEST(DataFileList, OnlyWorkingFilesUnderTheFolderInTurkishOrder) {
  TempFolder folder("borvek-list");
  const fs::path f = folder.path();
  for (const char* name :
       {"mart2016.mdb", "MAYIS.MDB", "test.mdb", "Bos.mdb", "GITRB.mdb", "GiTRB.mdb", "hocalar.mdb", "Giden.mdb",
        "bosluk.mdb", "mart2016.mdb-journal", "mart2016.mdb-wal", "notlar.txt", "mdb", "eski.mdb.bak"}) {
    WriteFile(f / name, "x");
  }
  fs::create_directories(f / "alt");
  WriteFile(f / "alt" / "nisan.mdb", "x");
  WriteFile(f / "alt" / "HOCALAR.mdb", "x");
  fs::create_directories(f / "klasor.mdb");
  const std::vector<std::string> expected = {(f / "alt" / "nisan").string(), (f / "mart2016").string(),
                                             (f / "MAYIS").string(), (f / "test").string()};
  EXPECT_EQ(FillDataFileList(f.string()), expected);
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(FillDataFileList((f / "yok").string()).empty());
}

TEST_F(WorkingFilesTest, ComboTextLeadsToAFolderAndAName) {
  // "alt2" is usable, "eksik" has none of the required files, and "fbe2" is a sibling whose name
  // starts with the working folder's name, to catch a plain prefix comparison.
  const std::string alt2 = UsableSubFolder("alt2");
  fs::create_directories(work_ + "/eksik");
  fs::create_directories(home_ + "/fbe2");
  // Links: a folder off the working folder holding every file the program
  // needs, reached from inside it; a link that stays inside.
  const std::string outside = (root_.path() / "disarida").string();
  fs::create_directories(outside);
  for (const char* file : kRequiredDataFiles) fs::copy_file(work_ + "/" + file, outside + "/" + file);
  // The folder link "disari" and the file link "baglanti.mdb" both lead outside the working
  // folder. The link "ic" leads to alt2, which is inside it.
  fs::create_directory_symlink(outside, work_ + "/disari");
  fs::create_symlink(outside + "/test.mdb", work_ + "/baglanti.mdb");
  fs::create_directory_symlink(alt2, work_ + "/ic");
  // The refusal message names the resolved target of the link, so the expected text uses the
  // canonical path of the outside folder.
  const std::string realOutside = fs::canonical(outside).string();
  const std::string onlyInside = "\r\rÇalışma dosyaları yalnız " + work_ + " klasöründe ve alt klasörlerinde tutulur.";
  struct Case {
    std::string what;
    std::string text;
    bool refused;
    std::string comboText;  // when not refused
    std::string message;    // the one box shown, when any
  };
  // Text appended to a message when the choice falls back to test in the working folder.
  const std::string fallback = "\r\r" + work_ + "/test dosyası açılacak.";
  const std::vector<Case> cases = {
      {"an empty combo", "", false, work_ + "/test", ""},
      {"blanks only", "   ", false, work_ + "/test", ""},
      {"a bare name, lower-cased", "Mart2016", false, work_ + "/mart2016", ""},
      {"the full path with an extension", work_ + "/Mart2016.MDB", false, work_ + "/mart2016", ""},
      {"a name with a dot", "mart.2016", false, work_ + "/mart", ""},
      {"a capital I is a dotless i", "IRMAK", true, "", "Dosya adında Türkçe harf olmamalı"},
      {"a Turkish letter", "şubat", true, "", "Dosya adında Türkçe harf olmamalı"},
      {"a device name", "con1", false, work_ + "/test",
       "\"con1\" bir veri dosyası adı olamaz: harfle başlamalı, aygıt adı (con, lpt, nul...) olmamalıdır." + fallback},
      {"a digit first", "2016mart", false, work_ + "/test",
       "\"2016mart\" bir veri dosyası adı olamaz: harfle başlamalı, aygıt adı (con, lpt, nul...) olmamalıdır." +
           fallback},
      {"a folder outside", "/tmp/baska/mart", false, work_ + "/mart", ""},
      {"a sibling whose name begins like it", home_ + "/fbe2/mart", false, work_ + "/mart", ""},
      {"a way out through ..", work_ + "/../fbe2/mart", false, work_ + "/mart", ""},
      {"a usable sub-folder", alt2 + "/Nisan", false, alt2 + "/nisan", ""},
      {"a sub-folder named relative", "alt2/nisan", false, alt2 + "/nisan", ""},
      {"a sub-folder that links out of the working folder", work_ + "/disari/mart", true, "",
       work_ + "/disari çalışma klasörünün dışına, " + realOutside + " yoluna bağlanıyor." + onlyInside},
      {"a working file that links out of the working folder", "baglanti", true, "",
       work_ + "/baglanti.mdb çalışma klasörünün dışına, " + realOutside + "/test.mdb yoluna bağlanıyor." + onlyInside},
      {"a sub-folder linked from inside to inside", "ic/nisan", false, work_ + "/ic/nisan", ""},
      {"a sub-folder that does not exist", work_ + "/yok/mart", false, work_ + "/test",
       work_ + "/yok klasörü bulunamadı." + fallback},
      {"a sub-folder lacking the program's files", work_ + "/eksik/mart", true, "",
       work_ + "/eksik/Bos.mdb dosyası bulunamadı"},
      {"a name too long to remember", std::string(80, 'a'), true, "",
       "Yol çok uzun: en çok 80 karakter olabilir (84 karakter).\r" + std::string(80, 'a') +
           ".mdb\rDaha kısa bir klasör seçiniz."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedScriptedMessageBox box;
    // ComboText is compared only when the choice is not refused, since a refused choice names no
    // file.
    const WorkingFileChoice choice = ChooseWorkingFile(c.text, work_);
    EXPECT_EQ(choice.refused, c.refused);
    if (!c.refused) {
      EXPECT_EQ(choice.ComboText(), c.comboText);
    }
    if (c.message.empty()) {
      EXPECT_TRUE(box->Shown().empty());
    } else {
      ASSERT_EQ(box->Shown().size(), 1u);
      EXPECT_EQ(box->Shown()[0].message, c.message);
    }
  }
}

// MakeWorkingFileFromTemplate returns an empty string on success and an error text otherwise. The
// new file must pass SQLite's integrity check and hold both the master data table and "ilkyükler",
// which the template lacks.
TEST_F(WorkingFilesTest, ANewFileFromAnOldTemplateHasBothTablesAndIsWhole) {
  // The template of a home made so far holds the master data alone.
  ASSERT_FALSE(store::Database::Open(work_ + "/Bos.mdb")->HasTable("ilkyükler"));
  const std::string target = work_ + "/mart2016.mdb";
  EXPECT_EQ(MakeWorkingFileFromTemplate(work_ + "/bos.mdb", target), "");
  EXPECT_EQ(IntegrityOf(target), "ok");
  auto db = store::Database::Open(target);
  EXPECT_TRUE(db->HasTable("anaveriler"));
  EXPECT_TRUE(db->HasTable("ilkyükler"));
  // Nothing is left beside it.
  for (const auto& entry : fs::directory_iterator(work_)) {
    EXPECT_EQ(entry.path().filename().string().find(".yeni"), std::string::npos) << entry.path();
  }
  // A second call onto a target that already exists reports an error, so an existing month file is
  // not written over.
  EXPECT_NE(MakeWorkingFileFromTemplate(work_ + "/bos.mdb", target), "");
}

TEST_F(WorkingFilesTest, ATemplateThatCannotServeLeavesNoFile) {
  struct Case {
    const char* what;
    std::string templatePath;
  };
  // Three templates that cannot serve: a missing path, text that is not a database, and a database
  // holding only the lecturers table and no master data.
  WriteFile(work_ + "/bozuk.mdb", "bu bir veritabanı değil");
  store::Database::Create(work_ + "/tablosuz.mdb", {HocalarTableDef()});
  const Case cases[] = {{"missing", work_ + "/yok.mdb"},
                        {"not a database", work_ + "/bozuk.mdb"},
                        {"without master data", work_ + "/tablosuz.mdb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = work_ + "/yeni.mdb";
    EXPECT_NE(MakeWorkingFileFromTemplate(c.templatePath, target), "");
    // Failure leaves neither the target nor a temporary beside it.
    EXPECT_FALSE(fs::exists(target));
    for (const auto& entry : fs::directory_iterator(work_)) {
      EXPECT_EQ(entry.path().filename().string().find(".yeni"), std::string::npos) << entry.path();
    }
  }
}

class OpeningTest : public WorkingFilesTest {
 protected:
  // Opens test.mdb as the current month, so every Open in these tests switches away from a file
  // that is already open. The holiday file that follows has one line per period with CRLF endings;
  // periods not in use carry all-zero dates.
  void SetUp() override {
    WorkingFilesTest::SetUp();
    values_.WorkFolder = work_;
    values_.WorkDatabase = "test.mdb";
    ASSERT_EQ(OpenWorkingDatabase(tables_, values_, home_), 0);
    WriteFile(work_ + "/tatiller.txt",
              "Ramazan: 05.06.2016 07.06.2016\r\nKurban: 12.09.2016 15.09.2016\r\n1.Tatil: 00.00.0000 00.00.0000\r\n"
              "2.Tatil: 00.00.0000 00.00.0000\r\n1.Ara: 00.00.0000 00.00.0000\r\n2.Ara: 00.00.0000 00.00.0000\r\n"
              "Final: 04.01.2016 16.01.2016\r\n");
  }
  // Closes both tables so the files are released before the fixture's temporary folder is removed.
  void TearDown() override {
    tables_.Table1.Close();
    tables_.Table2.Close();
  }
  // The callback passed in is how OpenOrCreateWorkingFile reopens the tables once it has switched
  // the process values to the chosen file. The fixed clock decides the new file's month and years.
  WorkingFileOpening Open(const std::string& text) {
    return OpenOrCreateWorkingFile(
        text, values_, tables_.Table2, [this] { return OpenWorkingDatabase(tables_, values_, home_); }, clock_);
  }

  SharedTables tables_;
  ProcessValues values_;
  FixedClock clock_{std::chrono::year_month_day{std::chrono::year{2016}, std::chrono::month{3}, std::chrono::day{14}}};
};

TEST_F(OpeningTest, ANewFileIsMadeOnTodaysMonthAndOpened) {
  ScopedScriptedMessageBox box;
  // "E" answers the question whether to create the new file; the second message shown reports that
  // the file has been prepared.
  box->QueueAnswer("E");
  const WorkingFileOpening opening = Open("Mart2016");
  EXPECT_EQ(opening.status, WorkingFileStatus::Created);
  EXPECT_EQ(opening.comboText, work_ + "/mart2016");
  EXPECT_EQ(values_.WorkFolder.str(), work_);
  EXPECT_EQ(values_.WorkDatabase.str(), "mart2016.mdb");
  EXPECT_EQ(Messages(*box), (std::vector<std::string>{
                                work_ + "/mart2016 adlı yeni bir veri dosyası oluşturulacak\r\rDevam edeyim mi?",
                                work_ + "/mart2016 veri dosyası hazırlandı.\n\rAna verileri gözden geçiriniz ve\n\r"
                                        "gerekli düzeltmeleri yapınız"}));
  store::Table& a = tables_.Table2;
  // With today's month 3, the teaching year is the one that began the September before, the month
  // is stored as "3" without a leading zero, and the budget year is the calendar year.
  EXPECT_EQ(a.Text("Ogretimyili"), "2015-2016");
  EXPECT_EQ(a.Text("Aitolduguay"), "3");
  EXPECT_EQ(a.Text("Butceyili"), "2016");
  EXPECT_EQ(a.Text("Veritabani"), "mart2016.mdb");
  // Tatiller61 takes the first date of the Ramazan line and Tatiller122 the second date of the
  // Final line in tatiller.txt.
  EXPECT_EQ(a.Text("Tatiller61"), "05.06.2016");  // read from the holiday file
  EXPECT_EQ(a.Text("Tatiller122"), "16.01.2016");
  // After creating, the file is also opened: the first table is active again through the reopen
  // callback.
  EXPECT_TRUE(tables_.Table1.Active());
  EXPECT_EQ(IntegrityOf(work_ + "/mart2016.mdb"), "ok");
  // The template stays the empty template.
  EXPECT_FALSE(store::Database::Open(work_ + "/Bos.mdb")->HasTable("ilkyükler"));
}

// A teaching year runs from September to August: a file made in the autumn
// is of the year that has just begun, not of the one before it.
TEST_F(OpeningTest, ANewFileIsOfTheTeachingYearItsMonthIsIn) {
  // For month m of year Y, months 1 to 8 give "(Y-1)-Y" and months 9 to 12 give "Y-(Y+1)". So
  // month 8 stays in the earlier year and month 9 moves to the new one, and month 1 of the next
  // year still gives the year that began in month 12.
  struct Case {
    int month, year;
    const char* teachingYear;
  };
  const Case cases[] = {
      {3, 2016, "2015-2016"},  {8, 2016, "2015-2016"}, {9, 2016, "2016-2017"},
      {12, 2026, "2026-2027"}, {1, 2027, "2026-2027"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    const FixedClock today{std::chrono::year_month_day{
        std::chrono::year{c.year}, std::chrono::month{static_cast<unsigned>(c.month)}, std::chrono::day{14}}};
    Record made;
    StartNewWorkingFileOnToday(made, today);
    EXPECT_EQ(made.Get("Ogretimyili"), c.teachingYear);
    EXPECT_EQ(made.Get("Aitolduguay"), std::to_string(c.month));
    EXPECT_EQ(made.Get("Butceyili"), std::to_string(c.year));
  }
}

// What the month open before gives a new month's file, written out here and
// not read from the list that decides it, so that a field dropped from the
// list is missed: every value differs from the template's.
constexpr std::pair<const char*, const char*> kOpenMonthValues[] = {
    // the money parameters
    {"Memurkatsayisi", "0.119592"},
    {"Gostergeprof", "310"},
    {"Gostergedoc", "255"},
    {"GostergeYrdDoc", "205"},
    {"Gostergeogrgor", "165"},
    {"Gostergeokutman", "145"},
    {"GostergeSinav", "310"},
    {"Carp11", "1.1"},
    {"Carp12", "1.8"},
    {"Carp13", "2.5"},
    {"Carp21", "1.2"},
    {"Carp22", "1.3"},
    {"Carp23", "1.4"},
    {"Carp24", "1.9"},
    {"Carp25", "1.5"},
    {"Damgavergisi", "0.00759"},
    {"Dilim1", "110000"},
    {"Dilim2", "230000"},
    {"Dilim3", "870000"},
    {"Dilim4", "3000000"},
    {"Dilim5", "4000000"},
    {"Dilim6", "9999999999"},
    {"Yuzde1", "15"},
    {"Yuzde2", "20"},
    {"Yuzde3", "27"},
    {"Yuzde4", "35"},
    {"Yuzde5", "40"},
    {"Yuzde6", "45"},
    // the institution's texts
    {"Universiteadi", "Doğu Akdeniz Üniversitesi"},
    {"Fakulteadi", "Fen Edebiyat Fakültesi"},
    {"Itaamiri", "Prof. Dr. Ayşe YILMAZ (Dekan)"},
    {"Fakultesekreteri", "Ali KAYA (Fakülte Sekreteri)"},
    {"Tahakkuksefi", "Recep DURMAZ (Memur)"},
    {"Muhasebebirimininadi", "Strateji Daire Bşk."},
    {"Muhasebebirimininkodu", "38001"},
    {"Harcamabirimininkodu", "3810401"},
    {"Bankaadi", "Ziraat Bankası"},
    {"Bankasubeadi", "Kampüs Şubesi"},
    {"Banno", "TR740006400000017420118733"},
    {"Bankasubekodu", "1742-0118733"}};

// The values every test of a new file looks for in it.
void ExpectCarried(const Record& made) {
  // Checks each field of kOpenMonthValues by name, so a field the carrying step drops shows up
  // under its own trace.
  for (const auto& [field, value] : kOpenMonthValues) {
    SCOPED_TRACE(field);
    EXPECT_EQ(made.Get(field), value);
  }
}

// Posts the values, so they are stored in whichever file Table2 has open at the time.
void PutOpenMonthValues(store::Table& a) {
  a.Edit();
  for (const auto& [field, value] : kOpenMonthValues) a.SetText(field, value);
  a.Post();
}

// The master data of a working file as the file on the disk holds it.
Record OnDisk(const std::string& path) {
  store::Table table;
  table.SetConnectionString(path);
  table.SetTableName("anaveriler");
  table.Open();
  Record record = Record::FromTable(table);
  table.Close();
  return record;
}

// A new month's file starts with the rates, the institution's texts and the
// standing choices of the month open when it is made (an edit not stored yet
// included), so the clerk neither types them again nor loses a lecturer of an
// origin he chose once; its load type, month and years are its own.
TEST_F(OpeningTest, ANewFileCarriesTheRatesTextsAndChoicesOfTheFileOpenBefore) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> choices;
  };
  const Case cases[] = {
      {"nisan",
       {{"Ogretimturu", "II. Öğretim"},
        {"Normal", "False"},
        {"Ikinci", "True"},
        {"Yazokulu", "False"},
        {"Fi", "True"},
        {"Udf", "True"},
        {"Sidu", "True"},
        {"Sddu", "True"},
        {"D", "True"},
        {"Donemi", "Bahar Yarıyılı"}}},
      {"mayis",
       {{"Ogretimturu", "Yaz Okulu"},
        {"Normal", "False"},
        {"Ikinci", "False"},
        {"Yazokulu", "True"},
        {"Fi", "False"},
        {"Udf", "False"},
        {"Sidu", "False"},
        {"Sddu", "False"},
        {"D", "True"},
        {"Donemi", "Yaz Okulu"}}},
  };
  store::Table& a = tables_.Table2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On the second case the open file is the "nisan" file made by the first case, so "mayis" is
    // made from "nisan".
    PutOpenMonthValues(a);
    a.Edit();
    for (const auto& [field, value] : c.choices) a.SetText(field, value);
    // What is each file's own: an exam month of another year.
    a.SetText("YukTuru", "Sınav");
    a.SetText("Ogretimyili", "2014-2015");
    a.SetText("Aitolduguay", "01");
    a.SetText("Butceyili", "2015");
    a.Post();
    // Edit is started again without a Post, so "Zam" is pending only in the open table. The new
    // file must still hold it, because the switch stores it first.
    a.Edit();
    a.SetText("Zam", "55");  // typed, not stored yet

    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    ASSERT_EQ(Open(c.name).status, WorkingFileStatus::Created);
    ASSERT_EQ(values_.WorkDatabase.str(), std::string(c.name) + ".mdb");
    // The file on the disk holds them, not only the open table.
    const std::string path = work_ + "/" + c.name + ".mdb";
    EXPECT_EQ(IntegrityOf(path), "ok");
    const Record made = OnDisk(path);
    ExpectCarried(made);
    EXPECT_EQ(made.Get("Zam"), "55");
    for (const auto& [field, value] : c.choices) {
      SCOPED_TRACE(field);
      EXPECT_EQ(made.Get(field), value);
      // Table2 now has the new file open, so the choices must show there as well as on the disk.
      EXPECT_EQ(a.Text(field), value);
    }
    // The load type is reset to "Ders" whatever the month before used, and month, years and
    // holidays come from the clock and the holiday file.
    EXPECT_EQ(made.Get("YukTuru"), "Ders");
    EXPECT_EQ(made.Get("Ogretimyili"), "2015-2016");
    EXPECT_EQ(made.Get("Aitolduguay"), "3");
    EXPECT_EQ(made.Get("Butceyili"), "2016");
    EXPECT_EQ(made.Get("Tatiller61"), "05.06.2016");
  }
  // The month it was made from keeps its own values.
  EXPECT_EQ(OnDisk(work_ + "/nisan.mdb").Get("Aitolduguay"), "01");
}

// A template the values cannot be written into, or a disk that fails under
// the write, leaves no file, not one with half of them, and the month open
// before exactly as it was.
TEST_F(OpeningTest, ANewFileThatCannotTakeTheRatesIsNotMade) {
  store::Table& a = tables_.Table2;
  a.Edit();
  // Gives the carrying step at least one value to write into the new file's master data.
  a.SetText("Memurkatsayisi", "0.119592");
  a.Post();
  struct Case {
    const char* what;
    bool lockTemplate;  // else the store fails the write
  };
  for (const Case& c :
       {Case{"a write that fails as on a failing disk", false}, Case{"a template that refuses the write", true}}) {
    SCOPED_TRACE(c.what);
    // A trigger that aborts every update of the master data table makes the template refuse the
    // write. The trigger stays in Bos.mdb for the rest of the test, which is why the locked case
    // runs last.
    if (c.lockTemplate) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((work_ + "/Bos.mdb").c_str(), &db), SQLITE_OK);
      const char* lock = "CREATE TRIGGER kilit BEFORE UPDATE ON anaveriler BEGIN SELECT RAISE(ABORT, 'kilitli'); END";
      ASSERT_EQ(sqlite3_exec(db, lock, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    // The open month's contents are taken before the attempt, so they can be compared unchanged
    // afterwards.
    const std::string openMonth = table_fixture::Contents(work_ + "/test.mdb");
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    {
      // Held in an optional so the write failure exists only for its case and ends with this
      // block, before the files are checked.
      std::optional<table_fixture::FailingWrite> failing;
      if (!c.lockTemplate) failing.emplace("anaveriler", 1);
      EXPECT_EQ(Open("mayis").status, WorkingFileStatus::Failed);
      if (failing) {
        // Exactly one write reached the store: the failed first one, after which the making
        // stopped.
        EXPECT_EQ(failing->Writes(), 1);
      }
    }
    ASSERT_EQ(box->Shown().size(), 2u);
    // rfind with position 0 checks that the message starts with the given text; the error detail
    // after it varies.
    EXPECT_EQ(box->Shown()[1].message.rfind(work_ + "/mayis  dosyası, bir hata nedeniyle, hazırlanamadı\r\r", 0), 0u);
    EXPECT_FALSE(fs::exists(work_ + "/mayis.mdb"));
    for (const auto& entry : fs::directory_iterator(work_)) {
      EXPECT_EQ(entry.path().filename().string().find(".yeni"), std::string::npos) << entry.path();
    }
    // The process values still name test.mdb, so the program stays on the month it had open.
    EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
    EXPECT_EQ(table_fixture::Contents(work_ + "/test.mdb"), openMonth);
  }
}

// A new month's file made in the test's folder as the open month gives it:
// whole, of today's month, with the folder's holidays and the carried values.
void ExpectWholeNewFile(const std::string& folder, const std::string& name) {
  // The holiday dates and the folder stored in "Yol" come from the test's folder, and "Zam" is the
  // edit that was pending when the switch began.
  const std::string path = folder + "/" + name + ".mdb";
  EXPECT_EQ(IntegrityOf(path), "ok");
  const Record made = OnDisk(path);
  EXPECT_EQ(made.Get("Ogretimyili"), "2015-2016");
  EXPECT_EQ(made.Get("Aitolduguay"), "3");
  EXPECT_EQ(made.Get("Butceyili"), "2016");
  EXPECT_EQ(made.Get("Tatiller61"), "05.06.2016");
  EXPECT_EQ(made.Get("Tatiller122"), "16.01.2016");
  EXPECT_EQ(made.Get("Yol"), folder);
  EXPECT_EQ(made.Get("Veritabani"), name + ".mdb");
  EXPECT_EQ(made.Get("Zam"), "55");
  ExpectCarried(made);
}

// The temporaries of month files in the folder and its sub-folders.
std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".yeni") != std::string::npos) found.push_back(name);
  }
  return found;
}

// The message shown when the file was made whole but could not then be opened.
std::string NotOpenedMessage(const std::string& comboText) {
  return comboText +
         " veri dosyası eksiksiz hazırlandı, fakat açılamadı.\r\r"
         "Dosyayı açmak için listeden seçip AÇ düğmesine basınız.";
}

// Every write of the step failing in turn, as a failing disk fails it: before
// the one rename nothing is made and the clerk is told why; after it the new
// file stands whole, and when it could not be opened the clerk is told that it
// is there, and the next "AÇ" opens it as it was made.
TEST_F(OpeningTest, ANewFileIsWholeOrAbsentWhicheverWriteOfTheStepFails) {
  bool failedBeforeTheRename = false;
  bool failedAfterTheRename = false;
  // Write n fails on turn n. Each turn uses a new name "ay<n>", so earlier turns' files never get
  // in the way.
  for (int n = 1; n < 20; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n));
    // The values are posted again into whichever file the previous turn left open, so every turn
    // carries the same values.
    PutOpenMonthValues(tables_.Table2);
    tables_.Table2.Edit();
    tables_.Table2.SetText("Zam", "55");  // typed, not stored yet: the switch stores it
    const std::string name = "ay" + std::to_string(n);
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    WorkingFileOpening opening;
    int writes = 0;
    {
      table_fixture::FailingWrite failing("anaveriler", n);
      opening = Open(name);
      writes = failing.Writes();
    }
    // Whatever write fails, no temporary is left behind.
    EXPECT_EQ(TemporariesIn(work_), std::vector<std::string>{});
    const std::string comboText = work_ + "/" + name;
    const std::string last = box->Shown().empty() ? "" : box->Shown().back().message;
    // Failed means the failure came before the new file took its name, so no file exists and the
    // clerk is told it could not be prepared.
    if (opening.status == WorkingFileStatus::Failed) {
      failedBeforeTheRename = true;
      EXPECT_FALSE(fs::exists(comboText + ".mdb"));
      EXPECT_EQ(last.rfind(comboText + "  dosyası, bir hata nedeniyle, hazırlanamadı\r\r", 0), 0u);
    } else {
      ASSERT_EQ(opening.status, WorkingFileStatus::Created);
      ExpectWholeNewFile(work_, name);
      // Created while the process values still name another file means the failure came after the
      // rename, in the reopening. The file is whole and a second Open finds it and opens it
      // without a question.
      if (values_.WorkDatabase.str() != name + ".mdb") {
        failedAfterTheRename = true;
        EXPECT_EQ(last, NotOpenedMessage(comboText));
        box->Clear();
        ASSERT_EQ(Open(name).status, WorkingFileStatus::Opened);
        EXPECT_TRUE(box->Shown().empty());
        EXPECT_EQ(tables_.Table2.Text("Aitolduguay"), "3");
        ExpectCarried(Record::FromTable(tables_.Table2));
      } else {
        EXPECT_EQ(last, comboText +
                            " veri dosyası hazırlandı.\n\rAna verileri gözden geçiriniz ve\n\r"
                            "gerekli düzeltmeleri yapınız");
      }
    }
    // The failure fired only if the step made at least n writes. When it made fewer, every write
    // up to the last has already failed on some turn, so the loop ends.
    if (writes < n) break;  // the step wrote fewer rows than n: every one has failed once
  }
  // Both sides of the rename must have been reached, or the loop did not test both outcomes.
  EXPECT_TRUE(failedBeforeTheRename);
  EXPECT_TRUE(failedAfterTheRename);
}

// The program killed at each row the step writes: a month's name holds the
// whole new file or nothing; what the killed run left beside it goes with the
// next "AÇ", which then makes the file or opens the whole one.
TEST_F(OpeningTest, ANewFileIsWholeOrAbsentWhereverTheStepIsKilled) {
  PutOpenMonthValues(tables_.Table2);
  bool leftATemporary = false;
  bool leftTheFile = false;
  for (int n = 1; n < 20; ++n) {
    SCOPED_TRACE("killed at write " + std::to_string(n));
    const std::string name = "ay" + std::to_string(n);
    // The parent's tables are closed so that only the child holds the files while it runs.
    tables_.Table1.Close();
    tables_.Table2.Close();
    const killed_child::End end = killed_child::Run([&] {
      SharedTables tables;
      // The child works on a copy of the values, opens test.mdb itself and posts the pending "Zam"
      // edit, just as the parent would.
      ProcessValues values = values_;
      if (OpenWorkingDatabase(tables, values, home_) != 0) throw std::runtime_error("test.mdb açılamadı");
      tables.Table2.Edit();
      tables.Table2.SetText("Zam", "55");
      ScopedScriptedMessageBox box;
      box->QueueAnswer("E");
      int writes = 0;
      // The hook counts every write the store makes, not only those to the master data table, and
      // kills the child at the n-th one.
      store::SetWriteFaultHook([&writes, n](const std::string&) {
        if (++writes == n) killed_child::KillThisProcess();
      });
      OpenOrCreateWorkingFile(
          name, values, tables.Table2, [&] { return OpenWorkingDatabase(tables, values, home_); }, clock_);
    });
    // Failed means the child ended some other way than by the kill or by finishing, for example
    // when test.mdb could not be opened.
    ASSERT_NE(end, killed_child::End::Failed);
    const bool made = fs::exists(work_ + "/" + name + ".mdb");
    if (made) {
      leftTheFile = true;
      ExpectWholeNewFile(work_, name);
    } else {
      // Without the file, the killed run may have left a temporary. At least one turn must show
      // that, so the clean-up below is really tested.
      leftATemporary = leftATemporary || !TemporariesIn(work_).empty();
    }

    // The parent's values may still name a month file from an earlier turn, so they are pointed
    // back at test.mdb before it is reopened.
    values_.WorkDatabase = "test.mdb";
    ASSERT_EQ(OpenWorkingDatabase(tables_, values_, home_), 0);
    PutOpenMonthValues(tables_.Table2);
    tables_.Table2.Edit();
    tables_.Table2.SetText("Zam", "55");
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    // The next Open opens the file the killed run finished making, or else clears the leftovers
    // and makes the file whole.
    EXPECT_EQ(Open(name).status, made ? WorkingFileStatus::Opened : WorkingFileStatus::Created);
    EXPECT_EQ(TemporariesIn(work_), std::vector<std::string>{});
    ExpectWholeNewFile(work_, name);
    values_.WorkDatabase = "test.mdb";
    ASSERT_EQ(OpenWorkingDatabase(tables_, values_, home_), 0);
    // Finished means the child made fewer writes than n, so every kill point has been tried.
    if (end == killed_child::End::Finished) break;
  }
  EXPECT_TRUE(leftATemporary);
  EXPECT_TRUE(leftTheFile);
}

// A month file whose making was killed leaves its temporary and the journal
// beside it for good unless a later run removes them: the next start or "AÇ"
// removes what a process no longer running left, in the working folder and
// its sub-folders, and nothing else.
TEST_F(OpeningTest, TheNextStartOrAcRemovesWhatAKilledRunLeft) {
  // A pid whose process has ended, and the parent's pid, whose process is still running. Leftovers
  // are removed only when their pid belongs to an ended process.
  const std::string gone = std::to_string(killed_child::EndedProcess());
  const std::string living = std::to_string(::getppid());
  fs::create_directories(work_ + "/alt");
  struct Leftover {
    std::string path;
    bool removed;
  };
  // Only "<name>.mdb.yeni-<pid>" and its "-journal" are removed, in sub-folders as well, and only
  // for an ended pid. A plain month journal and names that only look alike stay.
  const std::vector<Leftover> leftovers = {
      {work_ + "/mayis.mdb.yeni-" + gone, true},
      {work_ + "/mayis.mdb.yeni-" + gone + "-journal", true},
      {work_ + "/alt/haziran.mdb.yeni-" + gone, true},
      {work_ + "/temmuz.mdb.yeni-" + living, false},  // its maker may still be making it
      {work_ + "/mart.mdb-journal", false},           // the undo of a month file
      {work_ + "/notlar.yeni-ek", false},
      {work_ + "/ağustos.mdb.yeni", false},
  };
  struct Trigger {
    const char* what;
    std::function<void()> run;
  };
  MonthCalendar calendar;
  const Trigger triggers[] = {
      {"the start", [&] { EXPECT_EQ(RunStartup(home_, tables_, values_, calendar).status, StartupStatus::Running); }},
      {"AÇ of an existing file", [&] { EXPECT_EQ(Open("test").status, WorkingFileStatus::Opened); }},
  };
  for (const Trigger& trigger : triggers) {
    SCOPED_TRACE(trigger.what);
    // The leftovers are written again for each trigger, since the first trigger removed some of
    // them.
    for (const Leftover& leftover : leftovers) WriteFile(leftover.path, "yarım");
    ScopedScriptedMessageBox box;
    trigger.run();
    for (const Leftover& leftover : leftovers) {
      SCOPED_TRACE(leftover.path);
      EXPECT_EQ(fs::exists(leftover.path), !leftover.removed);
    }
  }
}

TEST_F(OpeningTest, AnExistingFileOpensWithoutAQuestionAndKeepsItsMonth) {
  ScopedScriptedMessageBox box;
  box->QueueAnswer("E");
  ASSERT_EQ(Open("nisan").status, WorkingFileStatus::Created);
  tables_.Table2.Edit();
  // A month different from today's, so the reopening below can show that an existing file keeps
  // its own month.
  tables_.Table2.SetText("Aitolduguay", "04");
  tables_.Table2.Post();
  ASSERT_EQ(Open("test").status, WorkingFileStatus::Opened);
  box->Clear();
  // A capitalised path with its extension reaches the same nisan.mdb, and since it exists no
  // question is asked.
  const WorkingFileOpening opening = Open(work_ + "/Nisan.MDB");
  EXPECT_EQ(opening.status, WorkingFileStatus::Opened);
  EXPECT_TRUE(box->Shown().empty());
  EXPECT_EQ(tables_.Table2.Text("Aitolduguay"), "04");
  EXPECT_EQ(values_.WorkDatabase.str(), "nisan.mdb");
}

TEST_F(OpeningTest, DecliningOrAFailedTemplateChangesNothing) {
  {
    ScopedScriptedMessageBox box;
    // "H" declines, so no file is made and the open month stays.
    box->QueueAnswer("H");
    EXPECT_EQ(Open("mayis").status, WorkingFileStatus::Declined);
    EXPECT_FALSE(fs::exists(work_ + "/mayis.mdb"));
    EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
  }
  {
    // A box closed without an answer is no "Evet".
    ScopedScriptedMessageBox box;
    EXPECT_EQ(Open("mayis").status, WorkingFileStatus::Declined);
    EXPECT_FALSE(fs::exists(work_ + "/mayis.mdb"));
  }
  {
    // The template is replaced with bytes that are not a database. After the question is answered,
    // making the file fails with a second message, and the open table still names test.mdb.
    fs::remove(work_ + "/Bos.mdb");
    WriteFile(work_ + "/Bos.mdb", "bozuk");
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    EXPECT_EQ(Open("mayis").status, WorkingFileStatus::Failed);
    ASSERT_EQ(box->Shown().size(), 2u);
    EXPECT_EQ(box->Shown()[1].message.rfind(work_ + "/mayis  dosyası, bir hata nedeniyle, hazırlanamadı\r\r", 0), 0u);
    EXPECT_FALSE(fs::exists(work_ + "/mayis.mdb"));
    EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
    EXPECT_EQ(tables_.Table2.Text("Veritabani"), "test.mdb");
  }
}

TEST_F(OpeningTest, ARefusedNameSwitchesNothing) {
  ScopedScriptedMessageBox box;
  // A refused name comes back in comboText as typed, not lower-cased or rebuilt from folder and
  // name.
  const WorkingFileOpening opening = Open("şubat");
  EXPECT_EQ(opening.status, WorkingFileStatus::Refused);
  EXPECT_EQ(opening.comboText, "şubat");
  EXPECT_EQ(values_.WorkDatabase.str(), "test.mdb");
}

TEST(OpenWorkingFile, TheComboNamesItByFolderAndNameWithoutExtension) {
  ProcessValues values;
  values.WorkFolder = "/home/tahakkuk/fbe";
  values.WorkDatabase = "nisan2024.mdb";
  // The combo shows the working folder joined to the file name without ".mdb".
  EXPECT_EQ(OpenWorkingFileText(values), "/home/tahakkuk/fbe/nisan2024");
  struct Case {
    const char* typed;
    bool open;
  };
  // Surrounding blanks are trimmed. A typed extension, another month, a folder differing in case,
  // or empty text does not name the open file.
  const Case cases[] = {
      {"/home/tahakkuk/fbe/nisan2024", true},
      {"  /home/tahakkuk/fbe/nisan2024 ", true},
      {"/home/tahakkuk/fbe/nisan2024.mdb", false},
      {"/home/tahakkuk/fbe/mayis2024", false},
      {"/home/tahakkuk/FBE/nisan2024", false},  // a folder is never case-blind
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ComboNamesOpenFile(c.typed, values), c.open);
  }
}

TEST(Archive, FolderBesideTheWorkingFolderNamedByTheMoment) {
  const LocalDateTime when{2016, 3, 5, 14, 30, 2};
  // The archive is a sibling of the working folder, named by the folder's name upper-cased the
  // Turkish way (ı to I), then "-ARŞİV-", day-month-year and the time with two digits each, so
  // 9:05:00 becomes 090500. A trailing slash changes nothing.
  EXPECT_EQ(ArchiveFolderOf("/home/ayşe/.local/share/borvek2000/fbe", when),
            "/home/ayşe/.local/share/borvek2000/FBE-ARŞİV-05-03-2016-143002");
  EXPECT_EQ(ArchiveFolderOf("/home/ayşe/.local/share/borvek2000/fbe/", when),
            "/home/ayşe/.local/share/borvek2000/FBE-ARŞİV-05-03-2016-143002");
  EXPECT_EQ(ArchiveFolderOf("/veri/ışık", {2020, 12, 31, 9, 5, 0}), "/veri/IŞIK-ARŞİV-31-12-2020-090500");
}

TEST_F(WorkingFilesTest, ArchiveCopiesEveryFileAndTheOpenDatabasesWhole) {
  fs::create_directories(work_ + "/alt");
  WriteFile(work_ + "/alt/not.txt", "not");
  WriteFile(work_ + "/eski.mdb-journal", "yarım");
  // A database held open with a change made in it, as the program holds its files.
  store::Table held;
  held.SetConnectionString(work_ + "/hocalar.mdb");
  held.SetTableName("Hocalar");
  held.Open();
  held.Append();
  held.SetText("Sicilno", "12345");
  held.Post();
  ScopedScriptedMessageBox box;
  box->QueueAnswer("E");
  const LocalDateTime when{2016, 3, 5, 14, 30, 2};
  const ArchiveResult result = ArchiveWorkingFolder(work_, when);
  // On failure the second message carries the reason, and it is printed with the failed assertion.
  ASSERT_TRUE(result.archived) << (box->Shown().size() > 1 ? box->Shown()[1].message : "");
  EXPECT_EQ(result.target, home_ + "/FBE-ARŞİV-05-03-2016-143002");
  EXPECT_EQ(box->Shown()[0].message, work_ + " Klasörünü arşivlemek istiyor musunuz?");
  // The success is told as information, with its icon.
  ASSERT_EQ(box->Shown().size(), 2u);
  EXPECT_EQ(box->Shown()[1].title, "BİLGİ:");
  EXPECT_EQ(box->Shown()[1].layout.icon, MessageBoxIcon::Information);
  // The required files, a file in a sub-folder and the four databases are copied. Each copied
  // database must pass SQLite's integrity check, and the stray journal is left out.
  for (const char* name : kRequiredDataFiles) EXPECT_TRUE(fs::exists(result.target + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(result.target + "/alt/not.txt"));
  EXPECT_FALSE(fs::exists(result.target + "/eski.mdb-journal"));
  int databases = 0;
  for (const auto& entry : fs::recursive_directory_iterator(result.target)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mdb") {
      ++databases;
      EXPECT_EQ(IntegrityOf(entry.path().string()), "ok") << name;
    }
  }
  EXPECT_EQ(databases, 4);
  auto copy = store::Database::Open(result.target + "/hocalar.mdb");
  store::Table copied;
  copied.SetDatabase(copy);
  copied.SetTableName("Hocalar");
  copied.Open();
  // The copy of hocalar.mdb holds the one row the held-open table appended.
  EXPECT_EQ(copied.RecordCount(), 1);
}

// A month file being made, or one a killed run left, is no month of the
// folder's: the archive copies neither it nor its journal.
TEST_F(WorkingFilesTest, ArchiveLeavesOutTheTemporariesOfMonthFiles) {
  // A temporary of this running process and one of an ended process, each with a journal. Neither
  // is one of the folder's months.
  const std::string mine = work_ + "/nisan.mdb.yeni-" + std::to_string(::getpid());
  const std::string gone = work_ + "/mayis.mdb.yeni-" + std::to_string(killed_child::EndedProcess());
  for (const std::string& temporary : {mine, gone}) {
    fs::copy_file(work_ + "/test.mdb", temporary);
    WriteFile(temporary + "-journal", "yarım");
  }
  ScopedScriptedMessageBox box;
  box->QueueAnswer("E");
  const ArchiveResult result = ArchiveWorkingFolder(work_, {2016, 3, 5, 14, 30, 2});
  ASSERT_TRUE(result.archived);
  std::vector<std::string> copied;
  // Only the top level of the archive is listed, and sorting makes the comparison independent of
  // the order the directory returns.
  for (const auto& entry : fs::directory_iterator(result.target)) copied.push_back(entry.path().filename().string());
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<std::string>{"Bos.mdb", "GiTRB.mdb", "hocalar.mdb", "tatiller.txt", "test.mdb",
                                              "yetkililer.txt"}));
}

TEST_F(WorkingFilesTest, ArchiveAsksFirstAndReportsAFailureWithoutLeavingHalfAnArchive) {
  const LocalDateTime when{2016, 3, 5, 14, 30, 2};
  {
    ScopedScriptedMessageBox box;
    box->QueueAnswer("H");
    // Declining the question leaves no archive folder at all.
    EXPECT_FALSE(ArchiveWorkingFolder(work_, when).archived);
    EXPECT_FALSE(fs::exists(ArchiveFolderOf(work_, when)));
  }
  {
    // A database that cannot be read stops the archive.
    WriteFile(work_ + "/bozuk.mdb", std::string("SQLite format 3\0", 16) + std::string(2000, 'x'));
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    EXPECT_FALSE(ArchiveWorkingFolder(work_, when).archived);
    // A failed archive removes the folder it had started, so no partial archive remains.
    EXPECT_FALSE(fs::exists(ArchiveFolderOf(work_, when)));
    ASSERT_EQ(box->Shown().size(), 2u);
    EXPECT_EQ(box->Shown()[1].title, "HATA:");
    EXPECT_EQ(box->Shown()[1].message.rfind(ArchiveFolderOf(work_, when) + " klasörüne arşivlenemedi:\r", 0), 0u);
    fs::remove(work_ + "/bozuk.mdb");
  }
  {
    // An archive of the same second is never written over.
    fs::create_directories(ArchiveFolderOf(work_, when));
    WriteFile(ArchiveFolderOf(work_, when) + "/önceki.txt", "x");
    ScopedScriptedMessageBox box;
    box->QueueAnswer("E");
    EXPECT_FALSE(ArchiveWorkingFolder(work_, when).archived);
    EXPECT_TRUE(fs::exists(ArchiveFolderOf(work_, when) + "/önceki.txt"));
    EXPECT_FALSE(fs::exists(ArchiveFolderOf(work_, when) + "/test.mdb"));
  }
}

}  // namespace
}  // namespace core
