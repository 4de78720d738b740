// One row's field texts by field name. The engine reads a table row into a
// Record, computes on it without a window or a file, and writes it back in one
// step, so a test can build a row by hand.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {
class Table;
}

namespace core {

class Record {
 public:
  using Field = std::pair<std::string, std::string>;
  // Kept in order of the field names: one block to copy, and a look-up walks
  // neighbouring memory instead of a tree of nodes.
  using FieldList = std::vector<Field>;

  Record() = default;
  Record(std::initializer_list<std::pair<const std::string, std::string>> fields);

  // Empty text for a field the record does not hold.
  const std::string& Get(std::string_view field) const;
  void Set(std::string_view field, std::string value);
  bool Has(std::string_view field) const;
  // Every field with its text, in order of the names.
  const FieldList& Fields() const { return fields_; }

  // Every field of the current row of an open table.
  static Record FromTable(const store::Table& table);
  // Writes every field the record holds and the table knows into the current
  // row, which must be in edit or insert state; texts are cut to their widths.
  void WriteTo(store::Table& table) const;

 private:
  FieldList::const_iterator Find(std::string_view field) const;
  FieldList fields_;
};

}  // namespace core
