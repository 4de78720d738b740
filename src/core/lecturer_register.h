// The lecturer register: table `Hocalar` in "hocalar.mdb", one row per member
// of the teaching staff who can be paid, its branch-account number derived
// from the IBAN, and the record check that writes a verdict into every row.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check_list.h"

namespace store {
class Table;
}

namespace core {

class Record;

inline constexpr const char* kLecturerFile = "hocalar.mdb";
inline constexpr const char* kLecturerTable = "Hocalar";

inline constexpr std::string_view kVerdictPassed = ">";

// The branch and account number the bank reads from an IBAN of exactly 26
// characters beginning "TR": characters 16-19, "-", characters 20-26. nullopt
// for any other IBAN, which leaves `Bankano` as it is.
std::optional<std::string> DeriveBankano(std::string_view iban);

// Writes the derived `Bankano` into the row when the IBAN allows it; true when it did.
bool ApplyBankanoDerivation(Record& hocalarRow);

inline constexpr const char* kStaffNumberTooShort = "Sicilno yetersiz";
inline constexpr const char* kStaffNumberRefused = "Sicilno hatalı veya bu sicilde başka kayıt var";

// Stores the current row of the open register, which is in edit or insert
// state. A staff number that is not exactly 5 characters ("Sicilno yetersiz")
// or that another row already has ("Sicilno hatalı veya bu sicilde başka kayıt
// var") is shown in the message box ("HATA:", "TamamHata1") and the row stays
// unposted, with its values, for the clerk to mend. With deriveBankano (the
// grid's cursor is in the IBAN column) `Bankano` is derived from the IBAN
// first. Returns true when the row was stored.
bool PostLecturer(store::Table& hocalar, bool deriveBankano);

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

}  // namespace core
