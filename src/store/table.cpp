#include "store/table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>
#include <variant>

#include "store/number_text.h"
#include "store/sql_util.h"
#include "store/turkish_text.h"
#include "support/text.h"

namespace store {
namespace {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

struct Row {
  std::int64_t rowid = 0;  // 0 while a new row is not yet posted
  std::vector<Value> values;
  bool deleted = false;
  // Every field as the file holds it: false for a row added here, whose
  // fields not set the file may have filled on its own.
  bool known = true;
};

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
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  (void)ec;
  return std::string(buffer, end);
}

bool RoundToInt64(double value, std::int64_t& out) {
  const double rounded = std::round(value);
  if (!std::isfinite(rounded) || rounded < -9.2e18 || rounded > 9.2e18) return false;
  out = static_cast<std::int64_t>(rounded);
  return true;
}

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

// A statement prepared once and reused for every row is left ready for the
// next row however its step ended.
struct ResetAfterStep {
  Statement& statement;
  ~ResetAfterStep() { statement.Reset(); }
};

}  // namespace

struct Hook::State {
  struct Entry {
    Id id = 0;
    Listener listener;
    bool removed = false;
  };
  // A deque keeps every entry in place while listeners are added during a
  // call; removed entries are only marked then, and swept once no call is
  // running, so a listener that removes itself is not destroyed mid-call.
  std::deque<Entry> entries;
  Id nextId = 1;
  int calling = 0;
  int paused = 0;
  bool swept = true;

  void Sweep() {
    if (calling > 0 || swept) return;
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
    swept = true;
  }

  void Remove(Id id) {
    for (Entry& e : entries) {
      if (e.id == id) e.removed = true;
    }
    swept = false;
    Sweep();
  }
};

Hook::Hook() : state_(std::make_shared<State>()) {}
Hook::~Hook() = default;

Hook::Id Hook::Add(Listener listener) {
  const Id id = state_->nextId++;
  state_->entries.push_back({id, std::move(listener), false});
  return id;
}

void Hook::Remove(Id id) { state_->Remove(id); }

bool Hook::Empty() const {
  return std::all_of(state_->entries.begin(), state_->entries.end(), [](const State::Entry& e) { return e.removed; });
}

void Hook::operator()(Table& table) const {
  State& s = *state_;
  if (s.entries.empty() || s.paused > 0) return;
  // Held by the call: a listener may drop the last Listening of this hook.
  const std::shared_ptr<State> keep = state_;
  struct Calling {
    State& s;
    explicit Calling(State& state) : s(state) { ++s.calling; }
    ~Calling() {
      --s.calling;
      s.Sweep();
    }
  } calling(s);
  const std::size_t count = s.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    State::Entry& e = s.entries[i];
    if (!e.removed && e.listener) e.listener(table);
  }
}

Listening::Listening(Hook& hook, Hook::Listener listener) : state_(hook.state_), id_(hook.Add(std::move(listener))) {}

Listening::~Listening() { Reset(); }

Listening::Listening(Listening&& other) noexcept : state_(std::move(other.state_)), id_(other.id_) { other.id_ = 0; }

