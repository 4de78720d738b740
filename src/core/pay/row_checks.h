// The checks of a computed lecturer row: the field check compares the row with
// the lecturer register and tests its identity, bank, title, origin and load
// fields, writing the first failing verdict into `Kontrol`; the load check
// looks at the applied day records and the month's hours and puts the row's
// line into the problem list. Errors ("HATA:") block the reports, warnings
// ("UYARI:") only ask. Bad input becomes the row's "HATA:" verdict or line;
// nothing here raises for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/check_list.h"
#include "core/base/record.h"
#include "core/pay/row_amounts.h"

namespace store {
class Table;
}

namespace core {

// The verdict of a row whose texts cannot be read as numbers. A recalculation
// gives it as well to a row that CalculateRow could not compute, so that the
// row's line in the problem list names it and blocks the reports, and the
// month goes on with the next row.
inline constexpr const char* kUnexplainedRowError = "HATA:Nedeni Belirlenemedi";

// Finds a lecturer's register (`Hocalar`) record by staff number, ignoring case;
// nothing when the register has no such lecturer.
using RegisterLookup = std::function<std::optional<Record>(const std::string& Sicilno)>;

// A look-up in the `Hocalar` table as it stands now: the table is put in
// "Sicilno" order without a filter (and opened) when it is not, and its rows
// are read once, so that a month of lecturers costs one pass over the register
// rather than one per lecturer. The register is read-only while a month is
// computed; a look-up made before a change of the register does not see it.
RegisterLookup RegisterLookupOf(store::Table& hocalar);

// The weekly initial load of the row, Monday to Saturday (`T01`..`T06`,
// `D01`..`D06`; Sunday is not counted); -k when the cell of weekday k cannot be
// read as a load pair.
int WeeklyLoadSum(const Record& row);

// The weekly bound of this row: the month's bound, plus 2 for a title that
// begins with "O" or "Ö" (as stored) in summer school.
int RowWeeklyBound(const Record& row, const MonthComputation& month);

// The month's hours of the row: the four numbers of `Teoriktoplam` and
// `Digertoplam` added; nothing when they cannot be read.
std::optional<int> MonthHours(const Record& row);

// The field check. Only a row whose `Kontrol` holds no message yet (it begins
// with ">" or a day-record letter) is checked; `Matrahi` is cut to two
// decimals; the first failing check's message goes into `Kontrol`. A row that
// passes keeps its `Kontrol`.
void ValidateRow(Record& row, const MonthComputation& month, const RegisterLookup& lookup);

// The computation's problem list: one line per staff number, keyed
// "Sicilno Adi Soyadi"; a later message for the same staff number replaces
// the line.
class ProblemList {
 public:
  void Set(const Record& row, const std::string& message);
  void Clear() {
    lines_.clear();
    byStaffNumber_.clear();
  }
  const std::vector<CheckListLine>& Lines() const { return lines_; }
  // The line of a staff number, or nothing.
  const CheckListLine* Find(const std::string& Sicilno) const;
  CheckListCounts Counts() const { return CountCheckListLines(lines_); }

 private:
  std::vector<CheckListLine> lines_;
  // Staff number of each line's key -> its line, so a month of thousands of
  // problem lines is not searched line by line for every row.
  std::unordered_map<std::string, std::size_t> byStaffNumber_;
};

// The load check: a row whose `Kontrol` holds a message gets that message as
// its line; otherwise the applied day records, the weeks that hold a make-up
// and the month's hours decide the line, if any. Returns 1 when the row's
// line is an error, else 0.
int CheckRowLoads(Record& row, const MonthComputation& month, ProblemList& problems);

}  // namespace core
