// The values of the run that every window shares: program and working
// folders, the working file, the error flag, today's date parts, the last
// searched surname, the removable disk. Texts keep their fixed widths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/text_routines.h"

namespace core {

// A text that never holds more than Width characters: assigning a longer text
// keeps its first Width characters, as the program's fixed-length texts do.
template <std::size_t Width>
class BoundedText {
 public:
  static constexpr std::size_t kWidth = Width;
  BoundedText() = default;
  BoundedText(std::string_view text) : value_(CutText(text, Width)) {}  // NOLINT: implicit on purpose
  BoundedText& operator=(std::string_view text) {
    value_ = CutText(text, Width);
    return *this;
  }
  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }  // NOLINT
  bool empty() const { return value_.empty(); }
  void clear() { value_.clear(); }
  friend bool operator==(const BoundedText& a, std::string_view b) { return a.value_ == b; }

 private:
  std::string value_;
};

// The values of the run. One instance lives for the whole process
// (SharedValues()); tests may build their own. The accrual month and its
// calendar are kept by the calendar, not here.
struct ProcessValues {
  BoundedText<255> ProgramPath;  // lower-cased full path of the program file
  BoundedText<2> ProgramDrive;
  BoundedText<80> ProgramFolder;  // lower case, no trailing separator
  BoundedText<80> ProgramFileName;
  BoundedText<4> ProgramExt;  // with the "."
  BoundedText<2> WorkDrive;
  BoundedText<80> WorkFolder;    // lower case; ends with the institution-unit code
  BoundedText<80> WorkDatabase;  // lower case, e.g. "test.mdb"
  // 0 no problem; 1 (or a count) after a reported problem; 999 = the window
  // concerned closes at once.
  std::int32_t ErrorFlag = 0;
  std::array<BoundedText<9>, 31> MonthDayNames{};  // weekday name of each date of a month
  std::uint16_t TodayDay = 0;
  std::uint16_t TodayMonth = 0;
  std::uint16_t TodayYear = 0;
  std::uint16_t TodayWeekday = 0;  // 1 = Monday .. 7 = Sunday
  std::uint16_t TodayDaysInMonth = 0;
  BoundedText<255> TodayText;  // "5.3.2016": no leading zeros
  BoundedText<255> TodayDayName;
  BoundedText<255> TodayMonthName;
  BoundedText<25> SearchedSurname{"AB"};
  // The mount point of the removable disk (a drive letter had two characters; a
  // mount point needs room). Empty when no removable disk was found.
  BoundedText<255> UsbDriveRoot;
  BoundedText<80> UsbVolumeLabel;  // or "Takılı değil"
  BoundedText<255> DateSeparatorText{"."};
};

ProcessValues& SharedValues();

// Empty when path fits in width characters; otherwise the Turkish message to
// show. A path is refused rather than cut: a cut path names another folder.
std::string CheckPathFits(std::string_view path, std::size_t width);

// Stores path into target when it fits; otherwise leaves target as it was and
// returns the message of CheckPathFits.
template <std::size_t Width>
std::string SetPathValue(BoundedText<Width>& target, std::string_view path) {
  std::string message = CheckPathFits(path, Width);
  if (message.empty()) target = path;
  return message;
}

}  // namespace core
