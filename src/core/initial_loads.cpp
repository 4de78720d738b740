/*
 * Names the load cell fields and keeps the `Sirano` order keys of a table. CellField builds a
 * field name from a prefix letter and a number, padded to two digits for the weekly cells. The
 * key-list form of NewRowOrderKey picks a key; the table form reads all keys through ReadKeys,
 * asks the key-list form and, when it gets nullopt, renumbers with RenumberOrderKeys and tries
 * once more. ReadKeys pairs each key with a bookmark, so that the rows can be visited again after
 * sorting.
 */
#include "core/initial_loads.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/record.h"
#include "store/table.h"

namespace core {

namespace {

// For example ('T', 3, 7, true) gives "T03" and ('D', 12, 31, false) gives "D12"; a number outside
// 1..last throws.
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

std::vector<KeyedRow> ReadKeys(store::Table& table) {
  std::vector<KeyedRow> rows;
  rows.reserve(static_cast<std::size_t>(std::max(0, table.RecordCount())));
  // Controls are re-enabled on both the normal and the exception path. The walk leaves the cursor
  // past the last row, so callers go back to a bookmark.
  table.DisableControls();
  try {
    for (table.First(); !table.Eof(); table.Next()) rows.push_back({table.AsFloat("Sirano"), table.GetBookmark()});
  } catch (...) {
    table.EnableControls();
    throw;
  }
  table.EnableControls();
  return rows;
}

}  // namespace

std::string WeeklyTheoryField(int weekday) { return CellField('T', weekday, 7, true); }
std::string WeeklyOtherField(int weekday) { return CellField('D', weekday, 7, true); }
std::string DailyTheoryField(int day) { return CellField('T', day, 31, false); }
std::string DailyOtherField(int day) { return CellField('D', day, 31, false); }

void CopyLecturerIdentity(const Record& hoca, Record& row) {
  for (const char* field : {"Sicilno", "Adi", "Soyadi", "Unvani", "VergiKimlikNo", "Banno", "Bankano",
                            "iseBaslamaTarihi"}) {
    row.Set(field, hoca.Get(field));
  }
  row.Set("NeredenGeliyor", hoca.Get("Neredengeliyor"));
}

std::optional<double> NewRowOrderKey(const std::vector<double>& keys, RowPlacement placement,
                                     std::optional<double> currentKey) {
  // Keys {1, 2, 3}: inserting before 2 finds 1 below it and gives 1.5, while inserting before 1
  // finds nothing below and gives 0.5.
  if (keys.empty()) return 1.0;
  if (placement == RowPlacement::Append || !currentKey) {
    // Append, or having no current key, gives the largest key + 1, whether or not that largest key
    // is shared.
    return *std::max_element(keys.begin(), keys.end()) + 1.0;
  }
  const double a = *currentKey;
  // The current key shared by another row leaves no place that is between the
  // two of them only.
  if (std::count(keys.begin(), keys.end(), a) > 1) return std::nullopt;
  std::optional<double> below;
  for (double k : keys) {
    if (k < a && (!below || k > *below)) below = k;
  }
  const double key = below ? (a + *below) / 2.0 : a / 2.0;
  const double low = below ? *below : 0.0;
  // The midpoint must land strictly inside the gap. When two neighbouring keys are so close that
  // it rounds onto one of them, or when currentKey is 0 or negative, nullopt asks for a
  // renumbering.
  if (!(key > low && key < a) || !std::isfinite(key)) return std::nullopt;
  return key;
}

void RenumberOrderKeys(store::Table& table) {
  const bool empty = table.IsEmpty();
  const store::Table::Bookmark here = empty ? 0 : table.GetBookmark();
  auto rows = ReadKeys(table);
  // stable_sort keeps rows with equal keys in their walk order.
  std::stable_sort(rows.begin(), rows.end(), [](const KeyedRow& x, const KeyedRow& y) { return x.key < y.key; });
  double parking = static_cast<double>(rows.size());
  for (const auto& r : rows) parking = std::max(parking, r.key);
  // parking = floor(max(n, largest key)) + 1. Keys 0.5, 1, 7 give parking 8; pass 0 writes 9, 10,
  // 11, which are above every old key, and pass 1 writes 1, 2, 3, which are below every parked
  // key.
  parking = std::floor(parking) + 1.0;

  store::Transaction transaction(*table.GetDatabase());
  table.DisableControls();
  try {
    // Park every row above all old and new keys first, so that a unique key on
    // `Sirano` never sees two rows with one value on the way.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        table.GotoBookmark(rows[i].bookmark);
        table.Edit();
        table.SetFloat("Sirano", static_cast<double>(i + 1) + (pass == 0 ? parking : 0.0));
        table.Post();
      }
    }
  } catch (...) {
    // A pending edit is cancelled before controls come back and the exception is rethrown; Commit
    // is then never reached.
    if (table.State() == store::TableState::Edit) table.Cancel();
    table.EnableControls();
    throw;
  }
  table.EnableControls();
  transaction.Commit();
  table.Refresh();
  // An empty table has no bookmark, so `here` is only a placeholder and is not used.
  if (!empty && table.BookmarkValid(here)) table.GotoBookmark(here);
}

double NewRowOrderKey(store::Table& table, RowPlacement placement) {
  if (table.IsEmpty()) return 1.0;
  const auto here = table.GetBookmark();
  // The second attempt runs on keys 1..n, where a midpoint below the current row exists; the throw
  // is reached only if even that fails.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const double current = table.AsFloat("Sirano");
    std::vector<double> keys;
    for (const auto& r : ReadKeys(table)) keys.push_back(r.key);
    // ReadKeys leaves the cursor at the end, so it returns to the caller's row before the next
    // step.
    table.GotoBookmark(here);
    if (auto key = NewRowOrderKey(keys, placement, current)) return *key;
    RenumberOrderKeys(table);
    table.GotoBookmark(here);
  }
  throw std::logic_error("ordering keys still crowded after renumbering");
}

}  // namespace core
