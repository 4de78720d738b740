/*
 * Implements the field check and the load check of a computed row, together with the register
 * look-up and the problem list they use. ValidateRow runs first. It looks the staff number up in a
 * RegisterLookup built once from `Hocalar`, then walks FirstFailingCheck, which stops at the first
 * message. A number that does not read is thrown as UnreadableValue and turned into
 * kUnexplainedRowError by ValidateRow's catch. CheckRowLoads then reads the `Kontrol` that
 * ValidateRow left. A message there becomes the row's problem line; otherwise the day-record log,
 * the make-up weeks and MonthHours decide it.
 */
#include "core/pay/row_checks.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <string_view>

#include "core/base/check_digits.h"
#include "core/base/lecturer_rules.h"
#include "core/tables/academic_titles.h"
#include "core/tables/initial_loads.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/text_routines.h"
#include "store/table.h"

namespace core {

namespace {

// substr from position 0 clamps to the text's length, so a text shorter than the prefix compares
// unequal instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool StartsWithAbsenceLetter(std::string_view text) {
  // The four absence letters; "T", the make-up mark, is deliberately not among them.
  return StartsWith(text, "B") || StartsWith(text, "G") || StartsWith(text, "R") || StartsWith(text, "İ");
}

// ">" after the cells were built, or the log of the applied day records.
bool HoldsNoMessage(std::string_view kontrol) {
  // A `Kontrol` of this form still counts as unchecked, whereas "HATA:..." or "UYARI:..." begins
  // with a letter outside the set and so already holds a verdict.
  return StartsWith(kontrol, ">") || StartsWith(kontrol, "T") || StartsWithAbsenceLetter(kontrol);
}

// The row's fields the checks read, found once per table.
const FieldName kSicilno("Sicilno"), kVergiKimlikNo("VergiKimlikNo"), kIseBaslamaTarihi("iseBaslamaTarihi"),
    kAdi("Adi"), kSoyadi("Soyadi"), kUnvani("Unvani"), kNeredenGeliyor("NeredenGeliyor"), kUcret("Ucret"),
    kBankano("Bankano"), kBanno("Banno"), kKontrol("Kontrol"), kMatrahi("Matrahi"), kTeoriktoplam("Teoriktoplam"),
    kDigertoplam("Digertoplam"), kSinavyuku("Sinavyuku");

// Throws on unreadable hour totals so the checks need not branch; ValidateRow's catch turns the
// throw into kUnexplainedRowError.
int HoursOrStop(const Record& row) {
  const auto hours = MonthHours(row);
  if (!hours) throw UnreadableValue{};
  return *hours;
}

// The first failing check's message, or nothing.
std::optional<std::string> FirstFailingCheck(const Record& row, const MonthComputation& month) {
  const std::string& vergiKimlikNo = row.Get(kVergiKimlikNo);
  const std::string& start = row.Get(kIseBaslamaTarihi);
  const bool lessonMonth = month.LessonMonth();

  // The checks run in this fixed order and the first failure wins, so a row with several faults
  // shows only the earliest one.
  if (TextLength(row.Get(kSicilno)) != 5) return "HATA:Sicil";
  if (TextLength(vergiKimlikNo) != 11) return "HATA:Kimlik no";
  // The identity number must also read as a positive number; a text that does not read at all
  // stops the row as unreadable rather than as a wrong identity.
  const auto identity = ReadNumber(vergiKimlikNo);
  if (!identity) throw UnreadableValue{};
  if (*identity <= 0 || !IdentityNumberHolds(vergiKimlikNo)) return "HATA:Kimlik no";
  // The limit includes the separating blank: a 12-character name with a 12-character surname makes
  // 25 and passes, while one more character fails.
  if (TextLength(row.Get(kAdi) + " " + row.Get(kSoyadi)) > 25) return "HATA:Ad+soyad 24 karakterden fazla olamaz";
  if (TextLength(row.Get(kUnvani)) < 2) return "HATA:Unvan";
  if (row.Get(kNeredenGeliyor).empty()) return "HATA:Nereden geliyor";
  // An empty start date passes; a filled one must have length 10 here, and its dotted form is
  // checked last, after the bank checks.
  if (!start.empty() && TextLength(start) != 10) return "HATA:İşe başlama tarihi";
  // In a lesson month a zero month total fails first, then the weekly sum. A negative sum -k names
  // weekday k through WeekDayNames[k-1], e.g. -3 reads WeekDayNames[2].
  if (lessonMonth) {
    if (HoursOrStop(row) == 0) return "HATA:Aylık toplam ders yükü sıfır";
    const int weekly = WeeklyLoadSum(row);
    if (weekly == 0) return "HATA:Haftalık ilk yük sıfır";
    if (weekly < 0) return "HATA:" + std::string(WeekDayNames[-weekly - 1]) + " günü ilk yükü";
    if (weekly > RowWeeklyBound(row, month)) return "HATA:Haftalık ilk yük üst sınırı aşmış";
  } else if (month.ExamMonth() && HoursOrStop(row) == 0) {
    return "UYARI:Sınav yükü sıfır";
  }
  // The fee must read (otherwise it throws) and be above zero.
  const auto fee = ReadNumber(row.Get(kUcret));
  if (!fee) throw UnreadableValue{};
  if (*fee <= 0) return "HATA:Ücret";
  // A part that is no whole number is a wrong branch and account here, not an
  // unreadable row; an IBAN whose digits do not read is.
  if (BranchAccountRule(row.Get(kBankano)) != RuleAnswer::Holds) return "HATA:Şube no-hesap no";
  // The IBAN is judged together with the branch-account text, which has already passed its own
  // rule.
  if (!HoldsOrStop(IbanRule(row.Get(kBanno), row.Get(kBankano)))) return "HATA:IBAN";
  if (!start.empty() && !StartDateDotted(start)) return "HATA:İşe başlama tarihi";
  return std::nullopt;
}

}  // namespace

