/*
 * Tests the fixed-width texts of ProcessValues and the path checks around them. Assigning to a
 * field cuts the text to the field's width in characters. A path set through SetPathValue is first
 * checked with CheckPathFits and refused whole when too long.
 */
#include "core/base/process_values.h"

#include <gtest/gtest.h>

#include <string>

#include "core/test_text.h"

namespace core {
namespace {

using test_text::Repeat;

TEST(CheckPathFits, RefusesAPathTooLongForItsFieldInsteadOfCuttingIt) {
  // The prefix holds 23 characters, plus 57 two-byte letters, making exactly 80 characters in 114
  // bytes. So the limit counts characters.
  const std::string fits = "/home/katip/borvek2000/" + Repeat("ş", 80 - 23);
  EXPECT_EQ(CheckPathFits(fits, 80), "");
  const std::string tooLong = fits + "x";
  const std::string message = CheckPathFits(tooLong, 80);
  // The refusal message names both the limit and the refused path.
  EXPECT_NE(message.find("80"), std::string::npos);
  EXPECT_NE(message.find(tooLong), std::string::npos);
}

TEST(CheckPathFits, ATooLongWorkingFolderLeavesTheOldOneInPlace) {
  ProcessValues values;
  EXPECT_EQ(SetPathValue(values.WorkFolder, "/home/katip/fbe"), "");
  EXPECT_EQ(values.WorkFolder, "/home/katip/fbe");
  // A refused path returns a non-empty message and leaves the field's earlier value unchanged.
  EXPECT_NE(SetPathValue(values.WorkFolder, "/" + Repeat("a", 80)), "");
  EXPECT_EQ(values.WorkFolder, "/home/katip/fbe");
}

TEST(ProcessValues, TextsAreCutToTheirWidthInCharacters) {
  ProcessValues values;
  EXPECT_EQ(values.SearchedSurname, "AB");
  EXPECT_EQ(values.DateSeparatorText, ".");
  EXPECT_EQ(values.ErrorFlag, 0);
  EXPECT_TRUE(values.WorkFolder.empty());
  // A plain assignment cuts silently: 100 characters keep their first 80, ProgramDrive keeps 2,
  // ProgramExt keeps 4, a day name keeps 9, and SearchedSurname keeps 25.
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

}  // namespace
}  // namespace core
