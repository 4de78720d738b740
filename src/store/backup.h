// Copies of database files that are safe while the program holds them open:
// the copy is taken through SQLite's online backup, page by page inside one
// read transaction, so it is a whole database even when a row was being
// written, and never picks up half of a journal.
#pragma once

#include <string>

namespace store {

// True when the file begins with SQLite's header: one of our database files,
// whatever its name.
bool IsDatabaseFile(const std::string& path);

// Writes a copy of the database at sourcePath to targetPath (which must not
// exist) through the online backup. Raises StoreError with the reason, and
// leaves no target behind, when the copy cannot be made.
void BackupDatabaseFile(const std::string& sourcePath, const std::string& targetPath);

}  // namespace store
