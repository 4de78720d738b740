/*
 * Tests the import of the lecturers' weekly-hours export spreadsheet. The tests cover the grid's
 * shape, person count and budget year, academic titles, adding lecturers to the register table,
 * merging each weekday's hours into its cells, and building a term's initial-load table from the
 * register. Small helpers build an export grid from the header and padded lines, build register
 * records and read table rows back. Two fixtures give each test fresh table files in a temporary
 * folder. Store faults, either a full disk or a chosen failing write, check that a failed run
 * leaves every file byte for byte as it was and reports why.
 */
#include "core/lists/vrubs_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tables/lecturer_register.h"
#include "core/base/record.h"
#include "core/base/schema.h"
#include "core/pay_month_fixture.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"
#include "core/valid_numbers.h"
#include "store/table.h"

namespace core {
// Defined in namespace core so that gtest finds it by argument-dependent lookup, and a failing
// expectation on CheckListLine prints as {key = message} instead of raw bytes.
void PrintTo(const CheckListLine& line, std::ostream* os) { *os << "{" << line.key << " = " << line.message << "}"; }
}  // namespace core

namespace {

using core::CheckListLine;
using core::Record;
using core::TextGrid;
using table_fixture::Contents;
using table_fixture::Fill;
using table_fixture::IntegrityOf;
using table_fixture::OpenTable;
using test_folder::TempFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<std::vector<std::string>>;

// The fourteen captions the grid check accepts exactly. Cell 5 holds the short data-type code,
// cell 6 its long name, and cells 7 to 13 hold Monday to Sunday. The grid tests break it by
// renaming cell 7 or by adding or dropping a column.
const std::vector<std::string> kHeader = {"Sicil No",     "Ünvan",          "Ad",     "Soyad", "TCNO",
                                          "Kısa Veri T.", "Veri Tipi Mal.", "Pztesi", "Salı",  "Çarş",
                                          "Perş",         "Cuma",           "Ctesi",  "Pazar"};

// An export of the given lines under the header; each line padded to 14 cells.
TextGrid Export(const Lines& lines) {
  // The header is the grid's first row, so the person count of the result is the number of lines
  // given, not the number of rows.
  Lines rows = {kHeader};
  for (auto line : lines) {
    // The line is a copy, so padding it never touches the caller's vector. A line longer than 14
    // cells would be cut here, which is why the fifteenth-column case builds its grid with
    // FromRows directly.
    line.resize(14);
    rows.push_back(line);
  }
  return TextGrid::FromRows(rows);
}

// A course line: staff, title, name, surname, identity, code, then the hours
// Monday..Sunday.
std::vector<std::string> Line(const std::string& staff, const std::string& title, const std::string& first,
                              const std::string& surname, const std::string& identity, const std::string& code = "NÖ_T",
                              std::vector<std::string> hours = {}) {
  // The seventh cell fills the data-type name column, so the hours begin at index 7 as in the
  // header. For example, Line("1","t","a","b","") gives 7 cells plus 7 empty hours, 14 in all.
  std::vector<std::string> line = {staff, title, first, surname, identity, code, "Ders"};
  // Pads the hours to seven days. Passing {"2"} gives Monday 2 and six blank days, so the tests
  // need only name the days up to the last one used.
  hours.resize(7);
  line.insert(line.end(), hours.begin(), hours.end());
  return line;
}

// A register record with fixed bank, origin and start-date fields, so every record built here
// shares one Banno. The default Kontrol ">" is what the initial-load tests treat as a record
// checked clean, and any other value there marks it as not clean.
Record Hoca(const std::string& staff, const std::string& title, const std::string& first, const std::string& surname,
            const std::string& identity, const std::string& kontrol = ">") {
  return Record{{"Sicilno", staff},          {"Unvani", title},           {"Adi", first},
                {"Soyadi", surname},         {"VergiKimlikNo", identity}, {"Banno", "TR340001000000000001234567"},
                {"Bankano", "9999-9999999"}, {"Neredengeliyor", "ÜdF"},   {"iseBaslamaTarihi", "01.09.2010"},
                {"Kontrol", kontrol}};
}

// Walks the table from First to Eof and copies each row, so the order is that of the index the
// table was opened on, Soyadi or Sirano. It leaves the cursor past the last row.
std::vector<Record> Rows(store::Table& t) {
  std::vector<Record> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(Record::FromTable(t));
  return out;
}

// The store failing under an import: the disk full, or else the n-th row
// written failing; what the import reports begins with the reason.
struct StoreFailure {
  // Shown only in the trace of a failing case.
  const char* name;
  // When true the case uses a full disk, and failingWrite is ignored.
  bool full;
  // The write that fails, counted from 1, so the first write of the run is 1.
  int failingWrite;
  // The text that result.failure must begin with. It is checked with rfind(reason, 0) rather than
  // for equality, because the store's own detail may follow it.
  std::string reason;
};

// ---------------------------------------------------------------------------

TEST(VrubsGridCheck, AcceptsOnlyTheExportsHeaderWithSomebodyUnderIt) {
  // The path only appears inside the messages, and the check reads no file.
  const std::string path = "/veri/fbe/VRUBS.xls";
  std::vector<std::string> pazartesi = kHeader;
  pazartesi[7] = "Pazartesi";
  std::vector<std::string> fifteen = kHeader;
  fifteen.push_back("Not");
  // Drops the last caption, leaving thirteen columns.
  std::vector<std::string> thirteen(kHeader.begin(), kHeader.end() - 1);
  struct Case {
    const char* name;
    Lines rows;
    std::optional<std::string> message;
  };
  // nullopt means the grid is accepted. A header with nobody under it gets its own message. Every
  // change of shape gets the same structure message, and that includes a sheet with no header at
  // all.
  const std::vector<Case> cases = {
      {"header and one line", {kHeader, {"12345"}}, std::nullopt},
      {"header alone", {kHeader}, path + " dosyasında kimse yok"},
      {"another day caption", {pazartesi, {"12345"}}, path + " dosyasının yapısı değişmiş, okunamaz"},
      {"a fifteenth column", {fifteen, {"12345"}}, path + " dosyasının yapısı değişmiş, okunamaz"},
      {"a value in the fifteenth column of a line",
       {kHeader, {"12345", "", "", "", "", "", "", "", "", "", "", "", "", "", "x"}},
       path + " dosyasının yapısı değişmiş, okunamaz"},
      {"thirteen columns", {thirteen, {"12345"}}, path + " dosyasının yapısı değişmiş, okunamaz"},
      {"an empty sheet", {}, path + " dosyasının yapısı değişmiş, okunamaz"},
  };
  // Each case is built with FromRows rather than Export, so a value in a fifteenth cell survives
  // into the grid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::CheckVrubsGrid(TextGrid::FromRows(c.rows), path), c.message);
  }
}

