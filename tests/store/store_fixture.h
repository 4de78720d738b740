// A temporary folder with a small lecturer table, and a second, independent
// look at the file through SQLite itself, so tests check what really reached
// the disk rather than what the cursor remembers.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/table.h"

namespace store::testing {

inline TableDef LecturerTable() {
  return TableDef{"Hocalar",
                  {{"Sicilno", FieldType::Text, 5},
                   {"Soyadi", FieldType::Text, 20},
                   {"Tutar", FieldType::Float, 0},
                   {"Sira", FieldType::Integer, 0},
                   {"Aktif", FieldType::Boolean, 0}},
                  {"Sicilno"}};
}

struct Lecturer {
  std::string sicilno;
  std::string soyadi;
  double tutar = 0;
  std::int64_t sira = 0;
  bool aktif = false;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "borvek-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string PathOf(const std::string& file) const { return (dir_ / file).string(); }

  // A file holding the lecturer table with the given rows, in this order.
  std::string MakeFile(const std::string& file, const std::vector<Lecturer>& rows,
                       std::vector<TableDef> tables = {LecturerTable()}) {
    const std::string path = PathOf(file);
    auto db = Database::Create(path, tables);
    Table t;
    t.SetDatabase(db);
    t.SetTableName("Hocalar");
    t.Open();
    for (const Lecturer& l : rows) {
      t.Append();
      t.SetText("Sicilno", l.sicilno);
      t.SetText("Soyadi", l.soyadi);
      t.SetFloat("Tutar", l.tutar);
      t.SetInteger("Sira", l.sira);
      t.SetBoolean("Aktif", l.aktif);
      t.Post();
    }
    return path;
  }

  static std::unique_ptr<Table> OpenTable(const std::string& path, const std::string& name = "Hocalar") {
    auto t = std::make_unique<Table>();
    t->SetConnectionString(path);
    t->SetTableName(name);
    t->Open();
    return t;
  }

  // Column `column` of every row, in rowid order, read through a separate
  // SQLite connection.
  static std::vector<std::string> OnDisk(const std::string& path, const std::string& column,
                                         const std::string& table = "Hocalar") {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT \"" + column + "\" FROM \"" + table + "\" ORDER BY rowid";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      out.push_back(text == nullptr ? "<null>" : text);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
  }

  // Field `field` of every row of the walk, from first to last.
  static std::vector<std::string> Walk(Table& t, const std::string& field = "Sicilno") {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.Text(field));
    return out;
  }

  std::filesystem::path dir_;
};

}  // namespace store::testing
