/*
 * Checks the store layer against database files made in the fixture's folder dir_. It covers how a
 * path or a Jet-style connection text becomes one file on disk: the file name is matched
 * case-blind, the folder is never guessed, and a file or journal that links out of its folder is
 * refused. Opening hands out one shared Database per file, so tables opened under different
 * spellings share it and its transaction, while a file replaced under the same name is opened
 * afresh. The Transactions fixture starts each case from a three-row file and checks with OnDisk
 * that uncommitted, doomed or failed changes leave the file as before and that open cursors reload
 * to match. Other cases make writes fail through a page cap, a write hook, a rollback behind the
 * store's back and a lock held by a second SQLite connection.
 */
#include <chrono>
#include <fstream>
#include <functional>

#include "sqlite_checks.h"
#include "store/backup.h"
#include "store/file_names.h"
#include "store_fixture.h"

namespace store {
namespace {

using testing::IntegrityOf;
using testing::Lecturer;
using testing::PageCount;
using testing::StoreTest;

using Database_ = StoreTest;

// Sorted so comparing with an expected list does not depend on directory order; the tests use it
// to prove an open or create left no extra file, folder or journal beside the expected ones.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Opening a missing file must never create it. If any route made yok.mdb as a side effect,
// FilesIn(dir_) would list it after that case.
TEST_F(Database_, MissingFileRaisesAndCreatesNothing) {
  const std::string missing = PathOf("yok.mdb");
  struct Case {
    const char* name;
    // Each open route is wrapped in a lambda so one loop can try them all and catch the same error
    // type.
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"Database::Open", [&] { Database::Open(missing); }},
      {"OpenConnection", [&] { Database::OpenConnection(BuildConnectionString(dir_.string(), "yok.mdb")); }},
      {"Table::Open by path", [&] { OpenTable(missing); }},
      {"Table::Open by connection text", [&] { OpenTable(BuildConnectionString(dir_.string(), "yok.mdb")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.open();
      // ADD_FAILURE rather than FAIL, so the loop still checks that the folder stayed empty for
      // this route and goes on to the next.
      ADD_FAILURE() << "no error raised";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find("Veritabanı dosyası bulunamadı"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(FilesIn(dir_).empty());
  }
}

TEST_F(Database_, MissingTableRaisesAtOpen) {
  // The file exists but holds no table of that name. Open must raise the exact message, leave the
  // Table inactive, and leave no other file beside hocalar.mdb.
  const std::string path = MakeFile("hocalar.mdb", {});
  Table t;
  t.SetConnectionString(path);
  t.SetTableName("ilkyükler");
  try {
    t.Open();
    FAIL() << "no error raised";
  } catch (const StoreError& e) {
    EXPECT_STREQ(e.what(), "Tablo bulunamadı: ilkyükler");
  }
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"hocalar.mdb"});
}

TEST_F(Database_, FileThatIsNotADatabaseRaises) {
  // Plain text under a .mdb name must be refused, not taken for an empty database.
  std::ofstream(PathOf("bos.mdb")) << "Bu bir veritabani degil, sadece metin.\n";
  EXPECT_THROW(Database::Open(PathOf("bos.mdb")), StoreError);
}

TEST_F(Database_, TableNameIsMatchedCaseBlind) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  // The fixture's table is asked for as HOCALAR and still found, with its one row.
  auto t = OpenTable(path, "HOCALAR");
  EXPECT_EQ(t->RecordCount(), 1);
}

TEST_F(Database_, DescribeReadsBackTypesWidthsAndKeys) {
  // Integer, text, float and boolean fields. Only text fields carry a width, and two fields are
  // unique; Describe must return them in the same order.
  const TableDef def{"ilkyükler",
                     {{"Sirano", FieldType::Integer, 0},
                      {"Sicilno", FieldType::Text, 5},
                      {"Adi", FieldType::Text, 80},
                      {"Brut", FieldType::Float, 0},
                      {"Normal", FieldType::Boolean, 0},
                      {"TCKimlik", FieldType::Text, 11}},
                     {"Sicilno", "TCKimlik"}};
  auto db = Database::Create(PathOf("test.mdb"), {def});
  ASSERT_TRUE(db->HasTable("ilkyükler"));
  EXPECT_FALSE(db->HasTable("anaveriler"));
  const TableDef back = db->Describe("ilkyükler");
  EXPECT_EQ(back.name, def.name);
  ASSERT_EQ(back.fields.size(), def.fields.size());
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    SCOPED_TRACE(def.fields[i].name);
    EXPECT_EQ(back.fields[i].name, def.fields[i].name);
    EXPECT_EQ(back.fields[i].type, def.fields[i].type);
    EXPECT_EQ(back.fields[i].width, def.fields[i].width);
  }
  EXPECT_EQ(back.uniqueFields, def.uniqueFields);
  EXPECT_THROW(db->Describe("yok"), StoreError);
}

TEST_F(Database_, CreateRefusesAnExistingFileWhateverItsCase) {
  MakeFile("Bos.mdb", {{"1", "Ak"}});
  // Bos.mdb exists, so creating bos.mdb must be refused as the same file under a case-blind
  // lookup. The old row must survive and no second file may appear.
  EXPECT_THROW(Database::Create(PathOf("bos.mdb"), {testing::LecturerTable()}), StoreError);
  EXPECT_EQ(OnDisk(PathOf("Bos.mdb"), "Soyadi"), std::vector<std::string>{"Ak"});
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"Bos.mdb"});
}

