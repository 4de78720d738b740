/*
 * Writes the program's embedded guide to the home's help path unless the file there is at least as
 * new as the program, creating the folder first and reporting any failure in Turkish.
 */
#include "core/files/help_file.h"

#include <system_error>

#include "core/files/file_routines.h"
#include "core/files/program_home.h"

namespace core {

namespace fs = std::filesystem;

HelpFilePlacement PlaceHelpFile(const std::string& programHome, std::string_view guide,
                                fs::file_time_type programTime) {
  HelpFilePlacement placement;
  placement.path = HelpFilePath(programHome);
  // Even with nothing to write, path is filled so the caller can still open the guide.
  if (guide.empty()) return placement;
  std::error_code ec;
  const fs::path target(placement.path);
  if (fs::exists(target, ec)) {
    const fs::file_time_type written = fs::last_write_time(target, ec);
    // A guide whose time cannot be read is written again.
    if (!ec && written >= programTime) return placement;
  }
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    placement.failure = target.parent_path().string() + " klasörü oluşturulamadı: " + FolderFailureReason(ec);
    return placement;
  }
  // Through a temporary name of its own, so two starts never write into one file.
  const std::string reason = WriteFileThroughTemporary(placement.path, guide);
  if (!reason.empty()) {
    placement.failure = placement.path + " dosyası yazılamadı: " + reason;
    return placement;
  }
  placement.written = true;
  return placement;
}

fs::file_time_type ProgramFileTime() {
  std::error_code ec;
  const fs::file_time_type time = fs::last_write_time("/proc/self/exe", ec);
  // With min, written >= programTime holds for every readable guide.
  return ec ? fs::file_time_type::min() : time;
}

}  // namespace core
