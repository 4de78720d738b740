// One row's field texts by field name. The engine reads a table row into a
// Record, computes on it without a window or a file, and writes it back in one
// step, so a test can build a row by hand.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace store {
class Table;
}

namespace core {

// The field names of records, in the order they were read or first set, with
// the position of each. Every row read from one table shares one layout, so a
// name is looked up once for a whole walk rather than once per row and field.
class RecordLayout {
 public:
  RecordLayout();
  explicit RecordLayout(const std::vector<std::string>& names);  // of two equal names the first stands

  // The layout of an open table: position i is the table's field i. Tables of
  // the same fields share one layout.
  static std::shared_ptr<RecordLayout> Of(const store::Table& table);

  int Find(std::string_view name) const;  // -1 when the name is not there
  std::size_t Size() const { return names_.size(); }
  const std::string& Name(std::size_t position) const { return names_[position]; }

 private:
  friend class Record;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  int Add(std::string name);
  // Never the same for two layouts of one run, nor for a layout and its copy.
  std::uint64_t id_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> positions_;
};

// A field name that remembers where it was last found: reading the same field
// of every row of a walk costs one comparison instead of a look-up by name.
// May be shared between threads.
class FieldName {
 public:
  explicit FieldName(std::string_view name) : name_(name) {}
  FieldName(const FieldName& other) : name_(other.name_) {}
  FieldName& operator=(const FieldName&) = delete;
  const std::string& Name() const { return name_; }

 private:
  friend class Record;
  std::string name_;
  // The layout's id and the position in it, packed; 0 when none yet.
  mutable std::atomic<std::uint64_t> found_{0};
};

class Record {
 public:
  using Field = std::pair<std::string, std::string>;
  using FieldList = std::vector<Field>;

  Record() = default;
  Record(std::initializer_list<std::pair<const std::string, std::string>> fields);

  // Empty text for a field the record does not hold.
  const std::string& Get(std::string_view field) const;
  const std::string& Get(const FieldName& field) const;
  void Set(std::string_view field, std::string value);
  void Set(const FieldName& field, std::string value);
  bool Has(std::string_view field) const;
  // Every field with its text, in order of the names.
  FieldList Fields() const;

  // The fields by position in the record's layout: the table's order for a
  // row read from a table.
  const RecordLayout* Layout() const { return layout_.get(); }
  std::size_t Size() const { return values_.size(); }
  const std::string& At(std::size_t position) const { return values_[position]; }
  // Every text by position.
  const std::vector<std::string>& Texts() const { return values_; }
  // Where the record holds the field; -1 when it does not.
  int Position(const FieldName& field) const;

  // Every field of the current row of an open table.
  static Record FromTable(const store::Table& table);
  // The same with the table's layout (RecordLayout::Of) fetched once for a
  // walk; a layout of any other table does not do.
  static Record FromTable(const store::Table& table, const std::shared_ptr<RecordLayout>& layout);
  // Writes every field the record holds and the table knows into the current
  // row, which must be in edit or insert state; texts are cut to their widths.
  void WriteTo(store::Table& table) const;

 private:
  // The layout this record may add a name to: its own copy once it is shared.
  RecordLayout& OwnLayout();
  std::shared_ptr<RecordLayout> layout_;  // null for a record without fields
  std::vector<std::string> values_;
};

}  // namespace core
