/*
 * Puts the guide's text at the program home's help path. PlaceHelpFile writes it only when the
 * file is missing or older than the program, going through a temporary file that is renamed into
 * place. It reports failure as a Turkish text in the result instead of throwing. ProgramFileTime
 * gives the time it compares against.
 */
#include "core/help_file.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

#include "core/program_home.h"

namespace core {

namespace fs = std::filesystem;

HelpFilePlacement PlaceHelpFile(const std::string& programHome, std::string_view guide,
                                fs::file_time_type programTime) {
  HelpFilePlacement placement;
  placement.path = HelpFilePath(programHome);
  // An empty guide writes nothing and sets no failure; the help path is still returned.
  if (guide.empty()) return placement;
  std::error_code ec;
  const fs::path target(placement.path);
  if (fs::exists(target, ec)) {
    const fs::file_time_type written = fs::last_write_time(target, ec);
    // ProgramFileTime gives min() on failure, so any existing file with a readable time then
    // counts as current. A file whose time cannot be read is written anew.
    if (!ec && written >= programTime) return placement;
  }
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    placement.failure = target.parent_path().string() + " klasörü oluşturulamadı: " + FolderFailureReason(ec);
    return placement;
  }
  // A name of this start's own, so two starts never write into one file.
  const fs::path temporary = target.string() + ".yeni-" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(guide.data(), static_cast<std::streamsize>(guide.size()));
    out.close();
    // Checked after close, so a failed write or a failed flush both count; the partial temporary
    // is removed.
    if (!out) {
      fs::remove(temporary, ec);
      placement.failure = placement.path + " dosyası yazılamadı";
      return placement;
    }
  }
  // rename replaces an older guide in one step, so a reader sees either the old file or the new
  // one.
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    placement.failure = placement.path + " dosyası yazılamadı: " + FolderFailureReason(ec);
    return placement;
  }
  placement.written = true;
  return placement;
}

fs::file_time_type ProgramFileTime() {
  std::error_code ec;
  const fs::file_time_type time = fs::last_write_time("/proc/self/exe", ec);
  // With min() every existing file's time compares as new enough, so PlaceHelpFile leaves it
  // alone.
  return ec ? fs::file_time_type::min() : time;
}

}  // namespace core
