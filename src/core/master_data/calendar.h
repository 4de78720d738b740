// The calendar of the accrual month: for each of the 31 possible days its
// two-letter weekday name and its day mark ("N" working day, "C" Saturday,
// "T" Sunday or holiday, "O" no such date, "Y" half-day eve), the two half
// days (the eve of a religious feast and 28 October) and, for a month paid
// for exam duty, the exam week. It is built from the master-data texts alone
// and never shows a window: every message the build would show comes back in
// CalendarNotices, in order, for the caller to show (ShowCalendarMessages) and
// to act on (the error flag, the beep).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/rgb.h"

namespace core {

class Record;

// The texts of the master-data record (`anaveriler`) that the calendar reads.
// Dates are "dd.mm.yyyy"; "00.00.0000" means the date is not set.
struct CalendarMasterData {
  std::string Aitolduguay;  // accrual month "1".."12" (usually two digits)
  std::string Butceyili;    // budget year, four digits
  std::string Ogretimyili;  // teaching year "2015-2016"
  std::string YukTuru;      // "Ders", or "Sınav" for a month paid for exam duty
  std::string Tatiller61 = "00.00.0000", Tatiller62 = "00.00.0000";    // Ramazan feast
  std::string Tatiller71 = "00.00.0000", Tatiller72 = "00.00.0000";    // Kurban feast
  std::string Tatiller81 = "00.00.0000", Tatiller82 = "00.00.0000";    // 1st unforeseen holiday
  std::string Tatiller91 = "00.00.0000", Tatiller92 = "00.00.0000";    // 2nd unforeseen holiday
  std::string Tatiller101 = "00.00.0000", Tatiller102 = "00.00.0000";  // 1st midterm week
  std::string Tatiller111 = "00.00.0000", Tatiller112 = "00.00.0000";  // 2nd midterm week
  std::string Tatiller121 = "00.00.0000", Tatiller122 = "00.00.0000";  // final exams
};

// The calendar's fields of an `anaveriler` row read into a Record.
CalendarMasterData CalendarMasterDataFrom(const Record& anaveriler);

// The holiday and exam pairs by kind: 1 Ramazan, 2 Kurban, 3 and 4 unforeseen
// holidays, 5 and 6 midterm weeks, 7 final exams.
inline constexpr int kFirstHolidayKind = 1;
inline constexpr int kLastHolidayKind = 7;
// Raises std::out_of_range for a kind outside 1..7.
void RequireHolidayKind(int kind);

struct HolidayPairTexts {
  std::string from;
  std::string to;
};
// Raises std::out_of_range for a kind outside 1..7.
HolidayPairTexts HolidayPair(const CalendarMasterData& data, int kind);

inline constexpr const char* kUnsetDate = "00.00.0000";
inline constexpr const char* kExamLoadType = "Sınav";

inline constexpr const char* kWorkingDay = "N";
inline constexpr const char* kSaturday = "C";
inline constexpr const char* kHoliday = "T";
inline constexpr const char* kNoSuchDate = "O";
inline constexpr const char* kHalfDayEve = "Y";

// The background of a day mark; "N" (and anything unknown) keeps the
// window's own colour.
std::optional<Rgb> DayMarkColour(const std::string& mark);

struct MonthCalendar {
  int AccrualMonth = 0;  // 1..12
  int BudgetYear = 0;
  int DaysInAccrualMonth = 0;    // 28..31
  std::string AccrualMonthName;  // "Ocak" .. "Aralık"
  std::string BudgetYearText;    // `Butceyili` as written, at most 4 characters
  // Index d - 1 holds day d. Days the month does not have: empty short name, mark "O".
  std::array<std::string, 31> DayShortNames;
  std::array<std::string, 31> DayMarks;
  unsigned FeastEveDay = 0;     // day of this month before a feast; 0 none
  unsigned RepublicDayEve = 0;  // 28 in October, else 0
  // Exam mode only: 1, 2 or 3 for the midterm, second midterm or final week that
  // starts in this month (0 none) and its dates ("00.00.0000" when none).
  int ExamKind = 0;
  std::string ExamFrom = kUnsetDate;
  std::string ExamTo = kUnsetDate;
};

struct CalendarMessage {
  std::string text;
  std::string title;
  std::string spec;  // as TurkishMessageBox reads it
};

// What the calendar routines would have shown and done to the program's state.
struct CalendarNotices {
  std::vector<CalendarMessage> messages;  // show in this order
  int errorFlag = 0;                      // when not 0, the caller sets the process-wide error flag to it
  bool beep = false;
};

// Shows every message through TurkishMessageBox, in order.
void ShowCalendarMessages(const CalendarNotices& notices);

enum class CalendarStatus {
  Built,
  // `Aitolduguay` or `Butceyili` is not a month and a year: nothing was built.
  // ComputeAccrualMonth reports it in the notices and sets the error flag.
  MonthUnreadable,
  // Exam mode and no exam week starts in the accrual month: the message is in
  // the notices, the error flag is set, the marks before the exam step stay.
  // Windows that need the exam week refuse to open; the program goes on.
  ExamWeekMissing,
};

struct CalendarBuild {
  MonthCalendar calendar;
  CalendarStatus status = CalendarStatus::Built;
  CalendarNotices notices;
};

// Reads month and year, fills the month values and builds the calendar.
[[nodiscard]] CalendarBuild ComputeAccrualMonth(const CalendarMasterData& data);

// Fills the short names, marks, eves and exam week of a calendar whose
// AccrualMonth, BudgetYear and DaysInAccrualMonth are set.
[[nodiscard]] CalendarStatus BuildMonthCalendar(MonthCalendar& calendar, const CalendarMasterData& data,
                                                CalendarNotices& notices);

// Writes mark into the days of the accrual month that lie inside from..to. A
// date belongs to the month only when both its month and its year do.
void MarkDateRange(MonthCalendar& calendar, std::string_view from, std::string_view to, std::string_view mark);

// Sets FeastEveDay from the day before the Ramazan feast, else before the Kurban
// feast. An unreadable (or unset) feast start is reported and leaves it at 0.
void FindFeastEveDay(MonthCalendar& calendar, const CalendarMasterData& data, CalendarNotices& notices);

void SetRepublicDayEve(MonthCalendar& calendar);

struct ExamWeek {
  int kind = 0;  // 1, 2 or 3 (midterm, second midterm, final); 0 none
  std::string from = kUnsetDate;
  std::string to = kUnsetDate;
};

// The first exam pair (midterm, second midterm, final) whose start lies in the
// accrual month of the record; when none does, the reason is reported.
[[nodiscard]] ExamWeek FindExamWeek(const CalendarMasterData& data, CalendarNotices& notices);

// What one holiday pair measures before its kind's length rule is applied:
// faults are 1 for an end before the start (or a date that cannot be read) and
// 1 for each date whose year is not a year of the teaching year; the length
// counts both ends (days + 1, or days - 1 when the end precedes the start).
// An unset pair is a pair of kinds 3 to 6 with both dates "00.00.0000": not in
// use, and nothing else is measured. The calendar's check and the master-data
// page both judge a pair by this one measure.
struct HolidayPeriodMeasure {
  bool unset = false;
  bool readable = false;  // both dates are real dates
  int faults = 0;
  int length = 0;
};
[[nodiscard]] HolidayPeriodMeasure MeasureHolidayPeriod(int kind, std::string_view from, std::string_view to,
                                                        std::string_view Ogretimyili);

// Checks one pair (kind 1..7) against its required length and the two years of
// the teaching year; a bad pair is reported. Returns the number of faults.
[[nodiscard]] int ValidateHolidayRange(int kind, std::string_view from, std::string_view to,
                                       std::string_view Ogretimyili, CalendarNotices& notices);

// The seven pairs in order and, in exam mode, the exam week of the accrual month.
[[nodiscard]] int ValidateHolidayRanges(const CalendarMasterData& data, CalendarNotices& notices);

}  // namespace core
