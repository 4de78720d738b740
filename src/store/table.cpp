// The table's set-up: its hooks, opening and closing, the frozen controls and the rows read
// back after a rollback.
#include "store/table.h"

#include <algorithm>
#include <deque>

#include "store/sql_util.h"
#include "store/table_p.h"

namespace store {

void Table::Impl::CloseQuietly() {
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

void Table::Impl::Unregister() {
  if (!db) return;
  auto& list = db->openTables_;
  list.erase(std::remove(list.begin(), list.end(), &self), list.end());
}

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
