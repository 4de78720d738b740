/*
 * Tests that fix which texts the three number readers accept, each returning an empty optional on
 * refusal. ReadNumber takes plain decimals with a sign, fraction or exponent, ReadInteger takes
 * whole numbers, and ReadDigits takes unsigned digits up to a given count.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace {

TEST(NumberText, ReadsOnlyPlainDecimalNumbers) {
  struct Case {
    const char* text;
    bool number;
    long double value;
  };
  // Blanks around the number are allowed, but a comma, an inner blank, hex, "inf", "nan" or an
  // exponent with no digits ("1e") is refused.
  const Case cases[] = {
      {"12", true, 12},     {"-1.5", true, -1.5L}, {".5", true, 0.5L},   {"5.", true, 5},
      {" 7 ", true, 7},     {"1E3", true, 1000},   {"+2", true, 2},      {"0.088817", true, 0.088817L},
      {"", false, 0},       {" ", false, 0},       {"1,5", false, 0},    {"1.2.3", false, 0},
      {"inf", false, 0},    {"nan", false, 0},     {"0x1A", false, 0},   {"-", false, 0},
      {".", false, 0},      {"1e", false, 0},      {"12a", false, 0},    {"1 000", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = core::ReadNumber(c.text);
    ASSERT_EQ(value.has_value(), c.number);
    if (c.number) {
      // The comparison is exact, so the text must read to the same long double as the literal.
      EXPECT_EQ(*value, c.value);
    }
  }
}

TEST(NumberText, ReadsWholeNumbers) {
  EXPECT_EQ(core::ReadInteger("60"), 60);
  EXPECT_EQ(core::ReadInteger(" -5 "), -5);
  EXPECT_EQ(core::ReadInteger("+7"), 7);
  // "99999999999999999999" is refused because the value is too large for the result, not wrapped
  // around.
  for (const char* bad : {"", "60.0", "6a", "+-5", "99999999999999999999", "-"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(core::ReadInteger(bad).has_value());
  }
}

TEST(NumberText, ReadsCountsWrittenInDigitsOnly) {
  struct Case {
    const char* text;
    std::size_t maxDigits;
    std::optional<int> value;
  };
  // "\t5" is refused, so only spaces around the digits are skipped. Leading zeros count toward the
  // limit ("007" is 7). "99999999999" is refused even with 20 digits allowed, since it does not
  // fit in an int.
  const Case cases[] = {
      {"23", 9, 23},          {" 7 ", 9, 7},           {"007", 9, 7},         {"999999999", 9, 999999999},
      {"2016", 4, 2016},      {" 31  ", 4, 31},        {"", 9, std::nullopt}, {"   ", 9, std::nullopt},
      {"+7", 9, std::nullopt}, {"-1", 9, std::nullopt}, {"7.0", 9, std::nullopt}, {"1 0", 9, std::nullopt},
      {"\t5", 9, std::nullopt}, {"1000000000", 9, std::nullopt}, {"12345", 4, std::nullopt},
      {"99999999999", 20, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(core::ReadDigits(c.text, c.maxDigits), c.value);
  }
}

}  // namespace
