/*
 * Collects facts about the running executable: its path, folder, name without extension, host,
 * user, version numbers and a version text with the file's date. The results are stored in one
 * process-wide record. The record is filled on first use, or again when a different version is
 * set. A mutex guards both public entry points around the shared record. The library object
 * prepares the code page and CRC routine, and frees the registered globals when it is destroyed.
 */
#include "support/library.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <mutex>
#include <vector>

#include "support/cleanup.h"
#include "support/codepage.h"
#include "support/hash.h"
#include "support/text.h"

namespace support {
namespace {

std::mutex& InfoMutex() {
  static std::mutex mutex;
  return mutex;
}

ExecutableInfo* executableInfo = nullptr;
uint32_t executableVersion = 0;

std::string ReadExecutablePath() {
  std::vector<char> buffer(4096);
  // readlink does not add a terminator, so the returned length builds the string. Failure gives an
  // empty path.
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

std::string HostName() {
  char buffer[512] = {};
  // The last byte is reserved so the buffer stays terminated even if the name is cut short.
  if (gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == 0) return "unknown";
  return buffer;
}

std::string UserName() {
  struct passwd entry {};
  struct passwd* result = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_name ||
      !*result->pw_name)
    return "unknown";
  return result->pw_name;
}

void FillExecutableInfo(int major, int minor, int release) {
  // Packs the version into one number; for example, 1.2.3 becomes 0x010203. A repeat call with the
  // same version keeps the existing record.
  const uint32_t version =
      static_cast<uint32_t>(major) << 16 | static_cast<uint32_t>(minor) << 8 | static_cast<uint32_t>(release);
  if (executableInfo && executableVersion == version) return;
  if (!executableInfo) RegisterGlobalForCleanup(executableInfo, new ExecutableInfo());
  executableVersion = version;
  ExecutableInfo& info = *executableInfo;
  info.ProgramFullPath = ReadExecutablePath();
  const size_t slash = info.ProgramFullPath.rfind('/');
  info.ProgramFolder = slash == std::string::npos ? std::string() : info.ProgramFullPath.substr(0, slash + 1);
  info.ModuleFileName = info.ProgramFullPath;
  info.FileVersion = std::make_shared<TFileVersion>(info.ModuleFileName, major, minor, release);
  info.Version = FormatPercentText("% % (%)", {info.ProgramFullPath, info.FileVersion->DetailedText,
                                               DateTimeToIsoText(true, ' ', info.FileVersion->BuildDateTime)});
  // For example, "/opt/x/app.bin" gives "app"; only the text after the last dot is dropped.
  std::string name = slash == std::string::npos ? info.ProgramFullPath : info.ProgramFullPath.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  info.ProgramName = name;
  info.Host = HostName();
  info.User = UserName();
}

}  // namespace

TFileVersion::TFileVersion(const std::string& fileName, int major, int minor, int release)
    : Major(major), Minor(minor), Release(release) {
  MainText = Int32ToUtf8(Major) + "." + Int32ToUtf8(Minor);
  DetailedText = MainText + "." + Int32ToUtf8(Release) + "." + Int32ToUtf8(Build);
  BuildDateTime = FileAgeToDateTime(fileName);
  // A zero date means the file's age was not found, and the build year is then left unset.
  if (BuildDateTime != 0) {
    const std::string iso = DateTimeToIsoText(true, ' ', BuildDateTime);
    unsigned year = 0;
    if (iso.size() >= 4 && std::from_chars(iso.data(), iso.data() + 4, year).ec == std::errc())
      BuildYear = static_cast<uint16_t>(year);
  }
}

uint32_t TFileVersion::Version32() const {
  return static_cast<uint32_t>(Major) << 16 | static_cast<uint32_t>(Minor) << 8 | static_cast<uint32_t>(Release);
}

const ExecutableInfo& Executable() {
  std::lock_guard lock(InfoMutex());
  // Filled lazily with version 0.0.0 when no version was set first.
  if (!executableInfo) FillExecutableInfo(0, 0, 0);
  return *executableInfo;
}

void SetExecutableVersion(int major, int minor, int release) {
  std::lock_guard lock(InfoMutex());
  FillExecutableInfo(major, minor, release);
}

SupportLibrary::SupportLibrary() {
  TAnsiConvert::ForCodePage(0);
  ChooseCrc32cRoutine();
  Executable();
}

SupportLibrary::~SupportLibrary() { FreeRegisteredGlobals(); }

}  // namespace support