// The count is the number of data rows, duplicates included: two identical lines give 2. A header
// alone and a default grid both give 0.
TEST(VrubsGridCheck, PersonCountIsTheNumberOfLinesNotOfLecturers) {
  EXPECT_EQ(
      core::VrubsPersonCount(Export({Line("12345", "Prof.", "A", "B", ""), Line("12345", "Prof.", "A", "B", "")})), 2);
  EXPECT_EQ(core::VrubsPersonCount(TextGrid::FromRows({kHeader})), 0);
  EXPECT_EQ(core::VrubsPersonCount(TextGrid()), 0);
}

// A file dated in 2014 matches budget year 2014, and one dated in 2013 does not.
TEST(VrubsGridCheck, BudgetYearNoticeFollowsTheFileDate) {
  EXPECT_TRUE(core::VrubsFileOfBudgetYear("15.09.2014", "2014"));
  EXPECT_FALSE(core::VrubsFileOfBudgetYear("15.09.2013", "2014"));
}

// The six fixed titles match only as written, so a lower-cased, spaced or blank-padded form is
// refused. The assistant professor title alone is accepted in any case and spacing, abbreviated or
// written out.
TEST(IsValidAcademicTitle, TheSixTitlesExactlyAndEverySpellingOfDrOgrUyesi) {
  for (const char* t : {"Prof.", "Prof.Dr.", "Doç.Dr.", "Yrd.Doç.Dr.", "Öğr.Gör.", "Okutman", "Dr.Öğr.Üy.",
                        "Dr.Öğr.Üyesi", "Dr. Öğr. Üyesi", "dr. öğretim üyesi"}) {
    EXPECT_TRUE(core::IsValidAcademicTitle(t)) << t;
  }
  for (const char* t : {"Doç.", "prof.dr.", "Prof. Dr.", "Dr.", "Dr.Öğr.Gör.", "", "Okutman "}) {
    EXPECT_FALSE(core::IsValidAcademicTitle(t)) << t;
  }
}

// ---------------------------------------------------------------------------
// Lecturer import

class LecturerImport : public ::testing::Test {
 protected:
  // Must run before Run or Find, since table_ starts empty. It writes the rows under def to path_,
  // then opens "Hocalar" ordered by Soyadi, and the new table replaces any open one.
  void Register(const std::vector<Record>& rows, store::TableDef def = core::HocalarTableDef()) {
    Fill(path_, def, rows);
    table_ = OpenTable(path_, "Hocalar", "Soyadi");
  }
  // Turns the lines into an export grid under the header and imports it into the open register.
  core::LecturerImportResult Run(const Lines& lines, const core::ImportProgress& progress = {}) {
    return core::ImportLecturers(Export(lines), *table_, progress);
  }
  // Scans every row and returns the first with the staff number. When none matches it returns a
  // default Record, whose fields the tests read as empty.
  Record Find(const std::string& staff) {
    for (const Record& r : Rows(*table_)) {
      if (r.Get("Sicilno") == staff) return r;
    }
    return {};
  }
  // path_ depends on folder_, so folder_ must stay declared first for the member initialisers to
  // run in this order.
  TempFolder folder_{"borvek-vrubs"};
  std::string path_ = folder_ / "hocalar.mdb";
  std::unique_ptr<store::Table> table_;
};

// Three lines of one lecturer under three codes give one record and one list line. The first
// line's " 2345a" is trimmed and upper-cased to 2345A, and " ayşe " becomes AYŞE. registerRows is
// 2: the existing 11111 plus the new record.
TEST_F(LecturerImport, ThreeLinesOfOneLecturerAddOneRecordAndOneLine) {
  Register({Hoca("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950")});
  auto result = Run({Line(" 2345a", "Öğr.Gör.", " ayşe ", "çelik ", "12345678196", "NÖ_T"),
                     Line("2345A", "Öğr.Gör.", "ayşe", "çelik", "12345678196", "NÖ_TM"),
                     Line("2345A", "Öğr.Gör.", "ayşe", "çelik", "12345678196", "İÖ_P")});
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_EQ(result.added, 1);
  // "(1)" is the position of the lecturer's first line in the export.
  EXPECT_THAT(result.lines, ElementsAre(CheckListLine{"2345A (1) Öğr.Gör. AYŞE ÇELİK",
                                                      "UYARI:Bu kişi yeni eklendi, düzeltme gerekir"}));
  EXPECT_EQ(result.counts.warnings, 1);
  EXPECT_EQ(result.registerRows, 2);
  Record added = Find("2345A");
  EXPECT_EQ(added.Get("Unvani"), "Öğr.Gör.");
  EXPECT_EQ(added.Get("Adi"), "AYŞE");
  EXPECT_EQ(added.Get("Soyadi"), "ÇELİK");
  EXPECT_EQ(added.Get("VergiKimlikNo"), "12345678196");
  // A new record starts with only the IBAN's country prefix and empty bank fields, which is why
  // its Kontrol asks for a correction.
  EXPECT_EQ(added.Get("Banno"), "TR");
  EXPECT_EQ(added.Get("Bankano"), "");
  EXPECT_EQ(added.Get("Neredengeliyor"), "");
  EXPECT_EQ(added.Get("Kontrol"), "UYARI:Bu kişi yeni eklendi, düzeltme gerekir");
  EXPECT_EQ(IntegrityOf(path_), "ok");
}

