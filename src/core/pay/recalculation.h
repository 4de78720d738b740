// The computation of a month as the computation window drives it, without the
// window: opening the lecturer rows with the origin switches, the signatory and
// holiday checks that must pass before anything is computed, the rebuild of
// the daily cells with the day records, the recalculation of every row (hours,
// fees, amounts, taxes on a report run, the two row checks) written back in
// one transaction, and the decision whether the reports may be made. The
// window only shows what this reports and pumps its events through the
// progress callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/pay/hesapla_texts.h"
#include "core/tables/lecturer_fields.h"
#include "core/master_data/origins.h"
#include "core/master_data/signatory_check.h"
#include "core/base/check_list.h"
#include "core/base/process_values.h"
#include "core/base/progress.h"
#include "core/pay/month_build.h"
#include "core/pay/month_omissions.h"
#include "core/base/record.h"
#include "core/pay/row_amounts.h"
#include "core/run/working_month.h"
#include "core/pay/row_checks.h"
#include "store/table.h"

namespace core {

enum class ReportRunDecision {
  Refused,   // an error stands: the clerk was told, nothing more happens
  Declined,  // only warnings, and the clerk did not want to go on
  Proceed,   // go on to the removable-disk window
};

// Refuses while the file-error count or the error flag is not 0; asks when
// warnings stand. translucent(true) is called before a box is shown and
// translucent(false) after it, so the window can fade behind it.
ReportRunDecision DecideReportRun(int fileErrorCount, int errorFlag, int warnings,
                                  const std::function<void(bool)>& translucent = {});

struct OpenReport {
  bool opened = false;  // false: the window closes at once (ErrorFlag is 999)
  bool beep = false;
  int allRows = 0;                 // rows of `ilkyükler` before the origin filter
  int activeRows = 0;              // rows that passed it
  bool dayRecordProblems = false;  // show "Hata veya uyarı var"
  MonthBuildResult build;          // counters of the day records and the records without a lecturer
};

struct RecalculationReport {
  bool failed = false;  // a row could not be computed or written; nothing was stored
  bool beep = false;
  int errors = 0;
  int warnings = 0;
  std::string totalText;  // the month total as amount text, or "HATA"
  bool totalIsError = true;
};

struct ReportRunReport {
  RecalculationReport recalculation;
  ReportRunDecision decision = ReportRunDecision::Refused;
};

// The computation of one showing of the window. The tables live as long as
// the object; the rows are kept in the table's current order.
class Recalculation {
 public:
  // The month to compute; its calendar just rebuilt.
  struct Setup : WorkingMonth {
    bool showMessages = true;  // through TurkishMessageBox
  };

  Recalculation(Setup setup, ProcessValues& values);
  ~Recalculation();
  Recalculation(const Recalculation&) = delete;
  Recalculation& operator=(const Recalculation&) = delete;

  // At creation: in an exam month without its exam week the lookup's message
  // is shown, ErrorFlag := 999 and the answer is true (the window closes).
  bool ExamWeekMissingAtCreate();

  // The opening sequence: tables, the refusal when nobody has a load, the
  // signatory and holiday checks, fee factors, daily cells and (lesson month)
  // day records. Does not recalculate: the caller runs RecalculateAll next.
  OpenReport Open();

  // Every row: CalculateRow, ValidateRow, CheckRowLoads, month total; the
  // rows are written in one transaction, and when a row cannot be computed
  // nothing is written at all. The problem list also warns of every lecturer
  // with a load whom the origin switches leave out, and in an exam month of
  // every listed lecturer whose day records are not applied (unless his row
  // has a line of its own).
  RecalculationReport RecalculateAll(bool reportRun = false, const RecalculationProgress& progress = {});

  // "Rapor/USB": the sort order back to its first item, a recalculation with
  // taxes, then the decision. recalculated (when given) is called between the
  // two, so the window shows the month before any question about it.
  ReportRunReport ReportRun(const RecalculationProgress& progress = {},
                            const std::function<void(bool)>& translucent = {},
                            const std::function<void(const RecalculationReport&)>& recalculated = {});

  void Close();

  // Reorders the lecturer list by a sort-order item (0..4); nothing happens
  // when that item is already selected. The current row stays current.
  void SelectSortOrder(int item);
  int SortOrder() const { return sortItem_; }

  // SearchedSurname := upper case of the trimmed text (25 characters); the
  // first row whose surname begins with it, or nothing.
  std::optional<int> FindSurname(const std::string& text);
  // The row of a problem line's key (its staff number), or nothing.
  std::optional<int> RowOfProblemKey(const std::string& key) const;

  // The lecturer rows the month is computed on, as the list shows them (in
  // the current order and origin filter); it stays open while the object lives.
  store::Table& LecturerTable() { return table1_; }
  const std::vector<Record>& Rows() const { return rows_; }
  const ProblemList& Problems() const { return problems_; }
  const std::vector<std::string>& OrphanLines() const { return orphans_; }
  void ClearOrphanLines() { orphans_.clear(); }
  void ClearProblems() { problems_.Clear(); }
  int FileErrorCount() const { return fileErrorCount_; }
  const HesaplaTexts& Texts() const { return texts_; }
  const OriginSwitches& Switches() const { return switches_; }
  const MonthComputation& Month() const { return month_; }
  const Setup& Settings() const { return setup_; }
  bool ExamMonth() const;
  bool LessonMonth() const;

 private:
  void ReloadRows();
  // The rows with a load this month that the origin switches leave out; the
  // table is open without its filter.
  std::vector<LecturerWarning> LeftOutByOrigin();
  // Writes the check field of one row, alone, in a transaction of its own.
  void StoreVerdict(store::Table::Bookmark mark, const std::string& kontrol);
  void ReadRegister();
  void Show(const std::string& text, const std::string& title, const std::string& spec) const;

  Setup setup_;
  ProcessValues& values_;
  OriginSwitches switches_;
  HesaplaTexts texts_;
  MonthComputation month_;
  store::Table table1_;      // `ilkyükler`
  RegisterLookup register_;  // `Hocalar`, read once when the month opens
  std::vector<Record> rows_;
  // The table row each entry of rows_ was read from: staff numbers need not be
  // unique in an old file, so results are written back by row, not by number.
  std::vector<store::Table::Bookmark> marks_;
  ProblemList problems_;
  std::vector<std::string> orphans_;
  // What the month leaves out, found when it opens and listed by every recalculation.
  std::vector<LecturerWarning> standingWarnings_;
  int fileErrorCount_ = 0;
  int sortItem_ = 0;
};

}  // namespace core
