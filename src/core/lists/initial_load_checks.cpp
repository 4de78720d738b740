/*
 * Checks the initial-load rows and records each verdict in `Kontrol`. For each row, CheckAllRows
 * reads the checked fields into a Record. ValidateRow resets the verdict, compares with the
 * register, then runs FirstFailingRule, whose weekly-sum step recomputes both weekly totals and
 * the hourly fee. ListRowProblems then adds the list's own rules and the origin warning, and
 * WriteChanges posts only the fields that changed. A text that does not read as a number throws
 * UnreadableValue, which ValidateRow and ListRowProblems turn into an unexplained verdict. The
 * check list lists each staff number once and is emptied at the start of every full check.
 */
#include "core/lists/initial_load_checks.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/base/check_digits.h"
#include "core/base/lecturer_rules.h"
#include "core/tables/academic_titles.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "core/pay/month_omissions.h"
#include "store/table.h"

namespace core {

namespace {

// A number a rule must read: one that does not stops the row with the
// unexplained error, as the lecturer rules' answers do.
long double NumberOrStop(const std::string& text) {
  const auto value = ReadNumber(text);
  if (!value) throw UnreadableValue{};
  return *value;
}

// This is the integer variant, used by the list rules, which read the identity number as an
// integer.
std::int64_t IntegerOrStop(const std::string& text) {
  const auto value = ReadInteger(text);
  if (!value) throw UnreadableValue{};
  return *value;
}

// Which of the two weekly totals cannot be read.
const char* UnreadableTotal(const Record& row) {
  // The theory total is paired with a readable "0+0" other total. If MonthHours reads that, the
  // theory total is sound, so the other total is blamed. For example, "3+2" with Digertoplam "x"
  // names Digertoplam.
  const Record theoryAlone{{"Teoriktoplam", row.Get("Teoriktoplam")}, {"Digertoplam", "0+0"}};
  return MonthHours(theoryAlone) ? "Digertoplam" : "Teoriktoplam";
}

// The first failing rule after the register comparison, or nothing. reading
// names the field the rule that runs reads, for the verdict of a text that
// is no number.
std::optional<std::string> FirstFailingRule(const InitialLoadChecks& checks, Record& row, const MonthComputation& month,
                                            bool weeklySum, const char*& reading) {
  const std::string& vergiKimlikNo = row.Get("VergiKimlikNo");
  const std::string& start = row.Get("iseBaslamaTarihi");
  if (TextLength(row.Get("Sicilno")) != 5) return "HATA:Sicil";
  // reading is set before each rule whose reading may throw, so the catch in ValidateRow names
  // that field and what it holds.
  reading = "VergiKimlikNo";
  if (TextLength(vergiKimlikNo) != 11 || NumberOrStop(vergiKimlikNo) <= 0 || !IdentityNumberHolds(vergiKimlikNo)) {
    return "HATA:Kimlik no";
  }
  // The space between the names counts here. 13 and 12 characters give 26 and fail, while the list
  // rule at the same lengths counts 25 and passes.
  if (TextLength(row.Get("Adi") + " " + row.Get("Soyadi")) > 25) return "HATA:Ad+soyad 25 karakterden fazla olamaz";
  if (TextLength(row.Get("Unvani")) < 2) return "HATA:Unvan";
  if (row.Get("NeredenGeliyor").empty()) return "HATA:Nereden geliyor";
  // An empty start date passes; only a date that is given must be in dotted form.
  if (!start.empty() && !StartDateDotted(start)) return "HATA:İşe başlama tarihi";
  if (weeklySum) {
    reading = "Sinavyuku";
    // A result of 0 means the loads read, -1 means the exam load is unreadable, and d > 0 is the
    // first weekday whose cell failed. That weekday indexes WeekDayNames from 0.
    const int day = checks.WeeklyLoadSum(row);
    if (day < 0) throw UnreadableValue{};
    if (day > 0) return "HATA:" + std::string(WeekDayNames[static_cast<std::size_t>(day - 1)]) + " günü ilk yükü";
  }
  // Without the weekly sum, the stored totals are judged as they are.
  const auto total = MonthHours(row);
  if (!total) {
    reading = UnreadableTotal(row);
    throw UnreadableValue{};
  }
  // A lecturer without exam duty is left out of an exam month's pay, which is
  // no fault of his row: the clerk is told, and the rules after this one
  // still judge what his next month will need.
  std::optional<std::string> warning;
  if (!month.LessonMonth()) {
    if (row.Get("Sinavyuku").empty()) warning = kNoExamLoadThisMonth;
  } else {
    const bool extraHours = SwitchOn(month.anaveriler.Get("Yazokulu")) &&
                            TakesSummerSchoolExtraHours(row.Get("Unvani"), TitleLetter::InCapitals);
    // In summer school, titles that take the extra hours get 2 more hours: a bound of 10 becomes
    // 12.
    const int limit = month.weeklyBound + (extraHours ? 2 : 0);
    if (*total > limit) return "HATA:Yük(" + month.anaveriler.Get("Ogretimturu") + "-ders) üst sınırı aşmış";
    if (*total == 0) return "HATA:Ders yükü sıfır";
  }
  reading = "Ucret";
  if (NumberOrStop(row.Get("Ucret")) <= 0) return "HATA:Ücret";
  reading = "Bankano";
  if (!HoldsOrStop(BranchAccountRule(row.Get("Bankano")))) return "HATA:Şube no-hesap no";
  reading = "Banno";
  if (!HoldsOrStop(IbanRule(row.Get("Banno"), row.Get("Bankano")))) return "HATA:IBAN veya banka no";
  // The exam-month warning comes out only when every later rule passes; any failing rule returns
  // its error instead.
  return warning;
}

// The list check's own rules, or nothing.
std::optional<std::string> FirstListFault(const Record& row) {
  const std::string& vergiKimlikNo = row.Get("VergiKimlikNo");
  if (TextLength(row.Get("Sicilno")) != 5) return "HATA:Hatalı sicil";
  if (TextLength(vergiKimlikNo) != 11 || IntegerOrStop(vergiKimlikNo) < 1 || !IdentityNumberHolds(vergiKimlikNo)) {
    return "HATA:Kimlik no";
  }
  // The list rule asks for at least three title characters, where FirstFailingRule asks for two.
  if (TextLength(row.Get("Unvani")) < 3) return "HATA:Unvan";
  if (TextLength(row.Get("Adi")) < 2) return "HATA:Ad çok kısa";
  if (TextLength(row.Get("Soyadi")) < 2) return "HATA:Soyad çok kısa";
  if (TextLength(row.Get("Adi") + row.Get("Soyadi")) > 25) return "HATA:Ad+Soyad çok uzun";
  if (!HoldsOrStop(BranchAccountRule(row.Get("Bankano")))) return "HATA:Şube no-hesap no";
  if (!HoldsOrStop(IbanRule(row.Get("Banno"), row.Get("Bankano")))) return "HATA:IBAN veya banka no";
  return std::nullopt;
}

Record ReadCheckedFields(const store::Table& table) {
  Record row;
  for (const std::string& field : InitialLoadCheckFields()) {
    // Fields the table lacks are left out of the Record.
    if (table.HasField(field)) row.Set(field, table.Text(field));
  }
  return row;
}

// The fields a check may change, written back only where they did change.
void WriteChanges(store::Table& table, const Record& before, const Record& after) {
  static const std::array<const char*, 6> kWritten = {"Kontrol", "Teoriktoplam", "Digertoplam",
                                                      "Ucret",   "Ucretzamli",   "Sinavyuku"};
  // Edit starts only at the first field that really changed, and Post runs only after an Edit. An
  // unchanged row is never put into edit state, and fields the table lacks are skipped.
  bool editing = false;
  for (const char* field : kWritten) {
    if (before.Get(field) == after.Get(field) || !table.HasField(field)) continue;
    if (!editing) {
      table.Edit();
      editing = true;
    }
    table.SetText(field, after.Get(field));
  }
  if (editing) table.Post();
}

}  // namespace

bool ReadWeeklyCell(std::string_view cell, int& hoursWithoutSurcharge, int& hoursWithSurcharge) {
  // Both outputs are zeroed first, so a refused cell leaves zero hours.
  hoursWithoutSurcharge = 0;
  hoursWithSurcharge = 0;
  // Blanks are removed and the text is cut to three characters before it is judged. A
  // three-character cell whose character at position 1 is not "+" is refused; anything else must
  // satisfy ParseLoadPair with 0.
  const std::string text = CutText(RemoveBlanks(cell), 3);
  if (TextLength(text) == 3 && CharacterAt(text, 1) != "+") return false;
  return ParseLoadPair(text, hoursWithoutSurcharge, hoursWithSurcharge) == 0;
}

const std::vector<std::string>& InitialLoadCheckFields() {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> f = {"Sicilno",       "Sirano",       "Adi",         "Soyadi",         "Unvani",
                                  "VergiKimlikNo", "Banno",        "Bankano",     "NeredenGeliyor", "iseBaslamaTarihi",
                                  "Sinavyuku",     "Teoriktoplam", "Digertoplam", "Ucret",          "Ucretzamli",
                                  "Kontrol",       "Matrahi"};
    // The 17 named fields are followed by T01..T07 and D01..D07.
    for (const char* kind : {"T0", "D0"}) {
      for (int d = 1; d <= 7; ++d) f.push_back(kind + std::to_string(d));
    }
    return f;
  }();
  return fields;
}

