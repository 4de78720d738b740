#include "core/pay/row_amounts.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "core/tables/academic_titles.h"
#include "core/pay/income_tax.h"
#include "core/tables/initial_loads.h"
#include "core/master_data/master_data.h"
#include "core/pay/row_failure.h"
#include "core/base/text_routines.h"

namespace core {

namespace {

// The origin codes written one after another ("FiÜdFŞidÜŞddÜD"), as the
// multiplier look-up searches them.
const std::string& JoinedOriginCodes() {
  static const std::string joined = [] {
    std::string text;
    for (std::string_view code : OriginCodes) text += code;
    return text;
  }();
  return joined;
}

bool StartsWithAbsenceLetter(std::string_view cell) {
  for (std::string_view letter : {"B", "G", "R", "İ"}) {
    if (cell.substr(0, letter.size()) == letter) return true;
  }
  return false;
}

// The first characters of a UTF-8 text, each as its own piece ("İ" is two
// bytes), and how many there are, counting no further than the pieces held.
template <std::size_t N>
std::size_t FirstCharacters(std::string_view text, std::array<std::string_view, N>& pieces) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size() && count < N) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    length = std::min(length, text.size() - i);
    pieces[count++] = text.substr(i, length);
    i += length;
  }
  return count;
}

std::optional<int> DigitValue(std::string_view character) {
  if (character.size() != 1 || character[0] < '0' || character[0] > '9') return std::nullopt;
  return character[0] - '0';
}

}  // namespace

// A cell of two characters ("3+") has no surcharged digit and is as unreadable
// as any other malformed cell.
std::optional<DayCellHours> ReadDayCell(std::string_view text) {
  std::array<std::string_view, 5> characters;
  const std::size_t count = FirstCharacters(text, characters);
  if (count == 0 || StartsWithAbsenceLetter(text)) return DayCellHours{};
  if (count == 2) return std::nullopt;
  const auto z = DigitValue(characters[0]);
  const auto m = count == 1 ? std::optional<int>(0) : DigitValue(characters[2]);
  if (!z || !m) return std::nullopt;
  return DayCellHours{*z, *m};
}

std::optional<long double> TeachingTypeMultiplier(const Record& anaveriler, RowFailure* failure) {
  const std::string& type = anaveriler.Get("Ogretimturu");
  for (std::size_t i = 0; i < TeachingTypeNames.size(); ++i) {
    if (type == TeachingTypeNames[i]) {
      return ReadFieldNumber(anaveriler, "Carp1" + std::to_string(i + 1), true, failure);
    }
  }
  return 0.0L;
}

std::optional<long double> OriginMultiplier(const Record& anaveriler, std::string_view NeredenGeliyor,
                                            RowFailure* failure) {
  if (NeredenGeliyor.empty()) return 0.0L;
  // Found anywhere in the joined codes, but only a find at the character where
  // a code begins names a multiplier: "F" takes that of "Fi", "dF" none.
  const std::string& joined = JoinedOriginCodes();
  const std::size_t at = joined.find(NeredenGeliyor);
  if (at == std::string::npos) return 0.0L;
  const std::size_t position = TextLength(std::string_view(joined).substr(0, at));
  std::size_t start = 0;
  for (std::size_t i = 0; i < OriginCodes.size(); ++i) {
    if (position == start) return ReadFieldNumber(anaveriler, "Carp2" + std::to_string(i + 1), true, failure);
    start += TextLength(OriginCodes[i]);
  }
  return 0.0L;
}

FeeFactors ReadFeeFactors(const Record& anaveriler, RowFailure* failure) {
  FeeFactors fees;
  // Only the first text that fails is named, in the order they are read.
  RowFailure* first = failure;
  const auto noted = [&first](std::optional<long double> value) {
    if (!value) first = nullptr;
    return value;
  };
  const auto coefficient = noted(ReadFieldNumber(anaveriler, "Memurkatsayisi", true, first));
  const auto multiplier = noted(TeachingTypeMultiplier(anaveriler, first));
  std::optional<long double> surcharge = 0.0L;
  if (anaveriler.Get("YukTuru") == "Ders") surcharge = ReadFieldNumber(anaveriler, "Zam", true, first);
  fees.readable = coefficient && multiplier && surcharge;
  if (coefficient) fees.coefficient = *coefficient;
  if (multiplier) fees.teachingTypeMultiplier = *multiplier;
  if (surcharge) fees.surchargePercent = *surcharge;
  return fees;
}

int WeeklyUpperBound(const Record& anaveriler) {
  if (SwitchOn(anaveriler.Get("Ikinci"))) return 10;
  if (SwitchOn(anaveriler.Get("Normal"))) return 20;
  return 30;
}

MonthComputation PrepareMonthComputation(const Record& anaveriler, const MonthCalendar& calendar, bool reportRun) {
  MonthComputation month;
  month.anaveriler = anaveriler;
  month.calendar = calendar;
  month.fees = ReadFeeFactors(anaveriler);
  month.weeklyBound = WeeklyUpperBound(anaveriler);
  month.reportRun = reportRun;
  return month;
}