// The index name is compared case-blind. A table in another order, filtered or closed is reopened
// by "Sicilno" without a filter, so the walk below sees every register row in staff-number order.
RegisterLookup RegisterLookupOf(store::Table& hocalar) {
  if (TurkishLowerCase(hocalar.IndexFieldNames()) != "sicilno" || hocalar.Filtered() || !hocalar.Active()) {
    hocalar.Close();
    hocalar.SetIndexFieldNames("Sicilno");
    hocalar.SetFiltered(false);
    hocalar.Open();
  }
  // Held by shared_ptr so the returned callable stays copyable, as std::function requires, and
  // every copy shares one index.
  auto index = std::make_shared<std::unordered_map<std::string, Record>>();
  index->reserve(static_cast<std::size_t>(hocalar.RecordCount()));
  // The layout is taken once and reused for every record read below.
  const auto layout = RecordLayout::Of(hocalar);
  for (hocalar.First(); !hocalar.Eof(); hocalar.Next()) {
    Record registered = Record::FromTable(hocalar, layout);
    // The first row of a staff number in "Sicilno" order is the one a search finds.
    index->try_emplace(TurkishUpperCase(RegisterText(registered, StaffNumberField().hocalar)), std::move(registered));
  }
  // Both stored keys and searched numbers pass through TurkishUpperCase, which makes the look-up
  // case-blind; a hit returns a copy of the record.
  return [index](const std::string& sicilno) -> std::optional<Record> {
    auto it = index->find(TurkishUpperCase(sicilno));
    if (it == index->end()) return std::nullopt;
    return it->second;
  };
}

// For each weekday k it reads the theory cell, then the other cell, and adds plain plus surcharged
// hours; e.g. Monday pairs (2,1) and (3,0) add 6. The first unreadable cell returns -k at once, so
// the result names the earliest bad weekday.
int WeeklyLoadSum(const Record& row) {
  int sum = 0;
  for (int k = 1; k <= 6; ++k) {
    for (const auto* cells : {&WeeklyTheoryFields(), &WeeklyOtherFields()}) {
      int plain = 0, surcharged = 0;
      // A nonzero result from ParseLoadPair marks the cell unreadable.
      if (ParseLoadPair(row.Get((*cells)[static_cast<std::size_t>(k - 1)]), plain, surcharged) != 0) return -k;
      sum += plain + surcharged;
    }
  }
  return sum;
}

// The extra 2 needs both the summer-school switch and a qualifying title; with a month bound of 20
// such a row gets 22.
int RowWeeklyBound(const Record& row, const MonthComputation& month) {
  const bool extraHoursTitle = TakesSummerSchoolExtraHours(row.Get(kUnvani), TitleLetter::AsStored);
  return month.weeklyBound + (SwitchOn(month.anaveriler.Get("Yazokulu")) && extraHoursTitle ? 2 : 0);
}