Listening& Listening::operator=(Listening&& other) noexcept {
  if (this != &other) {
    Reset();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void Listening::Reset() {
  if (const auto state = state_.lock(); state && id_ != 0) state->Remove(id_);
  state_.reset();
  id_ = 0;
}

HookPaused::HookPaused(Hook& hook) : state_(hook.state_) { ++state_->paused; }
HookPaused::~HookPaused() { --state_->paused; }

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

  void BuildWalkIndex() const {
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
    walkIndexDense = count == 0 || static_cast<std::uint64_t>(high - low) < 4 * static_cast<std::uint64_t>(count) + 64;
    if (walkIndexDense && count > 0) walkByRowid.assign(static_cast<std::size_t>(high - low) + 1, 0);
    for (std::size_t j = 0; j < walk.size(); ++j) {
      const std::int64_t id = rows[walk[j]].rowid;
      if (id == 0) continue;
      if (walkIndexDense) {
        walkByRowid[static_cast<std::size_t>(id - low)] = j + 1;
      } else {
        walkSparse.emplace_back(id, j);
      }
    }
    std::sort(walkSparse.begin(), walkSparse.end());
    walkIndexStale = false;
  }

  // The position in the walk of the row with this rowid.
  std::optional<std::size_t> WalkPositionOf(std::int64_t rowid) const {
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

  // A row just stored at the end of the walk joins the index without making
  // it again: an import appends a thousand rows.
  void RowAddedAtEnd(std::int64_t rowid, std::size_t position) {
    if (walkIndexStale) return;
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
  void EnsureRows() const {
    if (!active || rowsRead) return;
    Impl& m = const_cast<Impl&>(*this);
    m.Load();
    m.rowsRead = true;
    m.BuildWalk();
    m.pos = 0;
    m.bof = true;
    m.eof = walk.empty();
  }

  void CheckEditing() const {
    CheckActive();
    if (state != TableState::Edit && state != TableState::Insert) {
      throw StoreError("Tablo düzenleme durumunda değil, alan değiştirilemez: " + tableName);
    }
  }

  std::size_t FieldIndex(const std::string& name) const {
    if (auto it = fieldByName.find(name); it != fieldByName.end()) return it->second;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (NamesEqualCaseBlind(fields[i].name, name)) {
        fieldByName.emplace(name, i);
        return i;
      }
    }
    throw StoreError("Alan bulunamadı: " + name + " (" + tableName + ")");
  }

  bool HasCurrent() const {
    EnsureRows();
    return !walk.empty();
  }
  Row& Current() { return rows[walk[pos]]; }
  const Row& Current() const { return rows[walk[pos]]; }

  const Value& Get(const std::string& field) const { return Get(FieldIndex(field)); }

  const Value& Get(std::size_t k) const {
    static const Value kNull;
    if (probe != nullptr) return probe->values[k];
    if (!active) return kNull;
    EnsureRows();
    if (Editing()) return modified[k] ? buffer[k] : Current().values[k];
    if (!HasCurrent()) return kNull;
    return Current().values[k];
  }

  std::string TextOf(const Value& v, const FieldDef& field) const {
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (field.type == FieldType::Boolean) {
      const bool on = std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) != 0 : std::get<double>(v) != 0;
      return on ? "True" : "False";
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) return FormatInt(*i);
    return FormatFloat(std::get<double>(v));
  }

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

  void SetAt(std::size_t k, Value v) {
    CheckEditing();
    buffer[k] = std::move(v);
    if (!modified[k]) {
      modified[k] = 1;
      changedFields.push_back(k);
    }
  }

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

  void Load() {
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

  // "Soyadi" or "Soyadi;Adi": the fields of the order, each matched case-blind.
  std::vector<std::size_t> IndexKeys(const std::string& text) const {
    std::vector<std::size_t> keys;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      std::string name = text.substr(start, end - start);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(' ') + 1);
      if (!name.empty()) keys.push_back(FieldIndex(name));
      start = end + 1;
    }
    return keys;
  }

  bool Accepts(const Row& row) {
    if (!filtered || !filter) return true;
    struct ProbeGuard {
      Impl& impl;
      ~ProbeGuard() { impl.probe = nullptr; }
    } guard{*this};
    probe = &row;
    return filter(self);
  }

  // Membership and order are decided here only, so posting a row never moves
  // it or drops it out of a walk in progress.
  void BuildWalk() {
    std::vector<std::size_t> next;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].deleted && Accepts(rows[i])) next.push_back(i);
    }
    const std::vector<std::size_t> keys = IndexKeys(indexField);
    if (!keys.empty()) {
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

  // Puts the cursor on the row with this rowid when it is visible, otherwise
  // on the first row.
  void PlaceOn(std::int64_t rowid) {
    pos = WalkPositionOf(rowid).value_or(0);
    bof = walk.empty() || pos == 0;
    eof = walk.empty();
  }

  std::int64_t CurrentRowid() const { return HasCurrent() ? Current().rowid : 0; }

  // Drops an unposted edit or insert without calling any hook.
  void Discard() {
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

  // Gives up an edit or insert the way Cancel does, hook included.
  void CancelEdit() {
    const bool editing = state == TableState::Edit || state == TableState::Insert;
    Discard();
    if (editing) self.AfterCancel(self);
  }

  bool AnyModified() const { return !changedFields.empty(); }

  // Leaving a row posts it when it was changed and drops it otherwise.
  void CheckBrowseMode() {
    CheckActive();
    if (state == TableState::Edit || state == TableState::Insert) {
      if (AnyModified()) {
        self.Post();
      } else {
        CancelEdit();
      }
    }
  }

  void BindValue(Statement& statement, int index, const Value& v) {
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

  // A unique key left as it was is not written: the file then leaves its
  // index alone.
  bool Written(std::size_t i, bool whole) const {
    if (!whole) return modified[i] != 0;
    return modified[i] != 0 || std::find(uniqueKeys.begin(), uniqueKeys.end(), i) == uniqueKeys.end();
  }

  void WriteEdit() {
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

  std::int64_t WriteInsert() {
    auto& insert = inserts[ModifiedKey()];
    if (!insert) {
      std::string names;
      std::string marks;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!modified[i]) continue;
        names += (names.empty() ? "" : ", ") + QuoteName(fields[i].name);
        marks += marks.empty() ? "?" : ", ?";
      }
      const std::string sql =
          names.empty() ? "INSERT INTO " + QuoteName(storedName) + " DEFAULT VALUES"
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

  void StartInsert(bool append) {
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

  void CloseQuietly() {
    if (!active) return;
    Discard();
    Unregister();
    ForgetStatements();  // before the connection they were prepared on may go
    knownChanges = -1;
    uniqueKeys.clear();
    db.reset();
    rows.clear();
    walk.clear();
    WalkChanged();
    fields.clear();
    fieldByName.clear();
    ResetBuffer();
    pos = 0;
    eof = bof = true;
    active = false;
    state = TableState::Inactive;
  }

  void Unregister() {
    if (!db) return;
    auto& list = db->openTables_;
    list.erase(std::remove(list.begin(), list.end(), &self), list.end());
  }
};

Table::Table() : impl_(std::make_unique<Impl>(*this)) {}

// A table that goes tells nobody: its listeners may be going with it.
Table::~Table() { impl_->CloseQuietly(); }

void Table::SetConnectionString(const std::string& connectionText) { impl_->connection = connectionText; }
const std::string& Table::ConnectionString() const { return impl_->connection; }
void Table::SetDatabase(std::shared_ptr<Database> db) { impl_->givenDb = std::move(db); }
std::shared_ptr<Database> Table::GetDatabase() const { return impl_->active ? impl_->db : impl_->givenDb; }
void Table::SetTableName(const std::string& name) { impl_->tableName = name; }
const std::string& Table::TableName() const { return impl_->tableName; }

void Table::SetRequiredFields(std::vector<std::string> fields) { impl_->requiredFields = std::move(fields); }

void Table::SetRowsReadWhenNeeded(bool on) { impl_->readWhenNeeded = on; }

std::vector<std::string> FieldNames(const TableDef& def) {
  std::vector<std::string> names;
  names.reserve(def.fields.size());
  for (const FieldDef& field : def.fields) names.push_back(field.name);
  return names;
}

void Table::Open() {
  Impl& m = *impl_;
  if (m.active) return;
  std::shared_ptr<Database> db = m.givenDb;
  if (!db) {
    if (m.connection.empty()) throw StoreError("Veritabanı bağlantısı belirtilmemiş: " + m.tableName);
    db = Database::OpenConnection(m.connection);
  }
  const std::string stored = ActualTableName(db->Handle(), m.tableName);
  if (stored.empty()) throw MissingTable(m.tableName, db->Path());
  m.db = db;
  m.storedName = stored;
  try {
    const TableDef described = db->Describe(stored);
    m.fields = described.fields;
    m.fieldByName.clear();
    for (std::size_t i = 0; i < m.fields.size(); ++i) m.fieldByName.emplace(m.fields[i].name, i);
    m.uniqueKeys.clear();
    for (const std::string& key : described.uniqueFields) m.uniqueKeys.push_back(m.FieldIndex(key));
    for (const std::string& required : m.requiredFields) {
      if (!HasField(required)) throw MissingField(stored, required, db->Path());
    }
    m.IndexKeys(m.indexField);
    m.ResetBuffer();
    m.rowsRead = !m.readWhenNeeded;
    if (m.rowsRead) {
      m.Load();
      m.BuildWalk();
    }
  } catch (...) {
    m.db.reset();
    m.rows.clear();
    m.walk.clear();
    m.WalkChanged();
    m.fields.clear();
    m.fieldByName.clear();
    throw;
  }
  m.active = true;
  m.state = TableState::Browse;
  m.pos = 0;
  m.bof = true;
  m.eof = m.walk.empty();
  m.db->openTables_.push_back(this);
  m.Refreshed();
  m.Scrolled();
}

void Table::Close() {
  if (!impl_->active) return;
  impl_->CloseQuietly();
  impl_->Refreshed();
}

bool Table::Active() const { return impl_->active; }
TableState Table::State() const { return impl_->state; }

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
  const std::int64_t current = m.CurrentRowid();
  m.indexField = field;
  m.BuildWalk();
  m.PlaceOn(current);
  m.Refreshed();
  m.Scrolled();
}

const std::string& Table::IndexFieldNames() const { return impl_->indexField; }

void Table::SetOnFilterRecord(FilterFn fn) {
  Impl& m = *impl_;
  if (m.active && m.filtered && m.rowsRead) m.CheckBrowseMode();
  m.filter = std::move(fn);
  if (m.active && m.filtered && m.rowsRead) {
    m.BuildWalk();
    m.PlaceOn(0);
    m.Refreshed();
    m.Scrolled();
  }
}

void Table::SetFiltered(bool on) {
  Impl& m = *impl_;
  if (!m.active || !m.rowsRead) {
    m.filtered = on;
    if (m.active) {
      m.Refreshed();
      m.Scrolled();
    }
    return;
  }
  m.CheckBrowseMode();
  m.filtered = on;
  m.BuildWalk();
  m.PlaceOn(0);
  m.Refreshed();
  m.Scrolled();
}

bool Table::Filtered() const { return impl_->filtered; }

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
      match = options.caseInsensitive ? TurkishStartsWithCaseBlind(text, value) : text.compare(0, value.size(), value) == 0;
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
  if (!m.erase) m.erase = std::make_unique<Statement>(m.db->Handle(), "DELETE FROM " + QuoteName(m.storedName) + " WHERE rowid = ?");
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

bool Table::HasField(const std::string& field) const {
  if (impl_->fieldByName.count(field) != 0) return true;
  for (const FieldDef& f : impl_->fields) {
    if (NamesEqualCaseBlind(f.name, field)) return true;
  }
  return false;
}

const std::vector<FieldDef>& Table::Fields() const { return impl_->fields; }

std::size_t Table::FieldIndex(const std::string& field) const { return impl_->FieldIndex(field); }

std::string Table::RowText(int row, std::size_t field) const {
  const Impl& m = *impl_;
  m.EnsureRows();
  if (field >= m.fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field) + " (" + m.tableName + ")");
  if (!m.active || row < 0 || static_cast<std::size_t>(row) >= m.walk.size()) return {};
  return m.TextOf(m.RowValue(static_cast<std::size_t>(row), field), m.fields[field]);
}

std::string Table::RowText(int row, const std::string& field) const { return RowText(row, impl_->FieldIndex(field)); }

std::vector<int> Table::RowsWhere(std::size_t field, const std::function<bool(std::string_view)>& wanted) const {
  const Impl& m = *impl_;
  m.EnsureRows();
  if (field >= m.fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field) + " (" + m.tableName + ")");
  std::vector<int> found;
  if (!m.active) return found;
  for (std::size_t j = 0; j < m.walk.size(); ++j) {
    if (m.WithText(m.RowValue(j, field), m.fields[field], wanted)) found.push_back(static_cast<int>(j));
  }
  return found;
}

Table::Bookmark Table::RowBookmark(int row) const {
  const Impl& m = *impl_;
  m.EnsureRows();
  if (!m.active || row < 0 || static_cast<std::size_t>(row) >= m.walk.size()) return 0;
  return m.rows[m.walk[static_cast<std::size_t>(row)]].rowid;
}

int Table::RowOfBookmark(Bookmark bookmark) const {
  const Impl& m = *impl_;
  if (!m.active || bookmark == 0) return -1;
  const auto position = m.WalkPositionOf(bookmark);
  return position ? static_cast<int>(*position) : -1;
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
const FieldDef& Table::Field(const std::string& field) const { return impl_->fields[impl_->FieldIndex(field)]; }

std::string Table::Text(const std::string& field) const {
  const std::size_t k = impl_->FieldIndex(field);
  return impl_->TextOf(impl_->Get(k), impl_->fields[k]);
}

std::string Table::Text(std::size_t field) const {
  if (field >= impl_->fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field));
  return impl_->TextOf(impl_->Get(field), impl_->fields[field]);
}

void Table::RowTexts(std::vector<std::string>& texts) const {
  const Impl& m = *impl_;
  texts.reserve(texts.size() + m.fields.size());
  for (std::size_t k = 0; k < m.fields.size(); ++k) {
    m.WithText(m.Get(k), m.fields[k], [&](std::string_view text) { texts.emplace_back(text); });
  }
}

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

void Table::SetText(std::size_t field, const std::string& value) {
  Impl& m = *impl_;
  if (field >= m.fields.size()) throw StoreError("Alan sırası tabloda yok: " + std::to_string(field));
  const FieldDef& def = m.fields[field];
  switch (def.type) {
    case FieldType::Text:
      m.SetAt(field, def.width > 0 ? Utf8Cut(value, static_cast<std::size_t>(def.width)) : value);
      return;
    case FieldType::Integer: {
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
      if (!TextAsBoolean(value, on)) throw StoreError("Doğru/yanlış değeri değil: \"" + value + "\" (" + def.name + ")");
      return m.SetAt(field, std::int64_t{on ? 1 : 0});
    }
  }
}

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
    case FieldType::Text: return SetText(field, FormatInt(value));
    case FieldType::Float: return m.Set(field, static_cast<double>(value));
    case FieldType::Boolean: return m.Set(field, std::int64_t{value != 0 ? 1 : 0});
    case FieldType::Integer: return m.Set(field, value);
  }
}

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
  if (!std::isfinite(value)) throw StoreError("Sayı değil (" + def.name + ")");
  switch (def.type) {
    case FieldType::Text: return SetText(field, FormatFloat(value));
    case FieldType::Float: return m.Set(field, value);
    case FieldType::Boolean: return m.Set(field, std::int64_t{value != 0 ? 1 : 0});
    case FieldType::Integer: {
      std::int64_t rounded = 0;
      if (!RoundToInt64(value, rounded)) throw StoreError("Sayı alana sığmıyor (" + def.name + ")");
      return m.Set(field, rounded);
    }
  }
}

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
  if (def.type == FieldType::Text) return SetText(field, value ? "True" : "False");
  if (def.type == FieldType::Float) return m.Set(field, value ? 1.0 : 0.0);
  m.Set(field, std::int64_t{value ? 1 : 0});
}

