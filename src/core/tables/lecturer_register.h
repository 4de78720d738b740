// The lecturer register: table `Hocalar` in "hocalar.mdb", one row per member
// of the teaching staff who can be paid, its branch-account number derived
// from the IBAN, and the record check that writes a verdict into every row.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tables/academic_titles.h"
#include "core/base/check_field.h"
#include "core/base/check_list.h"
#include "core/base/lecturer_rules.h"
#include "core/base/list_columns.h"
#include "core/base/rgb.h"

namespace store {
class Table;
}

namespace core {

class Record;

inline constexpr const char* kLecturerFile = "hocalar.mdb";
inline constexpr const char* kLecturerTable = "Hocalar";

inline constexpr std::string_view kVerdictPassed = KontrolPassed;

inline constexpr const char* kStaffNumberTooShort = "Sicilno yetersiz";
inline constexpr const char* kStaffNumberRefused = "Sicilno hatalı veya bu sicilde başka kayıt var";

// Why the current row of the open register may not be stored, or nothing: a
// staff number that is not exactly 5 characters ("Sicilno yetersiz"), or one
// that another row of the table already has ("Sicilno hatalı veya bu sicilde
// başka kayıt var"). The other rows are read without moving the cursor.
std::optional<std::string> LecturerPostRefusal(const store::Table& hocalar);

// What every post of a register row runs first, whichever way the clerk
// leaves the row (the grid runs it before each post of its table): a staff
// number that is not exactly 5 characters or that another row already has
// raises store::StoreError with the refusal above, which the grid shows
// ("HATA:", "TamamHata1") keeping the row unposted, with its values, for the
// clerk to mend. With deriveBankano (the grid's cursor is in the IBAN column)
// `Bankano` is derived from the IBAN.
void CheckLecturerPost(store::Table& hocalar, bool deriveBankano);

// Writes the branch and account number the current row's IBAN gives
// (DeriveBankano) when it differs from the row's, putting a stored row into
// edit first; true when it wrote one. The grid does it on entering the
// branch-account column and on leaving the IBAN column.
bool DeriveRegisterBankano(store::Table& hocalar);

// The message of the first register rule the row breaks, in the rule order
// (staff number, identity number, title, names, IBAN, branch-account, origin,
// start date, IBAN against branch-account), or nullopt when it breaks none.
// Identity number and IBAN are read as digit strings, and the start date is
// compared with today as a date, never as text.
std::optional<std::string> FirstLecturerFault(const Record& hocalarRow, std::chrono::year_month_day today);

// Checks one row: `Kontrol` gets ">" or the first fault's message, always; the
// fault also goes to the check list as "Sicilno Adi Soyadi" = message, unless
// the list already has a line of this staff number. Returns the verdict.
std::string ValidateLecturer(Record& hocalarRow, std::vector<CheckListLine>& checkList,
                             std::chrono::year_month_day today);

struct LecturerCheckResult {
  std::vector<CheckListLine> lines;
  CheckListCounts counts;
  int rows = 0;
};

// "Denetle": checks every visible row of the open `Hocalar` table in its index
// order and writes each verdict, in one transaction. The cursor returns to the
// row it was on. A row being edited is posted first; while a row is being
// inserted the check does nothing and answers an empty result. A register
// without `Kontrol` is shown as an error and answers an empty result, nothing
// written; a write that fails raises, the transaction rolled back.
LecturerCheckResult CheckLecturers(store::Table& hocalar, std::chrono::year_month_day today);

// ---- the register page

inline constexpr const char* kDataEntryClosed = "Değişiklik için veri girişini açmalısınız";
// What a key in a column the grid does not edit is answered with.
inline constexpr const char* kTitleFromMenu = "Unvanı çift tıklayınca açılan listeden seçiniz";
inline constexpr const char* kOriginFromMenu = "Nereden geliyor bilgisini çift tıklayınca açılan listeden seçiniz";
inline constexpr const char* kBranchAccountFromIban = "Şube no-Hesap no IBAN'dan alınır; IBAN'ı yazınız";

// The grid's columns in their order: caption, field, and whether the clerk
// may type into it (the branch-account number is derived from the IBAN).
struct LecturerColumn {
  const char* caption;
  const char* field;
  bool readOnly;
};
inline constexpr std::array<LecturerColumn, 9> kLecturerColumns = {{
    {"Sicil no", "Sicilno", false},
    {"Kimlik No", "VergiKimlikNo", false},
    {"Unvan", "Unvani", false},
    {"Ad", "Adi", false},
    {"Soyad", "Soyadi", false},
    {"IBAN", "Banno", false},
    {"Şube no-Hesap no", "Bankano", true},
    {"Nereden geliyor?", "Neredengeliyor", false},
    {"İşe başlama Tarihi", "iseBaslamaTarihi", false},
}};
inline constexpr int kTitleColumn = 2;
inline constexpr int kIbanColumn = 5;
inline constexpr int kBranchAccountColumn = 6;
inline constexpr int kOriginColumn = 7;

// Today's titles, and "Yrd.Doç.Dr." for the registers of earlier years.
inline constexpr std::array<const char*, 8> kLecturerTitles = {"Prof.Dr.",       "Prof.",       "Doç.Dr.",  "Doç.",
                                                               kDrOgrUyesiTitle, "Yrd.Doç.Dr.", "Öğr.Gör.", "Okutman"};

// An item of the title or origin pop-up menu: its caption, and the value it
// writes into the row.
struct LecturerMenuItem {
  std::string caption;
  std::string value;
};
std::vector<LecturerMenuItem> TitleMenuItems();
// Captions "Fi      :Fakülte içinden " ...; the value is the code alone.
std::vector<LecturerMenuItem> OriginMenuItems();
// The item that is marked when the menu opens: the one whose value the row
// holds; -1 for none.
int MarkedMenuItem(const std::vector<LecturerMenuItem>& items, std::string_view current);

enum class GridKeyKind {
  Character,  // a typed character (text holds it)
  Escape,
  Enter,
  Backspace,
  Delete,
  ControlLetter,  // Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z: select, copy, paste, cut, undo
  Other,          // any other key with Ctrl or Alt
};

struct GridKeyInput {
  bool dataEntryOpen = false;
  bool inserting = false;         // a new row is being inserted
  bool staffNumberEmpty = false;  // the current row has no staff number yet
  int column = 0;
  GridKeyKind kind = GridKeyKind::Character;
  std::string text;  // the character typed, UTF-8
};

struct GridKeyResult {
  bool dropped = false;
  std::string text;                   // the character as it goes on: in Turkish upper case
  bool cancelEdit = false;            // give up the row's edit or insert
  bool newRow = false;                // insert before the current row or append; `Kontrol` ">"
  bool toColumn0 = false;             // the cursor goes to the staff-number column
  bool showDataEntryMessage = false;  // kDataEntryClosed ("UYARI:", "TamamUyarı1")
};

// What a key typed into the register grid does, in the order of its rules:
// closed data entry, Escape, Enter and "-", the clipboard keys, a row without
// its staff number, "%" and "'", then each column's own characters after the
// key is turned into its Turkish capital.
GridKeyResult FilterLecturerGridKey(const GridKeyInput& input);

// Whether the column takes the (upper-case) character.
bool LecturerColumnAccepts(int column, std::string_view character);

// Where a column the grid does not edit is filled, for a key typed on its
// cell: the title and the origin from their menus, the branch and account
// from the IBAN; empty for the columns the clerk types into.
std::string WhereToTypeInRegister(int column);

// The grid's columns for the shared grid: caption, width of the field, and
// the key filter of each column (the character in Turkish capitals, or
// dropped when the column refuses it, "%" and "'" everywhere). Text pasted
// into a cell passes the same filter, then the field's width. The title and
// origin columns take their values from their menus only.
std::vector<ListColumn> RegisterColumns();

// The searched surname: the trimmed text in Turkish capitals, cut to 25.
std::string SurnameSearchKey(std::string_view text);

// Moves to the first row whose surname begins with the key; false when none does.
bool LocateSurname(store::Table& hocalar, std::string_view text);

// The grid's colours: the current row on light blue; the text of a row whose
// check failed in red.
inline constexpr Rgb kCurrentLecturerRow{211, 228, 248};
Rgb LecturerRowTextColour(std::string_view Kontrol);

// "Aktif satırı sil": refused while data entry is closed; otherwise asks and,
// on "E", gives up a new row or deletes the current one. A delete the file
// refuses is shown and the row stays. True when a row went.
bool DeleteCurrentLecturer(store::Table& hocalar, bool dataEntryOpen);

// "VRÜBS den oku": refused while data entry is closed; looks for the
// information system's workbook in the working folder (first "*.xls", else
// "*.xlsx") and asks whether to read it. Its path when the clerk said "E",
// else empty.
std::string ConfirmLecturerImport(const std::string& workFolder, bool dataEntryOpen);

// The plain-text printout of the register: an empty line,
// "ÖĞRETİM ELEMANLARI:", 29 "-", then a line per row in the table's order
// with staff number (5), title (11), first name (10), surname (15) and origin
// (4), each padded or cut and followed by a blank, and the check message of a
// row that failed; each line cut to 255 characters. The cursor comes back to
// its row.
std::string LecturerPrintLine(const Record& hocalarRow);
std::vector<std::string> LecturerPrintLines(store::Table& hocalar);

}  // namespace core