// Each total must contain "+" and both sides must read as integers; e.g. "12+3" and "4+0" give 19.
// Each number is limited to ±1e9, so four of them stay far inside int64 before the final int range
// check.
std::optional<int> MonthHours(const Record& row) {
  std::int64_t total = 0;
  for (const FieldName* field : {&kTeoriktoplam, &kDigertoplam}) {
    const std::string& text = row.Get(*field);
    const auto plain = ReadInteger(TextBefore(text, "+"));
    const auto surcharged = ReadInteger(TextAfter(text, "+"));
    if (!plain || !surcharged || !Contains(text, "+")) return std::nullopt;
    // No month has a billion hours; such a text is as unreadable as a letter.
    constexpr std::int64_t kLimit = 1'000'000'000;
    if (*plain > kLimit || *plain < -kLimit || *surcharged > kLimit || *surcharged < -kLimit) return std::nullopt;
    total += *plain + *surcharged;
  }
  if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(total);
}

// `Matrahi` is truncated before the register look-up, so even a row later marked deleted or
// changed has its base cut. A missing or differing register record ends the check at once.
void ValidateRow(Record& row, const MonthComputation& month, const RegisterLookup& lookup) {
  if (!HoldsNoMessage(row.Get(kKontrol))) return;
  try {
    row.Set(kMatrahi, TruncateTo2Decimals(row.Get(kMatrahi)));

    const auto registered = lookup(row.Get(kSicilno));
    if (!registered) {
      row.Set(kKontrol, "HATA:Silinmiş kayıt");
      return;
    }
    if (IdentityDiffersFromRegister(row, *registered)) {
      row.Set(kKontrol, "HATA:Değişmiş kayıt");
      return;
    }
    // A row that passes keeps its earlier `Kontrol`, such as ">" or the day-record log.
    if (auto message = FirstFailingCheck(row, month)) row.Set(kKontrol, *message);
  } catch (...) {
    // A register that cannot be read, or a base that is not a number.
    row.Set(kKontrol, kUnexplainedRowError);
  }
}

// The line's index is stored under the staff number taken back out of its key by StaffNumberOfKey.
// A later Set for the same number replaces the line in place, so the line keeps its first position
// in Lines().
void ProblemList::Set(const Record& row, const std::string& message) {
  const std::string& sicilno = row.Get("Sicilno");
  CheckListLine line{sicilno + " " + row.Get("Adi") + " " + row.Get("Soyadi"), message};
  if (auto it = byStaffNumber_.find(sicilno); it != byStaffNumber_.end()) {
    lines_[it->second] = std::move(line);
    return;
  }
  byStaffNumber_.emplace(StaffNumberOfKey(line.key), lines_.size());
  lines_.push_back(std::move(line));
}

// The pointer points into lines_ and stays valid only until a Set adds a line or Clear runs.
const CheckListLine* ProblemList::Find(const std::string& Sicilno) const {
  auto it = byStaffNumber_.find(Sicilno);
  return it == byStaffNumber_.end() ? nullptr : &lines_[it->second];
}

namespace {

// Hours of a day as the make-up week counts them: an empty cell adds nothing,
// one digit counts as that digit. An absence letter in the other-lessons cell
// adds nothing either.
std::optional<int> DayHours(const Record& row, int day) {
  // A cell that ReadDayCell rejects makes the whole day unreadable; otherwise both cells add, e.g.
  // theory "2+1" and other "1" give 4.
  const auto theory = ReadDayCell(row.Get(DailyTheoryFields()[static_cast<std::size_t>(day - 1)]));
  const auto other = ReadDayCell(row.Get(DailyOtherFields()[static_cast<std::size_t>(day - 1)]));
  if (!theory || !other) return std::nullopt;
  return theory->plain + theory->surcharged + other->plain + other->surcharged;
}

// Unreadable is kept apart so callers can report kUnexplainedRowError instead of a bound verdict.
enum class WeekVerdict { WithinBound, OverBound, Unreadable };

// Whether a week of the month that holds a make-up goes over the row's bound.
// Weeks start on Monday; the first week starts on day 1 whatever its weekday.
WeekVerdict MakeupWeekOverBound(const Record& row, const MonthComputation& month) {
  // The running week resets on a day whose short name equals WeekDayShortNames[0], before that
  // day's hours are added. A day whose theory cell begins with an absence letter is skipped, so
  // neither of its cells counts. With bound 20, five 4-hour days make 20 and pass; a 1-hour
  // Saturday then gives 21, OverBound.
  const int bound = RowWeeklyBound(row, month);
  // Capped at 31 because only 31 theory and 31 other cells exist.
  const int days = std::min(month.calendar.DaysInAccrualMonth, 31);
  int week = 0;
  for (int d = 1; d <= days; ++d) {
    if (month.calendar.DayShortNames[d - 1] == WeekDayShortNames[0]) week = 0;
    if (StartsWithAbsenceLetter(row.Get(DailyTheoryFields()[static_cast<std::size_t>(d - 1)]))) continue;
    const auto hours = DayHours(row, d);
    if (!hours) return WeekVerdict::Unreadable;
    week += *hours;
    if (week > bound) return WeekVerdict::OverBound;
  }
  return WeekVerdict::WithinBound;
}

// Returns 1 for an error line and 0 for a warning; CheckRowLoads hands this count back.
int AddLine(ProblemList& problems, const Record& row, const std::string& message) {
  problems.Set(row, message);
  return IsErrorMessage(message) ? 1 : 0;
}

}  // namespace

