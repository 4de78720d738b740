#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "store/file_names.h"
#include "store/number_text.h"
#include "store/sql_util.h"
#include "support/text.h"
#include "store/table.h"
#include "store/turkish_text.h"

namespace store {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 1500;

// Tables of one file share one connection, so one transaction covers them all.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::weak_ptr<Database>>& Registry() {
  static std::map<std::string, std::weak_ptr<Database>> registry;
  return registry;
}

std::string RegistryKey(const std::string& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return path;
  return canonical.string();
}

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

FieldDef FieldFromDeclaration(const std::string& name, const std::string& declared) {
  FieldDef field;
  field.name = name;
  const std::string type = AsciiUpper(declared);
  auto startsWith = [&](std::string_view p) { return type.compare(0, p.size(), p) == 0; };
  if (startsWith("REAL") || startsWith("FLOAT") || startsWith("DOUBLE")) {
    field.type = FieldType::Float;
  } else if (startsWith("BOOL")) {
    field.type = FieldType::Boolean;
  } else if (startsWith("INT")) {
    field.type = FieldType::Integer;
  } else {
    field.type = FieldType::Text;
    const auto open = type.find('(');
    const auto close = type.find(')', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos) {
      const auto width = ReadDigits(std::string_view(type).substr(open + 1, close - open - 1));
      if (width && *width > 0) field.width = *width;
    }
  }
  return field;
}

std::string Declaration(const FieldDef& field) {
  switch (field.type) {
    case FieldType::Float: return "REAL";
    case FieldType::Integer: return "INTEGER";
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::Text: break;
  }
  return field.width > 0 ? "TEXT(" + std::to_string(field.width) + ")" : "TEXT";
}

void CreateTableOn(sqlite3* db, const TableDef& def) {
  if (def.name.empty() || def.fields.empty()) throw StoreError("Tablo tanımı eksik: " + def.name);
  std::string sql = "CREATE TABLE " + QuoteName(def.name) + " (";
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += QuoteName(def.fields[i].name) + " " + Declaration(def.fields[i]);
  }
  for (const std::string& key : def.uniqueFields) {
    const bool known =
        std::any_of(def.fields.begin(), def.fields.end(), [&](const FieldDef& f) { return f.name == key; });
    if (!known) throw StoreError("Anahtar alan tabloda yok: " + def.name + "." + key);
    sql += ", UNIQUE(" + QuoteName(key) + ")";
  }
  sql += ")";
  ExecuteSql(db, sql);
}

// Whether the plain text would read the path back as something else: ";"
// ends a value and a quote opens one, and "\" is read as the folder
// separator, while in a path of this system (one that begins with "/") it is
// a letter of a name.
bool NeedsQuoting(const std::string& folder, const std::string& file) {
  const auto holdsAny = [](const std::string& text, std::string_view letters) {
    return text.find_first_of(letters) != std::string::npos;
  };
  if (holdsAny(folder, ";\"'") || holdsAny(file, ";\"'")) return true;
  return !folder.empty() && folder.front() == '/' && (holdsAny(folder, "\\") || holdsAny(file, "\\"));
}

}  // namespace

std::string BuildConnectionString(const std::string& folder, const std::string& file) {
  std::string source = folder + "\\" + file;
  if (NeedsQuoting(folder, file)) {
    source = "\"";
    for (const char c : folder + "/" + file) {
      source += c;
      if (c == '"') source += '"';
    }
    source += '"';
  }
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + source + ";" + "Persist Security Info=False";
}

std::string DataSourcePath(const std::string& connectionText) {
  const std::string_view text = connectionText;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto equals = text.find('=', at);
    if (equals == std::string_view::npos) break;
    const auto end = text.find(';', at);
    if (end < equals) {  // a part without a value
      at = end + 1;
      continue;
    }
    const std::string key = AsciiUpper(std::string(support::TrimBlanks(text.substr(at, equals - at))));
    std::size_t from = std::min(text.find_first_not_of(" \t", equals + 1), text.size());
    std::string value;
    const bool quoted = from < text.size() && (text[from] == '"' || text[from] == '\'');
    if (quoted) {
      // Taken whole up to its closing quote, a doubled quote standing for one.
      const char quote = text[from++];
      for (; from < text.size(); ++from) {
        if (text[from] != quote) {
          value += text[from];
        } else if (from + 1 < text.size() && text[from + 1] == quote) {
          value += quote;
          ++from;
        } else {
          ++from;
          break;
        }
      }
    }
    const auto next = text.find(';', from);
    if (!quoted) value = support::TrimBlanks(text.substr(from, next == std::string_view::npos ? next : next - from));
    at = next == std::string_view::npos ? text.size() : next + 1;
    if (key != "DATA SOURCE") continue;
    if (value.empty()) return {};
    if (!quoted) std::replace(value.begin(), value.end(), '\\', '/');
    return ResolveCaseBlind(value);
  }
  return {};
}

