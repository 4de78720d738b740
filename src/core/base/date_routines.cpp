/*
 * Turns the program's positional date texts and the clock into calendar facts with std::chrono.
 * One clock is installed for the whole process under a mutex and read by GetTodayParts.
 * ReadNumberAt and ValidDate lie under ReadDateText, PreviousDayOf and DaysBetweenDates.
 * GetMonthInfo and BuildMonthDayNames write shared tables (DaysInMonthTable, and MonthDayNames and
 * ErrorFlag in SharedValues), so what those tables hold depends on the last call made.
 */
#include "core/base/date_routines.h"

#include <ctime>
#include <mutex>
#include <string>

#include "core/base/message_box.h"
#include "core/base/month_names.h"
#include "core/base/number_text.h"
#include "core/base/process_values.h"

namespace core {

namespace {

using namespace std::chrono;

std::mutex clockMutex;
// Empty until CurrentClock first needs a clock or SetClock installs one; reads and writes of it
// are guarded by clockMutex.
std::shared_ptr<Clock> installedClock;

// A part of a date text: the characters at [first, first + count) must all
// be digits; a text too short for the part gives what is there.
std::optional<int> ReadNumberAt(std::string_view text, std::size_t first, std::size_t count) {
  if (first >= text.size()) return std::nullopt;
  return ReadDigits(text.substr(first, count), count, Blanks::Refused);
}

// The years the old program's dates could hold; anything outside is no date.
bool YearInRange(int year) { return year >= 1 && year <= 9999; }

// Builds the date without checking it; callers check ok() or ValidDate before they use the result.
year_month_day MakeDate(int day, int month, int year) {
  return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}};
}

bool ValidDate(int day, int month, int year) {
  // The ranges are checked before the casts to unsigned; ok() then refuses days the month lacks,
  // so 29.02.2015 and 31.04.2016 are no dates.
  if (!YearInRange(year) || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return MakeDate(day, month, year).ok();
}

}  // namespace

year_month_day SystemClock::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // time() answers -1 on failure. The value-initialised answer has month 0 and so is not ok(),
  // which GetTodayParts catches.
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return year_month_day{};
  // tm_mon counts from 0 and tm_year from 1900.
  return MakeDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(clockMutex);
  // The clock it replaces is handed back so that a caller can put it back later.
  std::shared_ptr<Clock> previous = std::move(installedClock);
  installedClock = std::move(clock);
  return previous;
}

const Clock& CurrentClock() {
  std::lock_guard lock(clockMutex);
  // Created lazily, so a program that never calls SetClock reads the system clock.
  if (!installedClock) installedClock = std::make_shared<SystemClock>();
  return *installedClock;
}

bool IsLeapYear(int year) { return std::chrono::year{year}.is_leap(); }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

// iso_encoding gives 1 for Monday through 7 for Sunday; callers use it minus one as an index into
// WeekDayNames.
int WeekdayOf(year_month_day date) { return static_cast<int>(weekday{sys_days{date}}.iso_encoding()); }

std::optional<year_month_day> ReadDateText(std::string_view text) {
  std::optional<int> day = ReadNumberAt(text, 0, 2);
  std::optional<int> month = ReadNumberAt(text, 3, 2);
  std::optional<int> year = ReadNumberAt(text, 6, 4);
  // "31.02.2016" reads as 31, 2 and 2016, each a number, but ValidDate refuses the three together.
  if (!day || !month || !year || !ValidDate(*day, *month, *year)) return std::nullopt;
  return MakeDate(*day, *month, *year);
}

bool GetTodayParts(TodayParts& parts, const Clock& clock) {
  year_month_day today = clock.Today();
  int year = static_cast<int>(today.year());
  // An invalid date's year may be anything, so both the date and the year range are checked.
  if (!today.ok() || !YearInRange(year)) {
    parts = TodayParts{};
    TurkishMessageBox("Bilgisayarın sistem saat ve tarihi hatalı\rProgramla çalışmaya devam etmeniz güvenli değil.",
                      "HATA:", "TamamHata");
    return true;
  }
  parts.day = static_cast<int>(static_cast<unsigned>(today.day()));
  parts.month = static_cast<int>(static_cast<unsigned>(today.month()));
  parts.year = year;
  // std::to_string adds no padding: 5 June 2016 gives "5.6.2016".
  parts.dateText = std::to_string(parts.day) + "." + std::to_string(parts.month) + "." + std::to_string(parts.year);
  parts.weekday = WeekdayOf(today);
  parts.dayName = std::string(WeekDayNames[parts.weekday - 1]);
  parts.monthName = std::string(MonthNames[parts.month - 1]);
  // The month table is left alone here; only GetMonthInfo rewrites February.
  parts.daysInMonth = DaysInMonth(parts.month, parts.year);
  // false means success here; the error path above answers true.
  return false;
}

