// Field access: a field by name, its text and typed value in the current row, and setting it.
#include "store/table.h"

#include <charconv>
#include <cmath>

#include "store/number_text.h"
#include "store/table_p.h"
#include "store/turkish_text.h"
#include "support/text.h"

namespace store {
namespace {

// Thirty-two bytes hold any 64-bit integer, which takes at most 20 characters with its sign.
std::string FormatInt(std::int64_t value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string(buffer, end);
}

// Fifteen significant digits, as a float field always showed itself:
// 0.1 + 0.2 reads "0.3".
std::string FormatFloat(double value) {
  char buffer[64];
  // General format picks fixed or exponent form the way printf's %g does and drops trailing zeros,
  // so 1234.5 reads "1234.5" and 1e20 reads "1e+20".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  (void)ec;
  return std::string(buffer, end);
}

// Rounds halves away from zero (2.5 gives 3, -2.5 gives -3) and refuses NaN, infinities and
// anything beyond ±9.2e18, so the cast below stays inside the int64 range.
bool RoundToInt64(double value, std::int64_t& out) {
  const double rounded = std::round(value);
  if (!std::isfinite(rounded) || rounded < -9.2e18 || rounded > 9.2e18) return false;
  out = static_cast<std::int64_t>(rounded);
  return true;
}

// Trims blanks, then matches case-blind. "-1" counts as true, and a blank text counts as false. On
// no match it returns false and leaves value as it was.
bool TextAsBoolean(std::string_view text, bool& value) {
  text = support::TrimBlanks(text);
  for (std::string_view yes : {"true", "1", "evet", "-1"}) {
    if (NamesEqualCaseBlind(text, yes)) return value = true, true;
  }
  for (std::string_view no : {"false", "0", "hayır", ""}) {
    if (NamesEqualCaseBlind(text, no)) return value = false, true;
  }
  return false;
}

}  // namespace

// Tries the exact spelling in fieldByName first, then scans case-blind. A hit from the scan is
// cached under the spelling asked for, so asking "ADI" for a field "Adi" scans once and then finds
// index 0 directly.
std::size_t Table::Impl::FieldIndex(const std::string& name) const {
  if (auto it = fieldByName.find(name); it != fieldByName.end()) return it->second;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (NamesEqualCaseBlind(fields[i].name, name)) {
      fieldByName.emplace(name, i);
      return i;
    }
  }
  throw StoreError("Alan bulunamadı: " + name + " (" + tableName + ")");
}

// Precedence: a set probe row is read as is, even on an inactive table. An inactive table or a
// missing current row gives the shared null. While editing, a field already set reads from buffer
// and the rest from the current row. EnsureRows reads the rows first when they were left unread at
// Open.
const Value& Table::Impl::Get(std::size_t k) const {
  static const Value kNull;
  if (probe != nullptr) return probe->values[k];
  if (!active) return kNull;
  EnsureRows();
  if (Editing()) return modified[k] ? buffer[k] : Current().values[k];
  if (!HasCurrent()) return kNull;
  return Current().values[k];
}

// Stored text is returned unchanged whatever the field's type. Only a numeric value in a Boolean
// field becomes "True" or "False" (nonzero means true). Other numbers go through FormatInt or
// FormatFloat.
std::string Table::Impl::TextOf(const Value& v, const FieldDef& field) const {
  if (std::holds_alternative<std::monostate>(v)) return {};
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (field.type == FieldType::Boolean) {
    const bool on = std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) != 0 : std::get<double>(v) != 0;
    return on ? "True" : "False";
  }
  if (const auto* i = std::get_if<std::int64_t>(&v)) return FormatInt(*i);
  return FormatFloat(std::get<double>(v));
}

