/*
 * Tests the pay parameter checks. RecalculateRates turns a master record into a 20-amount preview,
 * five indicators each with plain, surcharged, outside-city and outside-city surcharged amounts,
 * and sets warning buttons, messages and an error flag. CheckStampTax and CheckTaxBrackets judge
 * the tax page, and PayParameterChecks folds the stored results and a load-type flag into one
 * error flag. Each record is the pay_month_fixture master with the fields given to With
 * overridden.
 */
#include "core/master_data/pay_rates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "core/master_data/calendar.h"
#include "core/base/date_routines.h"
#include "core/pay_month_fixture.h"

namespace {

using core::Record;

// The fixture's master is copied, and each listed field is then set on the copy.
Record With(std::map<std::string, std::string> changes) {
  Record master = pay_month_fixture::Master();
  for (const auto& [field, value] : changes) master.Set(field, value);
  return master;
}

// A hidden button's caption is reported as empty, so a row without a warning can expect "".
std::string Caption(const core::WarningButton& b) { return b.visible ? b.caption : ""; }

TEST(PayRates, PreviewOfTheTwentyRates) {
  // Coefficient 0.354507, multiplier 1, outside-city 2, surcharge 60 %:
  //   300 -> 106.3521, 170.16336, 212.7042, 340.32672
  //   250 ->  88.62675, 141.8028, 177.2535, 283.6056
  //   200 ->  70.9014, 113.44224, 141.8028, 226.88448
  //   160 ->  56.72112, 90.753792, 113.44224, 181.507584
  //   140 ->  49.63098, 79.409568, 99.26196, 158.819136
  const auto r = core::RecalculateRates(pay_month_fixture::Master());
  ASSERT_TRUE(r.preview.has_value());
  // Amounts are cut to two decimals, not rounded: 88.62675 gives "88.62" where rounding would give
  // "88.63".
  const core::RatePreview expected = {"106.35", "170.16", "212.70", "340.32", "88.62",  "141.80", "177.25",
                                      "283.60", "70.90",  "113.44", "141.80", "226.88", "56.72",  "90.75",
                                      "113.44", "181.50", "49.63",  "79.40",  "99.26",  "158.81"};
  EXPECT_EQ(*r.preview, expected);
  EXPECT_FALSE(r.error);
  EXPECT_TRUE(r.messages.empty());
  // The fixture values raise none of the six warning buttons.
  for (const auto* b :
       {&r.coefficient, &r.outsideCity, &r.secondTeaching, &r.summerSchool, &r.teachingType, &r.surcharge}) {
    EXPECT_FALSE(b->visible);
  }
}

// Coefficients of 0 or below, or of 10 and above, are errors, and values from 1 to below 10 are
// accepted in any year. Smaller values are judged against the budget year: 0.088817 is right for
// 2016 and 0.09 for 2017, so each warns in the other year.
TEST(PayRates, CoefficientAgainstTheBudgetYear) {
  struct Case {
    const char* coefficient;
    const char* year;
    const char* caption;
    bool error;
  };
  const Case cases[] = {
      // Every value the edit holds above 0 (one digit before the point): the
      // coefficient of January 2026 is above 1.
      {"1.387871", "2026", "", false},
      {"1", "2024", "", false},
      {"1.01", "2024", "", false},
      {"9.9999999", "2026", "", false},
      {"0", "2024", "HATA:Memur katsayısı hatalı", true},
      {"-0.1", "2024", "HATA:Memur katsayısı hatalı", true},
      {"-1", "2026", "HATA:Memur katsayısı hatalı", true},
      {"10", "2026", "HATA:Memur katsayısı hatalı", true},
      {"0.05", "2026", "UYARI:hatalı olabilir", false},
      {"0.088817", "2016", "", false},
      {"0.09", "2016", "UYARI:hatalı olabilir", false},
      {"0.088817", "2017", "UYARI:hatalı olabilir", false},
      {"0.09", "2017", "", false},
      {"0.05", "2015", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.coefficient) + " " + c.year);
    const auto r = core::RecalculateRates(With({{"Memurkatsayisi", c.coefficient}, {"Butceyili", c.year}}));
    EXPECT_EQ(Caption(r.coefficient), c.caption);
    EXPECT_EQ(r.error, c.error);
    // A coefficient error still leaves a preview, unlike the multiplier errors below.
    EXPECT_TRUE(r.preview.has_value());  // the check goes on in both cases
  }
}

