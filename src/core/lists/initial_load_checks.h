// The checks of the initial-loads window: every row of `ilkyükler` against its
// lecturer's register record, field by field, and its weekly load against the
// month's bound. The checks recompute the row's weekly totals and hourly fees
// on the way, write the first failing rule's message into `Kontrol` and keep
// a problem list of at most one line per lecturer. They work on Records and a
// RegisterLookup, so a row can be judged without a window or a file; the full
// check walks an open table and writes every verdict in one transaction.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/check_list.h"
#include "core/base/progress.h"
#include "core/base/record.h"
#include "core/master_data/origins.h"
#include "core/pay/row_amounts.h"
#include "core/pay/row_checks.h"

namespace store {
class Table;
}

namespace core {

// Row check messages.
inline constexpr const char* kRowDeleted = "HATA:Silinmiş kayıt";
inline constexpr const char* kRowChanged = "HATA:Değişmiş kayıt";
inline constexpr const char* kRowUnexplained = "HATA:Nedeni belirlenemedi";
// The list check's own spelling of the same, as the clerk has always seen it.
inline constexpr const char* kListUnexplained = "HATA: Nedeni Belirlenemedi";
// An exam month pays only those with an exam load; nobody else is at fault.
inline constexpr const char* kNoExamLoadThisMonth = "UYARI:Sınav yükü yok, bu ay ödenmiyor";

// The four fields the weekly sum recomputes and the exam load it may empty.
inline constexpr std::array<const char*, 5> kWeeklySumFields = {"Teoriktoplam", "Digertoplam", "Ucret", "Ucretzamli",
                                                                "Sinavyuku"};

// The weekly load cell as the initial-loads window reads it: the load pair of
// the shared encoding, except that a cell of three characters must have its
// "+" in the middle ("123" is no load, though the pair reader would take it
// for 1+3). False when the cell does not read; hours are then 0.
bool ReadWeeklyCell(std::string_view cell, int& hoursWithoutSurcharge, int& hoursWithSurcharge);

struct InitialLoadCheckResult {
  int rows = 0;
  // false: nothing to check (no row, or a row being inserted)
  bool ran() const { return rows > 0; }
  int problemRows = 0;  // rows that got a problem line in this check
  int errors = 0;       // lines whose message is an error
  int warnings = 0;
};

class InitialLoadChecks {
 public:
  // The fee factors and the weekly bound are fixed from anaveriler now, as the
  // window fixes them when it is shown; `YukTuru`, `Ogretimturu`, `Yazokulu`,
  // the indicators and the origin multipliers are read from it on every row.
  InitialLoadChecks(const Record& anaveriler, RegisterLookup lookup);

  // Writes `Teoriktoplam`, `Digertoplam` ("zamsız+zamlı" of Monday to
  // Saturday, Saturday hours all surcharged), `Ucret` and `Ucretzamli`: what
  // the window shows as the clerk types, the exam load left as typed. Returns
  // 0, or the weekday 1..6 whose theory or other cell does not read (the
  // totals then stay "0+0"). Does nothing and returns 0 for a row without a
  // staff number.
  int WeeklyTotals(Record& row) const;

  // The weekly sum of the check: WeeklyTotals, and an exam load of 0 emptied.
  // Returns what WeeklyTotals returns, or -1 when the exam load is not a number.
  int WeeklyLoadSum(Record& row) const;

  // The register comparison: "HATA:Silinmiş kayıt" into `Kontrol` when the
  // staff number is not in the register, "HATA:Değişmiş kayıt" when a copied
  // field differs. Nothing for a row without a staff number.
  void CompareWithHocalar(Record& row) const;

  // The row check: `Kontrol` := ">" or the message of the first failing rule.
  // A text a rule must read as a number and cannot gives "HATA:Nedeni
  // belirlenemedi" followed by the field and its text (`: Ucret "" okunamadı`).
  // With weeklySum off (the tax-base import) the totals and fees are not
  // recomputed but judged as stored.
  void ValidateRow(Record& row, bool weeklySum) const;

  // The list check of a row just validated: its `Kontrol` message, or the
  // first of the list's own rules it breaks, becomes its problem line (and its
  // `Kontrol`); a row without either whose load the month's origin switches
  // leave unpaid gets that warning. Returns the number of lines added, 0 or 1.
  int ListRowProblems(Record& row);

  // Adds the line "Sicilno Adi Soyadi" = message and writes the message into
  // `Kontrol`; 0 and nothing written when the lecturer is already listed.
  int AddProblemRow(Record& row, const std::string& message);

  const std::vector<CheckListLine>& Lines() const { return lines_; }
  void ClearProblems();

  // The check of every row of the open table, in its order: ValidateRow and
  // ListRowProblems for each, every changed verdict, total and fee written in
  // one transaction. Nothing happens (ran false) when the table is empty, a
  // row is being inserted or the current row has no staff number. The problem
  // list starts empty. The cursor comes back to the row it was on. A write the
  // file refuses raises, with nothing written.
  InitialLoadCheckResult CheckAllRows(store::Table& table, bool weeklySum, const RecalculationProgress& progress = {});

 private:
  MonthComputation month_;
  OriginSwitches switches_;
  RegisterLookup lookup_;
  std::vector<CheckListLine> lines_;
  std::unordered_set<std::string> listed_;  // staff numbers with a line
};

// The fields of `ilkyükler` the checks read, for a walk that need not copy a
// whole row of 100 fields.
const std::vector<std::string>& InitialLoadCheckFields();

}  // namespace core
