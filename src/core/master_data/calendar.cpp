/*
 * Builds the day-by-day calendar of the accrual month from the calendar fields of the master-data
 * record, and checks the seven holiday and exam date pairs those fields hold.
 * CalendarMasterDataFrom copies the fields. ComputeAccrualMonth reads the month and year, then
 * BuildMonthCalendar marks every one of the 31 day slots: weekday, feast and Republic Day eves,
 * national holidays, holiday pairs 1..4 and, for an exam load, the days outside the exam week.
 * Messages and the error flag are gathered in CalendarNotices, which ShowCalendarMessages later
 * shows. ValidateHolidayRanges runs the same pair checks for the master-data window.
 */
#include "core/master_data/calendar.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "core/base/date_routines.h"
#include "core/master_data/holiday_file.h"
#include "core/master_data/master_data.h"
#include "core/master_data/master_data_pages.h"
#include "core/base/message_box.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/base/text_routines.h"

namespace core {

namespace {

// chrono's day, month and year convert to numbers only by an explicit cast; these give plain ints
// for comparison with the calendar's fields.
int DayOf(const std::chrono::year_month_day& date) { return static_cast<int>(static_cast<unsigned>(date.day())); }
int MonthOf(const std::chrono::year_month_day& date) { return static_cast<int>(static_cast<unsigned>(date.month())); }
int YearOf(const std::chrono::year_month_day& date) { return static_cast<int>(date.year()); }

// Pads to the two digits of a dd.mm.yyyy text: 7 gives "07", 30 stays "30".
std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

bool IsExamMode(const CalendarMasterData& data) { return data.YukTuru == kExamLoadType; }

// Any number outside 1..12 gives an empty name; FindExamWeek passes 0 when the month cannot be
// read.
std::string MonthNameOf(int month) { return month >= 1 && month <= 12 ? std::string(MonthNames[month - 1]) : ""; }

// Kind numbers are those of HolidayPair; any number not listed, kind 7 among them, is reported as
// the final exam.
const char* HolidayKindName(int kind) {
  switch (kind) {
    case 1: return "Ramazan tatili";
    case 2: return "Kurban tatili";
    // Both unforeseen holidays are reported under the first one's name, as the
    // clerks have always read it.
    case 3:
    case 4: return "Öngörülmemiş 1.Tatil";
    case 5: return "1.Ara sınav";
    case 6: return "2.Ara sınav";
    default: return "Final sınav";
  }
}

// Four digits at the year's place of a date text, exactly as written.
std::optional<std::string_view> YearTextOfDate(std::string_view date) {
  // A date text is dd.mm.yyyy, so the year is the four characters from offset 6: "01.10.2015"
  // gives "2015". A blank among them is refused whatever ReadDigits makes of it.
  if (date.size() != 10) return std::nullopt;
  const std::string_view year = date.substr(6, 4);
  if (!ReadDigits(year) || year.find(' ') != std::string_view::npos) return std::nullopt;
  return year;
}

// The two years of a teaching year "2015-2016", each four digits; a side that
// is not four digits gives no year.
std::vector<std::string> TeachingYears(std::string_view Ogretimyili) {
  // "2015-2016" gives {"2015", "2016"}, "2015-16" only {"2015"}; without a dash the whole text is
  // the first side and the second is empty.
  std::vector<std::string> years;
  const auto dash = Ogretimyili.find('-');
  std::string_view sides[2] = {Ogretimyili.substr(0, dash),
                               dash == std::string_view::npos ? std::string_view{} : Ogretimyili.substr(dash + 1)};
  for (std::string_view side : sides) {
    side = TrimBlanks(side);
    if (side.size() == 4 && ReadDigits(side)) years.emplace_back(side);
  }
  return years;
}

// The year is compared as text, so it must equal one side exactly.
bool YearIsInTeachingYear(std::string_view date, const std::vector<std::string>& teachingYears) {
  const auto year = YearTextOfDate(date);
  return year && std::find(teachingYears.begin(), teachingYears.end(), *year) != teachingYears.end();
}

// Why a pair is wrong and where its dates are typed: the line that names the
// pair alone left the clerk to guess which of its dates, and on which page.
std::string HolidayRangeFault(int kind, std::string_view from, std::string_view to, std::string_view Ogretimyili,
                              const HolidayPeriodMeasure& measure) {
  // Reasons are joined with "\r", one per fault found, so the clerk sees every fault of the pair
  // at once.
  std::string reasons;
  const auto reason = [&reasons](const std::string& text) { reasons += (reasons.empty() ? "" : "\r") + text; };
  const std::vector<std::string> teachingYears = TeachingYears(Ogretimyili);
  const std::pair<const char*, std::string_view> ends[] = {{"Başlangıç", from}, {"Bitiş", to}};
  bool readable = true;
  // An end that is unset or unreadable clears readable; a readable end skips that step with
  // continue, after its teaching-year check.
  for (const auto& [which, date] : ends) {
    if (date == kUnsetDate) {
      reason(std::string(which) + " tarihi girilmemiş (" + kUnsetDate + ")");
    } else if (!ReadDateText(date)) {
      reason(std::string(which) + " tarihi \"" + std::string(date) + "\" bir tarih değil (gg.aa.yyyy)");
    } else {
      if (!YearIsInTeachingYear(date, teachingYears)) {
        reason(std::string(which) + " tarihi " + std::string(date) + " öğretim yılı \"" + std::string(Ogretimyili) +
               "\" içinde değil");
      }
      continue;
    }
    readable = false;
  }
  // The length tests need both ends read. measure.length counts both ends, so a reversed pair
  // shows a negative count such as -2.
  if (readable && measure.length < 0) {
    reason("Bitiş tarihi (" + std::string(to) + ") başlangıç tarihinden (" + std::string(from) +
           ") önce: " + std::to_string(measure.length) + " gün");
  } else if (readable && measure.faults == 0 && (kind == 1 || kind == 2)) {
    reason("Süresi " + std::to_string(measure.length) + " gün; " + (kind == 1 ? "3" : "4") + " gün olmalı");
  }
  // Midterm weeks (5, 6) point to the holiday file's line; every other kind, the final exam
  // included, points to the tax-holiday page of the master data.
  const std::string where = kind == 5 || kind == 6
                                ? std::string("Ara sınav haftaları çalışma klasöründeki \"") + kHolidayFileName +
                                      "\" dosyasının \"" + std::string(HolidayFileLabel(kind)) + "\" satırında girilir."
                                : std::string("Tarihler, \"-Ana veriler\" düğmesiyle açılan pencerenin \"") +
                                      kMasterDataPageCaptions[static_cast<std::size_t>(MasterDataPage::TaxHoliday)] +
                                      "\" sayfasında girilir.";
  return std::string(HolidayKindName(kind)) + " tarihi hatalı\r\r" + reasons + "\r\r" + where;
}

}  // namespace

// Four plain fields and fourteen holiday texts: seven pairs, each a start (..1) and an end (..2).
CalendarMasterData CalendarMasterDataFrom(const Record& anaveriler) {
  CalendarMasterData data;
  data.Aitolduguay = anaveriler.Get("Aitolduguay");
  data.Butceyili = anaveriler.Get("Butceyili");
  data.Ogretimyili = anaveriler.Get("Ogretimyili");
  data.YukTuru = anaveriler.Get("YukTuru");
  data.Tatiller61 = anaveriler.Get("Tatiller61");
  data.Tatiller62 = anaveriler.Get("Tatiller62");
  data.Tatiller71 = anaveriler.Get("Tatiller71");
  data.Tatiller72 = anaveriler.Get("Tatiller72");
  data.Tatiller81 = anaveriler.Get("Tatiller81");
  data.Tatiller82 = anaveriler.Get("Tatiller82");
  data.Tatiller91 = anaveriler.Get("Tatiller91");
  data.Tatiller92 = anaveriler.Get("Tatiller92");
  data.Tatiller101 = anaveriler.Get("Tatiller101");
  data.Tatiller102 = anaveriler.Get("Tatiller102");
  data.Tatiller111 = anaveriler.Get("Tatiller111");
  data.Tatiller112 = anaveriler.Get("Tatiller112");
  data.Tatiller121 = anaveriler.Get("Tatiller121");
  data.Tatiller122 = anaveriler.Get("Tatiller122");
  return data;
}

// Kinds: 1 and 2 the feasts, 3 and 4 the unforeseen holidays, 5 and 6 the midterms, 7 the final,
// as HolidayKindName names them. Any other kind throws.
HolidayPairTexts HolidayPair(const CalendarMasterData& data, int kind) {
  switch (kind) {
    case 1: return {data.Tatiller61, data.Tatiller62};
    case 2: return {data.Tatiller71, data.Tatiller72};
    case 3: return {data.Tatiller81, data.Tatiller82};
    case 4: return {data.Tatiller91, data.Tatiller92};
    case 5: return {data.Tatiller101, data.Tatiller102};
    case 6: return {data.Tatiller111, data.Tatiller112};
    case 7: return {data.Tatiller121, data.Tatiller122};
    default: throw std::out_of_range("holiday kind " + std::to_string(kind) + " is not 1..7");
  }
}

void RequireHolidayKind(int kind) {
  if (kind < kFirstHolidayKind || kind > kLastHolidayKind) {
    throw std::out_of_range("holiday kind " + std::to_string(kind) + " is not 1..7");
  }
}

// Shown one after another, in the order gathered.
void ShowCalendarMessages(const CalendarNotices& notices) {
  for (const CalendarMessage& message : notices.messages) TurkishMessageBox(message.text, message.title, message.spec);
}

// A working day has no colour, hence nullopt; any unknown mark likewise.
std::optional<Rgb> DayMarkColour(const std::string& mark) {
  if (mark == kSaturday) return Rgb{0xFF, 0x99, 0x00};
  if (mark == kHoliday) return Rgb{255, 0, 0};
  if (mark == kNoSuchDate) return Rgb{192, 192, 192};
  if (mark == kHalfDayEve) return Rgb{0x80, 0xFF, 0x80};
  return std::nullopt;
}

// "10" and "2016" give October 2016 with 31 days; the status then comes from BuildMonthCalendar.
CalendarBuild ComputeAccrualMonth(const CalendarMasterData& data) {
  CalendarBuild build;
  const auto month = ReadDigits(data.Aitolduguay);
  const auto year = ReadDigits(data.Butceyili);
  // Four digits, as the message asks: "0016" or "13" would build a calendar of
  // the first century and pay the month on its weekdays.
  if (!month || !year || *month < 1 || *month > 12 || *year < 1000 || *year > 9999) {
    // A month that cannot be read must not pass for a month without days.
    build.status = CalendarStatus::MonthUnreadable;
    build.notices.messages.push_back({"Ait olduğu ay \"" + data.Aitolduguay + "\" ve bütçe yılı \"" + data.Butceyili +
                                          "\" okunamadı: ay 1 ile 12 arasında, yıl dört rakamla yazılmalıdır.",
                                      "HATA:", "TamamHata1"});
    build.notices.errorFlag = 1;
    return build;
  }
  MonthCalendar& calendar = build.calendar;
  calendar.AccrualMonth = *month;
  calendar.BudgetYear = *year;
  calendar.DaysInAccrualMonth = DaysInMonth(*month, *year);
  calendar.AccrualMonthName = MonthNameOf(*month);
  // The budget year text is cut to four characters for display.
  calendar.BudgetYearText = CutText(data.Butceyili, 4);
  build.status = BuildMonthCalendar(calendar, data, build.notices);
  return build;
}

// The guard repeats the range test so a calendar filled by other code cannot index outside the
// month arrays.
CalendarStatus BuildMonthCalendar(MonthCalendar& calendar, const CalendarMasterData& data, CalendarNotices& notices) {
  if (calendar.AccrualMonth < 1 || calendar.AccrualMonth > 12 || calendar.BudgetYear < 1 ||
      calendar.BudgetYear > 9999) {
    return CalendarStatus::MonthUnreadable;
  }
  // The eves are found before the day loop, which turns a working day on an eve into a half day.
  FindFeastEveDay(calendar, data, notices);
  SetRepublicDayEve(calendar);
  // Reset so a build outside exam mode leaves no exam week from an earlier build.
  calendar.ExamKind = 0;
  calendar.ExamFrom = calendar.ExamTo = kUnsetDate;

  // The clamp keeps every date built below a real date, so a stored day count of 30 for February
  // cannot make an invalid year_month_day.
  const int daysInMonth =
      std::clamp(calendar.DaysInAccrualMonth, 0, DaysInMonth(calendar.AccrualMonth, calendar.BudgetYear));
  // All 31 slots are written; slots past the month's end get no name and the no-such-date mark.
  for (int d = 1; d <= 31; ++d) {
    std::string& shortName = calendar.DayShortNames[d - 1];
    std::string& mark = calendar.DayMarks[d - 1];
    if (d > daysInMonth) {
      shortName.clear();
      mark = kNoSuchDate;
      continue;
    }
    const std::chrono::year_month_day date{std::chrono::year{calendar.BudgetYear},
                                           std::chrono::month{static_cast<unsigned>(calendar.AccrualMonth)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    shortName = WeekDayShortNames[WeekdayOf(date) - 1];
    // The short name "Pa" marks a holiday and "Ct" a Saturday; every other day is a working day.
    mark = shortName == "Pa" ? kHoliday : shortName == "Ct" ? kSaturday : kWorkingDay;
    const auto day = static_cast<unsigned>(d);
    // Only a working day becomes a half day, so an eve on a weekend keeps its weekend mark.
    if (mark == kWorkingDay && (day == calendar.FeastEveDay || day == calendar.RepublicDayEve)) mark = kHalfDayEve;
  }

  // National holidays are holidays whatever the weekday; 15 July became one
  // by law late in 2016, so it is marked from 2017 on.
  struct NationalHoliday {
    int month, day, since;
  };
  // since 0 means every year: 15 July is marked in July 2017 but not in July 2016. day <=
  // daysInMonth keeps the index inside the month.
  static constexpr std::array<NationalHoliday, 7> kNationalHolidays = {
      {{1, 1, 0}, {4, 23, 0}, {5, 1, 0}, {5, 19, 0}, {7, 15, 2017}, {8, 30, 0}, {10, 29, 0}}};
  for (const auto& [month, day, since] : kNationalHolidays) {
    if (month == calendar.AccrualMonth && day <= daysInMonth && calendar.BudgetYear >= since) {
      calendar.DayMarks[day - 1] = kHoliday;
    }
  }

  // Only the feasts and the unforeseen holidays mark holidays here; pairs 5..7 are exam weeks.
  for (int kind = 1; kind <= 4; ++kind) {
    const HolidayPairTexts pair = HolidayPair(data, kind);
    MarkDateRange(calendar, pair.from, pair.to, kHoliday);
  }

  // A holiday swallows its half day; a feast eve on 28 October counts once, as 28 October.
  if (calendar.FeastEveDay != 0 && calendar.DayMarks[calendar.FeastEveDay - 1] == kHoliday) calendar.FeastEveDay = 0;
  if (calendar.RepublicDayEve != 0 && calendar.DayMarks[calendar.RepublicDayEve - 1] == kHoliday)
    calendar.RepublicDayEve = 0;
  // When both are 0 this changes nothing.
  if (calendar.FeastEveDay == calendar.RepublicDayEve) calendar.FeastEveDay = 0;

  if (!IsExamMode(data)) return CalendarStatus::Built;

  // exam.kind is 1..3 for the pair found (kind minus 4), 0 when none starts in this month.
  const ExamWeek exam = FindExamWeek(data, notices);
  calendar.ExamKind = exam.kind;
  calendar.ExamFrom = exam.from;
  calendar.ExamTo = exam.to;
  if (exam.kind == 0) {
    // Only the windows that need the exam week refuse to open; closing the
    // program here would lock the clerk out of the master data that can mend it.
    notices.beep = true;
    notices.errorFlag = 1;
    return CalendarStatus::ExamWeekMissing;
  }

  // Every day of the month outside the exam week is no day of exam duty.
  // The start was found by its month and year, so it has its ten characters;
  // the end may be anything the clerk left in the field, even empty, and then
  // marks nothing after the week.
  const auto part = [](std::string_view date, std::size_t first, std::size_t count) {
    return first < date.size() ? date.substr(first, count) : std::string_view{};
  };
  const std::string_view from = exam.from;
  const std::string_view to = exam.to;
  // A week "05.11.2016".."11.11.2016" in November marks 01.11.2016-04.11.2016 and
  // 12.11.2016-30.11.2016 as holidays.
  const int firstExamDay = ReadDigits(part(from, 0, 2)).value_or(0);
  const int lastExamDay = ReadDigits(part(to, 0, 2)).value_or(0);
  const std::string fromMonthYear = "." + std::string(part(from, 3, 2)) + "." + std::string(part(from, 6, 4));
  const std::string toMonthYear = "." + std::string(part(to, 3, 2)) + "." + std::string(part(to, 6, 4));
  if (firstExamDay - 1 >= 1) {
    MarkDateRange(calendar, "01" + fromMonthYear, TwoDigits(firstExamDay - 1) + fromMonthYear, kHoliday);
  }
  // An end in the next month, "02.12.2016", asks for 03.12-30.12, which MarkDateRange clips to
  // November and so marks nothing.
  if (lastExamDay + 1 <= daysInMonth) {
    MarkDateRange(calendar, TwoDigits(lastExamDay + 1) + toMonthYear, TwoDigits(daysInMonth) + toMonthYear, kHoliday);
  }
  return CalendarStatus::Built;
}

void MarkDateRange(MonthCalendar& calendar, std::string_view from, std::string_view to, std::string_view mark) {
  // A range whose end comes before its start marks nothing.
  const int days = DaysBetweenDates(from, to);
  if (days < 0) return;
  const auto first = ReadDateText(from);
  const auto last = ReadDateText(to);
  if (!first || !last || calendar.AccrualMonth < 1 || calendar.AccrualMonth > 12) return;
  // The days the range shares with the accrual month, whichever ends lie
  // outside it: a holiday from the month before to the month after covers
  // every day between.
  using namespace std::chrono;
  const sys_days monthStart{year{calendar.BudgetYear} / month{static_cast<unsigned>(calendar.AccrualMonth)} / day{1}};
  // The month's last index uses the stored day count, capped at 31 so the index stays inside
  // DayMarks.
  const long lastDayOfMonth = std::min<long>(calendar.DaysInAccrualMonth, 31);
  // Both ends are clipped to the month: 30.09.2016-02.10.2016 marks 1 and 2 October.
  const sys_days start = std::max(sys_days{*first}, monthStart);
  const sys_days end = std::min(sys_days{*last}, monthStart + std::chrono::days{lastDayOfMonth - 1});
  for (sys_days d = start; d <= end; d += std::chrono::days{1}) {
    calendar.DayMarks[static_cast<std::size_t>((d - monthStart).count())] = std::string(mark);
  }
}

void FindFeastEveDay(MonthCalendar& calendar, const CalendarMasterData& data, CalendarNotices& notices) {
  // Ramazan's start is tried before Kurban's; the first eve that falls in the accrual month wins.
  calendar.FeastEveDay = 0;
  for (const std::string* feastStart : {&data.Tatiller61, &data.Tatiller71}) {
    // The day before, read here rather than through PreviousDayOf, which would
    // show its message and set the process-wide flag behind the caller's back.
    const auto feast = ReadDateText(*feastStart);
    const std::optional<std::chrono::year_month_day> eve =
        feast ? std::optional{std::chrono::year_month_day{std::chrono::sys_days{*feast} - std::chrono::days{1}}}
              : std::nullopt;
    // An unreadable start ends the search with a message, even when the other feast would have
    // matched.
    if (!eve) {
      notices.messages.push_back({kFeastDatesWrong, "HATA:", "HataTamam1"});
      notices.errorFlag = 1;
      return;
    }
    // A feast starting 01.09.2017 has its eve on 31.08.2017, so it gives day 31 for August 2017.
    if (YearOf(*eve) == calendar.BudgetYear && MonthOf(*eve) == calendar.AccrualMonth) {
      calendar.FeastEveDay = static_cast<unsigned>(DayOf(*eve));
      return;
    }
  }
}

// The eve of the 29 October national holiday.
void SetRepublicDayEve(MonthCalendar& calendar) { calendar.RepublicDayEve = calendar.AccrualMonth == 10 ? 28 : 0; }

ExamWeek FindExamWeek(const CalendarMasterData& data, CalendarNotices& notices) {
  const auto month = ReadDigits(data.Aitolduguay);
  const auto year = ReadDigits(data.Butceyili);
  // Pairs 5, 6 and 7 are tried in order; a week belongs to the month its start date lies in.
  for (int kind = 5; kind <= 7; ++kind) {
    const HolidayPairTexts pair = HolidayPair(data, kind);
    const std::string_view from = pair.from;
    if (!month || !year || from.size() != 10) continue;
    // The optional results compare equal only when both hold the same number.
    if (ReadDigits(from.substr(3, 2)) == month && ReadDigits(from.substr(6, 4)) == year) {
      return {kind - 4, pair.from, pair.to};
    }
  }
  // The message is added here; the error flag is left to the caller.
  notices.messages.push_back({"Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\r" + MonthNameOf(month.value_or(0)) +
                                  " " + data.Butceyili + " içinde tanımlı sınav haftası yok",
                              "HATA:", "TamamHata1"});
  return {};
}

HolidayPeriodMeasure MeasureHolidayPeriod(int kind, std::string_view from, std::string_view to,
                                          std::string_view Ogretimyili) {
  HolidayPeriodMeasure measure;
  // The unforeseen holidays and the midterms may be left unset; both ends at kUnsetDate means
  // nothing to check.
  if (kind >= 3 && kind <= 6 && from == kUnsetDate && to == kUnsetDate) {
    measure.unset = true;
    return measure;
  }
  measure.readable = ReadDateText(from).has_value() && ReadDateText(to).has_value();
  const int days = DaysBetweenDates(from, to);
  // One fault for a reversed pair and one for each end outside the teaching year, so at most
  // three.
  measure.faults = days < 0 ? 1 : 0;
  const std::vector<std::string> teachingYears = TeachingYears(Ogretimyili);
  if (!YearIsInTeachingYear(from, teachingYears)) ++measure.faults;
  if (!YearIsInTeachingYear(to, teachingYears)) ++measure.faults;
  // Both ends count: days 2 gives 3, days -1 gives -2, so the length is never 0.
  measure.length = days >= 0 ? days + 1 : days - 1;
  return measure;
}

int ValidateHolidayRange(int kind, std::string_view from, std::string_view to, std::string_view Ogretimyili,
                         CalendarNotices& notices) {
  RequireHolidayKind(kind);
  const HolidayPeriodMeasure measure = MeasureHolidayPeriod(kind, from, to, Ogretimyili);
  if (measure.unset) return 0;
  int faults = measure.faults;
  const int length = measure.length;
  // Ramazan must last exactly 3 days, Kurban 4, every other pair at least one.
  const bool lengthFits = kind == 1 ? length == 3 : kind == 2 ? length == 4 : length > 0;
  if (faults == 0 && lengthFits) return 0;
  // The extra fault makes a pair whose only problem is its length count as one fault.
  ++faults;
  notices.messages.push_back({HolidayRangeFault(kind, from, to, Ogretimyili, measure), "HATA:", "TamamHata1"});
  return faults;
}

int ValidateHolidayRanges(const CalendarMasterData& data, CalendarNotices& notices) {
  int faults = 0;
  for (int kind = kFirstHolidayKind; kind <= kLastHolidayKind; ++kind) {
    const HolidayPairTexts pair = HolidayPair(data, kind);
    faults += ValidateHolidayRange(kind, pair.from, pair.to, data.Ogretimyili, notices);
  }
  // In exam mode a missing exam week adds one more fault, and FindExamWeek adds its message to the
  // notices.
  if (IsExamMode(data) && FindExamWeek(data, notices).kind == 0) ++faults;
  return faults;
}

}  // namespace core