InitialLoadChecks::InitialLoadChecks(const Record& anaveriler, RegisterLookup lookup)
    : month_(PrepareMonthComputation(anaveriler, MonthCalendar{})),
      switches_(OriginSwitchesOf(anaveriler)),
      lookup_(std::move(lookup)) {}

int InitialLoadChecks::WeeklyLoadSum(Record& row) const {
  const int day = WeeklyTotals(row);
  // A failing weekday is returned as is when there is no staff number or no exam load. Otherwise
  // an unreadable exam load gives -1 even when a weekday failed.
  if (row.Get("Sicilno").empty() || row.Get("Sinavyuku").empty()) return day;
  const auto examLoad = ReadDigits(row.Get("Sinavyuku"));
  if (!examLoad) return -1;
  // An exam load of 0 is cleared, so it counts as no exam load.
  if (*examLoad == 0) row.Set("Sinavyuku", "");
  return day;
}

int InitialLoadChecks::WeeklyTotals(Record& row) const {
  if (row.Get("Sicilno").empty()) return 0;
  // Totals and fees are reset before the cells are read. A row refused at some day keeps "0+0"
  // totals and whatever fee ComputeHourlyFee made.
  row.Set("Teoriktoplam", "0+0");
  row.Set("Digertoplam", "0+0");
  // A fee that cannot be made is left empty, so that the fee rule names the
  // row's fault instead of judging an old fee.
  row.Set("Ucret", "");
  row.Set("Ucretzamli", "");
  ComputeHourlyFee(row, month_);
  int tz = 0, tm = 0, dz = 0, dm = 0;
  // Only days 1 to 6 are summed; the T07 and D07 cells are not read here. On each day the T cell
  // is read before the D cell.
  for (int d = 1; d <= 6; ++d) {
    int z = 0, m = 0;
    const std::string day = std::to_string(d);
    if (!ReadWeeklyCell(row.Get("T0" + day), z, m)) return d;
    int dz1 = 0, dm1 = 0;
    if (!ReadWeeklyCell(row.Get("D0" + day), dz1, dm1)) return d;
    // A Saturday "2+1" theory cell gives z=2, m=1 and becomes 0 hours without surcharge and 3 with
    // it.
    if (d == 6) {
      // Every lesson of a Saturday is outside working hours.
      m += z;
      z = 0;
      dm1 += dz1;
      dz1 = 0;
    }
    tz += z;
    tm += m;
    dz += dz1;
    dm += dm1;
  }
  row.Set("Teoriktoplam", std::to_string(tz) + "+" + std::to_string(tm));
  row.Set("Digertoplam", std::to_string(dz) + "+" + std::to_string(dm));
  return 0;
}