// In these rows the outside-city multiplier is right at 2, low from 1.5 and wrong above 2 or below
// 1. The II. Öğretim multiplier is right at 2, low at 1 and wrong above 2. The Yaz Okulu
// multiplier is right at 5, low at 0.5 and wrong at 0 or above 5. Only the multiplier for the
// chosen teaching type is judged, and any multiplier error drops the preview.
TEST(PayRates, MultiplierChecks) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    const char* outsideCity;
    const char* secondTeaching;
    const char* summerSchool;
    bool error;
    bool preview;
  };
  const Case cases[] = {
      {"Carp24 2", {{"Carp24", "2"}}, "", "", "", false, true},
      {"Carp24 1.5", {{"Carp24", "1.5"}}, "UYARI:Şehir dışı diğer Üniversitelerden Çarpanı düşük", "", "", false, true},
      {"Carp24 2.5", {{"Carp24", "2.5"}}, "HATA:Şehir dışı diğer Üniversitelerden Çarpanı hatalı", "", "", true, false},
      {"Carp24 0.9", {{"Carp24", "0.9"}}, "HATA:Şehir dışı diğer Üniversitelerden Çarpanı hatalı", "", "", true, false},
      {"II. Öğretim 1",
       {{"Ogretimturu", "II. Öğretim"}, {"Carp12", "1"}},
       "",
       "UYARI:II.öğretim Çarpanı düşük",
       "",
       false,
       true},
      {"II. Öğretim 2", {{"Ogretimturu", "II. Öğretim"}, {"Carp12", "2"}}, "", "", "", false, true},
      {"II. Öğretim 2.1",
       {{"Ogretimturu", "II. Öğretim"}, {"Carp12", "2.1"}},
       "",
       "HATA:II.öğretim Çarpanı hatalı",
       "",
       true,
       false},
      {"Yaz Okulu 5", {{"Ogretimturu", "Yaz Okulu"}, {"Carp13", "5"}}, "", "", "", false, true},
      {"Yaz Okulu 0.5",
       {{"Ogretimturu", "Yaz Okulu"}, {"Carp13", "0.5"}},
       "",
       "",
       "UYARI:Yaz Okulu Çarpanı düşük",
       false,
       true},
      {"Yaz Okulu 0",
       {{"Ogretimturu", "Yaz Okulu"}, {"Carp13", "0"}},
       "",
       "",
       "HATA:Yaz Okulu Çarpanı hatalı",
       true,
       false},
      {"Yaz Okulu 5.5",
       {{"Ogretimturu", "Yaz Okulu"}, {"Carp13", "5.5"}},
       "",
       "",
       "HATA:Yaz Okulu Çarpanı hatalı",
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = core::RecalculateRates(With(c.changes));
    EXPECT_EQ(Caption(r.outsideCity), c.outsideCity);
    EXPECT_EQ(Caption(r.secondTeaching), c.secondTeaching);
    EXPECT_EQ(Caption(r.summerSchool), c.summerSchool);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.preview.has_value(), c.preview);
  }
}

TEST(PayRates, PreviewUsesTheChosenMultiplierAndTheOutsideCityOne) {
  // 300 x 0.354507 x 2 = 212.7042 plain; x 1.5 outside the city = 319.0563.
  const auto r = core::RecalculateRates(With({{"Ogretimturu", "II. Öğretim"}, {"Carp24", "1.5"}}));
  ASSERT_TRUE(r.preview.has_value());
  // Index 0 is the first indicator's plain amount, already scaled by the II. Öğretim multiplier.
  EXPECT_EQ((*r.preview)[0], "212.70");
  // Index 2 uses the outside-city multiplier of 1.5, cut from 319.0563.
  EXPECT_EQ((*r.preview)[2], "319.05");
}

