/*
 * Tests reading the tax-base text file from the USB stick and importing it into the initial-load
 * table. ParseTaxBaseText turns raw bytes into Sicilno and Matrahi pairs, or into a TaxBaseFault
 * that gives a kind, a line number and the line's text. ReadTaxBases adds two more refusals: a
 * failing stream and a size limit. ImportTaxBases finds the stick through a VolumeProvider and
 * asks two confirmations through the scripted message box. It then zeroes every base in the list
 * and writes the ones it read, and reports an outcome and a count. The TaxBaseImport fixture
 * starts with three rows at 500.00, so every failure test can check that the file is unchanged and
 * still passes an integrity check.
 */
#include "core/lists/tax_base_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/tables/initial_loads.h"
#include "core/base/message_box.h"
#include "core/files/removable_disk.h"
#include "core/base/schema.h"
#include "core/table_fixture.h"
#include "core/test_folder.h"

namespace {

using core::TaxBaseFault;
using table_fixture::IntegrityOf;
using test_folder::TempFolder;
using test_folder::WriteFile;

// The cases show that blanks are removed before the line is split. The first five characters
// become the staff number and characters 6 to 25 the base, which is cut, not rounded, to two
// decimals: "1520.755" gives "1520.75". A second line with the same staff number and the same
// amount merges into one entry.
TEST(TaxBaseFile, LinesAsTheRectorateWritesThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::map<std::string, std::string> bases;  // Sicilno -> Matrahi
  };
  const std::vector<Case> cases = {
      {"blanks removed, then cut to kuruş", "12345      1520.755\r\n", {{"12345", "1520.75"}}},
      {"a number spread by blanks", "1 2 3 4 5 1000\r\n", {{"12345", "1000.00"}}},
      {"LF only, last line without end", "11111 10\n22222 20.5", {{"11111", "10.00"}, {"22222", "20.50"}}},
      {"empty and blank lines skipped", "\r\n   \r\n33333 7\r\n\r\n", {{"33333", "7.00"}}},
      {"leading point and zeros", "44444 .5\n55555 0012.30\n", {{"44444", "0.50"}, {"55555", "12.30"}}},
      {"only characters 6 to 25 are the base", "66666 12345678901234567890123", {}},
      {"the same base twice is one person", "77777 5\n77777 5.00\n", {{"77777", "5.00"}}},
      {"tab around the base trimmed", "88888\t42\t\r\n", {{"88888", "42.00"}}},
      {"byte-order mark skipped",
       "\xEF\xBB\xBF"
       "99999 3\n",
       {{"99999", "3.00"}}},
      {"Windows-1254 letters in a staff number",
       "A\xDE"
       "123 8\n",
       {{"AŞ123", "8.00"}}},
      {"twelve characters of amount", "12121 999999999.999", {{"12121", "999999999.99"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const core::TaxBaseRead read = core::ParseTaxBaseText(c.bytes);
    // An empty expected map means the file must be refused; only the presence of a fault is
    // checked.
    if (c.bases.empty()) {
      ASSERT_TRUE(read.fault.has_value());
      continue;
    }
    ASSERT_FALSE(read.fault.has_value()) << read.fault->line << " " << read.fault->text;
    std::map<std::string, std::string> got;
    // Collecting into a map makes the comparison independent of the order in which the bases are
    // returned.
    for (const auto& b : read.bases) got[b.Sicilno] = b.Matrahi;
    EXPECT_EQ(got, c.bases);
  }
}

// Lines are numbered from 1 and empty lines are counted too. The fault's text is the line as
// written, without its line end.
TEST(TaxBaseFile, BadLinesNameTheirNumberAndText) {
  struct Case {
    const char* name;
    std::string bytes;
    int line;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"short staff number", "11111 1\n1234\n", 2, "1234"},
      {"no base", "11111\n", 1, "11111"},
      {"negative base", "11111 -5\n", 1, "11111 -5"},
      {"comma", "11111 1,5\n", 1, "11111 1,5"},
      {"two points", "11111 1.2.3\n", 1, "11111 1.2.3"},
      {"exponent", "11111 1E3\n", 1, "11111 1E3"},
      {"only a point", "11111 .\n", 1, "11111 ."},
      {"amount of thirteen characters", "11111 9999999999.99\n", 1, "11111 9999999999.99"},
      {"bad last line after good ones", "11111 1\r\n22222 2\r\n33333 x\r\n", 3, "33333 x"},
      {"after an empty line the count goes on", "\r\n\r\n11111 ?\r\n", 3, "11111 ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const core::TaxBaseRead read = core::ParseTaxBaseText(c.bytes);
    ASSERT_TRUE(read.fault.has_value());
    EXPECT_EQ(read.fault->kind, TaxBaseFault::Kind::BadLine);
    EXPECT_EQ(read.fault->line, c.line);
    EXPECT_EQ(read.fault->text, c.text);
  }
}

TEST(TaxBaseFile, OneStaffNumberWithTwoBasesRefusesTheFile) {
  const core::TaxBaseRead read = core::ParseTaxBaseText("11111 10\n22222 5\n11111 12\n");
  ASSERT_TRUE(read.fault.has_value());
  EXPECT_EQ(read.fault->kind, TaxBaseFault::Kind::TwoBases);
  EXPECT_EQ(read.fault->otherLine, 1);
  EXPECT_EQ(read.fault->line, 3);
  const std::string message = core::TaxBaseFailureMessage("/media/BORVEK2000/RektorlukMatrah.txt", *read.fault);
  EXPECT_EQ(message,
            "Hata oluştu, MATRAH okuma tamamlanamadı\r\rUSB bellek takılı değil veya "
            "/media/BORVEK2000/RektorlukMatrah.txt dosyası bozuk\r\r"
            "Aynı sicile iki farklı matrah verilmiş:\r1. satır: 11111 10\r3. satır: 11111 12");
}

TEST(TaxBaseFile, LongLinesAreCutAt255Characters) {
  // Characters 256 on are never seen, so a bad tail past them does not count.
  std::string line = "11111 7" + std::string(248, ' ') + "x";
  EXPECT_FALSE(core::ParseTaxBaseText(line).fault.has_value());
  line = "11111 7" + std::string(247, ' ') + "x";
  EXPECT_TRUE(core::ParseTaxBaseText(line).fault.has_value());
}

// A stream that gives some bytes and then fails, as a file on a stick pulled
// out in the middle of the read.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string first) : first_(std::move(first)) {
    // setg exposes the whole string; once it is consumed, the stream calls underflow, which fails.
    setg(first_.data(), first_.data(), first_.data() + first_.size());
  }

 protected:
  // The stream either turns this exception into badbit or rethrows it, depending on its exception
  // mask. In both cases ReadTaxBases must report Unreadable.
  int_type underflow() override { throw std::ios_base::failure("Giriş/çıkış hatası"); }

 private:
  std::string first_;
};

TEST(TaxBaseFile, AStreamFailingHalfWayIsUnreadable) {
  FailingBuffer buffer("11111 10\r\n22222 20\r\n");
  std::istream in(&buffer);
  const core::TaxBaseRead read = core::ReadTaxBases(in);
  ASSERT_TRUE(read.fault.has_value());
  EXPECT_EQ(read.fault->kind, TaxBaseFault::Kind::Unreadable);
  // Nothing is kept from the good lines read before the failure.
  EXPECT_TRUE(read.bases.empty());
}

TEST(TaxBaseFile, FilesOver16MegabytesAreRefused) {
  // The limit is inclusive: exactly kTaxBaseFileLimit bytes are accepted and one more is refused.
  // The content is only newlines, so size alone decides.
  std::string big(core::kTaxBaseFileLimit + 1, '\n');
  std::istringstream in(big);
  const core::TaxBaseRead read = core::ReadTaxBases(in);
  ASSERT_TRUE(read.fault.has_value());
  EXPECT_EQ(read.fault->kind, TaxBaseFault::Kind::TooLarge);
  std::istringstream exact(std::string(core::kTaxBaseFileLimit, '\n'));
  EXPECT_FALSE(core::ReadTaxBases(exact).fault.has_value());
}

// A temporary folder acting as the stick labelled "BORVEK2000".
class StickFolder : public core::VolumeProvider {
 public:
  explicit StickFolder(std::string mountPoint) : mountPoint_(std::move(mountPoint)) {}
  // When plugged, reports one volume with the expected label at the folder's path; when not,
  // reports none.
  std::vector<core::Volume> ListVolumes() override {
    if (!plugged) return {};
    return {core::Volume{mountPoint_, std::string(core::kUsbLabel), 1 << 20}};
  }
  bool plugged = true;