void InitialLoadChecks::CompareWithHocalar(Record& row) const {
  // A row with no staff number is not compared and keeps its verdict.
  if (row.Get("Sicilno").empty()) return;
  const auto registered = lookup_(row.Get("Sicilno"));
  if (!registered) {
    row.Set("Kontrol", kRowDeleted);
  } else if (IdentityDiffersFromRegister(row, *registered)) {
    row.Set("Kontrol", kRowChanged);
  }
}

void InitialLoadChecks::ValidateRow(Record& row, bool weeklySum) const {
  // The verdict is reset first, so one from an earlier check never survives.
  row.Set("Kontrol", std::string(KontrolPassed));
  try {
    CompareWithHocalar(row);
    // A comparison verdict starting with "H" ends the check before the rules run.
    if (row.Get("Kontrol").starts_with("H")) return;
  } catch (const std::exception&) {
    // A register that cannot be read says nothing about the row.
    row.Set("Kontrol", kRowUnexplained);
    return;
  }
  const char* reading = "";
  try {
    if (auto message = FirstFailingRule(*this, row, month_, weeklySum, reading)) row.Set("Kontrol", *message);
  } catch (const UnreadableValue&) {
    // The clerk is told which box to look at, and what it holds.
    row.Set("Kontrol",
            CutText(std::string(kRowUnexplained) + ": " + reading + " \"" + row.Get(reading) + "\" okunamadı",
                    kBoundedTextLength));
  }
}

