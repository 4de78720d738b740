// Path splitting, the program's own paths, finding the information system's
// Excel export, and deleting and copying files with the program's messages.
// File names are found case-blind inside their folder, as the clerk's files
// were named on Windows; folder parts are used exactly as given.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// A copy that could not read its source or write its target. The target the
// copy was meant to replace is then still as it was.
class FileCopyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SplitPath {
  std::string full;       // absolute, "." and ".." resolved
  std::string drive;      // always empty here: this system has no drive letters
  std::string folder;     // with the trailing "/"
  std::string fileName;   // name with extension
  std::string extension;  // with the ".", empty when there is none
};

SplitPath SplitFilePath(std::string_view path);

// Sets ProgramPath, ProgramDrive, ProgramFolder, ProgramFileName, ProgramExt,
// WorkDrive and WorkFolder from the program file (this process's own file when
// none is given) and makes ProgramFolder the current folder. A path too long
// for its value is refused with a message (ErrorFlag := 1, false), never cut.
bool InitProgramPaths(const std::string& programFile = "");

// The first "*.xls" file of the folder, else the first "*.xlsx" (extensions
// matched case-blind, names in byte order), with its modification date as
// "dd.mm.yyyy". Both empty when there is none. Never fails.
void FindExcelFile(const std::string& folder, std::string& path, std::string& dateText);
// The same in WorkFolder.
void FindExcelFile(std::string& path, std::string& dateText);

// Deletes the file, or shows why not (ErrorFlag := 1). True when it was deleted.
bool DeleteFileWithMessage(const std::string& path);

// Copies source onto target; true when copied. A missing source, a source and
// target that are one file, or a "Hayır" to the overwrite question copy
// nothing (the first two are shown and set ErrorFlag := 1). The target is
// written as a temporary file in its folder and renamed into place, so a copy
// that fails half-way raises FileCopyError and leaves any old target whole.
bool CopyFileWithMessage(const std::string& source, const std::string& target, bool askBeforeOverwriting);

// Writes bytes as the whole new content of path through a temporary file
// beside it, renamed into place: a reader sees the old file or the whole new
// one, and a write that fails leaves the old file as it was. An existing file
// keeps its permissions; a new one gets those the umask allows. Any name the
// folder takes can be written: the temporary's name is cut to fit. Empty when
// written, else the Turkish reason.
std::string WriteFileThroughTemporary(const std::string& path, std::string_view bytes);

// Why the entry at path cannot be used as the file it is named for: a
// symbolic link (never followed: on a stick or in a shared folder it may lead
// to any file of the clerk's), a folder, or another kind of entry. Empty when
// nothing is there or a plain file is.
std::string NotAPlainFileReason(const std::string& path);

// Why the file at path, one of the working folder's, is not opened or
// written: a link leading out of its folder (store::OutsideFolderReason, the
// rule and the words of every file of the working folder), or, once links
// that stay inside are followed, a folder, a pipe, a device or anything else
// that is no plain file. Empty when a plain file is there, or nothing is.
std::string WorkingFileRefusal(const std::string& path);

// Copies one file, or every file matching a pattern with "*" (and "?") in its
// last component into the target folder; sub-folders are not entered. Paths
// are used whole, however long.
void CopyFiles(const std::string& source, const std::string& target, bool askBeforeOverwriting);

// Copies everything in the source folder, sub-folders included, into the
// target folder (created when missing), overwriting without asking. 0 on
// success, otherwise the error number of the first failure.
int CopyFolderFiles(const std::string& sourceFolder, const std::string& targetFolder);

// "*" any run of characters, "?" one character, letters case-blind as
// Windows compared file names; "*.*" matches every name.
bool FileNameMatches(std::string_view name, std::string_view pattern);

}  // namespace core
