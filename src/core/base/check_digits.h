// The check digits a bank and the state put into their numbers: the IBAN's
// two digits after the country code (mod 97), and the last two digits of a
// T.C. identity number. A number whose check digits do not hold was mistyped
// or made up; the bank refuses the transfer and the tax office the person,
// after the month is closed. Every check of an IBAN or an identity number
// asks these routines.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The IBAN's check digits hold: its first four characters moved to the end,
// letters A-Z read as 10..35, the number leaves 1 when divided by 97. False
// for a text shorter than five characters or holding anything but digits and
// capitals. Length and country are the caller's rule.
bool IbanCheckDigitsHold(std::string_view iban);

// The two check digits of an IBAN of the country ("TR") and account part
// (for Turkey: five digits of the bank, a reserve digit, sixteen of the
// account); empty when the parts hold anything but digits and capitals.
std::string IbanCheckDigits(std::string_view country, std::string_view accountPart);

// A T.C. identity number: eleven digits, the first not 0, the tenth
// (7 × (d1 + d3 + d5 + d7 + d9) − (d2 + d4 + d6 + d8)) mod 10 and the
// eleventh (d1 + … + d10) mod 10.
bool IdentityNumberHolds(std::string_view identity);

// The tenth and eleventh digits that the first nine call for; empty when
// these are not nine digits.
std::string IdentityCheckDigits(std::string_view firstNine);

}  // namespace core
