// The program's start and end without a window: the two tables every window
// shares, opening the working database with its fall-back, the start-up steps
// that lead from the program home to a built calendar, the day written into
// the master-data record on activation, the status-bar texts, and remembering
// the working file at the end. The main window calls these and shows what
// they report.
#pragma once

#include <string>

#include "core/master_data/calendar.h"
#include "core/master_data/master_data.h"
#include "store/table.h"

namespace core {

// The main window's two tables: Table1 the initial-load rows (`ilkyükler`,
// ordered by "Sirano"), Table2 the master-data record (`anaveriler`). Both are
// open on the working database while the program runs.
struct SharedTables {
  store::Table Table1;
  store::Table Table2;
};
SharedTables& MainTables();

// The calendar of the accrual month as last built.
MonthCalendar& AccrualCalendar();

inline constexpr const char* kIlkyuklerTable = "ilkyükler";
inline constexpr const char* kAnaverilerTable = "anaveriler";

// Connects both tables to WorkFolder + "/" + WorkDatabase and writes `Yol` and
// `Veritabani` into that database's own record; 0. When that file cannot be
// opened, both tables are opened on "test.mdb" of the program's working folder
// instead and the clerk is told which file could not be opened and which one
// is in use now; 1. Raises when "test.mdb" cannot be opened either.
int OpenWorkingDatabase(SharedTables& tables, ProcessValues& values, const std::string& programHome);

enum class StartupStatus {
  Running,
  // A required file is missing: its two messages have been shown.
  MissingRequiredFile,
  // Anything else that stops the start; `failure` tells what.
  Failed,
};

struct StartupReport {
  StartupStatus status = StartupStatus::Running;
  std::string failure;
  bool homePrepared = false;
  CalendarStatus calendar = CalendarStatus::Built;
};

// From the program home to an open working database and a built calendar:
// prepares a home that does not exist yet, checks the required files, removes
// the temporaries a killed "AÇ" left in the working folder, follows the
// start-up pointer of "bos.mdb" (never creating it; a pointer too long to
// keep or leading out of the working folder is refused with its message and
// the fall-back file is opened), opens the working database through
// OpenWorkingDatabase and builds the calendar. A month
// without its exam week in exam mode is reported and keeps the program running.
StartupReport RunStartup(const std::string& programHome, SharedTables& tables, ProcessValues& values,
                         MonthCalendar& calendar);

// The calendar texts of the open master-data record.
CalendarMasterData MasterDataOf(const store::Table& anaveriler);

// ComputeAccrualMonth on the open record: shows its messages, sets ErrorFlag
// when it asks to, keeps the calendar and returns its status.
CalendarStatus RebuildAccrualCalendar(const SharedTables& tables, ProcessValues& values, MonthCalendar& calendar);

// In exam mode, looks for the exam week of the accrual month; true (with the
// message shown) when there is none. Always false outside exam mode.
bool ExamWeekMissing(const SharedTables& tables);

// On every activation of the main window: the weekday names of the accrual
// month, and today's date into the record (not posted; the next post stores it).
void ActivateMainRecord(SharedTables& tables, ProcessValues& values);

struct StatusBarTexts {
  std::string monthName;  // panel 0
  std::string yearText;   // panel 1
  std::string fileName;   // panel 2: `Veritabani` up to ".mdb"
  std::string rowCount;   // panel 3: rows of `ilkyükler`
};
// How Table1's rows are counted: reopened first, as another table may have
// written the file since it was opened; or as they stand, when it was opened
// just now.
enum class StatusBarCount { Reopened, AsOpened };
// Counts Table1's rows in the file; the rows themselves are read only when a
// window looks at them.
StatusBarTexts ReadStatusBarTexts(SharedTables& tables, const MonthCalendar& calendar,
                                  StatusBarCount count = StatusBarCount::Reopened);

// At the end: closes both tables and remembers the working file in the
// start-up folder's "bos.mdb". A working file that is not there (a start that
// failed) is not remembered. Empty when all went well, else the failure's text.
std::string RememberWorkingFile(SharedTables& tables, const ProcessValues& values, const std::string& programHome);
// What the clerk is told of such a failure: the store's own words may be the
// database library's, so the first line says what was lost (the next start
// goes back to the file remembered before).
std::string NotRememberedMessage(const std::string& failure);

}  // namespace core