// The folder and file are joined with a backslash inside Data Source, whatever separators the
// folder uses, and an empty folder gives a leading backslash. A folder with a semicolon or quote
// instead gets a quoted value joined with a slash, each inner quote doubled.
TEST(ConnectionText, IsBuiltExactly) {
  struct Case {
    std::string folder, file, expected;
  };
  const std::vector<Case> cases = {
      {"c:\\borvek2000\\fbe", "bos.mdb",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\borvek2000\\fbe\\bos.mdb;Persist Security Info=False"},
      {"/home/katip/fbe", "hocalar.mdb",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/katip/fbe\\hocalar.mdb;Persist Security Info=False"},
      {"", "GiTRB.mdb", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\\GiTRB.mdb;Persist Security Info=False"},
      {"/home/a;b", "bos.mdb",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/home/a;b/bos.mdb\";Persist Security Info=False"},
      {"/home/\"x\"", "bos.mdb",
       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/home/\"\"x\"\"/bos.mdb\";Persist Security Info=False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(BuildConnectionString(c.folder, c.file), c.expected);
  }
}

// The key is matched without case and the value is trimmed; a missing or empty Data Source gives
// an empty path. Quotes protect semicolons and backslashes, and unquoted backslashes become
// slashes: c:\borvek2000\fbe\Bos.mdb reads c:/borvek2000/fbe/Bos.mdb.
TEST(ConnectionText, DataSourcePartBecomesAPath) {
  struct Case {
    std::string text, expected;
  };
  const std::vector<Case> cases = {
      {BuildConnectionString("/tmp/yok-klasor/fbe", "test.mdb"), "/tmp/yok-klasor/fbe/test.mdb"},
      {BuildConnectionString("c:\\borvek2000\\fbe", "Bos.mdb"), "c:/borvek2000/fbe/Bos.mdb"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;data source= /a/b.mdb ;Persist Security Info=False", "/a/b.mdb"},
      {"Data Source=/a/b.mdb", "/a/b.mdb"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False", ""},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=;Persist Security Info=False", ""},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source= '/a;b\\c.mdb' ;Persist Security Info=False", "/a;b\\c.mdb"},
      {"Data Source=\"/a/\"\"b\"\".mdb", "/a/\"b\".mdb"},  // a quote left open ends with the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DataSourcePath(c.text), c.expected);
  }
}

// A folder of this system may be named with anything a file name holds; the
// connection text carries it whole, and the database in it opens.
TEST_F(Database_, AFolderOfAnyNameReachesTheStoreWhole) {
  // Names with semicolons, an embedded Data Source key, quotes, leading or trailing blanks, a
  // backslash, Turkish letters and a 200-character run. Each must come back unchanged from
  // BuildConnectionString and DataSourcePath.
  const std::vector<std::string> names = {
      "a;b",
      "Data Source=x;Persist Security Info=True",
      "x=y",
      "o'brien",
      "\"tırnak\"",
      " baştaki",
      "sondaki ",
      "ters\\bölü",
      "şİğüÇöı",
      "'a;b'",
      std::string(200, 'k'),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string folder = PathOf(name);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    Database::Create(folder + "/Bos.mdb", {testing::LecturerTable()});
    // The file is created as Bos.mdb and asked for as bos.mdb, then BOS.MDB. This also exercises
    // case-blind resolution inside an oddly named folder, and the Database's Path must carry the
    // spelling on disk.
    EXPECT_EQ(DataSourcePath(BuildConnectionString(folder, "bos.mdb")), folder + "/Bos.mdb");
    const auto t = OpenTable(BuildConnectionString(folder, "BOS.MDB"));
    EXPECT_EQ(t->GetDatabase()->Path(), folder + "/Bos.mdb");
  }
}

// A database is read and written where a link leads, and its journal beside
// it: a file of a folder that leads out of the folder is not opened, nor
// copied, whatever the link's name.
TEST_F(Database_, AFileOrJournalLeadingOutOfItsFolderIsNotOpened) {
  namespace fs = std::filesystem;
  // Layout: hocalar.mdb links to a database outside fbe, and gitrb.mdb is real but its journal
  // name links outside. test.mdb links to a file in fbe/alt, and klasor links to the outside
  // folder as a whole.
  const fs::path work = dir_ / "fbe";
  const fs::path outside = dir_ / "disari";
  fs::create_directories(work / "alt");
  fs::create_directories(outside);
  const auto make = [](const fs::path& path) { Database::Create(path.string(), {testing::LecturerTable()}); };
  make(outside / "dis.mdb");
  fs::create_symlink(outside / "dis.mdb", work / "hocalar.mdb");
  make(work / "gitrb.mdb");
  fs::create_symlink(outside / "journal", work / "gitrb.mdb-journal");
  make(work / "alt" / "ic.mdb");
  fs::create_symlink(work / "alt" / "ic.mdb", work / "test.mdb");
  fs::create_directory_symlink(outside, work / "klasor");
  struct Case {
    const char* what;
    fs::path path;
    std::string refusal;  // empty: opens
  };
  // Each refusal ends with this note naming the working folder, after two carriage returns.
  const std::string kept =
      "\r\rÇalışma dosyaları yalnız " + work.string() + " klasöründe ve alt klasörlerinde tutulur.";
  const std::vector<Case> cases = {
      {"a link out", work / "HOCALAR.MDB",
       (work / "hocalar.mdb").string() + " çalışma klasörünün dışına, " + fs::canonical(outside / "dis.mdb").string() +
           " yoluna bağlanıyor." + kept},
      {"a journal linked out", work / "gitrb.mdb",
       (work / "gitrb.mdb-journal").string() + " çalışma klasörünün dışına, " +
           (fs::canonical(outside) / "journal").string() + " yoluna bağlanıyor." + kept},
      {"a link to a file of a sub-folder", work / "test.mdb", ""},
      // Whether the folder itself may be worked in is for whoever chose it.
      {"a file of a folder linked in whole", work / "klasor" / "dis.mdb", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      OpenTable(c.path.string());
      EXPECT_EQ(c.refusal, "") << "opened";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.what(), c.refusal);
    }
    const fs::path copy = dir_ / "kopya.mdb";
    try {
      // The backup gets the case-resolved path and, when it refuses, must give the same message
      // and leave no copy. gitrb.mdb may be copied, because the database file itself lies inside
      // fbe; only its journal leads out.
      BackupDatabaseFile(ResolveCaseBlind(c.path.string()), copy.string());
      EXPECT_TRUE(c.refusal.empty() || c.path.filename() == "gitrb.mdb") << "copied";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.what(), c.refusal);
      EXPECT_FALSE(fs::exists(copy));
    }
    fs::remove(copy);
  }
  // Neither opening nor backing up may have created a journal at the link's outside target.
  EXPECT_FALSE(fs::exists(outside / "journal"));
}

TEST_F(Database_, DataSourcePathResolvesTheFileNameCaseBlind) {
  MakeFile("Bos.mdb", {});
  // Asked for as BOS.MDB, the path returned carries the spelling on disk.
  EXPECT_EQ(DataSourcePath(BuildConnectionString(dir_.string(), "BOS.MDB")), PathOf("Bos.mdb"));
}

TEST_F(Database_, FileNamesAreResolvedCaseBlindButNotTheFolder) {
  // Only the last part of a path is matched case-blind, and the dotted capital İ also folds to i.
  // A path through veri stays as given, as do a name matching nothing (gitrb.md) and an empty file
  // part.
  std::filesystem::create_directory(dir_ / "Veri");
  std::ofstream(dir_ / "Veri" / "GiTRB.mdb") << "x";
  const std::string folder = (dir_ / "Veri").string();
  const std::string lowFolder = (dir_ / "veri").string();
  struct Case {
    std::string given, expected;
  };
  const std::vector<Case> cases = {
      {folder + "/GiTRB.mdb", folder + "/GiTRB.mdb"},       {folder + "/gitrb.mdb", folder + "/GiTRB.mdb"},
      {folder + "/GITRB.MDB", folder + "/GiTRB.mdb"},       {folder + "/GİTRB.mdb", folder + "/GiTRB.mdb"},
      {lowFolder + "/GiTRB.mdb", lowFolder + "/GiTRB.mdb"},  // the folder is never guessed
      {folder + "/gitrb.md", folder + "/gitrb.md"},         {folder + "/", folder + "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(ResolveCaseBlind(c.given), c.expected);
  }
}

TEST_F(Database_, OneFileUnderTwoSpellingsIsOneDatabase) {
  // Two open routes and three spellings of one file must all yield the same Database object, whose
  // Path is the spelling on disk. A table opened through a third spelling reads its row through
  // that object.
  MakeFile("Bos.mdb", {{"1", "Ak"}});
  auto a = Database::Open(PathOf("bos.mdb"));
  auto b = Database::OpenConnection(BuildConnectionString(dir_.string(), "BOS.mdb"));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->Path(), PathOf("Bos.mdb"));
  auto t = OpenTable(PathOf("BOS.MDB"));
  EXPECT_EQ(t->GetDatabase().get(), a.get());
  EXPECT_EQ(t->Text("Soyadi"), "Ak");
}

TEST_F(Database_, AFileReplacedUnderTheSameNameIsOpenedAfresh) {
  const std::string path = MakeFile("test.mdb", {{"1", "Eski"}});
  auto old = OpenTable(path);
  // A new working file copied into place while the old one is still open.
  MakeFile("bos.mdb", {{"1", "Yeni"}});
  std::filesystem::rename(PathOf("bos.mdb"), path);
  auto fresh = OpenTable(path);
  EXPECT_NE(fresh->GetDatabase().get(), old->GetDatabase().get());
  EXPECT_EQ(fresh->Text("Soyadi"), "Yeni");
}

// ---- transactions ----

class Transactions : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Each transaction test starts from Sicilno 1 to 3 with surnames Ak, Bal, Can.
    path_ = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}, {"3", "Can"}});
  }

  // Edits row 1, deletes row 2 and appends row 4, all posted.
  static void ChangeEverything(Table& t) {
    // Each step posts at once, so inside a Transaction these are separate writes that must be kept
    // or undone together.
    t.First();
    t.Edit();
    t.SetText("Soyadi", "Yeni");
    t.Post();
    t.Next();
    t.Delete();
    t.Append();
    t.SetText("Sicilno", "4");
    t.SetText("Soyadi", "Dal");
    t.Post();
  }

  std::string path_;
  // The surnames in stored order while no change has reached the file.
  const std::vector<std::string> before_ = {"Ak", "Bal", "Can"};
};

