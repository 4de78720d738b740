#include "core/record.h"

#include "store/table.h"

namespace core {

const std::string& Record::Get(const std::string& field) const {
  static const std::string empty;
  auto it = fields_.find(field);
  return it == fields_.end() ? empty : it->second;
}

Record Record::FromTable(const store::Table& table) {
  Record r;
  for (const auto& f : table.Fields()) r.fields_[f.name] = table.Text(f.name);
  return r;
}

void Record::WriteTo(store::Table& table) const {
  for (const auto& [name, value] : fields_) {
    if (table.HasField(name)) table.SetText(name, value);
  }
}

}  // namespace core