// One line each against a register holding 11111 Prof.Dr. ALİ VELİ.
TEST_F(LecturerImport, EachKindOfLineIsReportedAsTheRegisterNeeds) {
  // One case per outcome. It gives the list lines expected, how many records are added and what
  // Kontrol the registered 11111 holds afterwards.
  struct Case {
    const char* name;
    std::vector<std::string> line;
    std::vector<CheckListLine> lines;
    int added;
    // Stays ">" unless the line was for 11111 and differed from its record; then it carries the
    // same message as the list line.
    std::string registeredKontrol;  // of 11111 afterwards
  };
  // One character over the 20 that a name field holds.
  const std::string longName(21, 'A');
  const std::vector<Case> cases = {
      {"a short staff number",
       Line("1234", "Prof.", "X", "Y", ""),
       {{"1234 (1) Prof. X Y", "HATA:VRÜBS dosyasındaki Sicil no hatalı, listeye eklenmedi"}},
       0,
       ">"},
      {"a title without its Dr.",
       Line("22222", "Doç.", "X", "Y", ""),
       {{"22222 (1) Doç. X Y", "UYARI:Unvan geçersiz, hocalara eklenmedi"}},
       0,
       ">"},
      {"a short identity number is still added",
       Line("22222", "Doç.Dr.", "X", "Y", "123"),
       {{"22222 (1) Doç.Dr. X Y", "HATA:VRÜBS dosyasındaki kimlik no hatalı"}},
       1,
       ">"},
      {"an identity number whose check digits do not hold is still added",
       Line("22222", "Doç.Dr.", "X", "Y", "12345678901"),
       {{"22222 (1) Doç.Dr. X Y", "HATA:VRÜBS dosyasındaki kimlik no hatalı"}},
       1,
       ">"},
      {"a registered lecturer with another title",
       Line("11111", "Doç.Dr.", "ALİ", "VELİ", "12345678950"),
       {{"11111 (1) Doç.Dr. ALİ VELİ", "HATA:VRÜBS dosyasındaki Unvanı farklı"}},
       0,
       "HATA:VRÜBS dosyasındaki Unvanı farklı"},
      {"another title and another name give one line",
       Line("11111", "Doç.Dr.", "Ali", "Kaya", "12345678950"),
       {{"11111 (1) Doç.Dr. ALİ KAYA", "HATA:VRÜBS dosyasındaki Unvanı farklı"}},
       0,
       "HATA:VRÜBS dosyasındaki Unvanı farklı"},
      {"a registered lecturer with another surname",
       Line("11111", "Prof.Dr.", "ali", "kaya", "12345678950"),
       {{"11111 (1) Prof.Dr. ALİ KAYA", "UYARI:VRÜBS ile Borvek2000 bilgileri farklı"}},
       0,
       "UYARI:VRÜBS ile Borvek2000 bilgileri farklı"},
      {"a registered lecturer with another identity number",
       Line("11111", "Prof.Dr.", "ALİ", "VELİ", ""),
       {{"11111 (1) Prof.Dr. ALİ VELİ", "UYARI:VRÜBS ile Borvek2000 bilgileri farklı"}},
       0,
       "UYARI:VRÜBS ile Borvek2000 bilgileri farklı"},
      {"a registered lecturer as registered", Line("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950"), {}, 0, ">"},
      // Twenty characters fill the field exactly, the blanks between the names counted.
      {"a first name of exactly 20 characters",
       Line("22222", "Prof.", "ayşe gülsüm nurhayat", "Y", "12345678196"),
       {{"22222 (1) Prof. AYŞE GÜLSÜM NURHAYAT Y", "UYARI:Bu kişi yeni eklendi, düzeltme gerekir"}},
       1,
       ">"},
      {"a surname longer than its field",
       Line("22222", "Prof.", "X", longName, ""),
       {{"22222 (1) Prof. X " + longName,
         "HATA:VRÜBS dosyasındaki ad veya soyad 20 karakterden uzun, hocalara eklenmedi"}},
       0,
       ">"},
  };
  // The existing table_ is still open while the file is removed. Register then rebuilds the
  // one-record register, so each case starts from the same state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path_);
    Register({Hoca("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950")});
    auto result = Run({c.line});
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.added, c.added);
    EXPECT_EQ(Find("11111").Get("Kontrol"), c.registeredKontrol);
    // Each added lecturer raises the register's row count from its single record by one.
    EXPECT_EQ(result.registerRows, 1 + c.added);
  }
}

// Today's assistant professor, however the export spells the title, is added
// under the one form the register keeps, and a registered one is the same
// lecturer whatever the spelling of the next export.
TEST_F(LecturerImport, EverySpellingOfDrOgrUyesiIsRegisteredInOneForm) {
  Register({Hoca("11111", "Dr.Öğr.Üy.", "ALİ", "VELİ", "12345678950")});
  auto result = Run({Line("11111", "Dr. Öğr. Üyesi", "ALİ", "VELİ", "12345678950"),
                     Line("22222", "Dr. Öğr. Üyesi", "Ayşe", "Kaya", "10000000146"),
                     Line("33333", "DR.ÖĞR.ÜYESİ", "Can", "Demir", "98765432150"),
                     Line("44444", "dr. öğretim üyesi", "Eda", "Şen", "11111111110"),
                     Line("55555", "Dr.Öğr.Üyesi", "Nur", "Ak", "19090909018")});
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_EQ(result.added, 4);
  ASSERT_EQ(result.lines.size(), 4u);
  EXPECT_EQ(result.lines[0],
            (CheckListLine{"22222 (2) Dr.Öğr.Üy. AYŞE KAYA", "UYARI:Bu kişi yeni eklendi, düzeltme gerekir"}));
  EXPECT_EQ(Find("11111").Get("Kontrol"), ">");
  for (const char* staff : {"22222", "33333", "44444", "55555"}) {
    SCOPED_TRACE(staff);
    EXPECT_EQ(Find(staff).Get("Unvani"), "Dr.Öğr.Üy.");
  }
  // The register's own check passes the stored title.
  Record added = Find("22222");
  // Fills the bank and origin fields a new record lacks, so the title is what is left for
  // FirstLecturerFault to judge. nullopt means it finds no fault on the given day.
  added.Set("Banno", "TR340001000000000001234567");
  added.Set("Bankano", "0000-1234567");
  added.Set("Neredengeliyor", "Fi");
  EXPECT_EQ(core::FirstLecturerFault(added, std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{3},
                                                                        std::chrono::day{2}}),
            std::nullopt);
}

