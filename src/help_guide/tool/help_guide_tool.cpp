// Typesets the help guide at build time:
//   borvek_help_guide SOURCE_FOLDER GUIDE.PDF GUIDE.cpp
// reads the chapter files of SOURCE_FOLDER, writes the PDF, and writes a C++
// file that carries the PDF's bytes into the program (EmbeddedGuide()).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "help_guide/guide_layout.h"
#include "help_guide/guide_pdf.h"
#include "help_guide/guide_source.h"
#include "help_guide/line_breaker.h"

namespace {

namespace fs = std::filesystem;

// Reads the file's bytes unchanged (binary, so no line-end translation); a file that cannot be
// opened gives an empty string.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The document's date: SOURCE_DATE_EPOCH when the packager gives one, else
// the newest source file, so the same sources make the same file.
double DocumentDate(const fs::path& folder) {
  // Zero means no date: a SOURCE_DATE_EPOCH that strtoll cannot parse, or a folder with no
  // readable entries, leaves zero and the function returns 0.
  std::int64_t seconds = 0;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    seconds = std::strtoll(epoch, nullptr, 10);
  } else {
    // The error_code overloads keep a missing folder or an unreadable entry from throwing; only
    // the folder's direct entries are looked at, not its subfolders.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const auto written = fs::last_write_time(entry.path(), ec);
      if (ec) continue;
      const auto system = std::chrono::file_clock::to_sys(written);
      seconds = std::max<std::int64_t>(
          seconds, std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
    }
  }
  // Seconds become days (86400 to a day) added to 25569.0: 86400 seconds give 25570.0, 43200 give
  // 25569.5.
  return seconds > 0 ? 25569.0 + static_cast<double>(seconds) / 86400.0 : 0;
}

// Printable characters as they are, everything else as three-digit octal
// escapes, in lines of adjacent literals.
std::string CppSource(const std::string& bytes) {
  std::string out =
      "// Made by borvek_help_guide from docs/yardim; edit the guide there, not this file.\n"
      "#include \"help_guide/embedded_guide.h\"\n\n"
      "namespace help_guide {\n\nnamespace {\n\nconst char kGuide[] =\n\"";
  std::size_t column = 0;
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
      column += 1;
    } else {
      char escape[5];
      // Always three octal digits, so a digit that follows is never taken into the escape: byte 10
      // then '7' gives \0127, read as \012 and '7'.
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
      column += 4;
    }
    // column counts characters of output; once it reaches 96 the literal is closed and reopened,
    // and the compiler joins adjacent literals into one array.
    if (column >= 96) {
      out += "\"\n\"";
      column = 0;
    }
  }
  // sizeof kGuide counts the zero byte the literal adds, hence the - 1, so the view holds exactly
  // the PDF's bytes, zero bytes inside included since they are escapes.
  out +=
      "\";\n\n}  // namespace\n\nstd::string_view EmbeddedGuide() { return {kGuide, sizeof kGuide - 1}; }\n\n"
      "}  // namespace help_guide\n";
  return out;
}

bool WriteIfChanged(const fs::path& path, const std::string& text) {
  // Identical contents leave the file and its time stamp as they are.
  if (fs::exists(path) && ReadWhole(path) == text) return true;
  // The text goes to a side file that is then renamed over path, so path holds either the old text
  // or the whole new one.
  const fs::path temporary = path.string() + ".yeni";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A usage error returns 2; failures while making the guide return 1.
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SOURCE_FOLDER GUIDE.PDF GUIDE.cpp\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string pdfPath = argv[2];
  const fs::path cppPath = argv[3];
  try {
    const help_guide::GuideSource guide = help_guide::ReadGuideFolder(folder.string());
    const help_guide::GuidePictures pictures = help_guide::ReadGuidePictures(guide, folder.string());
    const help_guide::Measurer measurer;
    // Pictures are read before layout because layout needs their sizes; the measurer is the one
    // the line breaker measures with.
    const help_guide::GuideLayout layout = help_guide::LayOutGuide(guide, help_guide::SizesOf(pictures), measurer);
    std::error_code ec;
    fs::create_directories(fs::path(pdfPath).parent_path(), ec);
    std::string failure;
    if (!help_guide::WriteGuidePdf(layout, pictures, pdfPath, DocumentDate(folder), failure)) {
      std::fprintf(stderr, "borvek_help_guide: %s: %s\n", pdfPath.c_str(), failure.c_str());
      return 1;
    }
    // The C++ file is made from the PDF as it lies on disk, read back whole.
    if (!WriteIfChanged(cppPath, CppSource(ReadWhole(pdfPath)))) {
      std::fprintf(stderr, "borvek_help_guide: %s cannot be written\n", cppPath.c_str());
      return 1;
    }
  } catch (const std::exception& error) {
    // Any exception from reading, layout or writing ends in one message and status 1.
    std::fprintf(stderr, "borvek_help_guide: %s\n", error.what());
    return 1;
  }
  return 0;
}