TEST_F(Transactions, LeavingWithoutCommitLeavesTheFileAsBefore) {
  auto t = OpenTable(path_);
  {
    // Destroyed without Commit, so leaving the scope undoes all three posted writes.
    Transaction tx(*t->GetDatabase());
    ChangeEverything(*t);
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), before_);
}

TEST_F(Transactions, AnExceptionInsideRollsBack) {
  auto t = OpenTable(path_);
  try {
    Transaction tx(*t->GetDatabase());
    ChangeEverything(*t);
    t->Append();
    // The KeyViolation from Post leaves the scope before Commit, so unwinding destroys tx and
    // ChangeEverything is undone as well.
    t->SetText("Sicilno", "1");  // a key that exists
    t->Post();
    tx.Commit();
  } catch (const KeyViolation&) {
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), before_);
}

// A row that breaks a unique key is refused alone: the rows posted before it
// and after it in the same transaction are stored when it commits, and the
// refused row may be mended or given up.
TEST_F(Transactions, ABrokenUniqueKeyRefusesOnlyItsOwnRow) {
  // A row appended with Bal's key and an edit of row 1 to Can's key are each refused and
  // cancelled. Unlike the failed writes further down, a KeyViolation does not doom the
  // transaction, so Dal and Fer commit and row 1 keeps Ak.
  auto t = OpenTable(path_);
  {
    Transaction tx(*t->GetDatabase());
    t->Append();
    t->SetText("Sicilno", "4");
    t->SetText("Soyadi", "Dal");
    t->Post();
    t->Append();
    t->SetText("Sicilno", "2");  // Bal's
    t->SetText("Soyadi", "Ece");
    EXPECT_THROW(t->Post(), KeyViolation);
    t->Cancel();
    t->First();
    t->Edit();
    t->SetText("Sicilno", "3");  // Can's, on a stored row
    EXPECT_THROW(t->Post(), KeyViolation);
    t->Cancel();
    t->Append();
    t->SetText("Sicilno", "5");
    t->SetText("Soyadi", "Fer");
    t->Post();
    tx.Commit();
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), (std::vector<std::string>{"Ak", "Bal", "Can", "Dal", "Fer"}));
  EXPECT_EQ(OnDisk(path_, "Sicilno"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(Transactions, CommitKeepsEveryRow) {
  auto t = OpenTable(path_);
  {
    Transaction tx(*t->GetDatabase());
    ChangeEverything(*t);
    tx.Commit();
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), (std::vector<std::string>{"Yeni", "Can", "Dal"}));
}

// An inner Commit only hands the work back to the outer scope. The database stays in a transaction
// until the outermost scope ends, and only the outer Commit makes the work stick.
TEST_F(Transactions, NestedScopesJoinTheOuterOne) {
  auto t = OpenTable(path_);
  Database& db = *t->GetDatabase();
  {
    Transaction outer(db);
    {
      Transaction inner(db);
      ChangeEverything(*t);
      inner.Commit();
    }
    EXPECT_TRUE(db.InTransaction());
  }  // outer ends without Commit: the inner work goes too
  EXPECT_FALSE(db.InTransaction());
  EXPECT_EQ(OnDisk(path_, "Soyadi"), before_);

  {
    Transaction outer(db);
    {
      Transaction inner(db);
      ChangeEverything(*t);
      inner.Commit();
    }
    outer.Commit();
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), (std::vector<std::string>{"Yeni", "Can", "Dal"}));
}

