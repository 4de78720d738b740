/*
 * Checks the texts the computation window builds from a master record, a month calendar and a
 * database file name. The caption ends with the file name without its extension. The heading,
 * faculty and load-column lines are checked as well. The condition lines must match both in
 * content and in order.
 */
#include "core/hesapla_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record.h"
#include "hesapla_fixture.h"
#include "pay_month_fixture.h"

namespace core {
namespace {

TEST(HesaplaTexts, CaptionsAndConditionLines) {
  Record a = hesapla_fixture::Master();
  MonthCalendar calendar = pay_month_fixture::Calendar(30, 1);
  // The heading's month name comes from this calendar field, so setting it puts "Nisan" into the
  // expected heading.
  calendar.AccrualMonthName = "Nisan";
  const HesaplaTexts t = HesaplaTextsOf(a, calendar, "nisan2024.mdb");
  EXPECT_EQ(t.windowCaption, "Hesapla-KAVÜ: Ror Izizirovi Varozizod          nisan2024");
  EXPECT_EQ(t.universityFaculty, "Kuzey Üniversitesi Fen Bilimleri Enstitüsü");
  EXPECT_EQ(t.heading,
            "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: Normal Öğretim Ders Yükü 2024 Nisan ayı yük bilgileri");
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
  // ConditionLines takes only the master record. The vectors compare element by element, so the
  // tax brackets must come out in ascending order.
  EXPECT_EQ(ConditionLines(a), expected);
}

}  // namespace
}  // namespace core
