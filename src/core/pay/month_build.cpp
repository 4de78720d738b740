/*
 * Runs the month build in phases. It checks the exam week, reads the day-record sources, and loads
 * every row into memory in Sirano order, taking a bookmark for each. It then rebuilds the cells in
 * memory and, in a lesson month, applies the day records; in an exam month it warns about records
 * it leaves out. Only then are the rows written back through their bookmarks in one transaction.
 * Every message is also kept in MonthBuildResult::messages in the order it arose.
 */
#include "core/pay/month_build.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "core/tables/day_records.h"
#include "core/base/message_box.h"
#include "core/base/record.h"
#include "core/base/table_walk.h"
#include "store/table.h"

namespace core {

namespace {

// The message is recorded first, so the result lists it whether or not the box is shown.
void Show(const DayRecordMessage& m, MonthBuildResult& result, bool show) {
  result.messages.push_back(m);
  if (show) TurkishMessageBox(m.text, m.title, m.spec);
}

}  // namespace

MonthBuildResult BuildMonth(store::Table& table, const MonthBuildInput& input) {
  MonthBuildResult result;
  result.fileErrorCount = input.fileErrorCount;
  const bool lessonMonth = input.YukTuru == kLessonLoadType;
  // Without its exam week the whole month would count as exam days and the
  // exam loads would be paid on the wrong days.
  if (input.YukTuru == kExamLoadType && input.calendar.ExamKind == 0) {
    // The window shows the text of what stopped the build, so it is the clerk's.
    throw std::invalid_argument("Sınav ücretlerini hesaplamak istiyorsunuz, fakat\n\r" +
                                input.calendar.AccrualMonthName + " " + input.calendar.BudgetYearText +
                                " içinde tanımlı sınav haftası yok");
  }

  // The day records and the register are read before anything is written, so
  // that a missing register changes nothing.
  DayRecordSources sources;
  // In a lesson month a read failure propagates here, before the table is touched at all.
  if (lessonMonth) {
    sources = ReadDayRecordSources(input.workFolder, input.includeOrigin);
  } else {
    // Read only to tell the clerk what the exam month leaves out: records
    // that cannot be read leave out nothing.
    try {
      sources = ReadDayRecordSources(input.workFolder, input.includeOrigin);
    } catch (const std::exception&) {
      sources = DayRecordSources{};
    }
  }

  // Held in an optional so it can be released before the final First, which makes AfterScroll run
  // once, for the first row.
  std::optional<store::HookPaused> paused(std::in_place, table.AfterScroll);
  table.SetIndexFieldNames("Sirano");
  std::vector<Record> rows;
  std::vector<store::Table::Bookmark> marks;
  // Clamped to zero so a negative count cannot reach reserve as a huge size.
  rows.reserve(static_cast<std::size_t>(std::max(0, table.RecordCount())));
  {
    ControlsFrozen frozen(table);
    const auto layout = RecordLayout::Of(table);
    for (table.First(); !table.Eof(); table.Next()) {
      rows.push_back(Record::FromTable(table, layout));
      marks.push_back(table.GetBookmark());
    }
  }

  const DailyCellsMonth cellsMonth = DailyCellsMonthFrom(input.calendar, input.YukTuru);
  // Cells are rebuilt in memory only, so a BuildDailyCells throw for a bad calendar leaves the
  // table unwritten.
  for (Record& row : rows) {
    const auto outcome = BuildDailyCells(row, cellsMonth);
    ++result.cells.rows;
    if (outcome.examLoadUnreadable) result.cells.unreadableExamLoads.push_back(row.Get("Sicilno"));
    if (outcome.shortfallMessage) {
      result.cells.shortfallMessages.push_back(*outcome.shortfallMessage);
      Show({*outcome.shortfallMessage, "HATA:", "TamamHata1"}, result, input.showMessages);
    }
  }

  // Only listed lecturers' staff numbers count, so warnings concern rows in this table. A refusal
  // from reading the sources skips the check without a message.
  if (!lessonMonth && !sources.refusal) {
    std::unordered_set<std::string> listed;
    for (const Record& row : rows) listed.insert(row.Get("Sicilno"));
    const DayRecordMonth month = DayRecordMonthFrom(input.calendar, input.YukTuru,
                                                    MonthTeachingTypeCode(input.Normal, input.Ikinci, input.Yazokulu));
    result.unappliedDayRecords = ExamMonthDayRecordWarnings(sources.dayRecords, month, listed);
    if (!result.unappliedDayRecords.empty()) {
      std::vector<std::string> names;
      for (const LecturerWarning& w : result.unappliedDayRecords) names.push_back(w.Key());
      Show({ExamMonthDayRecordsMessage(names), "UYARI:", "TamamUyarı1"}, result, input.showMessages);
    }
  }

  if (lessonMonth) {
    if (sources.refusal) {
      Show(*sources.refusal, result, input.showMessages);
    } else {
      const DayRecordMonth month = DayRecordMonthFrom(
          input.calendar, input.YukTuru, MonthTeachingTypeCode(input.Normal, input.Ikinci, input.Yazokulu));
      // The in-memory rows go to ApplyDayRecords before they are written, so whatever it sets in
      // them is stored by the write below.
      result.records = ApplyDayRecords(sources.dayRecords, rows, sources.registerStaff, month, input.fileErrorCount);
      result.dayRecordsApplied = true;
      result.fileErrorCount = result.records.fileErrorCount;
      for (const auto& m : result.records.messages) Show(m, result, input.showMessages);
    }
  }

  {
    store::Transaction transaction(*table.GetDatabase());
    ControlsFrozen frozen(table);
    try {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each bookmark, taken while loading, returns to the same record that produced rows[i].
        table.GotoBookmark(marks[i]);
        table.Edit();
        WriteCells(table, rows[i]);
        table.Post();
      }
    } catch (...) {
      if (table.State() == store::TableState::Edit) table.Cancel();
      throw;
    }
    transaction.Commit();
  }
  // Reordering happens only after day records were applied; an exam month, or a lesson month whose
  // sources were refused, stays in Sirano order.
  if (lessonMonth && result.dayRecordsApplied) table.SetIndexFieldNames("Sicilno");
  paused.reset();
  table.First();
  return result;
}

}  // namespace core
