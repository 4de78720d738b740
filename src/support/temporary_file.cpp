/*
 * Writes a file under a temporary name beside its target, then renames it over the target. The
 * constructor picks a free random name and creates it exclusively. Write loops until every byte is
 * out. Commit copies the replaced file's permissions, syncs, closes and renames. The destructor
 * closes a still-open descriptor and removes the temporary unless Commit succeeded. Errors come
 * back as errno values, with the one from creation kept in error_.
 */
#include "support/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <string_view>
#include <utility>

namespace support {

namespace {

// "dir/a.txt" gives "dir", "/a.txt" gives "/" and "a.txt" gives ".".
std::string FolderOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return target.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  return slash == std::string::npos ? target : target.substr(slash + 1);
}

// "." + name + "." + six letters, within the longest name the folder takes:
// a target whose own name is near that length must be writable too.
std::string TemporaryName(const std::string& folder, const std::string& name) {
  // The longest name the folder's file system allows, with NAME_MAX used when pathconf gives no
  // answer.
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  constexpr size_t kAdded = 8;  // the leading "." and ".XXXXXX"
  size_t keep = name.size();
  // When the name plus the 8 added characters is too long, it is cut to fit. The cut then steps
  // back over UTF-8 continuation bytes (10xxxxxx), so that it lands at the start of a character.
  if (keep + kAdded > static_cast<size_t>(longest)) {
    keep = static_cast<size_t>(longest) > kAdded ? static_cast<size_t>(longest) - kAdded : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  }
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread, seeded once, so threads making temporaries at once draw from
  // separate sequences.
  static thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
  std::string temporary = "." + name.substr(0, keep) + ".";
  for (int i = 0; i < 6; ++i) temporary += kLetters[pick(random)];
  return temporary;
}

}  // namespace

TTemporaryFile::TTemporaryFile(std::string target, mode_t createMode) : target_(std::move(target)) {
  const std::string folder = FolderOf(target_);
  const std::string name = NameOf(target_);
  // A new random name is tried only when the last one already existed. Any other failure stops at
  // once, and there are at most 100 attempts.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = folder + "/" + TemporaryName(folder, name);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  // error_ keeps the errno of the last attempt; Descriptor stays -1.
  if (fd_ < 0) error_ = errno;
}

TTemporaryFile::~TTemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  // The temporary is removed whenever it was created and not committed, including after a Commit
  // that failed at fsync, close or rename.
  if (error_ == 0 && !committed_) ::unlink(path_.c_str());
}

int TTemporaryFile::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (size_t written = 0; written < size;) {
    // write may put out fewer bytes than asked, or be interrupted, so the loop resumes from the
    // count already written.
    const ssize_t put = ::write(fd_, bytes + written, size - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<size_t>(put);
  }
  return 0;
}

int TTemporaryFile::Commit() {
  if (fd_ < 0) return error_ != 0 ? error_ : EBADF;
  struct stat replaced {};
  // When the target exists, its permission bits are copied onto the temporary. A new target keeps
  // createMode less the umask.
  if (::stat(target_.c_str(), &replaced) == 0) KeepFileMode(fd_, replaced.st_mode);
  if (::fsync(fd_) != 0) return errno;
  // fd_ is set to -1 before close, so the destructor never closes it a second time, even when
  // close fails.
  const int fd = std::exchange(fd_, -1);
  // If close fails, rename is not attempted and the target is left unchanged.
  if (::close(fd) != 0 || ::rename(path_.c_str(), target_.c_str()) != 0) return errno;
  committed_ = true;
  return 0;
}

void KeepFileMode(int fd, mode_t mode) {
  struct stat now {};
  // Only the low 12 mode bits are compared and set, and fchmod is skipped when they already match;
  // its failure is ignored.
  if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != (mode & 07777)) (void)::fchmod(fd, mode & 07777);
}

}  // namespace support
