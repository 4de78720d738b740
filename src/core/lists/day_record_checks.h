// The checks of the day records (table `GiTRB`): each record against its
// lecturer's register entry, the master data's teaching year and the accrual
// month's calendar, stopping at its first failing rule, whose message ("HATA:"
// and the reason) goes into `Kontrol` and onto the check list. The full check
// also counts the records of each kind and finds records given twice. Works on
// Records and a RegisterLookup; the full check walks an open table and writes
// every verdict in one transaction.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/base/check_list.h"
#include "core/base/progress.h"
#include "core/base/record.h"
#include "core/pay/apply_day_records.h"
#include "core/pay/row_checks.h"

namespace store {
class Table;
}

namespace core {

inline constexpr const char* kDayRecordUnexplained = "HATA:Nedeni belirlenemedi";

// True when Yil is four digits and one of the years of the teaching year
// ("2014" and "2015" of "2014-2015"). "201", "014" or "2014-" are no year.
bool YearOfTeachingYear(std::string_view Yil, std::string_view Ogretimyili);

// Records of each kind, by the first letter of `GiTRB`.
struct DayRecordKindCounts {
  int duty = 0;    // G
  int leave = 0;   // İ
  int makeUp = 0;  // T
  int sick = 0;    // R
  int other = 0;   // B
};

struct DayRecordCheckResult {
  int rows = 0;
  // false: nothing to check (no row, or a row being inserted)
  bool ran() const { return rows > 0; }
  int problems = 0;  // rows that recorded a problem: the "Sorunlu kayıt" count
  DayRecordKindCounts kinds;
  int errors = 0;  // check-list lines whose message is an error
  int warnings = 0;
  // Exam months: the lecturers ("Sicilno Adi Soyadi", each once, in the order
  // met) whose records of the month the computation will not apply.
  std::vector<std::string> unappliedLecturers;
};

class DayRecordChecks {
 public:
  // Ogretimyili from the master data; the calendar of the accrual month
  // (number, name, budget year text, day marks and short day names).
  DayRecordChecks(std::string Ogretimyili, MonthCalendar calendar, RegisterLookup lookup);

  // `Kontrol` := "Silinmiş kayıt" when the staff number is not in the register,
  // "Değişmiş kayıt" when title, first name, surname or origin differ from
  // it; unchanged otherwise.
  void CompareWithHocalar(Record& row) const;

  // The rules in their order; the first that fails records its message (see
  // AddProblemRow). Returns true when the row recorded a problem; a row that
  // passes keeps `Kontrol` ">". A record equal to one checked before in this
  // check (ignoring case) is "HATA:Tekrar verilmiş".
  bool ValidateRow(Record& row);

  // The check-list line "Sirano-Sicilno Adi Soyadi" = message, and the message
  // (cut to 255 characters) into `Kontrol`.
  void AddProblemRow(Record& row, const std::string& message);

  // For the month of anaveriler (`YukTuru`, the teaching-type switches): in an
  // exam month a record of the month that passes every rule is not applied,
  // and gets the warning kDayRecordNotAppliedInExamMonth.
  void SetLoadType(const Record& anaveriler);

  const std::vector<CheckListLine>& Lines() const { return lines_; }
  // Empties the check list and forgets the records seen for duplicates.
  void Clear();

  // Every row of the open table in its order: kind counted, ValidateRow, each
  // changed verdict written, all in one transaction. Nothing happens (ran
  // false) for an empty table or while a row is inserted. The check list
  // starts empty. The cursor comes back to its row. A write the file refuses
  // raises, with nothing written.
  DayRecordCheckResult CheckAllRows(store::Table& table, const RecalculationProgress& progress = {});

 private:
  std::optional<std::string> FirstFailingRule(Record& row);

  std::string teachingYear_;
  MonthCalendar calendar_;
  RegisterLookup lookup_;
  std::vector<CheckListLine> lines_;
  std::unordered_set<std::string> seen_;
  std::optional<DayRecordMonth> examMonth_;
  std::vector<std::string> unapplied_;
  std::unordered_set<std::string> unappliedStaff_;
};

}  // namespace core
