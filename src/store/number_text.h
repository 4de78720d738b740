// The one reader of numbers written as text: the store's fields, the master
// data, amounts, dates, counts in file names and mount tables all go through
// it. "." is the decimal separator, there is no thousands separator, and the
// locale is never asked. A text that is not a number gives nothing, so every
// caller has to decide what a bad text means for it instead of reading zero.
//
// It lives in the store because the store reads numbers too and may include
// nothing of the engine; the engine reaches the same routines through
// core/base/number_text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Whether blanks (character 32) may stand around the digits of ReadDigits.
// Parts cut out of a fixed-form text (the "05" of "05.07.2016") must not hold
// one: "5 " there is a typing fault, not a five.
enum class Blanks { Allowed, Refused };

// A number text taken apart without any rounding: its value is
// 0.digits × 10^exponent, with the sign apart. Zero has no digits and is never
// negative. The exponent is held within ±kFarExponent: a number further out
// than that is either far too large or far below one kuruş for any caller.
struct DecimalText {
  static constexpr std::int64_t kFarExponent = 1'000'000'000'000;
  bool negative = false;
  std::string digits;  // significant digits: no leading and no trailing zeros
  std::int64_t exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

// "12", "-1.5", ".5", "5.", "1E3", "+2", " 7 " (blanks and tabs around it);
// not "", "1,5", "1.2.3", "inf", "nan", "0x1A", "1e", "1 000".
std::optional<DecimalText> ReadDecimal(std::string_view text);

// The same texts as numbers. Nothing for a value beyond what a long double
// holds; a value too small for it reads as 0.
std::optional<long double> ReadNumber(std::string_view text);

// The same texts as a double; nothing when the value does not fit a double.
std::optional<double> ReadDouble(std::string_view text);

// A whole number with an optional sign, blanks and tabs around it allowed:
// "60", "-5", "+7"; not "60.0", "", "+-5", nor one beyond 64 bits.
std::optional<std::int64_t> ReadInteger(std::string_view text);

// A count written with digits only: "23", "007", and with Blanks::Allowed
// " 7 "; not "", "+7", "-1", "7.0", "1 0", "\t5", nor more than maxDigits
// digits (never more than nine, so the value always fits an int). Hours, days,
// months, years and device numbers are read this way; a sign is a fault there.
std::optional<int> ReadDigits(std::string_view text, std::size_t maxDigits = 9, Blanks blanks = Blanks::Allowed);

}  // namespace store
