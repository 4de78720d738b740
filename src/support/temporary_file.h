// A file written beside its target under a temporary name and renamed over it
// once whole: a reader finds the old file or the whole new one, never a part,
// and a write that fails leaves the old file as it was. The files the program
// writes for the clerk and the bank, its copies and its PDF files all go
// through this one writer. Answers error numbers; the words are the caller's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace support {

class TTemporaryFile {
 public:
  // Makes the temporary beside target: "." + the target's name + "." + six
  // letters, the name cut (never inside a UTF-8 character) so that the whole
  // fits the longest name the folder allows. It is made anew, never through a
  // link, asking for createMode, of which the umask takes its share as it does
  // of every file the user makes.
  explicit TTemporaryFile(std::string target, mode_t createMode = 0666);
  // Removes the temporary unless it was committed.
  ~TTemporaryFile();
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  // Why the temporary could not be made (errno); 0 when it was.
  int Error() const { return error_; }
  // -1 when not made, or closed by Commit.
  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }

  // All of the bytes; 0 or errno.
  int Write(const void* data, size_t size);
  // Flushed to the disk, given the permissions of the file it replaces (a file
  // kept private stays private), closed and renamed over the target; 0 or errno.
  int Commit();

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

// Gives the open file fd the permissions of mode. A file system that knows no
// permissions may refuse: the file then has the only ones it can have, which is
// no failure of the write.
void KeepFileMode(int fd, mode_t mode);

}  // namespace support
