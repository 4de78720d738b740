// What the engine holds back on an open table while it walks and rewrites
// every row: the window's controls have nothing to show meanwhile, and are
// given back when the guard ends, whether the walk finished or failed. The
// per-row reactions to a move rest meanwhile (store::HookPaused on
// AfterScroll): a frozen control would only look and turn away at every row.
#pragma once

#include <optional>

#include "core/base/progress.h"
#include "store/table.h"

namespace core {

class ControlsFrozen {
 public:
  explicit ControlsFrozen(store::Table& table) : table_(table), restingScroll_(std::in_place, table.AfterScroll) {
    table_.DisableControls();
  }
  ~ControlsFrozen() {
    // Awake again before the controls are given back: what they do then
    // (going to a row) is followed as ever.
    restingScroll_.reset();
    try {
      table_.EnableControls();
    } catch (...) {
      // A bound view that cannot show the rows again must not end the
      // program from a guard's end; it shows them at its next refresh.
    }
  }
  ControlsFrozen(const ControlsFrozen&) = delete;
  ControlsFrozen& operator=(const ControlsFrozen&) = delete;

 private:
  store::Table& table_;
  std::optional<store::HookPaused> restingScroll_;
};

// Runs visit(index) on every row of the open table in its order, inside one
// transaction, with the controls frozen (the scroll handler resting); the
// progress (begin, step, end) follows the rows and ends however the walk ends.
// A row being edited is stored first. visit answers true when it deleted its
// row (the cursor then already stands on the next one). The cursor comes back
// to the row it was on when that row is still there. What visit or the file
// raises ends the walk with nothing written.
template <class Visit>
void WalkAllRows(store::Table& table, const RecalculationProgress& progress, Visit&& visit) {
  if (table.State() == store::TableState::Edit || table.State() == store::TableState::Insert) table.Post();
  const store::Table::Bookmark here = table.IsEmpty() ? 0 : table.GetBookmark();
  {
    ControlsFrozen frozen(table);
    store::Transaction transaction(*table.GetDatabase());
    const int n = table.RecordCount();
    const ProgressScope bar(progress, n > 0 ? n - 1 : 0);
    table.First();
    for (int index = 0; index < n && !table.IsEmpty(); ++index) {
      bar.Step(index);
      if (!visit(index)) table.Next();
    }
    transaction.Commit();
  }
  if (here != 0 && table.BookmarkValid(here)) table.GotoBookmark(here);
}

// Deletes in one such walk every row for which doomed() answers true, asked
// with the cursor on the row; how many rows went.
template <class Doomed>
int DeleteRowsWhere(store::Table& table, const RecalculationProgress& progress, Doomed&& doomed) {
  int deleted = 0;
  WalkAllRows(table, progress, [&](int) {
    if (!doomed()) return false;
    table.Delete();
    ++deleted;
    return true;
  });
  return deleted;
}

}  // namespace core
