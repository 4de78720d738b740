// The first half of the pay computation: every lecturer's 62 daily cells of
// the accrual month built from his weekly loads and the calendar, and the
// month's day records applied to them, written back in one transaction so
// that a failure half-way leaves the working database as it was.
#pragma once

#include <string>

#include "core/pay/apply_day_records.h"
#include "core/master_data/calendar.h"
#include "core/pay/daily_cells.h"
#include "core/pay/month_omissions.h"

namespace store {
class Table;
}

namespace core {

struct MonthBuildInput {
  std::string workFolder;  // holds "GiTRB.mdb" and "hocalar.mdb"
  MonthCalendar calendar;
  std::string YukTuru;                                    // "Ders" or "Sınav"
  bool Normal = false, Ikinci = false, Yazokulu = false;  // teaching-type switches of the master data
  OriginFilter includeOrigin;  // the origin switches of the master data; empty = every origin
  int fileErrorCount = 0;      // the window's count before the build
  bool showMessages = true;    // show the messages in the message box as they come
};

struct MonthBuildResult {
  DailyCellsRun cells;
  // Lesson months only: whether the day records were read and applied.
  bool dayRecordsApplied = false;
  ApplyDayRecordsResult records;           // counters, problem and orphan lines, messages
  std::vector<DayRecordMessage> messages;  // everything shown (or to show), in order
  int fileErrorCount = 0;
  // Exam months only: the listed lecturers whose day records of the month
  // are not applied.
  std::vector<LecturerWarning> unappliedDayRecords;
};

// Rebuilds the cells of every visible row of the open `ilkyükler` table (its
// filter is the caller's origin filter) and, in a lesson month, applies the day
// records; all rows are written in one transaction. An exam month applies
// none, and says so once when the month has some for its lecturers.
// Afterwards the table is ordered by "Sicilno" in a lesson month, as the lists
// of the computation expect, and the cursor is on the first row. The table's AfterScroll handler is not
// called during the walk; it is called once, for that first row.
// A missing register file is raised as store::StoreError and nothing is written;
// an exam month whose calendar found no exam week raises std::invalid_argument.
MonthBuildResult BuildMonth(store::Table& ilkyukler, const MonthBuildInput& input);

}  // namespace core
