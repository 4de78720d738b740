#include "core/record.h"

#include <algorithm>

#include "store/table.h"

namespace core {

namespace {

// The positions of a table's fields in order of their names. A walk reads
// every row of one table, so the order is worked out once and only checked
// for the next row.
const std::vector<std::size_t>& NameOrder(const std::vector<store::FieldDef>& fields) {
  thread_local std::vector<std::string> names;
  thread_local std::vector<std::size_t> order;
  bool same = names.size() == fields.size();
  for (std::size_t i = 0; same && i < fields.size(); ++i) same = names[i] == fields[i].name;
  if (!same) {
    names.clear();
    for (const auto& f : fields) names.push_back(f.name);
    order.resize(fields.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  }
  return order;
}

}  // namespace

Record::Record(std::initializer_list<std::pair<const std::string, std::string>> fields) {
  fields_.reserve(fields.size());
  // As a map would have it: the first of two equal names stands.
  for (const auto& [name, value] : fields) {
    if (!Has(name)) Set(name, value);
  }
}

Record::FieldList::const_iterator Record::Find(std::string_view field) const {
  const auto it = std::lower_bound(fields_.begin(), fields_.end(), field,
                                   [](const Field& f, std::string_view name) { return f.first < name; });
  return it != fields_.end() && it->first == field ? it : fields_.end();
}

const std::string& Record::Get(std::string_view field) const {
  static const std::string empty;
  const auto it = Find(field);
  return it == fields_.end() ? empty : it->second;
}

void Record::Set(std::string_view field, std::string value) {
  const auto it = std::lower_bound(fields_.begin(), fields_.end(), field,
                                   [](const Field& f, std::string_view name) { return f.first < name; });
  if (it != fields_.end() && it->first == field) {
    it->second = std::move(value);
  } else {
    fields_.emplace(it, std::string(field), std::move(value));
  }
}

bool Record::Has(std::string_view field) const { return Find(field) != fields_.end(); }

Record Record::FromTable(const store::Table& table) {
  Record r;
  const auto& fields = table.Fields();
  r.fields_.reserve(fields.size());
  for (const std::size_t i : NameOrder(fields)) r.fields_.emplace_back(fields[i].name, table.Text(i));
  return r;
}

void Record::WriteTo(store::Table& table) const {
  for (const auto& [name, value] : fields_) {
    if (table.HasField(name)) table.SetText(name, value);
  }
}

}  // namespace core
