/*
 * Moves the seven holiday and exam date pairs between the master-data record and the working
 * folder's text file, and judges each pair for the tax/holiday page. Writing turns the record's
 * pairs into twelve labelled lines, and reading matches each line's first word against the same
 * seven labels, so kLabels is the only link between the two directions. The period check and the
 * day-list colours reuse the calendar's own measure and range marking, so the page and the accrual
 * calendar agree on what a pair covers. File failures are shown through TurkishMessageBox, while
 * the checks only return their findings.
 */
#include "core/master_data/holiday_file.h"

#include "core/base/date_routines.h"
#include "core/files/file_routines.h"
#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/master_data/signatories.h"
#include "store/file_names.h"
#include "store/turkish_text.h"
#include "support/codepage.h"

namespace core {

namespace {

// Indexed by kind - 1. The trailing colon is part of the match when reading, and ReadHolidayFile
// strips it when it names the kinds it kept.
constexpr std::array<std::string_view, 7> kLabels = {
    "Ramazan:", "Kurban:", "1.Tatil:", "2.Tatil:", "1.Ara:", "2.Ara:", "Final:"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Splits at any run of blanks and never yields an empty word, so leading, trailing and doubled
// blanks do not matter: "Final:  01.06.2016\t13.06.2016" gives three words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// "dd.mm.yyyy" with digits in every other place; "00.00.0000" (not in use) too.
bool IsDateForm(std::string_view date) {
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dot = i == 2 || i == 5;
    // Only the shape is checked, so "31.02.2016" or "99.99.9999" pass here; whether the date
    // exists is left to the calendar's measure.
    if (dot ? date[i] != '.' : (date[i] < '0' || date[i] > '9')) return false;
  }
  return true;
}

std::string HolidayPath(const std::string& workFolder) {
  return store::ResolveCaseBlind(workFolder + "/" + kHolidayFileName);
}

}  // namespace

HolidayFieldNames HolidayFields(int kind) {
  RequireHolidayKind(kind);
  // The stem is "Tatiller" followed by kind + 5. For example, kind 3 gives "Tatiller8", then
  // "Tatiller81"/"Tatiller82", the first unforeseen holiday in CalendarMasterData.
  const std::string stem = "Tatiller" + std::to_string(kind + 5);
  return {stem + "1", stem + "2"};
}

std::string_view HolidayFileLabel(int kind) {
  // RequireHolidayKind raises before the index is formed, so kLabels is never read out of range.
  RequireHolidayKind(kind);
  return kLabels[static_cast<std::size_t>(kind - 1)];
}

std::string HolidayFileBytes(const Record& dates) {
  const auto pair = [&dates](int kind) {
    const HolidayFieldNames f = HolidayFields(kind);
    // Each pair line is the label, the start and the end, separated by single spaces: exactly the
    // three words ApplyHolidayFileText accepts. A field holding blanks would add words, and the
    // kind would then be kept on reading.
    return std::string(HolidayFileLabel(kind)) + " " + dates.Get(f.from) + " " + dates.Get(f.to);
  };
  // The file has three headings, seven pair lines and two empty separators. Headings and empty
  // lines match no label, so reading passes over them.
  const std::string lines[] = {"Dini bayramlar:",        pair(1), pair(2), "",
                               "Öngörülmemiş tatiller:", pair(3), pair(4), "",
                               "Sınav haftaları:",       pair(5), pair(6), pair(7)};
  std::string text;
  // Every line, the last one included, ends in CR LF before the whole text is converted at once.
  for (const std::string& line : lines) text += line + "\r\n";
  return support::Utf8ToCp1254(text);
}

HolidayFileRead ReadHolidayFile(const std::string& workFolder, Record& dates) {
  HolidayFileRead read;
  const std::string path = HolidayPath(workFolder);
  // Saved by another editor the file may be UTF-8 or UTF-16; it names the same days.
  const ClerkTextFile file = ReadClerkTextFile(path);
  // A missing file leaves found false and keptKinds empty, and the record is untouched.
  if (!file.found) {
    TurkishMessageBox(path + " bulunamadı", "UYARI:", "TamamUyarı1");
    return read;
  }
  read.found = true;
  // The file was found but refused. Every kind counts as kept because none was read, and the
  // refusal is shown with a note that the dates were not changed.
  if (!file.text) {
    for (int kind = kFirstHolidayKind; kind <= kLastHolidayKind; ++kind) read.keptKinds.push_back(kind);
    TurkishMessageBox(file.refusal + "\r\rTatil ve sınav tarihleri değiştirilmedi.", "UYARI:", "TamamUyarı1");
    return read;
  }
  read.keptKinds = ApplyHolidayFileText(*file.text, dates);
  // Joins the labels of the kept kinds, without their colons and in kind order, into one text such
  // as "Ramazan, 1.Ara". Nothing is shown when every pair was read.
  std::string kept;
  for (const int kind : read.keptKinds) {
    std::string_view label = HolidayFileLabel(kind);
    label.remove_suffix(1);
    kept += (kept.empty() ? "" : ", ") + std::string(label);
  }
  if (!kept.empty()) {
    TurkishMessageBox(path + " dosyasında okunamayan tarihler var: " + kept +
                          "\r\rBu tarihler değiştirilmedi; tarihler gg.aa.yyyy biçiminde yazılmalıdır.",
                      "UYARI:", "TamamUyarı1");
  }
  return read;
}

std::vector<int> ApplyHolidayFileText(std::string_view text, Record& dates) {
  // Index kind - 1. The first line that supplies a kind wins, and later lines with that label are
  // skipped by the done test.
  std::array<bool, 7> given{};
  for (const std::string_view line : ClerkTextLines(text)) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    for (int kind = kFirstHolidayKind; kind <= kLastHolidayKind; ++kind) {
      auto& done = given[static_cast<std::size_t>(kind - 1)];
      if (done || !store::TurkishEqualsCaseBlind(words[0], HolidayFileLabel(kind))) continue;
      // A labelled line with the wrong word count or badly shaped dates leaves the kind not done,
      // so a later line with the same label can still supply it.
      if (words.size() == 3 && IsDateForm(words[1]) && IsDateForm(words[2])) {
        const HolidayFieldNames f = HolidayFields(kind);
        dates.Set(f.from, std::string(words[1]));
        dates.Set(f.to, std::string(words[2]));
        done = true;
      }
      // The labels are distinct, so once one has matched, no other kind is tried for this line.
      break;
    }
  }
  // The kept kinds come out in ascending order because this loop runs over the kinds, not over the
  // lines.
  std::vector<int> kept;
  for (int kind = kFirstHolidayKind; kind <= kLastHolidayKind; ++kind) {
    if (!given[static_cast<std::size_t>(kind - 1)]) kept.push_back(kind);
  }
  return kept;
}

