/*
 * Checks how ComputeAccrualMonth turns the master-data fields of one accrual month into a per-day
 * calendar. Each of the 31 day slots gets a mark for weekdays, Saturdays, Sundays and holidays,
 * for half-day eves, and, in an exam month, for every day outside the exam week. Faults become
 * CalendarNotices messages, and some of them also raise the error flag. Most cases start from
 * LessonMonth, change a few fields, build, and compare the marks as one 31-character text made by
 * MarksOf. The steps beneath the build are also tested on their own: BuildMonthCalendar on a
 * reused calendar, SetRepublicDayEve, MarkDateRange, FindExamWeek, ValidateHolidayRange(s),
 * ShowCalendarMessages and CalendarMasterDataFrom.
 */
#include "core/master_data/calendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/date_routines.h"
#include "core/master_data/master_data_pages.h"
#include "core/base/message_box.h"
#include "core/base/record.h"

namespace core {
namespace {

// A lesson month with the 2016 feasts (Ramazan 5-7 July, Kurban 12-15 September),
// which lie outside every month below unless a case moves them.
CalendarMasterData LessonMonth(const std::string& month, const std::string& year) {
  CalendarMasterData data;
  data.Aitolduguay = month;
  data.Butceyili = year;
  // Both feast years, 2016, match one year of this teaching year, so the default pairs pass the
  // teaching-year check in ValidateHolidayRange.
  data.Ogretimyili = "2015-2016";
  // "Ders" makes this a lesson month; the exam cases switch YukTuru to "Sınav" so that only the
  // exam week keeps working days.
  data.YukTuru = "Ders";
  // Tatiller61/62 hold the Ramazan pair (HolidayPair kind 1) and Tatiller71/72 the Kurban pair; in
  // July the day before the Ramazan start becomes the feast eve, day 4.
  data.Tatiller61 = "05.07.2016";
  data.Tatiller62 = "07.07.2016";
  data.Tatiller71 = "12.09.2016";
  data.Tatiller72 = "15.09.2016";
  return data;
}

// The 31 marks as one text, "N", "C", "T", "O", "Y" per day.
std::string MarksOf(const MonthCalendar& calendar) {
  std::string marks;
  // An empty mark shows as "_" so that a slot the build never touched still takes one character
  // and the text stays 31 long with every later day in place.
  for (const std::string& mark : calendar.DayMarks) marks += mark.empty() ? "_" : mark;
  return marks;
}

std::vector<std::string> TextsOf(const CalendarNotices& notices) {
  // Messages are kept in the order they were added, and the vector comparisons in the tests depend
  // on that order.
  std::vector<std::string> texts;
  for (const CalendarMessage& message : notices.messages) texts.push_back(message.text);
  return texts;
}

// The line of each message that names what is wrong, without the reason and
// the place to mend it that follow it.
std::vector<std::string> HeadlinesOf(const CalendarNotices& notices) {
  std::vector<std::string> lines;
  // find returns npos when a text has no "\r\r", and substr(0, npos) keeps the whole text, so the
  // no-exam-week message, which breaks only with "\n\r", comes back unchanged.
  for (const CalendarMessage& message : notices.messages)
    lines.push_back(message.text.substr(0, message.text.find("\r\r")));
  return lines;
}

// The exact text FindExamWeek reports for January 2016; the month name and year come from the
// accrual month, as the November case further down shows.
const std::string kNoExamWeekJanuary2016 =
    "Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\rOcak 2016 içinde tanımlı sınav haftası yok";

// One row of the build table. The fields after marks default to a clean lesson build (no eve days,
// status Built, no messages, flag 0), so most rows give only the name, month, year, edit and
// marks.
struct BuildCase {
  std::string name;
  std::string month;
  std::string year;
  // nullptr leaves the LessonMonth data as it is; the loop calls edit only when it is set.
  std::function<void(CalendarMasterData&)> edit;
  // Expected marks of days 1..31, worked out from the weekdays of the month.
  std::string marks;
  // The day that holds the feast eve; 0 when no eve falls in the month, or when the eve is already
  // a holiday or 28 October.
  unsigned feastEveDay = 0;
  // The rows expect 28 in October, except in the year where the 28th is a Sunday, and 0 in every
  // other month.
  unsigned republicDayEve = 0;
  CalendarStatus status = CalendarStatus::Built;
  std::vector<std::string> messages = {};
  // 1 in the rows where a problem is reported; it marks the report and does not stop the build.
  int errorFlag = 0;
};

TEST(Calendar, MarksEveryDayOfTheAccrualMonth) {
  // Turns the month into an exam month; rows capture it by reference and then set the exam dates
  // themselves.
  const auto exam = [](CalendarMasterData& d) { d.YukTuru = "Sınav"; };
  // From the rows: weekdays are N, Saturdays C, Sundays and holidays T, half-day eves Y, and slots
  // past the month's last day O.
  const std::vector<BuildCase> cases = {
      // 1 February 2016 is a Monday; the month has 29 days.
      {"February 2016 has no 30th and 31st", "02", "2016", nullptr, "NNNNNCTNNNNNCTNNNNNCTNNNNNCTNOO"},
      // 1 May 2021 is a Saturday, 19 May 2021 a Wednesday.
      {"1 May on a Saturday is a holiday", "05", "2021", nullptr, "TTNNNNNCTNNNNNCTNNTNNCTNNNNNCTN"},
      // 1 May 2018 is a Tuesday, 19 May 2018 a Saturday.
      {"19 May on a Saturday is a holiday", "05", "2018", nullptr, "TNNNCTNNNNNCTNNNNNTTNNNNNCTNNNN"},
      // 28 October 2016 is a Friday, 29 October a Saturday.
      {"28 October on a working day is a half day", "10", "2016", nullptr, "CTNNNNNCTNNNNNCTNNNNNCTNNNNYTTN", 0, 28},
      // 28 October 2017 is a Saturday.
      {"28 October on a Saturday stays a Saturday", "10", "2017", nullptr, "TNNNNNCTNNNNNCTNNNNNCTNNNNNCTNN", 0, 28},
      // 28 October 2018 is a Sunday: no half day to pay.
      {"28 October on a Sunday is no half day", "10", "2018", nullptr, "NNNNNCTNNNNNCTNNNNNCTNNNNNCTTNN", 0, 0},
      // 4 July 2016 is a Monday.
      {"Ramazan feast in July with its eve", "07", "2016", nullptr, "NCTYTTTNCTNNNNNCTNNNNNCTNNNNNCT", 4},
      {"Ramazan feast of July marks nothing in August", "08", "2016", nullptr, "NNNNNCTNNNNNCTNNNNNCTNNNNNCTNTN"},
      // 31 July 2017 is a Monday; 15 July, a Saturday, is a national holiday.
      {"Feast from 1 August has its eve on 31 July", "07", "2017",
       [](CalendarMasterData& d) {
         // The feast starts on the first of the next month, so its eve is the last day of July:
         // FeastEveDay is 31 and that Monday is marked Y.
         d.Tatiller61 = "01.08.2017";
         d.Tatiller62 = "03.08.2017";
       },
       "CTNNNNNCTNNNNNTTNNNNNCTNNNNNCTY", 31},
      // 15 July 2027 is a Thursday; in 2016 (above, a Friday) it was still a working day.
      {"15 July is a national holiday from 2017 on", "07", "2027", nullptr, "NNCTNNNNNCTNNNTNCTNNNNNCTNNNNNC"},
      {"Feast from June into July marks its July days", "07", "2016",
       [](CalendarMasterData& d) {
         // Only the 1st and 2nd of July fall in the accrual month; the eve lies in June, so
         // FeastEveDay stays 0 and no Y appears.
         d.Tatiller61 = "30.06.2016";
         d.Tatiller62 = "02.07.2016";
       },
       "TTTNNNNNCTNNNNNCTNNNNNCTNNNNNCT"},
      {"Holiday whose end precedes its start marks nothing", "11", "2016",
       [](CalendarMasterData& d) {
         // Tatiller81/82 is the first unforeseen holiday. The build marks nothing for a reversed
         // pair and adds no message; ValidateHolidayRange is the step that reports the reversal.
         d.Tatiller81 = "10.11.2016";
         d.Tatiller82 = "08.11.2016";
       },
       "NNNNCTNNNNNCTNNNNNCTNNNNNCTNNNO"},
      {"Feast eve on 28 October counts once, as 28 October", "10", "2016",
       [](CalendarMasterData& d) {
         // An eve on 28 October is recorded only as RepublicDayEve 28, so FeastEveDay stays 0 and
         // the month has one Y; the feast days 29 to 31 are T.
         d.Tatiller61 = "29.10.2016";
         d.Tatiller62 = "31.10.2016";
       },
       "CTNNNNNCTNNNNNCTNNNNNCTNNNNYTTT", 0, 28},
      // 24 June 2017 is a Saturday.
      {"Feast eve on a Saturday stays a Saturday", "06", "2017",
       [](CalendarMasterData& d) {
         // The eve, the 24th, is a Saturday and keeps its C mark, yet FeastEveDay is still 24.
         d.Tatiller61 = "25.06.2017";
         d.Tatiller62 = "27.06.2017";
       },
       "NNCTNNNNNCTNNNNNCTNNNNNCTTTNNNO", 24},
      {"Feast eve inside an unforeseen holiday is no half day", "07", "2016",
       [](CalendarMasterData& d) {
         // An unforeseen holiday on day 4 covers the Ramazan eve: T wins over Y and FeastEveDay
         // falls back to 0.
         d.Tatiller81 = "04.07.2016";
         d.Tatiller82 = "04.07.2016";
       },
       "NCTTTTTNCTNNNNNCTNNNNNCTNNNNNCT", 0},
      // 31 August 2017 is a Thursday; 30 August is a national holiday.
      {"Kurban eve when the Ramazan eve lies elsewhere", "08", "2017",
       [](CalendarMasterData& d) {
         // With Ramazan in June there is no Ramazan eve in August, so the Kurban eve is looked
         // for: Kurban starts on 1 September, so 31 August is marked Y and is the eve; 30 August
         // is T.
         d.Tatiller61 = "25.06.2017";
         d.Tatiller62 = "27.06.2017";
         d.Tatiller71 = "01.09.2017";
         d.Tatiller72 = "04.09.2017";
       },
       "NNNNCTNNNNNCTNNNNNCTNNNNNCTNNTY", 31},
      {"Unset Ramazan date is reported and no Kurban eve is looked for",
       "08",
       "2017",
       [](CalendarMasterData& d) {
         // Unset Ramazan dates give kFeastDatesWrong and flag 1, and no Kurban eve is looked for,
         // so day 31 stays N although Kurban starts the next day.
         d.Tatiller61 = "00.00.0000";
         d.Tatiller62 = "00.00.0000";
         d.Tatiller71 = "01.09.2017";
         d.Tatiller72 = "04.09.2017";
       },
       "NNNNCTNNNNNCTNNNNNCTNNNNNCTNNTN",
       0,
       0,
       CalendarStatus::Built,
       {kFeastDatesWrong},
       1},
      // 11 January 2016 is a Monday.
      {"Exam month: every day outside the final exams is a holiday", "01", "2016",
       [&](CalendarMasterData& d) {
         // Final exams from the 11th to the 22nd: days 1 to 10 and 23 to 31 become T, and the week
         // keeps its weekday marks.
         exam(d);
         d.Tatiller121 = "11.01.2016";
         d.Tatiller122 = "22.01.2016";
       },
       "TTTTTTTTTTNNNNNCTNNNNNTTTTTTTTT"},
      {"Exam month: a week running into the next month", "01", "2016",
       [&](CalendarMasterData& d) {
         // The week runs into February, so only January's 25th to 31st keep weekday marks and days
         // 1 to 24 are T.
         exam(d);
         d.Tatiller121 = "25.01.2016";
         d.Tatiller122 = "05.02.2016";
       },
       "TTTTTTTTTTTTTTTTTTTTTTTTNNNNNCT"},
      // An exam end left empty or half typed must not stop the build; the
      // holiday check reports the pair.
      {"Exam month: an empty exam end marks only the days before the week", "01", "2016",
       [&](CalendarMasterData& d) {
         // With no readable end, only the days before the start turn T; from the 11th on, the
         // month keeps its lesson marks and the status stays Built.
         exam(d);
         d.Tatiller121 = "11.01.2016";
         d.Tatiller122 = "";
       },
       "TTTTTTTTTTNNNNNCTNNNNNCTNNNNNCT"},
      {"Exam month: a half-typed exam end marks only the days before the week", "01", "2016",
       [&](CalendarMasterData& d) {
         exam(d);
         d.Tatiller121 = "11.01.2016";
         d.Tatiller122 = "22.01";
       },
       "TTTTTTTTTTNNNNNCTNNNNNCTNNNNNCT"},
      {"Exam month: days February 2016 does not have stay missing", "02", "2016",
       [&](CalendarMasterData& d) {
         exam(d);
         // Tatiller101/102 is the first midterm. February 2016 has 29 days, so slots 30 and 31
         // stay O and do not turn T.
         d.Tatiller101 = "15.02.2016";
         d.Tatiller102 = "26.02.2016";
       },
       "TTTTTTTTTTTTTTNNNNNCTNNNNNTTTOO"},
      // 1 June 2016 is a Wednesday, 30 June a Thursday: the one working day on
      // either side of the week is no exam day and is not paid.
      {"Exam month: a week one day from either end of the month", "06", "2016",
       [&](CalendarMasterData& d) {
         // Day 1 and day 30 lie outside the week and become T; slot 31 stays O because June has 30
         // days.
         exam(d);
         d.Tatiller121 = "02.06.2016";
         d.Tatiller122 = "29.06.2016";
       },
       "TNNCTNNNNNCTNNNNNCTNNNNNCTNNNTO"},
      // The program goes on: the flag marks a reported problem, it does not close anything.
      {"Exam week that started in the previous month is not this month's",
       "01",
       "2016",
       [&](CalendarMasterData& d) {
         // A week that began in December is not January's: the status is ExamWeekMissing, with one
         // message and flag 1, and no days are turned T, so the marks are those of a lesson
         // January with only New Year's Day marked T.
         exam(d);
         d.Tatiller121 = "28.12.2015";
         d.Tatiller122 = "08.01.2016";
       },
       "TCTNNNNNCTNNNNNCTNNNNNCTNNNNNCT",
       0,
       0,
       CalendarStatus::ExamWeekMissing,
       {kNoExamWeekJanuary2016},
       1},
      // 31 December 2007 is a Monday.
      {"Range of an earlier year does not mark December 2007", "12", "2007",
       [](CalendarMasterData& d) {
         // Only the 31st of the earlier year falls in a December, and its year is not the budget
         // year, so nothing is marked.
         d.Tatiller81 = "31.12.2006";
         d.Tatiller82 = "03.01.2007";
       },
       "CTNNNNNCTNNNNNCTNNNNNCTNNNNNCTN"},
      {"Range of a later year does not mark January 2007", "01", "2007",
       [](CalendarMasterData& d) {
         // Matching the month is not enough: this range is in January 2008, so January 2007 stays
         // untouched.
         d.Tatiller91 = "31.12.2007";
         d.Tatiller92 = "02.01.2008";
       },
       "TNNNNCTNNNNNCTNNNNNCTNNNNNCTNNN"},
      {"Range over the year end marks its December day", "12", "2007",
       [](CalendarMasterData& d) {
         // Only the 31st of this range lies in December 2007, so only slot 31 turns T.
         d.Tatiller81 = "31.12.2007";
         d.Tatiller82 = "03.01.2008";
       },
       "CTNNNNNCTNNNNNCTNNNNNCTNNNNNCTT"},
      // 1 January 2008 is a Tuesday.
      {"Range over the year end marks its January days", "01", "2008",
       [](CalendarMasterData& d) {
         // The same range seen from January 2008 marks days 1 to 3.
         d.Tatiller81 = "31.12.2007";
         d.Tatiller82 = "03.01.2008";
       },
       "TTTNCTNNNNNCTNNNNNCTNNNNNCTNNNN"},
  };
  // Every row builds from a fresh LessonMonth, so no row's edit carries over into the next row.
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarMasterData data = LessonMonth(c.month, c.year);
    if (c.edit) c.edit(data);
    // One call reads the month, builds the calendar and gathers the notices.
    const CalendarBuild build = ComputeAccrualMonth(data);
    EXPECT_EQ(build.status, c.status);
    EXPECT_EQ(MarksOf(build.calendar), c.marks);
    EXPECT_EQ(build.calendar.FeastEveDay, c.feastEveDay);
    EXPECT_EQ(build.calendar.RepublicDayEve, c.republicDayEve);
    // Whole texts are compared, including their order.
    EXPECT_EQ(TextsOf(build.notices), c.messages);
    EXPECT_EQ(build.notices.errorFlag, c.errorFlag);
  }
}

TEST(Calendar, ExamWeekMissingIsReportedWithoutClosingAnything) {
  CalendarMasterData data = LessonMonth("01", "2016");
  data.YukTuru = "Sınav";
  data.Tatiller121 = "28.12.2015";
  data.Tatiller122 = "08.01.2016";
  const CalendarBuild build = ComputeAccrualMonth(data);
  // The status must match before the other checks, because ExamKind and ExamFrom below are checked
  // against a missing week.
  ASSERT_EQ(build.status, CalendarStatus::ExamWeekMissing);
  // 999 would make the windows opened afterwards drop their rows at closing.
  EXPECT_EQ(build.notices.errorFlag, 1);
  // A missing exam week asks for a beep; the found-week test below expects none.
  EXPECT_TRUE(build.notices.beep);
  ASSERT_EQ(build.notices.messages.size(), 1u);
  // "HATA:" is the title and "TamamHata1" the layout spec that ShowCalendarMessages hands to the
  // message box.
  EXPECT_EQ(build.notices.messages[0].title, "HATA:");
  EXPECT_EQ(build.notices.messages[0].spec, "TamamHata1");
  // With no week found, the kind is 0 and the start is the unset marker.
  EXPECT_EQ(build.calendar.ExamKind, 0);
  EXPECT_EQ(build.calendar.ExamFrom, "00.00.0000");
}

TEST(Calendar, ExamWeekFoundIsKeptWithTheCalendar) {
  CalendarMasterData data = LessonMonth("01", "2016");
  data.YukTuru = "Sınav";
  data.Tatiller121 = "11.01.2016";
  data.Tatiller122 = "22.01.2016";
  const CalendarBuild build = ComputeAccrualMonth(data);
  // Kind 3 is the final exams; FindExamWeek's table gives 1 and 2 for the two midterms.
  EXPECT_EQ(build.calendar.ExamKind, 3);
  EXPECT_EQ(build.calendar.ExamFrom, "11.01.2016");
  EXPECT_EQ(build.calendar.ExamTo, "22.01.2016");
  EXPECT_FALSE(build.notices.beep);
}

TEST(Calendar, FeastDateThatCannotBeReadIsReportedAsTheFeastDateFault) {
  CalendarMasterData data = LessonMonth("07", "2016");
  // The 31st of February does not exist; it is reported with the same text as unset feast dates
  // but under spec "HataTamam1", and the build still finishes as Built without a feast eve.
  data.Tatiller61 = "31.02.2016";
  const CalendarBuild build = ComputeAccrualMonth(data);
  EXPECT_EQ(build.status, CalendarStatus::Built);
  ASSERT_EQ(build.notices.messages.size(), 1u);
  EXPECT_EQ(build.notices.messages[0].text, kFeastDatesWrong);
  EXPECT_EQ(build.notices.messages[0].title, "HATA:");
  EXPECT_EQ(build.notices.messages[0].spec, "HataTamam1");
  EXPECT_EQ(build.calendar.FeastEveDay, 0u);
}

// A new home has no feast dates yet: its first start says where they are typed.
TEST(Calendar, TheFeastMessageSaysWhereTheDatesAreTyped) {
  const std::string message = kFeastDatesWrong;
  // rfind with position 0 can only match at the start, so a result of 0 means the message begins
  // with that headline.
  EXPECT_EQ(message.rfind("Dini Tatil tarihleri hatalı", 0), 0u);
  EXPECT_NE(message.find("\"-Ana veriler\""), std::string::npos);
  // The page caption is looked up by the TaxHoliday enum, so renaming the page updates the
  // expected text too.
  const std::string page = kMasterDataPageCaptions[static_cast<std::size_t>(MasterDataPage::TaxHoliday)];
  EXPECT_NE(message.find("\"" + page + "\""), std::string::npos);
}

TEST(Calendar, FillsTheMonthValues) {
  struct Case {
    std::string month, year;
    int accrualMonth, budgetYear, days;
    std::string name, yearText;
  };
  // 1900 is not a leap year because it is a century not divisible by 400, while 2000 is; the
  // one-digit month "1" is read as January.
  const std::vector<Case> cases = {
      {"02", "2016", 2, 2016, 29, "Şubat", "2016"}, {"02", "2015", 2, 2015, 28, "Şubat", "2015"},
      {"02", "1900", 2, 1900, 28, "Şubat", "1900"}, {"02", "2000", 2, 2000, 29, "Şubat", "2000"},
      {"04", "2016", 4, 2016, 30, "Nisan", "2016"}, {"12", "2016", 12, 2016, 31, "Aralık", "2016"},
      {"1", "2024", 1, 2024, 31, "Ocak", "2024"},   {"08", "2017", 8, 2017, 31, "Ağustos", "2017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month + "." + c.year);
    const CalendarBuild build = ComputeAccrualMonth(LessonMonth(c.month, c.year));
    EXPECT_EQ(build.status, CalendarStatus::Built);
    EXPECT_EQ(build.calendar.AccrualMonth, c.accrualMonth);
    EXPECT_EQ(build.calendar.BudgetYear, c.budgetYear);
    EXPECT_EQ(build.calendar.DaysInAccrualMonth, c.days);
    EXPECT_EQ(build.calendar.AccrualMonthName, c.name);
    EXPECT_EQ(build.calendar.BudgetYearText, c.yearText);
  }
}

TEST(Calendar, MonthOrYearThatIsNotANumberBuildsNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"13", "2016"}, {"00", "2016"}, {"ab", "2016"}, {"", "2016"}, {"07", ""}, {"07", "20x6"}, {"-1", "2016"}};
  for (const auto& [month, year] : cases) {
    SCOPED_TRACE("'" + month + "' '" + year + "'");
    const CalendarBuild build = ComputeAccrualMonth(LessonMonth(month, year));
    EXPECT_EQ(build.status, CalendarStatus::MonthUnreadable);
    EXPECT_EQ(build.calendar.DaysInAccrualMonth, 0);
    // The clerk is told, and the flag keeps the task windows from working on no month.
    ASSERT_EQ(build.notices.messages.size(), 1u);
    // The message quotes the raw texts as typed, even when they are empty.
    EXPECT_EQ(build.notices.messages[0].text, "Ait olduğu ay \"" + month + "\" ve bütçe yılı \"" + year +
                                                  "\" okunamadı: ay 1 ile 12 arasında, yıl dört rakamla yazılmalıdır.");
    EXPECT_EQ(build.notices.messages[0].title, "HATA:");
    EXPECT_EQ(build.notices.messages[0].spec, "TamamHata1");
    EXPECT_EQ(build.notices.errorFlag, 1);
  }
}

