// Database files made for a test or a benchmark: a new file holding one table
// and the given rows, and a table opened on a file as the windows open it.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/record.h"
#include "store/table.h"

namespace table_fixture {

// Creates the file at path (which must not exist yet) holding the table def
// and appends the rows in order, in one transaction.
inline void Fill(const std::string& path, const store::TableDef& def, const std::vector<core::Record>& rows) {
  auto db = store::Database::Create(path, {def});
  store::Transaction transaction(*db);
  store::Table t;
  t.SetDatabase(db);
  t.SetTableName(def.name);
  t.Open();
  for (const auto& r : rows) {
    t.Append();
    r.WriteTo(t);
    t.Post();
  }
  transaction.Commit();
}

inline std::unique_ptr<store::Table> OpenTable(const std::string& path, const std::string& name,
                                               const std::string& index = "Sirano") {
  auto t = std::make_unique<store::Table>();
  t->SetConnectionString(path);
  t->SetTableName(name);
  t->SetIndexFieldNames(index);
  t->Open();
  return t;
}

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

}  // namespace table_fixture