// The surcharge is a whole percentage up to 60: below 60 warns, 0 gets its own warning, and above
// 60 or below 0 is an error. A surcharge error still leaves a preview: 61 is applied as given,
// while a negative value is applied as 0.
TEST(PayRates, SurchargeChecks) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    const char* caption;
    bool error;
    const char* profSurcharged;  // 106.3521 x (1 + z/100)
  };
  const Case cases[] = {
      {"60", {{"Zam", "60"}}, "", false, "170.16"},
      {"30", {{"Zam", "30"}}, "UYARI:Zam düşük", false, "138.25"},  // 138.25773
      {"0", {{"Zam", "0"}}, "UYARI:Zamsız hesaplıyorsunuz", false, "106.35"},
      {"61: error, still computed with 61 %", {{"Zam", "61"}}, "HATA:Zam hatalı", true, "171.22"},  // 171.226881
      {"-5: error, computed with 0 %", {{"Zam", "-5"}}, "HATA:Zam hatalı", true, "106.35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = core::RecalculateRates(With(c.changes));
    EXPECT_EQ(Caption(r.surcharge), c.caption);
    EXPECT_EQ(r.error, c.error);
    ASSERT_TRUE(r.preview.has_value());
    EXPECT_EQ((*r.preview)[1], c.profSurcharged);
  }
}

// In an exam month the GostergeSinav indicator replaces every title's indicator and no surcharge
// is applied, so columns 0 and 1 match, as do 2 and 3.
TEST(PayRates, ExamMonthUsesTheExamIndicatorWithoutSurcharge) {
  // The lesson surcharge of 60 % stays the record's, for the month after; this month pays none.
  const auto r = core::RecalculateRates(With({{"YukTuru", "Sınav"}, {"GostergeSinav", "200"}}));
  EXPECT_EQ(Caption(r.surcharge), "UYARI:Zamsız hesaplıyorsunuz");
  ASSERT_TRUE(r.preview.has_value());
  // 200 x 0.354507 = 70.9014 for every title; x 2 outside the city = 141.8028.
  for (int t = 0; t < 5; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ((*r.preview)[t * 4 + 0], "70.90");
    EXPECT_EQ((*r.preview)[t * 4 + 1], "70.90");
    EXPECT_EQ((*r.preview)[t * 4 + 2], "141.80");
    EXPECT_EQ((*r.preview)[t * 4 + 3], "141.80");
  }
}

TEST(PayRates, PreviewIsCutNeverRounded) {
  // 254999 x 0.0001 = 25.4999; an indicator of 0 gives 0.00.
  const auto r =
      core::RecalculateRates(With({{"Gostergeprof", "254999"}, {"Memurkatsayisi", "0.0001"}, {"Gostergedoc", "0"}}));
  ASSERT_TRUE(r.preview.has_value());
  // 25.4999 is cut to "25.49".
  EXPECT_EQ((*r.preview)[0], "25.49");
  // Index 4 is the second title's plain amount, its indicator set to 0.
  EXPECT_EQ((*r.preview)[4], "0.00");
}

TEST(PayRates, PreviewProductsLandOnTheKurus) {
  // Yaz Okulu x 3: 1000 x 0.06435 x 3 = 193.05 (193.0499... in binary);
  // x 1.6 = 308.88; x 2 outside the city = 386.10; and x 1.6 = 617.76.
  const auto r = core::RecalculateRates(
      With({{"Ogretimturu", "Yaz Okulu"}, {"Carp13", "3"}, {"Gostergeprof", "1000"}, {"Memurkatsayisi", "0.06435"}}));
  ASSERT_TRUE(r.preview.has_value());
  // The expected 193.05 shows that the product is brought to whole kuruş before cutting; a plain
  // cut of 193.0499... would give 193.04.
  EXPECT_EQ((*r.preview)[0], "193.05");
  EXPECT_EQ((*r.preview)[1], "308.88");
  EXPECT_EQ((*r.preview)[2], "386.10");
  EXPECT_EQ((*r.preview)[3], "617.76");
  EXPECT_FALSE(r.error);
}