// An inner scope ended without Commit: the outer Commit must throw, and the whole change is
// undone.
TEST_F(Transactions, AnInnerScopeLeftWithoutCommitDoomsTheOuter) {
  auto t = OpenTable(path_);
  Database& db = *t->GetDatabase();
  {
    Transaction outer(db);
    {
      Transaction inner(db);
      ChangeEverything(*t);
    }
    EXPECT_THROW(outer.Commit(), StoreError);
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), before_);
}

TEST_F(Transactions, TwoTablesOfOneFileShareTheTransaction) {
  // One file holds the lecturer table and a GiTRB table. Opened by path and by connection text
  // under different spellings, they share one Database, so a transaction begun through one covers
  // writes through both.
  const std::string path =
      MakeFile("GiTRB.mdb", {{"1", "Ak"}},
               {testing::LecturerTable(),
                TableDef{"GiTRB", {{"Sicilno", FieldType::Text, 5}, {"Turu", FieldType::Text, 1}}, {}}});
  auto lecturers = OpenTable(PathOf("gitrb.mdb"));
  auto records = OpenTable(BuildConnectionString(dir_.string(), "GITRB.MDB"), "GiTRB");
  ASSERT_EQ(lecturers->GetDatabase().get(), records->GetDatabase().get());
  {
    Transaction tx(*records->GetDatabase());
    records->Append();
    records->SetText("Sicilno", "1");
    records->SetText("Turu", "G");
    records->Post();
    lecturers->Edit();
    lecturers->SetText("Soyadi", "Yeni");
    lecturers->Post();
  }
  EXPECT_EQ(OnDisk(path, "Soyadi"), std::vector<std::string>{"Ak"});
  EXPECT_TRUE(OnDisk(path, "Turu", "GiTRB").empty());
  // Both cursors show the file as it is again, not the undone rows.
  EXPECT_EQ(lecturers->Text("Soyadi"), "Ak");
  // After the rollback, the edited lecturer cursor is back in Browse and the records cursor is
  // empty with Bof and Eof both true.
  EXPECT_EQ(lecturers->State(), TableState::Browse);
  EXPECT_TRUE(records->IsEmpty());
  EXPECT_TRUE(records->Bof() && records->Eof());

  // A failure in the second table undoes what the first one posted.
  records->Append();
  records->SetText("Sicilno", "1");
  records->Post();
  try {
    Transaction tx(*lecturers->GetDatabase());
    records->Edit();
    records->SetText("Turu", "İ");
    records->Post();
    lecturers->Append();
    lecturers->SetText("Sicilno", "1");  // the key of the stored lecturer
    lecturers->Post();
    tx.Commit();
    ADD_FAILURE() << "no key violation";
  } catch (const KeyViolation&) {
  }
  EXPECT_EQ(OnDisk(path, "Turu", "GiTRB"), std::vector<std::string>{"<null>"});
  EXPECT_EQ(OnDisk(path, "Sicilno"), std::vector<std::string>{"1"});
  EXPECT_EQ(records->Text("Turu"), "");
  EXPECT_EQ(lecturers->RecordCount(), 1);
}

