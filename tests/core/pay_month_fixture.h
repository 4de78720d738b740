// A master-data record and calendars for computing lecturers' months by hand.
#pragma once

#include <string>

#include "core/master_data/calendar.h"
#include "core/base/record.h"

namespace pay_month_fixture {

// A lesson month of Normal Öğretim paying every origin: coefficient 0.354507,
// surcharge 60 %, indicators 300/250/200/160/140 and 300 for exams, every
// multiplier 1 but the outside-city one (2); brackets
// 110000/230000/580000/3000000/4000000 at 15/20/27/35/40/45 %, stamp tax 0.00759.
inline core::Record Master() {
  core::Record a{
      {"Butceyili", "2024"},
      {"Aitolduguay", "04"},
      {"Ogretimturu", "Normal Öğretim"},
      {"Normal", "True"},
      {"Ikinci", "False"},
      {"Yazokulu", "False"},
      {"YukTuru", "Ders"},
      {"Memurkatsayisi", "0.354507"},
      {"Zam", "60"},
      {"Gostergeprof", "300"},
      {"Gostergedoc", "250"},
      {"GostergeYrdDoc", "200"},
      {"Gostergeogrgor", "160"},
      {"Gostergeokutman", "140"},
      {"GostergeSinav", "300"},
      {"Carp11", "1"},
      {"Carp12", "2"},
      {"Carp13", "1"},
      {"Carp21", "1"},
      {"Carp22", "1"},
      {"Carp23", "1"},
      {"Carp24", "2"},
      {"Carp25", "1"},
      {"Damgavergisi", "0.00759"},
      {"Dilim1", "110000"},
      {"Dilim2", "230000"},
      {"Dilim3", "580000"},
      {"Dilim4", "3000000"},
      {"Dilim5", "4000000"},
      {"Dilim6", "9999999999"},
      {"Yuzde1", "15"},
      {"Yuzde2", "20"},
      {"Yuzde3", "27"},
      {"Yuzde4", "35"},
      {"Yuzde5", "40"},
      {"Yuzde6", "45"},
      {"Fi", "True"},
      {"Udf", "True"},
      {"Sidu", "True"},
      {"Sddu", "True"},
      {"D", "True"},
  };
  return a;
}

// The calendar master data of April 2024 in Normal Öğretim, with the Ramazan
// feast on 10-12 April.
inline core::CalendarMasterData April2024MasterData() {
  core::CalendarMasterData data;
  data.Aitolduguay = "04";
  data.Butceyili = "2024";
  data.Ogretimyili = "2023-2024";
  data.YukTuru = "Ders";
  data.Tatiller61 = "10.04.2024";
  data.Tatiller62 = "12.04.2024";
  return data;
}

// A calendar of days days whose day 1 falls on weekday firstWeekday (1 =
// Monday): Saturdays "C", Sundays "T", the other days "N", days past the end "O".
inline core::MonthCalendar Calendar(int days, int firstWeekday) {
  static const char* const kShort[] = {"Pt", "Sa", "Ça", "Pe", "Cu", "Ct", "Pa"};
  core::MonthCalendar c;
  c.AccrualMonth = 4;
  c.BudgetYear = 2024;
  c.BudgetYearText = "2024";
  c.AccrualMonthName = "Nisan";
  c.DaysInAccrualMonth = days;
  for (int d = 1; d <= 31; ++d) {
    if (d > days) {
      c.DayShortNames[d - 1] = "";
      c.DayMarks[d - 1] = "O";
      continue;
    }
    const int weekday = (firstWeekday - 1 + d - 1) % 7;  // 0 = Monday
    c.DayShortNames[d - 1] = kShort[weekday];
    c.DayMarks[d - 1] = weekday == 5 ? "C" : weekday == 6 ? "T" : "N";
  }
  return c;
}

// Öğr. Gör. Ali VELİ as the loads list keeps him: 4 hours of theory every
// weekday, 20 a week, the bound of a Normal Öğretim month. Every check passes
// him under Master().
inline core::Record GoodLoadsRow() {
  core::Record row{
      {"Sicilno", "20001"},
      {"Sirano", "1"},
      {"Adi", "Ali"},
      {"Soyadi", "VELİ"},
      {"Unvani", "Öğr.Gör."},
      {"VergiKimlikNo", "10000000146"},
      {"Banno", "TR120006100519778645784132"},
      {"Bankano", "7864-5784132"},
      {"NeredenGeliyor", "Fi"},
      {"iseBaslamaTarihi", ""},
      {"Matrahi", "0.00"},
      {"Kontrol", ">"},
      {"Sinavyuku", ""},
  };
  for (int k = 1; k <= 7; ++k) {
    row.Set("T0" + std::to_string(k), k <= 5 ? "4" : "");
    row.Set("D0" + std::to_string(k), "");
  }
  return row;
}

// The same row as the computation leaves it: 80 hours in the month, fee
// 160 x 0.354507 = 56.72112 -> 56.72, surcharged x 1.6 = 90.753792 -> 90.75.
inline core::Record GoodComputedRow() {
  core::Record row = GoodLoadsRow();
  row.Set("Teoriktoplam", "80+0");
  row.Set("Digertoplam", "0+0");
  row.Set("Ucret", "56.72");
  row.Set("Ucretzamli", "90.75");
  return row;
}

}  // namespace pay_month_fixture