 private:
  std::string mountPoint_;
};

class TaxBaseImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each row starts at 500.00 so any zeroing or write shows up in Bases().
    std::filesystem::create_directories(stick_.path() / "stick");
    volumes_ = std::make_shared<StickFolder>((stick_.path() / "stick").string());
    path_ = work_ / "mart2024.mdb";
    std::vector<core::Record> rows;
    const char* numbers[] = {"11111", "22222", "33333"};
    for (int i = 0; i < 3; ++i) {
      rows.push_back({{"Sicilno", numbers[i]}, {"Sirano", std::to_string(i + 1)}, {"Matrahi", "500.00"}});
    }
    table_fixture::Fill(path_, core::IlkyuklerTableDef(), rows);
    table_ = table_fixture::OpenTable(path_, core::kInitialLoadTable);
  }

  // Writes the file under its mixed-case name; TheFileNameIsFoundWhateverItsCase uses upper case
  // instead.
  void Stick(const std::string& bytes) { WriteFile(stick_.path() / "stick" / "RektorlukMatrah.txt", bytes); }

  // Answers "Evet" and types "OKU".
  void Confirm() {
    // The queued answer serves the first question and the queued input serves the "SON UYARI:"
    // prompt, in that order.
    box_->QueueAnswer("E");
    box_->QueueInput("OKU");
  }

  std::map<std::string, std::string> Bases() {
    // Reads through a fresh open, so the checks see what reached the file rather than table_'s
    // buffer.
    auto t = table_fixture::OpenTable(path_, core::kInitialLoadTable);
    std::map<std::string, std::string> out;
    for (t->First(); !t->Eof(); t->Next()) out[t->Text("Sicilno")] = t->Text("Matrahi");
    return out;
  }

  const std::map<std::string, std::string> untouched_ = {{"11111", "500.00"}, {"22222", "500.00"}, {"33333", "500.00"}};
  TempFolder stick_{"borvek-stick"};
  TempFolder work_{"borvek-matrah"};
  std::shared_ptr<StickFolder> volumes_;
  std::string path_;
  std::unique_ptr<store::Table> table_;
  core::ScopedScriptedMessageBox box_;
};