TEST_F(Database_, OpeningByAnotherSpellingNeverCreatesAFile) {
  MakeFile("Bos.mdb", {{"1", "Ak"}});
  std::filesystem::create_directory(dir_ / "Bos");
  struct Case {
    std::string connection;
    bool opens;
  };
  // Each spelling that opens edits and restores a row, so a write must reach Bos.mdb itself. BOŞ
  // differs by a letter, not by case. The trailing blank is trimmed with the Data Source value,
  // and neither the Bos folder nor a folder spelled BOS stands for the file.
  const std::vector<Case> cases = {
      {BuildConnectionString(dir_.string(), "BOS.MDB"), true},
      {BuildConnectionString(dir_.string(), "bos.mdb"), true},
      {BuildConnectionString(dir_.string(), "BOŞ.MDB"), false},
      {BuildConnectionString(dir_.string(), "bos.mdb "), true},
      {BuildConnectionString((dir_ / "Bos").string(), "Bos.mdb"), false},  // a folder of that name holds nothing
      {BuildConnectionString((dir_ / "BOS").string(), "Bos.mdb"), false},  // the folder is not guessed
      {BuildConnectionString(dir_.string(), "Bos"), false},                // a folder is no database
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connection);
    try {
      auto t = OpenTable(c.connection);
      EXPECT_TRUE(c.opens);
      t->Edit();
      t->SetText("Soyadi", "Bal");
      t->Post();
      t->Edit();
      t->SetText("Soyadi", "Ak");
      t->Post();
    } catch (const StoreError& e) {
      EXPECT_FALSE(c.opens) << e.what();
    }
    // After every case: no new file beside the two, and nothing created inside the Bos folder.
    EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"Bos", "Bos.mdb"}));
    EXPECT_TRUE(FilesIn(dir_ / "Bos").empty());
  }
  EXPECT_EQ(OnDisk(PathOf("Bos.mdb"), "Soyadi"), std::vector<std::string>{"Ak"});
}

