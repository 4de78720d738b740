// The month's three reports on the banded engine: the pay schedule (`TfQR1`, every lecturer's
// daily loads and amounts), the payroll (`TfQR2`, gross, tax base, taxes, net) and the bank list
// (`TfQR5`, net pay per bank account), with the one row filter they share and what each member
// of the family prints on, expects from the printer and saves as.
#pragma once

#include <string>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/record.h"
#include "report/report_engine.h"

namespace report {

enum class ReportKind { Schedule, Payroll, BankList };

// What tells the three report windows apart.
struct ReportMember {
  ReportKind kind;
  const char* windowClass;    // "TfQR1"
  const char* designCaption;  // "fQR1: Çizelge"
  const char* captionText;    // the window caption before the working file's name
  PageSetup page;
  const char* expectedPaper;  // "A3" or "A4": what the paper-size warning wants to see
  const char* pdfFileName;    // written into the working folder
};
const ReportMember& MemberOf(ReportKind kind);

// What the reports print from: the master-data record, the accrual month, the computation
// window's heading lines and the lecturer rows that pass the row filter, in "Sirano" order.
struct ReportInput {
  core::Record anaveriler;
  core::MonthCalendar calendar;
  std::string universityFaculty;  // the computation window's university-and-faculty line
  std::string originCaption;      // its line naming the included lecturer origins
  std::string monthName;          // its month label
  std::string budgetYear;
  std::string printDate;  // after "Basım: "
  std::vector<core::Record> rows;
};

// The heading lines as the computation window makes them for the same master data and month.
ReportInput ReportInputOf(const core::Record& anaveriler, const core::MonthCalendar& calendar,
                          const std::string& workDatabase);

// "05.03.2024".
std::string PrintDateText(int day, int month, int year);

// The row filter of the three reports (`Table1FilterRecord`): the load value is the exam load
// in an exam month, otherwise 1; it becomes 0 unless the row's origin is exactly one of the five
// codes and that origin's master-data switch is on; the row is printed when the value is above 0.
bool Table1FilterRecord(const core::Record& anaveriler, const core::Record& row);

// The rows of `ilkyükler` in the working database that pass the filter, in "Sirano" order.
// False with a Turkish message when the table cannot be read.
bool LoadReportRows(const std::string& workFolder, const std::string& workDatabase, ReportInput& input,
                    std::string& error);

// The window caption at show: the member's caption text and the working file's name before
// ".mdb".
std::string ReportWindowCaption(ReportKind kind, const std::string& workDatabase);

// The report's layout over the input; the input must outlive the definition.
ReportDefinition ReportLayout(ReportKind kind, const ReportInput& input);

// Lays the report out and records its pages. A row whose amount or hour text is not a number
// stops it: the answer then carries the Turkish message naming the row and the field, and no
// page.
PreparedReport PrepareReport(ReportKind kind, const ReportInput& input);

// The colour of a day cell of the schedule: the one character of a one-character cell or the
// middle one of a three-character cell is a day-record letter ("B", "G", "R", "İ") or the
// make-up mark "T": red; anything else black.
EmfColor DayCellColour(const std::string& cell);

// The remark of a row in the schedule and the payroll: its check message (nothing for ">"),
// " UCRET SIFIR, Banka listesine alınmadı" for zero pay and, from the second accrual month on,
// " MATRAH SIFIR" for a zero tax base.
std::string RowRemark(const core::Record& row, int accrualMonth);

}  // namespace report
