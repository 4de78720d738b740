// Day records and load cells are typed by hand or carried over from older
// files: whatever their texts hold, reading them must neither crash nor give
// a month, an hour count or a cell the month could not have.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/pay/apply_day_records.h"
#include "core/master_data/calendar.h"
#include "core/pay/daily_cells.h"
#include "core/tables/day_records.h"
#include "core/tables/initial_loads.h"
#include "core/master_data/master_data.h"
#include "core/base/record.h"
#include "core/pay/row_amounts.h"
#include "core/base/text_routines.h"

namespace {

// Built once per process from master data for October 2016 in a "Ders" year, so each input reuses
// the same calendar instead of recomputing the accrual month.
const core::MonthCalendar& October2016() {
  static const core::MonthCalendar calendar = [] {
    core::CalendarMasterData data;
    data.Aitolduguay = "10";
    data.Butceyili = "2016";
    data.Ogretimyili = "2016-2017";
    data.YukTuru = "Ders";
    return core::ComputeAccrualMonth(data).calendar;
  }();
  return calendar;
}

// An exam ("Sınav") January with holidays on the 11th and 22nd, giving the exam spread days it
// must skip.
const core::MonthCalendar& ExamJanuary2016() {
  static const core::MonthCalendar calendar = [] {
    core::CalendarMasterData data;
    data.Aitolduguay = "1";
    data.Butceyili = "2016";
    data.Ogretimyili = "2015-2016";
    data.YukTuru = "Sınav";
    data.Tatiller121 = "11.01.2016";
    data.Tatiller122 = "22.01.2016";
    return core::ComputeAccrualMonth(data).calendar;
  }();
  return calendar;
}

// Compares against ASCII digits only, so any other byte, including a byte of a multi-byte letter,
// gives false.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Most fields are drawn from the texts the windows write, so that the records
// reach the cells; the rest are whatever bytes the input holds.
std::string DayText(FuzzedDataProvider& in) {
  // The numeric branch reaches 0 and 32, one day past each end of 1..31; the other branch gives up
  // to 3 raw bytes.
  return in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange(0, 32)) : in.ConsumeRandomLengthString(3);
}

std::string LoadDigit(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange(0, 9)) : in.ConsumeRandomLengthString(2);
}

// The cell is a fixed kind letter or make-up text, a single digit, a "plain+surcharged" pair of
// digits, or up to 6 raw bytes.
std::string CellText(FuzzedDataProvider& in) {
  static const char* const kCells[] = {"", "G", "İ", "R", "B", "3T0", "0T1"};
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return kCells[in.ConsumeIntegralInRange(0, 6)];
    case 1: return std::to_string(in.ConsumeIntegralInRange(0, 9));
    case 2:
      return std::to_string(in.ConsumeIntegralInRange(0, 9)) + "+" + std::to_string(in.ConsumeIntegralInRange(0, 9));
    default: return in.ConsumeRandomLengthString(6);
  }
}

// A text that parses must give a month in 1..12, and writing that month back with
// DayRecordMonthText must read as the same month.
void CheckMonthText(const std::string& text) {
  const auto month = core::ParseDayRecordMonth(text);
  if (!month) return;
  if (*month < 1 || *month > 12) __builtin_trap();
  // A text read as a month names that month and no other.
  if (core::ParseDayRecordMonth(core::DayRecordMonthText(*month)) != month) __builtin_trap();
}

void CheckLoadPair(const std::string& text) {
  // Starting both at -1 exposes a parse that leaves an output unwritten. Return code 0 needs both
  // values in 0..9, code 1 needs both reset to 0, and any other code traps.
  int plain = -1, surcharged = -1;
  const int rc = core::ParseLoadPair(text, plain, surcharged);
  if (rc == 0) {
    if (plain < 0 || plain > 9 || surcharged < 0 || surcharged > 9) __builtin_trap();
  } else if (rc == 1) {
    if (plain != 0 || surcharged != 0) __builtin_trap();
  } else {
    __builtin_trap();
  }
  if (const auto hours = core::ReadDayCell(text)) {
    if (hours->plain < 0 || hours->plain > 9 || hours->surcharged < 0 || hours->surcharged > 9) __builtin_trap();
  }
}

