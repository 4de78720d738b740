/*
 * Wraps std::filesystem and POSIX calls into the file operations the windows use, and reports
 * failures in one of four ways: through ShowError, as a returned Turkish reason, as an errno
 * value, or as a thrown FileCopyError. Names are resolved case-blind with store::ResolveCaseBlind
 * before a file is tested or copied. Wildcard patterns are matched one UTF-8 character at a time
 * by FileNameMatches. Every copy goes through CopyThroughTemporary, which streams the source into
 * a support::TTemporaryFile beside the target and commits it only after the last block. The
 * parameterless FindExcelFile reads the WorkFolder that InitProgramPaths sets.
 */
#include "core/files/file_routines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/message_box.h"
#include "core/base/process_values.h"
#include "core/files/program_home.h"
#include "store/file_names.h"
#include "store/turkish_text.h"
#include "support/temporary_file.h"

namespace core {

namespace {

namespace fs = std::filesystem;

// Makes the path absolute against the current folder and resolves "." and ".." lexically, without
// touching the disk, so "a/../b.txt" in /w gives "/w/b.txt". When the current folder cannot be
// read, the path is returned as given.
std::string Expand(std::string_view path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) return std::string(path);
  return absolute.lexically_normal().string();
}

// Windows' FileExists: a file, not a folder.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// ErrorFlag is set to 1 before the box appears, for every refusal this file shows.
void ShowError(const std::string& message) {
  SharedValues().ErrorFlag = 1;
  TurkishMessageBox(message, "HATA:", "TamamHata1");
}

// One UTF-8 character starting at text[pos]; a stray byte counts as one.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  // A lead byte 110xxxxx, 1110xxxx or 11110xxx announces 2, 3 or 4 bytes, and any other byte
  // counts as 1. The min keeps a sequence cut short inside the text: a three-byte lead with one
  // byte left gives 1.
  unsigned char c = static_cast<unsigned char>(text[pos]);
  std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(length, text.size() - pos);
}

// Splitting into characters lets "?" consume one whole character, not one byte of it.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = CharLength(text, pos);
    chars.push_back(text.substr(pos, length));
    pos += length;
  }
  return chars;
}

bool Matches(const std::vector<std::string_view>& name, std::size_t n, const std::vector<std::string_view>& pattern,
             std::size_t p) {
  // Iterative wildcard match with one back-track point: linear enough for file names.
  std::size_t starP = std::string_view::npos;
  // starP is the last "*" seen and starN the name position it was last tried at; on a mismatch the
  // star takes one more character. Example: "ab.xls" against "*.xls" fails from n=0 and n=1, then
  // matches from n=2.
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == "*") {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == "?" || store::NamesEqualCaseBlind(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == "*") ++p;
  return p == pattern.size();
}

std::string DateTextOf(const fs::path& file) {
  struct stat info {};
  // stat follows links, so the date is the linked file's; any failure gives an empty date.
  if (::stat(file.c_str(), &info) != 0) return {};
  std::tm local{};
  if (::localtime_r(&info.st_mtime, &local) == nullptr) return {};
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900: 5 March 2016 prints "05.03.2016".
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return text;
}

// The names of the folder's files (not sub-folders) matching the pattern, in byte order.
std::vector<std::string> MatchingFiles(const fs::path& folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened or read yields the names found so far, never an error.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // is_directory follows links, so a link to a folder is skipped as well.
    if (it->is_directory(typeError)) continue;
    std::string name = it->path().filename().string();
    if (FileNameMatches(name, pattern)) names.push_back(std::move(name));
  }
  // Sorting makes FindExcelFile's pick of names.front() independent of the folder's listing order.
  std::sort(names.begin(), names.end());
  return names;
}

// Closes its descriptor on every return path of the copy; copying is deleted so the descriptor is
// closed once. A negative value from a failed open is held but never closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The clerk reads why in Turkish, whatever language the system speaks.
std::string ErrorText(int error) { return FolderFailureReason(std::error_code(error, std::generic_category())); }

