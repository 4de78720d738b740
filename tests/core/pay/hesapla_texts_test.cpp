/*
 * Tests the text helpers of the pay screen. HesaplaTextsOf builds the window caption, the
 * institution line and the headings from a master record, a month calendar and the data file name.
 * ConditionLines lists the master rates, the surcharge and the tax brackets. RowFailureLine turns
 * a failed field into an error line, naming the day and weekday when the field is a day cell.
 * Inputs come from the shared hesapla_fixture and pay_month_fixture.
 */
#include "core/pay/hesapla_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/record.h"
#include "core/hesapla_fixture.h"
#include "core/pay_month_fixture.h"

namespace core {
namespace {

TEST(HesaplaTexts, CaptionsAndConditionLines) {
  Record a = hesapla_fixture::Master();
  MonthCalendar calendar = pay_month_fixture::Calendar(30, 1);
  calendar.AccrualMonthName = "Nisan";
  // The file name reaches the caption without its ".mdb" extension.
  const HesaplaTexts t = HesaplaTextsOf(a, calendar, "nisan2024.mdb");
  EXPECT_EQ(t.windowCaption, "Hesapla-KAVÜ: Ror Izizirovi Varozizod          nisan2024");
  EXPECT_EQ(t.universityFaculty, "Kuzey Üniversitesi Fen Bilimleri Enstitüsü");
  EXPECT_EQ(t.heading, "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: Normal Öğretim Ders Yükü 2024 Nisan ayı yük bilgileri");
  EXPECT_EQ(t.loadColumnHeading, "Ders yükü/Ay Zamsız+Zamlı");
  const std::vector<std::string> expected = {
      "Memur katsayısı: 0.354507",
      "Damga vergisi: 0.00759",
      "Mesai dışı dersler Zam: %60",
      "1.vergi dilimi: 0-110000, %15",
      "2.vergi dilimi: 110000-230000, %20",
      "3.vergi dilimi: 230000-580000, %27",
      "4.vergi dilimi: 580000-3000000, %35",
      "5.vergi dilimi: 3000000-4000000, %40",
      "6.vergi dilimi: 4000000-9999999999, %45",
  };
  EXPECT_EQ(ConditionLines(a), expected);
}

// An exam month keeps the lesson surcharge typed for the month after it; the
// line says what this month pays.
TEST(HesaplaTexts, TheSurchargeLineSaysWhatTheMonthPays) {
  Record a = hesapla_fixture::Master();
  for (const auto& [load, line] :
       {std::pair{"Ders", "Mesai dışı dersler Zam: %60"}, std::pair{"Sınav", "Mesai dışı dersler Zam: %0"}}) {
    SCOPED_TRACE(load);
    a.Set("YukTuru", load);
    EXPECT_EQ(ConditionLines(a)[2], line);
  }
}

TEST(HesaplaTexts, TheStoppingRowsLineNamesWhatToMend) {
  // April 2024: the 3rd is a Wednesday, the 6th a Saturday.
  const MonthCalendar calendar = pay_month_fixture::Calendar(30, 1);
  using Kind = RowFailure::Kind;
  // RowFailure is built as field, value, kind, and a flag that adds "ana verilerde" when the field
  // belongs to the master data. A default-constructed failure gives the bare prefix.
  const struct {
    RowFailure failure;
    std::string line;
  } cases[] = {
      {{"T3", "3x", Kind::Unreadable, false}, "HATA:Nedeni Belirlenemedi: 3 Çarşamba teorik yük \"3x\" okunamadı (T3)"},
      {{"D6", "+", Kind::Unreadable, false}, "HATA:Nedeni Belirlenemedi: 6 Cumartesi diğer yük \"+\" okunamadı (D6)"},
      {{"Matrahi", "1,5", Kind::Unreadable, false}, "HATA:Nedeni Belirlenemedi: Matrahi \"1,5\" okunamadı"},
      {{"Memurkatsayisi", "ab", Kind::Unreadable, true},
       "HATA:Nedeni Belirlenemedi: ana verilerde Memurkatsayisi \"ab\" okunamadı"},
      {{"Ucrettoplami", "", Kind::TooLarge, false},
       "HATA:Nedeni Belirlenemedi: Ucrettoplami yazılamadı, tutar çok büyük"},
      // Not a day: a field whose name only begins like one.
      {{"Teoriktoplam", "x", Kind::Unreadable, false}, "HATA:Nedeni Belirlenemedi: Teoriktoplam \"x\" okunamadı"},
      {{}, "HATA:Nedeni Belirlenemedi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // T3 and D6 are read as day cells and named with their weekday from the calendar ("3 Çarşamba
    // teorik yük"); "Teoriktoplam" is not, because only a letter followed by a day number counts.
    EXPECT_EQ(RowFailureLine(c.failure, calendar), c.line);
  }
}

}  // namespace
}  // namespace core