// CheckEditing comes first, so nothing reaches the buffer outside Edit or Insert. Each field
// enters changedFields once, in order of its first change, however often it is set.
void Table::Impl::SetAt(std::size_t k, Value v) {
  CheckEditing();
  buffer[k] = std::move(v);
  if (!modified[k]) {
    modified[k] = 1;
    changedFields.push_back(k);
  }
}

// Same matching as FieldIndex, but it neither caches nor raises, so Open can test its required
// fields with it.
bool Table::HasField(const std::string& field) const {
  if (impl_->fieldByName.count(field) != 0) return true;
  for (const FieldDef& f : impl_->fields) {
    if (NamesEqualCaseBlind(f.name, field)) return true;
  }
  return false;
}

const std::vector<FieldDef>& Table::Fields() const { return impl_->fields; }

std::size_t Table::FieldIndex(const std::string& field) const { return impl_->FieldIndex(field); }
const FieldDef& Table::Field(const std::string& field) const { return impl_->fields[impl_->FieldIndex(field)]; }

std::string Table::Text(const std::string& field) const {
  const std::size_t k = impl_->FieldIndex(field);
  return impl_->TextOf(impl_->Get(k), impl_->fields[k]);
}

std::string Table::Text(std::size_t field) const {
  if (field >= impl_->fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field));
  return impl_->TextOf(impl_->Get(field), impl_->fields[field]);
}

// Appends to texts without clearing them. Each text is copied once, from the view WithText passes.
void Table::RowTexts(std::vector<std::string>& texts) const {
  const Impl& m = *impl_;
  texts.reserve(texts.size() + m.fields.size());
  for (std::size_t k = 0; k < m.fields.size(); ++k) {
    m.WithText(m.Get(k), m.fields[k], [&](std::string_view text) { texts.emplace_back(text); });
  }
}

// Clears differing before filling it. ReadsAs compares each value against its text without
// building a copy of the text.
void Table::FieldsDiffering(const std::vector<std::string>& texts, std::vector<std::size_t>& differing) const {
  const Impl& m = *impl_;
  if (texts.size() != m.fields.size()) throw StoreError("Alan sayısı tablonunkiyle aynı değil: " + m.tableName);
  differing.clear();
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (!m.ReadsAs(m.Get(k), m.fields[k], texts[k])) differing.push_back(k);
  }
}

bool Table::Holds(std::size_t field, std::string_view text) const {
  if (field >= impl_->fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field));
  return impl_->ReadsAs(impl_->Get(field), impl_->fields[field], text);
}

void Table::SetText(const std::string& field, const std::string& value) { SetText(impl_->FieldIndex(field), value); }

// Every value is checked before SetAt, so a refused text leaves the row's buffer untouched. A
// width above zero cuts text by characters through Utf8Cut.
void Table::SetText(std::size_t field, const std::string& value) {
  Impl& m = *impl_;
  if (field >= m.fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field));
  const FieldDef& def = m.fields[field];
  switch (def.type) {
    case FieldType::Text:
      m.SetAt(field, def.width > 0 ? Utf8Cut(value, static_cast<std::size_t>(def.width)) : value);
      return;
    case FieldType::Integer: {
      // A blank text stores null rather than zero.
      if (support::TrimBlanks(value).empty()) return m.SetAt(field, std::monostate{});
      const auto number = ReadInteger(value);
      if (!number) throw StoreError("Tam sayı değil: \"" + value + "\" (" + def.name + ")");
      return m.SetAt(field, *number);
    }
    case FieldType::Float: {
      if (support::TrimBlanks(value).empty()) return m.SetAt(field, std::monostate{});
      const auto number = ReadDouble(value);
      if (!number) throw StoreError("Sayı değil: \"" + value + "\" (" + def.name + ")");
      return m.SetAt(field, *number);
    }
    case FieldType::Boolean: {
      bool on = false;
      if (!TextAsBoolean(value, on))
        throw StoreError("Doğru/yanlış değeri değil: \"" + value + "\" (" + def.name + ")");
      // Booleans are stored as integers 1 or 0, and a blank text stores 0.
      return m.SetAt(field, std::int64_t{on ? 1 : 0});
    }
  }
}

