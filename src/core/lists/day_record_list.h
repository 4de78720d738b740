// The day-record list as the duty/leave window shows and changes it: the month
// filter around the accrual month, the colours of a row, the defaults of a new
// record, the lists its drop-downs offer, the three deletions, the questions
// they ask and the plain-text printout. Decided here so the window only binds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/lists/initial_load_list.h"
#include "core/tables/panel_colours.h"
#include "core/base/progress.h"
#include "core/base/record.h"

namespace store {
class Table;
}

namespace core {

// The accrual month of the master data: `Butceyili` and `Aitolduguay`.
struct AccrualMonthOf {
  int year = 0;   // BY
  int month = 0;  // AM
};
// nullopt when either text is not a number.
std::optional<AccrualMonthOf> ReadAccrualMonth(const Record& anaveriler);

// Items of the month filter, in the order of the window's list.
enum class DayRecordFilter { All = 0, ThisMonth = 1, Before = 2, After = 3 };

// Where a record's year and month lie from the accrual month: -1 before, 0 the
// month itself, 1 after; nothing when the year or the month does not read.
std::optional<int> PlaceOfRecord(const Record& dayRecord, AccrualMonthOf accrual);

// Whether the filter shows the record; one whose year or month cannot be read
// is always shown.
bool DayRecordPasses(DayRecordFilter filter, const Record& dayRecord, AccrualMonthOf accrual);

// "Hepsini göster", then the accrual month's "Sadece ... ayını göster",
// "... ayı öncesini göster" and "... ayı sonrasını göster".
std::array<std::string, 4> DayRecordFilterCaptions(const std::string& monthName, const std::string& budgetYearText);

// The caption of the button that deletes the earlier months.
std::string DeleteEarlierMonthsCaption(const std::string& monthName, const std::string& budgetYearText);

// How the window paints a saved record.
struct DayRecordPaint {
  Rgb yearMonth;             // fuchsia before the accrual month, green after, else black
  Rgb fields;                // every field and both day lists: red when `Kontrol` is not ">"
  bool loadsGreyed = false;  // the make-up loads of a record that is no make-up
};
DayRecordPaint DayRecordPaintOf(const Record& dayRecord, AccrualMonthOf accrual);

inline constexpr Rgb kFuchsia{255, 0, 255};
inline constexpr Rgb kLoadGrey{0xCA, 0xCA, 0xCA};

// The colours of one grid cell of a record's line, by its field.
CellColours DayRecordCellColours(const Record& dayRecord, const std::string& field, AccrualMonthOf accrual);

// The grid line of a record, left to right: verdict, ordering key, staff
// number, title, names, kind, teaching type, year, month, days, make-up loads.
std::vector<ListColumn> DayRecordColumns();

// The nine edits of the current record's panel (`DBEdit0`..`DBEdit8`): verdict,
// staff number, first name, surname, title, the four make-up loads.
const std::vector<ListColumn>& DayRecordPanelEdits();
// The six lists (`DBComboBox1`..`DBComboBox6`): kind, teaching type, year,
// month, first day, last day.
const std::vector<ListColumn>& DayRecordPanelLists();

// A new record of the lecturer picked from the register (a `Hocalar` row): a
// duty trip for all teaching types in the accrual month (a month earlier or
// later under those filters, kept within 1..12 and the budget year), its days
// and loads "0", `Kontrol` ">", and the ordering key.
Record NewDayRecord(const Record& hocalarRow, double orderKey, const Record& anaveriler, DayRecordFilter filter);

// Fills the row being inserted into the open table with NewDayRecord and
// posts it, as AddLecturerToNewRow does for the initial loads: a register row
// that has not passed its checks is refused with nothing changed, a broken
// unique key gives the new row up, any other refusal raises with the row kept.
AddLecturerOutcome AddLecturerToNewDayRecord(store::Table& table, const Record& hocalarRow, double orderKey,
                                             const Record& anaveriler, DayRecordFilter filter);

// What the kind change does to a record: a make-up gets one teaching type
// ("NÖ" instead of all three), any other kind all three and no load.
void ApplyKindChange(Record& dayRecord, const std::string& newKind);

// The days "1".."n" of the record's month in its year; of the accrual month
// when they cannot be read.
std::vector<std::string> DayListOf(std::string_view Ay, std::string_view Yil, const MonthCalendar& accrual);
// "1- Ocak" .. "12- Aralık".
std::vector<std::string> MonthListItems();
// "2010" up to the year after thisYear.
std::vector<std::string> AllowedYears(int thisYear);

// The year list's warning for a year outside the teaching year, or nothing.
std::optional<std::string> YearOutsideTeachingYear(const std::string& Yil, const std::string& Ogretimyili);

// A new record whose ordering key another record already has.
inline constexpr const char* kDayRecordKeyTaken = "Önceki bir kayıt ile çakışıyor";
// A key in a column of the list: the record is changed in the boxes and
// lists above it, a make-up load only in a make-up record.
inline constexpr const char* kDayRecordTypeAbove =
    "Bu sütun listede değiştirilmez; kaydı listenin üstündeki kutulardan değiştiriniz";
inline constexpr const char* kMakeUpLoadOnly = "Telafi yükü yalnız Telafi kayıtlarına yazılır";

// The questions of the deletions.
std::string DeleteDayRecordQuestion(const Record& dayRecord);
inline constexpr const char* kDeleteAllDayRecordsQuestion =
    "Bu listedeki tüm görevler-izinler-telafiler... silinecek!\rSilerseniz, yeniden girmeniz gerekir.\r\rSileyim mi?";
std::string DeleteEarlierMonthsQuestion(const MonthCalendar& accrual, const std::string& Butceyili);

// Deletes every row the table shows, in one transaction; the count deleted.
int DeleteAllDayRecords(store::Table& table, const RecalculationProgress& progress = {});
// Deletes, in one transaction, the rows the table shows whose year and month
// lie before the accrual month; rows whose year or month cannot be read stay.
int DeleteDayRecordsBefore(store::Table& table, AccrualMonthOf accrual, const RecalculationProgress& progress = {});

// The printout of every row the table shows, in its order: an empty line,
// "GÖREV-İZİN-TELAFİ-RAPOR-BAŞKA:", 35 dashes, then per record the ordering key,
// staff number, title, names, kind and origin in columns, and its message when
// it failed its check.
std::vector<std::string> DayRecordPrintLines(store::Table& table);
inline constexpr const char* kDayRecordPrintHeading = "GÖREV-İZİN-TELAFİ-RAPOR-BAŞKA:";

}  // namespace core
