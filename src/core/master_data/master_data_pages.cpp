/*
 * Holds the decisions behind the master-data window's pages as plain functions of record texts,
 * control positions and dates; each returns what to show or store and touches no control. The
 * teaching year "yyyy-yyyy" runs through several of them: TeachingYearBounds reads it, and
 * TeachingYearChanged and BudgetYearFromUpDown keep the budget year inside it, with the program's
 * allowed years clamped last. Month and year texts are read by ReadDigits at fixed widths of two
 * and four and written back zero-padded to the same widths.
 */
#include "core/master_data/master_data_pages.h"

#include <algorithm>

#include "core/base/date_routines.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/master_data/signatories.h"
#include "core/base/text_routines.h"
#include "store/file_names.h"

namespace core {

namespace {

constexpr int kFirstTeachingYear = 2011;

// Pads with zeros to four places, so 987 becomes "0987" and 2016 stays "2016".
std::string FourDigits(int year) { return PadLeftTo(std::to_string(year), U'0', 4); }

// An unusable date gives 0, which equals no month 1..12 and no year of at least 1, so BuildDayList
// then warns.
int YearOf(std::chrono::year_month_day day) { return day.ok() ? static_cast<int>(day.year()) : 0; }
int MonthOf(std::chrono::year_month_day day) {
  return day.ok() ? static_cast<int>(static_cast<unsigned>(day.month())) : 0;
}

}  // namespace

std::optional<TeachingTypeFields> TeachingTypeFieldsOf(int item) {
  // Any item outside TeachingTypeNames gives nothing. Only Yaz Okulu sets Donemi; the other two
  // leave the stored term as it is.
  if (item < 0 || item >= static_cast<int>(TeachingTypeNames.size())) return std::nullopt;
  TeachingTypeFields fields;
  fields.Ogretimturu = TeachingTypeNames[static_cast<std::size_t>(item)];
  fields.Normal = item == 0;
  fields.Ikinci = item == 1;
  fields.Yazokulu = item == 2;
  if (fields.Yazokulu) fields.Donemi = kTerms[2];
  return fields;
}

int TeachingTypeItemOf(const Record& anaveriler) {
  const std::string& type = anaveriler.Get("Ogretimturu");
  for (std::size_t i = 0; i < TeachingTypeNames.size(); ++i) {
    if (TeachingTypeNames[i] == type) return static_cast<int>(i);
  }
  return -1;
}

TeachingTypeClick TeachingTypeClicked(int oldItem, int newItem) {
  TeachingTypeClick click;
  // An invalid new item gives an error and no fields. A valid item that differs from the old one
  // gives a warning, and reclicking the same item gives no message.
  click.fields = TeachingTypeFieldsOf(newItem);
  if (!click.fields) {
    click.messages.push_back({"Öğretim türü seçilmedi", "HATA:", "TamamHata1"});
  } else if (newItem != oldItem) {
    click.messages.push_back({"Öğretim türünü değiştirdiniz", "UYARI:", "TamamUyarı1"});
  }
  return click;
}

std::array<bool, 5> OriginSwitchesAfterClick(std::array<bool, 5> ticked) {
  // The five switches are returned unchanged unless none is ticked, in which case the first is
  // forced on.
  if (std::none_of(ticked.begin(), ticked.end(), [](bool on) { return on; })) ticked[0] = true;
  return ticked;
}

std::optional<std::string> TermWarning(bool Yazokulu, std::string_view Donemi) {
  // Warns both ways: the summer-school flag with another term, or the summer term without the
  // flag.
  if (Yazokulu != (Donemi == kTerms[2])) return std::string("UYARI: Hatalı olabilir");
  return std::nullopt;
}

std::vector<std::string> TeachingYearItems(const Clock& clock) {
  const YearRange years = AllowedYears(clock);
  std::vector<std::string> items;
  // The items run up to the pair whose second year is years.last. With a last year of 2017 the
  // list ends at "2016-2017"; a last year below 2012 gives an empty list.
  for (int first = kFirstTeachingYear; first + 1 <= years.last; ++first) {
    items.push_back(std::to_string(first) + "-" + std::to_string(first + 1));
  }
  return items;
}

std::optional<std::pair<int, int>> TeachingYearBounds(std::string_view Ogretimyili) {
  const auto dash = Ogretimyili.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto first = ReadDigits(Ogretimyili.substr(0, dash), 4);
  const auto second = ReadDigits(Ogretimyili.substr(dash + 1), 4);
  // Both halves must read as numbers of up to four digits, and the first may not exceed the
  // second. "2016-2015" is refused, while "2016-2016" is accepted.
  if (!first || !second || *first > *second) return std::nullopt;
  return std::pair{*first, *second};
}

TeachingYearClick TeachingYearClicked(std::string_view chosen, std::string_view stored, int todayYear) {
  TeachingYearClick click;
  if (chosen != stored) {
    click.changed = PageMessage{"Dosya " + std::string(stored) + " öğretim yılı için hazırlanmıştı, değiştirdiniz",
                                "UYARI:", "TamamUyarı1"};
  }
  // This is a substring test, so today's year found in either half of the chosen text, or anywhere
  // in it, suppresses the warning.
  if (chosen.find(std::to_string(todayYear)) == std::string_view::npos) {
    click.yearWarning = "UYARI: Seçtiğiniz öğretim yılı bulunduğunuz yıldan farklı ";
  }
  return click;
}

std::optional<TeachingYearChange> TeachingYearChanged(std::string_view chosen, int budgetYearPosition) {
  const auto bounds = TeachingYearBounds(chosen);
  if (!bounds) return std::nullopt;
  TeachingYearChange change;
  change.Ogretimyili = std::string(chosen);
  // Clamps the position into the teaching year. With "2015-2016", a position of 2014 becomes 2015
  // and a position of 2017 becomes 2016.
  change.budgetYearPosition = std::min(bounds->second, std::max(budgetYearPosition, bounds->first));
  change.Butceyili = FourDigits(change.budgetYearPosition);
  return change;
}

// Out-of-range positions are clamped first: 0 gives "01", 13 gives "12" and 3 gives "03".
std::string MonthTextOf(int position) { return PadLeftTo(std::to_string(std::clamp(position, 1, 12)), U'0', 2); }

BudgetYearStep BudgetYearFromUpDown(int position, std::string_view Ogretimyili, YearRange allowed) {
  BudgetYearStep step;
  step.position = position;
  if (const auto bounds = TeachingYearBounds(Ogretimyili)) {
    // The teaching year bounds the position only when it reads as two years; otherwise just the
    // allowed years apply.
    step.position = std::clamp(step.position, bounds->first, bounds->second);
  }
  // The years the program allows win over a teaching year that lies beyond them.
  step.position = std::clamp(step.position, allowed.first, allowed.last);
  step.Butceyili = FourDigits(step.position);
  return step;
}

DayList BuildDayList(std::string_view monthText, std::string_view yearText, std::chrono::year_month_day today) {
  DayList list;
  const auto month = ReadDigits(monthText, 2);
  const auto year = ReadDigits(yearText, 4);
  // The month must be 1..12 and the year at least 1 before DaysInMonth, the month name and the
  // std::chrono dates are formed.
  if (!month || !year || *month < 1 || *month > 12 || *year < 1) {
    list.error = PageMessage{"Ait olduğu ay veya bütçe yılı hatalı", "HATA:", "TamamHata1"};
    return list;
  }
  const int days = DaysInMonth(*month, *year);
  const auto dayName = [&](int d) {
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    return std::string(WeekDayNames[static_cast<std::size_t>(WeekdayOf(date) - 1)]);
  };
  list.firstDayName = dayName(1);
  list.lastDayName = dayName(days);
  list.monthLabel = MonthNames[static_cast<std::size_t>(*month - 1)];
  list.titleLabel = list.monthLabel + " " + std::to_string(*year);
  for (int d = 1; d <= days; ++d) list.items.push_back(std::to_string(d) + "-" + dayName(d));
  // A month other than today's brings a warning and a beep; a year other than today's brings only
  // a warning.
  if (*month != MonthOf(today)) {
    list.monthWarning = "UYARI: bulunduğunuz aydan farklı  ";
    list.beep = true;
  }
  if (*year != YearOf(today)) list.yearWarning = "UYARI: bulunduğunuz yıldan farklı  ";
  return list;
}

MasterDataHeader HeaderOf(const Record& anaveriler, std::string_view workDatabase) {
  MasterDataHeader header;
  const std::string& monthText = anaveriler.Get("Aitolduguay");
  const std::string& yearText = anaveriler.Get("Butceyili");
  const auto month = ReadDigits(monthText, 2);
  const auto year = ReadDigits(yearText, 4);
  // An unreadable month or year leaves the position at its default (1 or 2010). The label then
  // shows the month text as written instead of its name.
  if (month && *month >= 1 && *month <= 12) header.monthPosition = *month;
  if (year) header.yearPosition = *year;
  const std::string monthName =
      month && *month >= 1 && *month <= 12 ? std::string(MonthNames[static_cast<std::size_t>(*month - 1)]) : monthText;
  header.label =
      monthName + " " + yearText + " " + anaveriler.Get("Ogretimturu") + " " + anaveriler.Get("YukTuru") + " yükü";
  // The caption ends with the working database's name up to ".mdb".
  header.caption = kMasterDataCaption + TextBefore(workDatabase, ".mdb");
  return header;
}

std::optional<std::string> BudgetYearInRange(std::string_view Butceyili, YearRange allowed) {
  const auto year = ReadDigits(Butceyili, 4);
  // Nothing is returned for an unreadable year or one already in range; otherwise the nearest
  // bound is returned. For example, 2030 with allowed years 2010..2020 gives "2020".
  if (!year || (*year >= allowed.first && *year <= allowed.last)) return std::nullopt;
  return FourDigits(std::clamp(*year, allowed.first, allowed.last));
}

Record BudgetPageLeaveChanges(const Record& anaveriler, std::string_view unitCode, YearRange allowed) {
  Record changes;
  // Only the fields that change are set, so an empty record means there is nothing to store.
  if (auto faculty = FacultyNameAfterLeaving(anaveriler.Get("Fakulteadi"), unitCode)) {
    changes.Set("Fakulteadi", *faculty);
  }
  if (auto year = BudgetYearInRange(anaveriler.Get("Butceyili"), allowed)) changes.Set("Butceyili", *year);
  return changes;
}

bool ReligiousHolidaysUndefined(const Record& anaveriler) {
  for (const char* field : {"Tatiller61", "Tatiller62", "Tatiller71", "Tatiller72"}) {
    // One unreadable date among the four feast dates is enough for the warning.
    if (!ReadDateText(anaveriler.Get(field))) return true;
  }
  return false;
}

std::string RegulationFilePath(const std::string& programHome) {
  // The folder and then the file are each resolved case-blind, in two steps.
  const std::string folder = store::ResolveCaseBlind(programHome + "/Yardım");
  return store::ResolveCaseBlind(folder + "/EkDersYonetmeligi.pdf");
}

}  // namespace core
