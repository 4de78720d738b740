/*
 * Builds a WorkingMonth from the shared process values, the Table2 record of the main tables (only
 * while it is active) and the accrual calendar, read afresh each call.
 */
#include "core/run/working_month.h"

#include "core/base/process_values.h"
#include "core/run/startup.h"

namespace core {

WorkingMonth CurrentWorkingMonth() {
  WorkingMonth month;
  const ProcessValues& values = SharedValues();
  month.workFolder = values.WorkFolder.str();
  month.workDatabase = values.WorkDatabase.str();
  if (MainTables().Table2.Active()) month.anaveriler = Record::FromTable(MainTables().Table2);
  month.calendar = AccrualCalendar();
  return month;
}

}  // namespace core