TEST(Calendar, BuildWithoutAMonthBuildsNothing) {
  MonthCalendar calendar;  // no month set
  calendar.DaysInAccrualMonth = 31;
  CalendarNotices notices;
  // Called directly with no month, BuildMonthCalendar returns MonthUnreadable and adds no message
  // (ComputeAccrualMonth is the one that reports), and it leaves DayMarks untouched even though
  // the day count is set to 31.
  EXPECT_EQ(BuildMonthCalendar(calendar, LessonMonth("07", "2016"), notices), CalendarStatus::MonthUnreadable);
  EXPECT_TRUE(notices.messages.empty());
  EXPECT_EQ(calendar.DayMarks[0], "");
}

TEST(Calendar, RebuildLeavesNothingOfThePreviousBuild) {
  CalendarMasterData data = LessonMonth("07", "2016");
  data.YukTuru = "Sınav";
  // The first build has a first-midterm week (kind 1) and the Ramazan eve on day 4, so the rebuild
  // must clear both.
  data.Tatiller101 = "11.07.2016";
  data.Tatiller102 = "16.07.2016";
  CalendarBuild build = ComputeAccrualMonth(data);
  ASSERT_EQ(build.calendar.FeastEveDay, 4u);
  ASSERT_EQ(build.calendar.ExamKind, 1);

  // The clerk moves the feast to September and goes back to lessons.
  data.YukTuru = "Ders";
  data.Tatiller61 = "05.09.2016";
  data.Tatiller62 = "07.09.2016";
  CalendarNotices notices;
  // The rebuild reuses build.calendar, so any stale T from the exam month, the old eve or the old
  // ExamFrom would show up in the checks below.
  EXPECT_EQ(BuildMonthCalendar(build.calendar, data, notices), CalendarStatus::Built);
  // 1 July 2016 is a Friday.
  EXPECT_EQ(MarksOf(build.calendar), "NCTNNNNNCTNNNNNCTNNNNNCTNNNNNCT");
  EXPECT_EQ(build.calendar.FeastEveDay, 0u);
  EXPECT_EQ(build.calendar.ExamKind, 0);
  EXPECT_EQ(build.calendar.ExamFrom, "00.00.0000");
  EXPECT_TRUE(notices.messages.empty());
}