// Twelve digits fail the identity check. The record is still added, but with an empty identity
// number rather than the first eleven digits.
TEST_F(LecturerImport, AnIdentityNumberTooLongIsLeftEmptyNotCut) {
  Register({});
  auto result = Run({Line("22222", "Prof.", "X", "Y", "123456789012")});
  EXPECT_EQ(result.added, 1);
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.lines[0].message, "HATA:VRÜBS dosyasındaki kimlik no hatalı");
  EXPECT_EQ(Find("22222").Get("VergiKimlikNo"), "");
  // Listed for its identity number, so its own verdict is not the new-record note.
  EXPECT_EQ(Find("22222").Get("Kontrol"), ">");
}

// The second line carries a title that is refused elsewhere, yet no line is listed. Only the first
// line of a staff number is weighed, and it matches the register.
TEST_F(LecturerImport, NothingToAddAndNothingToReportGivesNoLine) {
  Register({Hoca("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950")});
  auto result = Run(
      {Line("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950"), Line("11111", "Doç.", "ALİ", "VELİ", "12345678950")});
  EXPECT_EQ(result.added, 0);
  EXPECT_THAT(result.lines, IsEmpty());
}

TEST_F(LecturerImport, ALecturerWhoseLinesAreApartIsAddedOnce) {
  Register({});
  auto result = Run({Line("22222", "Prof.", "X", "Y", ""), Line("33333", "Prof.", "Z", "W", ""),
                     Line("22222", "Prof.", "X", "Y", "")});
  EXPECT_EQ(result.added, 2);
  EXPECT_EQ(result.lines.size(), 2u);
  EXPECT_EQ(result.registerRows, 2);
}

// A register whose file refuses two records with one identity number: the
// refused append gets its line with the reason, and the walk goes on.
TEST_F(LecturerImport, ARefusedAppendIsListedAndTheWalkGoesOn) {
  // Makes the store itself refuse a second record with the same identity number, which the
  // import's own checks let through.
  store::TableDef def = core::HocalarTableDef();
  def.uniqueFields.push_back("VergiKimlikNo");
  Register({}, def);
  auto result = Run({Line("22222", "Prof.", "X", "Y", "12345678950"), Line("33333", "Prof.", "Z", "W", "12345678950"),
                     Line("44444", "Prof.", "Q", "R", "12345678264")});
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_EQ(result.added, 2);
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[1].key, "33333 (2) Prof. Z W");
  EXPECT_THAT(result.lines[1].message, ::testing::StartsWith("HATA:Hocalara eklenemedi: "));
  EXPECT_EQ(result.counts.errors, 1);
  EXPECT_EQ(result.registerRows, 2);
  EXPECT_EQ(IntegrityOf(path_), "ok");
}

// The step callback throws at position 2, and the exception's text becomes result.failure. Nothing
// stays added, 11111 keeps ">" although its line would have marked it, end runs exactly once, and
// the table's controls are enabled again.
TEST_F(LecturerImport, ARunStoppedHalfWayLeavesTheRegisterAsItWas) {
  Register({Hoca("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950")});
  core::ImportProgress progress;
  int ended = 0;
  progress.step = [](int position) {
    if (position == 2) throw std::runtime_error("durduruldu");
  };
  progress.end = [&] { ++ended; };
  auto result = Run({Line("22222", "Prof.", "X", "Y", ""), Line("11111", "Doç.Dr.", "ALİ", "VELİ", "12345678950"),
                     Line("33333", "Prof.", "Z", "W", "")},
                    progress);
  EXPECT_EQ(result.failure, "durduruldu");
  EXPECT_EQ(result.added, 0);
  EXPECT_THAT(result.lines, IsEmpty());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(result.registerRows, 1);
  EXPECT_EQ(Find("11111").Get("Kontrol"), ">");
  EXPECT_FALSE(table_->ControlsDisabled());
  // Closed before the integrity check and reopened on another index, so the single record is
  // confirmed on disk, not only through the open table.
  table_.reset();
  EXPECT_EQ(IntegrityOf(path_), "ok");
  auto reopened = OpenTable(path_, "Hocalar", "Sicilno");
  EXPECT_EQ(reopened->RecordCount(), 1);
}

// With the Kontrol field removed, the run fails naming that field and writes no row, not even the
// lecturer it could have added.
TEST_F(LecturerImport, ARegisterWithoutItsCheckFieldWritesNothing) {
  store::TableDef def = core::HocalarTableDef();
  std::erase_if(def.fields, [](const store::FieldDef& f) { return f.name == "Kontrol"; });
  Register({}, def);
  auto result = Run({Line("22222", "Prof.", "X", "Y", "")});
  EXPECT_THAT(result.failure, ::testing::HasSubstr("Kontrol"));
  EXPECT_EQ(result.registerRows, 0);
}

