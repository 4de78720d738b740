// Money. The tables hold amounts as amount text ("12345.60": "." and exactly
// two decimals, cut and never rounded); a computation works on numbers and
// writes its result as amount text at once. Whatever is summed or compared
// (the month total, the bank and tax-base files, the report totals) is an
// Amount: whole kuruş in 64 bits, read from the text digit by digit, so a sum
// of a thousand rows is exact to the kuruş.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

// Raised for an amount text that is not a number.
class AmountTextError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Raised when a sum of amounts leaves the range of 64-bit kuruş.
class AmountOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// The amount with exactly two decimals, cut and never rounded: "12.5" ->
// "12.50", "-1.239" -> "-1.23", "" -> "0.00". A text in exponent form is first
// written out in fixed notation, so "1.13686837721616E-13" gives "0.00"; a
// value whose cut is zero gives "0.00", never "-0.00" (also "-.001", or
// "1e-400", too small for a double). Raises AmountTextError for a text that is
// not a number, or a number too large for a double.
std::string TruncateTo2Decimals(std::string_view text);

// The amount text of a computed value: fixed notation with 15 significant
// digits (so 3 * 64.35 is 193.05 and not 193.0499...), then cut to two decimals.
std::string AmountText(long double value);

// The value in fixed notation with 15 significant digits, without exponent and
// without trailing zeros after the point ("193.05", "0.000000000000113686837721616").
std::string FixedSignificant15(long double value);

class Amount {
 public:
  constexpr Amount() = default;
  static constexpr Amount FromKurus(std::int64_t kurus) { return Amount(kurus); }

  // Amount text as the tables hold it, cut to whole kuruş as
  // TruncateTo2Decimals cuts it: "12.5" is 1250, "-1.239" is -123, "" and
  // "-0.004" are 0, "1.5E3" is 150000. The digits are taken as written, never
  // through a binary fraction. Nothing for a text that is not a number or an
  // amount beyond 64-bit kuruş.
  static std::optional<Amount> Read(std::string_view text);
  // The same, raising AmountTextError for what Read refuses.
  static Amount Parse(std::string_view text);
  // A computed value as its amount text gives it (AmountText: 15 significant
  // digits, then the cut). Raises AmountTextError beyond 64-bit kuruş.
  static Amount Of(long double value);

  constexpr std::int64_t Kurus() const { return kurus_; }
  constexpr bool IsZero() const { return kurus_ == 0; }
  // Amount text: "12345.60", "0.00", "-0.50"; never "-0.00".
  std::string Text() const;

  // Checked: raise AmountOverflow rather than wrap.
  Amount& operator+=(Amount other);
  Amount& operator-=(Amount other);
  friend Amount operator+(Amount a, Amount b) { return a += b; }
  friend Amount operator-(Amount a, Amount b) { return a -= b; }
  Amount operator-() const { return Amount() - *this; }
  friend constexpr auto operator<=>(Amount, Amount) = default;

 private:
  constexpr explicit Amount(std::int64_t kurus) : kurus_(kurus) {}
  std::int64_t kurus_ = 0;
};

}  // namespace core
