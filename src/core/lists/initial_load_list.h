// The initial-load list as its window shows and changes it: the captions and
// headings, what the clerk may type into a load cell, an exam load or a tax
// base, how a lecturer's panel is painted, the questions and refusals of the
// deletions and of the workbook import, deleting the whole list, and the
// plain-text printouts. Decided here so the window only binds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/master_data/calendar.h"
#include "core/tables/lecturer_register.h"
#include "core/base/list_columns.h"
#include "core/tables/panel_colours.h"
#include "core/base/progress.h"
#include "core/base/record.h"

namespace store {
class Table;
}

namespace core {

struct InitialLoadTexts {
  std::string windowCaption;      // "İlk Yükler-KAVÜ: ..." and the working file's name
  std::string heading;            // "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: ... haftalık yük bilgileri"
  std::string universityFaculty;  // `Universiteadi` `Fakulteadi`
  std::string monthName;
  std::string budgetYear;
  std::string loadLabel;  // `Ogretimturu` `YukTuru` "Yükü"
};
InitialLoadTexts InitialLoadTextsOf(const Record& anaveriler, const MonthCalendar& calendar,
                                    std::string_view workDatabase);

inline constexpr const char* kWeeklyCellHint = "Ders yükünü ZAMSIZ+ZAMLI şeklinde yazın";
inline constexpr const char* kExamLoadHint = "Sınav yükünü veriniz";
inline constexpr const char* kTaxBaseHint = "Matrahı değiştirebilirsiniz";
inline constexpr const char* kTaxBaseTypingMessage = "Matrahı 12345.67 biçiminde yazınız";
inline constexpr const char* kEveReminder = "Arife (yarım gün) yüklerini vermeyi unutmayınız";
inline constexpr const char* kRepublicEveReminder = "28 Ekim (yarım gün) yüklerini vermeyi unutmayınız";
inline constexpr const char* kIncompleteLecturer =
    "Bu kişinin bilgileri eksik veya hatalı, düzeltmeden listeye eklenemez";
inline constexpr const char* kStaffNumberTaken = "Bu sicilde başka kayıt var\r\rBaşka bir kişi girin.";
inline constexpr const char* kStaffNumberTakenOnPost =
    "Verdiğiniz sicilde başka kayıt var\r\rBaşka bir kişi girin, veya Esc ye basarak iptal edin";
inline constexpr const char* kLeaveWithProblems = "Hata/Uyarı var. Çıkayım mı?";
// A key in the register list of a new row's pick panel, while no row is new.
inline constexpr const char* kPickBySurname = "Aradığınız kişinin soyadını yeni satırın Soyad kutusuna yazınız";
// A key in a column of the list that has no box to type into.
inline constexpr const char* kInitialLoadTypeAbove =
    "Bu sütun listede değiştirilmez; yükleri listenin üstündeki kutulara yazınız";

// A weekly or half-day load cell as it is being typed: "", a digit, a digit
// and "+", or digit "+" digit. A key is taken when the text it makes is one
// of these, so a digit is taken only first or after the "+".
bool LoadCellBeingTyped(std::string_view text);
// A load cell that may be left: "", a digit, or digit "+" digit.
bool LoadCellComplete(std::string_view text);
// The exam load: digits only.
bool ExamLoadText(std::string_view text);
// A tax base being typed: digits with at most one "." and two decimals.
bool TaxBaseBeingTyped(std::string_view text);
// The amount text of a typed tax base ("" is 0.00); nothing when it does not
// read as one.
std::optional<std::string> TaxBaseOfTyped(std::string_view text);

// Key filters of the typed fields: a load cell takes digits and "+" (the
// whole cell is judged by LoadCellBeingTyped), an exam load or a make-up load
// digits, a tax base digits and ".", a surname being searched the Turkish
// capitals (a small letter becomes its capital).
KeyFilter LoadCellKeyFilter();
KeyFilter DigitKeyFilter();
KeyFilter TaxBaseKeyFilter();
KeyFilter SurnameKeyFilter();

// The grid line of a lecturer: verdict, ordering key, identity, origin, base,
// the week's theory and other cells, totals, fees, exam and half-day loads.
std::vector<ListColumn> InitialLoadColumns();

// The 32 edits of the current lecturer's panel (`DBEdit0`..`DBEdit31`), in
// that order: caption, field, whether the clerk types in it, key filter, hint.
const std::vector<ListColumn>& InitialLoadPanelFields();

// The register as the pick panel shows it: staff number, title, names and
// origin under the given caption.
std::vector<ListColumn> RegisterPickColumns(const std::string& originCaption);

// How the window paints a lecturer's panel.
struct InitialLoadPaint {
  Rgb identity;       // verdict and identity fields: black for ">", red for "H...", green for "U..."
  Rgb matrahi;        // red for a base of 0 from the second accrual month on
  Rgb surchargedFee;  // red when `Ucretzamli` equals `Ucret`
  Rgb person;         // the current-person label: blue when the verdict begins ">"
};
InitialLoadPaint InitialLoadPaintOf(const Record& row, int accrualMonth);

// The colours of one grid cell of a lecturer's line: the paint of its field,
// and the Saturday and Sunday cells on the calendar's colours.
CellColours InitialLoadCellColours(const Record& row, const std::string& field, int accrualMonth);

// The questions and refusals.
std::string DeleteInitialLoadQuestion(const Record& row);
std::string DeleteAllInitialLoadsQuestion(int rows);
inline constexpr const char* kWorkbookMissing = "VRÜBS Excel dosyası bulunamadı\r\rDosyadan bilgi okunmadı";
std::string ImportNeedsAnEmptyList(int rows);
std::string ImportQuestion(const std::string& workbookPath, const Record& anaveriler);

// What became of a lecturer picked from the register for a new row.
enum class AddLecturerOutcome {
  Added,
  Incomplete,        // the register row has not passed its checks: nothing changed
  StaffNumberTaken,  // the list already has the staff number: the new row is given up
};

// Fills the row being inserted into the open table from the register row
// (identity, bank, origin and start date, `Kontrol` ">", `Matrahi` "0.00",
// the ordering key) and posts it. A failure other than a taken staff number
// raises with the row kept as filled, for the clerk to be told and to retry.
AddLecturerOutcome AddLecturerToNewRow(store::Table& table, const Record& hocalarRow, double orderKey);

// Posts a new row filled from the register: Added, or StaffNumberTaken with
// the new row given up when it breaks a unique key; any other refusal raises.
AddLecturerOutcome PostNewLecturerRow(store::Table& table);

// Deletes every row with a staff number of the open table, in one
// transaction; the count deleted.
int DeleteAllInitialLoads(store::Table& table, const RecalculationProgress& progress = {});

// The printout of a month list (initial loads, day records): every row the
// table shows, in its order, after an empty line, the heading and its dashes;
// per row the fields in columns of their widths, then the verdict when it is
// not ">".
std::vector<std::string> ListPrintLines(store::Table& table, const std::string& heading, int dashCount,
                                        const std::vector<std::pair<const char*, std::size_t>>& fields);

// The initial loads printed: "İLK YÜKLER:", then per row the ordering key,
// staff number, title, names and origin.
std::vector<std::string> InitialLoadPrintLines(store::Table& table);
inline constexpr const char* kInitialLoadProblemHeading = "İLK YÜKLER HATA/UYARI:";
inline constexpr int kInitialLoadProblemDashes = 22;

}  // namespace core
