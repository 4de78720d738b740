// What the clerk reads when SQLite refuses: Turkish, with the file named and
// no statement text, and the data on disk as it was.
#include <fstream>
#include <functional>
#include <string_view>

#include "store_fixture.h"

namespace store {
namespace {

using testing::Lecturer;
using testing::StoreTest;

using ErrorText_ = StoreTest;

// Any of these English words, SQL keywords or an opening bracket in a message is taken as SQLite's
// own text or the statement reaching what the clerk reads.
bool HasEnglishOrSql(const std::string& text) {
  for (const char* word : {"attempt", "database is", "locked", "UPDATE", "INSERT", "SELECT", "["}) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

// Each case makes SQLite refuse in its own way and checks that the error starts with the Turkish
// words for that refusal, names the file, holds no English or SQL, and leaves the first row on
// disk as it was.
TEST_F(ErrorText_, CommonSqliteFailuresAreTurkishAndNameTheFile) {
  struct Case {
    const char* name;
    std::string expectedStart;
    // Makes the file refuse, then tries the change that must fail.
    std::function<void(const std::string& path, std::shared_ptr<Database>& held)> fail;
  };
  // Changes Soyadi of the first row in a table opened by path; the refusal may surface at Open,
  // Edit or Post, and any of them satisfies the case.
  auto changeFirstRow = [](const std::string& path) {
    Table t;
    t.SetConnectionString(path);
    t.SetTableName("Hocalar");
    t.Open();
    t.First();
    t.Edit();
    t.SetText("Soyadi", "Değişti");
    t.Post();
  };
  // Declared outside the cases so the loop can roll back and close the second connection after a
  // case ends, whether or not the case threw.
  sqlite3* locker = nullptr;
  const std::vector<Case> cases = {
      {"read-only connection", "Veritabanı salt okunur, yazılamıyor: ",
       [&](const std::string& path, std::shared_ptr<Database>& held) {
         held = Database::Open(path);
         held->Execute("PRAGMA query_only = ON");
         changeFirstRow(path);
       }},
      {"locked by another program", "Veritabanı başka bir program tarafından kilitli: ",
       [&](const std::string& path, std::shared_ptr<Database>& held) {
         held = Database::Open(path);
         // The held connection is set to fail at once on a lock instead of waiting for it to
         // clear.
         held->Execute("PRAGMA busy_timeout = 0");
         // A separate raw SQLite connection takes an exclusive lock, which the store's change then
         // runs into.
         ASSERT_EQ(sqlite3_open_v2(path.c_str(), &locker, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         changeFirstRow(path);
       }},
      {"disk full", "Diskte yer kalmadı, veritabanı yazılamıyor: ",
       [&](const std::string& path, std::shared_ptr<Database>& held) {
         held = Database::Open(path);
         held->Execute("PRAGMA max_page_count = 1");  // no bigger than the file is now
         Table t;
         t.SetDatabase(held);
         t.SetTableName("Hocalar");
         t.Open();
         // Appending this many rows with 20-character surnames must outgrow the page limit set
         // above, so one of the Posts fails.
         for (int i = 0; i < 20000; ++i) {
           t.Append();
           t.SetText("Sicilno", std::to_string(10000 + i));
           t.SetText("Soyadi", std::string(20, 'x'));
           t.Post();
         }
       }},
      {"not a database", "Dosya bir veritabanı değil: ",
       [&](const std::string& path, std::shared_ptr<Database>&) {
         // Overwrites the made file with plain text, so that SQLite cannot read it as a database
         // when it is opened.
         std::ofstream(path, std::ios::trunc) << "Bu bir veritabani degil, sadece metin; uzunca bir metin.\n";
         Database::Open(path);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
    // The file overwritten with text has no rows to compare, so the on-disk check is skipped for
    // that case only.
    const bool database = std::string(c.name) != "not a database";
    std::shared_ptr<Database> held;
    std::string message;
    try {
      c.fail(path, held);
      ADD_FAILURE() << "no error raised";
    } catch (const KeyViolation& e) {
      ADD_FAILURE() << "reported as a key violation: " << e.what();
    } catch (const StoreError& e) {
      message = e.what();
    }
    // rfind at position 0 returns 0 only when the message begins with the expected text.
    EXPECT_EQ(message.rfind(c.expectedStart, 0), 0u) << message;
    EXPECT_NE(message.find("hocalar.mdb"), std::string::npos) << message;
    EXPECT_FALSE(HasEnglishOrSql(message)) << message;
    // The lock is released before the next case makes its file at the same path; otherwise that
    // case would run into it.
    if (locker != nullptr) {
      sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(locker);
      locker = nullptr;
    }
    // The held connection is closed before the file is read back and removed.
    held.reset();
    // Nothing that was on disk is lost.
    if (database) {
      EXPECT_EQ(OnDisk(path, "Soyadi").front(), "Ak");
    }
    // Removed so that each case starts from a file made afresh.
    std::filesystem::remove(path);
  }
}

// A file layer that refuses to open one file with a code the store has no
// words for, as a damaged disk or an old file system might.
class RefusingVfs {
 public:
  // Copies the default file layer, keeps it for every other file, and registers the copy as the
  // default in its place.
  RefusingVfs(std::string file, int code) {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "borvek-refusing";
    // pAppData is how the captureless xOpen, which SQLite calls through a plain function pointer,
    // finds this object.
    vfs_.pAppData = this;
    file_ = std::move(file);
    code_ = code;
    vfs_.xOpen = [](sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* out) {
      auto& self = *static_cast<RefusingVfs*>(v->pAppData);
      // Matched on the end of the name because SQLite passes the full path; a file beside it with
      // a suffix, such as a journal, still opens through the saved layer.
      if (name != nullptr && std::string_view(name).ends_with(self.file_)) return self.code_;
      return self.base_->xOpen(self.base_, name, f, flags, out);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Puts the saved layer back as default; without this, later opens would go through a destroyed
  // object.
  ~RefusingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  // Copies are refused because vfs_.pAppData points at this very object.
  RefusingVfs(const RefusingVfs&) = delete;
  RefusingVfs& operator=(const RefusingVfs&) = delete;

 private:
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  std::string file_;
  int code_ = SQLITE_OK;
};

// A failure the store has no common words for still reaches the clerk in
// Turkish: what could not be done, with which file, and SQLite's code. SQLite's
// English and the statement go to the error output only.
TEST_F(ErrorText_, FailuresWithoutACommonNameGiveTheFileAndTheCodeOnly) {
  // Each case compares the whole message, then looks in the captured error output for the part
  // that must have gone there instead.
  struct Case {
    const char* name;
    std::string expected;  // the whole message
    std::string logged;    // a part of the error output: SQLite's words or its code
    std::function<void()> fail;
  };
  // Two separate files, since the trigger case alters hocalar.mdb and only eski.mdb is refused by
  // the file layer.
  const std::string changed = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  const std::string refused = MakeFile("eski.mdb", {{"1", "Ak"}});
  // The folder is never made, so creating the file in it must fail with SQLITE_CANTOPEN.
  const std::string nowhere = PathOf("olmayan-klasor/yeni.mdb");
  const std::vector<Case> cases = {
      {"a change the file's own rule refuses",
       "Veritabanı işlemi yapılamadı: " + changed + " (SQLite hata kodu " + std::to_string(SQLITE_CONSTRAINT_TRIGGER) +
           ")",
       "kayıt korunuyor",
       [&] {
         auto db = Database::Open(changed);
         // The trigger aborts every update of Hocalar with its own text, which must appear in the
         // error output but not in the message; the message shows the extended code
         // SQLITE_CONSTRAINT_TRIGGER.
         db->Execute("CREATE TRIGGER koru BEFORE UPDATE ON Hocalar BEGIN SELECT RAISE(ABORT, 'kayıt korunuyor'); END");
         auto t = OpenTable(changed);
         t->First();
         t->Edit();
         t->SetText("Soyadi", "Değişti");
         t->Post();
       }},
      {"a file the disk will not open",
       "Veritabanı dosyası açılamadı: " + refused + " (SQLite hata kodu " + std::to_string(SQLITE_NOLFS) + ")",
       "SQLite " + std::to_string(SQLITE_NOLFS) + ": ",
       [&] {
         // Lives only for this lambda, so the default layer is back before the next case runs,
         // whether or not Open throws.
         RefusingVfs vfs("eski.mdb", SQLITE_NOLFS);
         Database::Open(refused);
       }},
      {"a file made in a folder that is not there",
       "Veritabanı dosyası oluşturulamadı: " + nowhere + " (SQLite hata kodu " + std::to_string(SQLITE_CANTOPEN) + ")",
       "SQLite " + std::to_string(SQLITE_CANTOPEN) + ": ",
       [&] { Database::Create(nowhere, {testing::LecturerTable()}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    ::testing::internal::CaptureStderr();
    try {
      // Capture starts before each call and ends after the catch, so each case searches only the
      // output of its own failure.
      c.fail();
      ADD_FAILURE() << "no error raised";
    } catch (const StoreError& e) {
      message = e.what();
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, c.expected);
    EXPECT_FALSE(HasEnglishOrSql(message)) << message;
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
  }
  // The refused update left the row as it was, and the failed create left no file behind.
  EXPECT_EQ(OnDisk(changed, "Soyadi").front(), "Ak");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(ErrorText_, KeyViolationKeepsItsOwnWording) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  auto t = OpenTable(path);
  // A new row whose Sicilno equals the existing one must fail on Post as a key violation, and that
  // message keeps its English wording unlike the others.
  t->Append();
  t->SetText("Sicilno", "1");
  try {
    t->Post();
    FAIL() << "no error raised";
  } catch (const KeyViolation& e) {
    EXPECT_NE(std::string(e.what()).find("Key violation"), std::string::npos) << e.what();
  }
}

TEST_F(ErrorText_, MissingTableNamesItsFile) {
  const std::string path = MakeFile("hocalar.mdb", {});
  Table t;
  t.SetConnectionString(path);
  t.SetTableName("ilkyükler");
  try {
    t.Open();
    FAIL() << "no error raised";
  } catch (const MissingTable& e) {
    EXPECT_STREQ(e.what(), "Tablo bulunamadı: ilkyükler");
    // what() gives only the table; ErrorText adds the file in brackets, and File() holds the whole
    // path, whose last part is checked below.
    EXPECT_EQ(ErrorText(e), "Tablo bulunamadı: ilkyükler (" + e.File() + ")");
    EXPECT_EQ(std::filesystem::path(e.File()).filename(), "hocalar.mdb");
  }
  // Any other failure is shown as it stands.
  EXPECT_EQ(ErrorText(StoreError("Tablo açık değil: Hocalar")), "Tablo açık değil: Hocalar");
}

TEST_F(ErrorText_, ATableWithoutAFieldTheProgramReadsIsRefusedAtOpen) {
  const std::string path = MakeFile("hocalar.mdb", {{"1", "Ak"}});
  Table t;
  t.SetConnectionString(path);
  t.SetTableName("hocalar");
  // Matrahi is not in the made table, while sicilno differs from the field only in case, so only
  // Matrahi is reported; the message names the table as Hocalar though it was set lowercase.
  t.SetRequiredFields({"sicilno", "Soyadi", "Matrahi"});
  int refreshes = 0;
  t.AfterRefresh.Add([&](Table&) { ++refreshes; });
  try {
    t.Open();
    ADD_FAILURE() << "opened";
  } catch (const MissingField& e) {
    EXPECT_EQ(std::string(e.what()), "Alan bulunamadı: Matrahi (Hocalar)");
    EXPECT_EQ(e.File(), path);
    EXPECT_EQ(ErrorText(e), "Alan bulunamadı: Matrahi (Hocalar, " + path + ")");
  }
  // The failed open leaves the table closed and fires no AfterRefresh handler.
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(refreshes, 0);
  // Names are matched as the fields are read: in any case.
  t.SetRequiredFields(FieldNames(testing::LecturerTable()));
  // With the lecturer table's own field list, the same table opens and reads the row.
  t.Open();
  EXPECT_EQ(t.Text("Soyadi"), "Ak");
}

}  // namespace
}  // namespace store
