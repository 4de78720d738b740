// The checks the master-data window runs on the money parameters of the month
// (civil-servant coefficient, multipliers, surcharge, stamp tax, tax brackets)
// and the preview of the twenty hourly rates. Each check answers what its page
// shows: the captions of its warning buttons, the message boxes to show, and
// the preview texts. Nothing here is stored; the pay computation reads the
// same fields and computes the real fees itself.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace core {

class Clock;
class Record;
struct CalendarNotices;

// A hidden button whose caption carries a check's message; shown with a beep
// when its caption is set. An error caption begins "HATA:", a warning "UYARI:".
struct WarningButton {
  std::string caption;
  bool visible = false;
  bool IsError() const;
};

// A message box to show: text, title ("HATA:") and layout ("TamamHata1").
struct PayRateMessage {
  std::string text;
  std::string title;
  std::string spec;
};

// Preview order: per title in the order Prof., Doç., Dr. Öğr. Üyesi (and the
// Yrd. Doç. of earlier years), Öğr. Gör., Okutman, the plain rate, the
// surcharged rate, the rate of a lecturer from outside the city, and that
// rate surcharged.
inline constexpr int kPreviewRateCount = 20;
using RatePreview = std::array<std::string, kPreviewRateCount>;

struct RateCheckResult {
  WarningButton coefficient;     // civil-servant coefficient
  WarningButton outsideCity;     // `Carp24`, lecturers from universities in other cities
  WarningButton secondTeaching;  // II. Öğretim multiplier
  WarningButton summerSchool;    // Yaz Okulu multiplier
  WarningButton teachingType;    // "HATA:Öğretim türü seçilmedi"
  WarningButton surcharge;
  // The new preview texts; nothing when the check stopped before the preview,
  // in which case the edits keep their old texts.
  std::optional<RatePreview> preview;
  std::vector<PayRateMessage> messages;
  bool beep = false;
  bool error = false;
};

// The surcharge percent the month pays, as its text: `Zam` in a lesson month,
// "0" in an exam month (exam loads are never surcharged). The lesson surcharge
// the clerk typed stays in `Zam` through an exam month, so that the lesson
// month made after it pays it again without being typed anew.
std::string SurchargeOfMonth(const Record& anaveriler);

// The rate check of the first page, on the `anaveriler` texts; the teaching
// type chosen is `Ogretimturu` ("Normal Öğretim", "II. Öğretim", "Yaz Okulu").
RateCheckResult RecalculateRates(const Record& anaveriler);

struct StampTaxCheckResult {
  WarningButton stampTax;
  std::vector<PayRateMessage> messages;
  bool beep = false;
  bool error = false;
  bool focusBack = false;    // the focus returns to the edit that was left
  bool showTaxPage = false;  // the tax/holiday page becomes the active page
};

// The stamp-tax rate `Damgavergisi` (a fraction, 0.00759) against the budget year.
StampTaxCheckResult CheckStampTax(const Record& anaveriler);

struct TaxBracketCheckResult {
  std::vector<PayRateMessage> messages;
  bool beep = false;
  bool error = false;
  bool focusBack = false;
  bool showTaxPage = false;
};

// Limits `Dilim1`..`Dilim6` and percentages `Yuzde1`..`Yuzde6`: the first of
// each above 0, none below its left neighbour (equal neighbours are fine). A
// value that is not a number is reported as a wrong bracket too.
TaxBracketCheckResult CheckTaxBrackets(const Record& anaveriler);

// The load-type choice: "Sınav" is an error when no exam week starts in the
// accrual month (the search puts its own message into notices).
bool LoadTypeError(const Record& anaveriler, CalendarNotices& notices);

// Each check keeps its own verdict, and the window's error flag is derived
// from all of them: checking the tax page never clears an error the rate page
// found, and the other way round.
struct PayParameterChecks {
  std::optional<RateCheckResult> rates;
  std::optional<StampTaxCheckResult> stampTax;
  std::optional<TaxBracketCheckResult> brackets;
  bool loadTypeError = false;  // exam month without an exam week

  int ErrorFlag() const;
};

// The years a budget or teaching year may take: from 2010 to the year after today's.
struct YearRange {
  int first = 2010;
  int last = 2010;
};
YearRange AllowedYears(const Clock& clock);

}  // namespace core
