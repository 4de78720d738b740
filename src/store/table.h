// The table store: named tables of typed, width-bounded fields kept in SQLite
// files that carry the program's traditional database names ("hocalar.mdb").
// A Table is a static cursor in the manner the windows were written for:
// it reads its rows at Open, walks them in index order through an optional
// filter, and writes each posted row straight back to the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace store {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A unique key would be broken by the row being posted; the row stays pending.
class KeyViolation : public StoreError {
 public:
  using StoreError::StoreError;
};

// A table the file does not hold. The message names the table as it was
// asked for; File() names the file it was looked for in, since the clerk who
// copied a file from another month must be told which one lacks it.
class MissingTable : public StoreError {
 public:
  MissingTable(const std::string& table, std::string file);
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

// A field the program reads is not in the table: the file was made by
// another program or for another use. The message names the field and the
// table; File() names the file.
class MissingField : public StoreError {
 public:
  MissingField(const std::string& table, const std::string& field, std::string file);
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

// The text to show the clerk for a failure: its message, and for a missing
// table or field the file too ("Tablo bulunamadı: Hocalar (/…/hocalar.mdb)",
// "Alan bulunamadı: Matrahi (ilkyükler, /…/nisan2024.mdb)").
std::string ErrorText(const std::exception& failure);

enum class FieldType { Text, Float, Integer, Boolean };

struct FieldDef {
  std::string name;
  FieldType type = FieldType::Text;
  int width = 0;  // characters, for text fields
};

struct TableDef {
  std::string name;
  std::vector<FieldDef> fields;
  std::vector<std::string> uniqueFields;  // each one a unique key of its own
};

// Asked before every row the store writes (an edit or a new row posted, a
// row deleted) with the table's name; a hook that raises StoreError makes
// that write fail as a failing disk would. The program installs none; tests
// install one to fail any single write. Returns the previous hook.
using WriteFaultHook = std::function<void(const std::string& table)>;
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook);

// The names of a table's fields, in order.
std::vector<std::string> FieldNames(const TableDef& def);

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder + "\" + file + ";" +
// "Persist Security Info=False". A folder or file that the plain text would not
// carry whole (one holding ";" or a quote, or a "\" in a path beginning with
// "/") is written quoted instead, as folder + "/" + file between double quotes,
// each double quote in it doubled.
std::string BuildConnectionString(const std::string& folder, const std::string& file);

// The file a connection text names, resolved case-blind inside its folder.
// A quoted "Data Source" value is the path exactly as written; a plain one is
// cut at the next ";", loses the blanks around it and has each "\" made "/".
// Empty when there is no "Data Source" part.
std::string DataSourcePath(const std::string& connectionText);

class Table;

// One open SQLite file. Tables of the same file share one Database, so that a
// Transaction covers all of them.
class Database {
 public:
  // Opens an existing file; never creates one. Raises StoreError when the file
  // is missing or is not a database. The file name is resolved case-blind in
  // its folder; every caller naming the same file gets the same Database
  // (a file since replaced under the same name gets a new one).
  static std::shared_ptr<Database> Open(const std::string& path);
  static std::shared_ptr<Database> OpenConnection(const std::string& connectionText);
  // Creates a new file holding the given tables; fails when a file of that
  // name exists in any case. Built under a temporary name and renamed, so a
  // failure leaves no half-made file.
  static std::shared_ptr<Database> Create(const std::string& path, const std::vector<TableDef>& tables);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& Path() const { return path_; }
  bool HasTable(const std::string& name) const;
  void CreateTable(const TableDef& def);
  TableDef Describe(const std::string& table) const;  // raises when missing
  sqlite3* Handle() const { return db_; }
  void Execute(const std::string& sql);
  bool InTransaction() const { return transactionDepth_ > 0; }

 private:
  friend class Transaction;
  friend class Table;
  Database(std::string path, sqlite3* db);
  void RolledBack();
  // Around every row a Table writes: BeginWrite refuses a write into a
  // transaction that has already failed; WriteFailed remembers a failure
  // inside one, so that no later row is written and Commit undoes the lot;
  // EndWrite notices a transaction SQLite gave up on its own.
  void BeginWrite(const std::string& table);
  void WriteFailed(const std::exception& failure);
  void EndWrite();
  std::string path_;
  sqlite3* db_ = nullptr;
  int transactionDepth_ = 0;
  std::uint64_t device_ = 0;        // which file this connection holds, to notice
  std::uint64_t inode_ = 0;         // a file replaced under the same name
  bool rollbackOnly_ = false;       // an inner scope ended without Commit, or a write failed
  std::string failure_;             // why the running transaction can no longer commit
  std::vector<Table*> openTables_;  // reloaded after a rollback
};

// Every multi-row change runs inside one of these: Commit makes it stick, and
// leaving the scope without Commit undoes every row written since the start.
// Nested scopes join the outer one: only the outer Commit writes, and an inner
// scope that ends without Commit dooms the whole change, so the outer Commit
// then rolls back and raises StoreError. So does a row whose write fails
// inside the scope (a full disk, a lock, a damaged file; a broken key only
// refuses its own row): every later write of the change is refused with the
// same reason, and Commit undoes the lot and raises it. A caller that catches
// the failure of one row and goes on can never store half a change.
// After a rollback every open Table on the file re-reads its rows at once:
// an unposted edit is dropped, the cursor stays on its row when that row
// still exists, otherwise it goes to the first row (no hooks are called).
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& db_;
  bool outer_ = false;
  bool done_ = false;
};

