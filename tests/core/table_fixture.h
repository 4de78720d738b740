// Database files made for a test or a benchmark: a new file holding one table
// and the given rows, and a table opened on a file as the windows open it.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/record.h"
#include "store/sqlite_checks.h"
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

using store::testing::IntegrityOf;

// Every table of the file with every row in rowid order, as one text: what
// a failed change must leave exactly as it found it.
inline std::string Contents(const std::string& path) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      }
    }
    sqlite3_finalize(st);
    for (const std::string& table : tables) {
      out += "[" + table + "]\n";
      const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          const auto* text = sqlite3_column_text(st, c);
          out += (text == nullptr ? std::string("<null>") : reinterpret_cast<const char*>(text)) + "|";
        }
        out += "\n";
      }
      sqlite3_finalize(st);
    }
  }
  sqlite3_close(db);
  return out;
}

// The file of an open table may grow by a few pages only, as on a disk that
// is all but full. The limit holds for the program's own connection to the
// file, which all its tables share, until the last of them closes.
inline void CapPages(store::Database& db, int pages) {
  db.Execute("PRAGMA max_page_count = " + std::to_string(store::testing::PageCount(db) + pages));
}

inline constexpr const char* kInjectedFailure = "Sınama: bu satır yazılamadı";

// While it lives, the n-th row the store writes into the named table fails
// with kInjectedFailure, as a failing disk would make it fail.
class FailingWrite {
 public:
  FailingWrite(std::string table, int n)
      : previous_(store::SetWriteFaultHook([this, table = std::move(table), n](const std::string& written) {
          if (written == table && ++writes_ == n) throw store::StoreError(kInjectedFailure);
        })) {}
  ~FailingWrite() { store::SetWriteFaultHook(std::move(previous_)); }
  FailingWrite(const FailingWrite&) = delete;
  FailingWrite& operator=(const FailingWrite&) = delete;
  int Writes() const { return writes_; }

 private:
  int writes_ = 0;
  store::WriteFaultHook previous_;
};

// The store failing under a run, in one of the two ways the tests put it:
// the disk full once the file has grown by a few pages, or the n-th row
// written into a table failing. The failing row lasts until End(); the full
// disk, as long as the connection.
class StoreFault {
 public:
  static StoreFault DiskFull(store::Database& db, int pages) {
    CapPages(db, pages);
    return {};
  }
  static StoreFault FailingRow(std::string table, int n) {
    StoreFault fault;
    fault.failing_ = std::make_unique<FailingWrite>(std::move(table), n);
    return fault;
  }
  void End() { failing_.reset(); }

 private:
  std::unique_ptr<FailingWrite> failing_;
};

}  // namespace table_fixture
