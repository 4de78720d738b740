/*
 * Tests the helpers behind the master data pages: mapping the teaching-type list to its flag
 * fields, the teaching and budget year up-downs with their clamping, the month's day list with
 * Turkish day names, the header caption, the changes made on leaving the budget page, and closing
 * checks on feast dates and the regulation PDF. Results are read off returned values (field sets,
 * message lists, optional warning texts), and dates come from a FixedClock or a given today, so
 * nothing depends on the real date.
 */
#include "core/master_data/master_data_pages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/date_routines.h"
#include "core/base/record.h"
#include "core/test_folder.h"

namespace core {
namespace {

using namespace std::chrono;

// Items 0, 1 and 2 map to the three types. Each item sets exactly one of Normal, Ikinci and
// Yazokulu, and only Yaz Okulu also sets the term. TeachingTypeItemOf maps the type text back to
// its item, giving -1 for unknown text, while an item outside 0..2 gives no fields.
TEST(TeachingType, EachItemSetsExactlyOneFlag) {
  struct Case {
    int item;
    const char* type;
    bool normal, second, summer;
    const char* term;  // "" = the term is left alone
  };
  const Case cases[] = {{0, "Normal Öğretim", true, false, false, ""},
                        {1, "II. Öğretim", false, true, false, ""},
                        {2, "Yaz Okulu", false, false, true, "Yaz Okulu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto fields = TeachingTypeFieldsOf(c.item);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Ogretimturu, c.type);
    EXPECT_EQ(fields->Normal, c.normal);
    EXPECT_EQ(fields->Ikinci, c.second);
    EXPECT_EQ(fields->Yazokulu, c.summer);
    EXPECT_EQ(fields->Donemi.value_or(""), c.term);
    // The item must survive the round trip through the Ogretimturu text.
    EXPECT_EQ(TeachingTypeItemOf(Record{{"Ogretimturu", c.type}}), c.item);
  }
  EXPECT_FALSE(TeachingTypeFieldsOf(-1));
  EXPECT_FALSE(TeachingTypeFieldsOf(3));
  EXPECT_EQ(TeachingTypeItemOf(Record{{"Ogretimturu", "Gece"}}), -1);
}

// The arguments are the old item and the clicked one. A change yields the fields plus one UYARI
// note, clicking the same item yields no message, and -1 (nothing chosen) yields no fields and a
// HATA message.
TEST(TeachingType, ClickTellsAChangeAndRefusesNoChoice) {
  TeachingTypeClick click = TeachingTypeClicked(0, 2);
  ASSERT_TRUE(click.fields);
  ASSERT_EQ(click.messages.size(), 1u);
  EXPECT_EQ(click.messages[0].text, "Öğretim türünü değiştirdiniz");
  EXPECT_EQ(click.messages[0].title, "UYARI:");
  EXPECT_EQ(click.messages[0].spec, "TamamUyarı1");

  click = TeachingTypeClicked(1, 1);
  EXPECT_TRUE(click.fields);
  EXPECT_TRUE(click.messages.empty());

  click = TeachingTypeClicked(1, -1);
  EXPECT_FALSE(click.fields);
  ASSERT_EQ(click.messages.size(), 1u);
  EXPECT_EQ(click.messages[0].text, "Öğretim türü seçilmedi");
  EXPECT_EQ(click.messages[0].title, "HATA:");
}

TEST(TeachingType, TermWarningWhenSummerSchoolAndTermDisagree) {
  // Choosing "Yaz Okulu" sets the term too: no warning; a term chosen after it does warn.
  const auto summer = TeachingTypeFieldsOf(2);
  // Yazokulu and the term that item 2 sets agree, so no warning is returned.
  EXPECT_FALSE(TermWarning(summer->Yazokulu, *summer->Donemi));
  // The warning is returned whenever the summer flag and a "Yaz Okulu" term disagree, in either
  // direction.
  EXPECT_EQ(TermWarning(true, "Güz yarıyılı"), "UYARI: Hatalı olabilir");
  EXPECT_EQ(TermWarning(false, "Yaz Okulu"), "UYARI: Hatalı olabilir");
  EXPECT_FALSE(TermWarning(false, "Bahar Yarıyılı"));
}

// If the click leaves no origin ticked, the first switch is ticked again; any other combination
// comes back unchanged.
TEST(Origins, NoneTickedTicksTheOwnFaculty) {
  EXPECT_EQ(OriginSwitchesAfterClick({false, false, false, false, false}),
            (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_EQ(OriginSwitchesAfterClick({false, true, false, false, true}),
            (std::array<bool, 5>{false, true, false, false, true}));
}

// Items run from 2011-2012 up to the clock's year followed by the next, so 2016 gives starts 2011
// to 2016: six items.
TEST(Years, TeachingYearsRunFrom2011ToThisYearAndTheNext) {
  const FixedClock in2016(year_month_day{year{2016}, month{3}, day{14}});
  const std::vector<std::string> items = TeachingYearItems(in2016);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items.front(), "2011-2012");
  EXPECT_EQ(items.back(), "2016-2017");
  // The years no longer stop at 2023.
  const FixedClock in2031(year_month_day{year{2031}, month{1}, day{2}});
  EXPECT_EQ(TeachingYearItems(in2031).back(), "2031-2032");
}

// The budget year is clamped into the chosen teaching year: 2018 with 2015-2016 becomes 2016, 2010
// becomes 2015, and 2015 stays. Text that is not two ascending four-digit years gives no change;
// "2016-2015" is refused as well.
TEST(Years, ANewTeachingYearMovesTheBudgetYearInsideIt) {
  struct Case {
    const char* chosen;
    int position;
    int expected;
    const char* text;
  };
  const Case cases[] = {{"2015-2016", 2018, 2016, "2016"},
                        {"2015-2016", 2010, 2015, "2015"},
                        {"2015-2016", 2015, 2015, "2015"},
                        {"2030-2031", 2016, 2030, "2030"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    const auto change = TeachingYearChanged(c.chosen, c.position);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->Ogretimyili, c.chosen);
    EXPECT_EQ(change->budgetYearPosition, c.expected);
    EXPECT_EQ(change->Butceyili, c.text);
  }
  for (const char* bad : {"", "2015", "2016-2015", "abcd-efgh", "2015-"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TeachingYearChanged(bad, 2016));
  }
}

// A note is returned when the chosen year differs from the year the file was prepared for. The
// year warning, with its trailing blank, is returned when the chosen year's first year differs
// from the current year, which is the third argument.
TEST(Years, TeachingYearClickNotes) {
  TeachingYearClick click = TeachingYearClicked("2016-2017", "2015-2016", 2016);
  ASSERT_TRUE(click.changed);
  EXPECT_EQ(click.changed->text, "Dosya 2015-2016 öğretim yılı için hazırlanmıştı, değiştirdiniz");
  EXPECT_EQ(click.changed->title, "UYARI:");
  EXPECT_FALSE(click.yearWarning);

  click = TeachingYearClicked("2013-2014", "2013-2014", 2016);
  EXPECT_FALSE(click.changed);
  EXPECT_EQ(click.yearWarning, "UYARI: Seçtiğiniz öğretim yılı bulunduğunuz yıldan farklı ");
}

// Month texts are zero-padded to two digits, and 0 is lifted to "01". The budget year is first
// clamped into the teaching year and then into the allowed range, which wins: 2019 with 2018-2019
// stays 2019 inside the teaching year but becomes 2017. A broken teaching year leaves only the
// range clamp, so 2030 becomes 2017.
TEST(Years, UpDownsWriteTwoAndFourDigits) {
  EXPECT_EQ(MonthTextOf(3), "03");
  EXPECT_EQ(MonthTextOf(12), "12");
  EXPECT_EQ(MonthTextOf(0), "01");
  const YearRange allowed{2010, 2017};
  struct Case {
    int position;
    const char* teachingYear;
    int expected;
  };
  const Case cases[] = {{2018, "2015-2016", 2016}, {2014, "2015-2016", 2015}, {2016, "2015-2016", 2016},
                        {2030, "bozuk", 2017},     {2003, "", 2010},          {2019, "2018-2019", 2017}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " " + c.teachingYear);
    const BudgetYearStep step = BudgetYearFromUpDown(c.position, c.teachingYear, allowed);
    EXPECT_EQ(step.position, c.expected);
    EXPECT_EQ(step.Butceyili, std::to_string(c.expected));
  }
  // BudgetYearInRange returns a corrected text only for a year outside the range; it returns
  // nothing for a year inside it or for text that is not a number.
  EXPECT_EQ(BudgetYearInRange("2025", allowed), "2017");
  EXPECT_EQ(BudgetYearInRange("2005", allowed), "2010");
  EXPECT_FALSE(BudgetYearInRange("2016", allowed));
  EXPECT_FALSE(BudgetYearInRange("abc", allowed));
}

// Items are "day-name" for every day of the month. A month of " 2" with a leading blank is
// accepted as February. Each warning, with two trailing blanks, appears when the month or year
// differs from today, and either one sets beep. Unparsable or out-of-range input yields one HATA
// message with empty items and names.
TEST(DayListPage, DaysOfTheMonthWithTheirNames) {
  const year_month_day today{year{2016}, month{3}, day{14}};
  DayList list = BuildDayList("03", "2016", today);
  ASSERT_TRUE(list.ok());
  // 1 March 2016 is a Tuesday, 31 March a Thursday.
  EXPECT_EQ(list.firstDayName, "Salı");
  EXPECT_EQ(list.lastDayName, "Perşembe");
  EXPECT_EQ(list.monthLabel, "Mart");
  EXPECT_EQ(list.titleLabel, "Mart 2016");
  ASSERT_EQ(list.items.size(), 31u);
  EXPECT_EQ(list.items[0], "1-Salı");
  EXPECT_EQ(list.items[5], "6-Pazar");
  EXPECT_EQ(list.items[30], "31-Perşembe");
  EXPECT_FALSE(list.monthWarning);
  EXPECT_FALSE(list.yearWarning);
  EXPECT_FALSE(list.beep);

  list = BuildDayList(" 2", "2017", today);
  ASSERT_TRUE(list.ok());
  // February 2017 is not a leap month, so it has 28 days.
  EXPECT_EQ(list.items.size(), 28u);
  EXPECT_EQ(list.monthWarning, "UYARI: bulunduğunuz aydan farklı  ");
  EXPECT_EQ(list.yearWarning, "UYARI: bulunduğunuz yıldan farklı  ");
  EXPECT_TRUE(list.beep);

  for (const auto& [m, y] : std::vector<std::pair<const char*, const char*>>{
           {"ab", "2016"}, {"13", "2016"}, {"0", "2016"}, {"03", ""}, {"03", "20a6"}}) {
    SCOPED_TRACE(std::string(m) + "/" + y);
    list = BuildDayList(m, y, today);
    EXPECT_FALSE(list.ok());
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->text, "Ait olduğu ay veya bütçe yılı hatalı");
    EXPECT_EQ(list.error->title, "HATA:");
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.firstDayName, "");
  }
}

// Positions are parsed from the record's month and year texts, the label joins month name, year,
// type and load type, and the caption ends with the file name without its .mdb extension.
TEST(Header, MonthYearTypeAndFileName) {
  const Record a{{"Aitolduguay", "03"}, {"Butceyili", "2016"}, {"Ogretimturu", "II. Öğretim"}, {"YukTuru", "Sınav"}};
  const MasterDataHeader header = HeaderOf(a, "mart2016.mdb");
  EXPECT_EQ(header.monthPosition, 3);
  EXPECT_EQ(header.yearPosition, 2016);
  EXPECT_EQ(header.label, "Mart 2016 II. Öğretim Sınav yükü");
  EXPECT_EQ(header.caption, "Ana veriler-KAVÜ: Ror Izizirovi Varozizod           mart2016");
  // A month that is no month shows as written and leaves the up-down alone.
  const MasterDataHeader bad = HeaderOf(Record{{"Aitolduguay", "x"}, {"Butceyili", "2016"}}, "test.mdb");
  // An unparsable month leaves the month position at 1.
  EXPECT_EQ(bad.monthPosition, 1);
  EXPECT_EQ(bad.label.rfind("x 2016", 0), 0u);
}

// Only fields that must change are returned. A faculty name other than the unit's own name, looked
// up from the code passed in, is replaced by that name, and a year outside the allowed range is
// clamped to its nearer end. A record that needs nothing yields no fields.
TEST(Pages, LeavingTheBudgetPageMendsFacultyAndYear) {
  const YearRange allowed{2010, 2017};
  struct Case {
    const char* faculty;
    const char* year;
    std::map<std::string, std::string> changes;
  };
  const Case cases[] = {
      {"Ror Izizirovi Varozizod", "2016", {}},
      // Once the list's first item; now the unit's own name.
      {"Mühendislik Fakültesi", "2016", {{"Fakulteadi", "Ror Izizirovi Varozizod"}}},
      {"", "2023", {{"Fakulteadi", "Ror Izizirovi Varozizod"}, {"Butceyili", "2017"}}},
      {"Fen Edebiyat Fakültesi", "2009", {{"Butceyili", "2010"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.faculty) + " " + c.year);
    const Record changes =
        BudgetPageLeaveChanges(Record{{"Fakulteadi", c.faculty}, {"Butceyili", c.year}}, "FBE", allowed);
    // Record::FieldList built from the sorted map gives the expected fields in key order.
    EXPECT_EQ(changes.Fields(), Record::FieldList(c.changes.begin(), c.changes.end()));
  }
}

// Every one of the four Ramazan and Kurban fields must hold a real date. A zero date, empty text,
// an impossible date or non-date text in any one of them makes the feasts count as undefined.
TEST(Closing, ReligiousFeastsWithoutDates) {
  const Record set{{"Tatiller61", "05.07.2016"},
                   {"Tatiller62", "07.07.2016"},
                   {"Tatiller71", "12.09.2016"},
                   {"Tatiller72", "15.09.2016"}};
  EXPECT_FALSE(ReligiousHolidaysUndefined(set));
  for (const char* field : {"Tatiller61", "Tatiller62", "Tatiller71", "Tatiller72"}) {
    for (const char* value : {"00.00.0000", "", "31.02.2016", "bozuk"}) {
      SCOPED_TRACE(std::string(field) + "=" + value);
      Record r = set;
      r.Set(field, value);
      EXPECT_TRUE(ReligiousHolidaysUndefined(r));
    }
  }
}

TEST(Closing, RegulationFoundCaseBlindInTheHelpFolder) {
  test_folder::TempFolder home("borvek-regulation");
  // With no file on disk, the path falls back to the Yardım folder and the name as written here.
  EXPECT_EQ(RegulationFilePath(home.path().string()), (home.path() / "Yardım" / "EkDersYonetmeligi.pdf").string());
  std::filesystem::create_directories(home.path() / "YARDIM");
  test_folder::WriteFile(home.path() / "YARDIM" / "ekdersyonetmeligi.PDF", "%PDF");
  // Once a file exists, its path is returned with the folder and name spelled exactly as on disk,
  // found case-blind.
  EXPECT_EQ(RegulationFilePath(home.path().string()), (home.path() / "YARDIM" / "ekdersyonetmeligi.PDF").string());
}

}  // namespace
}  // namespace core
