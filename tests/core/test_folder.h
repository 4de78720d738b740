// A folder of its own for a test, removed with everything in it when the test
// ends, and the small file writes the tests make in it.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_folder {

// Where the tests make their folders. The program refuses a working folder
// longer than the 80 characters it keeps, so a program home a test makes must
// not grow with TMPDIR: a TMPDIR that leaves too little room is passed over
// for /tmp, and every test comes out the same wherever it runs.
inline std::filesystem::path TempBase() {
  constexpr std::size_t kRoom = 20;
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  return !ec && base.string().size() <= kRoom ? base : std::filesystem::path("/tmp");
}

class TempFolder {
 public:
  // prefix names the folder ("borvek-files" makes /tmp/borvek-files-XXXXXX), so
  // that a folder a crashed test leaves behind says whose it was.
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (TempBase() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The process's umask for the life of the guard: what a written file's
// permissions come to must not hang on the umask the tests were started with.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : before_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(before_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t before_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace test_folder