int InitialLoadChecks::AddProblemRow(Record& row, const std::string& message) {
  const std::string& sicilno = row.Get("Sicilno");
  // Each staff number is listed once per check. A second row with the same Sicilno returns 0 and
  // keeps its own verdict.
  if (!listed_.insert(sicilno).second) return 0;
  lines_.push_back({sicilno + " " + row.Get("Adi") + " " + row.Get("Soyadi"), message});
  row.Set("Kontrol", CutText(message, kBoundedTextLength));
  return 1;
}

int InitialLoadChecks::ListRowProblems(Record& row) {
  const std::string kontrol = row.Get("Kontrol");
  // A row that failed ValidateRow is listed with its own verdict; the list rules run only on rows
  // that passed.
  if (kontrol != KontrolPassed) return AddProblemRow(row, kontrol);
  std::optional<std::string> fault;
  try {
    fault = FirstListFault(row);
  } catch (const UnreadableValue&) {
    fault = kListUnexplained;
  }
  if (fault) return AddProblemRow(row, *fault);
  // The computation will leave him out: the counters must not say all is well.
  if (auto leftOut = OriginLeftOutWarning(row, switches_, month_.ExamMonth())) {
    return AddProblemRow(row, leftOut->message);
  }
  return 0;
}

void InitialLoadChecks::ClearProblems() {
  lines_.clear();
  listed_.clear();
}

InitialLoadCheckResult InitialLoadChecks::CheckAllRows(store::Table& table, bool weeklySum,
                                                       const RecalculationProgress& progress) {
  InitialLoadCheckResult result;
  ClearProblems();
  // Nothing is checked for an inactive or empty table, for one that is inserting, or when the
  // cursor's row has no staff number. rows then stays 0.
  if (!table.Active() || table.State() == store::TableState::Insert || table.IsEmpty()) return result;
  if (table.Text("Sicilno").empty()) return result;
  WalkAllRows(table, progress, [&](int) {
    // before is kept unchanged so that WriteChanges writes only the fields the checks altered.
    const Record before = ReadCheckedFields(table);
    Record row = before;
    ValidateRow(row, weeklySum);
    result.problemRows += ListRowProblems(row);
    WriteChanges(table, before, row);
    ++result.rows;
    return false;
  });
  // Errors and warnings count check-list lines, not rows.
  const CheckListCounts counts = CountCheckListLines(lines_);
  result.errors = counts.errors;
  result.warnings = counts.warnings;
  return result;
}

}  // namespace core
