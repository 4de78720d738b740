/*
 * Builds the 62 daily cells of each lecturer row for one accrual month and writes them back to the
 * table. DailyCellsMonthFrom condenses the calendar and load type into a DailyCellsMonth.
 * BuildDailyCells clears a row's cells and then fills them: in a lesson month it copies the weekly
 * loads onto each date, and in an exam month it spreads Sinavyuku over the exam days. WriteCells
 * stores the cells and Kontrol into the table's current row, which the caller has put in edit
 * state. The table overload walks every row inside one transaction and gathers the outcomes, and
 * Names() shares the cell-name arrays.
 */
#include "core/pay/daily_cells.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/master_data/calendar.h"
#include "core/tables/initial_loads.h"
#include "core/master_data/master_data.h"
#include "core/base/message_box.h"
#include "core/base/number_text.h"
#include "core/base/record.h"
#include "core/base/table_walk.h"
#include "core/base/text_routines.h"
#include "store/table.h"

namespace core {

namespace {

// The month build reads and writes 62 cells of every row: each by its place.
struct CellNames {
  const std::array<FieldName, 31>& theory = DailyTheoryFields();
  const std::array<FieldName, 31>& other = DailyOtherFields();
  const std::array<FieldName, 7>& weeklyTheory = WeeklyTheoryFields();
  const std::array<FieldName, 7>& weeklyOther = WeeklyOtherFields();
};

// A function-local static, so the four field arrays are fetched once, on first use, and shared by
// every row of every build.
const CellNames& Names() {
  static const CellNames names;
  return names;
}

const FieldName& KontrolField() {
  static const FieldName field("Kontrol");
  return field;
}

// Returns 1 to 7 for a name found in WeekDayShortNames and 0 when it is absent; the third name
// gives 3. Callers index with the result minus one, so BuildDailyCells throws on 0 in a lesson
// month before CopyFirstWeek can use it.
int WeekdayPosition(std::string_view shortName) {
  auto it = std::find(WeekDayShortNames.begin(), WeekDayShortNames.end(), shortName);
  return it == WeekDayShortNames.end() ? 0 : static_cast<int>(it - WeekDayShortNames.begin()) + 1;
}

// Fills days 1 to 7 from the weekly cell of whatever weekday each date falls on. If day 1 is the
// weekday at position 3, T1 takes the third weekly theory cell. Every later week is copied from
// these seven.
void CopyFirstWeek(Record& row, const DailyCellsMonth& month) {
  const auto& n = Names();
  for (int d = 1; d <= 7; ++d) {
    const int k = WeekdayPosition(month.dayShortNames[d - 1]);
    row.Set(n.theory[d - 1], row.Get(n.weeklyTheory[k - 1]));
    row.Set(n.other[d - 1], row.Get(n.weeklyOther[k - 1]));
  }
}

// Gives each non-holiday day from firstExamDay to lastExamDay at most 9 hours until the load runs
// out. With Sinavyuku 20 and exam days 3 to 4, days 3 and 4 get 9 each, and 2 hours are reported
// as a shortfall. A blank load leaves every cell empty and returns an empty outcome.
DailyCellsOutcome DistributeExamLoad(Record& row, const DailyCellsMonth& month) {
  DailyCellsOutcome outcome;
  const std::string& text = row.Get("Sinavyuku");
  if (RemoveBlanks(text).empty()) return outcome;
  const auto total = ReadDigits(text);
  // An unreadable load replaces the ">" in Kontrol with the error text and leaves every cell
  // empty, as the caller cleared them.
  if (!total) {
    row.Set("Kontrol", kExamLoadUnreadable);
    outcome.examLoadUnreadable = true;
    return outcome;
  }
  int remaining = *total;
  int assigned = 0;
  if (remaining >= 1 && month.firstExamDay >= 1) {
    for (int d = month.firstExamDay; d <= month.lastExamDay && d <= 31 && remaining >= 1; ++d) {
      if (month.dayMarks[d - 1] == kHoliday) continue;
      const int hours = std::min(remaining, 9);
      row.Set(Names().theory[d - 1], std::to_string(hours));
      assigned += hours;
      remaining -= hours;
    }
  }
  // Any remainder becomes a message naming the lecturer and the missing hours, cut to
  // kBoundedTextLength. This includes a nonzero load in a month with no exam day, where nothing is
  // assigned.
  if (assigned != *total) {
    outcome.shortfallMessage = CutText(row.Get("Adi") + " " + row.Get("Soyadi") + "\r\r" + " Sınav yükü=" + text +
                                           " sınav günlerine sığmayacak kadar çok\r\r" +
                                           std::to_string(*total - assigned) + " Saat eksik kaldı",
                                       kBoundedTextLength);
  }
  return outcome;
}

}  // namespace

void WriteCells(store::Table& table, const Record& row) {
  const auto& n = Names();
  // Only the cells that changed are written: most of a month is as it was.
  const auto& fields = table.Fields();
  const auto write = [&](const FieldName& field) {
    // The record's own position is used only when the table's field at that position has the same
    // name. Otherwise the index is looked up by name, so a record of another layout still lands in
    // the right fields.
    const int position = row.Position(field);
    const std::string& value = row.Get(field);
    // A row read from this table holds each field where the table does.
    const auto at = position >= 0 && static_cast<std::size_t>(position) < fields.size() &&
                            fields[static_cast<std::size_t>(position)].name == field.Name()
                        ? static_cast<std::size_t>(position)
                        : table.FieldIndex(field.Name());
    if (!table.Holds(at, value)) table.SetText(at, value);
  };
  for (int d = 0; d < 31; ++d) {
    write(n.theory[d]);
    write(n.other[d]);
  }
  write(KontrolField());
}

// Only an exam load type sets firstExamDay and lastExamDay, skipping holidays and dates the month
// lacks. With days 1 and 2 holidays and day 31 marked as no such date, firstExamDay is 3 and
// lastExamDay is 30; holidays inside that range are skipped later by DistributeExamLoad.
DailyCellsMonth DailyCellsMonthFrom(const MonthCalendar& calendar, std::string_view YukTuru) {
  DailyCellsMonth month;
  month.YukTuru = std::string(YukTuru);
  month.daysInMonth = calendar.DaysInAccrualMonth;
  month.dayShortNames = calendar.DayShortNames;
  month.dayMarks = calendar.DayMarks;
  month.feastEveDay = calendar.FeastEveDay;
  month.republicDayEve = calendar.RepublicDayEve;
  if (YukTuru == kExamLoadType) {
    for (int d = 1; d <= 31; ++d) {
      const std::string& mark = calendar.DayMarks[d - 1];
      if (mark == kHoliday || mark == kNoSuchDate) continue;
      if (month.firstExamDay == 0) month.firstExamDay = d;
      month.lastExamDay = d;
    }
  }
  return month;
}

// The weekday check runs first, so a bad calendar throws before the row is changed. Weeks 2 to 5
// copy days 1 to 7 forward: day 17 is w 3, k 3, so it takes T3 and D3. Copying stops at
// daysInMonth and leaves later cells empty. In a lesson month, the 28 October and feast-eve cells
// then overwrite the copies; a feast eve equal to republicDayEve keeps the Ekim28 values.
DailyCellsOutcome BuildDailyCells(Record& row, const DailyCellsMonth& month) {
  const auto& n = Names();
  const bool examMonth = month.YukTuru == kExamLoadType;
  if (!examMonth) {
    for (int d = 1; d <= 7; ++d) {
      if (WeekdayPosition(month.dayShortNames[d - 1]) == 0) {
        throw std::invalid_argument("Ay takvimi hatalı: " + std::to_string(d) + ". günün gün adı yok");
      }
    }
  }
  // Kontrol is reset on every rebuild; an unreadable exam load overwrites it afterwards with the
  // error text.
  row.Set(KontrolField(), ">");
  for (int d = 0; d < 31; ++d) {
    row.Set(n.theory[d], "");
    row.Set(n.other[d], "");
  }
  if (examMonth) return DistributeExamLoad(row, month);

  CopyFirstWeek(row, month);
  for (int w = 2; w <= 5; ++w) {
    for (int k = 1; k <= 7; ++k) {
      const int day = (w - 1) * 7 + k;
      if (day > month.daysInMonth) break;
      row.Set(n.theory[day - 1], row.Get(n.theory[k - 1]));
      row.Set(n.other[day - 1], row.Get(n.other[k - 1]));
    }
  }
  if (month.YukTuru == kLessonLoadType) {
    if (month.republicDayEve == 28) {
      row.Set(n.theory[27], row.Get("Ekim28Teorik"));
      row.Set(n.other[27], row.Get("Ekim28Diger"));
    }
    const unsigned eve = month.feastEveDay;
    if (eve != 0 && eve != month.republicDayEve && eve <= 31) {
      row.Set(n.theory[eve - 1], row.Get("ArifeTeorik"));
      row.Set(n.other[eve - 1], row.Get("ArifeDiger"));
    }
  }
  return {};
}

DailyCellsRun BuildDailyCells(store::Table& table, const DailyCellsMonth& month, bool showMessages) {
  DailyCellsRun run;
  store::Transaction transaction(*table.GetDatabase());
  {
    // The window hears the move to the first row only, once the walk is over.
    store::HookPaused paused(table.AfterScroll);
    ControlsFrozen frozen(table);
    // Each row is read, rebuilt, written and posted in turn. An exception cancels a pending edit
    // and propagates, and Commit is never reached.
    try {
      for (table.First(); !table.Eof(); table.Next()) {
        Record row = Record::FromTable(table);
        const auto outcome = BuildDailyCells(row, month);
        table.Edit();
        WriteCells(table, row);
        table.Post();
        ++run.rows;
        if (outcome.examLoadUnreadable) run.unreadableExamLoads.push_back(row.Get("Sicilno"));
        if (outcome.shortfallMessage) {
          run.shortfallMessages.push_back(*outcome.shortfallMessage);
          if (showMessages) TurkishMessageBox(*outcome.shortfallMessage, "HATA:", "TamamHata1");
        }
      }
    } catch (...) {
      if (table.State() == store::TableState::Edit) table.Cancel();
      throw;
    }
  }
  transaction.Commit();
  // Runs after the pause has ended, so AfterScroll is called once, for the first row.
  table.First();
  return run;
}

}  // namespace core