// s is `Kontrol` cut to 255 characters. A message is written back in that cut form and becomes the
// row's line unchanged.
int CheckRowLoads(Record& row, const MonthComputation& month, ProblemList& problems) {
  const std::string s = CutText(row.Get(kKontrol), 255);
  if (!HoldsNoMessage(s)) {
    row.Set(kKontrol, s);
    return AddLine(problems, row, s);
  }

  // These branches read the day-record log held in `Kontrol`; a ">" goes straight on to the
  // make-up and hour checks.
  if (!StartsWith(s, ">")) {
    const bool absences = Contains(s, "G") || Contains(s, "İ") || Contains(s, "R") || Contains(s, "B");
    // A log that begins with "T" and holds no absence letter means make-ups only. Each verdict
    // returns here, so the hour checks below are not reached for such a row.
    if (StartsWith(s, "T") && !absences) {
      // Make-ups without an absence to make up for are worth a warning, but
      // their weeks must still keep to the weekly bound.
      switch (MakeupWeekOverBound(row, month)) {
        case WeekVerdict::OverBound: return AddLine(problems, row, "HATA:Telafisi olan haftada yük üst sınırı aşılmış");
        case WeekVerdict::Unreadable: return AddLine(problems, row, kUnexplainedRowError);
        case WeekVerdict::WithinBound: return AddLine(problems, row, "UYARI:Telafi var, GİRB yok");
      }
    }
    // Absences with no make-up only warn, and only in a lesson month; elsewhere the row falls
    // through to the hour checks.
    if (StartsWithAbsenceLetter(s) && !Contains(s, "T") && month.LessonMonth()) {
      return AddLine(problems, row, "UYARI:GİRB var, telafi yok");
    }
  }

  // Any other log holding a "T", such as make-ups beside absences, must keep the weekly bound as
  // well; a week within it goes on to the hour checks.
  if (Contains(s, "T")) {
    switch (MakeupWeekOverBound(row, month)) {
      case WeekVerdict::OverBound: return AddLine(problems, row, "HATA:Telafisi olan haftada yük üst sınırı aşılmış");
      case WeekVerdict::Unreadable: return AddLine(problems, row, kUnexplainedRowError);
      case WeekVerdict::WithinBound: break;
    }
  }

  // Later assignments overwrite earlier ones, so the last matching rule decides. In an exam month
  // a total of 22 against a `Sinavyuku` of 20 ends as the HATA, not the too-many warning.
  const auto total = MonthHours(row);
  if (!total) return AddLine(problems, row, kUnexplainedRowError);
  std::string message;
  if (*total == 0) message = "UYARI:Sıfır yükü var!";
  if (month.LessonMonth() && *total > 90) message = "UYARI:Toplam ders yükü=" + std::to_string(*total) + " çok fazla";
  if (month.ExamMonth() && *total > 20) message = "UYARI:Toplam sınav yükü=" + std::to_string(*total) + " çok fazla";
  if (month.ExamMonth()) {
    const auto examLoad = ReadInteger(row.Get(kSinavyuku));
    // An unreadable `Sinavyuku` is reported as unexplained even when the total is zero.
    if (!examLoad) return AddLine(problems, row, kUnexplainedRowError);
    if (*total != *examLoad) message = "HATA:Sınav yükü ilk yüklerde verilenden eksik";
  }
  // Without a message the row gets no line in the list.
  if (message.empty()) return 0;
  return AddLine(problems, row, message);
}

}  // namespace core