Database::Database(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

Database::~Database() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

std::shared_ptr<Database> Database::Open(const std::string& path) {
  const std::string resolved = ResolveCaseBlind(path);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(resolved, ec)) {
    throw StoreError("Veritabanı dosyası bulunamadı: " + path);
  }
  // The database reads and writes where a link leads, and writes its undo
  // journal beside itself: neither may lead out of the file's folder.
  const std::string folder = fs::path(resolved).parent_path().string();
  for (const std::string& file : {resolved, resolved + "-journal"}) {
    if (std::string outside = OutsideFolderReason(file, folder); !outside.empty()) throw StoreError(outside);
  }
  const std::string key = RegistryKey(resolved);
  std::lock_guard lock(RegistryMutex());
  auto& registry = Registry();
  const FileIdentity identity = IdentityOf(resolved);
  if (auto it = registry.find(key); it != registry.end()) {
    // A file copied or renamed over the old one under the same name is a new
    // file: its readers must not be handed the connection to the old one.
    auto shared = it->second.lock();
    if (shared && FileIdentity{shared->device_, shared->inode_} == identity) return shared;
  }
  sqlite3* handle = nullptr;
  // Without SQLITE_OPEN_CREATE: a file that vanished in the meantime is an
  // error, never a fresh empty database.
  // Each connection is used by the one thread the windows run on: SQLite's
  // own locking of it is work for nothing on every row.
  const int rc = sqlite3_open_v2(resolved.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const int code = handle != nullptr ? sqlite3_extended_errcode(handle) : rc;
    std::string text = CommonFailureText(code, path);
    if (text.empty()) {
      LogSqlFailure(code, handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc), path, "");
      text = UncommonFailureText("Veritabanı dosyası açılamadı", code, path);
    }
    sqlite3_close_v2(handle);
    throw StoreError(text);
  }
  sqlite3_extended_result_codes(handle, 1);
  // A file another program holds is refused within a second or two: the
  // clerk is told who holds it rather than kept waiting at every move.
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  if (sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A database another program holds locked is still a database.
    const int code = sqlite3_extended_errcode(handle);
    std::string text = CommonFailureText(code, path);
    if (text.empty()) {
      LogSqlFailure(code, sqlite3_errmsg(handle), path, "SELECT count(*) FROM sqlite_master");
      text = UncommonFailureText("Veritabanı dosyası açılamadı", code, path);
    }
    sqlite3_close_v2(handle);
    throw StoreError(text);
  }
  std::shared_ptr<Database> db(new Database(resolved, handle));
  db->device_ = identity.device;
  db->inode_ = identity.inode;
  for (auto it = registry.begin(); it != registry.end();) {
    it = it->second.expired() ? registry.erase(it) : std::next(it);
  }
  registry[key] = db;
  return db;
}

std::shared_ptr<Database> Database::OpenConnection(const std::string& connectionText) {
  std::string path = DataSourcePath(connectionText);
  if (path.empty()) {
    if (connectionText.find('=') != std::string::npos) {
      throw StoreError("Bağlantı metninde veritabanı dosyası yok: " + connectionText);
    }
    path = connectionText;
  }
  return Open(path);
}

std::shared_ptr<Database> Database::Create(const std::string& path, const std::vector<TableDef>& tables) {
  const std::string resolved = ResolveCaseBlind(path);
  std::error_code ec;
  if (path.empty() || fs::exists(resolved, ec)) throw StoreError("Veritabanı dosyası zaten var: " + path);
  // Built aside and renamed into place, so a failure never leaves a half-made
  // file under the real name.
  const std::string temporary = path + ".tmp";
  fs::remove(temporary, ec);
  sqlite3* handle = nullptr;
  if (const int rc = sqlite3_open_v2(temporary.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      rc != SQLITE_OK) {
    const int code = handle != nullptr ? sqlite3_extended_errcode(handle) : rc;
    LogSqlFailure(code, handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc), temporary, "");
    sqlite3_close_v2(handle);
    fs::remove(temporary, ec);
    throw StoreError(UncommonFailureText("Veritabanı dosyası oluşturulamadı", code, path));
  }
  try {
    ExecuteSql(handle, "BEGIN");
    for (const TableDef& def : tables) CreateTableOn(handle, def);
    ExecuteSql(handle, "COMMIT");
  } catch (...) {
    sqlite3_close_v2(handle);
    fs::remove(temporary, ec);
    throw;
  }
  sqlite3_close_v2(handle);
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw StoreError("Veritabanı dosyası oluşturulamadı: " + path);
  }
  return Open(path);
}

