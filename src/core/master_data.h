// Values every window shares: the process-wide values of the run, the month
// and weekday names, and the load pair ("2+1") that many tables store. The
// amount text ("12.50") is core/amount.h's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/amount.h"
#include "core/text_routines.h"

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
  BoundedText<80> WorkFolder;  // lower case; ends with the institution-unit code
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

// Month and weekday names, 0-based: MonthNames[month - 1], WeekDayNames[weekday - 1]
// with weekday 1 = Monday.
inline constexpr std::array<std::string_view, 12> MonthNames = {
    "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
inline constexpr std::array<std::string_view, 7> WeekDayNames = {"Pazartesi", "Salı", "Çarşamba", "Perşembe",
                                                                 "Cuma",      "Cumartesi", "Pazar"};
inline constexpr std::array<std::string_view, 7> WeekDayShortNames = {"Pt", "Sa", "Ça", "Pe", "Cu", "Ct", "Pa"};

// Days of each month, 0-based. Not constant: the February entry is rewritten
// (28 or 29) by every look-up of a month's information.
inline std::array<std::uint8_t, 12> DaysInMonthTable = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The check field of a record that passed its checks; otherwise the field
// holds a message beginning "HATA:" (error) or "UYARI:" (warning).
inline constexpr std::string_view KontrolPassed = ">";

// Where a lecturer comes from (`NeredenGeliyor`), in the order of the switches
// `Fi`, `Udf`, `Sidu`, `Sddu`, `D` and the multipliers `Carp21`..`Carp25`.
inline constexpr std::array<std::string_view, 5> OriginCodes = {"Fi", "ÜdF", "ŞidÜ", "ŞddÜ", "D"};
inline constexpr std::array<std::string_view, 5> OriginSwitchFields = {"Fi", "Udf", "Sidu", "Sddu", "D"};
// 1..5 for an origin code as written ("ÜdF" is 2), 0 for anything else.
int OriginCodeIndex(std::string_view code);

// `Ogretimturu` values, in the order of the flags `Normal`, `Ikinci`, `Yazokulu`
// and the multipliers `Carp11`..`Carp13`.
inline constexpr std::array<std::string_view, 3> TeachingTypeNames = {"Normal Öğretim", "II. Öğretim", "Yaz Okulu"};
inline constexpr std::array<std::string_view, 3> TeachingTypeFlagFields = {"Normal", "Ikinci", "Yazokulu"};

// Reads a load pair: "2+1" is 2 hours without and 1 hour with surcharge; "4" is
// 4 and 0; "" is 0 and 0; blanks are ignored and the text is cut to three
// characters first ("2+10" reads as "2+1"). Returns 0 when valid, 1 on a format
// error, in which case both outputs are 0.
int ParseLoadPair(std::string_view text, int& hoursWithoutSurcharge, int& hoursWithSurcharge);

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
