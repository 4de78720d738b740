/*
 * Holds the lecturer field table shared by every copy, and the rules on IBAN, branch and account
 * number and start date. Copying and comparing go through RegisterText, which finds a register
 * field by its exact name or else by its Turkish lower case. Rules answer a RuleAnswer, and
 * HoldsOrStop turns Unreadable into an UnreadableValue exception for the checks that stop a row.
 * Positions inside IBAN and Bankano are counted in characters through Chars, CharacterAt and
 * TextLength, not in bytes.
 */
#include "core/base/lecturer_rules.h"

#include <algorithm>

#include "core/base/check_digits.h"
#include "core/base/date_routines.h"
#include "core/base/number_text.h"
#include "core/base/text_routines.h"

namespace core {

namespace {

// Characters first..last (1-based, inclusive) of a UTF-8 text.
std::string Chars(std::string_view text, std::size_t first, std::size_t last) {
  // head is the first `last` characters and skip the first `first - 1`, so the answer is what
  // follows skip inside head. Chars("TR1234", 3, 4) gives head "TR12", skip "TR", answer "12".
  // first starts at 1.
  const std::string head = CutText(text, last);
  const std::string skip = CutText(text, first - 1);
  // min keeps substr in range when first lies past last; the answer is then empty.
  return head.substr(std::min(skip.size(), head.size()));
}

// The length counts characters, and the country must be "TR" in capitals.
bool Turkish(std::string_view iban) { return TextLength(iban) == kIbanLength && iban.starts_with("TR"); }

// A part of a branch and account number read as a whole number of at least 1.
RuleAnswer WholeNumberAboveZero(std::string_view part) {
  const auto number = ReadInteger(part);
  if (!number) return RuleAnswer::Unreadable;
  // Zero or a negative number reads but breaks the rule.
  return *number >= 1 ? RuleAnswer::Holds : RuleAnswer::Broken;
}

}  // namespace

const LecturerField& StaffNumberField() {
  // Built once on first use; the row and the register spell the staff number alike, and the
  // outgoing ledger spells it "SicilNo".
  static const LecturerField field{FieldName("Sicilno"), FieldName("Sicilno"), "SicilNo", true};
  return field;
}

const std::array<LecturerField, 8>& LecturerIdentityFields() {
  // The order is the order of comparison. Only Unvani, Adi, Soyadi and NeredenGeliyor have
  // dayRecord set, and only NeredenGeliyor is spelled differently in the register and has no
  // ledger name.
  static const std::array<LecturerField, 8> fields = {{
      {FieldName("Unvani"), FieldName("Unvani"), "Unvani", true},
      {FieldName("VergiKimlikNo"), FieldName("VergiKimlikNo"), "VergiKimlikNo", false},
      {FieldName("Adi"), FieldName("Adi"), "Adi", true},
      {FieldName("Soyadi"), FieldName("Soyadi"), "Soyadi", true},
      {FieldName("Banno"), FieldName("Banno"), "Banno", false},
      {FieldName("Bankano"), FieldName("Bankano"), "Bankano", false},
      {FieldName("NeredenGeliyor"), FieldName("Neredengeliyor"), "", true},
      {FieldName("iseBaslamaTarihi"), FieldName("iseBaslamaTarihi"), "iseBaslamaTarihi", false},
  }};
  return fields;
}

const std::string& RegisterText(const Record& hocalar, const FieldName& field) {
  // A negative position means the exact name is not in the row's layout.
  if (const int position = hocalar.Position(field); position >= 0) {
    return hocalar.At(static_cast<std::size_t>(position));
  }
  // A register another program wrote may spell a name in another case.
  const std::string wanted = TurkishLowerCase(field.Name());
  for (std::size_t i = 0; i < hocalar.Size(); ++i) {
    // Both sides are lower-cased with Turkish rules, so the first column whose name differs only
    // in case is taken.
    if (TurkishLowerCase(hocalar.Layout()->Name(i)) == wanted) return hocalar.At(i);
  }
  // With no spelling found at all, the answer is whatever Record::Get gives for the field.
  return hocalar.Get(field);
}

void CopyRegisterIdentity(const Record& hocalar, Record& row, bool dayRecord) {
  // The staff number is copied even for a day record, before any identity field.
  row.Set(StaffNumberField().row, RegisterText(hocalar, StaffNumberField().hocalar));
  for (const LecturerField& field : LecturerIdentityFields()) {
    // For a day record only the four fields flagged dayRecord are written; the others keep what
    // the row held.
    if (!dayRecord || field.dayRecord) row.Set(field.row, RegisterText(hocalar, field.hocalar));
  }
}

bool IdentityDiffersFromRegister(const Record& row, const Record& hocalar, bool dayRecord) {
  for (const LecturerField& field : LecturerIdentityFields()) {
    // Exact text, so a difference in case or blanks counts; the first difference ends the loop.
    if ((!dayRecord || field.dayRecord) && row.Get(field.row) != RegisterText(hocalar, field.hocalar)) return true;
  }
  return false;
}

bool HoldsOrStop(RuleAnswer answer) {
  if (answer == RuleAnswer::Unreadable) throw UnreadableValue{};
  return answer == RuleAnswer::Holds;
}

IbanFault BankIbanFault(std::string_view iban) {
  // The length is tested first, so check digits are computed only on 26 characters.
  if (TextLength(iban) != kIbanLength) return IbanFault::Length;
  if (!IbanCheckDigitsHold(iban)) return IbanFault::CheckDigits;
  return IbanFault::None;
}

// Only this rule asks for the country; BankIbanFault does not.
bool RegisterIbanHolds(std::string_view iban) { return Turkish(iban) && BankIbanFault(iban) == IbanFault::None; }

// Characters 16 to 26 are eleven characters.
std::string IbanTail(std::string_view iban) { return Chars(iban, 16, kIbanLength); }

std::optional<std::string> DeriveBankano(std::string_view iban) {
  if (!Turkish(iban)) return std::nullopt;
  // Four characters, "-" and seven characters make a Bankano of 12 characters.
  return Chars(iban, 16, 19) + "-" + Chars(iban, 20, kIbanLength);
}

bool ApplyBankanoDerivation(Record& row) {
  auto bankano = DeriveBankano(row.Get("Banno"));
  if (!bankano) return false;
  // Bankano is overwritten only when the IBAN is Turkish and 26 characters long; otherwise the row
  // is untouched.
  row.Set("Bankano", *bankano);
  return true;
}

bool RegisterIbanMatchesBranchAccount(std::string_view banno, std::string_view bankano) {
  // Character 5 of Bankano, where the "-" stands, is skipped and not checked here.
  const std::string branch = Chars(bankano, 1, 4), account = Chars(bankano, 6, 12);
  // Characters 3 to 15 and the tail 16 to 26 together cover everything after "TR". The eleven
  // characters of branch and account are compared with the eleven of the tail.
  return IsDigitText(branch) && IsDigitText(account) && IsDigitText(Chars(banno, 3, 15)) &&
         IsDigitText(IbanTail(banno)) && branch + account == IbanTail(banno);
}

RuleAnswer IbanRule(std::string_view banno, std::string_view bankano) {
  if (!Turkish(banno)) return RuleAnswer::Broken;
  // "TR" is two bytes, so substr(2) skips exactly the country.
  const auto number = ReadNumber(banno.substr(2));
  if (!number) return RuleAnswer::Unreadable;
  if (*number < 1) return RuleAnswer::Broken;
  const bool tailIsAccount = IbanTail(banno) == TextBefore(bankano, "-") + TextAfter(bankano, "-");
  // The tail must match and the check digits must hold; either failing is Broken.
  return tailIsAccount && IbanCheckDigitsHold(banno) ? RuleAnswer::Holds : RuleAnswer::Broken;
}

bool RegisterBranchAccountShaped(std::string_view bankano) {
  const auto dash = bankano.find('-');
  // The dash is found by byte, but the text before it is measured in characters and must be four
  // of them.
  return TextLength(bankano) >= 12 && dash != std::string_view::npos && TextLength(bankano.substr(0, dash)) == 4;
}

RuleAnswer BranchAccountRule(std::string_view bankano) {
  // CharacterAt counts from 0 here, so index 4 is the fifth character.
  if (TextLength(bankano) != 12 || CharacterAt(bankano, 4) != "-") return RuleAnswer::Broken;
  const RuleAnswer branch = WholeNumberAboveZero(TextBefore(bankano, "-"));
  // A branch that is Broken or Unreadable is answered as it is, without the account being read.
  if (branch != RuleAnswer::Holds) return branch;
  return WholeNumberAboveZero(TextAfter(bankano, "-"));
}

bool StartDateDotted(std::string_view date) {
  // Indexes 2 and 5 from 0 are the third and sixth characters; the other characters are not
  // required to be digits.
  return TextLength(date) == kStartDateLength && CharacterAt(date, 2) == "." && CharacterAt(date, 5) == ".";
}

bool StartDateWritten(std::string_view date) {
  // The size is in bytes, so any multi-byte character makes the text 11 or more bytes long and
  // fails.
  return date.size() == kStartDateLength && IsDigitText(date.substr(0, 2)) && date[2] == '.' &&
         IsDigitText(date.substr(3, 2)) && date[5] == '.' && IsDigitText(date.substr(6, 4));
}

bool StartDateOnOrBefore(std::string_view date, std::chrono::year_month_day today) {
  if (!StartDateWritten(date)) return false;
  const auto start = ReadDateText(date);
  // "31.02.2016" is written correctly but ReadDateText refuses it, so it answers false; a valid
  // day after today also answers false.
  return start && *start <= today;
}

}  // namespace core
