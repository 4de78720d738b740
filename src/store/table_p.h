// The table's private part: its rows, its values and its Impl, shared by the files that
// split the table by concern (table.cpp, table_fields.cpp, table_rows.cpp, table_posting.cpp,
// table_index.cpp, table_filters.cpp). Nothing outside src/store includes it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "store/sql_util.h"
#include "store/table.h"

namespace store {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

struct Row {
  std::int64_t rowid = 0;  // 0 while a new row is not yet posted
  std::vector<Value> values;
  bool deleted = false;
  // Every field as the file holds it: false for a row added here, whose
  // fields not set the file may have filled on its own.
  bool known = true;
};

struct Table::Impl {
  explicit Impl(Table& owner) : self(owner) {}

  Table& self;
  std::string connection;
  std::shared_ptr<Database> givenDb;  // from SetDatabase
  std::shared_ptr<Database> db;       // while active
  std::string tableName;
  std::string storedName;  // the name as the file spells it
  std::string indexField;
  std::vector<std::string> requiredFields;
  FilterFn filter;
  bool filtered = false;
  bool active = false;
  TableState state = TableState::Inactive;
  std::vector<FieldDef> fields;
  // Every spelling of a field asked for so far, the file's own among them:
  // a name written in another case is matched case-blind once, not at
  // every reading.
  mutable std::unordered_map<std::string, std::size_t> fieldByName;
  std::vector<Row> rows;
  std::vector<std::size_t> walk;  // indexes into rows, in visiting order
  std::size_t pos = 0;
  bool eof = true;
  bool bof = true;
  // The fields changed in the row being edited or inserted, one slot per
  // field: a field not changed reads from the row itself, so starting an edit
  // copies nothing.
  std::vector<Value> buffer;
  std::vector<char> modified;
  std::vector<std::size_t> changedFields;  // the modified ones, in order of change
  // Where each row of the walk stands, by rowid; made again after the walk
  // changed, so going back to a bookmark does not search the walk. The rowids
  // of a table are nearly always the numbers from 1 on with few gaps: the
  // position (plus one, 0 for none) of rowid base + i is then kept at i.
  // Otherwise the rowids are kept with their positions, in order.
  mutable std::vector<std::size_t> walkByRowid;
  mutable std::int64_t walkRowidBase = 0;
  mutable std::vector<std::pair<std::int64_t, std::size_t>> walkSparse;
  mutable bool walkIndexDense = true;
  mutable bool walkIndexStale = true;
  const Row* probe = nullptr;  // the row the filter is judging
  int freeze = 0;
  // Statements prepared once per set of changed fields and reused for every
  // row, instead of parsing the same SQL text again for each post.
  std::unordered_map<std::string, std::unique_ptr<Statement>> updates, inserts, wholeUpdates;
  std::unique_ptr<Statement> erase;
  std::vector<std::size_t> uniqueKeys;  // the fields of the file's unique keys
  // The connection's count of changed rows when this table last knew its
  // rows to be the file's: after reading them and after each change of its
  // own made while it knew. Another table's change on the connection moves
  // the count on, and this table then writes only the fields it changed.
  std::int64_t knownChanges = -1;
  bool readWhenNeeded = false;  // SetRowsReadWhenNeeded
  bool rowsRead = true;         // false while an open table waits to read its rows

  // Which fields are changed, as the key of its prepared statement.
  std::string ModifiedKey() const {
    std::string key(modified.size(), '0');
    for (const std::size_t i : changedFields) key[i] = '1';
    return key;
  }

  bool Editing() const { return state == TableState::Edit || state == TableState::Insert; }

  // Forgets the changes of the edit buffer.
  void ClearChanges() {
    for (const std::size_t i : changedFields) {
      modified[i] = 0;
      buffer[i] = Value();
    }
    changedFields.clear();
  }

  // Sizes the edit buffer for the fields of the table just opened.
  void ResetBuffer() {
    changedFields.clear();
    buffer.assign(fields.size(), Value());
    modified.assign(fields.size(), 0);
  }

  void WalkChanged() { walkIndexStale = true; }

  void BuildWalkIndex() const;

  // The position in the walk of the row with this rowid.
  std::optional<std::size_t> WalkPositionOf(std::int64_t rowid) const;

  // A row just stored at the end of the walk joins the index without making
  // it again: an import appends a thousand rows.
  void RowAddedAtEnd(std::int64_t rowid, std::size_t position);