bool ComputeHourlyFee(Record& row, const MonthComputation& month, RowFailure* failure) {
  const Record& a = month.anaveriler;
  if (!month.fees.readable) {
    // Read again only to name the text that fails.
    ReadFeeFactors(a, failure);
    return false;
  }
  static const FieldName unvani("Unvani");
  const std::string indicatorField =
      month.LessonMonth() ? LessonIndicatorField(row.Get(unvani)) : std::string("GostergeSinav");
  std::optional<long double> indicator = 0.0L;
  if (!indicatorField.empty()) indicator = ReadFieldNumber(a, indicatorField, true, failure);
  if (!indicator) return false;
  static const FieldName neredenGeliyor("NeredenGeliyor");
  const auto origin = OriginMultiplier(a, row.Get(neredenGeliyor), failure);
  if (!origin) return false;
  const long double fee = *indicator * month.fees.coefficient * month.fees.teachingTypeMultiplier * *origin;
  static const FieldName ucret("Ucret"), ucretzamli("Ucretzamli");
  return SetAmountField(row, ucret, fee, failure) &&
         SetAmountField(row, ucretzamli, fee * (month.fees.surchargePercent / 100 + 1), failure);
}

namespace {

// The fields the computation writes into every row, found once per table.
const FieldName kTeoriktoplam("Teoriktoplam"), kDigertoplam("Digertoplam"), kUcret("Ucret"), kUcretzamli("Ucretzamli"),
    kTeorikTutari("TeorikTutari"), kDigertutari("Digertutari"), kUcrettoplami("Ucrettoplami");

int CalculateRowSteps(Record& row, const MonthComputation& month, RowFailure* failure) {
  for (const FieldName* field :
       {&kTeoriktoplam, &kDigertoplam, &kUcret, &kUcretzamli, &kTeorikTutari, &kDigertutari, &kUcrettoplami}) {
    row.Set(*field, "");
  }
  if (!ComputeHourlyFee(row, month, failure)) return 1;
  // The amounts are made from the fees as stored, already cut to kuruş.
  const auto fee = ReadFieldNumber(row, kUcret, false, failure);
  const auto surchargedFee = ReadFieldNumber(row, kUcretzamli, false, failure);
  if (!fee || !surchargedFee) return 1;
  const auto& theoryCells = DailyTheoryFields();
  const auto& otherCells = DailyOtherFields();

  const bool lessonMonth = month.LessonMonth();
  unsigned tz = 0, tm = 0, dz = 0, dm = 0;
  const int days = std::min(month.calendar.DaysInAccrualMonth, 31);
  for (int d = 1; d <= days; ++d) {
    const std::string& mark = month.calendar.DayMarks[d - 1];
    if (mark == kHoliday || mark == kNoSuchDate) continue;
    const FieldName& theoryField = theoryCells[static_cast<std::size_t>(d - 1)];
    const FieldName& otherField = otherCells[static_cast<std::size_t>(d - 1)];
    const auto theory = ReadDayCell(row.Get(theoryField));
    const auto other = ReadDayCell(row.Get(otherField));
    if (!theory || !other) {
      const FieldName& field = theory ? otherField : theoryField;
      if (failure != nullptr) *failure = {field.Name(), row.Get(field), RowFailure::Kind::Unreadable, false};
      return 1;
    }
    DayCellHours t = *theory, o = *other;
    // Every lesson of a Saturday is outside working hours.
    if (mark == kSaturday && lessonMonth) {
      t = {0, t.surcharged + t.plain};
      o = {0, o.surcharged + o.plain};
    }
    tz += t.plain;
    tm += t.surcharged;
    dz += o.plain;
    dm += o.surcharged;
  }
  row.Set(kTeoriktoplam, std::to_string(tz) + "+" + std::to_string(tm));
  row.Set(kDigertoplam, std::to_string(dz) + "+" + std::to_string(dm));
  if (!SetAmountField(row, kTeorikTutari, tz * *fee + tm * *surchargedFee, failure)) return 1;
  if (!SetAmountField(row, kDigertutari, dz * *fee + dm * *surchargedFee, failure)) return 1;

  // The gross is the sum of the two amounts as stored, so the columns add up.
  const auto theoryAmount = ReadFieldNumber(row, kTeorikTutari, false, failure);
  const auto otherAmount = ReadFieldNumber(row, kDigertutari, false, failure);
  if (!theoryAmount || !otherAmount) return 1;
  if (!SetAmountField(row, kUcrettoplami, *theoryAmount + *otherAmount, failure)) return 1;

  if (month.reportRun && ComputeTaxes(row, month.anaveriler, failure) != 0) return 1;
  return 0;
}

}  // namespace

int CalculateRow(Record& row, const MonthComputation& month, RowFailure* failure) {
  try {
    return CalculateRowSteps(row, month, failure);
  } catch (const std::exception&) {
    // A number that reads but gives an amount too large to write (an
    // indicator of "1e309") fails the row like one that cannot be read.
    return 1;
  }
}

}  // namespace core