TEST_F(TaxBaseImport, AGoodFileZeroesAndReadsThePeopleOfTheList) {
  // 11111 is cut to 1520.75; 99999 is not in the list and is ignored; 33333 appears twice with the
  // same amount and counts once; 22222 is absent from the file and stays zeroed. That gives a
  // count of 2.
  Stick("11111      1520.755\r\n99999 10\r\n33333 1000\r\n33333 1000.00\r\n");
  Confirm();
  std::string label;
  core::TaxBaseImportHooks hooks;
  hooks.showLabel = [&](const std::string& l) { label = l; };
  const auto report = core::ImportTaxBases(*table_, *volumes_, hooks);
  EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::Read);
  EXPECT_EQ(report.count, 2);  // 33333 twice is one person; 99999 is not listed
  EXPECT_EQ(label, "BORVEK2000");
  EXPECT_EQ(Bases(),
            (std::map<std::string, std::string>{{"11111", "1520.75"}, {"22222", "0.00"}, {"33333", "1000.00"}}));
  const auto& shown = box_->Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].message,
            "1-Listedeki Matrahlar SIFIRlanacak\r2-Matrahlar USB bellekteki RektorlukMatrah.txt dosyasından "
            "OKUnacak\r\rBu dosyada rektörlükten gelen son MATRAHlar olduğundan emin olmalısınız.\r\rDevam edeyim mi?");
  EXPECT_EQ(shown[1].title, "SON UYARI:");
  EXPECT_EQ(shown[1].message, "OKU yazarak onaylayınız");
  EXPECT_EQ(shown[2].message, "Tüm MATRAHlar sıfırlandı\r\r2 kişinin MATRAHı USB bellekten okundu");
  EXPECT_EQ(shown[2].title, "BİLGİ:");
  // After the import the cursor is back on the first record.
  EXPECT_EQ(table_->RecNo(), 1);
}