// An empty teaching type sets its button and one TamamHata1 message. Text that does not parse as a
// number in any listed field gives a single general page message instead. Both leave no preview.
TEST(PayRates, MissingTeachingTypeAndTextsThatAreNotNumbers) {
  {
    const auto r = core::RecalculateRates(With({{"Ogretimturu", ""}}));
    EXPECT_TRUE(r.error);
    EXPECT_EQ(Caption(r.teachingType), "HATA:Öğretim türü seçilmedi");
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Öğretim türü seçilmedi");
    EXPECT_EQ(r.messages[0].title, "HATA:");
    EXPECT_EQ(r.messages[0].spec, "TamamHata1");
    EXPECT_FALSE(r.preview.has_value());
  }
  for (const char* field : {"Memurkatsayisi", "Butceyili", "Carp24", "Carp11", "Zam", "Gostergeokutman"}) {
    SCOPED_TRACE(field);
    // "1,5" uses a comma, so it is not read as a number.
    const auto r = core::RecalculateRates(With({{field, "1,5"}}));
    EXPECT_TRUE(r.error);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Öğretim türü-memur katsayısı-Dosya sayfasında hata var");
    EXPECT_EQ(r.messages[0].title, "HATA:");
    EXPECT_FALSE(r.preview.has_value());
  }
  // The surcharge is read as a whole number.
  EXPECT_TRUE(core::RecalculateRates(With({{"Zam", "60.5"}})).error);
}

TEST(PayRates, ARateTooLargeToWriteIsTheSameError) {
  // "1e309" fits the indicator edit and is a number, but its rates are too
  // large to write as amounts: the page's error, not a crash.
  core::RateCheckResult r;
  // The assignment sits inside EXPECT_NO_THROW: the amounts that cannot be written must come back
  // as the page's error result.
  EXPECT_NO_THROW(r = core::RecalculateRates(With({{"Gostergeprof", "1e309"}})));
  EXPECT_TRUE(r.error);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].text, "Öğretim türü-memur katsayısı-Dosya sayfasında hata var");
  EXPECT_FALSE(r.preview.has_value());
}

// The only errors in these rows are a rate of 0 and one above 1 (1.5), and focusBack follows
// error. Warnings depend on the budget year as the rows show, and in 2016 and later 0.00759 never
// warns. Text that is not a number raises the tax page's general message and asks for that page to
// be shown.
TEST(PayRates, StampTax) {
  struct Case {
    const char* rate;
    const char* year;
    const char* caption;
    bool error;
  };
  const Case cases[] = {
      {"0.00759", "2016", "", false},
      {"0.008", "2016", "UYARI:Hatalı olabilir", false},
      // The rate in force since 2016 is no slip in any later year.
      {"0.00759", "2017", "", false},
      {"0.00759", "2026", "", false},
      {"0.00758", "2026", "UYARI:Hatalı olabilir", false},
      {"0.005", "2017", "UYARI:Hatalı olabilir", false},
      {"0.008", "2024", "", false},
      {"1", "2024", "", false},
      {"1.5", "2024", "HATA:Damga vergisi hatalı", true},
      {"0", "2024", "HATA:Damga vergisi hatalı", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " " + c.year);
    const auto r = core::CheckStampTax(With({{"Damgavergisi", c.rate}, {"Butceyili", c.year}}));
    EXPECT_EQ(Caption(r.stampTax), c.caption);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.focusBack, c.error);
    EXPECT_TRUE(r.messages.empty());
  }
  const auto r = core::CheckStampTax(With({{"Damgavergisi", "abc"}}));
  EXPECT_TRUE(r.error);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].text, "Vergi dilimleri-tatiller-sınav haftaları sayfasında hata var");
  EXPECT_TRUE(r.showTaxPage);
}

