/*
 * Reads the name of the latest release file from a page's text: the work folder chooses a marker,
 * the first line holding the marker is found, and the file name is taken from the line below it
 * between the first "/" and the next quote. The name is kept only when IsPlainReleaseFileName
 * accepts it. CurrentReleaseText turns a version text into words with the month names' Turkish
 * letters replaced.
 */
#include "core/base/release_name.h"

#include <vector>

#include "core/base/text_routines.h"

namespace core {

namespace {

// Each of these is two bytes in UTF-8.
constexpr std::string_view kTurkishLetters[] = {"ç", "Ç", "ğ", "Ğ", "ı", "İ", "ö", "Ö", "ş", "Ş", "ü", "Ü"};

// Length in bytes of a Turkish letter starting at pos, 0 when there is none.
std::size_t TurkishLetterAt(std::string_view text, std::size_t pos) {
  for (auto letter : kTurkishLetters) {
    if (text.substr(pos, letter.size()) == letter) return letter.size();
  }
  return 0;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Cuts a line to 255 characters without splitting a UTF-8 sequence.
std::string_view CutTo255Characters(std::string_view line) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    // Bytes of the form 10xxxxxx continue a sequence, so only lead bytes count as characters.
    if ((byte & 0xC0) != 0x80) {
      if (chars == 255) return line.substr(0, i);
      ++chars;
    }
  }
  return line;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement holding the searched text cannot
  // loop.
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

}  // namespace

bool IsPlainReleaseFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == ".") return false;
  // Refuses ".." anywhere in the name, including inside, as in "a..b".
  if (name.find("..") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < name.size();) {
    const char c = name[i];
    if (IsAsciiLetterOrDigit(c) || c == ' ' || c == '.' || c == '_' || c == '-') {
      ++i;
      continue;
    }
    const auto letter = TurkishLetterAt(name, i);
    if (letter == 0) return false;
    i += letter;
  }
  return true;
}

std::string ReleaseMarkerFor(std::string_view workFolder) {
  std::string marker;
  // Later checks overwrite earlier ones: a folder holding both "mmf" and "fbe" gets the FBE
  // marker.
  if (workFolder.find("mmf") != std::string_view::npos) marker = "MMF son sürüm";
  if (workFolder.find("fef") != std::string_view::npos) marker = "FEF son sürüm";
  if (workFolder.find("fbe") != std::string_view::npos) marker = "FBE son sürüm";
  return marker;
}

std::string ParseLatestReleaseName(std::string_view pageText, std::string_view workFolder) {
  const std::string marker = ReleaseMarkerFor(workFolder);
  if (marker.empty()) return {};
  // The page may be kept in the old code page; its "ü" is then one byte.
  std::string marker1254 = marker;
  ReplaceAll(marker1254, "ü", "\xFC");
  const auto lines = LineFeedLines(pageText);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto line = CutTo255Characters(lines[i]);
    if (line.find(marker) == std::string_view::npos && line.find(marker1254) == std::string_view::npos) continue;
    // A marker on the last line has no name line after it.
    if (i + 1 >= lines.size()) return {};
    const auto next = CutTo255Characters(lines[i + 1]);
    const auto slash = next.find('/');
    if (slash == std::string_view::npos) return {};
    const auto quote = next.find('"', slash + 1);
    if (quote == std::string_view::npos) return {};
    // Example: a next line of x/abc.zip" gives "abc.zip".
    const std::string name(next.substr(slash + 1, quote - slash - 1));
    return IsPlainReleaseFileName(name) ? name : std::string();
  }
  return {};
}

std::string CurrentReleaseText(std::string_view versionText) {
  const auto dash = versionText.find('-');
  // Only the text after the first dash is kept; without a dash the result is empty.
  std::string current(dash == std::string_view::npos ? std::string_view() : versionText.substr(dash + 1));
  ReplaceAll(current, "-", " ");
  // Example: "x-a-Kasım" becomes "a Kasim".
  ReplaceAll(current, "Şubat", "Subat");
  ReplaceAll(current, "Mayıs", "Mayis");
  ReplaceAll(current, "Ağustos", "Agustos");
  ReplaceAll(current, "Eylül", "Eylul");
  ReplaceAll(current, "Kasım", "Kasim");
  ReplaceAll(current, "Aralık", "Aralik");
  return current;
}

// Runs only for odd values above 30: 31 runs, 32 and 29 do not.
bool ReleaseCheckRunsFor(int r) { return r > 30 && r % 2 == 1; }

}  // namespace core
