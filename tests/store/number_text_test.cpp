/*
 * Tests the store's readers that turn text into numbers: ReadNumber to a long double, ReadDouble
 * to a double, ReadDecimal to a sign, digits and power of ten without rounding, ReadInteger to a
 * 64-bit integer, and ReadDigits to a bounded count. Each reader gives an empty optional for text
 * it refuses, so each test checks refusal before it looks at any value. The short-decimal test
 * holds ReadNumber and ReadDouble to std::from_chars, bit for bit, on listed texts and on random
 * digit strings from a fixed seed, so every run reads the same texts.
 */
#include "store/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace store {
namespace {

TEST(NumberText, ReadsOnlyPlainDecimalNumbers) {
  struct Case {
    const char* text;
    bool number;
    long double value;
  };
  // Blanks around the number, one sign, a point on either side of the digits and an exponent are
  // taken; commas, hex, inf, nan, inner blanks and a bare sign, point or exponent are not. An
  // exponent too small gives zero, as 1e-5000 shows, while one too large, as in 1e5000, is
  // refused.
  const Case cases[] = {
      {"12", true, 12},       {"-1.5", true, -1.5L}, {".5", true, 0.5L},   {"5.", true, 5},
      {" 7 ", true, 7},       {"1E3", true, 1000},   {"+2", true, 2},      {"0.088817", true, 0.088817L},
      {"\t-.5e1 ", true, -5}, {"5.E2", true, 500},   {"1e-5000", true, 0}, {"", false, 0},
      {" ", false, 0},        {"1,5", false, 0},     {"1.2.3", false, 0},  {"inf", false, 0},
      {"nan", false, 0},      {"0x1A", false, 0},    {"-", false, 0},      {".", false, 0},
      {"1e", false, 0},       {"12a", false, 0},     {"1 000", false, 0},  {"+-5", false, 0},
      {"--5", false, 0},      {"e5", false, 0},      {"1e5000", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = ReadNumber(c.text);
    ASSERT_EQ(value.has_value(), c.number);
    if (c.number) {
      // Compared exactly: 0.088817 as a double differs from it as a long double, so expected
      // values that are not exact carry the L suffix.
      EXPECT_EQ(*value, c.value);
    }
  }
}

// Short decimals are read without the library's reader; they must come out
// as the very value it gives, to the last bit, in both widths: amounts, rates
// of six decimals, nineteen-digit texts at the edge of the short way, and
// texts with leading zeros.
TEST(NumberText, ShortDecimalsReadToTheValueTheLibraryGives) {
  std::vector<std::string> texts = {"0.354507",
                                    "88.62",
                                    "141.80",
                                    "0.00759",
                                    "9999999999999999999",
                                    "1.000000000000000001",
                                    "0000000000000000001",
                                    "10000000000000000000",
                                    "9007199254740993",
                                    "0.1",
                                    "123456789.123456789",
                                    "4200000.50",
                                    "00.0100"};
  std::mt19937_64 random(13616);
  for (int i = 0; i < 20000; ++i) {
    // Up to nineteen digits from the generator, cut to a prefix of one digit up to all of them;
    // for example 4821 with point 2 becomes 48.21. The point goes in only strictly inside, so no
    // text starts or ends with one.
    std::string digits = std::to_string(random() % 10000000000000000000ULL);
    digits.resize(1 + random() % digits.size());
    const std::size_t point = random() % (digits.size() + 1);
    if (point > 0 && point < digits.size()) digits.insert(point, ".");
    texts.push_back(digits);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    long double expectedLong = 0;
    double expectedDouble = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expectedLong).ec, std::errc());
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expectedDouble).ec, std::errc());
    const auto readLong = ReadNumber(text);
    const auto readDouble = ReadDouble(text);
    ASSERT_TRUE(readLong && readDouble);
    EXPECT_EQ(*readLong, expectedLong);
    EXPECT_EQ(*readDouble, expectedDouble);
    // The negated text must read as the exact negation, so the sign cannot change how the value
    // rounds.
    EXPECT_EQ(*ReadNumber("-" + text), -expectedLong);
  }
}