enum class TableState { Inactive, Browse, Edit, Insert };

class Table;

// A hook of a table, heard by any number of listeners: a grid, the window
// that shows the current row and a check can all follow AfterScroll without
// taking each other's place. Listeners are called in the order they were
// added. A listener may add or remove listeners, itself included, while it is
// being called; one added meanwhile is first called the next time. What a
// listener raises goes to whoever made the table move (a BeforePost that
// raises stops the post).
class Hook {
 public:
  using Listener = std::function<void(Table&)>;
  using Id = std::uint64_t;  // never 0

  Hook();
  ~Hook();
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

  Id Add(Listener listener);
  void Remove(Id id);  // an id no longer there is ignored
  bool Empty() const;
  void operator()(Table& table) const;

 private:
  friend class Listening;
  friend class HookPaused;
  struct State;
  std::shared_ptr<State> state_;
};

// A listener that removes itself when it goes. A bound control holds one for
// every hook it follows; it may outlive the table, and then goes quietly.
class Listening {
 public:
  Listening() = default;
  Listening(Hook& hook, Hook::Listener listener);
  ~Listening();
  Listening(Listening&& other) noexcept;
  Listening& operator=(Listening&& other) noexcept;
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  void Reset();

 private:
  std::weak_ptr<Hook::State> state_;
  Hook::Id id_ = 0;
};

// While one lives the hook calls nobody: a walk that rewrites every row must
// not make each listener show each row. Listeners added meanwhile stay; the
// hook speaks again when the last pause ends, whatever ended the walk.
class HookPaused {
 public:
  explicit HookPaused(Hook& hook);
  ~HookPaused();
  HookPaused(const HookPaused&) = delete;
  HookPaused& operator=(const HookPaused&) = delete;

 private:
  std::shared_ptr<Hook::State> state_;
};

struct LocateOptions {
  bool partialKey = false;
  bool caseInsensitive = false;
};

class Table {
 public:
  using FilterFn = std::function<bool(const Table&)>;
  // The row's identity; stays valid across reorders and refreshes until the
  // row is deleted. 0 for an empty walk or a row not yet posted.
  using Bookmark = std::int64_t;

  Table();
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Connection text or plain path; takes effect at the next Open.
  void SetConnectionString(const std::string& connectionText);
  const std::string& ConnectionString() const;
  void SetDatabase(std::shared_ptr<Database> db);  // opened elsewhere
  std::shared_ptr<Database> GetDatabase() const;
  void SetTableName(const std::string& name);
  const std::string& TableName() const;

  // Fields the table must have, matched as Text matches them: Open refuses
  // a table that lacks one with MissingField, before anything reads an
  // empty text where a value should be. Takes effect at the next Open.
  void SetRequiredFields(std::vector<std::string> fields);

  // For a table that is mostly only counted: Open (and Refresh) check the
  // table and its fields but read its rows the first time anything looks at
  // them (a move, a field, a bookmark, the order). Until then RecordCount
  // counts the rows in the file without reading them, when no filter is on.
  // Takes effect at the next Open.
  void SetRowsReadWhenNeeded(bool on);

  void Open();   // raises StoreError for a missing file, table or required field
  void Close();  // an unposted edit is discarded
  bool Active() const;
  TableState State() const;

  // A field name, matched case-blind ("Soyadi;Adi" orders by several);
  // empty = insertion order. Numbers
  // order numerically, texts in Turkish alphabetical order (TurkishCompare),
  // equal keys in insertion order. On an open table the cursor stays on its
  // row; a filter change moves it to the first row.
  //
  // Membership and order of the walk are fixed at Open, at an index or filter
  // change and at Refresh, never at Post: a posted row keeps its place even
  // when the filter would now refuse it, and a new row stays where Append
  // (end of the walk) or Insert (before the current row) put it.
  void SetIndexFieldNames(const std::string& field);
  const std::string& IndexFieldNames() const;
  void SetOnFilterRecord(FilterFn fn);
  void SetFiltered(bool on);
  bool Filtered() const;
  // Re-reads the rows from the file, then membership and order (filter and
  // index); the cursor stays on its row when that row is still visible.
  void Refresh();