TEST_F(TaxBaseImport, NoMatchingStaffNumberLeavesEveryBaseZero) {
  Stick("99999 10\r\n");
  Confirm();
  const auto report = core::ImportTaxBases(*table_, *volumes_);
  EXPECT_EQ(report.count, 0);
  // The zeroing happens even when no line matches, so every base ends at "0.00".
  for (const auto& [sicil, base] : Bases()) EXPECT_EQ(base, "0.00") << sicil;
  EXPECT_EQ(box_->Shown().back().message, "Tüm MATRAHlar sıfırlandı\r\r0 kişinin MATRAHı USB bellekten okundu");
}

TEST_F(TaxBaseImport, ABadLastLineChangesNothing) {
  Stick("11111 10\r\n22222 20\r\n33333 3O\r\n");
  Confirm();
  const auto report = core::ImportTaxBases(*table_, *volumes_);
  EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::Failed);
  EXPECT_EQ(Bases(), untouched_);
  EXPECT_EQ(box_->Shown().back().message, "Hata oluştu, MATRAH okuma tamamlanamadı\r\rUSB bellek takılı değil veya " +
                                              report.path + " dosyası bozuk\r\r3. satır: 33333 3O");
  EXPECT_EQ(IntegrityOf(path_), "ok");
}

TEST_F(TaxBaseImport, AReadFailingHalfWayChangesNothing) {
  Stick("11111 10\r\n22222 20\r\n");
  Confirm();
  core::TaxBaseImportHooks hooks;
  // Replaces how the file is opened, so the stream fails after "11111 10\r\n222" and the second
  // line never completes. The message then names no line.
  hooks.open = [](const std::string&) -> std::unique_ptr<std::istream> {
    struct Stream : std::istream {
      FailingBuffer buffer{"11111 10\r\n222"};
      // The base is built before the member buffer exists, so it starts with nullptr and rdbuf
      // attaches the buffer afterwards.
      Stream() : std::istream(nullptr) { rdbuf(&buffer); }
    };
    return std::make_unique<Stream>();
  };
  const auto report = core::ImportTaxBases(*table_, *volumes_, hooks);
  EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::Failed);
  EXPECT_EQ(Bases(), untouched_);
  EXPECT_EQ(box_->Shown().back().message, "Hata oluştu, MATRAH okuma tamamlanamadı\r\rUSB bellek takılı değil veya " +
                                              report.path + " dosyası bozuk");
  EXPECT_EQ(IntegrityOf(path_), "ok");
}

TEST_F(TaxBaseImport, AWriteRefusedByTheFileChangesNothing) {
  Stick("11111 10\r\n22222 20\r\n33333 30\r\n");
  // Only the update of 33333 is refused, which comes after the other rows' writes. Bases() must
  // still show 500.00 everywhere, so those earlier writes must not survive.
  table_->GetDatabase()->Execute(
      "CREATE TRIGGER refuse BEFORE UPDATE ON \"ilkyükler\" WHEN NEW.Sicilno = '33333' "
      "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
  Confirm();
  const auto report = core::ImportTaxBases(*table_, *volumes_);
  EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::Failed);
  EXPECT_EQ(Bases(), untouched_);
  // The file's own refusal is named by the file and SQLite's code; its
  // English words are no message for the clerk.
  EXPECT_NE(box_->Shown().back().message.find("Veritabanı işlemi yapılamadı: "), std::string::npos)
      << box_->Shown().back().message;
  EXPECT_NE(box_->Shown().back().message.find("mart2024.mdb (SQLite hata kodu "), std::string::npos)
      << box_->Shown().back().message;
  EXPECT_EQ(IntegrityOf(path_), "ok");
}