// Copies source through a temporary file beside the target. 0, or the error
// number with the message to raise.
int CopyThroughTemporary(const std::string& source, const std::string& target, std::string& failure) {
  // O_CLOEXEC keeps the descriptor out of any program started while the copy runs.
  FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat sourceInfo {};
  if (in.get() < 0 || ::fstat(in.get(), &sourceInfo) != 0) {
    // errno is read at once, before building the message can change it.
    int error = errno;
    failure = source + " dosyası okunamadı: " + ErrorText(error);
    return error;
  }

  // A new copy asks for the source's permissions, less what the umask takes;
  // a file it replaces keeps its own.
  support::TTemporaryFile out(target, sourceInfo.st_mode & 0777);
  // Builds the message and returns the error number, so each failure is one return statement.
  auto fail = [&](const std::string& file, const char* what, int error) {
    failure = file + what + ErrorText(error);
    return error;
  };
  if (out.Error() != 0) return fail(target, " dosyasına yazılamadı: ", out.Error());

  char block[4096];
  for (;;) {
    // Fixed 4096-byte blocks keep memory flat for any file size; a read interrupted by a signal is
    // retried, and 0 marks the end.
    ssize_t got = ::read(in.get(), block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(source, " dosyası okunamadı: ", errno);
    }
    if (got == 0) break;
    if (int error = out.Write(block, static_cast<std::size_t>(got)); error != 0) {
      return fail(target, " dosyasına yazılamadı: ", error);
    }
  }
  // Only this call gives the target its new content; every earlier return leaves without reaching
  // Commit.
  if (int error = out.Commit(); error != 0) {
    return fail(target, " dosyasına yazılamadı: ", error);
  }
  return 0;
}

void CopyThroughTemporary(const std::string& source, const std::string& target) {
  std::string failure;
  // CopyFolderFiles calls the three-argument form instead and keeps only the number.
  if (CopyThroughTemporary(source, target, failure) != 0) throw FileCopyError(failure);
}

std::string JoinTarget(const std::string& target, const std::string& name) {
  // Avoids a doubled slash: "/x/" and "/x" both give "/x/a.txt" for "a.txt".
  if (!target.empty() && target.back() == '/') return target + name;
  return target + "/" + name;
}

}  // namespace

bool FileNameMatches(std::string_view name, std::string_view pattern) {
  // "*.*" becomes "*" so that names without any dot match too.
  if (pattern == "*.*") pattern = "*";
  return Matches(Characters(name), 0, Characters(pattern), 0);
}

SplitPath SplitFilePath(std::string_view path) {
  SplitPath split;
  split.full = Expand(path);
  fs::path full(split.full);
  split.fileName = full.filename().string();
  // The folder is what precedes the name in the full path, so it keeps its trailing "/":
  // "/a/b/c.txt" gives "/a/b/", "c.txt" and ".txt".
  split.folder = split.full.substr(0, split.full.size() - split.fileName.size());
  split.extension = full.extension().string();
  if (split.extension == split.fileName) split.extension.clear();  // ".profile" has no extension
  return split;
}

bool InitProgramPaths(const std::string& programFile) {
  std::string file = programFile;
  if (file.empty()) {
    std::error_code ec;
    // On Linux, /proc/self/exe links to the running program's file.
    file = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
      ShowError("Programın kendi dosyası bulunamadı: " + ErrorText(ec.value()));
      return false;
    }
  }
  SplitPath split = SplitFilePath(file);
  std::string folder = split.folder;
  // The trailing slash is dropped except at the root: "/opt/b/" becomes "/opt/b", while "/" stays.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();

  ProcessValues& values = SharedValues();
  // All three widths are checked before any value is assigned, so a refusal changes none of them.
  std::string refusal = CheckPathFits(split.full, decltype(values.ProgramPath)::kWidth);
  if (refusal.empty()) refusal = CheckPathFits(folder, decltype(values.ProgramFolder)::kWidth);
  if (refusal.empty()) refusal = CheckPathFits(split.fileName, decltype(values.ProgramFileName)::kWidth);
  if (!refusal.empty()) {
    ShowError(refusal);
    return false;
  }
  values.ProgramPath = split.full;
  values.ProgramDrive = split.drive;
  values.ProgramFolder = folder;
  values.ProgramFileName = split.fileName;
  values.ProgramExt = split.extension;
  values.WorkDrive = values.ProgramDrive.str();
  values.WorkFolder = values.ProgramFolder.str();
  std::error_code ec;
  // The values are already set when the folder change fails; false still reports it.
  fs::current_path(folder, ec);
  if (ec) {
    ShowError(folder + " klasörüne geçilemedi: " + ErrorText(ec.value()));
    return false;
  }
  return true;
}

