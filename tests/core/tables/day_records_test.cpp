#include "core/tables/day_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/base/record.h"

namespace core {
namespace {

TEST(DayRecordMonth, ListTextsRunFromOcakToAralik) {
  EXPECT_EQ(DayRecordMonthText(1), "1- Ocak");
  EXPECT_EQ(DayRecordMonthText(2), "2- Şubat");
  EXPECT_EQ(DayRecordMonthText(10), "10- Ekim");
  EXPECT_EQ(DayRecordMonthText(12), "12- Aralık");
  EXPECT_THROW(DayRecordMonthText(0), std::out_of_range);
  EXPECT_THROW(DayRecordMonthText(13), std::out_of_range);
}

TEST(DayRecordMonth, ReadsOnlyTheTwelveListTexts) {
  struct Case {
    const char* text;
    std::optional<int> month;
  };
  const Case cases[] = {
      {"1- Ocak", 1},
      {"10- Ekim", 10},
      {"12- Aralık", 12},
      {"2- Şubat", 2},
      {"  5- Mayıs ", 5},          // blanks around the text do not matter
      {"\t5- Mayıs\r\n", 5},       // a tab or a line end is a blank too
      {"8- AĞUSTOS", 8},           // nor the case of the name
      {"12- ARALIK", 12},          // dotless I of the upper-case name
      {"10", std::nullopt},        // a bare number names no month of the list
      {"Ekim", std::nullopt},      // nor a bare name
      {"10- Ocak", std::nullopt},  // number and name must agree: never read as two months
      {"13- Ocak", std::nullopt},
      {"0- Ocak", std::nullopt},
      {"-1- Ocak", std::nullopt},
      {"", std::nullopt},
      {"1-", std::nullopt},
      {"1 - Ocak", std::nullopt},
      {"x- Ocak", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(ParseDayRecordMonth(c.text), c.month);
  }
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(ParseDayRecordMonth(DayRecordMonthText(m)), m);
  }
}

TEST(DayRecordKey, AbsenceKeepsTheSpanAndMakeUpAddsLoadsAndType) {
  const Record leave{{"GiTRB", "İzinli"},   {"BasladigiGun", "3"}, {"BittigiGun", "5"},  {"OgretimTuru", "NÖ/İÖ/YO"},
                     {"TeorikZamsiz", "0"}, {"TeorikZamli", "0"},  {"DigerZamsiz", "0"}, {"DigerZamli", "0"}};
  EXPECT_EQ(DayRecordKey(leave), "İ3-5");
  EXPECT_EQ(DayRecordLogEntry(leave), "İ3-5");
  const Record makeUp{{"GiTRB", "Telafi"},   {"BasladigiGun", "12"}, {"BittigiGun", "12"}, {"OgretimTuru", "NÖ"},
                      {"TeorikZamsiz", "2"}, {"TeorikZamli", "0"},   {"DigerZamsiz", "0"}, {"DigerZamli", "0"}};
  EXPECT_EQ(DayRecordKey(makeUp), "T12-12T2+0D0+0 NÖ");
  EXPECT_EQ(DayRecordLogEntry(makeUp), "T12-12T2+0D0+0");
}

TEST(DayRecordKinds, LettersOfTheFiveKinds) {
  const char* letters[] = {"G", "İ", "T", "R", "B"};
  for (std::size_t i = 0; i < DayRecordKinds.size(); ++i) {
    SCOPED_TRACE(std::string(DayRecordKinds[i]));
    EXPECT_EQ(DayRecordKindLetter(DayRecordKinds[i]), letters[i]);
    EXPECT_EQ(IsAbsenceLetter(letters[i]), std::string(letters[i]) != "T");
  }
  EXPECT_FALSE(IsAbsenceLetter("I"));  // a dotless capital is no leave
}

TEST(DayRecordTeachingType, LastSwitchThatIsOnWins) {
  EXPECT_EQ(MonthTeachingTypeCode(true, false, false), "NÖ");
  EXPECT_EQ(MonthTeachingTypeCode(false, true, false), "İÖ");
  EXPECT_EQ(MonthTeachingTypeCode(false, false, true), "YO");
  EXPECT_EQ(MonthTeachingTypeCode(true, true, false), "İÖ");
  EXPECT_EQ(MonthTeachingTypeCode(true, true, true), "YO");
  EXPECT_EQ(MonthTeachingTypeCode(false, false, false), "");
}

}  // namespace
}  // namespace core