TEST(Calendar, NamesEveryDayByItsWeekday) {
  // 1 January 2024 is a Monday.
  const CalendarBuild build = ComputeAccrualMonth(LessonMonth("01", "2024"));
  // Short weekday names, starting with Monday.
  const std::vector<std::string> firstWeek = {"Pt", "Sa", "Ça", "Pe", "Cu", "Ct", "Pa"};
  for (int d = 1; d <= 7; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(build.calendar.DayShortNames[d - 1], firstWeek[d - 1]);
    // Index d + 20 holds day d + 21, exactly three weeks later, so it has the same weekday name.
    EXPECT_EQ(build.calendar.DayShortNames[d + 20], firstWeek[d - 1]);  // day d + 21, three weeks on
  }
  EXPECT_EQ(build.calendar.DayShortNames[30], "Ça");  // 31 January 2024 is a Wednesday
  EXPECT_EQ(MarksOf(build.calendar), "TNNNNCTNNNNNCTNNNNNCTNNNNNCTNNN");

  // 1 June 2016 is a Wednesday; June has no 31st.
  const CalendarBuild june = ComputeAccrualMonth(LessonMonth("06", "2016"));
  EXPECT_EQ(june.calendar.DayShortNames[0], "Ça");
  EXPECT_EQ(june.calendar.DayShortNames[29], "Pe");
  // A slot past the month's end gets no name but the mark "O".
  EXPECT_EQ(june.calendar.DayShortNames[30], "");
  EXPECT_EQ(june.calendar.DayMarks[30], "O");
}

