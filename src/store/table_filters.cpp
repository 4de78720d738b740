// Filters: which rows the walk shows.
#include "store/table.h"

#include "store/table_p.h"

namespace store {

bool Table::Impl::Accepts(const Row& row) {
  if (!filtered || !filter) return true;
  // The filter is handed the table, not the row, and reads the row through probe; the guard clears
  // probe on return and on a throw alike.
  struct ProbeGuard {
    Impl& impl;
    ~ProbeGuard() { impl.probe = nullptr; }
  } guard{*this};
  probe = &row;
  return filter(self);
}

void Table::SetOnFilterRecord(FilterFn fn) {
  Impl& m = *impl_;
  // Before the walk is rebuilt around the new filter, an edit in progress is posted when changed
  // and dropped otherwise.
  if (m.active && m.filtered && m.rowsRead) m.CheckBrowseMode();
  m.filter = std::move(fn);
  if (m.active && m.filtered && m.rowsRead) {
    m.BuildWalk();
    m.PlaceOn(0);
    m.Refreshed();
    m.Scrolled();
  }
}

void Table::SetFiltered(bool on) {
  Impl& m = *impl_;
  if (!m.active || !m.rowsRead) {
    m.filtered = on;
    if (m.active) {
      m.Refreshed();
      m.Scrolled();
    }
    return;
  }
  m.CheckBrowseMode();
  m.filtered = on;
  m.BuildWalk();
  m.PlaceOn(0);
  m.Refreshed();
  m.Scrolled();
}

bool Table::Filtered() const { return impl_->filtered; }

}  // namespace store