// The disk fills up, or one write fails, while 400 lecturers are added and
// a registered one is marked: the register stays exactly as it was, the clerk
// is told why, and no lecturer stays added behind an import that says 0.
TEST_F(LecturerImport, AStoreFailureEndsTheRunAndLeavesTheRegisterAsItWas) {
  // The first line marks the registered 11111 with a title difference. The 400 new lecturers get
  // distinct identity numbers that pass the check. Their 400 appends come before the mark, so
  // write 401 is the mark itself.
  Lines lines = {Line("11111", "Doç.Dr.", "ALİ", "VELİ", "12345678950")};
  for (int i = 0; i < 400; ++i) {
    lines.push_back(Line(std::to_string(50000 + i), "Öğr.Gör.", "AD", "SOYAD" + std::to_string(i),
                         valid_numbers::IdentityNumber(static_cast<std::uint32_t>(i))));
  }
  const std::vector<StoreFailure> cases = {
      {"disk full", true, 0, "Diskte yer kalmadı"},
      {"the first write fails", false, 1, table_fixture::kInjectedFailure},
      {"a write half-way fails", false, 200, table_fixture::kInjectedFailure},
      {"the mark of the registered lecturer fails", false, 401, table_fixture::kInjectedFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is closed before its file is removed. The register is then rebuilt, and its bytes
    // are taken as the state every case must return to.
    table_.reset();
    std::filesystem::remove(path_);
    Register({Hoca("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950")});
    const std::string before = Contents(path_);
    // FailingRow counts writes to the named table. DiskFull acts on the open table's database.
    auto fault = c.full ? table_fixture::StoreFault::DiskFull(*table_->GetDatabase(), 2)
                        : table_fixture::StoreFault::FailingRow("Hocalar", c.failingWrite);
    const auto result = Run(lines);
    // Ended before the checks, so Find, Contents and the integrity check run on a working store.
    fault.End();
    // Compares from position 0, so this holds only when the failure text starts with the reason.
    EXPECT_EQ(result.failure.rfind(c.reason, 0), 0u) << result.failure;
    EXPECT_EQ(result.added, 0);
    EXPECT_THAT(result.lines, IsEmpty());
    EXPECT_EQ(result.registerRows, 1);
    EXPECT_EQ(Find("11111").Get("Kontrol"), ">");
    EXPECT_FALSE(table_->ControlsDisabled());
    table_.reset();
    // The same bytes show that no append, and no mark of 11111, survived the failed run.
    EXPECT_EQ(Contents(path_), before);
    EXPECT_EQ(IntegrityOf(path_), "ok");
  }
}

// The cursor is left on the last row by surname, 22222 (BBB). The import adds CCC, which sorts
// after it, and marks 11111. Reading 22222 afterwards shows the cursor returns to its row, not to
// its position.
TEST_F(LecturerImport, TheCursorComesBackToItsRow) {
  Register({Hoca("11111", "Prof.Dr.", "ALİ", "AAA", ""), Hoca("22222", "Prof.Dr.", "ALİ", "BBB", "")});
  table_->Last();
  Run({Line("33333", "Prof.", "Z", "CCC", ""), Line("11111", "Doç.Dr.", "ALİ", "AAA", "")});
  EXPECT_EQ(table_->Text("Sicilno"), "22222");
}

// ---------------------------------------------------------------------------
// Merging the hours of one line

TEST(MergeWeekdayHours, AddsEachDaysHoursIntoItsPartOfTheCell) {
  using core::LoadTarget;
  // One call of MergeWeekdayHours. The six strings are Monday to Saturday, so Sunday's cells are
  // never written.
  struct Step {
    LoadTarget target;
    std::array<std::string, 6> days;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // A cell holds plain hours alone, or "plain+surcharged". Surcharged hours with no plain ones
    // read "0+n", as in "0+4".
    std::map<std::string, std::string> cells;  // expected, others empty
    std::vector<std::string> messages;         // of all steps
  };
  // Hours add per cell across calls: 2, then surcharged 1, then 3 gives "5+1". A sum over nine is
  // refused and the cell keeps its earlier value, so 6 then 5 stays "6". Nine itself is kept, 12
  // is read whole and refused, and a fraction or a word is refused naming the day.
  const std::vector<Case> cases = {
      {"plain then surcharged then plain again",
       {{LoadTarget::TheoryPlain, {"2"}}, {LoadTarget::TheorySurcharged, {"1"}}, {LoadTarget::TheoryPlain, {"3"}}},
       {{"T01", "5+1"}},
       {}},
      {"two days of one line", {{LoadTarget::TheoryPlain, {"2", "", "4"}}}, {{"T01", "2"}, {"T03", "4"}}, {}},
      {"other hours go to the other cells",
       {{LoadTarget::OtherPlain, {"", "3"}}, {LoadTarget::OtherSurcharged, {"", "2"}}},
       {{"D02", "3+2"}},
       {}},
      {"surcharged alone", {{LoadTarget::TheorySurcharged, {"", "", "", "", "4"}}}, {{"T05", "0+4"}}, {}},
      {"blanks around the hours", {{LoadTarget::TheoryPlain, {" 2 "}}}, {{"T01", "2"}}, {}},
      {"zero hours are a value", {{LoadTarget::TheoryPlain, {"0"}}}, {{"T01", "0"}}, {}},
      {"a sum above nine keeps what was merged",
       {{LoadTarget::TheoryPlain, {"6"}}, {LoadTarget::TheoryPlain, {"5"}}},
       {{"T01", "6"}},
       {"HATA:Teorik zamsız yükü 9 saati aştı, dikkate alınmadı"}},
      {"a surcharged sum above nine",
       {{LoadTarget::OtherSurcharged, {"5"}}, {LoadTarget::OtherSurcharged, {"5"}}},
       {{"D01", "0+5"}},
       {"HATA:Diğer zamlı yükü 9 saati aştı, dikkate alınmadı"}},
      // Nine is the most a cell holds, and it is legal: one day of nine, four
      // then five, and surcharged four then five.
      {"nine hours are kept",
       {{LoadTarget::TheoryPlain, {"4", "9"}},
        {LoadTarget::TheoryPlain, {"5"}},
        {LoadTarget::OtherSurcharged, {"", "", "4"}},
        {LoadTarget::OtherSurcharged, {"", "", "5"}}},
       {{"T01", "9"}, {"T02", "9"}, {"D03", "0+9"}},
       {}},
      {"twelve is twelve, not one",
       {{LoadTarget::TheoryPlain, {"12"}}},
       {},
       {"HATA:Teorik zamsız yükü 9 saati aştı, dikkate alınmadı"}},
      {"a fraction is refused, naming the day",
       {{LoadTarget::OtherPlain, {"", "", "1.5"}}},
       {},
       {"HATA:Çarşamba günü saati okunamadı (1.5), dikkate alınmadı"}},
      {"text is refused",
       {{LoadTarget::TheoryPlain, {"", "", "", "", "", "iki"}}},
       {},
       {"HATA:Cumartesi günü saati okunamadı (iki), dikkate alınmadı"}},
  };
  // Each case starts from an empty record and feeds its steps in order, gathering every message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record row;
    std::vector<std::string> messages;
    for (const Step& s : c.steps) {
      for (auto& m : core::MergeWeekdayHours(row, s.days, s.target)) messages.push_back(m);
    }
    // Goes up to day 7 although only six days are passed, so Sunday's two cells are checked to
    // stay empty.
    for (int d = 1; d <= 7; ++d) {
      for (const std::string& field : {"T0" + std::to_string(d), "D0" + std::to_string(d)}) {
        auto expected = c.cells.find(field);
        EXPECT_EQ(row.Get(field), expected == c.cells.end() ? "" : expected->second) << field;
      }
    }
    EXPECT_EQ(messages, c.messages);
  }
}

