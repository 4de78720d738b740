/*
 * Tests the lecturer origin filter, which decides whether a lecturer row passes given the ticked
 * origin switches and the month type, together with the filter caption and the mappings of the
 * five origin codes to list items and indices.
 */
#include "core/master_data/origins.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/record.h"

namespace core {
namespace {

// In a lesson month a row passes if its origin is empty or ticked. In an exam month it also needs
// a non-empty exam field, and an empty origin fails. Unknown codes such as "X" never pass in these
// rows.
TEST(Origins, FilterOfTheLecturerRows) {
  OriginSwitches some;
  some.on = {true, false, true, false, false};  // Fi and ŞidÜ
  struct Case {
    const char* origin;
    const char* exam;
    bool examMonth;
    bool passes;
  };
  const Case cases[] = {
      {"", "", false, true},      {"Fi", "", false, true}, {"ÜdF", "", false, false}, {"ŞidÜ", "", false, true},
      {"ŞddÜ", "", false, false}, {"D", "", false, false}, {"X", "", false, false},   {"Fi", "", true, false},
      {"Fi", "6", true, true},    {"", "", true, false},   {"ÜdF", "6", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.origin) + "/" + c.exam + (c.examMonth ? " exam" : " lesson"));
    EXPECT_EQ(LecturerRowIncluded(some, c.examMonth, c.origin, c.exam), c.passes);
  }
  EXPECT_EQ(OriginCaption(some), "Öğretim elemanları: Fakülte içinden  Şehir içi  diğer Üniversitelerden ");
  // OriginItemOf counts from 0, so ŞddÜ is item 3, while OriginCodeIndex counts from 1; empty text
  // has no item.
  EXPECT_EQ(OriginItemOf("ŞddÜ"), 3);
  EXPECT_EQ(OriginItemOf(""), std::nullopt);
}

// Only the five codes byte for byte give an index; lower case, ASCII look-alikes and fragments all
// give 0.
TEST(OriginCodeIndex, OnlyTheFiveCodesAsWritten) {
  struct Case {
    const char* code;
    int index;
  };
  const Case cases[] = {{"Fi", 1}, {"ÜdF", 2}, {"ŞidÜ", 3}, {"ŞddÜ", 4}, {"D", 5},
                        {"", 0},   {"i", 0},   {"dF", 0},   {"fi", 0},   {"UdF", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(OriginCodeIndex(c.code), c.index);
  }
}

}  // namespace
}  // namespace core
