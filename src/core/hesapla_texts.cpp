/*
 * Builds the display texts of the calculation window from record fields: the tax conditions as
 * lines, the window's caption and headings, and the current person's name.
 */
#include "core/hesapla_texts.h"

#include "core/record.h"
#include "core/text_routines.h"

namespace core {

std::vector<std::string> ConditionLines(const Record& a) {
  std::vector<std::string> lines = {
      "Memur katsayısı: " + a.Get("Memurkatsayisi"),
      "Damga vergisi: " + a.Get("Damgavergisi"),
      "Mesai dışı dersler Zam: %" + a.Get("Zam"),
      "1.vergi dilimi: 0-" + a.Get("Dilim1") + ", %" + a.Get("Yuzde1"),
  };
  // Bracket k runs from limit k-1 to limit k. For k = 2 this gives "2.vergi dilimi: " + Dilim1 +
  // "-" + Dilim2 + ", %" + Yuzde2; the first bracket, built above, starts at 0.
  for (int k = 2; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    lines.push_back(n + ".vergi dilimi: " + a.Get("Dilim" + std::to_string(k - 1)) + "-" + a.Get("Dilim" + n) +
                    ", %" + a.Get("Yuzde" + n));
  }
  return lines;
}

HesaplaTexts HesaplaTextsOf(const Record& a, const MonthCalendar& calendar, std::string_view workDatabase) {
  HesaplaTexts t;
  // The caption ends with the work database name as TextBefore gives it before ".mdb".
  t.windowCaption = kHesaplaCaption + TextBefore(workDatabase, ".mdb");
  t.universityFaculty = a.Get("Universiteadi") + " " + a.Get("Fakulteadi");
  t.monthName = calendar.AccrualMonthName;
  t.budgetYear = a.Get("Butceyili");
  t.loadLabel = a.Get("Ogretimturu") + " " + a.Get("YukTuru") + " Yükü";
  // The whole heading, with load label, budget year and month, goes through CutText with a limit
  // of 255.
  t.heading = CutText("YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: " + t.loadLabel + " " + t.budgetYear + " " +
                          t.monthName + " ayı yük bilgileri",
                      255);
  t.loadColumnHeading = a.Get("YukTuru") + " yükü/Ay Zamsız+Zamlı";
  return t;
}

std::string CurrentPersonText(const Record& row) {
  // Joins title, first name and surname with single spaces; an empty field still leaves its space.
  return row.Get("Unvani") + " " + row.Get("Adi") + " " + row.Get("Soyadi");
}

}  // namespace core