// A Saturday cell folds into one number when the sum is nine or less: "3+2" gives "5" and "0+4"
// gives "4". "5+5" makes ten, stays split and gives a message. A plain "4" and an empty cell are
// left alone with no message.
TEST(MergeWeekdayHours, SaturdayCollapsesToOneNumberUpToNine) {
  struct Case {
    std::string cell;
    std::string after;
    bool message;
  };
  for (const Case& c : std::vector<Case>{
           {"3+2", "5", false}, {"0+4", "4", false}, {"5+5", "5+5", true}, {"4", "4", false}, {"", "", false}}) {
    SCOPED_TRACE(c.cell);
    Record row{{"T06", c.cell}};
    auto message = core::CollapseSaturday(row, "T06");
    EXPECT_EQ(row.Get("T06"), c.after);
    EXPECT_EQ(message.has_value(), c.message);
  }
  // The other cell gets its own message when left split. Here 9+1 makes ten.
  Record other{{"D06", "9+1"}};
  EXPECT_EQ(core::CollapseSaturday(other, "D06"),
            "HATA:Cumartesi diğer yükü 9 saati aştı, zamlı ve zamsız ayrı bırakıldı");
}

// Only these codes are mapped; a wrong term prefix, a missing or unknown kind, lower case or an
// empty code gives nullopt. The term's name maps to the letter its codes begin with, and an empty
// name gives an empty letter.
TEST(MergeWeekdayHours, CodesAndTeachingTypes) {
  EXPECT_EQ(core::LoadTargetOfCode("İÖ_PM"), core::LoadTarget::OtherSurcharged);
  EXPECT_EQ(core::LoadTargetOfCode("NÖ_T"), core::LoadTarget::TheoryPlain);
  for (const char* code : {"NÖ", "NÖ_", "NÖ_X", "YO_T", "", "nö_t"}) {
    EXPECT_EQ(core::LoadTargetOfCode(code), std::nullopt) << code;
  }
  EXPECT_EQ(core::TeachingTypeLetter("Normal Öğretim"), "N");
  EXPECT_EQ(core::TeachingTypeLetter("II. Öğretim"), "İ");
  EXPECT_EQ(core::TeachingTypeLetter("Yaz Okulu"), "Y");
  EXPECT_EQ(core::TeachingTypeLetter(""), "");
}

// ---------------------------------------------------------------------------
// Initial-load import

class InitialLoadImport : public ::testing::Test {
 protected:
  // Four registered lecturers. 22222 holds a Kontrol other than ">", so its record counts as not
  // checked clean. The register is opened ordered by Soyadi.
  void SetUp() override {
    Fill(hocalarPath_, core::HocalarTableDef(),
         {Hoca("11111", "Prof.Dr.", "ALİ", "VELİ", "12345678950"),
          Hoca("22222", "Doç.Dr.", "AYŞE", "KAYA", "12345678196", "HATA:IBAN"),
          Hoca("33333", "Öğr.Gör.", "CAN", "ÇELİK", "12345678264"),
          Hoca("44444", "Okutman", "EDA", "ŞEN", "12345678332")});
    hocalar_ = OpenTable(hocalarPath_, "Hocalar", "Soyadi");
  }
  // Must run before Run. It writes the month file's load table with any rows given and opens it
  // ordered by Sirano, which is the order Rows returns.
  void Loads(store::TableDef def = core::IlkyuklerTableDef(), const std::vector<Record>& rows = {}) {
    Fill(workPath_, def, rows);
    loads_ = OpenTable(workPath_, "ilkyükler", "Sirano");
  }
  // The term comes from the pay-month master record's Ogretimturu. The import reads the export
  // into loads_ and looks each lecturer up in hocalar_.
  core::InitialLoadImportResult Run(const Lines& lines, const std::string& term = "Normal Öğretim",
                                    const core::ImportProgress& progress = {}) {
    Record master = pay_month_fixture::Master();
    master.Set("Ogretimturu", term);
    return core::ImportInitialLoads(Export(lines), *loads_, *hocalar_, master, progress);
  }
  TempFolder folder_{"borvek-vrbs"};
  std::string hocalarPath_ = folder_ / "hocalar.mdb";
  std::string workPath_ = folder_ / "Ekim2014.mdb";
  std::unique_ptr<store::Table> hocalar_, loads_;
};

