// Posting: editing, inserting, writing a row into the file, cancelling and deleting.
#include "store/table.h"

#include <algorithm>

#include "store/sql_util.h"
#include "store/table_p.h"

namespace store {
namespace {

// A statement prepared once and reused for every row is left ready for the
// next row however its step ended.
struct ResetAfterStep {
  Statement& statement;
  ~ResetAfterStep() { statement.Reset(); }
};

}  // namespace

void Table::Impl::Discard() {
  if (state == TableState::Insert) {
    walk.erase(walk.begin() + static_cast<std::ptrdiff_t>(pos));
    if (pos != walk.size()) WalkChanged();
    rows.pop_back();  // a new row is always the last one until posted
    if (walk.empty()) {
      pos = 0;
      eof = bof = true;
    } else if (pos >= walk.size()) {
      pos = walk.size() - 1;
    }
  }
  if (state == TableState::Edit || state == TableState::Insert) state = TableState::Browse;
  ClearChanges();
}

void Table::Impl::CancelEdit() {
  const bool editing = state == TableState::Edit || state == TableState::Insert;
  Discard();
  if (editing) self.AfterCancel(self);
}

void Table::Impl::CheckBrowseMode() {
  CheckActive();
  if (state == TableState::Edit || state == TableState::Insert) {
    if (AnyModified()) {
      self.Post();
    } else {
      CancelEdit();
    }
  }
}

void Table::Impl::BindValue(Statement& statement, int index, const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) {
    statement.BindNull(index);
  } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
    statement.BindInteger(index, *i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    statement.BindFloat(index, *d);
  } else {
    // The edit buffer holds the text until the statement is reset.
    statement.BindTextKept(index, std::get<std::string>(v));
  }
}

bool Table::Impl::Written(std::size_t i, bool whole) const {
  if (!whole) return modified[i] != 0;
  return modified[i] != 0 || std::find(uniqueKeys.begin(), uniqueKeys.end(), i) == uniqueKeys.end();
}

void Table::Impl::WriteEdit() {
  if (!AnyModified()) return;  // nothing changed: nothing to write
  // When the table knows the row as the file holds it, the whole row is
  // written: the file then builds the row anew from what it is given
  // instead of reading every field of the old one first, which costs it
  // more than the writing. Otherwise only the changed fields are written,
  // so that what another table changed in the row stays.
  const bool known = RowsKnown();
  const bool whole = known && Current().known;
  std::string key;
  if (whole) {
    for (const std::size_t k : uniqueKeys) key += modified[k] ? '1' : '0';
  } else {
    key = ModifiedKey();
  }
  auto& update = (whole ? wholeUpdates : updates)[key];
  if (!update) {
    std::string sql = "UPDATE " + QuoteName(storedName) + " SET ";
    bool first = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!Written(i, whole)) continue;
      sql += (first ? "" : ", ") + QuoteName(fields[i].name) + " = ?";
      first = false;
    }
    sql += " WHERE rowid = ?";
    update = std::make_unique<Statement>(db->Handle(), sql);
  }
  const std::vector<Value>& stored = Current().values;
  int n = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (Written(i, whole)) BindValue(*update, n++, modified[i] ? buffer[i] : stored[i]);
  }
  update->BindInteger(n, Current().rowid);
  const ResetAfterStep reset{*update};
  Write([&] {
    update->Step();
    if (sqlite3_changes(db->Handle()) == 0) {
      // Deleted through another cursor meanwhile: the edit must not vanish
      // as if it had been stored.
      throw StoreError("Kayıt güncellenemedi, tabloda artık yok: " + tableName);
    }
  });
  KeepKnown(known);
}

std::int64_t Table::Impl::WriteInsert() {
  auto& insert = inserts[ModifiedKey()];
  if (!insert) {
    std::string names;
    std::string marks;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!modified[i]) continue;
      names += (names.empty() ? "" : ", ") + QuoteName(fields[i].name);
      marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql = names.empty()
                                ? "INSERT INTO " + QuoteName(storedName) + " DEFAULT VALUES"
                                : "INSERT INTO " + QuoteName(storedName) + " (" + names + ") VALUES (" + marks + ")";
    insert = std::make_unique<Statement>(db->Handle(), sql);
  }
  int n = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (modified[i]) BindValue(*insert, n++, buffer[i]);
  }
  const bool known = RowsKnown();
  const ResetAfterStep reset{*insert};
  Write([&] { insert->Step(); });
  KeepKnown(known);
  return sqlite3_last_insert_rowid(db->Handle());
}