  // Any move first posts a changed row in Edit/Insert (or drops an untouched
  // one), then calls AfterScroll. As the windows expect: First sets Bof,
  // Last sets Eof, Next on the last row sets Eof without moving, and an empty
  // walk has both. RecordCount counts a new row that is not yet posted.
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);  // returns the distance actually moved
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;
  int RecNo() const;  // 1-based position in the visible walk, 0 when empty

  // Case-insensitive means by Turkish rules (TurkishEqualsCaseBlind); partial
  // means the field text begins with value. Searches the walk from its
  // start; with no match the cursor does not move and AfterScroll is not called.
  bool Locate(const std::string& field, const std::string& value, LocateOptions options = {});

  // Edit on an empty walk starts an Insert. Delete in Insert state cancels the
  // new row; otherwise the cursor goes to the next row, or the new last.
  // A KeyViolation from Post (or from a move that posts) leaves the row in
  // its state with its values, so it can be mended and posted again.
  void Edit();
  void Append();
  void Insert();
  void Post();
  void Cancel();
  void Delete();

  bool HasField(const std::string& field) const;
  const std::vector<FieldDef>& Fields() const;
  const FieldDef& Field(const std::string& field) const;  // raises for an unknown name
  // The position of a field in Fields(), matched as Text matches it; raises
  // for an unknown name. Valid until the table is opened again.
  std::size_t FieldIndex(const std::string& field) const;

  // Reads of any visible row that never move the cursor, post, or call a
  // hook: what a grid paints. Rows count from 0 in the current order and
  // filter, up to RecordCount(); the row being edited or inserted reads as
  // it is being edited. A row outside the walk reads as "" and bookmark 0.
  std::string RowText(int row, std::size_t field) const;
  std::string RowText(int row, const std::string& field) const;
  Bookmark RowBookmark(int row) const;
  // The visible rows whose field's text wanted accepts, in walk order: a
  // look at every row without a copy of its text (the text given to wanted
  // lasts only for the call).
  std::vector<int> RowsWhere(std::size_t field, const std::function<bool(std::string_view)>& wanted) const;
  // The visible row of a bookmark, or -1 when it is not in the walk.
  int RowOfBookmark(Bookmark bookmark) const;
  // The current row as RowText counts it (RecNo() - 1), -1 when empty.
  int CurrentRow() const;
  // Moves the cursor to a visible row the way MoveBy does (a changed row is
  // posted first, AfterScroll follows); false when there is no such row.
  bool MoveTo(int row);

  // Field access by name (matched case-blind). Reading a table without a
  // current row gives "" / 0 / false. Setting outside Edit/Insert raises
  // StoreError. A Boolean field reads as "True"/"False"; a float field as its
  // number with up to 15 significant digits ("0.3"). A text that is not a
  // number raises StoreError from AsInteger/AsFloat; a null reads as 0.
  std::string Text(const std::string& field) const;
  void SetText(const std::string& field, const std::string& value);  // cut to width
  // The same by the field's position (FieldIndex), for walks over every row.
  std::string Text(std::size_t field) const;
  void SetText(std::size_t field, const std::string& value);
  // Every field of the current row as Text reads it, in field order, added
  // to texts: what a walk that copies whole rows takes of each.
  void RowTexts(std::vector<std::string>& texts) const;
  // The fields of the current row whose text (as Text reads it) is not the
  // one given for it; texts holds one text per field, in field order. What a
  // walk that writes only what changed asks of every row.
  void FieldsDiffering(const std::vector<std::string>& texts, std::vector<std::size_t>& differing) const;
  // Whether the field of the current row reads as text, as Text(field) ==
  // text would tell, without making a copy: a walk that writes only what
  // changed asks it of every field.
  bool Holds(std::size_t field, std::string_view text) const;
  std::int64_t AsInteger(const std::string& field) const;  // raises when not a number
  void SetInteger(const std::string& field, std::int64_t value);
  double AsFloat(const std::string& field) const;
  void SetFloat(const std::string& field, double value);
  bool AsBoolean(const std::string& field) const;
  void SetBoolean(const std::string& field, bool value);
  bool IsNull(const std::string& field) const;

  Bookmark GetBookmark() const;
  bool BookmarkValid(Bookmark bookmark) const;
  void GotoBookmark(Bookmark bookmark);

  Hook BeforeInsert, AfterInsert, BeforePost, AfterPost, BeforeDelete, AfterDelete, AfterScroll;
  // After an edit or insert is given up: by Cancel, by Delete of a new row,
  // and by a move (or locate, order or filter change) that leaves a row in
  // Edit/Insert untouched. A window that locked itself while a row was being
  // inserted unlocks here. Not called by Close or by a rollback's reload.
  Hook AfterCancel;
  // Every visible row may have changed, come or gone: after Open, Close,
  // Refresh, an order or filter change, the reload after a rollback, and when
  // the last EnableControls ends a freeze (bound views skipped everything
  // meanwhile). Called before the AfterScroll that may follow. Listeners
  // called from a rollback's reload must not raise: that is ignored there.
  Hook AfterRefresh;

  // Bound views stop repainting while this is above zero; the end of the
  // freeze calls AfterRefresh.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const;

 private:
  friend class Database;
  void ReloadAfterRollback() noexcept;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace store