// In the normal term: 11111's lines merge into one row, and the İÖ line for another term is
// skipped. 22222 gets a row but is listed as an error, and 99999, not registered, is dropped with
// no line. NÖ_XY is listed as a warning with no row, and 44444's NÖ_PM puts 1 surcharged in D03.
TEST_F(InitialLoadImport, FillsOneRowPerRegisteredLecturerOfTheTerm) {
  Loads();
  auto result = Run({
      Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"2", "", "", "", "", "3", "7"}),
      Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_TM", {"1", "", "", "", "", "2"}),
      Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "nö_t", {"3"}),
      Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "İÖ_T", {"9"}),      // another term's line
      Line("22222", "Doç.Dr.", "AYŞE", "KAYA", "", "NÖ_P", {"", "4"}),  // register record not checked clean
      Line("99999", "Prof.", "YOK", "KİŞİ", "", "NÖ_T", {"2"}),         // not registered
      Line("33333", "Öğr.Gör.", "CAN", "ÇELİK", "", "NÖ_XY", {"2"}),    // a code of no cell
      Line("44444", "Okutman", "EDA", "ŞEN", "", "NÖ_PM", {"", "", "1"}),
  });
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  // count and rows are both 3, for 11111, 22222 and 44444.
  EXPECT_EQ(result.count, 3);
  EXPECT_EQ(result.rows, 3);
  EXPECT_THAT(
      result.lines,
      ElementsAre(CheckListLine{"22222 AYŞE KAYA", "HATA:Borvek2000 deki Kimlik no, IBAN,... gibi bilgileri hatalı."},
                  CheckListLine{"33333 CAN ÇELİK",
                                "UYARI:VRÜBS dosyasındaki veri tipi NÖ_XY tanınmadı, satırı dikkate alınmadı"}));
  EXPECT_EQ(result.counts.errors, 1);
  EXPECT_EQ(result.counts.warnings, 1);

  auto rows = Rows(*loads_);
  ASSERT_EQ(rows.size(), 3u);
  const Record& ali = rows[0];
  // Rows are numbered from 1 in the order lecturers first appear, so 22222 is 2 and 44444 is 3.
  EXPECT_EQ(ali.Get("Sirano"), "1");
  EXPECT_EQ(ali.Get("Sicilno"), "11111");
  // Monday adds 2 from NÖ_T and 3 from the lower-case nö_t line into 5 plain. NÖ_TM adds 1
  // surcharged.
  EXPECT_EQ(ali.Get("T01"), "5+1");
  EXPECT_EQ(ali.Get("T06"), "5");  // 3+2 collapsed
  EXPECT_EQ(ali.Get("T07"), "");   // Sunday never read
  // Stored whole, as its check reads it: Saturday's hours all surcharged, and
  // the fee of a Prof. from another faculty, 300 x 0.354507 = 106.3521, with
  // 60 % 170.16336.
  EXPECT_EQ(ali.Get("Teoriktoplam"), "5+6");
  EXPECT_EQ(ali.Get("Digertoplam"), "0+0");
  EXPECT_EQ(ali.Get("Ucret"), "106.35");
  EXPECT_EQ(ali.Get("Ucretzamli"), "170.16");
  EXPECT_EQ(ali.Get("Bankano"), "0000-1234567");
  EXPECT_EQ(ali.Get("Matrahi"), "0.00");
  EXPECT_EQ(ali.Get("NeredenGeliyor"), "ÜdF");
  EXPECT_EQ(ali.Get("iseBaslamaTarihi"), "01.09.2010");
  EXPECT_EQ(ali.Get("VergiKimlikNo"), "12345678950");
  // This marks the row as made by the import, which is how a later run tells its rows from typed
  // ones.
  EXPECT_EQ(ali.Get("Kontrol"), "VRBSden");
  EXPECT_EQ(rows[1].Get("Sicilno"), "22222");
  EXPECT_EQ(rows[1].Get("Sirano"), "2");
  EXPECT_EQ(rows[1].Get("D02"), "4");
  EXPECT_EQ(rows[2].Get("Sicilno"), "44444");
  EXPECT_EQ(rows[2].Get("D03"), "0+1");
  loads_.reset();
  EXPECT_EQ(IntegrityOf(workPath_), "ok");
}

// In the second term only İÖ lines are read. 11111's NÖ_T line is skipped, and 33333's İÖ_TM
// Tuesday 3 gives "0+3".
TEST_F(InitialLoadImport, ASecondTermReadsItsOwnLinesOnly) {
  Loads();
  auto result = Run({Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"2"}),
                     Line("33333", "Öğr.Gör.", "CAN", "ÇELİK", "", "İÖ_TM", {"", "3"})},
                    "II. Öğretim");
  EXPECT_EQ(result.count, 1);
  auto rows = Rows(*loads_);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Get("Sicilno"), "33333");
  EXPECT_EQ(rows[0].Get("T02"), "0+3");
}

// Monday's 6 then 5 exceeds nine and stays 6, and Tuesday's 12 is refused outright. Saturday's
// plain 5 and surcharged 5 stay "5+5" because ten cannot fold. Several refusals happen, yet the
// list keeps one line for the lecturer.
TEST_F(InitialLoadImport, HoursAboveNineAreListedOncePerLecturer) {
  Loads();
  auto result = Run({Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"6", "12"}),
                     Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"5"}),
                     Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"", "", "", "", "", "5"}),
                     Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_TM", {"", "", "", "", "", "5"})});
  EXPECT_THAT(result.lines,
              ElementsAre(CheckListLine{"11111 ALİ VELİ", "HATA:Teorik zamsız yükü 9 saati aştı, dikkate alınmadı"}));
  auto rows = Rows(*loads_);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Get("T01"), "6");
  EXPECT_EQ(rows[0].Get("T02"), "");
  EXPECT_EQ(rows[0].Get("T06"), "5+5");  // not collapsed past nine
}

TEST_F(InitialLoadImport, ARowThatCannotBeMadeIsListedAndTheOthersAreMade) {
  store::TableDef def = core::IlkyuklerTableDef();
  // A second row with the same IBAN is refused by the store. 11111's row is made, 33333's is
  // listed with the store's reason, and the run goes on.
  def.uniqueFields.push_back("Banno");  // every register record here has the same IBAN
  Loads(def);
  auto result = Run({Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"2"}),
                     Line("33333", "Öğr.Gör.", "CAN", "ÇELİK", "", "NÖ_T", {"2"})});
  EXPECT_TRUE(result.failure.empty()) << result.failure;
  EXPECT_EQ(result.count, 1);
  ASSERT_EQ(result.lines.size(), 1u);
  EXPECT_EQ(result.lines[0].key, "33333 CAN ÇELİK");
  EXPECT_THAT(result.lines[0].message, ::testing::StartsWith("HATA:İlk yük satırı yapılamadı: "));
  EXPECT_EQ(result.rows, 1);
}