TEST(Calendar, RepublicDayEveIsTheTwentyEighthOfOctoberOnly) {
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    MonthCalendar calendar;
    calendar.AccrualMonth = month;
    calendar.BudgetYear = 2016;
    // The value 99 shows that SetRepublicDayEve also clears the field outside October instead of
    // leaving it as it was.
    calendar.RepublicDayEve = 99;
    SetRepublicDayEve(calendar);
    EXPECT_EQ(calendar.RepublicDayEve, month == 10 ? 28u : 0u);
  }
}

TEST(Calendar, MarkDateRangeMarksOnlyDaysOfTheAccrualMonth) {
  struct Case {
    std::string name;
    int month, year, days;
    std::string from, to;
    std::vector<int> marked;
  };
  // Only days of AccrualMonth in BudgetYear between from and to, both included, take the mark;
  // unset, impossible or reversed pairs mark nothing.
  const std::vector<Case> cases = {
      {"inside the month", 7, 2016, 31, "05.07.2016", "07.07.2016", {5, 6, 7}},
      {"one day", 2, 2016, 29, "29.02.2016", "29.02.2016", {29}},
      {"unset start", 7, 2016, 31, "00.00.0000", "07.07.2016", {}},
      {"unset end", 7, 2016, 31, "05.07.2016", "00.00.0000", {}},
      {"date that does not exist", 2, 2016, 29, "27.02.2016", "31.02.2016", {}},
      {"end before start", 7, 2016, 31, "07.07.2016", "05.07.2016", {}},
      {"runs past the end of the month", 4, 2016, 30, "29.04.2016", "03.05.2016", {29, 30}},
      {"began in the month before", 5, 2016, 31, "29.04.2016", "03.05.2016", {1, 2, 3}},
      {"short February", 2, 2015, 28, "27.02.2015", "02.03.2015", {27, 28}},
      {"same month of another year", 7, 2016, 31, "05.07.2015", "07.07.2015", {}},
      {"stale range ending in the budget year", 12, 2007, 31, "31.12.2006", "03.01.2007", {}},
      {"range starting in the budget year, ending in a later January", 1, 2007, 31, "31.12.2007", "02.01.2008", {}},
      {"range over the year end, its January", 1, 2008, 31, "31.12.2007", "02.01.2008", {1, 2}},
      // A range that holds the whole month marks the whole month, not none of it.
      {"from the month before to the month after", 7, 2016, 31, "30.06.2016", "02.08.2016", {1,  2,  3,  4,  5,  6,  7,
                                                                                             8,  9,  10, 11, 12, 13, 14,
                                                                                             15, 16, 17, 18, 19, 20, 21,
                                                                                             22, 23, 24, 25, 26, 27, 28,
                                                                                             29, 30, 31}},
      {"over a whole short February", 2, 2016, 29, "31.12.2015", "01.03.2016", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                                                11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                                                21, 22, 23, 24, 25, 26, 27, 28, 29}},
      {"ending on the last day", 4, 2016, 30, "28.03.2016", "30.04.2016", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                                           11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                                           21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
      {"starting the day after the month", 4, 2016, 30, "01.05.2016", "10.06.2016", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonthCalendar calendar;
    calendar.AccrualMonth = c.month;
    calendar.BudgetYear = c.year;
    calendar.DaysInAccrualMonth = c.days;
    // Unmarked slots start as "-", so the expected text begins as 31 dashes; days past
    // DaysInAccrualMonth also stay "-".
    calendar.DayMarks.fill("-");
    MarkDateRange(calendar, c.from, c.to, "T");
    std::string expected(31, '-');
    for (int d : c.marked) expected[d - 1] = 'T';
    EXPECT_EQ(MarksOf(calendar), expected);
  }
}

TEST(Calendar, FindsTheExamWeekThatStartsInTheAccrualMonth) {
  struct Case {
    std::string name;
    std::string month, year;
    std::string mid1From, mid2From, finalFrom;
    int kind;
    std::string from;
  };
  const std::vector<Case> cases = {
      {"final exams", "01", "2016", "00.00.0000", "00.00.0000", "11.01.2016", 3, "11.01.2016"},
      {"first midterm before the final", "01", "2016", "04.01.2016", "00.00.0000", "11.01.2016", 1, "04.01.2016"},
      {"second midterm", "04", "2016", "07.03.2016", "18.04.2016", "06.06.2016", 2, "18.04.2016"},
      {"week that started in the previous month", "01", "2016", "00.00.0000", "00.00.0000", "28.12.2015", 0,
       "00.00.0000"},
      {"same month of another year", "01", "2016", "00.00.0000", "00.00.0000", "11.01.2015", 0, "00.00.0000"},
      {"month written with one digit", "1", "2016", "00.00.0000", "00.00.0000", "11.01.2016", 3, "11.01.2016"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarMasterData data = LessonMonth(c.month, c.year);
    data.Tatiller101 = c.mid1From;
    // The first-midterm end is set only when that week has a start, so an unset start is paired
    // with an unset end.
    data.Tatiller102 = c.mid1From == "00.00.0000" ? "00.00.0000" : "09.01.2016";
    data.Tatiller111 = c.mid2From;
    data.Tatiller121 = c.finalFrom;
    // Every row shares the same final end, so only the starts decide which week is found.
    data.Tatiller122 = "22.01.2016";
    CalendarNotices notices;
    const ExamWeek week = FindExamWeek(data, notices);
    EXPECT_EQ(week.kind, c.kind);
    EXPECT_EQ(week.from, c.from);
    // A missing week resets the end as well; each row uses month "01" or "1" of 2016, so the
    // January message is the one expected.
    if (c.kind == 0) {
      EXPECT_EQ(week.to, "00.00.0000");
      EXPECT_EQ(TextsOf(notices), std::vector<std::string>{kNoExamWeekJanuary2016});
    } else {
      EXPECT_TRUE(notices.messages.empty());
    }
    for (const CalendarMessage& message : notices.messages) {
      EXPECT_EQ(message.title, "HATA:");
      EXPECT_EQ(message.spec, "TamamHata1");
    }
  }
}

TEST(Calendar, NoExamWeekMessageNamesTheMonthAndYear) {
  CalendarNotices notices;
  const ExamWeek week = FindExamWeek(LessonMonth("11", "2016"), notices);
  EXPECT_EQ(week.kind, 0);
  EXPECT_EQ(TextsOf(notices), std::vector<std::string>{"Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\r"
                                                       "Kasım 2016 içinde tanımlı sınav haftası yok"});
}

TEST(Calendar, ValidatesOneHolidayRange) {
  struct Case {
    std::string name;
    int kind;
    std::string from, to, teachingYear;
    int faults;
    std::string message;  // empty: none
  };
  // Kinds: 1 Ramazan of 3 days, 2 Kurban of 4 days, 3 and 4 unforeseen holidays, 5 and 6 midterms,
  // 7 final exams. The rows expect 1 fault for a wrong length, 2 for a reversed or impossible
  // pair, 3 for dates outside the teaching year or an unset end, and 4 when kind 1 or 7 is unset;
  // unset kinds 3, 4 and 6 count 0.
  const std::vector<Case> cases = {
      {"Ramazan of 3 days", 1, "05.07.2016", "07.07.2016", "2015-2016", 0, ""},
      {"Ramazan of 4 days", 1, "05.07.2016", "08.07.2016", "2015-2016", 1, "Ramazan tatili tarihi hatalı"},
      {"Ramazan 2019 of 3 days", 1, "05.06.2019", "07.06.2019", "2018-2019", 0, ""},
      {"Ramazan 2019 of 4 days", 1, "05.06.2019", "08.06.2019", "2018-2019", 1, "Ramazan tatili tarihi hatalı"},
      {"Ramazan unset", 1, "00.00.0000", "00.00.0000", "2015-2016", 4, "Ramazan tatili tarihi hatalı"},
      {"Kurban of 4 days", 2, "12.09.2016", "15.09.2016", "2016-2017", 0, ""},
      {"Kurban of 3 days", 2, "12.09.2016", "14.09.2016", "2016-2017", 1, "Kurban tatili tarihi hatalı"},
      {"Kurban outside the teaching year", 2, "12.09.2016", "15.09.2016", "2014-2015", 3,
       "Kurban tatili tarihi hatalı"},
      {"Kurban in the second year", 2, "01.09.2017", "04.09.2017", "2016-2017", 0, ""},
      {"end before start", 3, "10.11.2016", "08.11.2016", "2016-2017", 2, "Öngörülmemiş 1.Tatil tarihi hatalı"},
      {"unforeseen holiday unset", 3, "00.00.0000", "00.00.0000", "2016-2017", 0, ""},
      {"second unforeseen holiday unset", 4, "00.00.0000", "00.00.0000", "2016-2017", 0, ""},
      {"second midterm unset", 6, "00.00.0000", "00.00.0000", "2016-2017", 0, ""},
      {"only the end unset", 3, "08.11.2016", "00.00.0000", "2016-2017", 3, "Öngörülmemiş 1.Tatil tarihi hatalı"},
      // Kind 4 is reported under the name of kind 3, as the clerks know it.
      {"second unforeseen holiday reported under the first one's name", 4, "10.11.2016", "08.11.2016", "2016-2017", 2,
       "Öngörülmemiş 1.Tatil tarihi hatalı"},
      {"holiday over the new year", 3, "31.12.2016", "02.01.2017", "2016-2017", 0, ""},
      {"date that does not exist", 3, "31.02.2016", "02.03.2016", "2015-2016", 2, "Öngörülmemiş 1.Tatil tarihi hatalı"},
      {"midterm of one day", 5, "14.11.2016", "14.11.2016", "2016-2017", 0, ""},
      {"midterm of 12 days", 6, "03.04.2017", "14.04.2017", "2016-2017", 0, ""},
      {"final exams of 12 days", 7, "02.01.2017", "13.01.2017", "2016-2017", 0, ""},
      {"final exams unset", 7, "00.00.0000", "00.00.0000", "2016-2017", 4, "Final sınav tarihi hatalı"},
      {"first midterm reversed", 5, "14.11.2016", "13.11.2016", "2016-2017", 2, "1.Ara sınav tarihi hatalı"},
      {"second midterm reversed", 6, "14.04.2017", "13.04.2017", "2016-2017", 2, "2.Ara sınav tarihi hatalı"},
      // The year must be one of the two teaching years exactly.
      {"year 0016 is not 2016", 2, "12.09.0016", "15.09.0016", "2016-2017", 3, "Kurban tatili tarihi hatalı"},
      {"year 0201 is not part of 2016", 3, "10.11.0201", "10.11.0201", "2016-2017", 3,
       "Öngörülmemiş 1.Tatil tarihi hatalı"},
      {"unreadable year", 3, "10.11.20x6", "10.11.2016", "2016-2017", 3, "Öngörülmemiş 1.Tatil tarihi hatalı"},
      {"teaching year written with blanks", 2, "12.09.2016", "15.09.2016", "2016 - 2017", 0, ""},
      {"teaching year missing", 2, "12.09.2016", "15.09.2016", "", 3, "Kurban tatili tarihi hatalı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarNotices notices;
    EXPECT_EQ(ValidateHolidayRange(c.kind, c.from, c.to, c.teachingYear, notices), c.faults);
    EXPECT_EQ(HeadlinesOf(notices),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    for (const CalendarMessage& message : notices.messages) {
      EXPECT_EQ(message.title, "HATA:");
      EXPECT_EQ(message.spec, "TamamHata1");
    }
    // A single range check reports faults but never raises the error flag.
    EXPECT_EQ(notices.errorFlag, 0);
  }
}

// A wrong pair is told with the date at fault, why, and where it is typed:
// the clerk who saw only "Final sınav tarihi hatalı" had to hunt for a
// "-355 gün" marker on another page.
TEST(Calendar, AWrongHolidayRangeSaysWhichDateWhyAndWhereItIsTyped) {
  const std::string onTheTaxPage =
      "Tarihler, \"-Ana veriler\" düğmesiyle açılan pencerenin \"Vergi dilimleri-tatiller-sınav haftaları\" sayfasında "
      "girilir.";
  struct Case {
    std::string name;
    int kind;
    std::string from, to, teachingYear;
    std::string message;
  };
  // A reversed pair shows the span from end to start, both days counted, as a negative number:
  // 13.11 to 14.11 gives -2, and 30.01.2026 to 20.01.2027 gives -356. Lengths count both ends too,
  // so 19 to 22 March is 4 days.
  const std::vector<Case> cases = {
      {"finals ending a year before they start", 7, "20.01.2027", "30.01.2026", "2026-2027",
       "Final sınav tarihi hatalı\r\r"
       "Bitiş tarihi (30.01.2026) başlangıç tarihinden (20.01.2027) önce: -356 gün\r\r" +
           onTheTaxPage},
      {"finals never typed", 7, "00.00.0000", "00.00.0000", "2026-2027",
       "Final sınav tarihi hatalı\r\rBaşlangıç tarihi girilmemiş (00.00.0000)\r"
       "Bitiş tarihi girilmemiş (00.00.0000)\r\r" +
           onTheTaxPage},
      {"finals outside the teaching year", 7, "04.01.2027", "16.01.2027", "2025-2026",
       "Final sınav tarihi hatalı\r\rBaşlangıç tarihi 04.01.2027 öğretim yılı \"2025-2026\" içinde değil\r"
       "Bitiş tarihi 16.01.2027 öğretim yılı \"2025-2026\" içinde değil\r\r" +
           onTheTaxPage},
      {"a day that does not exist", 3, "31.02.2027", "02.03.2027", "2026-2027",
       "Öngörülmemiş 1.Tatil tarihi hatalı\r\rBaşlangıç tarihi \"31.02.2027\" bir tarih değil (gg.aa.yyyy)\r\r" +
           onTheTaxPage},
      {"a feast one day too long", 1, "19.03.2026", "22.03.2026", "2025-2026",
       "Ramazan tatili tarihi hatalı\r\rSüresi 4 gün; 3 gün olmalı\r\r" + onTheTaxPage},
      {"a midterm week is typed in the holiday file", 5, "14.11.2026", "13.11.2026", "2026-2027",
       "1.Ara sınav tarihi hatalı\r\rBitiş tarihi (13.11.2026) başlangıç tarihinden (14.11.2026) önce: -2 gün\r\r"
       "Ara sınav haftaları çalışma klasöründeki \"tatiller.txt\" dosyasının \"1.Ara:\" satırında girilir."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarNotices notices;
    (void)ValidateHolidayRange(c.kind, c.from, c.to, c.teachingYear, notices);
    EXPECT_EQ(TextsOf(notices), std::vector<std::string>{c.message});
  }
}

TEST(Calendar, HolidayKindOutsideOneToSevenIsRefused) {
  CalendarNotices notices;
  // Kinds 0 and 8 throw instead of returning a count.
  EXPECT_THROW((void)ValidateHolidayRange(0, "01.01.2016", "01.01.2016", "2015-2016", notices), std::out_of_range);
  EXPECT_THROW((void)ValidateHolidayRange(8, "01.01.2016", "01.01.2016", "2015-2016", notices), std::out_of_range);
}

TEST(Calendar, ValidatesAllRangesAndTheExamWeek) {
  CalendarMasterData good = LessonMonth("01", "2016");
  good.Tatiller121 = "11.01.2016";
  good.Tatiller122 = "22.01.2016";
  CalendarNotices none;
  // In a lesson month, valid pairs give 0 faults and no messages.
  EXPECT_EQ(ValidateHolidayRanges(good, none), 0);
  EXPECT_TRUE(none.messages.empty());

  good.YukTuru = "Sınav";
  // In an exam month, the final week starting in January also passes the exam-week check.
  EXPECT_EQ(ValidateHolidayRanges(good, none), 0);
  EXPECT_TRUE(none.messages.empty());

  CalendarMasterData bad = good;
  bad.Tatiller62 = "08.07.2016";  // a Ramazan of 4 days: 1 fault
  bad.Tatiller91 = "10.11.2016";  // end before start: 2 faults
  bad.Tatiller92 = "08.11.2016";
  bad.Tatiller121 = "28.12.2015";  // valid pair, but the week started in December: 1 fault
  CalendarNotices notices;
  // 1 for the Ramazan length + 2 for the reversed unforeseen pair + 1 for the missing exam week =
  // 4, reported in that order.
  EXPECT_EQ(ValidateHolidayRanges(bad, notices), 4);
  EXPECT_EQ(HeadlinesOf(notices),
            (std::vector<std::string>{"Ramazan tatili tarihi hatalı", "Öngörülmemiş 1.Tatil tarihi hatalı",
                                      kNoExamWeekJanuary2016}));

  bad.YukTuru = "Ders";
  CalendarNotices lessons;
  // A lesson month skips the exam-week check: 3 faults in 2 messages.
  EXPECT_EQ(ValidateHolidayRanges(bad, lessons), 3);
  EXPECT_EQ(lessons.messages.size(), 2u);
}

TEST(Calendar, ShowsItsMessagesInOrder) {
  // Holds on to every message box shown while it is in scope, so the test can read them back
  // through box->Shown().
  ScopedScriptedMessageBox box;
  CalendarNotices notices;
  notices.messages = {{"Dini Tatil tarihleri hatalı", "HATA:", "HataTamam1"},
                      {kNoExamWeekJanuary2016, "HATA:", "TamamHata1"}};
  // Each message is shown in order, with its text as the message, its title, and its spec as
  // layout.spec.
  ShowCalendarMessages(notices);
  ASSERT_EQ(box->Shown().size(), 2u);
  EXPECT_EQ(box->Shown()[0].message, "Dini Tatil tarihleri hatalı");
  EXPECT_EQ(box->Shown()[0].layout.spec, "HataTamam1");
  EXPECT_EQ(box->Shown()[1].message, kNoExamWeekJanuary2016);
  EXPECT_EQ(box->Shown()[1].title, "HATA:");
}

TEST(Calendar, ReadsItsFieldsFromTheMasterDataRecord) {
  const Record anaveriler{{"Aitolduguay", "07"},        {"Butceyili", "2016"},         {"Ogretimyili", "2015-2016"},
                          {"YukTuru", "Sınav"},         {"Tatiller61", "05.07.2016"},  {"Tatiller62", "07.07.2016"},
                          {"Tatiller91", "01.02.2016"}, {"Tatiller122", "22.01.2016"}, {"Tatiller131", "01.01.2016"}};
  const CalendarMasterData data = CalendarMasterDataFrom(anaveriler);
  EXPECT_EQ(data.Aitolduguay, "07");
  EXPECT_EQ(data.Butceyili, "2016");
  EXPECT_EQ(data.Ogretimyili, "2015-2016");
  EXPECT_EQ(data.YukTuru, "Sınav");
  // HolidayPair(data, k) reads the fields Tatiller(k+5)1 and Tatiller(k+5)2: kind 1 is 61/62, kind
  // 4 is 91 and kind 7 is 122.
  EXPECT_EQ(HolidayPair(data, 1).from, "05.07.2016");
  EXPECT_EQ(HolidayPair(data, 1).to, "07.07.2016");
  EXPECT_EQ(HolidayPair(data, 4).from, "01.02.2016");
  EXPECT_EQ(HolidayPair(data, 7).to, "22.01.2016");
}

}  // namespace
}  // namespace core