// A double is rounded, so 2.5 reads 3. Text is parsed with ReadInteger. A null reads 0.
std::int64_t Table::AsInteger(const std::string& field) const {
  const Value& v = impl_->Get(field);
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  std::int64_t out = 0;
  if (const auto* d = std::get_if<double>(&v)) {
    if (RoundToInt64(*d, out)) return out;
  } else if (const auto number = ReadInteger(std::get<std::string>(v))) {
    return *number;
  }
  throw StoreError("Tam sayı değil: \"" + Text(field) + "\" (" + Field(field).name + ")");
}

void Table::SetInteger(const std::string& field, std::int64_t value) {
  Impl& m = *impl_;
  const FieldDef& def = m.fields[m.FieldIndex(field)];
  switch (def.type) {
    // Goes through SetText, so a text field's width cut applies to the digits.
    case FieldType::Text: return SetText(field, FormatInt(value));
    case FieldType::Float: return m.Set(field, static_cast<double>(value));
    // Any nonzero value collapses to 1, so 5 stores 1.
    case FieldType::Boolean: return m.Set(field, std::int64_t{value != 0 ? 1 : 0});
    case FieldType::Integer: return m.Set(field, value);
  }
}

// A null reads 0. Integers widen to double, and text is parsed with ReadDouble.
double Table::AsFloat(const std::string& field) const {
  const Value& v = impl_->Get(field);
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto number = ReadDouble(std::get<std::string>(v))) return *number;
  throw StoreError("Sayı değil: \"" + std::get<std::string>(v) + "\" (" + Field(field).name + ")");
}

void Table::SetFloat(const std::string& field, double value) {
  Impl& m = *impl_;
  const FieldDef& def = m.fields[m.FieldIndex(field)];
  // NaN and infinities are refused for every field type before the switch.
  if (!std::isfinite(value)) throw StoreError("Sayı değil (" + def.name + ")");
  switch (def.type) {
    case FieldType::Text: return SetText(field, FormatFloat(value));
    case FieldType::Float: return m.Set(field, value);
    case FieldType::Boolean: return m.Set(field, std::int64_t{value != 0 ? 1 : 0});
    case FieldType::Integer: {
      std::int64_t rounded = 0;
      // 2.5 stores 3, while 1e19 is beyond the range RoundToInt64 accepts and raises.
      if (!RoundToInt64(value, rounded)) throw StoreError("Sayı alana sığmıyor (" + def.name + ")");
      return m.Set(field, rounded);
    }
  }
}

// Any nonzero number is true. Text must be one of the words TextAsBoolean accepts, otherwise it
// raises.
bool Table::AsBoolean(const std::string& field) const {
  const Value& v = impl_->Get(field);
  if (std::holds_alternative<std::monostate>(v)) return false;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) return *d != 0;
  bool on = false;
  if (TextAsBoolean(std::get<std::string>(v), on)) return on;
  throw StoreError("Doğru/yanlış değeri değil: \"" + std::get<std::string>(v) + "\" (" + Field(field).name + ")");
}

void Table::SetBoolean(const std::string& field, bool value) {
  Impl& m = *impl_;
  const FieldDef& def = m.fields[m.FieldIndex(field)];
  // Writes the same words TextOf shows for a Boolean field.
  if (def.type == FieldType::Text) return SetText(field, value ? "True" : "False");
  if (def.type == FieldType::Float) return m.Set(field, value ? 1.0 : 0.0);
  m.Set(field, std::int64_t{value ? 1 : 0});
}

// Also true on an inactive table or with no current row, since Get then gives the shared null. An
// empty text is not null.
bool Table::IsNull(const std::string& field) const { return std::holds_alternative<std::monostate>(impl_->Get(field)); }

}  // namespace store