// Stopped at the first step, the load table stays empty and its controls are enabled again. Both
// files pass the integrity check.
TEST_F(InitialLoadImport, AStoppedRunLeavesTheTableEmpty) {
  Loads();
  core::ImportProgress progress;
  progress.step = [](int position) {
    if (position == 1) throw std::runtime_error("durduruldu");
  };
  auto result = Run({Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"2"}),
                     Line("33333", "Öğr.Gör.", "CAN", "ÇELİK", "", "NÖ_T", {"2"})},
                    "Normal Öğretim", progress);
  EXPECT_EQ(result.failure, "durduruldu");
  EXPECT_EQ(result.count, 0);
  EXPECT_EQ(result.rows, 0);
  EXPECT_FALSE(loads_->ControlsDisabled());
  loads_.reset();
  hocalar_.reset();
  EXPECT_EQ(IntegrityOf(workPath_), "ok");
  EXPECT_EQ(IntegrityOf(hocalarPath_), "ok");
  EXPECT_EQ(OpenTable(workPath_, "ilkyükler")->RecordCount(), 0);
}

// The disk holding the month's file fills up, or one write fails, while
// the loads of 300 lecturers are read: the list stays empty (so "VRÜBS den
// oku" can be run again), the register untouched, and the clerk is told why.
TEST_F(InitialLoadImport, AStoreFailureEndsTheRunAndLeavesBothFilesAsTheyWere) {
  // Builds a register of 300 lecturers with distinct identity numbers and IBANs, each with Kontrol
  // ">". Each lecturer has an NÖ_T and an NÖ_PM line, which merge into one row, so there are 300
  // rows and writes 1, 150 and 300 fall on the first, a middle and the last row.
  hocalar_.reset();
  std::filesystem::remove(hocalarPath_);
  std::vector<Record> register_;
  Lines lines;
  for (int i = 0; i < 300; ++i) {
    const std::string staff = std::to_string(50000 + i);
    const auto serial = static_cast<std::uint32_t>(i);
    Record hoca = Hoca(staff, "Öğr.Gör.", "AD", "SOYAD" + std::to_string(i), valid_numbers::IdentityNumber(serial));
    hoca.Set("Banno", valid_numbers::Iban(serial));
    register_.push_back(hoca);
    lines.push_back(Line(staff, "Öğr.Gör.", "AD", "SOYAD", "", "NÖ_T", {"2", "3", "", "4"}));
    lines.push_back(Line(staff, "Öğr.Gör.", "AD", "SOYAD", "", "NÖ_PM", {"", "1", "", "", "2", "3"}));
  }
  Fill(hocalarPath_, core::HocalarTableDef(), register_);
  const std::vector<StoreFailure> cases = {
      {"disk full", true, 0, "Diskte yer kalmadı"},
      {"the first row fails", false, 1, table_fixture::kInjectedFailure},
      {"a row half-way fails", false, 150, table_fixture::kInjectedFailure},
      {"the last row fails", false, 300, table_fixture::kInjectedFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are closed, and the work file is rebuilt empty so each case starts the same. The
    // register is reopened, and the bytes of both files are taken.
    loads_.reset();
    hocalar_.reset();
    std::filesystem::remove(workPath_);
    Loads();
    hocalar_ = OpenTable(hocalarPath_, "Hocalar", "Soyadi");
    const std::string loadsBefore = Contents(workPath_);
    const std::string registerBefore = Contents(hocalarPath_);
    auto fault = c.full ? table_fixture::StoreFault::DiskFull(*loads_->GetDatabase(), 2)
                        : table_fixture::StoreFault::FailingRow("ilkyükler", c.failingWrite);
    const auto result = Run(lines);
    fault.End();
    EXPECT_EQ(result.failure.rfind(c.reason, 0), 0u) << result.failure;
    EXPECT_EQ(result.count, 0);
    EXPECT_THAT(result.lines, IsEmpty());
    EXPECT_EQ(result.rows, 0);
    // Checked on the still-open table before it is closed, then again as bytes on disk below.
    EXPECT_TRUE(loads_->IsEmpty());
    loads_.reset();
    hocalar_.reset();
    EXPECT_EQ(Contents(workPath_), loadsBefore);
    EXPECT_EQ(Contents(hocalarPath_), registerBefore);
    EXPECT_EQ(IntegrityOf(workPath_), "ok");
  }
}

// An earlier imported row for 11111 has Monday 2, and a typed row for 33333 has Monday 1 with ">".
// The import merges 3 into the earlier row, making 5, and leaves the typed row alone. It adds
// 44444 as Sirano 5, one above the highest existing 4, and only that new row is counted.
TEST_F(InitialLoadImport, RowsOfAnEarlierRunAreMergedIntoOthersLeftAlone) {
  Record earlier{{"Sicilno", "11111"}, {"Sirano", "1"}, {"T01", "2"}, {"Kontrol", "VRBSden"}};
  Record typed{{"Sicilno", "33333"}, {"Sirano", "4"}, {"T01", "1"}, {"Kontrol", ">"}};
  Loads(core::IlkyuklerTableDef(), {earlier, typed});
  auto result = Run({Line("11111", "Prof.Dr.", "ALİ", "VELİ", "", "NÖ_T", {"3"}),
                     Line("33333", "Öğr.Gör.", "CAN", "ÇELİK", "", "NÖ_T", {"3"}),
                     Line("44444", "Okutman", "EDA", "ŞEN", "", "NÖ_T", {"1"})});
  EXPECT_EQ(result.count, 1);
  auto rows = Rows(*loads_);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Get("T01"), "5");
  EXPECT_EQ(rows[1].Get("T01"), "1");
  EXPECT_EQ(rows[2].Get("Sicilno"), "44444");
  EXPECT_EQ(rows[2].Get("Sirano"), "5");
}

}  // namespace