// The disk of the month's file fills up, one write fails after 500 of 1000
// bases were written, or another program holds the file: not one base is
// zeroed or read, the file is sound, and the clerk reads why, first, without
// the stick or its file being blamed.
TEST_F(TaxBaseImport, AFullDiskOrAFailingWriteChangesNoBaseAndSaysWhy) {
  const std::string path = work_ / "nisan2024.mdb";
  std::vector<core::Record> rows;
  std::string bases;
  // Each of the 1000 rows gets a base in the file, so the failing write at row 500 happens halfway
  // through.
  for (int i = 0; i < 1000; ++i) {
    const std::string sicil = std::to_string(20000 + i);
    rows.push_back({{"Sicilno", sicil}, {"Sirano", std::to_string(i + 1)}});
    bases += sicil + " 123456789.12\r\n";
  }
  table_fixture::Fill(path, core::IlkyuklerTableDef(), rows);
  Stick(bases);
  enum class Fault { Full, FailingWrite, Locked };
  struct Case {
    const char* name;
    Fault fault;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"disk full", Fault::Full, "Diskte yer kalmadı, veritabanı yazılamıyor: " + path},
      {"one write fails", Fault::FailingWrite, table_fixture::kInjectedFailure},
      {"held by another program", Fault::Locked, "Veritabanı başka bir program tarafından kilitli: " + path}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = table_fixture::Contents(path);
    auto table = table_fixture::OpenTable(path, core::kInitialLoadTable);
    std::optional<table_fixture::StoreFault> fault;
    if (c.fault == Fault::Full) fault.emplace(table_fixture::StoreFault::DiskFull(*table->GetDatabase(), 2));
    if (c.fault == Fault::FailingWrite) {
      fault.emplace(table_fixture::StoreFault::FailingRow(core::kInitialLoadTable, 500));
    }
    // BEGIN IMMEDIATE on a second connection takes SQLite's write lock, so the import cannot write
    // the file.
    sqlite3* other = nullptr;
    if (c.fault == Fault::Locked) {
      ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    box_->Clear();
    Confirm();
    const auto report = core::ImportTaxBases(*table, *volumes_);
    if (fault) fault->End();
    // sqlite3_close with a null pointer is a harmless no-op, so the cases without a second
    // connection need no check.
    sqlite3_close(other);
    EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::Failed);
    ASSERT_FALSE(box_->Shown().empty());
    EXPECT_EQ(box_->Shown().back().title, "HATA:");
    // The reason replaces the paragraph about the stick and the file, and the message ends by
    // saying the bases were not changed.
    EXPECT_EQ(box_->Shown().back().message,
              "Hata oluştu, MATRAH okuma tamamlanamadı\r\r" + c.reason + "\r\rMatrahlar değiştirilmedi.");
    // The rows were filled without a Matrahi, and the current row still reads empty after the
    // failure.
    EXPECT_EQ(table->Text("Matrahi"), "");
    table.reset();
    EXPECT_EQ(table_fixture::Contents(path), before);
    EXPECT_EQ(IntegrityOf(path), "ok");
  }
}

TEST_F(TaxBaseImport, TheClerkMustTypeOkuExactly) {
  Stick("11111 10\r\n");
  // Each mistyped word declines, even "OKU" with a trailing blank.
  for (const char* typed : {"oku", "OKU ", "OKUMA", ""}) {
    SCOPED_TRACE(typed);
    box_->QueueAnswer("E");
    box_->QueueInput(std::string(typed));
    EXPECT_EQ(core::ImportTaxBases(*table_, *volumes_).outcome, core::TaxBaseImportOutcome::Declined);
    EXPECT_EQ(Bases(), untouched_);
  }
  // A "H" answer declines at the first question. No input is queued for it, and PendingInputs of 0
  // shows the four earlier inputs were all taken.
  box_->QueueAnswer("H");
  EXPECT_EQ(core::ImportTaxBases(*table_, *volumes_).outcome, core::TaxBaseImportOutcome::Declined);
  EXPECT_EQ(box_->PendingInputs(), 0u);
  EXPECT_EQ(Bases(), untouched_);
}

TEST_F(TaxBaseImport, WithoutTheStickOrTheFile) {
  volumes_->plugged = false;
  std::string label;
  core::TaxBaseImportHooks hooks;
  hooks.showLabel = [&](const std::string& l) { label = l; };
  // Without a volume the label shows "Takılı değil" and a single notice box appears.
  EXPECT_EQ(core::ImportTaxBases(*table_, *volumes_, hooks).outcome, core::TaxBaseImportOutcome::NoDisk);
  EXPECT_EQ(label, "Takılı değil");
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, "USB bellek takılı değil, takın ve Tamam tıklayın");

  volumes_->plugged = true;
  box_->Clear();
  // With the stick back but no file on it, the outcome is NoFile and the message names the path
  // looked for.
  const auto report = core::ImportTaxBases(*table_, *volumes_, hooks);
  EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::NoFile);
  ASSERT_EQ(box_->Shown().size(), 1u);
  EXPECT_EQ(box_->Shown()[0].message, "USB bellekte " + report.path + " dosyası bulunamadı");
  EXPECT_EQ(Bases(), untouched_);
}

