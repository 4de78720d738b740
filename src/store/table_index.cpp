// Bookmarks and indexes: the order of the walk, where each row stands in it, and going back
// to a row.
#include "store/table.h"

#include <algorithm>

#include "store/table_p.h"
#include "store/turkish_text.h"

namespace store {
namespace {

// Nulls first, then numbers, then texts in Turkish order.
int CompareValues(const Value& a, const Value& b) {
  auto rank = [](const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return 0;
    if (std::holds_alternative<std::string>(v)) return 2;
    return 1;
  };
  const int ra = rank(a);
  const int rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) return 0;
  if (ra == 2) return TurkishCompare(std::get<std::string>(a), std::get<std::string>(b));
  // Two integers are compared as integers, keeping the precision a double would lose; any other
  // pair of numbers is compared as doubles, so 3 and 3.0 are equal.
  if (std::holds_alternative<std::int64_t>(a) && std::holds_alternative<std::int64_t>(b)) {
    const auto x = std::get<std::int64_t>(a);
    const auto y = std::get<std::int64_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  auto asDouble = [](const Value& v) {
    return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<std::int64_t>(v));
  };
  const double x = asDouble(a);
  const double y = asDouble(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

void Table::Impl::BuildWalkIndex() const {
  // The first pass finds the lowest and highest rowid among the walk's rows to choose the layout;
  // rowid 0 marks a new row not yet posted and is skipped.
  std::int64_t low = 0, high = 0;
  std::size_t count = 0;
  for (const std::size_t i : walk) {
    const std::int64_t id = rows[i].rowid;
    if (id == 0) continue;
    low = count == 0 ? id : std::min(low, id);
    high = count == 0 ? id : std::max(high, id);
    ++count;
  }
  walkByRowid.clear();
  walkSparse.clear();
  walkRowidBase = low;
  // Dense when the span is under four times the count plus 64: 1000 rows with rowids 1..1500 give
  // span 1499 < 4064, so a 1500-slot vector; rowids 1 and 100000 give 99999 >= 72, so sorted
  // pairs.
  walkIndexDense = count == 0 || static_cast<std::uint64_t>(high - low) < 4 * static_cast<std::uint64_t>(count) + 64;
  if (walkIndexDense && count > 0) walkByRowid.assign(static_cast<std::size_t>(high - low) + 1, 0);
  for (std::size_t j = 0; j < walk.size(); ++j) {
    const std::int64_t id = rows[walk[j]].rowid;
    if (id == 0) continue;
    if (walkIndexDense) {
      // Kept as position plus one, so a slot left at 0 means no row of the walk has that rowid.
      walkByRowid[static_cast<std::size_t>(id - low)] = j + 1;
    } else {
      walkSparse.emplace_back(id, j);
    }
  }
  // The pairs are sorted by rowid for lower_bound; in dense mode the list is empty.
  std::sort(walkSparse.begin(), walkSparse.end());
  walkIndexStale = false;
}

std::optional<std::size_t> Table::Impl::WalkPositionOf(std::int64_t rowid) const {
  // Rows are read first, since a table opened without them has no walk yet; the index is rebuilt
  // only when a walk change marked it stale.
  EnsureRows();
  if (rowid == 0) return std::nullopt;
  if (walkIndexStale) BuildWalkIndex();
  if (walkIndexDense) {
    if (rowid < walkRowidBase || rowid - walkRowidBase >= static_cast<std::int64_t>(walkByRowid.size())) {
      return std::nullopt;
    }
    const std::size_t at = walkByRowid[static_cast<std::size_t>(rowid - walkRowidBase)];
    if (at == 0) return std::nullopt;
    return at - 1;
  }
  const auto it =
      std::lower_bound(walkSparse.begin(), walkSparse.end(), std::pair<std::int64_t, std::size_t>(rowid, 0));
  if (it == walkSparse.end() || it->first != rowid) return std::nullopt;
  return it->second;
}

void Table::Impl::RowAddedAtEnd(std::int64_t rowid, std::size_t position) {
  // A stale index is rebuilt whole at the next lookup, so there is nothing to extend.
  if (walkIndexStale) return;
  // The first row starts the dense vector at its rowid, a rowid just past the dense range extends
  // it (base 1 with 10 slots takes rowid 11), and a rowid above every pair keeps the pairs sorted;
  // anything else, such as a gap, leaves a full rebuild to the next lookup.
  if (walkIndexDense && walkByRowid.empty()) {
    walkRowidBase = rowid;
    walkByRowid.push_back(position + 1);
  } else if (walkIndexDense && rowid == walkRowidBase + static_cast<std::int64_t>(walkByRowid.size())) {
    walkByRowid.push_back(position + 1);
  } else if (!walkIndexDense && (walkSparse.empty() || walkSparse.back().first < rowid)) {
    walkSparse.emplace_back(rowid, position);
  } else {
    walkIndexStale = true;
  }
}

std::vector<std::size_t> Table::Impl::IndexKeys(const std::string& text) const {
  std::vector<std::size_t> keys;
  std::size_t start = 0;
  // Running while start is at most the size reads the text after the last ';'; "Soyadi; Adi" gives
  // two trimmed names.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    // An all-space name is emptied here and then skipped.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) keys.push_back(FieldIndex(name));
    start = end + 1;
  }
  return keys;
}

void Table::Impl::BuildWalk() {
  std::vector<std::size_t> next;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Deleted rows stay in rows but never join the walk.
    if (!rows[i].deleted && Accepts(rows[i])) next.push_back(i);
  }
  const std::vector<std::size_t> keys = IndexKeys(indexField);
  if (!keys.empty()) {
    // The sort is stable, so rows equal on every key keep their order in rows.
    std::stable_sort(next.begin(), next.end(), [&](std::size_t a, std::size_t b) {
      for (std::size_t k : keys) {
        if (int c = CompareValues(rows[a].values[k], rows[b].values[k]); c != 0) return c < 0;
      }
      return false;
    });
  }
  walk = std::move(next);
  WalkChanged();
}

void Table::Impl::PlaceOn(std::int64_t rowid) {
  // A rowid not in the walk, 0 among them, puts the cursor on the first row.
  pos = WalkPositionOf(rowid).value_or(0);
  bof = walk.empty() || pos == 0;
  eof = walk.empty();
}

void Table::SetIndexFieldNames(const std::string& field) {
  Impl& m = *impl_;
  if (!m.active) {
    m.indexField = field;
    return;
  }
  m.IndexKeys(field);  // an unknown field raises before anything changes
  if (!m.rowsRead) {
    // Ordered when they are read.
    m.indexField = field;
    m.Refreshed();
    m.Scrolled();
    return;
  }
  m.CheckBrowseMode();
  // The current row is remembered before the walk changes, so the cursor can return to it in the
  // new order.
  const std::int64_t current = m.CurrentRowid();
  m.indexField = field;
  m.BuildWalk();
  m.PlaceOn(current);
  m.Refreshed();
  m.Scrolled();
}

const std::string& Table::IndexFieldNames() const { return impl_->indexField; }

Table::Bookmark Table::RowBookmark(int row) const {
  const Impl& m = *impl_;
  m.EnsureRows();
  // A closed table or a row out of range gives 0.
  if (!m.active || row < 0 || static_cast<std::size_t>(row) >= m.walk.size()) return 0;
  return m.rows[m.walk[static_cast<std::size_t>(row)]].rowid;
}

int Table::RowOfBookmark(Bookmark bookmark) const {
  const Impl& m = *impl_;
  if (!m.active || bookmark == 0) return -1;
  const auto position = m.WalkPositionOf(bookmark);
  return position ? static_cast<int>(*position) : -1;
}

Table::Bookmark Table::GetBookmark() const { return impl_->CurrentRowid(); }

bool Table::BookmarkValid(Bookmark bookmark) const {
  const Impl& m = *impl_;
  if (!m.active || bookmark == 0) return false;
  return m.WalkPositionOf(bookmark).has_value();
}

void Table::GotoBookmark(Bookmark bookmark) {
  Impl& m = *impl_;
  m.CheckBrowseMode();
  // A new row not yet posted has rowid 0 and is never found, so bookmark 0 always throws here.
  if (const auto position = m.WalkPositionOf(bookmark)) {
    m.pos = *position;
    m.eof = m.bof = false;
    m.Scrolled();
    return;
  }
  throw StoreError("Kayıt bulunamadı (silinmiş ya da görünmüyor): " + m.tableName);
}

}  // namespace store