bool Database::HasTable(const std::string& name) const { return !ActualTableName(db_, name).empty(); }

void Database::CreateTable(const TableDef& def) {
  if (HasTable(def.name)) throw StoreError("Tablo zaten var: " + def.name);
  CreateTableOn(db_, def);
}

TableDef Database::Describe(const std::string& table) const {
  const std::string actual = ActualTableName(db_, table);
  if (actual.empty()) throw MissingTable(table, path_);
  TableDef def;
  def.name = actual;
  {
    Statement info(db_, "PRAGMA table_info(" + QuoteName(actual) + ")");
    while (info.Step()) {
      def.fields.push_back(FieldFromDeclaration(info.ColumnText(1), info.ColumnText(2)));
    }
  }
  std::vector<std::string> indexes;
  {
    Statement list(db_, "PRAGMA index_list(" + QuoteName(actual) + ")");
    while (list.Step()) {
      if (list.ColumnInt(2) != 0) indexes.push_back(list.ColumnText(1));
    }
  }
  for (const std::string& index : indexes) {
    Statement columns(db_, "PRAGMA index_info(" + QuoteName(index) + ")");
    std::vector<std::string> names;
    while (columns.Step()) names.push_back(columns.ColumnText(2));
    if (names.size() == 1) def.uniqueFields.push_back(names.front());
  }
  auto position = [&](const std::string& name) {
    return std::find_if(def.fields.begin(), def.fields.end(), [&](const FieldDef& f) { return f.name == name; }) -
           def.fields.begin();
  };
  std::sort(def.uniqueFields.begin(), def.uniqueFields.end(),
            [&](const std::string& a, const std::string& b) { return position(a) < position(b); });
  return def;
}

void Database::Execute(const std::string& sql) { ExecuteSql(db_, sql); }

namespace {

std::string TransactionLostText(const std::string& file) {
  return "Veritabanına yazma yarıda kaldı, bu işlemin değişiklikleri geri alındı: " + file;
}

WriteFaultHook& CurrentWriteFault() {
  static WriteFaultHook hook;
  return hook;
}

}  // namespace

WriteFaultHook SetWriteFaultHook(WriteFaultHook hook) { return std::exchange(CurrentWriteFault(), std::move(hook)); }

void Database::BeginWrite(const std::string& table) {
  // A row written after its transaction failed would land in no transaction
  // at all once SQLite has given the transaction up (a full disk does): it
  // would stay in the file while the rows before it are undone.
  if (!failure_.empty()) throw StoreError(failure_);
  if (const WriteFaultHook& fault = CurrentWriteFault()) fault(table);
  EndWrite();
}

void Database::WriteFailed(const std::exception& failure) {
  if (transactionDepth_ == 0 || !failure_.empty()) return;
  failure_ = failure.what();
  if (failure_.empty()) failure_ = TransactionLostText(path_);
  rollbackOnly_ = true;
}

void Database::EndWrite() {
  if (transactionDepth_ > 0 && failure_.empty() && sqlite3_get_autocommit(db_) != 0) {
    failure_ = TransactionLostText(path_);
    rollbackOnly_ = true;
    throw StoreError(failure_);
  }
}

void Database::RolledBack() {
  const std::vector<Table*> tables = openTables_;
  for (Table* table : tables) table->ReloadAfterRollback();
}

Transaction::Transaction(Database& db) : db_(db) {
  if (db_.transactionDepth_ == 0) {
    ExecuteSql(db_.db_, "BEGIN");
    db_.rollbackOnly_ = false;
    db_.failure_.clear();
    outer_ = true;
  }
  ++db_.transactionDepth_;
}

void Transaction::Commit() {
  if (done_) return;
  if (!outer_) {
    done_ = true;
    return;
  }
  // SQLite may have given the transaction up on its own (a full disk): a
  // COMMIT would then find nothing to commit.
  if (db_.failure_.empty() && sqlite3_get_autocommit(db_.db_) != 0) {
    db_.failure_ = TransactionLostText(db_.path_);
    db_.rollbackOnly_ = true;
  }
  if (db_.rollbackOnly_) {
    sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    done_ = true;
    const std::string failure = db_.failure_;
    db_.failure_.clear();
    db_.RolledBack();
    throw StoreError(failure.empty() ? "İşlem yarıda kaldı; yapılan değişiklikler geri alındı." : failure);
  }
  ExecuteSql(db_.db_, "COMMIT");
  done_ = true;
}

Transaction::~Transaction() {
  --db_.transactionDepth_;
  if (!outer_) {
    if (!done_) db_.rollbackOnly_ = true;
    return;
  }
  if (!done_) {
    sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    db_.failure_.clear();
    db_.RolledBack();
  }
  db_.rollbackOnly_ = false;
  db_.failure_.clear();
}

}  // namespace store
