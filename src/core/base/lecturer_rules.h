// A lecturer's identity, bank and start-date fields wherever a row of him is
// copied or checked: the register, the initial loads, the day records, the
// computation, the outgoing ledger and the bank file. The fields every copy
// takes are listed here once, and so is each rule their values keep; the
// checks ask these rules and say what an answer means in their own words.
//
// A value that does not read. A rule that must read part of a field as a
// number and cannot answers Unreadable; it never raises and never guesses a
// value. Its check decides what that means for the row, and says so where it
// asks the rule. The loads list and the computation stop the row with their
// unexplained error (HoldsOrStop raises UnreadableValue, which the check
// catches where the row's verdict is written); the computation's branch and
// account rule, which asks for whole numbers, calls such a part a wrong
// branch and account. The register's rules and the bank file's read digits
// only, so they never meet an unreadable value.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/record.h"

namespace core {

// ---- the fields every copy takes

// A lecturer's field as each table spells it: a row of the initial loads
// (`ilkyükler`, and a day record of `GiTRB`), the register `Hocalar`, and the
// outgoing ledger `giden`, which keeps no origin (empty there).
struct LecturerField {
  FieldName row;
  FieldName hocalar;
  std::string_view giden;
  bool dayRecord;  // a day record keeps it too
};

// The staff number: what a copy is found by in the register, whatever its case.
const LecturerField& StaffNumberField();

// The identity fields a copy of a register row takes besides the staff
// number, in the order the computation compares them with the register.
const std::array<LecturerField, 8>& LecturerIdentityFields();

// The register's text of a field, whatever case its file spells the name in.
const std::string& RegisterText(const Record& hocalarRow, const FieldName& field);

// The staff number and the identity fields of a register row, written into a
// row as the initial loads spell them; dayRecord: only those a day record keeps.
void CopyRegisterIdentity(const Record& hocalarRow, Record& row, bool dayRecord = false);

// Whether a copied field of the row differs, as exact text, from the
// register's (the staff number is how the row was found and is not compared);
// dayRecord: only those a day record keeps.
bool IdentityDiffersFromRegister(const Record& row, const Record& hocalarRow, bool dayRecord = false);

// ---- what a rule answers

enum class RuleAnswer { Holds, Broken, Unreadable };

// Raised by a check for a value one of its rules cannot read; the check
// catches it where the row's verdict is written and gives the row its
// unexplained error.
struct UnreadableValue {};

// Holds: true; Broken: false; Unreadable: raises UnreadableValue.
bool HoldsOrStop(RuleAnswer answer);

// ---- the IBAN

inline constexpr std::size_t kIbanLength = 26;

// Why a bank would refuse an IBAN: it has not 26 characters, or its check
// digits do not hold (the country is not asked).
enum class IbanFault { None, Length, CheckDigits };
IbanFault BankIbanFault(std::string_view iban);

// A lecturer's IBAN as the register takes it: a Turkish IBAN of 26
// characters whose check digits hold.
bool RegisterIbanHolds(std::string_view iban);

// Characters 16-26 of an IBAN: the branch and the account the bank reads
// from a Turkish one.
std::string IbanTail(std::string_view iban);

// The branch and account number of a Turkish IBAN of 26 characters: the
// first four characters of its tail, "-", the last seven; nothing for any
// other IBAN, which leaves `Bankano` as it is.
std::optional<std::string> DeriveBankano(std::string_view iban);

// Writes the derived `Bankano` into the row when its IBAN allows it; true when it did.
bool ApplyBankanoDerivation(Record& row);

// The register's agreement of IBAN and branch and account: the IBAN's
// characters after "TR" are digits, and characters 1-4 of `Bankano` followed
// by characters 6-12, digits too, are the IBAN's tail.
bool RegisterIbanMatchesBranchAccount(std::string_view banno, std::string_view bankano);

// The loads list's and the computation's IBAN: 26 characters beginning "TR",
// the rest read as a number of at least 1 (Unreadable when it does not read),
// the branch part and the account part of `Bankano` joined without the "-"
// as its tail, and its check digits holding.
RuleAnswer IbanRule(std::string_view banno, std::string_view bankano);

// ---- the branch and account number

// The register's: at least 12 characters, the first "-" the fifth.
bool RegisterBranchAccountShaped(std::string_view bankano);

// The loads list's and the computation's: 12 characters with "-" the fifth,
// the parts before and after the first "-" whole numbers of at least 1
// (Unreadable when one is not a whole number).
RuleAnswer BranchAccountRule(std::string_view bankano);

// ---- the start date

inline constexpr std::size_t kStartDateLength = 10;

// The loads list's and the computation's: 10 characters with "." the third
// and the sixth.
bool StartDateDotted(std::string_view date);

// As the register and the bank file read it: two digits, ".", two digits,
// ".", four digits.
bool StartDateWritten(std::string_view date);

// The register's: written as above, a day of the calendar, and not after today.
bool StartDateOnOrBefore(std::string_view date, std::chrono::year_month_day today);

}  // namespace core
