// Applying the month's day records to the lecturers' daily cells: an absence
// writes its kind letter into the cells of its days, so they pay nothing; a
// make-up lesson adds its hours to its day and marks it with "T". A record
// that cannot be applied gives its lecturer one problem line and an error in
// `Kontrol`, which keeps the reports blocked until it is mended.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/base/check_list.h"

namespace store {
class Table;
}

namespace core {

class Record;
struct MonthCalendar;

// What the application needs to know of the accrual month.
struct DayRecordMonth {
  std::string budgetYearText;    // a record's `Yil` must equal it
  int accrualMonth = 0;          // 1..12
  std::string accrualMonthName;  // "Ekim": the caption used in conflict messages
  int daysInMonth = 0;
  std::array<std::string, 31> dayMarks;  // index d - 1 is day d
  std::string YukTuru;                   // make-ups change cells only in a "Ders" month
  std::string teachingTypeCode;          // "NÖ", "İÖ", "YO"; make-ups of other types are left out
};

DayRecordMonth DayRecordMonthFrom(const MonthCalendar& calendar, std::string_view YukTuru,
                                  std::string_view teachingTypeCode);

// The month and year as the messages name them: "OCAK 2024" (at most 20 characters).
std::string DayRecordPeriodText(const DayRecordMonth& month);

// Whether a lesson month takes the record up: it is of the budget year, of
// the accrual month (recordMonth is its `Ay` as ParseDayRecordMonth reads it;
// a month nobody can read is taken up, to be reported) and, for a make-up, of
// the month's teaching type.
bool DayRecordOfTheMonth(const Record& dayRecord, const std::optional<int>& recordMonth, const DayRecordMonth& month);

struct DayRecordMessage {
  std::string text;
  std::string title;
  std::string spec;
};

struct ApplyDayRecordsResult {
  int duty = 0, leave = 0, makeUp = 0, sick = 0, other = 0;  // applied records by kind
  int problems = 0;                                          // records rejected with a problem line
  int orphans = 0;                                           // records whose lecturer is missing from a list
  int Applied() const { return duty + leave + makeUp + sick + other; }
  // Blocks the reports while it is not 0: set to 1 by a problem, then
  // increased by the number of problems.
  int fileErrorCount = 0;
  std::vector<CheckListLine> problemLines;  // key: staff number; one line per lecturer at most
  std::vector<std::string> orphanLines;
  std::vector<DayRecordMessage> messages;  // to show at the end, in order
  std::vector<std::size_t> touchedRows;    // indexes of the lecturer rows that changed
};

// Applies the day records, in the given order (by staff number), to the
// lecturer rows (`ilkyükler` rows whose cells were just built). registerStaff
// holds the staff numbers of the register `Hocalar`. fileErrorCount is the
// window's count before the run.
ApplyDayRecordsResult ApplyDayRecords(const std::vector<Record>& dayRecords, std::vector<Record>& lecturerRows,
                                      const std::unordered_set<std::string>& registerStaff, const DayRecordMonth& month,
                                      int fileErrorCount = 0);

// Accepts a record or a lecturer by its origin code (`NeredenGeliyor`); empty
// accepts all.
using OriginFilter = std::function<bool(const std::string& origin)>;

inline constexpr const char* kDayRecordFileMissing =
    "GiTRB.mdb veri tabanı bulunamadı veya hatalı\r\rHiçbir Görev, İzin, Telafi, Rapor ve başka verisi işlenmedi";
inline constexpr const char* kNoDayRecords = "Hiçbir Görev, İzin, Telafi, Rapor ve başka verisi yok";

struct DayRecordSources {
  std::vector<Record> dayRecords;  // in staff-number order, origin filter applied
  std::unordered_set<std::string> registerStaff;
  // Set when the day records cannot be applied at all: the warning to show.
  std::optional<DayRecordMessage> refusal;
};

// Reads "GiTRB.mdb" and "hocalar.mdb" of the working folder (names matched
// case-blind). A missing or unreadable day-record file, or one without records,
// gives the refusal; a missing register is raised as store::StoreError.
DayRecordSources ReadDayRecordSources(const std::string& workFolder, const OriginFilter& includeOrigin);

}  // namespace core
