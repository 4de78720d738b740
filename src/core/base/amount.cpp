#include "core/base/amount.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/base/number_text.h"
#include "core/base/text_routines.h"

namespace core {

namespace {

[[noreturn]] void NotANumber(std::string_view text) {
  throw AmountTextError("\"" + std::string(text) + "\" geçerli bir sayı değil (tutarlar 1234.56 biçiminde yazılır).");
}

constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;

unsigned __int128 PowerOfTen(int k) {
  unsigned __int128 p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return p;
}

// The fifteen significant digits of a value between a thousandth and 10^15,
// rounded to the nearest as the library's formatting rounds them (a tie to
// the even one), and the power of ten of the first digit: the value is about
// digits x 10^(exponent - 14). Worked out exactly in whole numbers, which is
// what every amount of a month is; false outside that range, where the
// library does it. Every row's fees and amounts pass here.
bool Significant15(long double value, std::uint64_t& digits, int& exponent) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    return false;
  } else {
    const long double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-3L && magnitude < 1e15L)) return false;
    int binaryExponent = 0;
    const long double fraction = std::frexp(magnitude, &binaryExponent);  // in [0.5, 1)
    // magnitude = mantissa / 2^shift, both exact; shift is 14..73 here.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int shift = 64 - binaryExponent;
    // The power of ten of the first digit is this or one more.
    int e = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int k = 14 - e;
      if (k < 0 || k > 19) return false;
      const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * PowerOfTen(k);
      unsigned __int128 rounded = scaled >> shift;
      const unsigned __int128 rest = scaled - (rounded << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
      if (rounded >= kTenTo15) {
        ++e;
      } else if (rounded < kTenTo14) {
        --e;
      } else {
        digits = static_cast<std::uint64_t>(rounded);
        exponent = e;
        return true;
      }
    }
    return false;
  }
}

}  // namespace

std::string FixedSignificant15(long double value) {
  if (!std::isfinite(value)) throw AmountTextError("Sonlu olmayan bir tutar yazılamaz.");
  if (value == 0) return "0";
  std::uint64_t significant = 0;
  int power = 0;
  if (Significant15(value, significant, power)) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, significant).ptr;
    std::string digits(text, end);  // fifteen digits
    std::string out = value < 0 ? "-" : "";
    if (power >= 0) {
      out.append(digits, 0, static_cast<std::size_t>(power) + 1);
      digits.erase(0, static_cast<std::size_t>(power) + 1);
    } else {
      out += "0";
      digits.insert(0, static_cast<std::size_t>(-power - 1), '0');
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "." + digits;
    return out;
  }
  char buf[80];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  if (ec != std::errc()) throw AmountTextError("Tutar yazılamadı.");
  // "-d.dddddddddddddde+XX"
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const auto ePos = sci.find('e');
  std::string digits;
  for (const char c : sci.substr(0, ePos)) {
    if (c != '.') digits += c;
  }
  // to_chars wrote the exponent itself, so it always reads back.
  const int exponent = static_cast<int>(ReadInteger(sci.substr(ePos + 1)).value_or(0));

  std::string whole;
  std::string fraction;
  if (exponent >= 0) {
    const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (wholeDigits >= digits.size()) {
      whole = digits + std::string(wholeDigits - digits.size(), '0');
    } else {
      whole = digits.substr(0, wholeDigits);
      fraction = digits.substr(wholeDigits);
    }
  } else {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = negative ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

std::string TruncateTo2Decimals(std::string_view text) {
  std::string t(TrimBlanks(text));
  if (t.empty()) t = "0";
  const auto number = ReadDecimal(t);
  if (!number) NotANumber(text);
  if (number->IsZero()) return "0.00";
  // A number too small for a double is still a number: far below one kuruş.
  const auto value = ReadDouble(t);
  if (!value) NotANumber(text);
  if (t.front() == '+') t.erase(0, 1);
  // A number in exponent form would be cut inside its mantissa ("1.13E-13" ->
  // "1.13"); write it out first.
  if (t.find_first_of("eE") != std::string::npos) t = FixedSignificant15(*value);
  t += t.find('.') != std::string::npos ? "00" : ".00";
  t.resize(t.find('.') + 3);
  // What the cut leaves of less than one kuruş is zero, written "0.00" whatever
  // the sign or the leading zeros of the text ("-0.004", "-.001", "00.009").
  if (t.find_first_of("123456789") == std::string::npos) t = "0.00";
  return t;
}

std::string AmountText(long double value) {
  std::uint64_t significant = 0;
  int power = 0;
  if (std::isfinite(value) && Significant15(value, significant, power)) {
    // The cut of the fifteen digits at the second decimal, in whole kuruş.
    std::uint64_t kurus = significant;
    for (int k = power; k < 12; ++k) kurus /= 10;
    for (int k = 12; k < power; ++k) kurus *= 10;
    if (kurus == 0) return "0.00";
    return Amount::FromKurus(value < 0 ? -static_cast<std::int64_t>(kurus) : static_cast<std::int64_t>(kurus)).Text();
  }
  return TruncateTo2Decimals(FixedSignificant15(value));
}

std::optional<Amount> Amount::Read(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return Amount();
  const auto number = ReadDecimal(text);
  if (!number) return std::nullopt;
  // Whole kuruş are the digits before the point moved two places right; the
  // rest is cut.
  const std::int64_t kurusDigits = number->exponent + 2;
  if (number->IsZero() || kurusDigits <= 0) return Amount();
  if (kurusDigits > std::numeric_limits<std::int64_t>::digits10 + 1) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (std::int64_t i = 0; i < kurusDigits; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const unsigned digit = k < number->digits.size() ? static_cast<unsigned>(number->digits[k] - '0') : 0;
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > kMost + (number->negative ? 1 : 0)) return std::nullopt;
  // Negated in unsigned arithmetic: the most negative count has no positive twin.
  return Amount(number->negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
}

Amount Amount::Parse(std::string_view text) {
  if (auto amount = Read(text)) return *amount;
  if (!ReadDecimal(TrimBlanks(text))) NotANumber(text);
  throw AmountTextError("\"" + std::string(text) + "\" tutarı çok büyük.");
}

Amount Amount::Of(long double value) { return Parse(AmountText(value)); }

std::string Amount::Text() const {
  const bool negative = kurus_ < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(kurus_) : static_cast<std::uint64_t>(kurus_);
  char buffer[32];
  char* p = buffer;
  if (negative) *p++ = '-';
  p = std::to_chars(p, buffer + sizeof buffer, magnitude / 100).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + magnitude % 100 / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  return std::string(buffer, p);
}

Amount& Amount::operator+=(Amount other) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(kurus_, other.kurus_, &sum)) throw AmountOverflow("Tutar toplamı çok büyük.");
  kurus_ = sum;
  return *this;
}

Amount& Amount::operator-=(Amount other) {
  std::int64_t difference = 0;
  if (__builtin_sub_overflow(kurus_, other.kurus_, &difference)) throw AmountOverflow("Tutar farkı çok büyük.");
  kurus_ = difference;
  return *this;
}

}  // namespace core
