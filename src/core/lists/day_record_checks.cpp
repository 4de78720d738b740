/*
 * Checks the day records of the working database and writes a verdict into each row's `Kontrol`.
 * DayRecordChecks keeps the teaching year, month calendar and register lookup given at
 * construction. It also keeps per-run state: the list lines, the duplicate keys already seen, and
 * the staff with unapplied records; Clear resets that state at the start of CheckAllRows. Each row
 * goes through ValidateRow, which asks FirstFailingRule for the first broken rule and turns an
 * unreadable number into a fixed message. The exam-month test uses examMonth_, which only
 * SetLoadType sets, and only for the exam load type.
 */
#include "core/lists/day_record_checks.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/base/date_routines.h"
#include "core/base/lecturer_rules.h"
#include "core/tables/day_records.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "core/pay/month_omissions.h"
#include "store/table.h"

namespace core {

namespace {

// A field a rule must read as a number and cannot.
struct Unreadable {};

// Unreadable is caught in ValidateRow, so one bad number ends that row's checks but not the walk
// over the table.
int DigitsOrStop(const std::string& text) {
  const auto value = ReadDigits(text, 4);
  if (!value) throw Unreadable{};
  return *value;
}

bool IsKind(const std::string& kind) {
  return std::find(DayRecordKinds.begin(), DayRecordKinds.end(), kind) != DayRecordKinds.end();
}

bool IsTeachingType(const std::string& type) {
  return std::find(DayRecordTeachingTypes.begin(), DayRecordTeachingTypes.end(), type) != DayRecordTeachingTypes.end();
}

// The fields whose texts, run together, say whether a record was given twice.
constexpr const char* kDuplicateKeyFields[] = {
    "Sicilno", "Unvani",       "Adi",        "Soyadi",       "GiTRB",       "OgretimTuru", "Yil",
    "Ay",      "BasladigiGun", "BittigiGun", "TeorikZamsiz", "TeorikZamli", "DigerZamsiz", "DigerZamli"};

// Fields are joined without separators, cut to kBoundedTextLength and upper-cased, so two records
// that differ only in letter case count as the same.
std::string DuplicateKey(const Record& row) {
  std::string key;
  for (const char* field : kDuplicateKeyFields) key += row.Get(field);
  return TurkishUpperCase(CutText(key, kBoundedTextLength));
}

void CountKind(const std::string& kind, DayRecordKindCounts& counts) {
  // A kind whose letter matches none of the five letters is not counted.
  const std::string letter = DayRecordKindLetter(kind);
  if (letter == kDutyLetter)
    ++counts.duty;
  else if (letter == kLeaveLetter)
    ++counts.leave;
  else if (letter == kMakeUpLetter)
    ++counts.makeUp;
  else if (letter == kSickLetter)
    ++counts.sick;
  else if (letter == kOtherLetter)
    ++counts.other;
}

bool IsMakeUp(const Record& row) { return row.Get("GiTRB") == DayRecordKinds[2]; }

}  // namespace

// Yil must be exactly four digits, matched against whole digit runs: "2023" matches "2023-2024",
// but not "20231", whose run has five digits.
bool YearOfTeachingYear(std::string_view Yil, std::string_view Ogretimyili) {
  if (Yil.size() != 4 || !std::all_of(Yil.begin(), Yil.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // The years of the teaching year are its runs of exactly four digits.
  std::size_t i = 0;
  while (i < Ogretimyili.size()) {
    if (Ogretimyili[i] < '0' || Ogretimyili[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < Ogretimyili.size() && Ogretimyili[j] >= '0' && Ogretimyili[j] <= '9') ++j;
    if (j - i == 4 && Ogretimyili.substr(i, 4) == Yil) return true;
    i = j;
  }
  return false;
}

DayRecordChecks::DayRecordChecks(std::string Ogretimyili, MonthCalendar calendar, RegisterLookup lookup)
    : teachingYear_(std::move(Ogretimyili)), calendar_(std::move(calendar)), lookup_(std::move(lookup)) {}

void DayRecordChecks::CompareWithHocalar(Record& row) const {
  const auto registered = lookup_(row.Get("Sicilno"));
  // A staff number missing from the register marks the row deleted; differing identity fields mark
  // it changed; otherwise `Kontrol` keeps the value it had.
  if (!registered) {
    row.Set("Kontrol", "Silinmiş kayıt");
    return;
  }
  if (IdentityDiffersFromRegister(row, *registered, true)) row.Set("Kontrol", "Değişmiş kayıt");
}

std::optional<std::string> DayRecordChecks::FirstFailingRule(Record& row) {
  // `Kontrol` is reset to passed first, so a stale verdict from an earlier check cannot reach the
  // test below.
  row.Set("Kontrol", std::string(KontrolPassed));
  CompareWithHocalar(row);
  const std::string& kontrol = row.Get("Kontrol");
  // The register messages begin with "D" and "S", and a row carrying either stops here with that
  // message.
  if (kontrol.rfind("D", 0) == 0 || kontrol.rfind("S", 0) == 0) return "HATA:" + kontrol;
  if (TextLength(row.Get("Unvani")) < 2) return "HATA:Unvan";
  if (row.Get("NeredenGeliyor").empty()) return "HATA:Nereden geliyor";

  const std::string& kind = row.Get("GiTRB");
  if (!IsKind(kind)) return "HATA:GiTRB seçeneği";
  const std::string& type = row.Get("OgretimTuru");
  const bool allTypes = type == kAllTeachingTypes;
  const bool makeUp = IsMakeUp(row);
  // A make-up record must name one teaching type; every other kind must name kAllTeachingTypes.
  if (!IsTeachingType(type) || (makeUp && allTypes) || (!makeUp && !allTypes)) return "HATA:Öğretim türü";
  if (!YearOfTeachingYear(row.Get("Yil"), teachingYear_)) return "HATA:Yıl";

  const std::string& first = row.Get("BasladigiGun");
  const std::string& last = row.Get("BittigiGun");
  // Empty day fields are tested before reading, so they give the day message rather than the
  // unexplained one.
  if (first.empty() || last.empty()) return "HATA:Başladığı-bittiği gün";
  const int s = DigitsOrStop(first);
  const int e = DigitsOrStop(last);
  const auto month = ParseDayRecordMonth(row.Get("Ay"));
  // A month that ParseDayRecordMonth cannot read ends the row as unexplained.
  if (!month) throw Unreadable{};
  const int year = DigitsOrStop(row.Get("Yil"));
  // February's length is that of the record's own year.
  if (s > e || s < 1 || e > DaysInMonth(*month, year) || (makeUp && s != e)) return "HATA:Başladığı-bittiği gün";

  // A make-up on a day that the calendar marks as a holiday in the accrual month and budget year
  // is refused. DayMarks is indexed from 0, so day s is s-1; WeekDayNames is indexed by weekday -
  // 1.
  if (makeUp && *month == calendar_.AccrualMonth && row.Get("Yil") == calendar_.BudgetYearText &&
      calendar_.DayMarks[static_cast<std::size_t>(s - 1)] == kHoliday) {
    const int weekday = WeekdayOf(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(*month)} /
                                  std::chrono::day{static_cast<unsigned>(s)});
    return CutText("HATA:" + std::to_string(s) + " " + calendar_.AccrualMonthName + " " + calendar_.BudgetYearText +
                       " " + std::string(WeekDayNames[static_cast<std::size_t>(weekday - 1)]) +
                       ". Tatil günü telafi var",
                   kBoundedTextLength);
  }

  int loads = 0;
  const std::pair<const char*, const char*> loadRules[] = {{"TeorikZamsiz", "HATA:Teorik zamsız"},
                                                           {"TeorikZamli", "HATA:Teorik zamlı"},
                                                           {"DigerZamsiz", "HATA:Diğer zamsız"},
                                                           {"DigerZamli", "HATA:Diğer zamlı"}};
  // Each load must read as digits and be at most 9; the first one above 9 gives its own message.
  // The sum decides whether a make-up has any load.
  for (const auto& [field, message] : loadRules) {
    const int hours = DigitsOrStop(row.Get(field));
    if (hours > 9) return message;
    loads += hours;
  }
  if (makeUp && loads < 1) return "HATA:Telafi var, yük yok";

  // The duplicate test comes last, so only rows that pass every other rule enter seen_. The first
  // such row passes, and later rows with the same key fail.
  if (!seen_.insert(DuplicateKey(row)).second) return "HATA:Tekrar verilmiş";
  return std::nullopt;
}

bool DayRecordChecks::ValidateRow(Record& row) {
  std::optional<std::string> message;
  try {
    message = FirstFailingRule(row);
  } catch (const Unreadable&) {
    message = kDayRecordUnexplained;
  }
  // The exam-month test runs only when no rule failed; each staff number enters unapplied_ once,
  // however many of its rows fail.
  if (!message && examMonth_ && DayRecordOfTheMonth(row, ParseDayRecordMonth(row.Get("Ay")), *examMonth_)) {
    message = kDayRecordNotAppliedInExamMonth;
    if (unappliedStaff_.insert(row.Get("Sicilno")).second) {
      unapplied_.push_back(row.Get("Sicilno") + " " + row.Get("Adi") + " " + row.Get("Soyadi"));
    }
  }
  if (!message) return false;
  AddProblemRow(row, *message);
  return true;
}

void DayRecordChecks::SetLoadType(const Record& anaveriler) {
  // Resetting first means a non-exam load type clears an exam month left by an earlier call.
  examMonth_.reset();
  if (anaveriler.Get("YukTuru") != kExamLoadType) return;
  examMonth_ =
      DayRecordMonthFrom(calendar_, anaveriler.Get("YukTuru"),
                         MonthTeachingTypeCode(SwitchOn(anaveriler.Get("Normal")), SwitchOn(anaveriler.Get("Ikinci")),
                                               SwitchOn(anaveriler.Get("Yazokulu"))));
}

void DayRecordChecks::AddProblemRow(Record& row, const std::string& message) {
  lines_.push_back(
      {row.Get("Sirano") + "-" + row.Get("Sicilno") + " " + row.Get("Adi") + " " + row.Get("Soyadi"), message});
  // The list keeps the full message, while `Kontrol` gets it cut to kBoundedTextLength.
  row.Set("Kontrol", CutText(message, kBoundedTextLength));
}

void DayRecordChecks::Clear() {
  lines_.clear();
  seen_.clear();
  unapplied_.clear();
  unappliedStaff_.clear();
}

DayRecordCheckResult DayRecordChecks::CheckAllRows(store::Table& table, const RecalculationProgress& progress) {
  DayRecordCheckResult result;
  Clear();
  // These early returns come after Clear, so the lists of an earlier run are already empty.
  if (!table.Active() || table.State() == store::TableState::Insert || table.IsEmpty()) return result;
  WalkAllRows(table, progress, [&](int) {
    Record row = Record::FromTable(table);
    const std::string before = row.Get("Kontrol");
    // Kinds are counted for every row, including rows that fail.
    CountKind(row.Get("GiTRB"), result.kinds);
    if (ValidateRow(row)) ++result.problems;
    // Only a changed verdict is written back; the callback returns false because no row is
    // deleted.
    if (row.Get("Kontrol") != before) {
      table.Edit();
      table.SetText("Kontrol", row.Get("Kontrol"));
      table.Post();
    }
    ++result.rows;
    return false;
  });
  const CheckListCounts counts = CountCheckListLines(lines_);
  result.errors = counts.errors;
  result.warnings = counts.warnings;
  result.unappliedLecturers = unapplied_;
  return result;
}

}  // namespace core
