// Today's date parts, month facts and day arithmetic on the program's date
// texts: day (two digits), ".", month (two digits), ".", year (four digits),
// read by position; "00.00.0000" is no date at all.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Where "today" comes from. The program reads the computer's local date; tests
// fix a day of their own. A clock that cannot tell the date answers a date that
// is not ok().
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::year_month_day Today() const = 0;
};

class SystemClock : public Clock {
 public:
  std::chrono::year_month_day Today() const override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::chrono::year_month_day day) : day_(day) {}
  std::chrono::year_month_day Today() const override { return day_; }

 private:
  std::chrono::year_month_day day_;
};

// The clock GetTodayParts reads when it is given none; the system clock until
// another is installed. Installing nullptr puts the system clock back.
std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock);
const Clock& CurrentClock();

// Days of a month, February of a leap year 29; 0 for a month outside 1..12.
int DaysInMonth(int month, int year);
bool IsLeapYear(int year);

// 1 = Monday .. 7 = Sunday.
int WeekdayOf(std::chrono::year_month_day date);

// Reads a date text by position (day 1-2, month 4-5, year 7-10); nothing when
// a part is not a number or the three parts are no date ("31.02.2016",
// "00.00.0000").
std::optional<std::chrono::year_month_day> ReadDateText(std::string_view text);

struct TodayParts {
  int day = 0;
  int month = 0;
  int year = 0;
  std::string monthName;
  std::string dayName;
  std::string dateText;  // "5.6.2016": no leading zeros
  int daysInMonth = 0;
  int weekday = 0;  // 1 = Monday .. 7 = Sunday
};

// Fills parts from the clock. Answers false; true after a clock that could not
// give a valid date, which has been shown to the user (parts then stay zero).
bool GetTodayParts(TodayParts& parts, const Clock& clock);
bool GetTodayParts(TodayParts& parts);

struct MonthInfo {
  std::string monthName;
  std::string dayName;
  int daysInMonth = 0;
  int weekday = 0;
};

// 0, or 1 when day, month and year are no date (info then untouched). Sets the
// February entry of DaysInMonthTable for the month asked, so that the table
// always speaks of the last month asked.
int GetMonthInfo(int day, int month, int year, MonthInfo& info);

// Fills MonthDayNames with the weekday name of every day of the month (entries
// past the month's last day empty). ErrorFlag := 0, or 1 when the month is no
// month; MonthDayNames then stays cleared.
void BuildMonthDayNames(int month, int year, std::string& monthName, int& daysInMonth);

// Feast dates that are no dates (a new home has none yet), and where the
// clerk types them.
inline constexpr const char* kFeastDatesWrong =
    "Dini Tatil tarihleri hatalı\r\r"
    "Ramazan ve Kurban bayramı tarihleri, \"-Ana veriler\" düğmesiyle açılan pencerenin "
    "\"Vergi dilimleri-tatiller-sınav haftaları\" sayfasında girilir.";

// The day before a date text. An unreadable text (also "00.00.0000") sets
// ErrorFlag := 1, shows kFeastDatesWrong and answers false; the
// outputs then hold the numbers read so far and are no date.
bool PreviousDayOf(std::string_view dateText, int& day, int& month, int& year);

// Signed whole days from the first date to the second; -1 when either text is
// "00.00.0000" or unreadable.
int DaysBetweenDates(std::string_view fromText, std::string_view toText);

// The teaching year a month belongs to: it starts in September, so March
// 2016 is in "2015-2016" and October 2016 in "2016-2017".
std::string TeachingYearOfMonth(int month, int year);

}  // namespace core
