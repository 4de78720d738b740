// Progress of a long loop over rows: begin(maximum), step(position) per row,
// end(). The window moves its bars and lets pending events run in step.
#pragma once

#include <functional>

namespace core {

struct RecalculationProgress {
  std::function<void(int maximum)> begin;
  std::function<void(int position)> step;
  std::function<void()> end;
};

// A progress begun for one loop and ended however the loop ends: a bar left
// standing after a failure would tell the clerk the work still runs.
class ProgressScope {
 public:
  ProgressScope(const RecalculationProgress& progress, int maximum) : progress_(progress) {
    if (progress_.begin) progress_.begin(maximum);
  }
  ~ProgressScope() {
    if (progress_.end) progress_.end();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void Step(int position) const {
    if (progress_.step) progress_.step(position);
  }

 private:
  const RecalculationProgress& progress_;
};

}  // namespace core
