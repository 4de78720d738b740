// What SQLite itself says of a database file or of the program's connection
// to it, apart from the store's own view: for tests that check a file stayed
// sound and for those that fill its disk.
#pragma once

#include <sqlite3.h>

#include <string>

#include "store/table.h"

namespace store::testing {

// What PRAGMA integrity_check says of the file: "ok" for a sound one.
inline std::string IntegrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// The pages the file has now, as the connection sees it.
inline int PageCount(Database& db) {
  sqlite3_stmt* st = nullptr;
  int pages = 0;
  if (sqlite3_prepare_v2(db.Handle(), "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    pages = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  return pages;
}

}  // namespace store::testing