// Limits (Dilim) and percentages (Yuzde) may equal their neighbours but must not fall, and the
// first of each must be above 0. Unparsable or empty text is also wrong, and every wrong case
// gives one TamamHata1 message and shows the tax page.
TEST(PayRates, TaxBrackets) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> changes;
    bool wrong;
  };
  const Case cases[] = {
      {"fixture brackets", {}, false},
      {"L3 = L2", {{"Dilim3", "230000"}}, false},
      {"L1 = 0", {{"Dilim1", "0"}}, true},
      {"L4 < L3", {{"Dilim4", "500000"}}, true},
      {"P2 < P1", {{"Yuzde2", "10"}}, true},
      {"P6 = P5", {{"Yuzde6", "40"}}, false},
      {"P1 = 0", {{"Yuzde1", "0"}}, true},
      {"limit not a number", {{"Dilim2", "230.000,00"}}, true},
      {"percentage empty", {{"Yuzde5", ""}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = core::CheckTaxBrackets(With(c.changes));
    EXPECT_EQ(r.error, c.wrong);
    if (c.wrong) {
      ASSERT_EQ(r.messages.size(), 1u);
      EXPECT_EQ(r.messages[0].text, "Vergi dilimi veya yüzdesi hatalı");
      EXPECT_EQ(r.messages[0].title, "HATA:");
      EXPECT_EQ(r.messages[0].spec, "TamamHata1");
      EXPECT_TRUE(r.showTaxPage);
    } else {
      EXPECT_TRUE(r.messages.empty());
    }
  }
}

// ErrorFlag is 1 when any stored result carries an error or loadTypeError is set; a default
// PayParameterChecks gives 0.
TEST(PayRates, ErrorFlagComesFromEveryCheck) {
  core::PayParameterChecks checks;
  EXPECT_EQ(checks.ErrorFlag(), 0);
  checks.rates = core::RecalculateRates(With({{"Zam", "61"}}));
  EXPECT_EQ(checks.ErrorFlag(), 1);
  // Checking the tax page with good values does not clear the rate page's error.
  checks.stampTax = core::CheckStampTax(pay_month_fixture::Master());
  checks.brackets = core::CheckTaxBrackets(pay_month_fixture::Master());
  // Good tax results do not clear the rate error; only storing a new rates result does.
  EXPECT_EQ(checks.ErrorFlag(), 1);
  checks.rates = core::RecalculateRates(pay_month_fixture::Master());
  EXPECT_EQ(checks.ErrorFlag(), 0);
  checks.brackets = core::CheckTaxBrackets(With({{"Yuzde1", "0"}}));
  EXPECT_EQ(checks.ErrorFlag(), 1);
  // reset() empties the optional brackets result, so the flag set next stands alone as the source
  // of the error.
  checks.brackets.reset();
  checks.loadTypeError = true;
  EXPECT_EQ(checks.ErrorFlag(), 1);
}

// An exam load type needs an exam week in the month. With all three exam periods cleared,
// LoadTypeError is true and adds notices, while restoring only the first midterm week clears it.
TEST(PayRates, ExamLoadTypeNeedsAnExamWeekInTheMonth) {
  Record master = With({{"YukTuru", "Sınav"}, {"Ogretimyili", "2023-2024"}});
  for (const char* field : {"Tatiller101", "Tatiller102", "Tatiller111", "Tatiller112", "Tatiller121", "Tatiller122"}) {
    master.Set(field, "00.00.0000");
  }
  core::CalendarNotices notices;
  EXPECT_TRUE(core::LoadTypeError(master, notices));
  EXPECT_FALSE(notices.messages.empty());

  master.Set("Tatiller101", "15.04.2024");
  master.Set("Tatiller102", "19.04.2024");
  core::CalendarNotices none;
  EXPECT_FALSE(core::LoadTypeError(master, none));
  // A lesson month needs no exam week.
  EXPECT_FALSE(core::LoadTypeError(pay_month_fixture::Master(), none));
}

// The allowed years run from 2010 to the year after the clock's year.
TEST(PayRates, YearsRunToTheYearAfterToday) {
  using namespace std::chrono;
  const core::FixedClock clock{year_month_day{year{2026}, December, day{12}}};
  const auto range = core::AllowedYears(clock);
  EXPECT_EQ(range.first, 2010);
  EXPECT_EQ(range.last, 2027);
  const core::FixedClock later{year_month_day{year{2031}, January, day{1}}};
  EXPECT_EQ(core::AllowedYears(later).last, 2032);
}

}  // namespace