bool GetTodayParts(TodayParts& parts) { return GetTodayParts(parts, CurrentClock()); }

int GetMonthInfo(int day, int month, int year, MonthInfo& info) {
  // February's entry is set before the date is validated, so even a refused date leaves it set for
  // the month asked. (1,2,2016) sets 29; (1,3,2016) or any other month sets 28.
  DaysInMonthTable[1] = (month == 2 && YearInRange(year) && IsLeapYear(year)) ? 29 : 28;
  if (!ValidDate(day, month, year)) return 1;
  info.weekday = WeekdayOf(MakeDate(day, month, year));
  info.dayName = std::string(WeekDayNames[info.weekday - 1]);
  info.monthName = std::string(MonthNames[month - 1]);
  // Taken from the shared table just set, not from DaysInMonth.
  info.daysInMonth = DaysInMonthTable[month - 1];
  return 0;
}

void BuildMonthDayNames(int month, int year, std::string& monthName, int& daysInMonth) {
  ProcessValues& values = SharedValues();
  values.ErrorFlag = 0;
  // Every entry is cleared first, so days past the month's end stay empty and a refused month
  // leaves all of them empty.
  for (auto& name : values.MonthDayNames) name = "";
  MonthInfo info;
  values.ErrorFlag = GetMonthInfo(1, month, year, info);
  if (values.ErrorFlag != 0) return;
  monthName = info.monthName;
  daysInMonth = info.daysInMonth;
  int weekday = info.weekday;
  for (int day = 1; day <= info.daysInMonth; ++day) {
    values.MonthDayNames[day - 1] = WeekDayNames[weekday - 1];
    // Steps to the next weekday and wraps Sunday back to Monday: 7 % 7 + 1 = 1, 3 % 7 + 1 = 4.
    weekday = weekday % 7 + 1;
  }
}

bool PreviousDayOf(std::string_view dateText, int& day, int& month, int& year) {
  // Each part is read only when the one before it read, so the outputs hold the numbers read up to
  // the first failure.
  day = month = year = 0;
  std::optional<int> d = ReadNumberAt(dateText, 0, 2);
  if (d) day = *d;
  std::optional<int> m = d ? ReadNumberAt(dateText, 3, 2) : std::nullopt;
  if (m) month = *m;
  std::optional<int> y = m ? ReadNumberAt(dateText, 6, 4) : std::nullopt;
  if (y) year = *y;
  if (!y || !ValidDate(day, month, year)) {
    SharedValues().ErrorFlag = 1;
    TurkishMessageBox(kFeastDatesWrong, "HATA:", "HataTamam1");
    return false;
  }
  // Subtracting a day on sys_days crosses month and year borders: 01.03.2016 gives 29.02.2016, and
  // 01.01.2016 gives 31.12.2015.
  year_month_day before{sys_days{MakeDate(day, month, year)} - days{1}};
  // 01.01.0001 would step back into year 0, which is outside YearInRange, so it is refused like an
  // unreadable date.
  if (!before.ok() || !YearInRange(static_cast<int>(before.year()))) {
    SharedValues().ErrorFlag = 1;
    TurkishMessageBox(kFeastDatesWrong, "HATA:", "HataTamam1");
    return false;
  }
  day = static_cast<int>(static_cast<unsigned>(before.day()));
  month = static_cast<int>(static_cast<unsigned>(before.month()));
  year = static_cast<int>(before.year());
  return true;
}

int DaysBetweenDates(std::string_view fromText, std::string_view toText) {
  if (fromText == "00.00.0000" || toText == "00.00.0000") return -1;
  std::optional<year_month_day> from = ReadDateText(fromText);
  std::optional<year_month_day> to = ReadDateText(toText);
  if (!from || !to) return -1;
  // The difference is signed: from 28.02.2016 to 01.03.2016 is 2, and the reverse is -2.
  return static_cast<int>((sys_days{*to} - sys_days{*from}).count());
}

std::string TeachingYearOfMonth(int month, int year) {
  // Months 9 to 12 start the teaching year in their own year; August 2016 gives "2015-2016".
  const int first = month >= 9 ? year : year - 1;
  return std::to_string(first) + "-" + std::to_string(first + 1);
}

}  // namespace core
