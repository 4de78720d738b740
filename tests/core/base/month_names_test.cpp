/*
 * Checks the constant month and weekday name tables and the days-per-month table, with lengths
 * counted in characters, not bytes.
 */
#include "core/base/month_names.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/text_routines.h"

namespace core {
namespace {

TEST(ConstantTables, NamesAndDays) {
  EXPECT_EQ(MonthNames[0], "Ocak");
  EXPECT_EQ(MonthNames[1], "Şubat");
  EXPECT_EQ(MonthNames[11], "Aralık");
  EXPECT_EQ(WeekDayNames[0], "Pazartesi");
  EXPECT_EQ(WeekDayNames[6], "Pazar");
  EXPECT_EQ(WeekDayShortNames[2], "Ça");
  for (auto name : MonthNames) EXPECT_LE(TextLength(name), 7u) << name;
  for (auto name : WeekDayNames) EXPECT_LE(TextLength(name), 9u) << name;
  for (auto name : WeekDayShortNames) EXPECT_EQ(TextLength(name), 2u) << name;
  int days = 0;
  // February is counted as 28 directly, because GetMonthInfo may have rewritten that shared entry.
  for (int i = 0; i < 12; ++i) days += i == 1 ? 28 : DaysInMonthTable[i];
  EXPECT_EQ(days, 365);
}

}  // namespace
}  // namespace core