void FindExcelFile(const std::string& folder, std::string& path, std::string& dateText) {
  // Cleared first, so finding nothing leaves both empty even if the caller passed old values.
  path.clear();
  dateText.clear();
  // Any "*.xls" match wins over every "*.xlsx" one; the patterns cannot overlap, since nothing may
  // follow the "s" of "*.xls".
  for (std::string_view pattern : {"*.xls", "*.xlsx"}) {
    std::vector<std::string> names = MatchingFiles(folder, pattern);
    if (names.empty()) continue;
    path = JoinTarget(folder, names.front());
    dateText = DateTextOf(path);
    return;
  }
}

void FindExcelFile(std::string& path, std::string& dateText) {
  FindExcelFile(SharedValues().WorkFolder.str(), path, dateText);
}

bool DeleteFileWithMessage(const std::string& path) {
  std::string expanded = Expand(path);
  // The first message names the path as asked; the second names the file actually found.
  std::string resolved = store::ResolveCaseBlind(expanded);
  // FileExists wants a regular file, so a folder of that name is reported as not found.
  if (!FileExists(resolved)) {
    ShowError(expanded + " silinecek dosyası bulunamadı");
    return false;
  }
  std::error_code ec;
  // remove returns false when nothing was there any more; that case is shown just like an error.
  if (!fs::remove(resolved, ec) || ec) {
    ShowError(resolved + " dosyası silinemedi");
    return false;
  }
  return true;
}

namespace {

// Why an entry of this kind does not serve as the file it is named for;
// empty for a plain file.
std::string EntryKindReason(const std::string& path, mode_t mode) {
  // NotAPlainFileReason answers for links before calling this, and WorkingFileRefusal passes the
  // mode of the followed target.
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) {
    return path +
           " bir klasör; bu adda bir dosya olmalıdır.\r\rKlasörü başka bir yere taşıyınız ya da adını "
           "değiştiriniz.";
  }
  // A pipe or a device would be read until it ends, which may be never.
  const char* kind = S_ISFIFO(mode) ? " (bir boru)" : S_ISCHR(mode) || S_ISBLK(mode) ? " (bir aygıt)" : "";
  return path + " düz bir dosya değil" + kind + "; bu adda bir dosya olmalıdır.";
}

}  // namespace

std::string NotAPlainFileReason(const std::string& path) {
  struct stat info {};
  // lstat examines the entry itself, so a link is reported, not followed; a failed lstat means
  // nothing is there.
  if (::lstat(path.c_str(), &info) != 0) return {};
  if (S_ISLNK(info.st_mode)) {
    return path +
           " bir bağlantı (sembolik bağ); program bağlantıları izlemez.\r\r"
           "Bağlantıyı kaldırıp yerine dosyanın kendisini koyunuz.";
  }
  return EntryKindReason(path, info.st_mode);
}

std::string WorkingFileRefusal(const std::string& path) {
  // A bare name has no parent, so its folder is taken as ".".
  const std::string folder = fs::path(path).parent_path().string();
  if (std::string outside = store::OutsideFolderReason(path, folder.empty() ? "." : folder); !outside.empty()) {
    return outside;
  }
  struct stat info {};
  // Unlike lstat, stat follows the links that OutsideFolderReason let through and classifies their
  // target.
  if (::stat(path.c_str(), &info) != 0) return {};
  return EntryKindReason(path, info.st_mode);
}

