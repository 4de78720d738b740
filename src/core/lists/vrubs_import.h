// The two imports from the information system's Excel export (VRÜBS): the
// lecturers missing from the register `Hocalar`, and the weekly initial loads
// of an empty `ilkyükler`. Both work on the text grid of the export's first
// sheet (row 0 the header, then one line per course of a lecturer), without a
// window: the windows show the grid, the progress and the lines returned here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/check_list.h"
#include "core/base/progress.h"
#include "core/base/text_grid.h"

namespace store {
class Table;
}

namespace core {

class Record;

inline constexpr int kVrubsColumns = 14;
inline constexpr const char* kVrubsHeader =
    "Sicil NoÜnvanAdSoyadTCNOKısa Veri T.Veri Tipi Mal.PztesiSalıÇarşPerşCumaCtesiPazar";
inline constexpr const char* kVrubsNotFound = "VRÜBS Excel dosyası bulunamadı\r\rDosyadan bilgi okunmadı";
// A key in the sheet as it was read: the workbook is mended in the workbook.
inline constexpr const char* kWorkbookTakesNoTyping =
    "Excel dosyasının bilgileri burada değiştirilmez; dosyayı düzeltip yeniden okutunuz";

// Data lines of the export: every row after the header ("Excel dosyasındaki
// kişi sayısı": lines, not distinct lecturers).
int VrubsPersonCount(const TextGrid& grid);

// The header check and the person check: nullopt when the export may be
// imported, else the message to show ("UYARI:", "TamamUyarı1"): path +
// " dosyasının yapısı değişmiş, okunamaz" for another header or another number
// of columns, path + " dosyasında kimse yok" when no line follows the header.
std::optional<std::string> CheckVrubsGrid(const TextGrid& grid, const std::string& path);

// The import windows show a sheet from A1 to its last row and column, as far
// as a .xls sheet reaches, the form the information system exports: 65536
// rows and 256 columns (A1:IV65536). A value beyond that is a stray one far
// down or to the right, and every row up to it would cost the window room.
inline constexpr int kVrubsShownRows = 65536;
inline constexpr int kVrubsShownColumns = 256;
// nullopt when the window may show the grid, else why not ("HATA:",
// "TamamHata1"), naming the first cell that lies beyond.
std::optional<std::string> CheckVrubsExtent(const TextGrid& grid, const std::string& path);

// "UYARI: Bütçe yılına ait değil" is shown unless the file's date text holds the budget year.
bool VrubsFileOfBudgetYear(const std::string& dateText, const std::string& budgetYear);

// "Prof.", "Prof.Dr.", "Doç.Dr.", "Yrd.Doç.Dr.", "Öğr.Gör.", "Okutman", exactly,
// and every spelling of "Dr. Öğr. Üyesi" (`IsDrOgrUyesi`).
bool IsValidAcademicTitle(std::string_view title);

using ImportProgress = RecalculationProgress;

struct LecturerImportResult {
  int added = 0;                     // "Eklenen kişi sayısı:"
  std::vector<CheckListLine> lines;  // for the lecturer check list
  CheckListCounts counts;
  int registerRows = 0;  // rows of `Hocalar` after the run
  std::string failure;   // set when nothing was written (the reason, in Turkish)
  // What the clerk is told before the problems of a run that had some.
  std::string AddedMessage(const std::string& workbookPath) const {
    return workbookPath + " dosyasından " + std::to_string(added) + " kişi listeye eklendi";
  }
};

// Adds every lecturer of the export who is not in the open register table, in
// one transaction, and marks the register records it reports on (their
// `Kontrol`). Lines of one lecturer follow each other; only the first is read.
// A line whose record a key of the file refuses gets a "HATA:" line with the
// reason and the walk goes on; any other failure (the disk full, the file
// locked or damaged, the table without a field) ends the run, rolls every
// change back and is answered in failure.
// The table's controls are frozen during the run and its cursor comes back to
// the row it was on.
LecturerImportResult ImportLecturers(const TextGrid& grid, store::Table& hocalar, const ImportProgress& progress = {});

// Which cells of a weekly load a data-type code feeds.
enum class LoadTarget { TheoryPlain, TheorySurcharged, OtherPlain, OtherSurcharged };
// The eight codes "NÖ_T", "NÖ_TM", "NÖ_P", "NÖ_PM", "İÖ_T", "İÖ_TM", "İÖ_P",
// "İÖ_PM", matched whole; nullopt for any other code.
std::optional<LoadTarget> LoadTargetOfCode(std::string_view code);

// The teaching-type letter of the term: "N", "İ" or "Y" by the first letter of
// `Ogretimturu` ("Normal Öğretim", "II. Öğretim", "Yaz Okulu"); empty otherwise.
std::string TeachingTypeLetter(const std::string& ogretimturu);

// Adds one line's Monday..Saturday hours (the texts of its columns 8..13) into
// the row's weekly cells `T01`..`T06` or `D01`..`D06`. A day's cell must be a
// whole number; above 9 (alone or added to what the cell holds) the day is
// left as it was and a "... 9 saati aştı, dikkate alınmadı" message is given,
// any other text gives a message naming the day; nothing is added for it. The
// messages are returned in day order.
std::vector<std::string> MergeWeekdayHours(Record& row, const std::array<std::string, 6>& dayCells, LoadTarget target);

// A Saturday cell "a+b" becomes the one number a+b (all Saturday hours are
// paid with the surcharge); when the sum is above 9 the cell is kept and the
// message returned. Shorter cells are kept.
std::optional<std::string> CollapseSaturday(Record& row, const std::string& field);

inline constexpr const char* kImportMarker = "VRBSden";

struct InitialLoadImportResult {
  int count = 0;                     // "Yükü okunan kişi sayısı:"
  std::vector<CheckListLine> lines;  // for the initial-loads window's problem list
  CheckListCounts counts;
  int rows = 0;         // rows of `ilkyükler` after the run
  std::string failure;  // set when nothing was written
};

// Fills `ilkyükler` from the export: one row per registered lecturer with a
// line of the term's teaching type (`Ogretimturu` of anaveriler), the hours of
// all his lines added up, with the weekly totals and fees the initial-loads
// check computes from them (by the indicators and multipliers of anaveriler),
// each row marked "VRBSden" until the next check. The whole import is one
// transaction: a failure or a kill leaves the table as it was. A row a key of
// the file refuses is listed with the reason and the others are made; any
// other failure of the file ends the run with nothing written.
InitialLoadImportResult ImportInitialLoads(const TextGrid& grid, store::Table& ilkyukler, store::Table& hocalar,
                                           const Record& anaveriler, const ImportProgress& progress = {});

inline constexpr const char* kInitialLoadImportProblems =
    "Bazı öğretim elemanlarının Borvek2000 deki bilgileri eksik. Kontrol edebilmeniz için ilk yükler listesine "
    "alındılar.\r\rEksik bilgileri düzeltiniz ve ilk yükleri VRÜBS dosyasından tekrar okutunuz.";

}  // namespace core
