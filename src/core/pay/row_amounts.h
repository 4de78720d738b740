// Hours, hourly fees and amounts of one lecturer's month: the daily cells of
// the row are counted over the days of the accrual month, the fees come from
// the title's indicator and the master data's multipliers, and every amount is
// stored as amount text. Works on a Record of the row and of `anaveriler` and
// on the month's calendar, so one lecturer's month can be computed without a
// window or a file.
#pragma once

#include <optional>
#include <string_view>

#include "core/master_data/calendar.h"
#include "core/base/record.h"
#include "core/pay/row_failure.h"

namespace core {

// The factors the computation window fixes for the whole time it is open.
struct FeeFactors {
  long double coefficient = 0;             // `Memurkatsayisi`
  long double teachingTypeMultiplier = 0;  // TeachingTypeMultiplier
  long double surchargePercent = 0;        // `Zam` in a lesson month, else 0
  // False when one of the texts above is not a number: every row then fails.
  bool readable = true;
};

// `Carp11`, `Carp12` or `Carp13` by `Ogretimturu` ("Normal Öğretim", "II. Öğretim",
// "Yaz Okulu"); 0 for any other teaching type; nothing when the multiplier is
// not a number (failure, when given, names it).
std::optional<long double> TeachingTypeMultiplier(const Record& anaveriler, RowFailure* failure = nullptr);

// `Carp21`..`Carp25` by where the origin code stands in "FiÜdFŞidÜŞddÜD":
// character 1 "Fi", 3 "ÜdF", 6 "ŞidÜ", 10 "ŞddÜ", 14 "D"; 0 for anything else
// and for an empty origin; nothing when the multiplier is not a number.
std::optional<long double> OriginMultiplier(const Record& anaveriler, std::string_view NeredenGeliyor,
                                            RowFailure* failure = nullptr);

// readable false when one of the texts is not a number; failure (when given)
// names the first.
FeeFactors ReadFeeFactors(const Record& anaveriler, RowFailure* failure = nullptr);

// Weekly upper bound of a lecturer's initial loads: 30 hours, 20 when `Normal`
// is on, 10 when `Ikinci` is on (which wins).
int WeeklyUpperBound(const Record& anaveriler);

// The hours of a daily cell (`T1`..`T31`, `D1`..`D31`) as the month counts
// them: a digit without surcharge, a separator ("+", or "T" on a make-up day),
// a digit with surcharge. An empty cell and an absence day ("B", "G", "R",
// "İ") count nothing; one digit alone has no surcharged hours. Only the first
// five characters are looked at. Nothing for a cell that is not of this form
// (a non-digit, or two characters such as "3+").
struct DayCellHours {
  int plain = 0;
  int surcharged = 0;
};
std::optional<DayCellHours> ReadDayCell(std::string_view cell);

// Everything one month's rows are computed with, fixed when the computation
// starts.
struct MonthComputation {
  Record anaveriler;
  MonthCalendar calendar;
  FeeFactors fees;
  int weeklyBound = 30;
  bool reportRun = false;  // the taxes are computed too (the "Rapor/USB" run)

  bool LessonMonth() const { return anaveriler.Get("YukTuru") == "Ders"; }
  bool ExamMonth() const { return anaveriler.Get("YukTuru") == "Sınav"; }
};

MonthComputation PrepareMonthComputation(const Record& anaveriler, const MonthCalendar& calendar,
                                         bool reportRun = false);

// Writes `Ucret` and `Ucretzamli` of the row: indicator of the title (the exam
// indicator in an exam month) x coefficient x teaching-type multiplier x origin
// multiplier, and that x (1 + surcharge / 100). False when a text it needs is
// not a number; failure (when given) names it.
bool ComputeHourlyFee(Record& row, const MonthComputation& month, RowFailure* failure = nullptr);

// Computes the row's hours (`Teoriktoplam`, `Digertoplam`), fees and amounts
// (`TeorikTutari`, `Digertutari`, `Ucrettoplami`) and, on a report run, its
// taxes. Returns 0; 1 when a cell or a master-data text is not a number, in
// which case the row keeps what was written before the failing step and
// failure (when given) names the field that stopped it. Never raises for bad
// input.
int CalculateRow(Record& row, const MonthComputation& month, RowFailure* failure = nullptr);

}  // namespace core
