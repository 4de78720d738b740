// Computed lecturer rows and a month to print them in, built by hand so each test shows the one
// thing it is about.
#pragma once

#include <string>
#include <vector>

#include "core/hesapla_fixture.h"
#include "core/pay_month_fixture.h"
#include "report/report_layouts.h"

namespace report_fixture {

// The defaults describe a paid row that passed its checks (Kontrol ">"). Tests change only the
// fields their case is about.
struct Row {
  std::string sicil = "10001";
  std::string adi = "Ayşe";
  std::string soyadi = "ÇİFTÇİOĞLU";
  std::string gross = "1000.00";
  std::string net = "850.00";
  std::string matrah = "5000.00";
  std::string kontrol = ">";
  std::string teorik = "10+2";
  std::string diger = "0+0";
  std::string origin = "Fi";
};

// Fills in every field the three reports read. The row number comes from the sirano argument
// rather than from the Row, so a caller's list order decides the numbering.
inline core::Record Computed(const Row& r, int sirano) {
  core::Record row{
      {"Sirano", std::to_string(sirano)},
      {"Sicilno", r.sicil},
      {"Adi", r.adi},
      {"Soyadi", r.soyadi},
      {"Unvani", "Doç. Dr."},
      {"VergiKimlikNo", "12345678950"},
      {"Banno", "TR510001000000012341234567"},
      {"Bankano", "1234-1234567"},
      {"NeredenGeliyor", r.origin},
      {"Matrahi", r.matrah},
      {"Teoriktoplam", r.teorik},
      {"Digertoplam", r.diger},
      {"Ucret", "64.35"},
      {"Ucretzamli", "102.96"},
      {"TeorikTutari", r.gross},
      {"Digertutari", "0.00"},
      {"Ucrettoplami", r.gross},
      {"Gelirvergisi", "100.00"},
      {"Damgavergisi", "50.00"},
      {"KesintiToplami", "150.00"},
      {"Netelegecen", r.net},
      {"Kontrol", r.kontrol},
  };
  // All 31 theory and other-duty day fields exist but start empty, so every day column has a value
  // to print. A few days are then filled: hours on day 1, a "G" letter on day 3, "1T1" on day 5,
  // and 2 on day 2.
  for (int d = 1; d <= 31; ++d) {
    row.Set("T" + std::to_string(d), "");
    row.Set("D" + std::to_string(d), "");
  }
  row.Set("T1", "2+1");
  row.Set("T3", "G");
  row.Set("T5", "1T1");
  row.Set("D2", "2");
  return row;
}

// n rows with staff numbers 20001.. and one kuruş more gross and net on each.
inline std::vector<core::Record> Many(int n) {
  std::vector<core::Record> rows;
  for (int i = 1; i <= n; ++i) {
    Row r;
    r.sicil = std::to_string(20000 + i);
    r.adi = "Öğretim" + std::to_string(i);
    r.soyadi = "ŞAHİNGÖZ";
    // The kuruş part is i % 100, padded to two digits. For example, i = 5 gives "1000.05" and i =
    // 123 gives "1000.23", so amounts repeat every 100 rows.
    r.gross = "1000." + std::string(i % 100 < 10 ? "0" : "") + std::to_string(i % 100);
    r.net = r.gross;
    rows.push_back(Computed(r, i));
  }
  return rows;
}

// Adds the accounting-unit, spending-unit and bank fields to the shared master record; the bank
// list's header prints these.
inline core::Record Master() {
  core::Record a = hesapla_fixture::Master();
  a.Set("Muhasebebirimininadi", "Kuzey Muhasebe");
  a.Set("Muhasebebirimininkodu", "12345");
  a.Set("Harcamabirimininkodu", "1234567");
  a.Set("Bankaadi", "Ziraat Bankası");
  a.Set("Bankasubeadi", "Çarşı Şubesi");
  return a;
}

// April 2024: starts on a Monday; the 10th to 12th are holidays.
inline core::MonthCalendar April() {
  core::MonthCalendar c = pay_month_fixture::Calendar(30, 1);
  // DayMarks is zero-based, so day d is stored at index d - 1.
  for (int d : {10, 11, 12}) c.DayMarks[static_cast<size_t>(d - 1)] = "T";
  return c;
}

inline report::ReportInput Input(std::vector<core::Record> rows, core::Record master = Master(),
                                 core::MonthCalendar calendar = April()) {
  // The print date is fixed so that the "Basım:" footer text can be matched exactly.
  report::ReportInput in = report::ReportInputOf(master, calendar, hesapla_fixture::kDatabase);
  in.printDate = "05.05.2024";
  in.rows = std::move(rows);
  return in;
}

}  // namespace report_fixture
