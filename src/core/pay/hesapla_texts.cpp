/*
 * Composes the Turkish texts of the computation window and its reports from the master-data
 * record, a lecturer row and the month calendar. Most functions only join fields read through
 * Record::Get with fixed wording, and nothing is written back. RowFailureLine alone interprets
 * data: it turns a RowFailure into a line telling the clerk which field or daily cell could not be
 * read.
 */
#include "core/pay/hesapla_texts.h"

#include "core/base/month_names.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/pay/row_checks.h"
#include "core/base/text_routines.h"
#include "core/master_data/pay_rates.h"

namespace core {

// Bracket 1 is shown as 0 up to Dilim1, and bracket k from 2 to 6 as Dilim(k-1) up to Dilimk. The
// sixth line therefore shows Dilim5-Dilim6 with Yuzde6.
std::vector<std::string> ConditionLines(const Record& a) {
  std::vector<std::string> lines = {
      "Memur katsayısı: " + a.Get("Memurkatsayisi"),
      "Damga vergisi: " + a.Get("Damgavergisi"),
      // An exam month keeps the lesson surcharge for the month after it but pays none.
      "Mesai dışı dersler Zam: %" + SurchargeOfMonth(a),
      "1.vergi dilimi: 0-" + a.Get("Dilim1") + ", %" + a.Get("Yuzde1"),
  };
  for (int k = 2; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    lines.push_back(n + ".vergi dilimi: " + a.Get("Dilim" + std::to_string(k - 1)) + "-" + a.Get("Dilim" + n) + ", %" +
                    a.Get("Yuzde" + n));
  }
  return lines;
}

HesaplaTexts HesaplaTextsOf(const Record& a, const MonthCalendar& calendar, std::string_view workDatabase) {
  HesaplaTexts t;
  t.windowCaption = kHesaplaCaption + TextBefore(workDatabase, ".mdb");
  t.universityFaculty = UniversityFacultyText(a);
  t.monthName = calendar.AccrualMonthName;
  t.budgetYear = a.Get("Butceyili");
  t.loadLabel = a.Get("Ogretimturu") + " " + a.Get("YukTuru") + " Yükü";
  t.heading = CutText("YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: " + t.loadLabel + " " + t.budgetYear + " " +
                          t.monthName + " ayı yük bilgileri",
                      255);
  t.loadColumnHeading = a.Get("YukTuru") + " yükü/Ay Zamsız+Zamlı";
  return t;
}

std::string CurrentPersonText(const Record& row) {
  return CurrentPersonText(row.Get("Unvani"), row.Get("Adi"), row.Get("Soyadi"));
}

// Parts are joined with single spaces, so an empty title or name still leaves its spaces in the
// label.
std::string CurrentPersonText(std::string_view Unvani, std::string_view Adi, std::string_view Soyadi) {
  return std::string(Unvani) + " " + std::string(Adi) + " " + std::string(Soyadi);
}

std::string UniversityFacultyText(const Record& a) { return a.Get("Universiteadi") + " " + a.Get("Fakulteadi"); }

std::string StaffAndPersonText(const Record& row) { return row.Get("Sicilno") + " " + CurrentPersonText(row); }

// Cases are tried in order: no field gives the bare prefix, TooLarge wins over masterData, and
// then a field starting with T or D followed by a day from 1 to 31 is read as a daily cell. For
// field "T3" with text "3x", where day 3's short name matches Çarşamba, the line ends ': 3
// Çarşamba teorik yük "3x" okunamadı (T3)'.
std::string RowFailureLine(const RowFailure& failure, const MonthCalendar& calendar) {
  std::string line = kUnexplainedRowError;
  if (failure.field.empty()) return line;
  const std::string quoted = "\"" + failure.text + "\"";
  if (failure.kind == RowFailure::Kind::TooLarge) return line + ": " + failure.field + " yazılamadı, tutar çok büyük";
  if (failure.masterData) return line + ": ana verilerde " + failure.field + " " + quoted + " okunamadı";
  // A daily cell is named by its date as the clerk sees it on the calendar.
  const char load = failure.field.front();
  const auto day = failure.field.size() > 1 ? ReadDigits(std::string_view(failure.field).substr(1), 2, Blanks::Refused)
                                            : std::nullopt;
  if ((load == 'T' || load == 'D') && day && *day >= 1 && *day <= 31) {
    std::string weekday;
    const std::string& shortName = calendar.DayShortNames[static_cast<std::size_t>(*day - 1)];
    // A short name not found in WeekDayShortNames leaves the weekday word out rather than failing
    // the line.
    for (std::size_t i = 0; i < WeekDayShortNames.size(); ++i) {
      if (WeekDayShortNames[i] == shortName) weekday = " " + std::string(WeekDayNames[i]);
    }
    return line + ": " + std::to_string(*day) + weekday + (load == 'T' ? " teorik" : " diğer") + " yük " + quoted +
           " okunamadı (" + failure.field + ")";
  }
  return line + ": " + failure.field + " " + quoted + " okunamadı";
}

std::string ProblemCountText(const char* kind, int count) { return std::string(kind) + ": " + std::to_string(count); }

std::string DayRecordCountersText(const ApplyDayRecordsResult& r) {
  return "Görev işlenen: " + std::to_string(r.duty) + "  İzin işlenen: " + std::to_string(r.leave) +
         "  Telafi işlenen: " + std::to_string(r.makeUp) + "  Rapor işlenen: " + std::to_string(r.sick) +
         "  Başka işlenen: " + std::to_string(r.other) + "  HATA: " + std::to_string(r.problems) +
         "  UYARI: " + std::to_string(r.orphans) + "  Toplam işlenen: " + std::to_string(r.Applied());
}

}  // namespace core