void Table::Impl::StartInsert(bool append) {
  CheckBrowseMode();
  if (!self.BeforeInsert.Empty()) {
    self.BeforeInsert(self);
    // The hook may walk the table (to find the new row's ordering key) and
    // an after-scroll handler may leave a row in edit state with changes:
    // those are stored now, not overwritten by the new row.
    CheckBrowseMode();
  }
  Row row;
  row.values.resize(fields.size());
  row.known = false;
  rows.push_back(std::move(row));
  const std::size_t at = append || walk.empty() ? walk.size() : pos;
  walk.insert(walk.begin() + static_cast<std::ptrdiff_t>(at), rows.size() - 1);
  // A row added at the end moves no other; one inserted before others does.
  if (at + 1 != walk.size()) WalkChanged();
  pos = at;
  eof = bof = false;
  ClearChanges();
  state = TableState::Insert;
  self.AfterInsert(self);
  Scrolled();
}

void Table::Edit() {
  Impl& m = *impl_;
  m.CheckActive();
  if (m.state == TableState::Edit || m.state == TableState::Insert) return;
  if (m.walk.empty()) {
    m.StartInsert(true);
    return;
  }
  m.ClearChanges();
  m.state = TableState::Edit;
}

void Table::Append() { impl_->StartInsert(true); }
void Table::Insert() { impl_->StartInsert(false); }

void Table::Post() {
  Impl& m = *impl_;
  m.CheckActive();
  if (m.state != TableState::Edit && m.state != TableState::Insert) return;
  if (!BeforePost.Empty()) {
    BeforePost(*this);
    if (m.state != TableState::Edit && m.state != TableState::Insert) return;  // the hook cancelled
  }
  // A refused row (a broken unique key) stays in its state with its values,
  // so the caller can mend it and post again.
  if (m.state == TableState::Edit) {
    m.WriteEdit();
  } else {
    m.Current().rowid = m.WriteInsert();
    if (m.pos + 1 == m.walk.size()) {
      m.RowAddedAtEnd(m.Current().rowid, m.pos);
    } else {
      m.WalkChanged();
    }
  }
  std::vector<Value>& values = m.Current().values;
  for (const std::size_t i : m.changedFields) {
    values[i] = std::move(m.buffer[i]);
    m.modified[i] = 0;
  }
  m.changedFields.clear();
  m.state = TableState::Browse;
  AfterPost(*this);
}

void Table::Cancel() {
  Impl& m = *impl_;
  m.CheckActive();
  const bool wasInsert = m.state == TableState::Insert;
  m.CancelEdit();
  if (wasInsert) m.Scrolled();
}

void Table::Delete() {
  Impl& m = *impl_;
  m.CheckActive();
  if (m.state == TableState::Insert) {
    Cancel();
    return;
  }
  m.Discard();
  if (m.walk.empty()) throw StoreError("Silinecek kayıt yok: " + m.tableName);
  if (!BeforeDelete.Empty()) {
    BeforeDelete(*this);
    // Changes a hook left pending belong to the row they were made on; left
    // in the edit buffer they would be written over the next row.
    m.CheckBrowseMode();
    if (m.walk.empty()) throw StoreError("Silinecek kayıt yok: " + m.tableName);
  }
  if (!m.erase)
    m.erase =
        std::make_unique<Statement>(m.db->Handle(), "DELETE FROM " + QuoteName(m.storedName) + " WHERE rowid = ?");
  {
    const bool known = m.RowsKnown();
    const ResetAfterStep reset{*m.erase};
    m.erase->BindInteger(1, m.Current().rowid);
    m.Write([&] { m.erase->Step(); });
    m.KeepKnown(known);
  }
  // The row stays in rows (indexes in the walk must not shift), marked, and a
  // reload drops it for good.
  m.Current().deleted = true;
  m.walk.erase(m.walk.begin() + static_cast<std::ptrdiff_t>(m.pos));
  m.WalkChanged();
  if (m.walk.empty()) {
    m.pos = 0;
    m.eof = m.bof = true;
  } else {
    if (m.pos >= m.walk.size()) m.pos = m.walk.size() - 1;
    m.eof = m.bof = false;
  }
  AfterDelete(*this);
  m.Scrolled();
}

}  // namespace store
