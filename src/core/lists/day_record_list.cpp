/*
 * Helpers behind the day-record list: reading the accrual month from the master data, placing each
 * record's year and month against it, captions, grid and panel columns, new-record defaults, kind
 * changes, drop-down items, deletion questions and the printout. PlaceOfRecord is the comparator
 * shared by the filter, the paint and DeleteDayRecordsBefore. Each of these treats a record it
 * cannot place the same way: it is shown, painted black and kept. Only the deletions and the
 * printout touch the open table, through DeleteRowsWhere and ListPrintLines; the rest work on
 * Records alone.
 */
#include "core/lists/day_record_list.h"

#include <algorithm>

#include "core/base/check_list.h"
#include "core/base/date_routines.h"
#include "core/base/lecturer_rules.h"
#include "core/tables/day_records.h"
#include "core/lists/day_record_checks.h"
#include "core/pay/hesapla_texts.h"
#include "core/master_data/master_data.h"
#include "core/base/number_text.h"
#include "core/master_data/pay_rates.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "store/table.h"

namespace core {

// If ReadDigits cannot read either master-data text, the answer is nullopt, so callers have no
// month to place records against.
std::optional<AccrualMonthOf> ReadAccrualMonth(const Record& anaveriler) {
  const auto year = ReadDigits(anaveriler.Get("Butceyili"), 4);
  const auto month = ReadDigits(anaveriler.Get("Aitolduguay"), 2);
  if (!year || !month) return std::nullopt;
  return AccrualMonthOf{*year, *month};
}

std::optional<int> PlaceOfRecord(const Record& r, AccrualMonthOf accrual) {
  // A year is four digits: "201" is a year typed short, not the year 201.
  const std::string& yil = r.Get("Yil");
  if (yil.size() != 4) return std::nullopt;
  const auto year = ReadDigits(yil, 4);
  const auto month = ParseDayRecordMonth(r.Get("Ay"));
  if (!year || !month) return std::nullopt;
  // Year and month fold into one running month count so the comparison crosses year ends. December
  // 2014 is 2014*12+12 = 24180 and January 2015 is 24181, so December 2014 gives -1 against that
  // accrual month.
  const int here = *year * 12 + *month;
  const int accrualHere = accrual.year * 12 + accrual.month;
  return here < accrualHere ? -1 : here > accrualHere ? 1 : 0;
}

bool DayRecordPasses(DayRecordFilter filter, const Record& r, AccrualMonthOf accrual) {
  if (filter == DayRecordFilter::All) return true;
  const auto place = PlaceOfRecord(r, accrual);
  // Under every filter, a record whose place cannot be read stays visible, so a mistyped year or
  // month is never hidden from the clerk who has to correct it.
  if (!place) return true;
  switch (filter) {
    case DayRecordFilter::ThisMonth: return *place == 0;
    case DayRecordFilter::Before: return *place < 0;
    case DayRecordFilter::After: return *place > 0;
    case DayRecordFilter::All: break;
  }
  // This is reached only for a filter value outside the enumerators, and it shows the record.
  return true;
}

std::array<std::string, 4> DayRecordFilterCaptions(const std::string& monthName, const std::string& budgetYearText) {
  const std::string month = "Sadece " + monthName + " " + budgetYearText;
  return {"Hepsini göster", CutText(month + " ayını göster", 32), CutText(month + " ayı öncesini göster", 39),
          CutText(month + " ayı sonrasını göster", 40)};
}

std::string DeleteEarlierMonthsCaption(const std::string& monthName, const std::string& budgetYearText) {
  return monthName + " " + budgetYearText + " öncesini sil";
}

DayRecordPaint DayRecordPaintOf(const Record& r, AccrualMonthOf accrual) {
  DayRecordPaint paint;
  const auto place = PlaceOfRecord(r, accrual);
  // An unplaced record is painted like one of the accrual month itself, in black.
  paint.yearMonth = !place || *place == 0 ? RgbOf(PaintColour::Black)
                    : *place < 0          ? kFuchsia
                                          : RgbOf(PaintColour::Green);
  paint.fields = RgbOf(r.Get("Kontrol") == KontrolPassed ? PaintColour::Black : PaintColour::Red);
  // Index 2 of DayRecordKinds is the make-up kind, the only kind whose loads count.
  paint.loadsGreyed = r.Get("GiTRB") != DayRecordKinds[2];
  return paint;
}

CellColours DayRecordCellColours(const Record& r, const std::string& field, AccrualMonthOf accrual) {
  const DayRecordPaint paint = DayRecordPaintOf(r, accrual);
  CellColours colours;
  colours.text = paint.fields;
  // Year and month cells take the place colour instead of the verdict colour. Load cells of a
  // record that is not a make-up are greyed even when the verdict is red.
  if (field == "Yil" || field == "Ay") colours.text = paint.yearMonth;
  const bool load =
      field == "TeorikZamsiz" || field == "TeorikZamli" || field == "DigerZamsiz" || field == "DigerZamli";
  if (load && paint.loadsGreyed) colours.text = kLoadGrey;
  return colours;
}

std::vector<ListColumn> DayRecordColumns() {
  return {
      {"Kontrol", "Hata/Uyarı", 4, true, {}, "Kaydın denetim sonucu"},
      {"Sirano", "Sıra", 3, true, {}, "Verilişine göre sıra"},
      {"Sicilno", "Sicil no", 5, true, {}, {}},
      {"Unvani", "Unvan", 11, true, {}, {}},
      {"Adi", "Ad", 12, true, {}, {}},
      {"Soyadi", "Soyad", 12, true, {}, {}},
      {"GiTRB", "GİTRB", 7, true, {}, "Görevli, İzinli, Telafi, Raporlu, Başka"},
      {"OgretimTuru", "Öğretim\ntürü", 8, true, {}, {}},
      {"Yil", "Yıl", 4, true, {}, {}},
      {"Ay", "Ay", 10, true, {}, {}},
      {"BasladigiGun", "Başladığı\ngün", 2, true, {}, {}},
      {"BittigiGun", "Bittiği\ngün", 2, true, {}, {}},
      {"TeorikZamsiz", "Teorik\nZamsız", 1, true, {}, "Telafi yükü"},
      {"TeorikZamli", "Teorik\nZamlı", 1, true, {}, "Telafi yükü"},
      {"DigerZamsiz", "Diğer\nZamsız", 1, true, {}, "Telafi yükü"},
      {"DigerZamli", "Diğer\nZamlı", 1, true, {}, "Telafi yükü"},
  };
}

const std::vector<ListColumn>& DayRecordPanelEdits() {
  static const std::vector<ListColumn> edits = {
      {"Kontrol", "Hata/Uyarı", 0, true, {}, {}},
      {"Sicilno", "Sicil no", 0, true, {}, {}},
      {"Adi", "Ad", 0, true, {}, {}},
      {"Soyadi", "Soyad", 0, true, SurnameKeyFilter(), "Eklenecek kişinin soyadını yazın"},
      {"Unvani", "Unvan", 0, true, {}, {}},
      {"TeorikZamsiz", "Teorik zamsız", 0, false, DigitKeyFilter(), "Telafi yükü"},
      {"TeorikZamli", "Teorik zamlı", 0, false, DigitKeyFilter(), "Telafi yükü"},
      {"DigerZamsiz", "Diğer zamsız", 0, false, DigitKeyFilter(), "Telafi yükü"},
      {"DigerZamli", "Diğer zamlı", 0, false, DigitKeyFilter(), "Telafi yükü"},
  };
  return edits;
}

const std::vector<ListColumn>& DayRecordPanelLists() {
  static const std::vector<ListColumn> lists = {
      {"GiTRB", "GİTRB", 0, false, {}, "Görevli, İzinli, Telafi, Raporlu, Başka"},
      {"OgretimTuru", "Öğretim türü", 0, false, {}, {}},
      {"Yil", "Yıl", 0, false, {}, {}},
      {"Ay", "Ay", 0, false, {}, {}},
      {"BasladigiGun", "Başladığı gün", 0, false, {}, {}},
      {"BittigiGun", "Bittiği gün", 0, false, {}, {}},
  };
  return lists;
}

Record NewDayRecord(const Record& hoca, double orderKey, const Record& anaveriler, DayRecordFilter filter) {
  Record r;
  r.Set("Kontrol", std::string(KontrolPassed));
  CopyRegisterIdentity(hoca, r, true);
  // The ordering key goes into the Record as text of 15 significant digits.
  r.Set("Sirano", FixedSignificant15(orderKey));
  r.Set("GiTRB", std::string(DayRecordKinds[0]));
  r.Set("OgretimTuru", std::string(kAllTeachingTypes));
  r.Set("Yil", anaveriler.Get("Butceyili"));
  // An unreadable accrual month defaults to January. The shifted month is then clamped, not
  // wrapped: with January and the Before filter, 0 clamps to 1, so the record lands in the accrual
  // month itself. Yil stays the budget year in every case.
  int month = ReadDigits(anaveriler.Get("Aitolduguay"), 2).value_or(1);
  if (filter == DayRecordFilter::Before) --month;
  if (filter == DayRecordFilter::After) ++month;
  r.Set("Ay", DayRecordMonthText(std::clamp(month, 1, 12)));
  for (const char* field : {"BasladigiGun", "BittigiGun", "TeorikZamsiz", "TeorikZamli", "DigerZamsiz", "DigerZamli"}) {
    r.Set(field, "0");
  }
  return r;
}

AddLecturerOutcome AddLecturerToNewDayRecord(store::Table& table, const Record& hoca, double orderKey,
                                             const Record& anaveriler, DayRecordFilter filter) {
  // A register row that has not passed its checks is refused before anything is written to the
  // table.
  if (hoca.Get("Kontrol") != KontrolPassed) return AddLecturerOutcome::Incomplete;
  NewDayRecord(hoca, orderKey, anaveriler, filter).WriteTo(table);
  // After WriteTo, Sirano is set again as a float, so the stored key is the double itself rather
  // than its text form.
  table.SetFloat("Sirano", orderKey);
  return PostNewLecturerRow(table);
}

void ApplyKindChange(Record& r, const std::string& newKind) {
  r.Set("GiTRB", newKind);
  // Turning a record into a make-up keeps a teaching type already chosen and only replaces the
  // all-types value with the first single type.
  if (newKind == DayRecordKinds[2]) {
    if (r.Get("OgretimTuru") == kAllTeachingTypes) r.Set("OgretimTuru", std::string(DayRecordTeachingTypes[0]));
    return;
  }
  // Any other kind goes back to all teaching types with its four loads zeroed, so no load survives
  // leaving the make-up kind.
  r.Set("OgretimTuru", std::string(kAllTeachingTypes));
  for (const char* field : {"TeorikZamsiz", "TeorikZamli", "DigerZamsiz", "DigerZamli"}) r.Set(field, "0");
}

std::vector<std::string> DayListOf(std::string_view Ay, std::string_view Yil, const MonthCalendar& accrual) {
  const auto month = ParseDayRecordMonth(Ay);
  const auto year = ReadDigits(Yil, 4);
  int days = month && year ? DaysInMonth(*month, *year) : 0;
  // The accrual month's day count is used when the record's month or year does not read, or
  // DaysInMonth gives 0. If the calendar has no count either, 31 is used. For example, an
  // unreadable Ay with a 30-day accrual month gives "1".."30".
  if (days == 0) days = accrual.DaysInAccrualMonth > 0 ? accrual.DaysInAccrualMonth : 31;
  std::vector<std::string> list;
  for (int d = 1; d <= days; ++d) list.push_back(std::to_string(d));
  return list;
}

std::vector<std::string> MonthListItems() {
  std::vector<std::string> items;
  for (int m = 1; m <= 12; ++m) items.push_back(DayRecordMonthText(m));
  return items;
}

std::vector<std::string> AllowedYears(int thisYear) {
  YearRange range;  // from the first year the program knows
  // The last year is at least thisYear+1 and never below the first, so a clock set before the
  // first known year still yields one year.
  range.last = std::max(thisYear + 1, range.first);
  std::vector<std::string> years;
  for (int y = range.first; y <= range.last; ++y) years.push_back(std::to_string(y));
  return years;
}

std::optional<std::string> YearOutsideTeachingYear(const std::string& Yil, const std::string& Ogretimyili) {
  // The warning names the teaching year the year was checked against.
  if (YearOfTeachingYear(Yil, Ogretimyili)) return std::nullopt;
  return "Verdiğiniz yıl " + Ogretimyili + " öğretim yılı içinde değil";
}

std::string DeleteDayRecordQuestion(const Record& r) {
  return StaffAndPersonText(r) + "   " + r.Get("GiTRB") + "\r\rsatırı silinecek\r\rSileyim mi?";
}

std::string DeleteEarlierMonthsQuestion(const MonthCalendar& accrual, const std::string& Butceyili) {
  return accrual.AccrualMonthName + " " + Butceyili +
         " öncesi ay ve yılların Görevler-İzin-Telafi-Başka bilgileri silinecek.\r"
         "Silerseniz, artık erişemezsiniz.\r\rSileyim mi?";
}

int DeleteAllDayRecords(store::Table& table, const RecalculationProgress& progress) {
  // The predicate holds for every row, so every row the table shows is deleted.
  return DeleteRowsWhere(table, progress, [] { return true; });
}

int DeleteDayRecordsBefore(store::Table& table, AccrualMonthOf accrual, const RecalculationProgress& progress) {
  return DeleteRowsWhere(table, progress, [&] {
    // The Record carries only Yil and Ay of the cursor's row, which is all PlaceOfRecord reads.
    // Rows it cannot place fail the predicate and stay.
    const Record r{{"Yil", table.Text("Yil")}, {"Ay", table.Text("Ay")}};
    const auto place = PlaceOfRecord(r, accrual);
    return place && *place < 0;
  });
}

std::vector<std::string> DayRecordPrintLines(store::Table& table) {
  // Seven columns with their widths follow the heading and the 35-dash rule.
  return ListPrintLines(table, kDayRecordPrintHeading, 35,
                        {{"Sirano", 4},
                         {"Sicilno", 5},
                         {"Unvani", 11},
                         {"Adi", 15},
                         {"Soyadi", 15},
                         {"GiTRB", 7},
                         {"NeredenGeliyor", 4}});
}

}  // namespace core
