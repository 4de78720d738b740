#include "store/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "support/text.h"

namespace store {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes the plain forms of a number ("12.5", "1e3") straight from
// the text; it knows no sign, no lone point at an end, and would take "inf".
// Those, and every refusal, go the long way through ReadDecimal.
template <typename Float>
bool ReadPlainFloat(std::string_view text, Float& value) {
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return error == std::errc() && end == text.data() + text.size();
}

// Most numbers the program reads are short plain decimals ("88.62", "0.354507"):
// whole digits that the type holds exactly, over a power of ten it holds
// exactly, so one division rounds them as the library's reader would. Anything
// else ("1e3", a lone point, too many digits) goes the library's way.
template <typename Float>
bool ReadShortDecimal(std::string_view text, Float& value) {
  constexpr int kMantissaBits = std::numeric_limits<Float>::digits;
  // The powers of ten below are exact only in a type of 53 or 64 bits.
  if constexpr (kMantissaBits != 53 && kMantissaBits != 64) {
    return false;
  } else {
    if (text.empty() || text.size() > 20 || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const char c : text) {
      if (c == '.') {
        if (decimals >= 0) return false;
        decimals = 0;
        continue;
      }
      if (!IsDigit(c) || ++count > 19) return false;
      digits = digits * 10 + static_cast<unsigned>(c - '0');
      if (decimals >= 0) ++decimals;
    }
    // Nineteen digits always fit 64 bits; a double holds whole numbers exactly only below 2^53.
    if (kMantissaBits == 53 && (digits >> 53) != 0) return false;
    Float scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    value = static_cast<Float>(digits) / scale;
    return true;
  }
}

// The value of a decimal text as Float; nothing when it is too large for it.
template <typename Float>
std::optional<Float> FloatOf(const DecimalText& number) {
  if (number.IsZero()) return Float{0};
  std::string plain = "0." + number.digits + "e";
  char exponent[24];
  const auto end = std::to_chars(exponent, exponent + sizeof exponent, number.exponent).ptr;
  plain.append(exponent, end);
  Float value = 0;
  const auto [last, error] =
      std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Below the smallest value the type holds is zero; beyond the largest is no value.
    if (number.exponent > 0) return std::nullopt;
    value = 0;
  } else if (error != std::errc() || last != plain.data() + plain.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return number.negative ? -value : value;
}

template <typename Float>
std::optional<Float> ReadFloat(std::string_view text) {
  text = support::TrimBlanks(text);
  std::string_view body = text;
  const bool negative = !body.empty() && body.front() == '-';
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) body.remove_prefix(1);
  Float value = 0;
  if (ReadShortDecimal(body, value)) return negative ? -value : value;
  if (ReadPlainFloat(body, value) && std::isfinite(value)) return negative ? -value : value;
  const auto number = ReadDecimal(text);
  if (!number) return std::nullopt;
  return FloatOf<Float>(*number);
}

}  // namespace

std::optional<DecimalText> ReadDecimal(std::string_view text) {
  text = support::TrimBlanks(text);
  std::size_t i = 0;
  DecimalText number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  const std::size_t wholeStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string_view whole = text.substr(wholeStart, i - wholeStart);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction = text.substr(fractionStart, i - fractionStart);
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::int64_t scale = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeScale = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeScale = text[i] == '-';
      ++i;
    }
    const std::size_t scaleStart = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Beyond the far limit the exact power no longer matters; stop growing
      // so that a long run of digits cannot overflow.
      if (scale <= DecimalText::kFarExponent) scale = scale * 10 + (text[i] - '0');
    }
    if (i == scaleStart) return std::nullopt;
    if (negativeScale) scale = -scale;
  }
  if (i != text.size()) return std::nullopt;

  // 0.digits × 10^exponent: the point stands after the whole digits; each
  // leading zero dropped moves it one place to the left.
  std::int64_t point = static_cast<std::int64_t>(whole.size());
  std::string digits;
  digits.reserve(whole.size() + fraction.size());
  for (std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (digits.empty() && c == '0') {
        --point;
        continue;
      }
      digits += c;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) return DecimalText{};
  number.digits = std::move(digits);
  number.exponent = std::clamp<std::int64_t>(point + scale, -DecimalText::kFarExponent, DecimalText::kFarExponent);
  return number;
}

std::optional<long double> ReadNumber(std::string_view text) { return ReadFloat<long double>(text); }

std::optional<double> ReadDouble(std::string_view text) { return ReadFloat<double>(text); }

std::optional<std::int64_t> ReadInteger(std::string_view text) {
  text = support::TrimBlanks(text);
  // from_chars knows no "+", so it is dropped here, but never in front of a
  // "-" ("+-5" is no number).
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> ReadDigits(std::string_view text, std::size_t maxDigits, Blanks blanks) {
  if (blanks == Blanks::Allowed) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  // Nine digits always fit an int; more could overflow it.
  if (text.empty() || text.size() > std::min<std::size_t>(maxDigits, 9)) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace store
