/*
 * Wraps the SQLite C interface for the store. Statement owns one prepared statement for its
 * lifetime and goes through RaiseSqlError when preparing or stepping fails, as ExecuteSql does for
 * statements run in one go. RaiseSqlError turns a unique or primary key violation into
 * KeyViolation naming the field, and a common code into CommonFailureText's Turkish text. Any
 * other code is first written with SQLite's own message by LogSqlFailure, then raised with
 * UncommonFailureText. ErrorText adds the file to missing-table and missing-field messages.
 */
#include "store/sql_util.h"

#include <cstdio>

#include "store/table.h"
#include "store/turkish_text.h"

namespace store {

std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    // Doubling is SQL's escape for a quote inside a quoted name: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

MissingTable::MissingTable(const std::string& table, std::string file)
    : StoreError("Tablo bulunamadı: " + table), file_(std::move(file)) {}

MissingField::MissingField(const std::string& table, const std::string& field, std::string file)
    : StoreError("Alan bulunamadı: " + field + " (" + table + ")"), file_(std::move(file)) {}

std::string ErrorText(const std::exception& failure) {
  // Without a file the message is returned as it stands.
  if (const auto* missing = dynamic_cast<const MissingTable*>(&failure); missing && !missing->File().empty()) {
    return std::string(missing->what()) + " (" + missing->File() + ")";
  }
  if (const auto* missing = dynamic_cast<const MissingField*>(&failure); missing && !missing->File().empty()) {
    std::string text = missing->what();
    // what() ends in the table's closing parenthesis, so "Alan bulunamadı: f (t)" becomes "Alan
    // bulunamadı: f (t, file)".
    text.insert(text.size() - 1, ", " + missing->File());  // inside the closing parenthesis
    return text;
  }
  return failure.what();
}

std::string CommonFailureText(int code, const std::string& file) {
  // The clerk cannot act on SQLite's English or on a statement; he can on
  // what went wrong with which file.
  switch (code & 0xff) {
    case SQLITE_READONLY: return "Veritabanı salt okunur, yazılamıyor: " + file;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "Veritabanı başka bir program tarafından kilitli: " + file;
    case SQLITE_FULL: return "Diskte yer kalmadı, veritabanı yazılamıyor: " + file;
    case SQLITE_NOTADB: return "Dosya bir veritabanı değil: " + file;
    case SQLITE_CORRUPT: return "Veritabanı dosyası bozuk: " + file;
    case SQLITE_CANTOPEN: return "Veritabanı dosyası açılamadı: " + file;
    case SQLITE_PERM: return "Veritabanı dosyasına erişim izni yok: " + file;
    case SQLITE_IOERR: return "Veritabanı dosyası okunamadı ya da yazılamadı: " + file;
    default: return {};
  }
}

std::string UncommonFailureText(std::string_view what, int code, const std::string& file) {
  return std::string(what) + ": " + file + " (SQLite hata kodu " + std::to_string(code) + ")";
}

void LogSqlFailure(int code, std::string_view reason, const std::string& file, const std::string& context) {
  std::string line = "borvek2000: SQLite " + std::to_string(code) + ": " + std::string(reason) + " (" + file + ")";
  if (!context.empty()) line += " [" + context + "]";
  std::fprintf(stderr, "%s\n", line.c_str());
}

void RaiseSqlError(sqlite3* db, const std::string& context) {
  const int code = sqlite3_extended_errcode(db);
  const std::string reason = sqlite3_errmsg(db);
  // The extended code is compared in full, so other constraint failures such as NOT NULL go on to
  // the general texts.
  if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
    // SQLite says "UNIQUE constraint failed: table.field"; the clerk needs the field.
    std::string field = reason;
    // The field is whatever follows the last ": ", here "table.field"; a message without one is
    // used whole.
    if (auto colon = field.rfind(": "); colon != std::string::npos) field = field.substr(colon + 2);
    throw KeyViolation("Key violation: aynı anahtar değeri tabloda zaten var (" + field + ")");
  }
  const char* name = sqlite3_db_filename(db, "main");
  const std::string file = name != nullptr ? name : "";
  if (std::string text = CommonFailureText(code, file); !text.empty()) throw StoreError(text);
  // Neither SQLite's English nor a statement means anything to the clerk.
  LogSqlFailure(code, reason, file, context);
  throw StoreError(UncommonFailureText("Veritabanı işlemi yapılamadı", code, file));
}

void ExecuteSql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is freed unread; RaiseSqlError asks db for the same error itself.
    sqlite3_free(message);
    RaiseSqlError(db, sql);
  }
}

std::string ActualTableName(sqlite3* db, const std::string& name) {
  if (name.empty()) return {};
  // "_" is a wildcard in LIKE, so it is escaped to leave out only the tables whose names begin
  // with "sqlite_".
  Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  std::string caseBlind;
  while (list.Step()) {
    std::string candidate = list.ColumnText(0);
    // An exact match wins even after a case-blind one was seen; otherwise the first case-blind
    // match in listing order is kept.
    if (candidate == name) return candidate;
    if (caseBlind.empty() && NamesEqualCaseBlind(candidate, name)) caseBlind = candidate;
  }
  return caseBlind;
}

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db), sql_(sql) {
  // On failure the constructor throws, so the destructor never runs for this object.
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    RaiseSqlError(db_, sql_);
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }
void Statement::BindInteger(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void Statement::BindFloat(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
void Statement::BindText(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so value need not outlive the call.
  sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any other result, SQLITE_BUSY included, ends in an exception; RaiseSqlError never returns.
  RaiseSqlError(db_, sql_);
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  // A reset alone keeps the old bindings; clearing them sets every parameter back to NULL, so a
  // value left unbound on the next run is not carried over.
  sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
std::int64_t Statement::ColumnInteger(int column) const { return sqlite3_column_int64(stmt_, column); }
int Statement::ColumnInt(int column) const { return sqlite3_column_int(stmt_, column); }
double Statement::ColumnFloat(int column) const { return sqlite3_column_double(stmt_, column); }
std::string Statement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // A NULL column reads as empty text; ColumnType tells the two apart.
  if (text == nullptr) return {};
  // The length from sqlite3_column_bytes, taken after the text, keeps any bytes past an inner NUL.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace store
