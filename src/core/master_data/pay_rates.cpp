/*
 * Checks the money parameters typed into the master data and builds the preview of hourly rates.
 * RecalculateRates runs CheckRates, which fills warning buttons in a fixed order (coefficient,
 * outside-city multiplier, teaching-type multiplier, surcharge). CheckRates stops at a fatal
 * multiplier or teaching-type error. A field that does not read as a number throws NotANumber out
 * of any step, and RecalculateRates turns that into a message box. CheckStampTax and
 * CheckTaxBrackets check the tax page on their own, and PayParameterChecks::ErrorFlag combines all
 * of their verdicts.
 */
#include "core/master_data/pay_rates.h"

#include <chrono>
#include <cstdint>
#include <string_view>

#include "core/master_data/calendar.h"
#include "core/base/date_routines.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/base/record.h"

namespace core {

namespace {

constexpr long double kCoefficient2016 = 0.088817L;
constexpr long double kStampTaxInForce = 0.00759L;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Each shown button also sets the beep flag of the same result, so the caller beeps once however
// many buttons appear.
void Show(WarningButton& button, std::string caption, bool& beep) {
  button.caption = std::move(caption);
  button.visible = true;
  beep = true;
}

// A text of the page that is not a number ends the rate check at once.
struct NotANumber {};

// Throwing lets any read inside CheckRates end the check without testing each return value;
// RecalculateRates catches it.
long double NumberOrStop(const Record& r, const char* field) {
  auto value = ReadNumber(r.Get(field));
  if (!value) throw NotANumber{};
  return *value;
}

std::int64_t IntegerOrStop(std::string_view text) {
  auto value = ReadInteger(text);
  if (!value) throw NotANumber{};
  return *value;
}

// In the order of the RatePreview titles; title t fills preview slots t*4 to t*4+3.
constexpr std::array<const char*, 5> kTitleIndicators = {"Gostergeprof", "Gostergedoc", "GostergeYrdDoc",
                                                         "Gostergeogrgor", "Gostergeokutman"};

// The body of the rate check; returns normally when it stops early.
void CheckRates(const Record& a, RateCheckResult& r) {
  const long double d = NumberOrStop(a, "Memurkatsayisi");
  const std::int64_t year = IntegerOrStop(a.Get("Butceyili"));
  // The edit holds one digit before the point; the coefficient passed 1 in
  // 2025 and keeps rising, so only a value the edit cannot hold is wrong.
  if (d > 0 && d < 10) {
    // For example, year 2016 with 0.09 warns, year 2020 with 0.08 warns because it is not above
    // the 2016 value, and an earlier year never warns.
    if ((year == 2016 && d != kCoefficient2016) || (year > 2016 && d <= kCoefficient2016)) {
      Show(r.coefficient, "UYARI:hatalı olabilir", r.beep);
    }
  } else {
    r.error = true;
    Show(r.coefficient, "HATA:Memur katsayısı hatalı", r.beep);
  }

  const long double c24 = NumberOrStop(a, "Carp24");
  // A fatal `Carp24` returns before the teaching type is read, so the later buttons stay hidden
  // and no preview is made.
  if (c24 < 1 || c24 > 2) {
    r.error = true;
    Show(r.outsideCity, "HATA:Şehir dışı diğer Üniversitelerden Çarpanı hatalı", r.beep);
    return;
  }
  if (c24 < 2) Show(r.outsideCity, "UYARI:Şehir dışı diğer Üniversitelerden Çarpanı düşük", r.beep);

  const std::string& teachingType = a.Get("Ogretimturu");
  long double m1 = 0;
  if (teachingType == "Normal Öğretim") {
    m1 = NumberOrStop(a, "Carp11");
  } else if (teachingType == "II. Öğretim") {
    m1 = NumberOrStop(a, "Carp12");
    if (m1 < 1 || m1 > 2) {
      r.error = true;
      Show(r.secondTeaching, "HATA:II.öğretim Çarpanı hatalı", r.beep);
      return;
    }
    if (m1 < 2) Show(r.secondTeaching, "UYARI:II.öğretim Çarpanı düşük", r.beep);
  } else if (teachingType == "Yaz Okulu") {
    m1 = NumberOrStop(a, "Carp13");
    if (m1 <= 0 || m1 > 5) {
      r.error = true;
      Show(r.summerSchool, "HATA:Yaz Okulu Çarpanı hatalı", r.beep);
      return;
    }
    if (m1 < 1) Show(r.summerSchool, "UYARI:Yaz Okulu Çarpanı düşük", r.beep);
  } else {
    // The button is set directly rather than through Show, so this error adds no beep of its own;
    // a message box is queued instead.
    r.error = true;
    r.teachingType.caption = "HATA:Öğretim türü seçilmedi";
    r.teachingType.visible = true;
    r.messages.push_back({"Öğretim türü seçilmedi", "HATA:", "TamamHata1"});
    return;
  }

  const bool examMonth = a.Get("YukTuru") == kExamLoadType;
  // In an exam month SurchargeOfMonth gives "0", so the zero-surcharge warning shows there as
  // well.
  std::int64_t z = IntegerOrStop(SurchargeOfMonth(a));
  if (z >= 0 && z <= 60) {
    if (z > 0 && z < 60) Show(r.surcharge, "UYARI:Zam düşük", r.beep);
    if (z == 0) Show(r.surcharge, "UYARI:Zamsız hesaplıyorsunuz", r.beep);
  } else {
    r.error = true;
    Show(r.surcharge, "HATA:Zam hatalı", r.beep);
  }
  // A negative surcharge is already reported as an error, but the preview is still built with it
  // taken as 0.
  if (z < 0) z = 0;
  const long double s = static_cast<long double>(z) / 100;

  RatePreview preview;
  for (std::size_t t = 0; t < kTitleIndicators.size(); ++t) {
    // In an exam month every title reads `GostergeSinav`, so all five groups show the same four
    // amounts.
    const long double g = NumberOrStop(a, examMonth ? "GostergeSinav" : kTitleIndicators[t]);
    preview[t * 4 + 0] = AmountText(g * d * m1);
    // Example: g=1000, d=0.1, m1=1 and a 20% surcharge give 100 plain and 120 surcharged; with
    // c24=2 they give 200 and 240.
    preview[t * 4 + 1] = AmountText(g * d * m1 * (1 + s));
    preview[t * 4 + 2] = AmountText(g * d * m1 * c24);
    preview[t * 4 + 3] = AmountText(g * d * m1 * c24 * (1 + s));
  }
  // The result's preview is set only after all twenty texts are written, so an exception in the
  // loop leaves it unset.
  r.preview = preview;
}

}  // namespace

std::string SurchargeOfMonth(const Record& anaveriler) {
  return anaveriler.Get("YukTuru") == kExamLoadType ? "0" : anaveriler.Get("Zam");
}

bool WarningButton::IsError() const { return visible && StartsWith(caption, "HATA:"); }

RateCheckResult RecalculateRates(const Record& anaveriler) {
  RateCheckResult result;
  try {
    CheckRates(anaveriler, result);
  } catch (const NotANumber&) {
    // The buttons shown before the throw stay visible, and no preview is set.
    result.error = true;
    result.messages.push_back({"Öğretim türü-memur katsayısı-Dosya sayfasında hata var", "HATA:", "TamamHata1"});
  } catch (const AmountTextError&) {
    // A rate too large to write as an amount (an indicator of "1e309") is as
    // wrong as a text that is not a number; the edits keep their old texts.
    result.preview.reset();
    result.error = true;
    result.messages.push_back({"Öğretim türü-memur katsayısı-Dosya sayfasında hata var", "HATA:", "TamamHata1"});
  }
  return result;
}

StampTaxCheckResult CheckStampTax(const Record& anaveriler) {
  StampTaxCheckResult result;
  const auto r = ReadNumber(anaveriler.Get("Damgavergisi"));
  const auto year = ReadInteger(anaveriler.Get("Butceyili"));
  if (!r || !year) {
    result.error = true;
    result.showTaxPage = true;
    result.focusBack = true;
    result.messages.push_back({"Vergi dilimleri-tatiller-sınav haftaları sayfasında hata var", "HATA:", "TamamHata1"});
    return result;
  }
  // Only a fraction in (0, 1] is accepted; 0, a negative value or a percent such as 0.759 is an
  // error.
  if (*r > 0 && *r <= 1) {
    // 0.00759 is the rate in force since 2016, in every year after it too;
    // only another rate is worth a second look.
    if (*r != kStampTaxInForce && (*year == 2016 || (*year > 2016 && *r < kStampTaxInForce))) {
      Show(result.stampTax, "UYARI:Hatalı olabilir", result.beep);
    }
  } else {
    result.error = true;
    result.focusBack = true;
    Show(result.stampTax, "HATA:Damga vergisi hatalı", result.beep);
  }
  return result;
}

TaxBracketCheckResult CheckTaxBrackets(const Record& anaveriler) {
  TaxBracketCheckResult result;
  bool wrong = false;
  // The six limits and the six percentages follow the same rule, each with its own `previous`.
  for (const char* prefix : {"Dilim", "Yuzde"}) {
    long double previous = 0;
    for (int k = 1; k <= 6; ++k) {
      const auto value = ReadNumber(anaveriler.Get(prefix + std::to_string(k)));
      if (!value) {
        // A text that is not a number is a wrong entry like any other, not a
        // failure of the program.
        wrong = true;
        result.beep = true;
        // Only the current prefix is left, so the percentages are still checked after a bad limit.
        // Only a non-number sets the beep; an order error does not.
        break;
      }
      // Example: 100, 200, 200, 150 is wrong at the fourth value, because 150 is below 200.
      if (k == 1 ? *value <= 0 : *value < previous) wrong = true;
      previous = *value;
    }
  }
  if (wrong) {
    result.error = true;
    result.focusBack = true;
    result.showTaxPage = true;
    result.messages.push_back({"Vergi dilimi veya yüzdesi hatalı", "HATA:", "TamamHata1"});
  }
  return result;
}

bool LoadTypeError(const Record& anaveriler, CalendarNotices& notices) {
  if (anaveriler.Get("YukTuru") != kExamLoadType) return false;
  // Only a "Sınav" load is searched, and a search result of kind 0 is taken as no exam week.
  return FindExamWeek(CalendarMasterDataFrom(anaveriler), notices).kind == 0;
}

int PayParameterChecks::ErrorFlag() const {
  const bool error =
      (rates && rates->error) || (stampTax && stampTax->error) || (brackets && brackets->error) || loadTypeError;
  // A check that has not run yet counts as no error.
  return error ? 1 : 0;
}

YearRange AllowedYears(const Clock& clock) {
  YearRange range;
  const auto today = clock.Today();
  // When the clock's year is not valid, the range stays 2010 to 2010.
  if (today.year().ok()) range.last = static_cast<int>(today.year()) + 1;
  // This keeps the range from running backwards when the clock's year is before 2009.
  if (range.last < range.first) range.last = range.first;
  return range;
}

}  // namespace core
