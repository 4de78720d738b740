// One row's field texts by field name. The engine reads a table row into a
// Record, computes on it without a window or a file, and writes it back in one
// step, so a test can build a row by hand.
#pragma once

#include <map>
#include <string>

namespace store {
class Table;
}

namespace core {

class Record {
 public:
  Record() = default;
  Record(std::initializer_list<std::pair<const std::string, std::string>> fields) : fields_(fields) {}

  // Empty text for a field the record does not hold.
  const std::string& Get(const std::string& field) const;
  void Set(const std::string& field, std::string value) { fields_[field] = std::move(value); }
  bool Has(const std::string& field) const { return fields_.count(field) != 0; }
  const std::map<std::string, std::string>& Fields() const { return fields_; }

  // Every field of the current row of an open table.
  static Record FromTable(const store::Table& table);
  // Writes every field the record holds and the table knows into the current
  // row, which must be in edit or insert state; texts are cut to their widths.
  void WriteTo(store::Table& table) const;

 private:
  std::map<std::string, std::string> fields_;
};

}  // namespace core
