// The help guide that every "Yardım" button opens is carried inside the
// program and written into the "Yardım" folder of the program home: on the
// first start, and again whenever the guide there is older than the program,
// so a new version of the program brings its own guide. A guide the clerk
// put there by hand after the program was installed is newer than the
// program and is left alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace core {

struct HelpFilePlacement {
  bool written = false;  // a guide was written now
  std::string path;      // the guide's full path
  std::string failure;   // why it could not be written (Turkish), empty when all went well
  // What the clerk is told of a failure, once, at the start.
  std::string Message() const { return "Yardım dosyası yerleştirilemedi.\r\r" + failure; }
};

// Writes `guide` as the home's help file (HelpFilePath) through a temporary
// file beside it, renamed over the old one, so a failed write leaves the old
// guide whole. Nothing is written when the file there is not older than
// programTime, or when guide is empty.
HelpFilePlacement PlaceHelpFile(const std::string& programHome, std::string_view guide,
                                std::filesystem::file_time_type programTime);

// When this program's file was last written; the earliest time there is when
// it cannot be known, so an existing guide is then never taken for older.
std::filesystem::file_time_type ProgramFileTime();

}  // namespace core
