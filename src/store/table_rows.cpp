// Row reading: the rows read from the file, moving through them, finding one, and the texts
// of any row.
#include "store/table.h"

#include "store/sql_util.h"
#include "store/table_p.h"
#include "store/turkish_text.h"

namespace store {

void Table::Impl::EnsureRows() const {
  if (!active || rowsRead) return;
  Impl& m = const_cast<Impl&>(*this);
  m.Load();
  m.rowsRead = true;
  m.BuildWalk();
  m.pos = 0;
  m.bof = true;
  m.eof = walk.empty();
}

void Table::Impl::Load() {
  std::string sql = "SELECT rowid";
  for (const FieldDef& f : fields) sql += ", " + QuoteName(f.name);
  sql += " FROM " + QuoteName(storedName) + " ORDER BY rowid";
  Statement select(db->Handle(), sql);
  std::vector<Row> loaded;
  // As many rows as the file held last time: a reload does not grow the
  // block row by row.
  loaded.reserve(rows.size());
  while (select.Step()) {
    Row row;
    row.rowid = select.ColumnInteger(0);
    row.values.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int column = static_cast<int>(i) + 1;
      if (fields[i].type == FieldType::Text) {
        // A text field stays text whatever the file holds in it, so staff
        // numbers keep text order ("10" before "9") and Locate compares text.
        std::size_t size = 0;
        if (const char* text = select.ColumnChars(column, size)) row.values[i].emplace<std::string>(text, size);
        continue;
      }
      switch (select.ColumnType(column)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: row.values[i] = select.ColumnInteger(column); break;
        case SQLITE_FLOAT: row.values[i] = select.ColumnFloat(column); break;
        default: row.values[i] = select.ColumnText(column); break;
      }
    }
    loaded.push_back(std::move(row));
  }
  rows = std::move(loaded);
  knownChanges = ConnectionChanges();
}

void Table::Refresh() {
  Impl& m = *impl_;
  if (m.active && !m.rowsRead) {
    // Nothing read yet: the rows are read fresh when first looked at.
    m.Refreshed();
    m.Scrolled();
    return;
  }
  m.CheckBrowseMode();
  const std::int64_t current = m.CurrentRowid();
  m.Load();
  m.BuildWalk();
  m.PlaceOn(current);
  m.Refreshed();
  m.Scrolled();
}

void Table::First() {
  Impl& m = *impl_;
  m.CheckBrowseMode();
  m.pos = 0;
  m.bof = true;
  m.eof = m.walk.empty();
  m.Scrolled();
}

void Table::Last() {
  Impl& m = *impl_;
  m.CheckBrowseMode();
  m.pos = m.walk.empty() ? 0 : m.walk.size() - 1;
  m.eof = true;
  m.bof = m.walk.empty();
  m.Scrolled();
}

void Table::Next() { MoveBy(1); }
void Table::Prior() { MoveBy(-1); }

int Table::MoveBy(int distance) {
  Impl& m = *impl_;
  m.CheckBrowseMode();
  int moved = 0;
  // A step away from one end clears that end's flag even when there is no
  // row to step to: on a one-row walk Next after First must not leave Bof
  // and Eof both set, which callers read as an empty table.
  if (distance > 0 && !m.eof) {
    m.bof = false;
    while (moved < distance) {
      if (m.pos + 1 >= m.walk.size()) {
        m.eof = true;
        break;
      }
      ++m.pos;
      ++moved;
    }
  } else if (distance < 0 && !m.bof) {
    m.eof = false;
    while (moved > distance) {
      if (m.pos == 0) {
        m.bof = true;
        break;
      }
      --m.pos;
      --moved;
    }
  }
  if (moved != 0) m.Scrolled();
  return moved;
}

bool Table::Eof() const {
  impl_->EnsureRows();
  return impl_->eof;
}
bool Table::Bof() const {
  impl_->EnsureRows();
  return impl_->bof;
}
bool Table::IsEmpty() const {
  impl_->EnsureRows();
  return impl_->walk.empty();
}
int Table::RecordCount() const {
  const Impl& m = *impl_;
  if (m.active && !m.rowsRead && !(m.filtered && m.filter)) {
    Statement count(m.db->Handle(), "SELECT count(*) FROM " + QuoteName(m.storedName));
    return count.Step() ? count.ColumnInt(0) : 0;
  }
  m.EnsureRows();
  return static_cast<int>(m.walk.size());
}
int Table::RecNo() const {
  impl_->EnsureRows();
  return impl_->walk.empty() ? 0 : static_cast<int>(impl_->pos) + 1;
}

bool Table::Locate(const std::string& field, const std::string& value, LocateOptions options) {
  Impl& m = *impl_;
  m.CheckActive();
  const std::size_t k = m.FieldIndex(field);
  m.CheckBrowseMode();
  for (std::size_t j = 0; j < m.walk.size(); ++j) {
    const std::string text = m.TextOf(m.rows[m.walk[j]].values[k], m.fields[k]);
    bool match;
    if (options.partialKey) {
      match =
          options.caseInsensitive ? TurkishStartsWithCaseBlind(text, value) : text.compare(0, value.size(), value) == 0;
    } else {
      match = options.caseInsensitive ? TurkishEqualsCaseBlind(text, value) : text == value;
    }
    if (match) {
      m.pos = j;
      m.eof = m.bof = false;
      m.Scrolled();
      return true;
    }
  }
  return false;
}

std::string Table::RowText(int row, std::size_t field) const {
  const Impl& m = *impl_;
  m.EnsureRows();
  if (field >= m.fields.size())
    throw StoreError("Alan sırası tabloda yok: " + std::to_string(field) + " (" + m.tableName + ")");
  if (!m.active || row < 0 || static_cast<std::size_t>(row) >= m.walk.size()) return {};
  return m.TextOf(m.RowValue(static_cast<std::size_t>(row), field), m.fields[field]);
}

std::string Table::RowText(int row, const std::string& field) const { return RowText(row, impl_->FieldIndex(field)); }

std::vector<int> Table::RowsWhere(std::size_t field, const std::function<bool(std::string_view)>& wanted) const {
  const Impl& m = *impl_;
  m.EnsureRows();
  if (field >= m.fields.size())
    throw StoreError("Alan sırası tabloda yok: " + std::to_string(field) + " (" + m.tableName + ")");
  std::vector<int> found;
  if (!m.active) return found;
  for (std::size_t j = 0; j < m.walk.size(); ++j) {
    if (m.WithText(m.RowValue(j, field), m.fields[field], wanted)) found.push_back(static_cast<int>(j));
  }
  return found;
}

int Table::CurrentRow() const { return RecNo() - 1; }

bool Table::MoveTo(int row) {
  Impl& m = *impl_;
  m.CheckActive();
  if (row < 0 || static_cast<std::size_t>(row) >= m.walk.size()) return false;
  if (static_cast<std::size_t>(row) == m.pos) return true;  // already there: nothing posted, no scroll
  // Leaving the current row may post it or drop an untouched new row, which
  // shifts the rows after it: the target is found again by its bookmark.
  const Bookmark target = RowBookmark(row);
  m.CheckBrowseMode();
  const int now = target != 0 ? RowOfBookmark(target) : row;
  if (now < 0 || static_cast<std::size_t>(now) >= m.walk.size()) return false;
  MoveBy(now - static_cast<int>(m.pos));
  return true;
}

}  // namespace store