TEST_F(Transactions, OpenCursorsReloadAfterARollback) {
  auto t = OpenTable(path_);
  // The Soyadi index sets the walk order, and the cursor starts on Sicilno 3. Inside the
  // transaction an edit is left unposted; the rollback must end Edit state and reload the rows.
  t->SetIndexFieldNames("Soyadi");
  ASSERT_TRUE(t->Locate("Sicilno", "3"));
  {
    Transaction tx(*t->GetDatabase());
    ChangeEverything(*t);
    ASSERT_TRUE(t->Locate("Sicilno", "3"));
    t->Edit();
    t->SetText("Soyadi", "Unposted");
  }
  EXPECT_EQ(t->State(), TableState::Browse);
  EXPECT_EQ(Walk(*t, "Soyadi"), before_);
  // The cursor stays on the row it was on.
  ASSERT_TRUE(t->Locate("Sicilno", "3"));
  {
    Transaction tx(*t->GetDatabase());
    t->Edit();
    t->SetText("Soyadi", "Cem");
    t->Post();
  }
  // The posted Cem was undone with its transaction; the cursor shows the stored Can on the same
  // row.
  EXPECT_EQ(t->Text("Sicilno"), "3");
  EXPECT_EQ(t->Text("Soyadi"), "Can");
}