  void ForgetStatements() {
    updates.clear();
    inserts.clear();
    wholeUpdates.clear();
    erase.reset();
  }

  std::int64_t ConnectionChanges() const { return sqlite3_total_changes64(db->Handle()); }
  bool RowsKnown() const { return knownChanges >= 0 && knownChanges == ConnectionChanges(); }
  // After a change of this table's own: what it holds is still the file's
  // when it was before.
  void KeepKnown(bool knownBefore) { knownChanges = knownBefore ? ConnectionChanges() : -1; }

  void CheckActive() const {
    if (!active) throw StoreError("Tablo açık değil: " + tableName);
    EnsureRows();
  }

  // Reads the rows of a table opened without them, the first time anything
  // looks at them; the cursor then stands on the first row.
  void EnsureRows() const;

  void CheckEditing() const {
    CheckActive();
    if (state != TableState::Edit && state != TableState::Insert) {
      throw StoreError("Tablo düzenleme durumunda değil, alan değiştirilemez: " + tableName);
    }
  }

  std::size_t FieldIndex(const std::string& name) const;

  bool HasCurrent() const {
    EnsureRows();
    return !walk.empty();
  }
  Row& Current() { return rows[walk[pos]]; }
  const Row& Current() const { return rows[walk[pos]]; }

  const Value& Get(const std::string& field) const { return Get(FieldIndex(field)); }

  const Value& Get(std::size_t k) const;

  std::string TextOf(const Value& v, const FieldDef& field) const;

  // Hands use the value's text as TextOf gives it, without copying a text
  // the value holds: walks over every row look at each field so.
  template <class Use>
  decltype(auto) WithText(const Value& v, const FieldDef& field, Use&& use) const {
    if (const auto* s = std::get_if<std::string>(&v)) return use(std::string_view(*s));
    if (std::holds_alternative<std::monostate>(v)) return use(std::string_view());
    return use(std::string_view(TextOf(v, field)));
  }

  bool ReadsAs(const Value& v, const FieldDef& field, std::string_view text) const {
    return WithText(v, field, [&](std::string_view own) { return own == text; });
  }

  // Field k of the visible row j, as edited when j is the row being edited.
  const Value& RowValue(std::size_t j, std::size_t k) const {
    const bool changed = Editing() && j == pos && modified[k];
    return changed ? buffer[k] : rows[walk[j]].values[k];
  }

  void Set(const std::string& field, Value v) { SetAt(FieldIndex(field), std::move(v)); }

  void SetAt(std::size_t k, Value v);

  // Every row the table writes goes through here: a failure inside a
  // transaction ends that transaction for good, whatever the caller does
  // with the exception. A broken key only refuses its row.
  template <class Step>
  void Write(Step&& step) {
    try {
      db->BeginWrite(tableName);
      step();
    } catch (const KeyViolation&) {
      db->EndWrite();
      throw;
    } catch (const std::exception& failure) {
      db->WriteFailed(failure);
      throw;
    }
    db->EndWrite();
  }

  void Scrolled() { self.AfterScroll(self); }

  void Refreshed() { self.AfterRefresh(self); }

  void Load();

  // "Soyadi" or "Soyadi;Adi": the fields of the order, each matched case-blind.
  std::vector<std::size_t> IndexKeys(const std::string& text) const;

  bool Accepts(const Row& row);

  // Membership and order are decided here only, so posting a row never moves
  // it or drops it out of a walk in progress.
  void BuildWalk();

  // Puts the cursor on the row with this rowid when it is visible, otherwise
  // on the first row.
  void PlaceOn(std::int64_t rowid);

  std::int64_t CurrentRowid() const { return HasCurrent() ? Current().rowid : 0; }

  // Drops an unposted edit or insert without calling any hook.
  void Discard();

  // Gives up an edit or insert the way Cancel does, hook included.
  void CancelEdit();

  bool AnyModified() const { return !changedFields.empty(); }

  // Leaving a row posts it when it was changed and drops it otherwise.
  void CheckBrowseMode();

  void BindValue(Statement& statement, int index, const Value& v);

  // A unique key left as it was is not written: the file then leaves its
  // index alone.
  bool Written(std::size_t i, bool whole) const;

  void WriteEdit();

  std::int64_t WriteInsert();

  void StartInsert(bool append);

  void CloseQuietly();

  void Unregister();
};

}  // namespace store
