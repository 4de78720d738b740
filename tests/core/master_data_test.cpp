/*
 * Tests for the master-data helpers, each comparing fixed inputs against their expected results.
 * They cover reading load pairs, keeping paths and texts within field widths counted in
 * characters, mapping origin codes to their index, and the constant name and day tables.
 */
#include "core/master_data.h"

#include <gtest/gtest.h>

#include <string>

#include "test_text.h"

namespace core {
namespace {

using test_text::Repeat;

TEST(ParseLoadPair, ReadsHoursWithoutAndWithSurcharge) {
  struct Case {
    const char* text;
    int result;
    int without;
    int with;
  };
  // A result of 0 means read and 1 means refused, and a refused text leaves both hours at 0. "123"
  // reads as 1 and 3, so the middle character does not have to be '+'.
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
    // Both outputs start at 7, so every case shows that the parser writes both of them, including
    // the zeros after a refusal.
    int without = 7;
    int with = 7;
    EXPECT_EQ(ParseLoadPair(c.text, without, with), c.result);
    EXPECT_EQ(without, c.without);
    EXPECT_EQ(with, c.with);
  }
}

TEST(CheckPathFits, RefusesAPathTooLongForItsFieldInsteadOfCuttingIt) {
  // The prefix is 23 characters long, so the path is exactly 80 characters, 57 of them two-byte
  // "ş". It fits only because the width counts characters, not bytes.
  const std::string fits = "/home/katip/borvek2000/" + Repeat("ş", 80 - 23);
  EXPECT_EQ(CheckPathFits(fits, 80), "");
  const std::string tooLong = fits + "x";
  const std::string message = CheckPathFits(tooLong, 80);
  EXPECT_NE(message.find("80"), std::string::npos);
  EXPECT_NE(message.find(tooLong), std::string::npos);
}

TEST(CheckPathFits, ATooLongWorkingFolderLeavesTheOldOneInPlace) {
  ProcessValues values;
  EXPECT_EQ(SetPathValue(values.WorkFolder, "/home/katip/fbe"), "");
  EXPECT_EQ(values.WorkFolder, "/home/katip/fbe");
  // "/" plus 80 letters makes 81 characters, one past the width, so the value is refused and the
  // folder already stored stays.
  EXPECT_NE(SetPathValue(values.WorkFolder, "/" + Repeat("a", 80)), "");
  EXPECT_EQ(values.WorkFolder, "/home/katip/fbe");
}

TEST(ProcessValues, TextsAreCutToTheirWidthInCharacters) {
  ProcessValues values;
  EXPECT_EQ(values.SearchedSurname, "AB");
  EXPECT_EQ(values.DateSeparatorText, ".");
  EXPECT_EQ(values.ErrorFlag, 0);
  EXPECT_TRUE(values.WorkFolder.empty());
  // 100 two-byte letters are cut to 80 letters, which is 160 bytes.
  values.WorkFolder = Repeat("ğ", 100);
  EXPECT_EQ(values.WorkFolder.str(), Repeat("ğ", 80));
  // The widths shown by the cuts below: drive 2, extension 4, day name 9, surname 25.
  values.ProgramDrive = "c:/borvek";
  EXPECT_EQ(values.ProgramDrive, "c:");
  values.ProgramExt = ".exe1";
  EXPECT_EQ(values.ProgramExt, ".exe");
  values.MonthDayNames[0] = "Cumartesi!";
  EXPECT_EQ(values.MonthDayNames[0], "Cumartesi");
  values.SearchedSurname = Repeat("Ö", 30);
  EXPECT_EQ(values.SearchedSurname.str(), Repeat("Ö", 25));
}

TEST(OriginCodeIndex, OnlyTheFiveCodesAsWritten) {
  struct Case {
    const char* code;
    int index;
  };
  // Only the exact spelling counts: a change of case ("fi", "UdF") or a fragment ("dF", "i") gives
  // 0.
  const Case cases[] = {{"Fi", 1}, {"ÜdF", 2}, {"ŞidÜ", 3}, {"ŞddÜ", 4}, {"D", 5},
                        {"", 0},   {"i", 0},   {"dF", 0},   {"fi", 0},   {"UdF", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(OriginCodeIndex(c.code), c.index);
  }
}

TEST(ConstantTables, NamesAndDays) {
  EXPECT_EQ(MonthNames[0], "Ocak");
  EXPECT_EQ(MonthNames[1], "Şubat");
  EXPECT_EQ(MonthNames[11], "Aralık");
  EXPECT_EQ(WeekDayNames[0], "Pazartesi");
  EXPECT_EQ(WeekDayNames[6], "Pazar");
  EXPECT_EQ(WeekDayShortNames[2], "Ça");
  // TextLength counts characters, so "Ça" is 2 although it takes three bytes.
  for (auto name : MonthNames) EXPECT_LE(TextLength(name), 7u) << name;
  for (auto name : WeekDayNames) EXPECT_LE(TextLength(name), 9u) << name;
  for (auto name : WeekDayShortNames) EXPECT_EQ(TextLength(name), 2u) << name;
  int days = 0;
  // February's entry is replaced by 28, so the sum checks the other eleven months whatever the
  // table holds for February.
  for (int i = 0; i < 12; ++i) days += i == 1 ? 28 : DaysInMonthTable[i];
  EXPECT_EQ(days, 365);
}

}  // namespace
}  // namespace core
