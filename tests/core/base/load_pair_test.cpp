/*
 * Tests ParseLoadPair, which reads a text of hour counts without and with surcharge, such as
 * "2+1", into two ints. It returns 0 on success and 1 on a bad text. Blanks are ignored, and only
 * the first three characters are read.
 */
#include "core/base/load_pair.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(ParseLoadPair, ReadsHoursWithoutAndWithSurcharge) {
  struct Case {
    const char* text;
    int result;
    int without;
    int with;
  };
  const Case cases[] = {
      {"2+1", 0, 2, 1},
      {" 3 + 0", 0, 3, 0},
      {"4", 0, 4, 0},
      {"", 0, 0, 0},
      {"   ", 0, 0, 0},
      {"+1", 1, 0, 0},
      // "12" becomes "12+" after the cut: the third character is no digit.
      {"12", 1, 0, 0},
      {"123", 0, 1, 3},
      // Cut to "2+1".
      {"2+10", 0, 2, 1},
      {"a+1", 1, 0, 0},
      {"1+", 1, 0, 0},
      {"12+", 1, 0, 0},
      {"9+9", 0, 9, 9},
      {"ş+1", 1, 0, 0},
      {"1+ş", 1, 0, 0},
      {"0+0", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Both outputs start at 7, and every failing case expects 0 and 0, so the outputs are zeroed
    // even when the text is refused.
    int without = 7;
    int with = 7;
    EXPECT_EQ(ParseLoadPair(c.text, without, with), c.result);
    EXPECT_EQ(without, c.without);
    EXPECT_EQ(with, c.with);
  }
}

}  // namespace
}  // namespace core