TEST(NumberText, ADoubleIsRefusedOnlyWhenItCannotHoldTheValue) {
  EXPECT_EQ(ReadDouble("0.3"), 0.3);
  EXPECT_EQ(ReadDouble("1.7976931348623157e308"), std::numeric_limits<double>::max());
  EXPECT_EQ(ReadDouble("1e-400"), 0.0);  // far below anything the store keeps apart from zero
  // 1e309 is above the largest double, so ReadDouble refuses it with either sign, while 1e-400,
  // below the smallest, is taken as zero.
  EXPECT_EQ(ReadDouble("1e309"), std::nullopt);
  EXPECT_EQ(ReadDouble("-1e309"), std::nullopt);
  // A long double holds it, a double does not.
  EXPECT_TRUE(ReadNumber("1e309").has_value());
}

TEST(NumberText, TakesANumberApartWithoutRounding) {
  struct Case {
    const char* text;
    bool negative;
    const char* digits;
    std::int64_t exponent;
  };
  // digits keeps no leading or trailing zeros, and exponent places the point before the first
  // digit: 12.50 is 0.125 times ten to the 2, and 00120 is 0.12 times ten to the 3.
  const Case cases[] = {
      {"12.50", false, "125", 2},
      {"-0.0012", true, "12", -2},
      {"00120", false, "12", 3},
      {"1.23456789012345678901E5", false, "123456789012345678901", 6},
      {".5e-1", false, "5", -1},
      // Zero has no digits and no sign, whatever the text wrote.
      {"-0.000", false, "", 0},
      {"0e999999999999999999999", false, "", 0},
      // A scale beyond any use is held at the far limit instead of overflowing.
      {"1e99999999999999999999999", false, "1", DecimalText::kFarExponent},
      {"-1e-99999999999999999999999", true, "1", -DecimalText::kFarExponent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto number = ReadDecimal(c.text);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->negative, c.negative);
    EXPECT_EQ(number->digits, c.digits);
    EXPECT_EQ(number->exponent, c.exponent);
  }
}

TEST(NumberText, ReadsWholeNumbers) {
  EXPECT_EQ(ReadInteger("60"), 60);
  EXPECT_EQ(ReadInteger(" -5 "), -5);
  EXPECT_EQ(ReadInteger("+7"), 7);
  // The lowest 64-bit value is taken even though its size has no positive counterpart; twenty
  // nines are out of range and refused, as is any point or exponent.
  EXPECT_EQ(ReadInteger("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  for (const char* bad : {"", "60.0", "6a", "+-5", "99999999999999999999", "-", "1e3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadInteger(bad).has_value());
  }
}

TEST(NumberText, ReadsCountsWrittenInDigitsOnly) {
  struct Case {
    const char* text;
    std::size_t maxDigits;
    Blanks blanks;
    std::optional<int> value;
  };
  constexpr Blanks kAllowed = Blanks::Allowed;
  constexpr Blanks kRefused = Blanks::Refused;
  // Only digits are taken, with no sign, point or tab; more digits than maxDigits, or a value
  // beyond int, as with eleven nines under a limit of twenty, is refused. With Blanks::Refused
  // even one space around the digits is refused.
  const Case cases[] = {
      {"23", 9, kAllowed, 23},
      {" 7 ", 9, kAllowed, 7},
      {"007", 9, kAllowed, 7},
      {"999999999", 9, kAllowed, 999999999},
      {"2016", 4, kAllowed, 2016},
      {" 31  ", 4, kAllowed, 31},
      {"", 9, kAllowed, std::nullopt},
      {"   ", 9, kAllowed, std::nullopt},
      {"+7", 9, kAllowed, std::nullopt},
      {"-1", 9, kAllowed, std::nullopt},
      {"7.0", 9, kAllowed, std::nullopt},
      {"1 0", 9, kAllowed, std::nullopt},
      {"\t5", 9, kAllowed, std::nullopt},
      {"1000000000", 9, kAllowed, std::nullopt},
      {"12345", 4, kAllowed, std::nullopt},
      {"99999999999", 20, kAllowed, std::nullopt},
      // The day of "5 .07.2016" is a typing fault, not a five.
      {"05", 2, kRefused, 5},
      {"5 ", 2, kRefused, std::nullopt},
      {" 5", 2, kRefused, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(ReadDigits(c.text, c.maxDigits, c.blanks), c.value);
  }
}

}  // namespace
}  // namespace store
