// What the engine holds back on an open table while it walks and rewrites
// every row: the window's controls and its per-row reaction to a move (its
// header shows the current lecturer) have nothing to show meanwhile. Both are
// given back when the guard ends, whether the walk finished or failed.
#pragma once

#include <utility>

#include "store/table.h"

namespace core {

class ControlsFrozen {
 public:
  explicit ControlsFrozen(store::Table& table) : table_(table) { table_.DisableControls(); }
  ~ControlsFrozen() { table_.EnableControls(); }
  ControlsFrozen(const ControlsFrozen&) = delete;
  ControlsFrozen& operator=(const ControlsFrozen&) = delete;

 private:
  store::Table& table_;
};

class ScrollHandlerDetached {
 public:
  explicit ScrollHandlerDetached(store::Table& table) : table_(table), saved_(std::move(table.AfterScroll)) {
    table_.AfterScroll = nullptr;
  }
  ~ScrollHandlerDetached() { table_.AfterScroll = std::move(saved_); }
  ScrollHandlerDetached(const ScrollHandlerDetached&) = delete;
  ScrollHandlerDetached& operator=(const ScrollHandlerDetached&) = delete;

 private:
  store::Table& table_;
  store::Table::Hook saved_;
};

}  // namespace core
