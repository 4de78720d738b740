#include "core/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, ReadsOnlyPlainDecimalNumbers) {
  struct Case {
    const char* text;
    bool number;
    long double value;
  };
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
      EXPECT_EQ(*value, c.value);
    }
  }
}

TEST(NumberText, ReadsWholeNumbers) {
  EXPECT_EQ(core::ReadInteger("60"), 60);
  EXPECT_EQ(core::ReadInteger(" -5 "), -5);
  EXPECT_EQ(core::ReadInteger("+7"), 7);
  for (const char* bad : {"", "60.0", "6a", "+-5", "99999999999999999999", "-"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(core::ReadInteger(bad).has_value());
  }
}

}  // namespace