bool Table::IsNull(const std::string& field) const {
  return std::holds_alternative<std::monostate>(impl_->Get(field));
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
  if (const auto position = m.WalkPositionOf(bookmark)) {
    m.pos = *position;
    m.eof = m.bof = false;
    m.Scrolled();
    return;
  }
  throw StoreError("Kayıt bulunamadı (silinmiş ya da görünmüyor): " + m.tableName);
}

void Table::DisableControls() { ++impl_->freeze; }
void Table::EnableControls() {
  if (impl_->freeze == 0) return;
  if (--impl_->freeze == 0) impl_->Refreshed();
}
bool Table::ControlsDisabled() const { return impl_->freeze > 0; }

void Table::ReloadAfterRollback() noexcept {
  Impl& m = *impl_;
  if (!m.active || !m.rowsRead) return;
  try {
    m.Discard();
    const std::int64_t current = m.CurrentRowid();
    m.Load();
    m.BuildWalk();
    m.PlaceOn(current);
  } catch (...) {
    // The file could not be read back: show nothing rather than rows that
    // were never stored.
    m.rows.clear();
    m.walk.clear();
    m.WalkChanged();
    m.pos = 0;
    m.eof = m.bof = true;
  }
  try {
    m.Refreshed();
  } catch (...) {
    // A rollback is already the answer to a failure; a bound view that
    // cannot show the rows read back must not turn it into another.
  }
}

}  // namespace store
