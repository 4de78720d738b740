// Start-up and shutdown of the support library, and what it knows about the running program.
//
// Create one SupportLibrary first thing in main and keep it until main returns: it builds the
// code-page engines, chooses the CRC-32C routine and reads the executable information; its
// destructor frees the library's long-lived objects, newest first. Code that runs without it
// (tests, tools) still works: every table is built on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace support {

class TFileVersion {
 public:
  // Version numbers of a file; Linux executables carry no version block, so the numbers given
  // are kept and the build date is the file's modification date.
  TFileVersion(const std::string& fileName, int major, int minor, int release);

  uint32_t Version32() const;

  std::string DetailedText;  // major.minor.release.build
  double BuildDateTime = 0;  // 0 when not known
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
  uint16_t BuildYear = 0;
  std::string MainText;  // major.minor
};

struct ExecutableInfo {
  std::string ProgramFullPath;  // full path of the executable
  std::string ProgramFolder;    // its folder, with the trailing "/"
  std::string ModuleFileName;   // the module's own path (the executable: we link statically)
  std::string ProgramName;      // file name without extension
  std::string Host;             // "unknown" when the system gives none
  std::string User;             // "unknown" when the system gives none
  std::string Version;          // "<path> <detailed version> (<build date-time>)"
  std::shared_ptr<TFileVersion> FileVersion;
};

class SupportLibrary {
 public:
  SupportLibrary();
  ~SupportLibrary();
  SupportLibrary(const SupportLibrary&) = delete;
  SupportLibrary& operator=(const SupportLibrary&) = delete;
};

// Filled by SupportLibrary (or on first call) with version 0.0.0.
const ExecutableInfo& Executable();
// Re-reads the information when the version differs from the one already read.
void SetExecutableVersion(int major, int minor, int release);

}  // namespace support
