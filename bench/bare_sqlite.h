// SQLite alone doing the file work of a pass over a table, the peer of the
// benches whose program reads a table and writes into its rows: no store, no
// records, no checks, one prepared statement.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bare_sqlite {

// The columns of the statement's current row from the first one named on, as
// texts.
inline std::vector<std::string> CurrentRow(sqlite3_stmt* statement, int first) {
  const int columns = sqlite3_column_count(statement);
  std::vector<std::string> row;
  row.reserve(static_cast<std::size_t>(columns - first));
  for (int c = first; c < columns; ++c) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
    row.emplace_back(text != nullptr ? text : "");
  }
  return row;
}

// Every row of the query with every column as text; empty when the file or
// the query cannot be read.
inline std::vector<std::vector<std::string>> ReadRows(const std::string& path, const std::string& query) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back(CurrentRow(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

// Every row and column of the table read in rowid order, then the fields of
// every row set in one transaction, to the texts values(row, texts) puts in
// texts (one per field, in their order). Answers the number of rows written;
// 0 when anything failed.
using RowTexts = std::function<void(std::size_t row, std::vector<std::string>& texts)>;

inline std::size_t RewriteEveryRow(const std::string& path, const std::string& table,
                                   const std::vector<std::string>& fields, const RowTexts& values) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  std::vector<std::int64_t> rowids;
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT rowid, * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1, &select, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      rowids.push_back(sqlite3_column_int64(select, 0));
      rows.push_back(CurrentRow(select, 1));
    }
  }
  sqlite3_finalize(select);
  std::string sql = "UPDATE \"" + table + "\" SET ";
  for (std::size_t i = 0; i < fields.size(); ++i) sql += (i ? ", \"" : "\"") + fields[i] + "\" = ?";
  sql += " WHERE rowid = ?";
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* update = nullptr;
  ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr) == SQLITE_OK;
  std::vector<std::string> texts(fields.size());
  for (std::size_t r = 0; ok && r < rowids.size(); ++r) {
    values(r, texts);
    int n = 1;
    for (const std::string& text : texts) {
      sqlite3_bind_text(update, n++, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    sqlite3_bind_int64(update, n, rowids[r]);
    ok = sqlite3_step(update) == SQLITE_DONE;
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok ? rowids.size() : 0;
}

}  // namespace bare_sqlite
