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
    int without = 7;
    int with = 7;
    EXPECT_EQ(ParseLoadPair(c.text, without, with), c.result);
    EXPECT_EQ(without, c.without);
    EXPECT_EQ(with, c.with);
  }
}

TEST(TruncateTo2Decimals, CutsToTwoDecimalsWithoutRounding) {
  struct Case {
    const char* text;
    const char* amount;
  };
  const Case cases[] = {
      {"", "0.00"},
      {"0", "0.00"},
      {"0.000", "0.00"},
      {"-0", "0.00"},
      {"7", "7.00"},
      {"12.3456", "12.34"},
      {"12.5", "12.50"},
      {"-1.239", "-1.23"},
      {"0.999", "0.99"},
      {"100", "100.00"},
      {"193.05", "193.05"},
      {"+5", "5.00"},
      {" 12.5 ", "12.50"},
      // Exponent form is written out before the cut.
      {"1.13686837721616E-13", "0.00"},
      {"-1.13686837721616E-13", "0.00"},
      {"1.5E3", "1500.00"},
      {"1.23456789012345E+20", "123456789012345000000.00"},
      {"2.5e-1", "0.25"},
      // Less than one kuruş below zero is zero, not "-0.00".
      {"-0.001", "0.00"},
      {"-0.009", "0.00"},
      {"-0.01", "-0.01"},
      // Without a leading zero the cut is still zero, and zero is "0.00".
      {"-.001", "0.00"},
      {".001", "0.00"},
      {"-00.004", "0.00"},
      {"5.", "5.00"},
      // Texts that a double holds a little below their value are cut as written.
      {"1.005", "1.00"},
      {"2.675", "2.67"},
      {"9.995", "9.99"},
      // Too small for a double, yet a number: below one kuruş.
      {"1e-400", "0.00"},
      {"-1E-400", "0.00"},
      {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
       "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(TruncateTo2Decimals(c.text), c.amount);
  }
}

TEST(TruncateTo2Decimals, RefusesATextThatIsNotANumber) {
  for (const char* bad :
       {"abc", "12,5", "1.2.3", "inf", "nan", "-", ".", "1e", "e5", "1 000", "12.5TL", "0x10", "1e400", "--5"}) {
    SCOPED_TRACE(bad);
    try {
      TruncateTo2Decimals(bad);
      ADD_FAILURE() << "no error";
    } catch (const AmountTextError& e) {
      EXPECT_NE(std::string(e.what()).find("sayı değil"), std::string::npos) << e.what();
    }
  }
}

TEST(AmountText, FormatsWith15SignificantDigitsBeforeTheCut) {
  struct Case {
    long double value;
    const char* amount;
  };
  const Case cases[] = {
      // 3 * 64.35 is 193.04999... in binary; written to 15 digits it is 193.05.
      {3 * 64.35, "193.05"},
      {3 * 64.35L, "193.05"},
      {0.1 + 0.2, "0.30"},
      {0.7 * 3, "2.10"},
      {1.13686837721616E-13, "0.00"},
      {-1.13686837721616E-13, "0.00"},
      {-0.004, "0.00"},
      {0, "0.00"},
      {100, "100.00"},
      {12.5, "12.50"},
      {-1.239, "-1.23"},
      {0.999, "0.99"},
      {1234567.891, "1234567.89"},
      {1e20, "100000000000000000000.00"},
      {-3 * 64.35, "-193.05"},
      {-(0.1 + 0.2), "-0.30"},
      // Products that land a hair below a whole number in binary.
      {1.15 * 100, "115.00"},
      {4.35 * 100, "435.00"},
      {0.29 * 100, "29.00"},
      // Halves are cut, never rounded up.
      {1.005, "1.00"},
      {2.675, "2.67"},
      {9.995, "9.99"},
      {1e15, "1000000000000000.00"},
      {-1e15, "-1000000000000000.00"},
      {0.999999999999999, "0.99"},
      // Very small values, also beyond what a double holds, are no kuruş at all.
      {1e-5, "0.00"},
      {-1e-5, "0.00"},
      {5e-324, "0.00"},
      {1e-400L, "0.00"},
      {-1e-400L, "0.00"},
      {-0.0, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(AmountText(c.value), c.amount);
  }
}

TEST(AmountText, FixedNotationNeverUsesAnExponent) {
  struct Case {
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {1.13686837721616E-13, "0.000000000000113686837721616"},
      {193.05, "193.05"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000"},
      {0.1, "0.1"},
      {0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(FixedSignificant15(c.value), c.text);
  }
}

TEST(CheckPathFits, RefusesAPathTooLongForItsFieldInsteadOfCuttingIt) {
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
  EXPECT_NE(SetPathValue(values.WorkFolder, "/" + Repeat("a", 80)), "");
  EXPECT_EQ(values.WorkFolder, "/home/katip/fbe");
}

TEST(ProcessValues, TextsAreCutToTheirWidthInCharacters) {
  ProcessValues values;
  EXPECT_EQ(values.SearchedSurname, "AB");
  EXPECT_EQ(values.DateSeparatorText, ".");
  EXPECT_EQ(values.ErrorFlag, 0);
  EXPECT_TRUE(values.WorkFolder.empty());
  values.WorkFolder = Repeat("ğ", 100);
  EXPECT_EQ(values.WorkFolder.str(), Repeat("ğ", 80));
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
  for (auto name : MonthNames) EXPECT_LE(TextLength(name), 7u) << name;
  for (auto name : WeekDayNames) EXPECT_LE(TextLength(name), 9u) << name;
  for (auto name : WeekDayShortNames) EXPECT_EQ(TextLength(name), 2u) << name;
  int days = 0;
  for (int i = 0; i < 12; ++i) days += i == 1 ? 28 : DaysInMonthTable[i];
  EXPECT_EQ(days, 365);
}

}  // namespace
}  // namespace core
