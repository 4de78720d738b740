#include "core/tables/initial_loads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/base/number_text.h"
#include "core/base/record.h"
#include "store/table.h"

namespace core {

namespace {

std::string CellField(char prefix, int number, int last, bool twoDigits) {
  if (number < 1 || number > last) throw std::out_of_range("load cell number out of range");
  std::string name(1, prefix);
  if (twoDigits && number < 10) name += '0';
  return name + std::to_string(number);
}

struct KeyedRow {
  double key;
  store::Table::Bookmark bookmark;
};

// A key as it reads back from its text of 15 significant digits: the form in
// which a row travels when it is read as text and written back. A key that does
// not survive that trip could come back as its neighbour's.
double AsKeyText(double key) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, key, std::chars_format::general, 15).ptr;
  return ReadDouble(std::string_view(buffer, static_cast<std::size_t>(end - buffer))).value_or(key);
}

// Every row of the table's file, whatever its filter shows, read through a
// table of its own on the same connection: a new key must be new among all the
// rows, and renumbering must not move a row onto a hidden one's key. Ties keep
// the order of the given table's index.
std::vector<KeyedRow> ReadAllKeys(store::Table& table, store::Table& all) {
  auto database = table.GetDatabase();
  if (!table.Active() || !database) throw store::StoreError("Tablo açık değil: " + table.TableName());
  // A row being edited is stored first, as moving off it would store it, so
  // that its values are among the keys read.
  if (table.State() == store::TableState::Edit) table.Post();
  all.SetDatabase(database);
  all.SetTableName(table.TableName());
  all.SetIndexFieldNames(table.IndexFieldNames());
  all.Open();
  std::vector<KeyedRow> rows;
  rows.reserve(static_cast<std::size_t>(std::max(0, all.RecordCount())));
  for (all.First(); !all.Eof(); all.Next()) rows.push_back({all.AsFloat("Sirano"), all.GetBookmark()});
  return rows;
}

constexpr double kExactIntegers = 9007199254740992.0;  // 2^53: every whole number below is a double

}  // namespace

std::string WeeklyTheoryField(int weekday) { return CellField('T', weekday, 7, true); }
std::string WeeklyOtherField(int weekday) { return CellField('D', weekday, 7, true); }
std::string DailyTheoryField(int day) { return CellField('T', day, 31, false); }
std::string DailyOtherField(int day) { return CellField('D', day, 31, false); }

namespace {

template <std::size_t... Index>
std::array<FieldName, sizeof...(Index)> CellFields(std::string (*name)(int), std::index_sequence<Index...>) {
  return {FieldName(name(static_cast<int>(Index) + 1))...};
}

}  // namespace

const std::array<FieldName, 7>& WeeklyTheoryFields() {
  static const auto fields = CellFields(WeeklyTheoryField, std::make_index_sequence<7>());
  return fields;
}
const std::array<FieldName, 7>& WeeklyOtherFields() {
  static const auto fields = CellFields(WeeklyOtherField, std::make_index_sequence<7>());
  return fields;
}
const std::array<FieldName, 31>& DailyTheoryFields() {
  static const auto fields = CellFields(DailyTheoryField, std::make_index_sequence<31>());
  return fields;
}
const std::array<FieldName, 31>& DailyOtherFields() {
  static const auto fields = CellFields(DailyOtherField, std::make_index_sequence<31>());
  return fields;
}

std::optional<double> NewRowOrderKey(const std::vector<double>& keys, RowPlacement placement,
                                     std::optional<double> currentKey) {
  if (keys.empty()) return 1.0;
  if (placement == RowPlacement::Append || !currentKey) {
    const double last = *std::max_element(keys.begin(), keys.end());
    const double key = AsKeyText(last + 1.0);
    // So large a key that one more is the same number: only renumbering helps.
    if (!(key > last) || !std::isfinite(key)) return std::nullopt;
    return key;
  }
  const double a = *currentKey;
  // The current key shared by another row leaves no place that is between the
  // two of them only.
  if (std::count(keys.begin(), keys.end(), a) > 1) return std::nullopt;
  std::optional<double> below;
  for (double k : keys) {
    if (k < a && (!below || k > *below)) below = k;
  }
  const double key = AsKeyText(below ? (a + *below) / 2.0 : a / 2.0);
  const double low = below ? *below : 0.0;
  if (!(key > low && key < a) || !std::isfinite(key)) return std::nullopt;
  return key;
}

void RenumberOrderKeys(store::Table& table) {
  const bool empty = table.IsEmpty();
  const store::Table::Bookmark here = empty ? 0 : table.GetBookmark();
  store::Table all;
  auto rows = ReadAllKeys(table, all);
  std::stable_sort(rows.begin(), rows.end(), [](const KeyedRow& x, const KeyedRow& y) { return x.key < y.key; });
  const double n = static_cast<double>(rows.size());
  double highest = n, lowest = 0.0;
  for (const auto& r : rows) {
    highest = std::max(highest, r.key);
    lowest = std::min(lowest, r.key);
  }
  // Every row is first parked on a whole number beyond all old and new keys,
  // so that a unique key on `Sirano` never sees two rows with one value on the
  // way; above them while whole numbers stay exact there, otherwise below.
  double parking = std::floor(highest) + 1.0;
  if (!(parking + n < kExactIntegers)) parking = std::floor(lowest) - n - 1.0;
  if (!(parking > -kExactIntegers && parking + n < kExactIntegers)) {
    throw std::range_error("Sıra numaraları yeniden verilemedi: değerler çok büyük");
  }

  store::Transaction transaction(*table.GetDatabase());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      all.GotoBookmark(rows[i].bookmark);
      all.Edit();
      all.SetFloat("Sirano", static_cast<double>(i + 1) + (pass == 0 ? parking : 0.0));
      all.Post();
    }
  }
  transaction.Commit();
  all.Close();
  table.Refresh();
  if (!empty && table.BookmarkValid(here)) table.GotoBookmark(here);
}

double NewRowOrderKey(store::Table& table, RowPlacement placement) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::optional<double> current =
        table.IsEmpty() ? std::nullopt : std::optional<double>(table.AsFloat("Sirano"));
    std::vector<double> keys;
    {
      store::Table all;
      for (const auto& r : ReadAllKeys(table, all)) keys.push_back(r.key);
    }
    if (auto key = NewRowOrderKey(keys, placement, current)) return *key;
    RenumberOrderKeys(table);
  }
  throw std::logic_error("Sıra numarası bulunamadı");
}

}  // namespace core