// Refusals that need no question: a file over 16 MB is refused before the
// clerk is asked to zero every base for it, a link or a folder in the file's
// place is not followed; no base changes.
TEST_F(TaxBaseImport, AFileTheImportWillNotReadIsRefusedBeforeTheQuestion) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& file)> make;
    std::string messageEnd;
  };
  // A valid file outside the stick: if the link were followed, the bases would change.
  const std::filesystem::path outside = work_.path() / "RektorlukMatrah.txt";
  WriteFile(outside, "11111 10\r\n22222 20\r\n33333 30\r\n");
  const std::vector<Case> cases = {
      {"over 16 MB",
       [](const std::filesystem::path& file) {
         WriteFile(file, "11111 10\r\n");
         // resize_file pads the file with zero bytes up to one byte over the limit.
         std::filesystem::resize_file(file, core::kTaxBaseFileLimit + 1);
       },
       " dosyası bozuk\r\rDosya 16 MB den büyük"},
      {"a link off the stick",
       [&](const std::filesystem::path& file) { std::filesystem::create_symlink(outside, file); },
       " bir bağlantı (sembolik bağ); program bağlantıları izlemez.\r\r"
       "Bağlantıyı kaldırıp yerine dosyanın kendisini koyunuz."},
      {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "a"); },
       " bir klasör; bu adda bir dosya olmalıdır.\r\rKlasörü başka bir yere taşıyınız ya da adını değiştiriniz."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = stick_.path() / "stick" / "RektorlukMatrah.txt";
    // remove_all clears the previous case's file, link or folder; for a link it removes the link,
    // not its target.
    std::filesystem::remove_all(file);
    c.make(file);
    box_->Clear();
    Confirm();
    const auto report = core::ImportTaxBases(*table_, *volumes_);
    EXPECT_EQ(report.outcome, core::TaxBaseImportOutcome::Failed);
    ASSERT_EQ(box_->Shown().size(), 1u);
    EXPECT_TRUE(box_->Shown()[0].message.ends_with(report.path + c.messageEnd)) << box_->Shown()[0].message;
    EXPECT_EQ(box_->Shown()[0].title, "HATA:");
    // The one box shown is the refusal: no question, no typed "OKU".
    EXPECT_EQ(box_->PendingInputs(), 1u);
    EXPECT_EQ(Bases(), untouched_);
    box_->Clear();
  }
}

TEST_F(TaxBaseImport, TheFileNameIsFoundWhateverItsCase) {
  // Only the upper-case name exists on the stick, and the import still finds and reads it.
  WriteFile(stick_.path() / "stick" / "REKTORLUKMATRAH.TXT", "22222 22\r\n");
  Confirm();
  EXPECT_EQ(core::ImportTaxBases(*table_, *volumes_).count, 1);
  EXPECT_EQ(Bases().at("22222"), "22.00");
}

// The sqlite3 program of the machine agrees that the file is sound after a
// refused import; CI installs it, a developer's machine may not have it.
TEST_F(TaxBaseImport, TheSqliteProgramFindsTheFileSound) {
  // The bad line "22222 bozuk" makes the import refuse; the external sqlite3 program then checks
  // the file.
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 program not installed";
  Stick("11111 10\r\n22222 bozuk\r\n");
  Confirm();
  core::ImportTaxBases(*table_, *volumes_);
  // Closed first so the external program finds no open handle on the file.
  table_->Close();
  const std::string command = "sqlite3 '" + path_ + "' 'PRAGMA integrity_check;'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char output[64] = {};
  // At most 63 bytes are read into the 64-byte buffer; a healthy file prints exactly "ok\n", and a
  // zero pclose means the program exited successfully.
  const std::size_t n = std::fread(output, 1, sizeof output - 1, pipe);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(std::string(output, n), "ok\n");
}

}  // namespace