bool WriteHolidayFile(const std::string& workFolder, const Record& dates) {
  const std::string path = HolidayPath(workFolder);
  // A link in the file's place is refused as its reading is, not replaced.
  std::string failure = WorkingFileRefusal(path);
  // The write is attempted only when the path was not refused; an empty failure text means each
  // step succeeded.
  if (failure.empty()) failure = WriteFileThroughTemporary(path, HolidayFileBytes(dates));
  if (failure.empty()) return true;
  TurkishMessageBox(path + " dosyası yazılamadı:\r" + failure, "HATA:", "TamamHata1");
  return false;
}

HolidayPeriodCheck CheckHolidayPeriod(int kind, std::string_view from, std::string_view to,
                                      std::string_view Ogretimyili) {
  HolidayPeriodCheck check;
  const HolidayPeriodMeasure measure = MeasureHolidayPeriod(kind, from, to, Ogretimyili);
  // An unset pair (kinds 3 to 6 with both dates "00.00.0000") returns an empty check: no label, no
  // marker and no errors.
  if (measure.unset) return check;
  const int n = measure.length;
  // A day count of dates that are no dates would only puzzle the clerk.
  if (measure.readable) check.label = std::to_string(n) + " gün";
  check.errors = measure.faults;
  const auto error = [&check] {
    check.marker = "Hatalı";
    ++check.errors;
  };
  const auto warning = [&check] { check.marker = "Hatalı olabilir"; };
  // A faulty pair, or a length below one (an end before its start), is an error for every kind. A
  // positive length outside the rule only warns, except for the feasts.
  const bool wrong = check.errors > 0 || n < 1;
  switch (kind) {
    case 1:
    case 2:
      // For the feasts, any fault or any length other than 3 (Ramazan) or 4 (Kurban) is an error.
      // For example, 05.07.2016..07.07.2016 counts 7 - 5 + 1 = 3 and passes as Ramazan.
      if (check.errors > 0 || n != (kind == 1 ? 3 : 4)) error();
      break;
    case 3:
    case 4:
      // The first error() adds one to the measured faults, so a pair with two faults reports three
      // errors.
      if (check.errors == 0 && n >= 1 && n <= 5) break;
      wrong ? error() : warning();
      break;
    case 5:
    case 6:
      if (check.errors == 0 && n == 6) break;
      wrong ? error() : warning();
      break;
    // Kind 7 and any kind outside 1..7 land here. A wrong final also beeps, but a final that only
    // warns does not.
    default:
      if (check.errors == 0 && n == 13) break;
      if (wrong) {
        check.beep = true;
        error();
      } else {
        warning();
      }
      break;
  }
  return check;
}