std::string WriteFileThroughTemporary(const std::string& path, std::string_view bytes) {
  // Payroll files carry names, IBANs and identity numbers: a new file gets
  // what the clerk's umask allows, a file replaced keeps its permissions.
  support::TTemporaryFile out(path);
  // Commit runs only after a complete Write, and the first nonzero error is the one reported.
  if (out.Error() != 0) return ErrorText(out.Error());
  int error = out.Write(bytes.data(), bytes.size());
  if (error == 0) error = out.Commit();
  return error == 0 ? std::string() : ErrorText(error);
}

bool CopyFileWithMessage(const std::string& source, const std::string& target, bool askBeforeOverwriting) {
  std::string from = store::ResolveCaseBlind(source);
  if (!FileExists(from)) {
    ShowError(source + " dosyası bulunamadı");
    return false;
  }
  std::string to = store::ResolveCaseBlind(target);
  std::error_code ec;
  // equivalent is asked only when the target exists, because it errs when either path is missing;
  // a failing exists counts as no target.
  bool targetExists = fs::exists(to, ec);
  // Emptying the target first would have emptied the source with it.
  if (targetExists && fs::equivalent(from, to, ec)) {
    ShowError(source + " dosyası kendi üzerine kopyalanamaz");
    return false;
  }
  if (askBeforeOverwriting && targetExists) {
    std::string answer = TurkishMessageBox(to + " dosyası zaten var\r\r"
                                                "Kopya işlemine devam edeyim mi ?",
                                           "SORU:", "EvetHayırSoru2");
    // Only "H" stops the copy; any other answer goes on.
    if (answer == "H") return false;
  }
  // A FileCopyError passes to the caller, so true means a committed copy.
  CopyThroughTemporary(from, to);
  return true;
}

void CopyFiles(const std::string& source, const std::string& target, bool askBeforeOverwriting) {
  std::string from = Expand(source);
  std::string to = Expand(target);
  // The source as given is tested, and only "*" switches to pattern mode.
  if (source.find('*') == std::string::npos) {
    CopyFileWithMessage(from, to, askBeforeOverwriting);
    return;
  }
  fs::path sourcePath(from);
  fs::path folder = sourcePath.parent_path();
  // Each match gets its own messages; a FileCopyError stops the remaining copies.
  for (const std::string& name : MatchingFiles(folder, sourcePath.filename().string())) {
    CopyFileWithMessage((folder / name).string(), JoinTarget(to, name), askBeforeOverwriting);
  }
}

int CopyFolderFiles(const std::string& sourceFolder, const std::string& targetFolder) {
  std::error_code ec;
  // A path that exists but is not a folder gives ENOENT, like a missing one.
  if (!fs::is_directory(sourceFolder, ec)) return ec ? ec.value() : ENOENT;
  fs::create_directories(targetFolder, ec);
  if (ec) return ec.value();
  fs::recursive_directory_iterator it(sourceFolder, ec);
  if (ec) return ec.value();
  for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return ec.value();
    // The relative path rebuilds the tree under the target: "src/a/b.txt" goes to
    // "target/a/b.txt".
    fs::path relative = it->path().lexically_relative(sourceFolder);
    fs::path destination = fs::path(targetFolder) / relative;
    if (it->is_directory(ec)) {
      fs::create_directories(destination, ec);
      if (ec) return ec.value();
      continue;
    }
    // This ec comes from is_directory; an entry whose type cannot be read stops the copy.
    if (ec) return ec.value();
    std::string failure;
    // Each file replaces its target without asking, and the Turkish message is dropped.
    if (int error = CopyThroughTemporary(it->path().string(), destination.string(), failure); error != 0) {
      return error;
    }
  }
  return ec ? ec.value() : 0;
}

}  // namespace core