void CheckApplication(FuzzedDataProvider& in) {
  static const char* const kKinds[] = {"Görevli", "İzinli", "Telafi", "Raporlu", "Başka"};
  const core::DayRecordMonth month = core::DayRecordMonthFrom(October2016(), "Ders", "NÖ");

  // Each of the 31 days starts with theory "2+0" and an empty other cell. The copy pushed into
  // rows is what ApplyDayRecords changes, while row stays as the before-image for comparison.
  core::Record row{{"Sicilno", "12345"}, {"Adi", "ALİ"}, {"Soyadi", "VELİ"}, {"Kontrol", ">"}};
  for (int d = 1; d <= 31; ++d) {
    row.Set(core::DailyTheoryField(d), "2+0");
    row.Set(core::DailyOtherField(d), "");
  }
  // A few days carry what earlier records or an older file may have left.
  for (int i = 0; i < 3; ++i) {
    // A day may be drawn twice; the later draw overwrites the earlier one.
    const int d = in.ConsumeIntegralInRange(1, 31);
    row.Set(core::DailyTheoryField(d), CellText(in));
    row.Set(core::DailyOtherField(d), CellText(in));
  }

  std::vector<core::Record> records;
  const int count = in.ConsumeIntegralInRange(1, 3);
  for (int i = 0; i < count; ++i) {
    // Either a raw kind text or one of the five listed kinds, so both the refusal path and the
    // path that writes cells are reached.
    const bool anyKind = in.ConsumeBool();
    core::Record r{{"Sicilno", "12345"}, {"Unvani", "Prof.Dr."}, {"Adi", "ALİ"}, {"Soyadi", "VELİ"}, {"Yil", "2016"}};
    r.Set("GiTRB", anyKind ? in.ConsumeRandomLengthString(8) : kKinds[in.ConsumeIntegralInRange(0, 4)]);
    r.Set("OgretimTuru", in.ConsumeBool() ? "NÖ" : in.ConsumeRandomLengthString(8));
    r.Set("Ay", in.ConsumeBool() ? "10- Ekim" : in.ConsumeRandomLengthString(12));
    r.Set("BasladigiGun", DayText(in));
    // Half the time the record ends on its start day, making it a one-day record.
    r.Set("BittigiGun", in.ConsumeBool() ? r.Get("BasladigiGun") : DayText(in));
    for (const char* load : {"TeorikZamsiz", "TeorikZamli", "DigerZamsiz", "DigerZamli"}) r.Set(load, LoadDigit(in));
    if (core::TextLength(core::DayRecordKey(r)) > core::kBoundedTextLength) __builtin_trap();
    records.push_back(std::move(r));
  }

  std::vector<core::Record> rows = {row};
  // 12345 is the only registered number and every record carries it, so the check below expects no
  // orphans.
  const std::unordered_set<std::string> registerStaff = {"12345"};
  const auto result = core::ApplyDayRecords(records, rows, registerStaff, month);

  // One lecturer: at most one problem line, and the count that blocks the
  // reports is 1 + the problems when there is one, 0 otherwise.
  if (result.problems > 1 || result.problemLines.size() != static_cast<std::size_t>(result.problems)) {
    __builtin_trap();
  }
  if (result.fileErrorCount != (result.problems ? 1 + result.problems : 0)) __builtin_trap();
  // No more records can be applied than were built, from 1 to 3.
  if (result.Applied() > count || result.orphans != 0) __builtin_trap();
  if (core::TextLength(rows[0].Get("Kontrol")) > core::kBoundedTextLength) __builtin_trap();
  for (int d = 1; d <= 31; ++d) {
    for (const std::string& field : {core::DailyTheoryField(d), core::DailyOtherField(d)}) {
      const std::string& after = rows[0].Get(field);
      // Only changed cells are checked, since untouched ones may still hold the raw texts drawn
      // above.
      if (after == row.Get(field)) continue;
      // A changed cell holds a kind letter or a make-up "aTb" of two digits.
      const bool letter = core::TextLength(after) == 1 && !IsDigit(after[0]);
      // For example, "3T0" passes, while "3T" or "3T10" fails.
      const bool makeUp = after.size() == 3 && IsDigit(after[0]) && after[1] == 'T' && IsDigit(after[2]);
      if (!letter && !makeUp) __builtin_trap();
    }
  }
}

void CheckExamSpread(FuzzedDataProvider& in) {
  const core::DailyCellsMonth month = core::DailyCellsMonthFrom(ExamJanuary2016(), "Sınav");
  // The exam load is up to 5 raw bytes, and BuildDailyCells spreads it over the theory cells of
  // the exam days.
  core::Record row{{"Adi", "ALİ"}, {"Soyadi", "VELİ"}, {"Sinavyuku", in.ConsumeRandomLengthString(5)}};
  const auto outcome = core::BuildDailyCells(row, month);
  int placed = 0;
  for (int d = 1; d <= 31; ++d) {
    const std::string& cell = row.Get(core::DailyTheoryField(d));
    if (!row.Get(core::DailyOtherField(d)).empty()) __builtin_trap();
    if (cell.empty()) continue;
    // A placed cell is one digit from 1 to 9, inside firstExamDay..lastExamDay and never on a day
    // marked "T"; no other cell may be filled.
    if (cell.size() != 1 || !IsDigit(cell[0]) || cell[0] == '0') __builtin_trap();
    if (d < month.firstExamDay || d > month.lastExamDay || month.dayMarks[d - 1] == "T") __builtin_trap();
    placed += cell[0] - '0';
  }
  // An unreadable load must place nothing and leave a Kontrol text beginning "HATA:". Any readable
  // load leaves exactly ">".
  if (outcome.examLoadUnreadable) {
    if (placed != 0 || row.Get("Kontrol").rfind("HATA:", 0) != 0) __builtin_trap();
  } else if (row.Get("Kontrol") != ">") {
    __builtin_trap();
  }
  if (outcome.shortfallMessage && core::TextLength(*outcome.shortfallMessage) > core::kBoundedTextLength) {
    __builtin_trap();
  }
}

}  // namespace

// All checks draw from one provider in a fixed order, so reordering the calls changes what each
// stored input means. Once the bytes run out, the provider returns empty strings and the low end
// of each range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  CheckMonthText(in.ConsumeRandomLengthString(24));
  CheckLoadPair(in.ConsumeRandomLengthString(8));
  CheckApplication(in);
  CheckExamSpread(in);
  return 0;
}
