// Small private helpers over the SQLite C interface; not for use outside the
// store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// "name" with inner quotes doubled, for table and field names.
std::string QuoteName(std::string_view name);

// Runs statements without results; raises StoreError (KeyViolation for a
// unique key) on failure.
void ExecuteSql(sqlite3* db, const std::string& sql);

// The stored name of a table, found exactly or else case-blind; empty when
// the file has no such table.
std::string ActualTableName(sqlite3* db, const std::string& name);

// The Turkish text for SQLite's common failures (read-only, locked, disk
// full, not a database, ...) on file; empty for any other code.
std::string CommonFailureText(int code, const std::string& file);

// The Turkish sentence for a failure without a common name: what could not be
// done with which file, and SQLite's code for whoever looks into it.
std::string UncommonFailureText(std::string_view what, int code, const std::string& file);

// SQLite's own words and the statement, for whoever looks into a failure:
// written to the error output, never shown to the clerk.
void LogSqlFailure(int code, std::string_view reason, const std::string& file, const std::string& context);

// Raises the error SQLite reported for the last step on db.
[[noreturn]] void RaiseSqlError(sqlite3* db, const std::string& context);

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void BindNull(int index);
  void BindInteger(int index, std::int64_t value);
  void BindFloat(int index, double value);
  void BindText(int index, std::string_view value);
  bool Step();  // true while a row is ready
  // Ready to run again with new bindings: a statement prepared once serves
  // every row of a walk.
  void Reset();
  int ColumnType(int column) const;
  std::int64_t ColumnInteger(int column) const;
  int ColumnInt(int column) const;
  double ColumnFloat(int column) const;
  std::string ColumnText(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::string sql_;
};

}  // namespace store
