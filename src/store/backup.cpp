/*
 * Tells SQLite database files apart by their first sixteen bytes, and copies one database into a
 * new file through SQLite's backup interface. Connection opens a handle for one copy and closes it
 * when the scope ends, and every failure is collected as a single reason. The half-made target is
 * then removed and a StoreError is raised.
 */
#include "store/backup.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "store/file_names.h"
#include "store/table.h"

namespace store {

namespace {

// Keeps the open result even when opening fails, so the caller can read the reason.
class Connection {
 public:
  Connection(const std::string& path, int flags) { result_ = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* get() const { return db_; }
  int result() const { return result_; }
  std::string Reason() const { return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result_); }

 private:
  sqlite3* db_ = nullptr;
  int result_ = SQLITE_OK;
};

}  // namespace

// A file shorter than sixteen bytes fails the read and is not a database.
bool IsDatabaseFile(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // with its closing zero: 16 bytes
  std::ifstream in(path, std::ios::binary);
  char head[sizeof kHeader] = {};
  if (!in.read(head, sizeof head)) return false;
  return std::memcmp(head, kHeader, sizeof head) == 0;
}

void BackupDatabaseFile(const std::string& sourcePath, const std::string& targetPath) {
  std::error_code ec;
  // Refusing an existing target keeps fail from removing a file that the copy did not create.
  if (std::filesystem::exists(targetPath, ec)) throw StoreError(targetPath + " dosyası zaten var");
  // What a link out of the source's folder leads to is no file of ours to copy.
  if (std::string outside = OutsideFolderReason(sourcePath, std::filesystem::path(sourcePath).parent_path().string());
      !outside.empty()) {
    throw StoreError(outside);
  }
  const auto fail = [&](const std::string& reason) {
    std::error_code ignored;
    std::filesystem::remove(targetPath, ignored);
    throw StoreError(sourcePath + " dosyası " + targetPath + " olarak kopyalanamadı: " + reason);
  };
  std::string reason;
  {
    Connection source(sourcePath, SQLITE_OPEN_READONLY);
    if (source.result() != SQLITE_OK) {
      reason = source.Reason();
    } else {
      Connection target(targetPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      if (target.result() != SQLITE_OK) {
        reason = target.Reason();
      } else if (sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main")) {
        // Every page in one step: the copy is of one moment of the source.
        const int step = sqlite3_backup_step(backup, -1);
        // Finish is always called to release the backup, and a failed step's code takes priority
        // over finish's.
        const int finish = sqlite3_backup_finish(backup);
        if (step != SQLITE_DONE) {
          reason = sqlite3_errstr(step);
        } else if (finish != SQLITE_OK) {
          reason = target.Reason();
        }
      } else {
        // When init fails, SQLite records the error on the target connection.
        reason = target.Reason();
      }
    }
  }
  // By now both connections are closed, so the target file can be removed.
  if (!reason.empty()) fail(reason);
}

}  // namespace store
