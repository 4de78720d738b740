// The month the clerk is working on, as the main window holds it: the working
// folder and database, the master-data record and the accrual calendar. Every
// window of the month opens on one of these, so that they all read one month.
#pragma once

#include <string>

#include "core/master_data/calendar.h"
#include "core/base/record.h"

namespace core {

struct WorkingMonth {
  std::string workFolder;    // holds the working database, "hocalar.mdb", "GiTRB.mdb", "Yetkililer.txt"
  std::string workDatabase;  // e.g. "nisan2024.mdb"
  Record anaveriler;         // the master-data record as the main window holds it
  MonthCalendar calendar;    // the accrual month, as last built
};

// The month the running program holds: the working file of the process
// values, the main window's master-data record (empty while its table is
// closed) and the accrual calendar.
WorkingMonth CurrentWorkingMonth();

}  // namespace core