HolidayChecks CheckHolidays(const CalendarMasterData& dates) {
  HolidayChecks checks;
  for (int kind = kFirstHolidayKind; kind <= kLastHolidayKind; ++kind) {
    const HolidayPairTexts pair = HolidayPair(dates, kind);
    HolidayPeriodCheck& period = checks.periods[static_cast<std::size_t>(kind - 1)];
    period = CheckHolidayPeriod(kind, pair.from, pair.to, dates.Ogretimyili);
    checks.errors += period.errors;
  }
  // This applies only in exam mode. FindExamWeek writes its reason into checks.notices, and a
  // missing week adds one error beyond those of the periods.
  if (dates.YukTuru == kExamLoadType && FindExamWeek(dates, checks.notices).kind == 0) {
    checks.examWeekMissing = true;
    ++checks.errors;
  }
  return checks;
}

bool IsDayInPeriod(int day, int month, int year, std::string_view from, std::string_view to) {
  // This guard comes before the DayMarks index. Day 31 of a 30-day month passes it, but that day
  // is never marked, so it answers false.
  if (day < 1 || day > 31 || month < 1 || month > 12) return false;
  // A scratch calendar gets only month, year and length, so MarkDateRange applies the calendar's
  // in-month rule. Its DayMarks start as empty strings, so only the days it marks compare equal to
  // "T".
  MonthCalendar scratch;
  scratch.AccrualMonth = month;
  scratch.BudgetYear = year;
  scratch.DaysInAccrualMonth = DaysInMonth(month, year);
  MarkDateRange(scratch, from, to, kHoliday);
  return scratch.DayMarks[static_cast<std::size_t>(day - 1)] == kHoliday;
}

std::vector<std::optional<Rgb>> DayListColours(const CalendarMasterData& dates) {
  // The day list shows the calendar's holidays, never the days an exam month
  // leaves unpaid.
  CalendarMasterData lessonMonth = dates;
  // With "Ders" the build does not search for an exam week, so ExamWeekMissing cannot occur. Only
  // an unreadable month empties the list.
  lessonMonth.YukTuru = "Ders";
  const CalendarBuild build = ComputeAccrualMonth(lessonMonth);
  std::vector<std::optional<Rgb>> colours;
  if (build.status == CalendarStatus::MonthUnreadable) return colours;
  for (int d = 1; d <= build.calendar.DaysInAccrualMonth; ++d) {
    const std::string& mark = build.calendar.DayMarks[static_cast<std::size_t>(d - 1)];
    // Only "T" and "C" days get a colour; working days, half-day eves and any other mark stay
    // nullopt.
    colours.push_back(mark == kHoliday || mark == kSaturday ? DayMarkColour(mark) : std::nullopt);
  }
  return colours;
}

}  // namespace core
