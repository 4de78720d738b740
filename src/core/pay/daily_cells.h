// The 62 daily cells of a lecturer's month (`T1`..`T31`, `D1`..`D31`): in a
// lesson month each weekday's weekly load copied onto every date of that
// weekday, with the half days of 28 October and the feast eve; in an exam month
// the exam load spread over the exam days. Rebuilt from scratch every time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class Table;
}

namespace core {

class Record;
struct MonthCalendar;

inline constexpr std::string_view kLessonLoadType = "Ders";

// What the cells are built from: the load type of the master data and the
// calendar of the accrual month.
struct DailyCellsMonth {
  std::string YukTuru;  // "Ders" or "Sınav"
  int daysInMonth = 0;
  std::array<std::string, 31> dayShortNames;  // index d - 1 is day d
  std::array<std::string, 31> dayMarks;
  unsigned feastEveDay = 0;
  unsigned republicDayEve = 0;
  // Exam month: the first and last day whose mark is neither "T" nor "O"; 0 none.
  int firstExamDay = 0;
  int lastExamDay = 0;
};

DailyCellsMonth DailyCellsMonthFrom(const MonthCalendar& calendar, std::string_view YukTuru);

struct DailyCellsOutcome {
  // The exam load did not fit the exam days: the Turkish text to show.
  std::optional<std::string> shortfallMessage;
  // `Sinavyuku` is not a whole number: the row's `Kontrol` holds the error.
  bool examLoadUnreadable = false;
};

inline constexpr const char* kExamLoadUnreadable = "HATA:Sınav yükü sayı değil";

// Rebuilds one row: `Kontrol` := ">", all 62 cells emptied, then filled for
// the month. Raises std::invalid_argument in a lesson month whose calendar has
// no weekday name for one of days 1 to 7 (the cells would be copied from a
// weekday that does not exist).
DailyCellsOutcome BuildDailyCells(Record& row, const DailyCellsMonth& month);

// Writes the 62 cells and `Kontrol` of the row into the table's current row,
// which must be in edit state.
void WriteCells(store::Table& table, const Record& row);

struct DailyCellsRun {
  int rows = 0;
  std::vector<std::string> shortfallMessages;    // in row order, each also shown when asked
  std::vector<std::string> unreadableExamLoads;  // staff numbers
};

// Every visible row of the open `ilkyükler` table, in its index order; each
// row is posted. Runs in the caller's transaction (or its own). A shortfall is
// shown in the message box ("HATA:", "TamamHata1") when showMessages is set.
// AfterScroll is held back during the walk and called once, for the first row.
DailyCellsRun BuildDailyCells(store::Table& ilkyukler, const DailyCellsMonth& month, bool showMessages = true);

}  // namespace core