// A caller that catches the failure of one row and goes on, as a careless
// import would: nothing it writes afterwards reaches the file, inside the
// transaction or outside it, every later write says why, and so does the
// commit, which undoes the lot.
TEST_F(Transactions, AFailedWriteEndsTheTransactionWhateverTheCallerDoesNext) {
  // arm makes writes fail in one way and disarm restores normal writing. Every refusal and the
  // commit failure must begin with reason.
  struct Case {
    const char* name;
    std::function<void(Database&)> arm;
    std::function<void(Database&)> disarm;
    std::string reason;
  };
  int writes = 0;
  const std::vector<Case> cases = {
      {"disk full", [](Database& db) { db.Execute("PRAGMA max_page_count = " + std::to_string(PageCount(db) + 3)); },
       [](Database& db) { db.Execute("PRAGMA max_page_count = 1000000"); }, "Diskte yer kalmadı"},
      {"one write fails",
       [&](Database&) {
         writes = 0;
         // The seventh write to Hocalar throws. writes is reset on arming, so each case counts
         // from zero.
         SetWriteFaultHook([&](const std::string& table) {
           if (table == "Hocalar" && ++writes == 7) throw StoreError("Sınama: bu satır yazılamadı");
         });
       },
       [](Database&) { SetWriteFaultHook({}); }, "Sınama: bu satır yazılamadı"},
      // What SQLite does on a full disk at some moments: the transaction is
      // gone, and the rows after it would each be stored on their own.
      {"SQLite gives the transaction up by itself",
       [&](Database& db) {
         writes = 0;
         SetWriteFaultHook([&](const std::string&) {
           // The seventh write of any table rolls the transaction back directly on the handle.
           // Later rows would each be stored on their own, so the store must refuse them with its
           // own message.
           if (++writes == 7) sqlite3_exec(db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
         });
       },
       [](Database&) { SetWriteFaultHook({}); }, "Veritabanına yazma yarıda kaldı"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = OpenTable(path_);
    Database& db = *t->GetDatabase();
    c.arm(db);
    std::vector<std::string> refusals;
    std::string commitFailure;
    {
      Transaction tx(db);
      ChangeEverything(*t);
      // Each refusal is caught and the row cancelled, then the loop carries on, as the careless
      // import in the comment above would.
      for (int i = 0; i < 2000; ++i) {
        try {
          t->Append();
          t->SetText("Sicilno", std::to_string(10000 + i));
          t->SetText("Soyadi", std::string(20, 'x'));
          t->Post();
        } catch (const StoreError& e) {
          refusals.push_back(e.what());
          t->Cancel();
        }
      }
      try {
        tx.Commit();
      } catch (const StoreError& e) {
        commitFailure = e.what();
      }
    }
    c.disarm(db);
    ASSERT_FALSE(refusals.empty());
    // rfind(reason, 0) == 0 holds only when the message begins with the reason.
    for (const std::string& refusal : refusals) EXPECT_EQ(refusal.rfind(c.reason, 0), 0u) << refusal;
    EXPECT_EQ(commitFailure.rfind(c.reason, 0), 0u) << commitFailure;
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(OnDisk(path_, "Soyadi"), before_);
    EXPECT_EQ(IntegrityOf(path_), "ok");
    EXPECT_EQ(Walk(*t, "Soyadi"), before_) << "the cursor shows the file, not the rows given up";

    // The file takes changes again once the failed change is over.
    {
      // A fresh transaction on the same Database must commit, showing the failed one left no
      // doomed state. The row is then set back to Can so the next case starts from before_.
      Transaction tx(db);
      t->Last();
      t->Edit();
      t->SetText("Soyadi", "Cem");
      t->Post();
      tx.Commit();
    }
    EXPECT_EQ(OnDisk(path_, "Soyadi"), (std::vector<std::string>{"Ak", "Bal", "Cem"}));
    t->Edit();
    t->SetText("Soyadi", "Can");
    t->Post();
  }
}

// Inside a change, an edit whose row another cursor deleted is a failed
// write like any other: the change cannot be committed without it.
TEST_F(Transactions, AnEditWhoseRowIsGoneEndsTheChange) {
  auto edits = OpenTable(path_);
  // Two tables on one Database. Once one cursor has deleted row 1, the other cursor's edit of it
  // fails. So does a later edit of another row, because the change is already over; Commit throws
  // and nothing is stored.
  auto deletes = OpenTable(path_);
  ASSERT_EQ(edits->GetDatabase().get(), deletes->GetDatabase().get());
  {
    Transaction tx(*edits->GetDatabase());
    deletes->First();
    deletes->Delete();
    edits->First();
    edits->Edit();
    edits->SetText("Soyadi", "Kayıp");
    EXPECT_THROW(edits->Post(), StoreError);
    edits->Cancel();
    edits->Last();
    edits->Edit();
    edits->SetText("Soyadi", "Cem");
    EXPECT_THROW(edits->Post(), StoreError);
    edits->Cancel();
    EXPECT_THROW(tx.Commit(), StoreError);
  }
  EXPECT_EQ(OnDisk(path_, "Soyadi"), before_);
}

// Another program holds the file for writing: the write is refused soon, in
// Turkish and naming the file, and the row keeps what was typed for the next
// try. (The bound is generous: it only tells a short wait from the long one
// that froze the window at every move.)
TEST_F(Database_, AWriteLockedByAnotherProgramIsRefusedSoonAndTheRowStaysPending) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}, {"2", "Bal"}});
  auto t = OpenTable(path);
  sqlite3* other = nullptr;
  // A second SQLite connection takes the write lock with BEGIN IMMEDIATE and holds an uncommitted
  // update.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE Hocalar SET Soyadi = 'Öteki' WHERE Sicilno = '2'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  t->First();
  t->Edit();
  t->SetText("Soyadi", "Yazılan");
  std::string message;
  const auto start = std::chrono::steady_clock::now();
  try {
    t->Post();
    ADD_FAILURE() << "the locked write was not refused";
  } catch (const StoreError& e) {
    message = e.what();
  }
  // The five-second bound only separates a short wait from a long one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(message.find("kilitli"), std::string::npos) << message;
  EXPECT_NE(message.find("hocalar.mdb"), std::string::npos) << message;
  // The refused row stays in Edit with the typed text, so once the other connection rolls back and
  // closes, the same Post goes through.
  EXPECT_EQ(t->State(), TableState::Edit);
  EXPECT_EQ(t->Text("Soyadi"), "Yazılan");
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Ak", "Bal"}));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  t->Post();
  EXPECT_EQ(OnDisk(path, "Soyadi"), (std::vector<std::string>{"Yazılan", "Bal"}));
}

}  // namespace
}  // namespace store
