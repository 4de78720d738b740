/*
 * Reads numbers from text by checking their form by hand first and only then converting with
 * std::from_chars, so the locale never plays a part. ReadNumber scans sign, digits, point and
 * exponent itself, then gives from_chars the unsigned text, repairing a leading or trailing point.
 * ReadInteger and ReadDigits are stricter and serve whole numbers and short digit counts.
 */
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace core {

namespace {

// Only spaces and tabs are trimmed; a newline or other white space stays and makes the text no
// number.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<long double> ReadNumber(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // At least one mantissa digit is needed on either side of the point: "." and "-" give nothing,
  // ".5" and "5." pass.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  // Any character left over, such as the comma of "1,5" or the second point of "1.2.3", refuses
  // the whole text.
  if (i != text.size()) return std::nullopt;

  // from_chars wants no sign and no lone point at either end; give it a plain form.
  std::string plain(text.substr(mantissaStart));
  if (plain.front() == '.') plain.insert(plain.begin(), '0');
  long double value = 0;
  auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  // A value beyond the range of long double, such as "1E99999", gives nothing rather than a
  // clipped value.
  if (error == std::errc::result_out_of_range) return std::nullopt;
  if (error != std::errc() || end != plain.data() + plain.size()) {
    // "5." and "5.E3": from_chars stops at the point; the point alone adds nothing.
    std::string withZero;
    // Puts a "0" after each point not followed by a digit: "5.E3" becomes "5.0E3", "5." becomes
    // "5.0".
    for (std::size_t k = 0; k < plain.size(); ++k) {
      withZero += plain[k];
      if (plain[k] == '.' && (k + 1 == plain.size() || !IsDigit(plain[k + 1]))) withZero += '0';
    }
    auto [end2, error2] =
        std::from_chars(withZero.data(), withZero.data() + withZero.size(), value, std::chars_format::general);
    if (error2 != std::errc() || end2 != withZero.data() + withZero.size()) return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<std::int64_t> ReadInteger(std::string_view text) {
  text = TrimBlanks(text);
  // A leading "+" is dropped because from_chars takes only "-"; "+-5" is refused rather than read
  // as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Only spaces are trimmed and no sign is taken; the length cap is the smaller of maxDigits and 9,
// so with maxDigits 4, "12345" is refused.
std::optional<int> ReadDigits(std::string_view text, std::size_t maxDigits) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Nine digits always fit an int; more could overflow it.
  if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 9)) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace core
