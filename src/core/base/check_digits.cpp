#include "core/base/check_digits.h"

#include <optional>

#include "core/base/text_routines.h"

namespace core {

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The remainder of the IBAN's number (letters as 10..35) divided by 97, read
// digit by digit so no length overflows; nothing for any other character.
std::optional<int> Mod97(std::string_view text) {
  int remainder = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else if (IsCapital(c)) {
      remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
    } else {
      return std::nullopt;
    }
  }
  return remainder;
}

}  // namespace

bool IbanCheckDigitsHold(std::string_view iban) {
  if (iban.size() < 5 || !IsCapital(iban[0]) || !IsCapital(iban[1]) || !IsDigit(iban[2]) || !IsDigit(iban[3])) {
    return false;
  }
  const auto remainder = Mod97(std::string(iban.substr(4)) + std::string(iban.substr(0, 4)));
  return remainder && *remainder == 1;
}

std::string IbanCheckDigits(std::string_view country, std::string_view accountPart) {
  if (country.size() != 2 || !IsCapital(country[0]) || !IsCapital(country[1]) || accountPart.empty()) return {};
  const auto remainder = Mod97(std::string(accountPart) + std::string(country) + "00");
  if (!remainder) return {};
  const int digits = 98 - *remainder;
  return std::string(1, static_cast<char>('0' + digits / 10)) + static_cast<char>('0' + digits % 10);
}

namespace {

// d10 and d11 of the nine digits, as digits.
std::string CheckDigitsOf(std::string_view nine) {
  int odd = 0, even = 0;
  for (std::size_t i = 0; i < 9; ++i) (i % 2 == 0 ? odd : even) += nine[i] - '0';
  // The difference may be negative; its remainder is taken on the positive side.
  const int tenth = ((7 * odd - even) % 10 + 10) % 10;
  const int eleventh = (odd + even + tenth) % 10;
  return std::string(1, static_cast<char>('0' + tenth)) + static_cast<char>('0' + eleventh);
}

}  // namespace

bool IdentityNumberHolds(std::string_view identity) {
  if (identity.size() != 11 || !IsDigitText(identity) || identity[0] == '0') return false;
  return identity.substr(9) == CheckDigitsOf(identity.substr(0, 9));
}

std::string IdentityCheckDigits(std::string_view firstNine) {
  if (firstNine.size() != 9 || !IsDigitText(firstNine)) return {};
  return CheckDigitsOf(firstNine);
}

}  // namespace core
