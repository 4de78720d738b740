#include "core/master_data.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace core {

ProcessValues& SharedValues() {
  static ProcessValues values;
  return values;
}

int OriginCodeIndex(std::string_view code) {
  for (std::size_t i = 0; i < OriginCodes.size(); ++i) {
    if (OriginCodes[i] == code) return static_cast<int>(i) + 1;
  }
  return 0;
}

int ParseLoadPair(std::string_view text, int& hoursWithoutSurcharge, int& hoursWithSurcharge) {
  hoursWithoutSurcharge = 0;
  hoursWithSurcharge = 0;
  std::string s = RemoveBlanks(text);
  s = CutText(s, 3);
  if (s.empty()) s = "0+0";
  const auto plus = s.find('+');
  if (plus == std::string::npos) {
    s = CutText(s + "+0", 3);
  } else if (plus != 1 || TextLength(s) < 3) {
    // "+" first or third, or nothing after it.
    return 1;
  }
  // Positions count characters: "1ş3" has its "3" third.
  const std::string first = CharacterAt(s, 0);
  const std::string third = CharacterAt(s, 2);
  auto isDigit = [](const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; };
  if (!isDigit(first) || !isDigit(third)) return 1;
  hoursWithoutSurcharge = first[0] - '0';
  hoursWithSurcharge = third[0] - '0';
  return 0;
}

namespace {

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

[[noreturn]] void NotANumber(std::string_view text) {
  throw AmountTextError("\"" + std::string(text) + "\" geçerli bir sayı değil (tutarlar 1234.56 biçiminde yazılır).");
}

// True when a well-formed unsigned decimal text (plain or exponent form)
// stands for a value below one: its leading digit sits after the point.
bool BelowOne(std::string_view body) {
  const auto e = body.find_first_of("eE");
  const std::string_view mantissa = body.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view expText = body.substr(e + 1);
    bool negative = false;
    if (!expText.empty() && (expText.front() == '+' || expText.front() == '-')) {
      negative = expText.front() == '-';
      expText.remove_prefix(1);
    }
    const auto [end, ec] = std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    if (ec == std::errc::result_out_of_range) return negative;
    if (ec != std::errc() || end != expText.data() + expText.size()) return false;
    if (negative) exponent = -exponent;
  }
  // A scale this far out decides alone; it also keeps the sum below from overflowing.
  constexpr long long kFar = 1'000'000'000'000LL;
  if (exponent > kFar) return false;
  if (exponent < -kFar) return true;
  const auto point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  long long lead = 0;  // power of ten of the leading non-zero digit
  if (const auto first = whole.find_first_not_of('0'); first != std::string_view::npos) {
    lead = static_cast<long long>(whole.size() - first) - 1;
  } else {
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    const auto firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return true;
    lead = -static_cast<long long>(firstFraction) - 1;
  }
  return lead + exponent < 0;
}

// Reads a decimal number with "." as the separator, in plain or exponent form.
double ReadAmountNumber(std::string_view original, std::string_view t) {
  std::string_view body = t;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  // from_chars would take "inf" and "nan"; an amount is digits.
  if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) NotANumber(original);
  double value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (end != body.data() + body.size()) NotANumber(original);
  // A number too small for a double is still a number: far below one kuruş.
  if (ec == std::errc::result_out_of_range && BelowOne(body)) return 0;
  if (ec != std::errc() || !std::isfinite(value)) NotANumber(original);
  return t.front() == '-' ? -value : value;
}

}  // namespace

std::string FixedSignificant15(long double value) {
  if (!std::isfinite(value)) throw AmountTextError("Sonlu olmayan bir tutar yazılamaz.");
  if (value == 0) return "0";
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
  int exponent = 0;
  std::string_view expText = sci.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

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
  const double value = ReadAmountNumber(text, t);
  if (value == 0) return "0.00";
  if (t.front() == '+') t.erase(0, 1);
  // A number in exponent form would be cut inside its mantissa ("1.13E-13" ->
  // "1.13"); write it out first.
  if (t.find_first_of("eE") != std::string::npos) t = FixedSignificant15(value);
  t += t.find('.') != std::string::npos ? "00" : ".00";
  t.resize(t.find('.') + 3);
  // What the cut leaves of less than one kuruş is zero, written "0.00" whatever
  // the sign or the leading zeros of the text ("-0.004", "-.001", "00.009").
  if (t.find_first_of("123456789") == std::string::npos) t = "0.00";
  return t;
}

std::string AmountText(long double value) { return TruncateTo2Decimals(FixedSignificant15(value)); }

std::string CheckPathFits(std::string_view path, std::size_t width) {
  if (TextLength(path) <= width) return "";
  return "Yol çok uzun: en çok " + std::to_string(width) + " karakter olabilir (" + std::to_string(TextLength(path)) +
         " karakter).\r" + std::string(path) + "\rDaha kısa bir klasör seçiniz.";
}

}  // namespace core
