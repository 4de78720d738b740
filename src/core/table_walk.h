// What the engine holds back on an open table while it walks and rewrites
// every row: the window's controls have nothing to show meanwhile, and are
// given back when the guard ends, whether the walk finished or failed. The
// per-row reactions to a move rest under store::HookPaused on AfterScroll.
#pragma once

#include "store/table.h"

namespace core {

class ControlsFrozen {
 public:
  explicit ControlsFrozen(store::Table& table) : table_(table) { table_.DisableControls(); }
  ~ControlsFrozen() {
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
};

}  // namespace core
