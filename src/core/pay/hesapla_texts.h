// What the computation window shows in words: its messages, captions and
// headings (the reports read the university, month and year texts from
// here too), the condition list and the current-person label. The window
// shows these as they come.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pay/apply_day_records.h"
#include "core/master_data/calendar.h"
#include "core/pay/row_failure.h"

namespace core {

class Record;

inline constexpr const char* kNobodyWithLoad = "Yükü olan kimse yok";
inline constexpr const char* kUnexplainedFailure = "Nedeni belirlenemeyen hata oluştu. Programcıya bildiriniz";
inline constexpr const char* kReportRefused = "HATALAR var\r\rGidermeden Rapor/USB sayfasına geçemezsiniz";
inline constexpr const char* kReportWarningsQuestion = "UYARILAR var\r\rRAPOR/USB sayfasına geçmek istiyor musunuz?";
inline constexpr const char* kOnlySelectedOrigins = "UYARI:Sadece seçili olanlar listeye alındı";
inline constexpr const char* kDayRecordProblemsLabel = "Hata veya uyarı var";
// A key in the list of the computed month.
inline constexpr const char* kComputationTakesNoTyping =
    "Hesapla listesi değiştirilmez; yükleri İlk yükler, görev ve izinleri Görev-İzin penceresinde veriniz";
inline constexpr const char* kHesaplaCaption = "Hesapla-KAVÜ: Ror Izizirovi Varozizod          ";

// The lines of the window's condition list ("Hesap bu koşullara göre yapılıyor").
std::vector<std::string> ConditionLines(const Record& anaveriler);

// The captions and headings of the computation window; the reports read the
// university, month and year texts from here too.
struct HesaplaTexts {
  std::string windowCaption;
  std::string universityFaculty;
  std::string monthName;
  std::string budgetYear;
  std::string loadLabel;          // "Normal Öğretim Ders Yükü"
  std::string heading;            // "YÜKSEKÖĞRETİM EK DERS ÜCRETİ ÇİZELGESİ: ..."
  std::string loadColumnHeading;  // "Ders yükü/Ay Zamsız+Zamlı"
};
HesaplaTexts HesaplaTextsOf(const Record& anaveriler, const MonthCalendar& calendar, std::string_view workDatabase);

// `Unvani` " " `Adi` " " `Soyadi`: the current-person label.
std::string CurrentPersonText(const Record& row);
std::string CurrentPersonText(std::string_view Unvani, std::string_view Adi, std::string_view Soyadi);
// `Universiteadi` " " `Fakulteadi`: the institution over every list and report.
std::string UniversityFacultyText(const Record& anaveriler);
// `Sicilno` and the current-person text: the lecturer a question or a
// failure is about.
std::string StaffAndPersonText(const Record& row);

// The problem line of a row that stopped the computation: "HATA:Nedeni
// Belirlenemedi" followed by what could not be read, so the clerk knows what
// to mend: `: 3 Çarşamba teorik yük "3x" okunamadı (T3)`, `: Matrahi "1,5"
// okunamadı`, `: ana verilerde Memurkatsayisi "ab" okunamadı`,
// `: Ucrettoplami yazılamadı, tutar çok büyük`. Without a field, the first part alone.
std::string RowFailureLine(const RowFailure& failure, const MonthCalendar& calendar);

// Captions of the window's counters and labels.
inline constexpr const char* kAllRowsCaption = "Kayıtlı kişi:";
inline constexpr const char* kActiveRowsCaption = "Listedeki kişi:";
inline constexpr const char* kProblemsCaption = "Hata+Uyarı:";
inline constexpr const char* kErrorsCaption = "Hata:";
inline constexpr const char* kWarningsCaption = "Uyarı:";
inline constexpr const char* kTotalCaption = "Ayın toplam ücreti TL:";

// "HATA: 2", "UYARI: 0": the counters over the problem list.
std::string ProblemCountText(const char* kind, int count);

// What the day records did when the window opened, by kind.
std::string DayRecordCountersText(const ApplyDayRecordsResult& records);

}  // namespace core
